#!/usr/bin/env python3
"""Writes the stage tuning of every major stage in normal and legend mode
(assets/data/stage_tuning.json), the major-stage records the battle and the lobby share
(assets/data/major_stages.json) and the colour-tier swatches of the enemies' shared material
(assets/tiers/). The stage-card pictures the records name (stage_card_N) come from
make_pictures.py.

Limits the game relies on: at most 50 minor stages; the last boss stage is the last minor
stage; rest stages are never boss stages; every fight stage has at least one enemy kind;
one boss loader per boss stage, whose picture make_stage_maps.py writes; a tier texture per
boss stage. Legend mode is the same road, tougher.

Usage: make_stage_tuning.py          (writes into the repository)
Standard library only.
"""
import json
import pathlib
import struct
import sys
import zlib

import make_stage_maps

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAJORS = 10
TOTALS = [15, 21, 24, 27, 30, 33, 36, 39, 42, 45]
KINDS = ["EnemyGoblin", "EnemyBat", "EnemyEvilMushroom", "EnemyWolf", "EnemyArcher", "EnemyClub", "EnemyDagger",
         "EnemyGhost", "EnemyNymph", "EnemyGuard", "EnemyShade", "EnemyDNKnight", "EnemyDNCrossbow", "EnemyDNSorcerer",
         "EnemyDNCatapult", "EnemyTarget"]
BOSSES = ["BossGolem1", "BossBandit2", "BossGolem2", "BossPhantom2", "BossGolem3", "BossOrge3", "BossDN3", "BossShadow3"]
LOADERS = ["Boss11Loader", "Boss12Loader", "Boss13Loader"]
# Tier t multiplies the enemies' colour: red, then amber, then violet.
TIERS = [(255, 120, 120), (255, 205, 80), (185, 130, 255)]


def png(width, height, rgba_rows):
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for px in row:
            raw.extend(px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def write_bytes(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def write_text(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def stage(major, legend):
    total = TOTALS[major - 1]
    bosses = [total // 3, 2 * total // 3, total]
    rests = [total // 3 - 2, 2 * total // 3 - 2, total - 3]
    t = total
    window = [KINDS[(major * 3 + j) % len(KINDS)] for j in range(6)]
    ranges = [f"1-{t}", f"1-{t // 2}", f"{t // 4}-{3 * t // 4}", f"{t // 3}-{t}", f"{t // 2}-{t}",
              f"2-4,{2 * t // 3}-{t}"]
    mode = "l" if legend else "n"
    loaders = []
    for i in range(3):
        kind = make_stage_maps.boss_kind(major, mode, i)
        boss = BOSSES[(3 * (major - 1) + i + (3 if legend else 0)) % len(BOSSES)]
        loader = {"kind": LOADERS[kind], "m_EnemyInfo": f"maps/boss/boss_{major}{mode}_{i + 1}",
                  "m_ShowBossHealthBarOnly": kind != 1}
        # Boss stages are not rescaled: their fighters carry this major stage's row numbers in
        # templates of their own ("<kind>_Major<n>", made by the game for every name here).
        if kind == 1:
            loader["m_StageEnemy1"] = f"{boss}_Major{major}"
            loader["m_StageEnemy2"] = f"{window[0]}_Major{major}"
        else:
            loader["m_StageEnemy"] = f"{boss}_Major{major}"
        loaders.append(loader)
    toughness = (1.5, 1.6) if legend else (1.0, 1.0)
    return {
        "majorStage": major,
        "m_TotalStage": total,
        "m_DefaultDPS": round((40 + 15 * major) * toughness[0], 1),
        "m_LastStageDPSRatio": 2.5 if legend else 2.0,
        "m_LastStageHealthRatio": 2.5 if legend else 2.0,
        "m_DefaultTotalHealth": round((400 + 150 * major) * toughness[1], 1),
        "m_BossStage": bosses,
        "m_GiveUpStage": rests,
        "m_NormalEnemy": [{"m_Prefab": k, "m_StageRange": r} for k, r in zip(window, ranges)],
        "m_BossLoader": loaders,
        "m_StageMaterials": [{"material": "enemy_body", "coloredTexture": [f"tiers/tier_{i}" for i in range(3)]}],
    }


def records(tuning):
    out = []
    for major in range(1, MAJORS + 1):
        name = f"Stage{major}_"
        out.append({
            "stageImage": f"stage_card_{major}",
            "nameLocalizationKey": f"STAGE_NAME_{major}",
            "majorStage": major,
            "minorStageCount": tuning["normal"][major - 1]["m_TotalStage"],
            "legendMinorStageCount": tuning["legend"][major - 1]["m_TotalStage"],
            "rewardGem": 50 + 10 * major,
            "legendRewardGem": 100 + 20 * major,
            "m_UpPrefab": name + "Up", "m_DownPrefab": name + "Down", "m_LeftPrefab": name + "Left",
            "m_RightPrefab": name + "Right", "m_GroundPrefab": name + "Ground",
            "m_PropWall1": name + "Wall1", "m_PropWall2": name + "Wall2", "m_PropObstacle1": name + "Obstacle",
            "m_PropOnstacle2": name + "Trap1", "m_PropTrap1": name + "Trap2",
        })
    return out


def main():
    tuning = {"normal": [stage(m, False) for m in range(1, MAJORS + 1)],
              "legend": [stage(m, True) for m in range(1, MAJORS + 1)]}
    write_text(ROOT / "assets" / "data" / "stage_tuning.json", json.dumps(tuning, indent=1) + "\n")
    write_text(ROOT / "assets" / "data" / "major_stages.json", json.dumps({"stages": records(tuning)}, indent=1) + "\n")
    for i, (r, g, b) in enumerate(TIERS):
        write_bytes(ROOT / "assets" / "tiers" / f"tier_{i}.png", png(4, 4, [[(r, g, b, 255)] * 4] * 4))
    print(f"{MAJORS} major stages in two modes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
