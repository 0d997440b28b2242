#!/usr/bin/env python3
"""Generates the stand-in interface pictures in assets/pictures/ (frames, icons, buttons,
gauges) as PNGs. Pure Python (zlib only), so it runs anywhere; the results are committed and
the build never runs it.

    python3 tools/make_pictures.py            # writes every picture
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")


def write_png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def over(dst, src):
    """src over dst, both (r, g, b, a) floats."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


# Signed distances (negative inside), in pixels.
def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - (hw - r)
    qy = abs(y - cy) - (hh - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_polygon(x, y, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def cover(d):
    return clamp(0.5 - d)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (w * h)

    def shape(self, sdf, color, outline=None, width=0.0, shade=0.0):
        """Fills a shape given by sdf(x, y); optional outline; `shade` darkens toward the bottom."""
        r, g, b, a = color
        for y in range(self.h):
            k = 1 - shade * (y / self.h)
            for x in range(self.w):
                d = sdf(x + 0.5, y + 0.5)
                if d > 1:
                    continue
                i = y * self.w + x
                if outline is not None and width > 0:
                    inner = cover(d + width)
                    edge = cover(d) - inner
                    if inner > 0:
                        self.px[i] = over(self.px[i], (r * k, g * k, b * k, a * inner))
                    if edge > 0:
                        self.px[i] = over(self.px[i], outline[:3] + (outline[3] * edge,))
                else:
                    c = cover(d)
                    if c > 0:
                        self.px[i] = over(self.px[i], (r * k, g * k, b * k, a * c))

    def save(self, name):
        data = [tuple(int(round(clamp(v) * 255)) for v in p) for p in self.px]
        write_png(os.path.join(OUT, name + ".png"), self.w, self.h, data)


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


WHITE = (1.0, 1.0, 1.0, 1.0)
DARK = hexc("1c1f2a")


def rounded(name, w, h, fill, border, radius, bw=4, shade=0.25):
    c = Canvas(w, h)
    c.shape(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius), fill, border, bw, shade)
    c.save(name)


def frames():
    # Grade frames: common, uncommon, rare (R), unique (UR).
    for i, (fill, border) in enumerate([("4a4f5c", "9aa0ad"), ("2f6b3f", "7fd18f"), ("25508f", "7fb2ff"), ("6b2f8f", "ffcf4a")]):
        c = Canvas(128, 128)
        c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 63, 63, 14), hexc(fill), hexc(border), 6, 0.35)
        c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 50, 50, 8), hexc(fill, 0.55))
        c.save("frame_%d" % i)


def icons():
    c = Canvas(128, 128)  # sword
    c.shape(lambda x, y: sd_polygon(x, y, [(58, 12), (70, 12), (70, 84), (58, 84)]), hexc("d8dee9"), DARK, 3)
    c.shape(lambda x, y: sd_polygon(x, y, [(58, 12), (64, 2), (70, 12)]), hexc("d8dee9"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 88, 26, 6, 3), hexc("c9a227"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 108, 6, 16, 3), hexc("7a4b2a"), DARK, 3)
    c.save("icon_weapon")
    c = Canvas(128, 128)  # armour
    c.shape(lambda x, y: sd_polygon(x, y, [(24, 24), (50, 16), (64, 28), (78, 16), (104, 24), (98, 60), (92, 112), (36, 112), (30, 60)]),
            hexc("8fa3b8"), DARK, 4, 0.3)
    c.save("icon_armor")
    c = Canvas(128, 128)  # helmet
    c.shape(lambda x, y: max(sd_circle(x, y, 64, 70, 44), y - 84), hexc("a7b4c2"), DARK, 4, 0.3)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 88, 48, 8, 4), hexc("6e7c8c"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 6, 22, 3), hexc("3b4450"))
    c.save("icon_helmet")
    c = Canvas(128, 128)  # orb
    c.shape(lambda x, y: sd_circle(x, y, 64, 64, 44), hexc("5b8cff"), DARK, 4, 0.4)
    c.shape(lambda x, y: sd_circle(x, y, 50, 48, 12), (1, 1, 1, 0.7))
    c.save("icon_orb")
    c = Canvas(128, 128)  # warrior minion: shield
    c.shape(lambda x, y: sd_polygon(x, y, [(24, 20), (104, 20), (100, 70), (64, 112), (28, 70)]), hexc("c0392b"), DARK, 4, 0.3)
    c.shape(lambda x, y: sd_polygon(x, y, [(58, 34), (70, 34), (70, 90), (58, 90)]), hexc("f1c40f"))
    c.save("icon_warrior")
    c = Canvas(128, 128)  # archer minion: bow
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 40, 64, 46)) - 5, 40 - x), hexc("8e5a2b"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 44, 64, 2, 46, 1), hexc("ecf0f1"))
    c.shape(lambda x, y: sd_polygon(x, y, [(44, 62), (104, 62), (104, 66), (44, 66)]), hexc("bdc3c7"))
    c.shape(lambda x, y: sd_polygon(x, y, [(104, 56), (118, 64), (104, 72)]), hexc("bdc3c7"))
    c.save("icon_archer")


def currencies():
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_circle(x, y, 48, 48, 42), hexc("f5c542"), hexc("9c6f00"), 5, 0.3)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 48, 8, 22, 4), hexc("c99700"))
    c.save("coin")
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_polygon(x, y, [(20, 36), (34, 16), (62, 16), (76, 36), (48, 84)]), hexc("4fd1ff"), hexc("0b6e99"), 4, 0.2)
    c.save("gem")
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 48, 30, 40, 8), hexc("b983ff"), hexc("5b2a99"), 4, 0.25)
    c.shape(lambda x, y: sd_polygon(x, y, [(48, 26), (56, 46), (48, 70), (40, 46)]), hexc("ffffff", 0.9))
    c.save("card_point")
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_polygon(x, y, [(48, 86), (10, 46), (14, 22), (32, 12), (48, 24), (64, 12), (82, 22), (86, 46)]),
            hexc("ff4d6d"), hexc("8c1c33"), 4, 0.25)
    c.save("heart")


def widgets():
    rounded("button_blue", 240, 96, hexc("2f80ed"), hexc("1b4f99"), 24)
    rounded("button_green", 240, 96, hexc("27ae60"), hexc("146b3a"), 24)
    rounded("button_red", 240, 96, hexc("e0533d"), hexc("8c2a1c"), 24)
    rounded("button_grey", 240, 96, hexc("7f8c8d"), hexc("4d5656"), 24)
    rounded("panel", 256, 256, hexc("2b3040", 0.97), hexc("8b93a8"), 28, 6, 0.15)
    rounded("panel_dark", 256, 256, hexc("151821", 0.92), hexc("3c4254"), 20, 4, 0.0)
    rounded("toast", 256, 96, hexc("111318", 0.9), hexc("5c6378"), 40, 3, 0.0)
    rounded("toggle_on", 160, 80, hexc("2ecc71"), hexc("1e8449"), 40, 4, 0.15)
    rounded("toggle_off", 160, 80, hexc("5d6470"), hexc("3a3f48"), 40, 4, 0.15)
    rounded("gauge_bg", 256, 40, hexc("0e1016"), hexc("454b5c"), 20, 4, 0.0)
    rounded("gauge_fill", 256, 40, hexc("4cd964"), hexc("2d8a3d"), 20, 3, 0.3)
    rounded("gauge_trace", 256, 40, hexc("ff6b5b"), hexc("a63d32"), 20, 3, 0.2)
    rounded("gauge_exp", 256, 40, hexc("4aa3ff"), hexc("1f5f99"), 20, 3, 0.3)
    rounded("gauge_segment_on", 48, 48, hexc("ffd84a"), hexc("a88400"), 10, 3, 0.2)
    rounded("gauge_segment_off", 48, 48, hexc("3a3f4d"), hexc("222631"), 10, 3, 0.1)
    c = Canvas(128, 128)  # selection ring
    c.shape(lambda x, y: abs(sd_round_rect(x, y, 64, 64, 60, 60, 16)) - 3, hexc("fff06b"))
    c.save("ring")
    c = Canvas(48, 48)  # new mark
    c.shape(lambda x, y: sd_circle(x, y, 24, 24, 20), hexc("ff3b30"), WHITE, 3)
    c.save("mark_new")
    c = Canvas(48, 48)  # in-use mark: a tick
    c.shape(lambda x, y: sd_circle(x, y, 24, 24, 20), hexc("34c759"), WHITE, 3)
    c.shape(lambda x, y: min(sd_polygon(x, y, [(12, 24), (16, 20), (22, 26), (21, 33)]),
                             sd_polygon(x, y, [(19, 30), (32, 14), (36, 18), (22, 34)])), WHITE)
    c.save("mark_using")
    c = Canvas(96, 96)  # spinner of the busy indicator
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 48, 48, 36)) - 6, -(y - 48) if x > 48 else -100), hexc("ffffff"))
    c.save("spinner")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    frames()
    icons()
    currencies()
    widgets()
    print("pictures written to", os.path.normpath(OUT))
