#!/usr/bin/env python3
"""Turns text drawings of stage maps into the map PNGs the battle reads.

One drawing per .txt file, one character per cell. The first line of the drawing is the far
end of the arena (the top row of the picture); the last line is grid row 0, where the hero
starts (the bottom row of the picture, which the game reads as row 0). Lines starting with
';' are comments. Every line of a drawing has the same length.

    .  nothing (transparent)
    C  cyan     (0, 1, 1, 1)   obstacle colour 0   fixed maps: block move
    M  magenta  (1, 0, 1, 1)   obstacle colour 1   fixed maps: block move and attacks
    Y  yellow   (1, 1, 0, 1)   obstacle colour 2   fixed maps: trap 1
    K  black    (0, 0, 0, 1)   obstacle colour 3   fixed maps: trap 2
    R  red      (1, 0, 0, 1)   enemy colour 0      fixed maps: enemy 1
    G  green    (0, 1, 0, 1)   enemy colour 1      fixed maps: enemy 2
    B  blue     (0, 0, 1, 1)   enemy colour 2      fixed maps: enemy 3

Usage: make_maps.py [--size COLSxROWS] -o OUT_DIR DRAWING.txt|DIR ...
Each drawing becomes OUT_DIR/<name>.png. With --size every drawing must be exactly that
size. Output is deterministic (no timestamps), so regenerated files only change when their
drawing does. Standard library only.
"""
import argparse
import pathlib
import struct
import sys
import zlib

COLOURS = {
    ".": (0, 0, 0, 0),
    "C": (0, 255, 255, 255),
    "M": (255, 0, 255, 255),
    "Y": (255, 255, 0, 255),
    "K": (0, 0, 0, 255),
    "R": (255, 0, 0, 255),
    "G": (0, 255, 0, 255),
    "B": (0, 0, 255, 255),
}


class DrawingError(Exception):
    pass


def parse_drawing(text, name="drawing"):
    """Rows of the drawing as written (top row first), checked."""
    rows = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.rstrip("\r\n").rstrip()
        if not line or line.startswith(";"):
            continue
        for column, ch in enumerate(line, 1):
            if ch not in COLOURS:
                raise DrawingError(f"{name}:{number}:{column}: unknown cell '{ch}' (use one of {''.join(COLOURS)})")
        if rows and len(line) != len(rows[0]):
            raise DrawingError(f"{name}:{number}: {len(line)} cells, the first row has {len(rows[0])}")
        rows.append(line)
    if not rows:
        raise DrawingError(f"{name}: empty drawing")
    return rows


def png_bytes(rows):
    """RGBA PNG of the rows, top row first as PNG stores it."""
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for line in rows:
        raw.append(0)  # no filter
        for ch in line:
            raw.extend(COLOURS[ch])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main(argv):
    parser = argparse.ArgumentParser(description="Text drawings to map PNGs.")
    parser.add_argument("-o", "--out", required=True, help="folder for the PNGs")
    parser.add_argument("--size", help="required size COLSxROWS, e.g. 11x15")
    parser.add_argument("inputs", nargs="+", help="drawings (.txt) or folders holding them")
    args = parser.parse_args(argv)

    size = None
    if args.size:
        try:
            cols, rows = (int(v) for v in args.size.lower().split("x"))
            size = (cols, rows)
        except ValueError:
            parser.error(f"--size needs COLSxROWS, not '{args.size}'")

    files = []
    for item in args.inputs:
        path = pathlib.Path(item)
        files.extend(sorted(path.glob("*.txt")) if path.is_dir() else [path])
    if not files:
        parser.error("no drawings found")

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    failed = False
    for path in files:
        try:
            rows = parse_drawing(path.read_text(encoding="utf-8"), str(path))
            if size and (len(rows[0]), len(rows)) != size:
                raise DrawingError(f"{path}: {len(rows[0])}x{len(rows)}, expected {size[0]}x{size[1]}")
        except (OSError, DrawingError) as e:
            print(e, file=sys.stderr)
            failed = True
            continue
        target = out / (path.stem + ".png")
        data = png_bytes(rows)
        if not target.exists() or target.read_bytes() != data:
            target.write_bytes(data)
        print(f"{target}: {len(rows[0])}x{len(rows)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
