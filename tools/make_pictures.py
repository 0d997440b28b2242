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
    rounded("panel", 256, 256, hexc("2b3040"), hexc("8b93a8"), 28, 6, 0.15)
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
    c = Canvas(128, 128)  # round badge (level number, countdown), tinted by the image colour
    c.shape(lambda x, y: sd_circle(x, y, 64, 64, 58), WHITE, hexc("d0d4de"), 6, 0.25)
    c.save("badge")
    c = Canvas(96, 96)  # spinner of the busy indicator
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 48, 48, 36)) - 6, -(y - 48) if x > 48 else -100), hexc("ffffff"))
    c.save("spinner")


def glyph_star(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lobby_pictures():
    """Tab icons, the stage selection's pieces, hearts and the mission icons."""
    # Tab icons.
    c = Canvas(96, 96)  # shop: a bag
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 58, 32, 28, 8), hexc("f5c542"), DARK, 4, 0.3)
    c.shape(lambda x, y: abs(sd_circle(x, y, 48, 30, 14)) - 4 if y < 32 else 100, hexc("c99700"))
    c.save("tab_shop")
    c = Canvas(96, 96)  # equipment: a shield
    c.shape(lambda x, y: sd_polygon(x, y, [(18, 16), (78, 16), (76, 52), (48, 86), (20, 52)]), hexc("8fa3b8"), DARK, 4, 0.3)
    c.save("tab_equip")
    c = Canvas(96, 96)  # battle: crossed swords
    for flip in (1, -1):
        c.shape(lambda x, y, f=flip: sd_polygon(x, y, [(48 + f * (-34), 14), (48 + f * (-26), 10), (48 + f * 34, 74),
                                                       (48 + f * 26, 80)]), hexc("d8dee9"), DARK, 3)
        c.shape(lambda x, y, f=flip: sd_circle(x, y, 48 + f * 30, 80, 8), hexc("c9a227"), DARK, 3)
    c.save("tab_battle")
    c = Canvas(96, 96)  # cards: two cards fanned
    c.shape(lambda x, y: sd_round_rect(x, y, 40, 50, 20, 30, 5), hexc("b983ff"), DARK, 3, 0.2)
    c.shape(lambda x, y: sd_round_rect(x, y, 58, 46, 20, 30, 5), hexc("4fd1ff"), DARK, 3, 0.2)
    c.save("tab_card")
    c = Canvas(96, 96)  # settings: a cog
    def cog(x, y):
        a = math.atan2(y - 48, x - 48)
        r = 32 + 6 * (1 if math.cos(8 * a) > 0 else -1)
        return max(math.hypot(x - 48, y - 48) - r, -(math.hypot(x - 48, y - 48) - 12))
    c.shape(cog, hexc("bdc3c7"), DARK, 3, 0.2)
    c.save("tab_setting")

    # Hearts of the heart row.
    heart = [(48, 86), (10, 46), (14, 22), (32, 12), (48, 24), (64, 12), (82, 22), (86, 46)]
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_polygon(x, y, heart), hexc("ff4d6d"), hexc("8c1c33"), 4, 0.25)
    c.shape(lambda x, y: sd_circle(x, y, 30, 30, 7), (1, 1, 1, 0.6))
    c.save("heart_on")
    c = Canvas(96, 96)
    c.shape(lambda x, y: sd_polygon(x, y, heart), hexc("3a3f4d"), hexc("1c1f2a"), 4, 0.1)
    c.save("heart_off")

    # Stage selection: spots, clear mark, lock, arrows.
    c = Canvas(64, 64)
    c.shape(lambda x, y: sd_circle(x, y, 32, 32, 26), hexc("ffd84a"), hexc("a88400"), 5, 0.2)
    c.shape(lambda x, y: sd_circle(x, y, 32, 32, 10), hexc("fff6c8"))
    c.save("stage_spot_on")
    c = Canvas(64, 64)
    c.shape(lambda x, y: sd_circle(x, y, 32, 32, 22), hexc("5d6470"), hexc("2a2e38"), 5, 0.1)
    c.save("stage_spot_off")
    c = Canvas(64, 64)
    c.shape(lambda x, y: sd_circle(x, y, 32, 32, 28), hexc("34c759"), WHITE, 4)
    c.shape(lambda x, y: min(sd_polygon(x, y, [(16, 32), (22, 26), (30, 34), (28, 44)]),
                             sd_polygon(x, y, [(26, 40), (44, 18), (50, 24), (30, 46)])), WHITE)
    c.save("check")
    c = Canvas(96, 96)
    c.shape(lambda x, y: abs(sd_round_rect(x, y, 48, 34, 18, 22, 18)) - 5 if y < 44 else 100, hexc("bdc3c7"))
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 62, 30, 24, 6), hexc("f5c542"), DARK, 4, 0.3)
    c.shape(lambda x, y: sd_circle(x, y, 48, 58, 6), DARK)
    c.save("lock")
    for name, pts in (("arrow_left", [(70, 12), (70, 84), (22, 48)]), ("arrow_right", [(26, 12), (26, 84), (74, 48)])):
        c = Canvas(96, 96)
        c.shape(lambda x, y, p=pts: sd_polygon(x, y, p), hexc("ffffff"), DARK, 4, 0.25)
        c.save(name)

    # Stage card pictures, one per major stage: a landscape of the stage's colours.
    palettes = [("6fbf73", "2e7d32", "c8e6c9"), ("a1887f", "5d4037", "ffe0b2"), ("b3e5fc", "4f83cc", "ffffff"),
                ("ffcc80", "e65100", "fff3e0"), ("4db6ac", "00695c", "b2dfdb"), ("9e9d24", "33691e", "dcedc8"),
                ("90a4ae", "455a64", "eceff1"), ("7e57c2", "311b92", "d1c4e9"), ("ff7043", "8d1c0b", "ffccbc"),
                ("81d4fa", "283593", "fff9c4")]
    for i, (sky, ground, light) in enumerate(palettes):
        w, h = 240, 150
        c = Canvas(w, h)
        c.shape(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14), hexc(sky), None, 0, -0.4)
        peaks = [(0, 110), (40 + 7 * i % 30, 50 + 3 * i), (100, 96), (150, 40 + 5 * (i % 4)), (200, 92), (240, 70), (240, 150), (0, 150)]
        c.shape(lambda x, y, p=peaks: max(sd_polygon(x, y, p), sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14)),
                hexc(ground), None, 0, 0.3)
        c.shape(lambda x, y: sd_circle(x, y, 190 - 12 * i, 34, 14), hexc(light, 0.9))
        for k in range(i + 1):  # a row of marks telling the stages apart at a glance
            c.shape(lambda x, y, k=k: sd_polygon(x, y, glyph_star(20 + k * 22, 132, 9, 4)), hexc("ffd84a"), DARK, 2)
        c.save("stage_card_%d" % (i + 1))
    w, h = 240, 150
    c = Canvas(w, h)  # the card past the last stage
    c.shape(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14), hexc("2b3040"), hexc("8b93a8"), 4)
    for k in range(3):
        c.shape(lambda x, y, k=k: sd_circle(x, y, 80 + k * 40, 75, 10), hexc("8b93a8"))
    c.save("stage_coming")

    # Map backgrounds, top and bottom halves, for normal and legend mode.
    for mode, (base, path, mark) in (("normal", ("3e6b48", "c2a46a", "2e5236")), ("legend", ("4a2d5e", "c26a6a", "2e1a3d"))):
        for half in ("top", "bottom"):
            w, h = 216, 200
            c = Canvas(w, h)
            c.shape(lambda x, y: -1, hexc(base), None, 0, -0.2 if half == "top" else 0.2)
            off = 0 if half == "top" else 1.7
            c.shape(lambda x, y: abs(x - (108 + 60 * math.sin(y / 40 + off))) - 10, hexc(path, 0.8))
            for k in range(6):
                cx, cy = (29 * k * 7) % w, (37 * k * 5 + 23) % h
                c.shape(lambda x, y, cx=cx, cy=cy: sd_circle(x, y, cx, cy, 12), hexc(mark))
            c.save("map_%s_%s" % (mode, half))

    # Mission icons by mission kind.
    def disc(color):
        c = Canvas(96, 96)
        c.shape(lambda x, y: sd_circle(x, y, 48, 48, 44), hexc(color), DARK, 4, 0.3)
        return c
    c = disc("c0392b")  # start battle: a flag
    c.shape(lambda x, y: sd_round_rect(x, y, 34, 50, 3, 30, 1), WHITE)
    c.shape(lambda x, y: sd_polygon(x, y, [(37, 22), (70, 32), (37, 44)]), WHITE)
    c.save("mission_start_battle")
    c = disc("7f1d1d")  # kill enemy: a skull-like face
    c.shape(lambda x, y: sd_circle(x, y, 48, 44, 22), WHITE)
    c.shape(lambda x, y: min(sd_circle(x, y, 40, 44, 6), sd_circle(x, y, 56, 44, 6)), hexc("7f1d1d"))
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 68, 12, 6, 2), WHITE)
    c.save("mission_kill_enemy")
    c = disc("2f80ed")  # level up equipment: an arrow up
    c.shape(lambda x, y: sd_polygon(x, y, [(48, 18), (74, 46), (58, 46), (58, 76), (38, 76), (38, 46), (22, 46)]), WHITE)
    c.save("mission_level_up_equip")
    c = disc("8e44ad")  # fuse: two circles joined
    c.shape(lambda x, y: min(sd_circle(x, y, 36, 48, 14), sd_circle(x, y, 60, 48, 14)), WHITE)
    c.save("mission_fuse_equip")
    c = disc("27ae60")  # stage clear: a star
    c.shape(lambda x, y: sd_polygon(x, y, glyph_star(48, 50, 30, 13)), hexc("ffd84a"), DARK, 3)
    c.save("mission_stage_clear")
    c = disc("d35400")  # open box: a chest
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 56, 26, 18, 4), hexc("8e5a2b"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 34, 26, 8, 4), hexc("a0522d"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 48, 5, 7, 2), hexc("f5c542"))
    c.save("mission_open_box")
    c = disc("16a085")  # store purchase: a coin with a plus
    c.shape(lambda x, y: min(sd_round_rect(x, y, 48, 48, 20, 5, 2), sd_round_rect(x, y, 48, 48, 5, 20, 2)), WHITE)
    c.save("mission_iap")
    c = disc("2c3e50")  # spawn minion: a small figure
    c.shape(lambda x, y: sd_circle(x, y, 48, 32, 11), WHITE)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 62, 16, 18, 8), WHITE)
    c.save("mission_spawn_minion")
    c = disc("e84393")  # use heart
    c.shape(lambda x, y: sd_polygon(x, y, [(48 + (px - 48) * 0.55, 50 + (py - 48) * 0.55) for px, py in heart]), WHITE)
    c.save("mission_use_heart")
    c = disc("f39c12")  # all daily missions: a tick list
    for k in range(3):
        c.shape(lambda x, y, k=k: sd_round_rect(x, y, 54, 28 + k * 20, 18, 4, 2), WHITE)
        c.shape(lambda x, y, k=k: sd_circle(x, y, 28, 28 + k * 20, 5), WHITE)
    c.save("mission_mission")
    c = disc("2980b9")  # reach level: "up" chevrons
    for k in range(2):
        c.shape(lambda x, y, k=k: sd_polygon(x, y, [(48, 22 + k * 22), (72, 44 + k * 22), (62, 50 + k * 22), (48, 36 + k * 22),
                                                    (34, 50 + k * 22), (24, 44 + k * 22)]), WHITE)
    c.save("mission_reach_level")
    c = disc("6c5ce7")  # use cards: two cards fanned, the front one with a star
    c.shape(lambda x, y: sd_polygon(x, y, [(22, 30), (50, 20), (62, 64), (34, 74)]), hexc("b9a8ff"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 58, 52, 16, 24, 4), WHITE, DARK, 3)
    c.shape(lambda x, y: sd_polygon(x, y, glyph_star(58, 53, 11, 5)), hexc("ffd84a"), DARK, 2)
    c.save("mission_use_card")
    c = disc("7f8c8d")  # anything else: a dot
    c.shape(lambda x, y: sd_circle(x, y, 48, 48, 12), WHITE)
    c.save("mission_default")
    c = Canvas(96, 96)  # experience: a green crystal with "XP" bars
    c.shape(lambda x, y: sd_polygon(x, y, [(48, 8), (80, 40), (48, 88), (16, 40)]), hexc("7ed957"), hexc("2d6e1a"), 4, 0.25)
    c.shape(lambda x, y: sd_polygon(x, y, [(48, 18), (62, 40), (48, 46), (34, 40)]), (1, 1, 1, 0.55))
    c.save("icon_exp")


# ---- equipment screens: the display hero's layers, orb glows, result glow and flash, item icons

HERO_BLUE = (0.2, 0.45, 0.95, 1.0)


def hero_layers():
    # Seen from above, facing up the screen: body, facing notch, "H".
    c = Canvas(128, 128)
    c.shape(lambda x, y: sd_circle(x, y, 64, 64, 40), HERO_BLUE, DARK, 5)
    c.shape(lambda x, y: sd_polygon(x, y, [(56, 30), (64, 18), (72, 30)]), DARK)
    c.shape(lambda x, y: min(sd_round_rect(x, y, 50, 66, 5, 18, 2), sd_round_rect(x, y, 78, 66, 5, 18, 2),
                             sd_round_rect(x, y, 64, 66, 14, 4, 2)), WHITE)
    c.save("hero_body")
    # Armour: a hero-blue ring round the body with the model's white pattern (dots, stripes,
    # checker), as the battle draws it.
    ring = lambda x, y: abs(sd_circle(x, y, 64, 64, 52)) - 10
    patterns = {
        "dots": lambda x, y: (math.hypot(((x % 12) - 6), ((y % 12) - 6)) < 3.2),
        "stripes": lambda x, y: int((x + y) / 8) % 2 == 0,
        "checker": lambda x, y: (int(x / 9) + int(y / 9)) % 2 == 0,
    }
    for name, pat in patterns.items():
        c = Canvas(128, 128)
        c.shape(ring, HERO_BLUE, DARK, 3)
        c.shape(lambda x, y, pat=pat: ring(x, y) + 3 if pat(x, y) else 10, (1.0, 1.0, 1.0, 0.85))
        c.save("hero_armor_" + name)
    # Helmet cap: the front half of a small dome, tinted by the model.
    c = Canvas(96, 64)
    c.shape(lambda x, y: max(sd_circle(x, y, 48, 60, 44), y - 58), WHITE, DARK, 4, 0.3)
    c.save("hero_cap")
    # Weapons at the right hand, pointing up: bow brown, crossbow grey, staff violet.
    # Drawn light, so the model's own colour tints them (bow brown, crossbow grey, staff violet).
    c = Canvas(64, 128)
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 70, 64, 58)) - 5, x - 30), WHITE, DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 30, 64, 2, 56, 1), hexc("d0d0d0"))
    c.save("hero_bow")
    c = Canvas(64, 128)
    c.shape(lambda x, y: sd_round_rect(x, y, 32, 70, 7, 50, 3), WHITE, DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 32, 34, 28, 6, 3), hexc("c8c8c8"), DARK, 3)
    c.save("hero_crossbow")
    c = Canvas(64, 128)
    c.shape(lambda x, y: sd_round_rect(x, y, 32, 74, 5, 50, 2), WHITE, DARK, 3)
    c.shape(lambda x, y: sd_circle(x, y, 32, 20, 13), hexc("e8e8e8"), DARK, 3)
    c.save("hero_staff")


def soft_disc(name, size, inner, falloff=2.0):
    c = Canvas(size, size)
    h = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - h, y + 0.5 - h) / h
            a = clamp(1 - d) ** falloff if d > inner else 1.0
            c.px[y * size + x] = (1.0, 1.0, 1.0, a)
    c.save(name)


def glows():
    soft_disc("orb_glow", 96, 0.0, 1.6)  # tinted by the orb's element
    soft_disc("flash", 64, 0.0, 0.35)    # a soft white, stretched over the screen
    # The rotating glow behind a result: rays round a soft core.
    size = 256
    c = Canvas(size, size)
    h = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - h, y + 0.5 - h
            d = math.hypot(dx, dy) / h
            ang = math.atan2(dy, dx)
            ray = 0.5 + 0.5 * math.cos(ang * 12)
            a = clamp(1 - d) * (0.35 + 0.65 * ray ** 3)
            c.px[y * size + x] = (1.0, 0.93, 0.6, clamp(a * 1.2))
    c.save("glow")
    c = Canvas(32, 32)  # spark
    c.shape(lambda x, y: min(sd_polygon(x, y, [(16, 1), (19, 16), (16, 31), (13, 16)]),
                             sd_polygon(x, y, [(1, 16), (16, 13), (31, 16), (16, 19)])), (1.0, 0.95, 0.7, 1.0))
    c.save("spark")


# Item pictures of the design rows: the kind's shape in the item's own colours.
ITEM_ICONS = {
    "bow": [("icon_hunting_bow", "8e5a2b", "ecf0f1"), ("icon_flame_bow", "d35400", "ffcf4a"),
            ("icon_frost_bow", "3498db", "d6f0ff"), ("icon_venom_bow", "27ae60", "c6f6c6"),
            ("icon_training_bow", "b08d57", "f5f0e6")],
    "crossbow": [("icon_storm_crossbow", "5e6670", "ffe066")],
    "staff": [("icon_healers_staff", "7d4fc9", "9ff0b0")],
    "armor": [("icon_leather_vest", "8d6e4a"), ("icon_chain_mail", "9aa5b4"), ("icon_scale_armour", "5f8f7a"),
              ("icon_plate_armour", "c7ccd4"), ("icon_travellers_cloak", "6b4f8f")],
    "helmet": [("icon_leather_cap", "8d6e4a"), ("icon_iron_helm", "9aa5b4"), ("icon_horned_helm", "7f8c99"),
               ("icon_mage_hood", "5b3f99"), ("icon_straw_hat", "e0c068")],
    "orb": [("icon_fire_orb", "ff6b3d"), ("icon_ice_orb", "7fd3ff"), ("icon_storm_orb", "ffe066"),
            ("icon_poison_orb", "a35bd6"), ("icon_life_orb", "5ee07a"), ("icon_ancient_orb", "c9a227"),
            ("icon_glass_orb", "d8e6f0")],
    "warrior": [("icon_militia", "8d6e4a"), ("icon_squire", "2f80ed"), ("icon_footman", "7f8c99"),
                ("icon_knight", "c0392b"), ("icon_paladin", "f1c40f")],
    "archer": [("icon_scout", "8d6e4a"), ("icon_hunter", "27ae60"), ("icon_ranger", "2f6b3f"),
               ("icon_sharpshooter", "2f80ed"), ("icon_windrunner", "6b2f8f")],
}


def item_icons():
    for kind, rows in ITEM_ICONS.items():
        for row in rows:
            name, col = row[0], hexc(row[1])
            c = Canvas(128, 128)
            if kind == "bow":
                c.shape(lambda x, y: max(abs(sd_circle(x, y, 40, 64, 46)) - 6, 40 - x), col, DARK, 3)
                c.shape(lambda x, y: sd_round_rect(x, y, 44, 64, 2, 46, 1), hexc(row[2]))
                c.shape(lambda x, y: sd_polygon(x, y, [(44, 62), (100, 62), (100, 66), (44, 66)]), hexc("bdc3c7"))
                c.shape(lambda x, y: sd_polygon(x, y, [(100, 56), (116, 64), (100, 72)]), hexc(row[2]), DARK, 2)
            elif kind == "crossbow":
                c.shape(lambda x, y: sd_round_rect(x, y, 64, 70, 10, 46, 4), col, DARK, 3)
                c.shape(lambda x, y: max(abs(sd_circle(x, y, 64, 70, 44)) - 6, y - 44), hexc("8a929c"), DARK, 3)
                c.shape(lambda x, y: sd_polygon(x, y, [(58, 20), (64, 6), (70, 20)]), hexc(row[2]), DARK, 2)
            elif kind == "staff":
                c.shape(lambda x, y: sd_polygon(x, y, [(58, 40), (66, 40), (74, 118), (66, 118)]), hexc("7a4b2a"), DARK, 3)
                c.shape(lambda x, y: sd_circle(x, y, 62, 30, 20), hexc(row[2]), DARK, 4, 0.3)
                c.shape(lambda x, y: sd_circle(x, y, 62, 30, 8), col)
            elif kind == "armor":
                c.shape(lambda x, y: sd_polygon(x, y, [(24, 24), (50, 16), (64, 28), (78, 16), (104, 24), (98, 60), (92, 112),
                                                       (36, 112), (30, 60)]), col, DARK, 4, 0.3)
                c.shape(lambda x, y: sd_round_rect(x, y, 64, 70, 4, 30, 2), (0, 0, 0, 0.25))
            elif kind == "helmet":
                c.shape(lambda x, y: max(sd_circle(x, y, 64, 70, 44), y - 84), col, DARK, 4, 0.3)
                c.shape(lambda x, y: sd_round_rect(x, y, 64, 88, 48, 8, 4), (0.25, 0.28, 0.33, 1), DARK, 3)
            elif kind == "orb":
                c.shape(lambda x, y: sd_circle(x, y, 64, 64, 44), col, DARK, 4, 0.45)
                c.shape(lambda x, y: sd_circle(x, y, 50, 48, 12), (1, 1, 1, 0.7))
            elif kind == "warrior":
                c.shape(lambda x, y: sd_polygon(x, y, [(24, 20), (104, 20), (100, 70), (64, 112), (28, 70)]), col, DARK, 4, 0.3)
                c.shape(lambda x, y: sd_polygon(x, y, [(58, 34), (70, 34), (70, 90), (58, 90)]), hexc("f5f0e6"))
            else:  # archer: a hood with an arrow
                c.shape(lambda x, y: max(sd_circle(x, y, 64, 64, 42), -(y - 30) - 30), col, DARK, 4, 0.3)
                c.shape(lambda x, y: sd_circle(x, y, 64, 74, 20), hexc("f0c8a0"), DARK, 2)
                c.shape(lambda x, y: sd_polygon(x, y, [(20, 110), (100, 30), (104, 34), (24, 114)]), hexc("ecf0f1"))
            c.save(name)


# ---- skill card icons: the card's kind sets the plate, the effect sets the symbol ----
CARD_PLATES = {"hero": ("2f80ed", "1b4f99"), "minion": ("27ae60", "146b3a"), "summon": ("8e44ad", "4a1f5e")}
LIGHT = hexc("f5f6fa")
GOLD = hexc("f5c542")
RED = hexc("ff4d6d")


def g_sword(c, cx=64, cy=64, s=1.0, col=None):
    col = col or hexc("d8dee9")
    c.shape(lambda x, y: sd_polygon(x, y, [(cx - 6 * s, cy - 40 * s), (cx + 6 * s, cy - 40 * s), (cx + 6 * s, cy + 18 * s), (cx - 6 * s, cy + 18 * s)]), col, DARK, 3)
    c.shape(lambda x, y: sd_polygon(x, y, [(cx - 6 * s, cy - 40 * s), (cx, cy - 52 * s), (cx + 6 * s, cy - 40 * s)]), col, DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, cx, cy + 22 * s, 22 * s, 5 * s, 3), hexc("c9a227"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, cx, cy + 38 * s, 5 * s, 12 * s, 3), hexc("7a4b2a"), DARK, 3)


def g_up(c, cx=100, cy=34):
    c.shape(lambda x, y: sd_polygon(x, y, [(cx - 16, cy + 2), (cx, cy - 18), (cx + 16, cy + 2), (cx + 6, cy + 2), (cx + 6, cy + 20), (cx - 6, cy + 20), (cx - 6, cy + 2)]), GOLD, DARK, 3)


def g_heart(c, cx=64, cy=64, s=1.0, col=None):
    pts = [(48, 86), (10, 46), (14, 22), (32, 12), (48, 24), (64, 12), (82, 22), (86, 46)]
    c.shape(lambda x, y: sd_polygon(x, y, [(cx + (px - 48) * s, cy + (py - 48) * s) for px, py in pts]), col or RED, DARK, 3, 0.2)


def g_shield(c, cx=64, cy=64, s=1.0, col=None):
    pts = [(-40, -42), (40, -42), (36, 8), (0, 48), (-36, 8)]
    c.shape(lambda x, y: sd_polygon(x, y, [(cx + px * s, cy + py * s) for px, py in pts]), col or hexc("8fa3b8"), DARK, 4, 0.3)


def g_arrow(c, x0, y0, x1, y1, col=None, w=5):
    col = col or LIGHT
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    bx, by = x1 - ux * 18, y1 - uy * 18
    c.shape(lambda x, y: sd_polygon(x, y, [(x0 + px * w, y0 + py * w), (bx + px * w, by + py * w), (bx - px * w, by - py * w), (x0 - px * w, y0 - py * w)]), col, DARK, 2)
    c.shape(lambda x, y: sd_polygon(x, y, [(bx + px * 16, by + py * 16), (x1, y1), (bx - px * 16, by - py * 16)]), col, DARK, 2)


def g_bow(c):
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 44, 64, 42)) - 6, 44 - x), hexc("8e5a2b"), DARK, 3)
    c.shape(lambda x, y: sd_round_rect(x, y, 48, 64, 2, 42, 1), LIGHT)
    g_arrow(c, 40, 64, 108, 64)


def g_plus(c, cx=64, cy=64, r=30, w=11, col=None):
    col = col or hexc("4cd964")
    c.shape(lambda x, y: min(sd_round_rect(x, y, cx, cy, r, w, 4), sd_round_rect(x, y, cx, cy, w, r, 4)), col, DARK, 3)


def g_clock(c):
    c.shape(lambda x, y: sd_circle(x, y, 58, 68, 38), LIGHT, DARK, 4)
    c.shape(lambda x, y: sd_round_rect(x, y, 58, 54, 4, 16, 2), DARK)
    c.shape(lambda x, y: sd_polygon(x, y, [(56, 66), (80, 76), (78, 82), (54, 72)]), DARK)
    for k in range(2):  # speed lines
        c.shape(lambda x, y, k=k: sd_round_rect(x, y, 104, 52 + k * 24, 12, 4, 2), GOLD)


def g_burst(c, col=None):
    c.shape(lambda x, y: sd_polygon(x, y, glyph_star(64, 64, 48, 22, 8)), col or hexc("ff8a3d"), DARK, 3, 0.2)


def g_target(c):
    for r, col in ((44, RED), (30, LIGHT), (16, RED)):
        c.shape(lambda x, y, r=r: sd_circle(x, y, 64, 64, r), col, DARK, 3)
    c.shape(lambda x, y: sd_circle(x, y, 64, 64, 5), LIGHT)


def g_crosshair(c):
    c.shape(lambda x, y: abs(sd_circle(x, y, 64, 64, 36)) - 5, RED)
    for ax, ay, bw, bh in ((64, 22, 4, 14), (64, 106, 4, 14), (22, 64, 14, 4), (106, 64, 14, 4)):
        c.shape(lambda x, y, ax=ax, ay=ay, bw=bw, bh=bh: sd_round_rect(x, y, ax, ay, bw, bh, 2), RED)
    c.shape(lambda x, y: sd_circle(x, y, 64, 64, 6), LIGHT, DARK, 2)


def g_dodge(c):
    # A figure stepping aside, with its after-image.
    for dx, a in ((-18, 0.35), (12, 1.0)):
        col = (0.96, 0.97, 0.98, a)
        c.shape(lambda x, y, dx=dx: sd_circle(x, y, 64 + dx, 34, 12), col)
        c.shape(lambda x, y, dx=dx: sd_round_rect(x, y, 64 + dx, 76, 14, 28, 8), col)


def g_fang(c):
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 40, 40, 14, 8), hexc("8c1c33"), DARK, 3)
    for fx in (44, 84):
        c.shape(lambda x, y, fx=fx: sd_polygon(x, y, [(fx - 10, 50), (fx + 10, 50), (fx, 92)]), LIGHT, DARK, 3)
    c.shape(lambda x, y: sd_circle(x, y, 84, 104, 7), RED)


def g_zigzag(c):
    pts = [(18, 96), (48, 36), (78, 92), (108, 30)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.shape(lambda x, y, ax=ax, ay=ay, bx=bx, by=by: sd_polygon(x, y, [(ax - 5, ay), (ax + 5, ay), (bx + 5, by), (bx - 5, by)]), LIGHT, DARK, 2)
    c.shape(lambda x, y: sd_polygon(x, y, [(96, 30), (116, 20), (112, 42)]), LIGHT, DARK, 2)


def g_homing(c):
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 64, 80, 40)) - 5, y - 80), LIGHT, DARK, 2)
    c.shape(lambda x, y: sd_polygon(x, y, [(94, 80), (116, 80), (104, 102)]), LIGHT, DARK, 2)
    c.shape(lambda x, y: sd_circle(x, y, 104, 110, 8), RED)


def g_pierce(c):
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 10, 44, 3), hexc("8a929c"), DARK, 3)
    g_arrow(c, 14, 64, 116, 64)


def g_coins(c):
    for cx, cy in ((48, 78), (80, 70), (62, 46)):
        c.shape(lambda x, y, cx=cx, cy=cy: sd_circle(x, y, cx, cy, 26), GOLD, hexc("9c6f00"), 4, 0.3)
        c.shape(lambda x, y, cx=cx, cy=cy: sd_round_rect(x, y, cx, cy, 5, 13, 3), hexc("c99700"))


def g_crown(c):
    c.shape(lambda x, y: sd_polygon(x, y, [(20, 96), (20, 40), (42, 64), (64, 30), (86, 64), (108, 40), (108, 96)]), GOLD, DARK, 4, 0.3)
    for gx in (40, 64, 88):
        c.shape(lambda x, y, gx=gx: sd_circle(x, y, gx, 84, 6), RED)


def g_revive(c):
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 64, 64, 40)) - 6, -(x - 64) if y < 64 else -100), LIGHT, DARK, 2)
    c.shape(lambda x, y: sd_polygon(x, y, [(46, 16), (70, 24), (50, 40)]), LIGHT, DARK, 2)
    g_heart(c, 64, 66, 0.45)


def card_icon(name, kind, draw):
    fill, border = CARD_PLATES[kind]
    c = Canvas(128, 128)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 62, 62, 16), hexc(fill), hexc(border), 6, 0.3)
    draw(c)
    c.save(name)


def card_icons():
    effects = {
        "attack_up": lambda c: (g_sword(c, 56, 66, 0.9), g_up(c)),
        "health_up": lambda c: (g_heart(c, 56, 70, 0.9), g_up(c)),
        "attack_speed": g_clock,
        "critical_damage": g_burst,
        "critical_prob": g_target,
        "heal": lambda c: g_plus(c),
        "dodge_prob": g_dodge,
        "extra_life": lambda c: (g_heart(c, 58, 66, 0.9), g_plus(c, 96, 34, 16, 6)),
        "guide": g_homing,
        "head_shot": g_crosshair,
        "inc_gold": g_coins,
        "piercing": g_pierce,
        "shoot_back": lambda c: (g_arrow(c, 64, 30, 64, 112), c.shape(lambda x, y: sd_circle(x, y, 64, 24, 10), GOLD, DARK, 2)),
        "shoot_front": lambda c: (g_arrow(c, 64, 100, 64, 16), c.shape(lambda x, y: sd_circle(x, y, 64, 106, 10), GOLD, DARK, 2)),
        "shoot_multi": lambda c: [g_arrow(c, 64, 108, tx, 20, w=4) for tx in (24, 64, 104)],
        "vampire": g_fang,
        "bounce": g_zigzag,
        "super_shield": lambda c: (g_shield(c, 64, 62, 1.0, hexc("7fb2ff")),
                                   c.shape(lambda x, y: sd_polygon(x, y, glyph_star(64, 56, 22, 10)), GOLD, DARK, 2)),
        "max": g_crown,
        "warrior_weapon_up": lambda c: (g_sword(c, 56, 66, 0.9, hexc("f1c40f")), g_up(c)),
        "warrior_armor_up": lambda c: (g_shield(c, 56, 66, 0.8, hexc("c0392b")), g_up(c)),
        "archer_weapon_up": lambda c: (g_bow(c), g_up(c)),
        "archer_armor_up": lambda c: (g_shield(c, 56, 66, 0.8, hexc("d8dee9")), g_up(c)),
    }
    hero = ["attack_up", "health_up", "attack_speed", "critical_damage", "critical_prob", "heal", "dodge_prob",
            "extra_life", "guide", "head_shot", "inc_gold", "piercing", "shoot_back", "shoot_front", "shoot_multi",
            "vampire", "bounce"]
    minion = ["attack_up", "health_up", "attack_speed", "critical_damage", "critical_prob", "heal", "super_shield", "max",
              "warrior_weapon_up", "warrior_armor_up", "archer_weapon_up", "archer_armor_up"]
    for e in hero:
        card_icon("card_hero_" + e, "hero", effects[e])
    for e in minion:
        card_icon("card_minion_" + e, "minion", effects[e])
    card_icon("card_summon_warrior", "summon", lambda c: (g_shield(c, 52, 66, 0.75, hexc("c0392b")), g_sword(c, 84, 64, 0.8)))
    card_icon("card_summon_archer", "summon", g_bow)
    card_icon("card_summon_revive", "summon", g_revive)


def shop_pictures():
    # The shop's boxes, closed and open: body, lid band and clasp in the box's colours.
    kinds = {"wood": ("a0622d", "5e3512", "d9a25f"), "silver": ("aab4c3", "4f5b6b", "eef3f8"),
             "gold": ("f2c14e", "8a5a00", "fff1b8"), "card": ("9b6bff", "3f1f8a", "e6d7ff")}
    for name, (body, edge, trim) in kinds.items():
        for opened in (False, True):
            c = Canvas(160, 160)
            if opened:
                c.shape(lambda x, y: sd_circle(x, y, 80, 70, 52), hexc("fff6c8", 0.55))
                c.shape(lambda x, y: sd_polygon(x, y, [(30, 20), (128, 8), (132, 34), (34, 48)]), hexc(body), hexc(edge), 4, 0.2)
            else:
                c.shape(lambda x, y: sd_round_rect(x, y, 80, 62, 62, 22, 8), hexc(body), hexc(edge), 4, 0.2)
            c.shape(lambda x, y: sd_round_rect(x, y, 80, 108, 60, 40, 6), hexc(body), hexc(edge), 4, 0.3)
            c.shape(lambda x, y: sd_round_rect(x, y, 80, 84 if not opened else 74, 62, 5, 2), hexc(trim))
            if not opened:
                c.shape(lambda x, y: sd_round_rect(x, y, 80, 86, 12, 14, 3), hexc(trim), hexc(edge), 3)
            c.save("box_" + name + ("_open" if opened else ""))
    # Gem packs: a bigger pile for each bigger pack.
    piles = [[(64, 70)], [(48, 74), (80, 74)], [(40, 80), (88, 80), (64, 56)],
             [(30, 86), (64, 86), (98, 86), (46, 58), (82, 58)],
             [(22, 90), (50, 90), (78, 90), (106, 90), (36, 64), (64, 64), (92, 64)]]
    for n, pile in enumerate(piles, 1):
        c = Canvas(128, 128)
        if n >= 4:
            c.shape(lambda x, y: sd_circle(x, y, 64, 70, 60), hexc("bff0ff", 0.35))
        r = 24 if n < 4 else 20
        for gx, gy in pile:
            c.shape(lambda x, y, gx=gx, gy=gy: sd_polygon(x, y, [(gx - r, gy - r * 0.3), (gx - r * 0.55, gy - r),
                                                               (gx + r * 0.55, gy - r), (gx + r, gy - r * 0.3),
                                                               (gx, gy + r)]),
                    hexc("4fd1ff"), hexc("0b6e99"), 3, 0.2)
        c.save("gem_pack_" + str(n))
    # Pack emblems: crown (king), shield (noble), star (beginner), crossed-out screen (no adverts), sword (weapons).
    c = Canvas(128, 128)
    g_crown(c)
    c.save("pack_king")
    c = Canvas(128, 128)
    c.shape(lambda x, y: sd_polygon(x, y, [(24, 20), (104, 20), (104, 62), (64, 112), (24, 62)]), hexc("7fb2ff"), DARK, 4, 0.3)
    c.shape(lambda x, y: sd_polygon(x, y, glyph_star(64, 56, 24, 10)), LIGHT)
    c.save("pack_noble")
    c = Canvas(128, 128)
    c.shape(lambda x, y: sd_polygon(x, y, glyph_star(64, 66, 56, 24)), GOLD, DARK, 4, 0.3)
    c.save("pack_beginner")
    c = Canvas(128, 128)
    c.shape(lambda x, y: sd_round_rect(x, y, 64, 64, 48, 34, 6), hexc("5e6670"), DARK, 4, 0.2)
    c.shape(lambda x, y: sd_polygon(x, y, [(56, 48), (80, 64), (56, 80)]), LIGHT)
    c.shape(lambda x, y: abs(sd_circle(x, y, 64, 64, 54)) - 6, RED)
    c.shape(lambda x, y: sd_polygon(x, y, [(26, 34), (34, 26), (102, 94), (94, 102)]), RED)
    c.save("pack_no_ads")
    c = Canvas(128, 128)
    g_sword(c, 64, 64, 1.1)
    c.save("pack_weapon")
    # The reveal's effects: sharp rays (shine), a soft speck (dust), a small card (card particles).
    size = 256
    c = Canvas(size, size)
    h = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - h, y + 0.5 - h
            d = math.hypot(dx, dy) / h
            ray = (0.5 + 0.5 * math.cos(math.atan2(dy, dx) * 8)) ** 8
            c.px[y * size + x] = (1.0, 1.0, 1.0, clamp((1 - d) * (0.15 + 0.85 * ray)))
    c.save("shine")
    soft_disc("dust", 32, 0.0, 1.2)
    c = Canvas(32, 44)
    c.shape(lambda x, y: sd_round_rect(x, y, 16, 22, 13, 19, 4), hexc("e6d7ff"), hexc("9b6bff"), 3)
    c.save("card_particle")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    frames()
    icons()
    currencies()
    widgets()
    lobby_pictures()
    hero_layers()
    glows()
    item_icons()
    card_icons()
    shop_pictures()
    print("pictures written to", os.path.normpath(OUT))
