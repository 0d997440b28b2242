#!/usr/bin/env python3
"""Generates the skill-card pictures in assets/pictures/ beside the card icons of
make_pictures.py: the card grade frames and outline, and the battle HUD's card pieces (deck
button, dots, mana bar, badge, dodge button with its cooldown overlay, fever fill, drag-guide
hand).
Uses the drawing helpers of make_pictures.py; the results are committed.

    python3 tools/make_card_pictures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import OUT, Canvas, DARK, WHITE, hexc, rounded, sd_circle, sd_polygon, sd_round_rect  # noqa: E402

def card_frames():
    # A card's frame by grade: its face, a picture window and a title plate.
    for i, (fill, border) in enumerate([("3b4150", "a7adba"), ("24553a", "7fd18f"), ("203f73", "7fb2ff"), ("4e2370", "ffcf4a")]):
        w, h = 300, 420
        c = Canvas(w, h)
        c.shape(lambda x, y: sd_round_rect(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 26), hexc(fill), hexc(border), 10, 0.35)
        c.shape(lambda x, y: sd_round_rect(x, y, w / 2, 64, 126, 30, 12), hexc("10131a", 0.55))
        c.shape(lambda x, y: sd_round_rect(x, y, w / 2, 308, 128, 88, 14), hexc("10131a", 0.45))
        c.save("card_frame_%d" % i)
    w, h = 320, 440
    c = Canvas(w, h)
    c.shape(lambda x, y: abs(sd_round_rect(x, y, w / 2, h / 2, w / 2 - 6, h / 2 - 6, 30)) - 5, hexc("fff06b"))
    c.save("card_outline")


def hud():
    rounded("deck_button_full", 160, 160, hexc("c2573a"), hexc("ffcf4a"), 30, 6, 0.3)
    rounded("deck_button_empty", 160, 160, hexc("4a4f5c"), hexc("2a2e37"), 30, 6, 0.3)
    rounded("mana_fill", 256, 40, hexc("3aa0ff"), hexc("1a5f99"), 20, 3, 0.3)
    rounded("fever_fill", 256, 40, hexc("ff8a2a"), hexc("a84a00"), 20, 3, 0.3)
    c = Canvas(64, 64)
    c.shape(lambda x, y: sd_circle(x, y, 32, 32, 28), hexc("ff3b30"), WHITE, 4)
    c.save("card_badge")
    c = Canvas(40, 40)
    c.shape(lambda x, y: sd_circle(x, y, 20, 20, 15), hexc("7fd4ff"), WHITE, 3)
    c.save("deck_dot")
    c = Canvas(160, 160)
    c.shape(lambda x, y: sd_circle(x, y, 80, 80, 76), hexc("2e9e5b"), hexc("e8f4ff"), 6, 0.3)
    c.shape(lambda x, y: sd_polygon(x, y, [(46, 40), (114, 40), (110, 84), (80, 122), (50, 84)]), hexc("e8f4ff"), DARK, 4, 0.2)
    c.save("dodge_button")
    c = Canvas(160, 160)
    c.shape(lambda x, y: sd_circle(x, y, 80, 80, 76), hexc("0b0d12", 0.72))
    c.save("dodge_cooldown")
    c = Canvas(128, 128)  # the drag tutorial's pointing hand
    c.shape(lambda x, y: min(sd_round_rect(x, y, 56, 44, 10, 34, 9), sd_round_rect(x, y, 66, 90, 34, 30, 14)), hexc("ffe0c2"), DARK, 4)
    c.save("drag_hand")
    c = Canvas(128, 128)  # the tapping hand of the guided tutorial: the same hand with a tap ring at the fingertip
    c.shape(lambda x, y: min(sd_round_rect(x, y, 56, 44, 10, 34, 9), sd_round_rect(x, y, 66, 90, 34, 30, 14)), hexc("ffe0c2"), DARK, 4)
    c.shape(lambda x, y: max(abs(sd_circle(x, y, 56, 12, 11)) - 2.5, -sd_round_rect(x, y, 56, 44, 13, 34, 9)), WHITE, DARK, 1.5)
    c.save("touch_hand")
    c = Canvas(96, 96)  # the lit frame around the guided tutorial's hole: a bright ring, clear inside
    c.shape(lambda x, y: max(sd_round_rect(x, y, 48, 48, 46, 46, 18), -sd_round_rect(x, y, 48, 48, 38, 38, 12)), hexc("ffe066"), hexc("fff6c8"), 2)
    c.save("highlight_frame")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    card_frames()
    hud()
    print("card pictures written to", os.path.normpath(OUT))
