#!/usr/bin/env python3
"""Writes the actors' animation controllers to assets/animators/*.json.

The game has no authored clips: each clip is a length, a loop flag and the named events the actor
code listens for. Run from the repository root after changing a timing here; commit the output.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "animators")


def clip(length, loop=False, events=(), root_motion=None):
    c = {"length": length, "loop": loop}
    if events:
        c["events"] = [{"time": t, "name": n} for t, n in events]
    if root_motion:
        c["rootMotion"] = list(root_motion)
    return c


def trig(name):
    return {"parameter": name}


def above(name, v):
    return {"parameter": name, "mode": "Greater", "threshold": v}


def below(name, v):
    return {"parameter": name, "mode": "Less", "threshold": v}


def state(name, c=None, behaviours=(), transitions=(), speed_parameter=None):
    s = {"name": name}
    if c is not None:
        s["clip"] = c
    if speed_parameter:
        s["speedParameter"] = speed_parameter
    if behaviours:
        s["behaviours"] = list(behaviours)
    s["transitions"] = list(transitions)
    return s


def to(target, *conditions, exit_time=None):
    t = {"to": target}
    if exit_time is not None:
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = list(conditions)
    return t


def params(*entries):
    out = []
    for entry in entries:
        name, kind, *default = entry
        p = {"name": name, "type": kind}
        if default:
            p["default"] = default[0]
        out.append(p)
    return out


BASE_PARAMS = [("Speed", "float"), ("AttackSpeed", "float", 1.0), ("Attack", "trigger"),
               ("Dead1Trigger", "trigger"), ("Dead2Trigger", "trigger"), ("ActiveDefense", "bool")]
SA_PARAMS = [("SAStartTrigger", "trigger"), ("SAStopTrigger", "trigger"), ("SAMultiplier", "float", 1.0)]
MOVE = 0.01  # "Speed" above this runs


def locomotion(attack_states, run_events=((0.0, "MoveStartEvent"),), idle_events=((0.0, "IdleStartEvent"),)):
    """Idle and Run, each leaving for an attack state on its trigger."""
    attack_out = [to(name, trig(trigger)) for trigger, name in attack_states]
    idle = state("Idle", clip(1.0, True, idle_events), ["IdleSMB"],
                 attack_out + [to("Run", above("Speed", MOVE)), to("Defense", trig("ActiveDefense"))])
    run = state("Run", clip(0.6, True, run_events), [],
                attack_out + [to("Idle", below("Speed", MOVE)), to("Defense", trig("ActiveDefense"))])
    defense = state("Defense", clip(1.0, True), [], [to("Idle", {"parameter": "ActiveDefense", "mode": "IfNot"})])
    return [idle, run, defense]


def deaths():
    return [state("Die1", clip(1.2)), state("Die2", clip(1.4))]


DEATH_ANY = [to("Die1", trig("Dead1Trigger")), to("Die2", trig("Dead2Trigger"))]


def attack(name, length, events, behaviours=("AttackSMB",)):
    return state(name, clip(length, False, events), list(behaviours), [to("Idle", exit_time=1.0)],
                 speed_parameter="AttackSpeed")


def sprint_states(root_motion, by_events=False, finish_events=()):
    """Start, run (moved by root motion or by code) and finish of a sprint special attack.

    With `by_events` the start and finish are clip events at time 0 of their states instead of
    state behaviours: a charge moved by code then stops the moment the finish begins.
    """
    if by_events:
        return [
            state("SAStart", clip(0.4, False, ((0.0, "SpecialAttackStart"),)), [], [to("SARun", exit_time=1.0)]),
            state("SARun", clip(0.5, True, (), root_motion), [],
                  [to("SAFinish", trig("SAStopTrigger"))], speed_parameter="SAMultiplier"),
            state("SAFinish", clip(0.5, False, ((0.0, "SpecialAttackFinish"),) + tuple(finish_events)), [],
                  [to("Idle", exit_time=1.0)]),
        ]
    return [
        state("SAStart", clip(0.4), ["SpecialAttackStartSMB"], [to("SARun", exit_time=1.0)]),
        # The sprint runs until something stops it (a wall, an obstacle, the door, the hero's
        # death): the stop is where the fighter gets its agent back.
        state("SARun", clip(0.5, True, (), root_motion), [],
              [to("SAFinish", trig("SAStopTrigger"))], speed_parameter="SAMultiplier"),
        state("SAFinish", clip(0.5, False, tuple(finish_events)), ["SpecialAttackFinishSMB"], [to("Idle", exit_time=1.0)]),
    ]


def controller(name, parameters, states, any_state, default="Idle"):
    return {"name": name, "parameters": params(*parameters), "defaultState": default,
            "states": states, "anyState": any_state}


def add_sa_start(states, target):
    for s in states:
        if s["name"] in ("Idle", "Run"):
            s["transitions"].insert(0, to(target, trig("SAStartTrigger")))


def build():
    out = {}
    feet = ((0.0, "MoveStartEvent"), (0.15, "FootR"), (0.45, "FootL"))

    # Hero: the attack clip raises its own start, cast and end. It lasts 0.267 s, so at the
    # hero's playback speed (0.267 x attack speed) one swing takes 1 / attack speed seconds.
    hero_states = locomotion([("Attack4", "Attack4")], run_events=feet)
    hero_states += [
        state("Attack4", clip(0.267, False, ((0.02, "AttackStart"), (0.13, "Cast"), (0.25, "AttackEnd"))), [],
              [to("Idle", exit_time=1.0)], speed_parameter="AttackSpeed"),
        state("Roll", clip(0.5), [], [to("Idle", exit_time=1.0)]),
    ] + deaths()
    out["hero"] = controller("Hero", [("Speed", "float"), ("AttackSpeed", "float", 1.0), ("Attack4", "trigger"),
                                      ("RollTrigger", "trigger"), ("Dead1Trigger", "trigger"),
                                      ("Dead2Trigger", "trigger"), ("ActiveDefense", "bool")],
                             hero_states, [to("Roll", trig("RollTrigger"))] + DEATH_ANY)

    out["minion_warrior"] = controller(
        "MinionWarrior", BASE_PARAMS,
        locomotion([("Attack", "Attack")], run_events=feet) + [attack("Attack", 0.8, ((0.35, "Hit"),))] + deaths(),
        DEATH_ANY)
    out["minion_archer"] = controller(
        "MinionArcher", BASE_PARAMS,
        locomotion([("Attack", "Attack")], run_events=feet) + [attack("Attack", 0.9, ((0.45, "Cast"),))] + deaths(),
        DEATH_ANY)

    # Enemies: the damage per attack comes from the stage's share, so the clips derive none.
    melee = ((0.4, "Hit"),)
    ranged = ((0.45, "Cast"),)
    out["enemy_melee"] = controller("EnemyMelee", BASE_PARAMS,
                                    locomotion([("Attack", "Attack")]) + [attack("Attack", 0.9, melee)] + deaths(),
                                    DEATH_ANY)
    out["enemy_ranged"] = controller("EnemyRanged", BASE_PARAMS,
                                     locomotion([("Attack", "Attack")]) + [attack("Attack", 1.0, ranged)] + deaths(),
                                     DEATH_ANY)

    s = locomotion([("Attack", "Attack")]) + [attack("Attack", 0.9, melee)] + sprint_states((0, 0, 8)) + deaths()
    add_sa_start(s, "SAStart")
    out["enemy_sprint"] = controller("EnemySprint", BASE_PARAMS + SA_PARAMS, s, DEATH_ANY)

    s = locomotion([("Attack", "Attack")]) + [attack("Attack", 1.0, ranged),
                                              state("SAShot", clip(1.0, False, ((0.5, "Cast"),)), ["SpecialAttackSMB"],
                                                    [to("Idle", exit_time=1.0)])] + deaths()
    add_sa_start(s, "SAShot")
    out["enemy_multishot"] = controller("EnemyMultiShot", BASE_PARAMS + SA_PARAMS, s, DEATH_ANY)

    # The fire breather: the attack state's enter and exit raise and drop the breath; no Hit.
    out["enemy_breath"] = controller("EnemyBreath", BASE_PARAMS,
                                     locomotion([("Attack", "Attack")]) + [attack("Attack", 1.2, ())] + deaths(),
                                     DEATH_ANY)

    # Ghost and goblin: hidden until "Appear"; leaving the appear state ends the block.
    s = [state("Hidden", clip(1.0, True), [], [to("Appear", trig("Appear"))]),
         state("Appear", clip(0.8), ["AppearSMB"], [to("Idle", exit_time=1.0)])]
    s += locomotion([("Attack", "Attack")]) + [attack("Attack", 0.9, melee)] + deaths()
    out["enemy_appear"] = controller("EnemyAppear", BASE_PARAMS + [("Appear", "trigger")], s, DEATH_ANY,
                                     default="Hidden")

    big_feet = ((0.0, "MoveStartEvent"), (0.2, "SFootR"), (0.5, "SFootL"))
    ground = ((0.6, "HitGround"),)
    punch = ((0.5, "CastPunch"),)
    s = locomotion([("Attack", "Attack"), ("GroundAttackTrigger", "GroundAttack")], run_events=big_feet)
    s += [attack("Attack", 1.0, melee), attack("GroundAttack", 1.2, ground)] + sprint_states(None, True) + deaths()
    add_sa_start(s, "SAStart")
    out["boss_golem1"] = controller("BossGolem1", BASE_PARAMS + SA_PARAMS + [("GroundAttackTrigger", "trigger")],
                                    s, DEATH_ANY)

    s = locomotion([("Attack", "Attack"), ("AttackCastPunch", "AttackCastPunch")], run_events=big_feet)
    s += [attack("Attack", 1.0, melee), attack("AttackCastPunch", 1.0, punch)] + deaths()
    out["boss_golem2"] = controller("BossGolem2", BASE_PARAMS + [("AttackCastPunch", "trigger")], s, DEATH_ANY)

    s = locomotion([("Attack", "Attack"), ("AttackCastPunch", "AttackCastPunch"), ("Cast", "Cast"),
                    ("GroundAttack", "GroundAttack")], run_events=big_feet)
    s += [attack("Attack", 1.0, melee), attack("AttackCastPunch", 1.0, punch), attack("Cast", 1.0, ranged),
          attack("GroundAttack", 1.2, ground)] + sprint_states(None, True) + deaths()
    add_sa_start(s, "SAStart")
    out["boss_golem3"] = controller("BossGolem3", BASE_PARAMS + SA_PARAMS + [("AttackCastPunch", "trigger"),
                                                                            ("Cast", "trigger"),
                                                                            ("GroundAttack", "trigger")], s, DEATH_ANY)

    # The chief's helpers come as each charge ends.
    s = (locomotion([("Attack", "Attack")]) + [attack("Attack", 0.9, melee)]
         + sprint_states((0, 0, 10), finish_events=((0.1, "Spawn"),)) + deaths())
    add_sa_start(s, "SAStart")
    out["boss_bandit2"] = controller("BossBandit2", BASE_PARAMS + SA_PARAMS, s, DEATH_ANY)

    # Casting bosses: the cast events end the attack themselves, so no AttackSMB.
    def casts(pairs):
        return [state(n, clip(1.0, False, ((0.5, e),)), [], [to("Idle", exit_time=1.0)]) for n, e in pairs]

    s = locomotion([("CastGround", "CastGround"), ("CastLaser", "CastLaser")], run_events=big_feet)
    s += casts([("CastGround", "CastGround"), ("CastLaser", "CastLaser")]) + deaths()
    out["boss_phantom2"] = controller("BossPhantom2", BASE_PARAMS + [("CastGround", "trigger"), ("CastLaser", "trigger")],
                                      s, DEATH_ANY)

    s = locomotion([("CastMeteo", "CastMeteo"), ("CastSpread", "CastSpread")], run_events=big_feet)
    s += casts([("CastMeteo", "CastMeteo"), ("CastSpread", "CastSpread")]) + deaths()
    out["boss_shadow3"] = controller("BossShadow3", BASE_PARAMS + [("CastMeteo", "trigger"), ("CastSpread", "trigger")],
                                     s, DEATH_ANY)

    s = locomotion([("AttackProjectile", "AttackProjectile"), ("AttackMeteo", "AttackMeteo"), ("Summon", "Summon")],
                   run_events=big_feet)
    s += casts([("AttackProjectile", "CastProjectile"), ("AttackMeteo", "CastMeteo")])
    # The summon runs in code when it is chosen; its clip only shows it.
    s += [state("Summon", clip(1.0), [], [to("Idle", exit_time=1.0)])] + deaths()
    out["boss_dn3"] = controller("BossDN3", BASE_PARAMS + [("AttackProjectile", "trigger"), ("AttackMeteo", "trigger"),
                                                          ("Summon", "trigger")], s, DEATH_ANY)

    s = locomotion([("Attack", "Attack"), ("Cast", "Cast")], run_events=big_feet)
    s += [attack("Attack", 1.0, melee), attack("Cast", 1.0, ranged)] + deaths()
    out["boss_orge3"] = controller("BossOrge3", BASE_PARAMS + [("Cast", "trigger")], s, DEATH_ANY)

    # The shop's loot box: closed until "openAnim"; the open clip pops the lid ("LidPop") and
    # shows it open ("LidOpen"), which the box answers with its pictures.
    out["loot_box"] = {"name": "LootBox", "parameters": params(("openAnim", "trigger")), "defaultState": "Closed",
                       "states": [state("Closed", clip(1.0, True), [], [to("Open", trig("openAnim"))]),
                                  state("Open", clip(0.6, False, events=((0.0, "LidPop"), (0.15, "LidOpen"))), [], [])]}
    # The stage door: closed until "open_door".
    out["door"] = {"name": "Door", "parameters": params(("open_door", "trigger")), "defaultState": "Idle",
                   "states": [state("Idle", clip(1.0, True), [], [to("Open", trig("open_door"))]),
                              state("Open", clip(0.6), [], [])]}
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in build().items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
