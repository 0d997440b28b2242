#!/usr/bin/env python3
"""Writes the default rows of the table database, assets/data/rows/<table>.json: the design data
(equipment and minion kinds, cards, missions, enemy numbers per stage) and the rows a new player
starts with. The output is committed; change this tool and run it again rather than editing the
files:  python3 tools/make_default_data.py

Row ids are fixed, so that a save keeps pointing at the same design rows from one version to the
next: the ids the game's code names are written out, all others are derived from the table and
the row's key.
"""
import base64, hashlib, json, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'assets', 'data', 'rows')

ACCOUNT_ID = 'lZncV7xVj0eiJSLQQgrtMQ'
STAGE_ACTOR_ROOT_ID = 'uEozTS7NxE+2Pp7rCuiBUg'
MAJOR_STAGES = 10          # major stages 1..10; 0 is the tutorial stage
GRADES = range(4)          # N, S, R, UR


def rid(table, key):
    digest = hashlib.md5(('%s/%s' % (table, key)).encode('utf-8')).digest()
    return base64.b64encode(digest).decode('ascii')[:22]


def write(table, rows):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, table + '.json'), 'w', encoding='utf-8') as f:
        json.dump({'table': table, 'rows': rows}, f, indent=1, ensure_ascii=False)
        f.write('\n')


def snake(name):
    name = name.split('_', 2)[2] if name.startswith('ITEM_') else name
    return ''.join(c.lower() if c.isalnum() else '_' for c in name).strip('_').replace('__', '_')


# --- account and progress ---------------------------------------------------------------

def account():
    write('UserInfo', [{
        '$id': ACCOUNT_ID, 'name': 'Player', 'id': '', 'username': '',
        'exp': 0, 'gold': 1000, 'gem': 30, 'cardPoint': 5, 'heart': 5, 'lastQuitTime': 0,
        'freeboxCount': 0, 'silverBoxCount': 0, 'goldBoxCount': 0,
        'stat': [{'$id': rid('stat', 'player'), 'name': 'stat', 'health': 0, 'damage': 0,
                  'minionHealth': 0, 'minionDamage': 0, 'defense': 0, 'heal': 0}],
    }])
    write('StageClear', [{'$id': rid('StageClear', m), 'name': 'Stage%d' % m, 'majorStage': m,
                          'maxReachMinorStage': 0, 'receiveReward': False,
                          'maxReachLegendMinorStage': 0, 'receiveLegendReward': False}
                         for m in range(0, MAJOR_STAGES + 1)])
    # The heart timer and one timer per equipment box (the names the lobby's timers use).
    write('Timer', [{'$id': rid('Timer', k), 'name': k, 'startTime': 0, 'finishTime': 0, 'remainedRewardCount': 0}
                    for k in TIMER_KEYS])
    write('PlayData', [])
    write('MissionDaily', [])


TIMER_KEYS = ['heart', 'freeBox', 'silverBox', 'goldBox']

# --- equipment ------------------------------------------------------------------------------
# Names are text keys (ITEM_<KIND>_<NAME>): the screens show the localized name.
# The last row of each template table (and the last active orb) is never drawn by the random
# creation; it is the starter kind the new player begins with.

WEAPONS = [
    # name, model, projectile, damage, critical prob, critical ratio, attack speed, range, element
    ('ITEM_WEAPON_HUNTING_BOW', 'Bow', 'Arrow', 20, 0.05, 1.5, 1.0, 7.0, 'N'),
    ('ITEM_WEAPON_FLAME_BOW', 'Bow', 'Arrow', 24, 0.05, 1.5, 0.9, 7.0, 'F'),
    ('ITEM_WEAPON_FROST_BOW', 'Bow', 'Arrow', 22, 0.06, 1.6, 0.95, 7.0, 'I'),
    ('ITEM_WEAPON_STORM_CROSSBOW', 'Crossbow', 'Bolt', 30, 0.04, 1.7, 0.7, 8.0, 'E'),
    ('ITEM_WEAPON_VENOM_BOW', 'Bow', 'Arrow', 21, 0.08, 1.5, 1.05, 7.0, 'P'),
    ('ITEM_WEAPON_HEALERS_STAFF', 'Staff', 'MagicBolt', 18, 0.05, 1.5, 1.1, 6.5, 'H'),
    ('ITEM_WEAPON_TRAINING_BOW', 'Bow', 'Arrow', 22, 0.05, 1.5, 1.0, 7.0, 'N'),
]
ARMORS = [
    # name, model, health, melee defence, long-range defence
    ('ITEM_ARMOR_LEATHER_VEST', 'LightArmor', 120, 0.05, 0.05),
    ('ITEM_ARMOR_CHAIN_MAIL', 'MediumArmor', 180, 0.10, 0.04),
    ('ITEM_ARMOR_SCALE_ARMOUR', 'MediumArmor', 160, 0.06, 0.10),
    ('ITEM_ARMOR_PLATE_ARMOUR', 'HeavyArmor', 240, 0.12, 0.08),
    ('ITEM_ARMOR_TRAVELLERS_CLOAK', 'LightArmor', 200, 0.05, 0.05),
]
HELMETS = [('ITEM_HELMET_LEATHER_CAP', 'LightHelmet'), ('ITEM_HELMET_IRON_HELM', 'HeavyHelmet'), ('ITEM_HELMET_HORNED_HELM', 'HeavyHelmet'),
           ('ITEM_HELMET_MAGE_HOOD', 'Hood'), ('ITEM_HELMET_STRAW_HAT', 'Hat')]
ORBS = [
    # name, damage ratio, element, drawn
    ('ITEM_ORB_FIRE_ORB', 0.6, 'F', True),
    ('ITEM_ORB_ICE_ORB', 0.5, 'I', True),
    ('ITEM_ORB_STORM_ORB', 0.55, 'E', True),
    ('ITEM_ORB_POISON_ORB', 0.5, 'P', True),
    ('ITEM_ORB_LIFE_ORB', 0.3, 'H', True),
    ('ITEM_ORB_ANCIENT_ORB', 0.8, 'N', False),   # retired from the draw; owned ones still work
    ('ITEM_ORB_GLASS_ORB', 0.4, 'N', True),
]
WARRIORS = [
    # name, grade, damage ratio, health ratio, critical prob, attack speed, range
    ('ITEM_WARRIOR_MILITIA', 0, 0.30, 0.50, 0.05, 1.0, 1.5),
    ('ITEM_WARRIOR_SQUIRE', 0, 0.32, 0.48, 0.05, 1.05, 1.5),
    ('ITEM_WARRIOR_FOOTMAN', 1, 0.36, 0.56, 0.06, 1.0, 1.6),
    ('ITEM_WARRIOR_KNIGHT', 2, 0.42, 0.65, 0.07, 0.95, 1.7),
    ('ITEM_WARRIOR_PALADIN', 3, 0.50, 0.75, 0.08, 0.95, 1.8),
]
ARCHERS = [
    ('ITEM_ARCHER_HUNTER', 0, 0.28, 0.35, 0.06, 0.9, 6.0),
    ('ITEM_ARCHER_SCOUT', 0, 0.30, 0.33, 0.07, 0.95, 6.0),
    ('ITEM_ARCHER_RANGER', 1, 0.34, 0.38, 0.08, 0.9, 6.5),
    ('ITEM_ARCHER_SHARPSHOOTER', 2, 0.40, 0.42, 0.10, 0.85, 7.0),
    ('ITEM_ARCHER_WINDRUNNER', 3, 0.48, 0.46, 0.12, 0.9, 7.5),
]


def equipment():
    weapon_rows = []
    for name, model, shot, dmg, cp, cr, spd, rng, el in WEAPONS:
        weapon_rows.append({
            '$id': rid('WeaponTemplate', name), 'name': name, 'prefab': model, 'icon': 'icon_' + snake(name),
            'damage': dmg, 'criticalProb': cp, 'criticalDamageRatio': cr, 'attackSpeed': spd,
            'attackRange': rng, 'element': el,
            # One projectile per grade, in grade order.
            'projectiles': [{'$id': rid('projectiles', '%s/%d' % (name, g)), 'name': '%s %d' % (shot, g),
                             'prefab': '%s%d' % (shot, g), 'uniqueness': g} for g in GRADES],
        })
    write('WeaponTemplate', weapon_rows)
    write('ArmorTemplate', [{'$id': rid('ArmorTemplate', n), 'name': n, 'prefab': m, 'prefabName': m,
                             'icon': 'icon_' + snake(n), 'health': h, 'meleeDefense': md, 'ldDefense': ld}
                            for n, m, h, md, ld in ARMORS])
    write('HelmetTemplate', [{'$id': rid('HelmetTemplate', n), 'name': n, 'prefab': m, 'icon': 'icon_' + snake(n),
                              'property': ''} for n, m in HELMETS])
    # Each element's orb has its own template, whose fever casts the battle registers by grade.
    orb_prefab = {'F': 'FireOrb', 'I': 'IceOrb', 'E': 'StormOrb', 'H': 'LifeOrb', 'P': 'PoisonOrb'}
    write('OrbTemplate', [{'$id': rid('OrbTemplate', n), 'name': n, 'prefab': orb_prefab.get(e, 'PlainOrb'),
                           'icon': 'icon_' + snake(n), 'damageRatio': r, 'element': e, 'isActivate': a}
                          for n, r, e, a in ORBS])

    # The starter set: one of each, grade N, level 1, in use.
    w = WEAPONS[-1]
    write('WeaponInventory', [{
        '$id': rid('WeaponInventory', 'starter'), 'name': w[0], 'template': w[0], 'level': 1, 'exp': 0,
        'damage': w[3], 'criticalProb': w[4], 'criticalDamageRatio': w[5], 'attackSpeed': w[6],
        'attackRange': w[7], 'element': w[8], 'special': '', 'uniqueness': 0, 'isUsing': True, 'isNew': False}])
    a = ARMORS[-1]
    write('ArmorInventory', [{
        '$id': rid('ArmorInventory', 'starter'), 'name': a[0], 'template': a[0], 'level': 1, 'exp': 0,
        'health': a[2], 'meleeDefense': a[3], 'ldDefense': a[4], 'special': '', 'uniqueness': 0,
        'isUsing': True, 'isNew': False}])
    h = HELMETS[-1]
    write('HelmetInventory', [{
        '$id': rid('HelmetInventory', 'starter'), 'name': h[0], 'template': h[0], 'level': 1, 'exp': 0,
        'property': 'MH_0.05,', 'special': '', 'uniqueness': 0, 'isUsing': True, 'isNew': False}])
    o = ORBS[-1]
    write('OrbInventory', [{
        '$id': rid('OrbInventory', 'starter'), 'name': o[0], 'template': o[0], 'level': 1, 'exp': 0,
        'element': o[2], 'special': '', 'uniqueness': 0, 'isUsing': True, 'isNew': False}])

    for kind, rows in (('Warrior', WARRIORS), ('Archer', ARCHERS)):
        write(kind + 'Template', [{
            '$id': rid(kind + 'Template', n), 'name': n, 'prefab': kind, 'icon': 'icon_' + snake(n),
            'damageRatio': dr, 'healthRatio': hr, 'attackRange': rng, 'attackSpeed': spd, 'uniqueness': g}
            for n, g, dr, hr, cp, spd, rng in rows])
        # Every minion has its row from the start; the first one is owned and selected.
        write(kind + 'Inventory', [{
            '$id': rid(kind + 'Inventory', n), 'name': n, 'template': n, 'level': 1, 'exp': 0,
            'damageRatio': dr, 'healthRatio': hr, 'criticalProb': cp, 'attackSpeed': spd, 'attackRange': rng,
            'uniqueness': g, 'isUsing': i == 0, 'isHaving': i == 0, 'isNew': False}
            for i, (n, g, dr, hr, cp, spd, rng) in enumerate(rows)])


# --- enemies ----------------------------------------------------------------------------------

ENEMIES = [
    # key, template, health, damage, attack range, auto-attack range, move speed
    ('archer', 'EnemyArcher', 30, 3, 7.0, 9.0, 2.0),
    ('bat', 'EnemyBat', 20, 2, 1.2, 6.0, 3.5),
    ('club', 'EnemyClub', 45, 4, 1.5, 6.0, 2.2),
    ('dagger', 'EnemyDagger', 30, 3, 6.0, 8.0, 2.4),
    ('dncatapult', 'EnemyDNCatapult', 60, 5, 9.0, 11.0, 1.2),
    ('dncrossbow', 'EnemyDNCrossbow', 35, 4, 8.0, 10.0, 1.8),
    ('dnknight', 'EnemyDNKnight', 75, 5, 1.8, 7.0, 2.6),
    ('dnsorcerer', 'EnemyDNSorcerer', 30, 4, 7.0, 9.0, 1.8),
    ('evilmushroom', 'EnemyEvilMushroom', 25, 2, 1.2, 5.0, 1.6),
    ('ghost', 'EnemyGhost', 20, 2, 1.2, 8.0, 3.0),
    ('goblin', 'EnemyGoblin', 30, 3, 1.4, 6.0, 2.8),
    ('guard', 'EnemyGuard', 55, 4, 7.0, 9.0, 1.5),
    ('nymph', 'EnemyNymph', 25, 3, 6.0, 9.0, 2.2),
    ('shade', 'EnemyShade', 35, 4, 1.5, 7.0, 2.6),
    ('target', 'EnemyTarget', 15, 0, 0.0, 0.0, 0.0),
    ('wolf', 'EnemyWolf', 40, 4, 3.0, 7.0, 3.0),
    ('golemboss1', 'BossGolem1', 450, 10, 2.5, 10.0, 2.0),
    ('golemboss2', 'BossGolem2', 540, 11, 8.0, 10.0, 1.8),
    ('golemboss3', 'BossGolem3', 660, 12, 8.0, 10.0, 2.0),
    ('banditboss2', 'BossBandit2', 510, 10, 2.0, 10.0, 2.8),
    ('dnboss3', 'BossDN3', 690, 13, 8.0, 11.0, 1.8),
    ('orgeboss3', 'BossOrge3', 750, 14, 2.5, 10.0, 2.0),
    ('phantomboss2', 'BossPhantom2', 480, 11, 7.0, 10.0, 2.4),
    ('shadowboss3', 'BossShadow3', 720, 13, 7.0, 11.0, 2.6),
]


def enemies():
    stages = []
    for m in range(1, MAJOR_STAGES + 1):
        # Each major stage is tougher than the last: +60 % health and +40 % damage per stage.
        hs, ds = 1 + 0.6 * (m - 1), 1 + 0.4 * (m - 1)
        stages.append({
            '$id': rid('AllStageActorData', m), 'name': 'Stage%d' % m,
            'EnemyInfo': [{'$id': rid('EnemyInfo', '%d/%s' % (m, key)), 'name': key, 'prefab': tpl,
                           'health': round(h * hs, 2), 'damage': round(d * ds, 2), 'attackRange': ar,
                           'autoAttackRange': aar, 'moveSpeed': ms}
                          for key, tpl, h, d, ar, aar, ms in ENEMIES],
        })
    write('StageActorData', [{'$id': STAGE_ACTOR_ROOT_ID, 'name': 'StageActorData', 'AllStageActorData': stages}])


# --- missions ---------------------------------------------------------------------------------

ACHIEVEMENTS = [
    # type (also the listened key, except REACH_LEVEL), targets by level, rewards by level
    ('REACH_LEVEL', [5, 10, 20, 30], [['gem_10'], ['gem_20'], ['gem_30', 'armor_2'], ['gem_50', 'weapon_3']]),
    ('CLEAR_A_STAGE', [1, 3, 5, 10], [['gem_10'], ['gem_20', 'ring_2'], ['gem_30'], ['gem_100', 'minion_3']]),
    ('KILL_ENEMY_COUNT', [100, 500, 2000, 10000], [['gold_2000'], ['gold_5000'], ['gem_20'], ['gem_50']]),
    ('CLEAR_MINOR_STAGE', [50, 200, 1000], [['gold_3000'], ['gem_20'], ['gem_50']]),
    ('EQUIP_LEVEL_UP', [5, 20, 50], [['gold_2000'], ['gold_5000'], ['gem_20']]),
    ('EQUIP_FUSE', [1, 5, 20], [['gem_5'], ['gem_15'], ['necklace_2']]),
    ('OPEN_BOX', [5, 20, 50], [['cardpoint_5'], ['cardpoint_10'], ['gem_30']]),
    ('CLEAR_ALL_DAILY_MISSION', [1, 7, 30], [['gem_10'], ['gem_30'], ['gem_100']]),
    ('USE_CARD', [20, 100, 500], [['cardpoint_3'], ['cardpoint_10'], ['cardpoint_20']]),
    ('SPAWN_MINION', [10, 50, 200], [['gold_2000'], ['minion_1'], ['gem_30']]),
    ('IN_APP_PURCHASE', [1], [['gem_10']]),
]
# Daily candidates: keys broadcast with no payload or an integer count of 1 (or a count of
# summoned minions), never with gold or other amounts.
DAILY = [
    ('START_BATTLE', 3, ['gold_1000']),
    ('KILL_ENEMY_COUNT', 100, ['gold_1500']),
    ('CLEAR_MINOR_STAGE', 20, ['gem_3']),
    ('USE_CARD', 10, ['cardpoint_2']),
    ('OPEN_BOX', 1, ['gold_1000']),
    ('EQUIP_LEVEL_UP', 2, ['gold_1000']),
    ('SPAWN_MINION', 5, ['exp_200']),
]


def missions():
    achievements = []
    for kind, targets, rewards in ACHIEVEMENTS:
        for level, (target, reward) in enumerate(zip(targets, rewards), start=1):
            name = '%s_%d' % (kind, level)
            achievements.append({
                '$id': rid('Mission', name), 'name': name, 'type': kind, 'level': level,
                'titleKey': 'MISSION_' + kind, 'value': 0, 'max': target, 'reward': reward,
                'isComplete': False, 'isReceived': False,
                'listenEvents': [] if kind == 'REACH_LEVEL' else [kind]})
    candidates = [{
        '$id': rid('Mission', 'Daily_' + kind), 'name': 'Daily_' + kind, 'type': kind, 'level': 1,
        'titleKey': 'MISSION_' + kind, 'value': 0, 'max': target, 'reward': reward,
        'isComplete': False, 'isReceived': False, 'listenEvents': [kind]} for kind, target, reward in DAILY]
    write('MissionAll', [
        {'$id': rid('MissionAll', 'Achievement'), 'name': 'Achievement', 'Mission': achievements},
        {'$id': rid('MissionAll', 'DailyCandidate'), 'name': 'DailyCandidate', 'Mission': candidates},
    ])


# --- cards ------------------------------------------------------------------------------------

# (id or None, row name, ability code, grade, price, max uses, owned and in the deck)
CARDS = [
    # The minion-summon cards the battle names by id.
    ('yiC64T5FAki5z0Dr/CzMbw', 'CARD_SUMMON_WARRIOR_1', 'MinionGen_Warrior_1', 0, 3, 0, True),
    ('Rmsjw7EdnkKla2IxN5F5YQ', 'CARD_SUMMON_WARRIOR_2', 'MinionGen_Warrior_2', 1, 5, 0, True),
    ('Gf7ZP2BHEkePOBLejCgaqw', 'CARD_SUMMON_ARCHER_1', 'MinionGen_Archer_1', 0, 3, 0, True),
    ('/BEHSiYi3EqcVAo5Yk7DYQ', 'CARD_SUMMON_REVIVE_1', 'MinionGen_Revive_1', 2, 6, 2, True),
    ('2gXoS+ISPkSO1waCLDxhRQ', 'CARD_SUMMON_ARCHER_2', 'MinionGen_Archer_2', 1, 5, 0, True),
    ('K8bA1MyrSkmMWyccgn3TGQ', 'CARD_SUMMON_WARRIOR_3', 'MinionGen_Warrior_3', 2, 7, 0, True),
    ('ZyR7HL+uGEK2tktNDCXY6w', 'CARD_SUMMON_ARCHER_3', 'MinionGen_Archer_3', 2, 7, 0, True),
    ('iwlFIcrSdUKHMYFTqjDvjw', 'CARD_SUMMON_WARRIOR_0', 'MinionGen_Warrior_2', 0, 0, 0, False),
    (None, 'CARD_HERO_ATTACK_UP_1', 'PlayerUp_AttackUp_0.1', 0, 3, 0, True),
    (None, 'CARD_HERO_ATTACK_UP_2', 'PlayerUp_AttackUp_0.2', 1, 5, 0, False),
    (None, 'CARD_HERO_HEALTH_UP_1', 'PlayerUp_HealthUp_0.1', 0, 3, 0, True),
    (None, 'CARD_HERO_ATTACK_SPEED_1', 'PlayerUp_AttackSpeed_0.1', 0, 3, 0, True),
    (None, 'CARD_HERO_CRITICAL_DAMAGE_1', 'PlayerUp_CriticalDamage_0.2', 1, 4, 0, True),
    (None, 'CARD_HERO_CRITICAL_PROB_1', 'PlayerUp_CriticalProb_0.05', 1, 4, 0, True),
    (None, 'CARD_HERO_DODGE_PROB_1', 'PlayerUp_DodgeProb_0.05', 1, 4, 0, True),
    (None, 'CARD_HERO_HEAL_1', 'PlayerUse_Heal_0.3', 0, 3, 0, True),
    (None, 'CARD_HERO_SHOOT_BACK_1', 'PlayerUse_ShootBack_1', 1, 5, 2, True),
    (None, 'CARD_HERO_SHOOT_FRONT_1', 'PlayerUse_ShootFront_1', 1, 5, 2, True),
    (None, 'CARD_HERO_SHOOT_MULTI_1', 'PlayerUse_ShootMulti_2', 2, 6, 2, True),
    (None, 'CARD_HERO_HEAD_SHOT_1', 'PlayerUse_HeadShot_1', 3, 8, 1, False),
    (None, 'CARD_HERO_VAMPIRE_1', 'PlayerUse_Vampire_1', 2, 6, 1, True),
    (None, 'CARD_HERO_EXTRA_LIFE_1', 'PlayerUse_ExtraLife_1', 3, 8, 1, False),
    (None, 'CARD_HERO_INC_GOLD_1', 'PlayerUse_IncGold_1', 1, 4, 1, True),
    (None, 'CARD_HERO_BOUNCE_1', 'PlayerUse_Bounce_1', 2, 6, 1, False),
    (None, 'CARD_HERO_GUIDE_1', 'PlayerUse_Guide_1', 2, 6, 1, False),
    (None, 'CARD_HERO_PIERCING_1', 'PlayerUse_Piercing_1', 2, 6, 1, True),
    (None, 'CARD_MINION_ATTACK_UP_1', 'MinionUp_AttackUp_0.1', 0, 3, 0, True),
    (None, 'CARD_MINION_HEALTH_UP_1', 'MinionUp_HealthUp_0.1', 0, 3, 0, True),
    (None, 'CARD_MINION_ATTACK_SPEED_1', 'MinionUp_AttackSpeed_0.1', 1, 4, 0, True),
    (None, 'CARD_MINION_CRITICAL_DAMAGE_1', 'MinionUp_CriticalDamage_0.2', 1, 4, 0, False),
    (None, 'CARD_MINION_CRITICAL_PROB_1', 'MinionUp_CriticalProb_0.05', 1, 4, 0, True),
    (None, 'CARD_MINION_SUPER_SHIELD_1', 'MinionUp_SuperShield_0.2', 2, 6, 1, False),
    (None, 'CARD_MINION_WARRIOR_WEAPON_UP_1', 'MinionUp_WarriorWeaponLevelUp_1', 2, 6, 2, False),
    (None, 'CARD_MINION_WARRIOR_ARMOR_UP_1', 'MinionUp_WarriorArmorLevelUp_1', 2, 6, 2, False),
    (None, 'CARD_MINION_ARCHER_WEAPON_UP_1', 'MinionUp_ArcherWeaponLevelUp_1', 2, 6, 2, False),
    (None, 'CARD_MINION_ARCHER_ARMOR_UP_1', 'MinionUp_ArcherArmorLevelUp_1', 2, 6, 2, False),
    (None, 'CARD_MINION_HEAL_1', 'MinionUse_Heal_0.5', 1, 4, 0, True),
    (None, 'CARD_MINION_MAX_1', 'MinionUse_Max_1', 3, 8, 1, False),
]


def description_key(row_name):
    # The row name less its grade suffix, as the card's title key is derived.
    d = row_name[-1]
    return row_name.replace('_' + d, '') + '_DESC'


def cards():
    rows = []
    for fixed, name, code, grade, price, max_use, owned in CARDS:
        rows.append({'$id': fixed or rid('CardList', name), 'name': name, 'icon': 'card_' + description_key(name)[5:-5].lower(),
                     'uniqueness': grade, 'price': price, 'currUseCount': 0, 'maxUseCount': max_use,
                     'descriptionKey': description_key(name), 'abilityCode': code,
                     'isUsing': owned, 'isHaving': owned})
    write('CardList', rows)


if __name__ == '__main__':
    account()
    equipment()
    enemies()
    missions()
    cards()
    print('wrote the default rows to', OUT)
