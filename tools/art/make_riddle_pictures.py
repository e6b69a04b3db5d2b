#!/usr/bin/env python3
"""Draws the pictures the later riddles need (covers, sounds, shadows, illusions, riddle
things), in the same style and with the same helpers as make_pictures.py.

Shadows are made from the pictures they belong to: every part turned to one dark tint,
outlines and highlights gone, so a shadow matches its animal exactly.

    tools/art/make_riddle_pictures.py [OUT_DIR]     (default: content/Art/Pictures)
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import (PICTURES, write_pictures, circle, ellipse, ground, line, path, poly, rect,  # noqa: E402
                           shine)


# --- covers: things a riddle hides something behind
def bush():
    return [ground(rx=110), circle(70, 160, 56, "green"), circle(186, 160, 56, "green"), circle(128, 112, 70, "green"),
            circle(96, 176, 48, "green", False), circle(160, 176, 48, "green", False),
            rect(40, 176, 176, 40, "green", 20),
            circle(96, 120, 8, "red", False), circle(166, 104, 8, "red", False), circle(140, 168, 8, "red", False),
            shine(104, 86, 18, 10)]


def box(colour, lid):
    return lambda: [ground(rx=100), rect(36, 88, 184, 132, colour, 10), rect(28, 64, 200, 36, lid, 8),
                    rect(112, 64, 32, 156, "yellow"), shine(70, 120, 14, 22)]


# --- things that sound (or do not)
def bell():
    return [ground(rx=70), path("M128 30 C84 30 70 70 70 110 C70 150 60 170 40 188 L216 188 C196 170 186 150 186 110 "
                                "C186 70 172 30 128 30 Z", "yellow"),
            circle(128, 206, 18, "orange"), circle(128, 26, 10, "orange"), shine(100, 80, 12, 24)]


def drum():
    return [ground(rx=96), rect(40, 96, 176, 108, "red", 8), ellipse(128, 96, 88, 28, "cream"),
            ellipse(128, 204, 88, 20, "red"), line(64, 116, 100, 184, 6), line(128, 120, 128, 196, 6),
            line(192, 116, 156, 184, 6), line(150, 60, 220, 20, 10), circle(150, 62, 12, "brown")]


def piano():
    keys = [rect(36 + i * 26, 120, 26, 90, "white") for i in range(7)]
    blacks = [rect(54 + i * 26, 120, 16, 52, "black", 3, False) for i in (0, 1, 3, 4, 5)]
    return [ground(rx=104), rect(24, 56, 208, 76, "brown", 12), rect(24, 120, 208, 96, "brown", 8)] + keys + blacks


# --- riddle things
def egg():
    return [ground(rx=60), path("M128 28 C80 28 56 110 56 150 C56 196 88 224 128 224 C168 224 200 196 200 150 "
                                "C200 110 176 28 128 28 Z", "cream"), shine(100, 96, 14, 26)]


def bottle():
    return [ground(rx=56), rect(108, 20, 40, 20, "red", 6),
            path("M112 40 L144 40 L144 88 C176 104 184 124 184 150 L184 210 C184 220 176 226 166 226 L90 226 "
                 "C80 226 72 220 72 210 L72 150 C72 124 80 104 112 88 Z", "lightblue"),
            rect(76, 140, 104, 44, "cream", 6, False), shine(94, 120, 8, 20)]


def comb():
    teeth = [rect(44 + i * 18, 118, 10, 80, "pink", 4) for i in range(10)]
    return [ground(rx=100)] + teeth + [rect(32, 70, 192, 56, "pink", 20), shine(80, 88, 30, 8)]


def plus():
    return [poly([(104, 40), (152, 40), (152, 104), (216, 104), (216, 152), (152, 152), (152, 216), (104, 216),
                  (104, 152), (40, 152), (40, 104), (104, 104)], "orange")]


def minus():
    return [rect(40, 104, 176, 48, "orange", 10)]


def arrows(out):
    """A line with arrow heads pointing in (>—<) or out (<—>): the same length either way."""
    left, right = 64, 192
    d = -1 if out else 1
    return lambda: [line(left, 128, right, 128, 14),
                    line(left, 128, left - 36 * d, 92, 14), line(left, 128, left - 36 * d, 164, 14),
                    line(right, 128, right + 36 * d, 92, 14), line(right, 128, right + 36 * d, 164, 14)]


def shadow_of(name):
    """The named picture as a flat dark shape: no outline, no shine, no ground."""
    def draw():
        out = []
        for part in PICTURES[name]():
            if 'fill-opacity' in part or part.startswith('<path d="M') and 'fill="none"' in part:
                continue
            part = re.sub(r'fill="[^"]*"', 'fill="#3a3a4a"', part)
            part = re.sub(r' stroke="[^"]*" stroke-width="[^"]*"', ' stroke="#3a3a4a" stroke-width="8"', part)
            out.append(part)
        return [ground(rx=90)] + out
    return draw


RIDDLE_PICTURES = {
    "bush": bush, "box_red": box("red", "darkred"), "box_blue": box("blue", "#3a6fb0"),
    "box_green": box("green", "darkgreen"),
    "bell": bell, "drum": drum, "piano": piano,
    "egg": egg, "bottle": bottle, "comb": comb, "plus": plus, "minus": minus,
    "arrows_in": arrows(False), "arrows_out": arrows(True),
    "shadow_rabbit": shadow_of("rabbit"), "shadow_cat": shadow_of("cat"), "shadow_dog": shadow_of("dog"),
    "shadow_elephant": shadow_of("elephant"),
}


def main():
    write_pictures(RIDDLE_PICTURES)


if __name__ == "__main__":
    main()
