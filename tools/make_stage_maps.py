#!/usr/bin/env python3
"""Generates the battle's map drawings and pictures: the fight maps of both grid sizes and
the boss-stage enemy pictures, plus the index the game reads (assets/maps/maps.json).

Drawings are written to tools/maps/<size>/ as text (see make_maps.py for the characters) and
turned into PNGs under assets/maps/ with make_maps.py's writer. Everything is deterministic
(a fixed seed per map), so re-running changes nothing unless this file changes.

Fight maps: an obstacle picture and 1-3 enemy layers of the same size. Obstacles never cut
the way from row 0 (the near end) to the door in the middle of the far end, even counting
every obstacle colour as blocked; enemy markers stand on free cells only.
Boss pictures (11 x 15): markers only, at most 5 for major stage 1 and 10 elsewhere; red is
the boss, green and blue the kinds beside it.

Usage: make_stage_maps.py            (writes into the repository)
Standard library only.
"""
import json
import pathlib
import random
import sys
from collections import deque

import make_maps

ROOT = pathlib.Path(__file__).resolve().parent.parent
DRAWINGS = ROOT / "tools" / "maps"
ASSETS = ROOT / "assets" / "maps"
COLS = 11
SIZES = {"11x15": 15, "11x19": 19}
MAPS_PER_SIZE = 10
OBSTACLES = "CMYK"
DOOR_COLUMNS = (4, 5, 6)  # the door opens in the middle of the far end


def reachable(grid, rows):
    """True when the door columns of the top row connect to row 0 through free cells."""
    free = lambda c, r: grid[r][c] == "."
    start = [(c, 0) for c in range(COLS) if free(c, 0)]
    seen = set(start)
    queue = deque(start)
    while queue:
        c, r = queue.popleft()
        if r == rows - 1 and c in DOOR_COLUMNS:
            return True
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c + dc, r + dr)
            if 0 <= n[0] < COLS and 0 <= n[1] < rows and n not in seen and free(*n):
                seen.add(n)
                queue.append(n)
    return False


def fight_map(rng, rows):
    """grid[row][col], row 0 first: obstacles in clusters that keep the way open."""
    grid = [["."] * COLS for _ in range(rows)]
    clusters = rng.randint(9, 14)
    for n in range(60):
        if n >= clusters and all(any(ch in row for row in grid) for ch in OBSTACLES):
            break
        ch = OBSTACLES[n] if n < len(OBSTACLES) else rng.choice("CCMMYK")
        c, r = rng.randrange(COLS), rng.randrange(2, rows - 1)
        w, h = rng.choice([(1, 1), (2, 1), (1, 2), (3, 1), (2, 2), (1, 3)])
        cells = [(c + dc, r + dr) for dc in range(w) for dr in range(h)]
        if any(not (0 <= x < COLS and 1 <= y < rows - 1) for x, y in cells):
            continue
        if any(grid[y][x] != "." for x, y in cells):
            continue
        for x, y in cells:
            grid[y][x] = ch
        if not reachable(grid, rows):
            for x, y in cells:
                grid[y][x] = "."
    return grid


def enemy_layers(rng, grid, rows):
    free = [(c, r) for r in range(3, rows - 1) for c in range(COLS) if grid[r][c] == "."]
    layers = []
    for _ in range(rng.randint(1, 3)):
        layer = [["."] * COLS for _ in range(rows)]
        for c, r in rng.sample(free, min(len(free), rng.randint(10, 18))):
            layer[r][c] = rng.choice("RRRGGB")
        layers.append(layer)
    return layers


def boss_picture(rng, markers, with_second, with_third):
    rows = 15
    layer = [["."] * COLS for _ in range(rows)]
    layer[rows - 4][5] = "R"  # the boss, in front of the door
    spots = [(c, r) for r in range(6, rows - 2) for c in range(COLS) if (c, r) != (5, rows - 4)]
    rng.shuffle(spots)
    extra = markers - 1
    for i, (c, r) in enumerate(spots[:extra]):
        if with_second and with_third:
            layer[r][c] = "G" if i % 2 == 0 else "B"
        elif with_second:
            layer[r][c] = "G"
    if not with_second:
        for c, r in spots[:extra]:
            layer[r][c] = "."
    return layer


def text_of(grid):
    """The drawing: far end first, row 0 last."""
    return "\n".join("".join(row) for row in reversed(grid)) + "\n"


def write(name_dir, stem, grid):
    name_dir.mkdir(parents=True, exist_ok=True)
    text = text_of(grid)
    path = name_dir / (stem + ".txt")
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
    return text


def to_png(drawing_dir, out_dir, stem):
    rows = make_maps.parse_drawing((drawing_dir / (stem + ".txt")).read_text(), stem)
    out_dir.mkdir(parents=True, exist_ok=True)
    data = make_maps.png_bytes(rows)
    target = out_dir / (stem + ".png")
    if not target.exists() or target.read_bytes() != data:
        target.write_bytes(data)


def boss_kind(major, mode, i):
    """0: the boss alone, 1: the boss with a second kind, 2: the boss alone on its own picture."""
    return (major + i + (1 if mode == "l" else 0)) % 3


def boss_plan():
    """Boss pictures by name: (markers, with a second kind, with a third kind)."""
    plan = {}
    for major in range(1, 11):
        cap = 5 if major == 1 else 10
        for mode in "nl":
            for i in range(3):
                kind = boss_kind(major, mode, i)
                markers = 1 if kind != 1 else min(cap, 3 + major // 2 + (1 if mode == "l" else 0))
                if kind == 2:
                    markers = min(cap, 1 + (major + i) % 3)
                plan[f"boss_{major}{mode}_{i + 1}"] = (markers, kind == 1, False)
    return plan


def main():
    index = {}
    for size, rows in SIZES.items():
        entries = []
        for n in range(1, MAPS_PER_SIZE + 1):
            rng = random.Random(f"{size}-{n}")
            grid = fight_map(rng, rows)
            assert reachable(grid, rows)
            stem = f"map_{n:02d}"
            ddir = DRAWINGS / size
            write(ddir, stem, grid)
            to_png(ddir, ASSETS / size, stem)
            layers = []
            for k, layer in enumerate(enemy_layers(rng, grid, rows), 1):
                lstem = f"{stem}_e{k}"
                write(ddir, lstem, layer)
                to_png(ddir, ASSETS / size, lstem)
                layers.append(f"maps/{size}/{lstem}")
            entries.append({"map": f"maps/{size}/{stem}", "enemies": layers})
        index[size] = entries
    for name, (markers, second, third) in boss_plan().items():
        rng = random.Random(name)
        grid = boss_picture(rng, markers, second, third)
        write(DRAWINGS / "boss", name, grid)
        to_png(DRAWINGS / "boss", ASSETS / "boss", name)
    text = json.dumps(index, indent=1) + "\n"
    target = ASSETS / "maps.json"
    if not target.exists() or target.read_text() != text:
        target.write_text(text)
    print(f"{sum(len(v) for v in index.values())} fight maps, {len(boss_plan())} boss pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
