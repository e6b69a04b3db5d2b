#!/usr/bin/env python3
"""Draws the game screen's helper icons and the level-select pictures as SVG.

The level-select pictures are neutral on purpose: a tile with a question mark, one colour
per level in turn, so the list never gives away a riddle's answer.

    tools/art/make_ui_pictures.py [CONTENT_DIR]     (default: content)
"""

import os
import sys

INK = "#2d2a4a"
LEVEL_COLOURS = ["#4a90e2", "#5cb85c", "#ff9f43", "#9b6ade", "#e84a4a", "#20b2aa"]


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">{body}</svg>\n')


def skip_icon():
    # Two arrow heads and a bar: "go past this one".
    return svg(64, f'<path d="M8 12 L30 32 L8 52 Z" fill="#ffffff" stroke="{INK}" stroke-width="4" '
                   f'stroke-linejoin="round"/><path d="M28 12 L50 32 L28 52 Z" fill="#ffffff" stroke="{INK}" '
                   f'stroke-width="4" stroke-linejoin="round"/><rect x="50" y="12" width="8" height="40" '
                   f'fill="#ffffff" stroke="{INK}" stroke-width="4"/>')


def video_badge():
    # The mark that a button plays a video first.
    return svg(64, f'<circle cx="32" cy="32" r="28" fill="#9b6ade" stroke="{INK}" stroke-width="4"/>'
                   f'<path d="M25 19 L46 32 L25 45 Z" fill="#ffffff"/>')


def level_tile(colour):
    return svg(256, f'<ellipse cx="128" cy="232" rx="92" ry="12" fill="#000000" fill-opacity="0.12"/>'
                    f'<rect x="28" y="20" width="200" height="200" rx="36" fill="{colour}" stroke="{INK}" '
                    f'stroke-width="8"/><rect x="48" y="36" width="70" height="22" rx="11" fill="#ffffff" '
                    f'fill-opacity="0.35"/><path d="M94 96 Q94 56 128 56 Q162 56 162 92 Q162 114 140 126 '
                    f'Q128 134 128 150 L128 160" fill="none" stroke="#ffffff" stroke-width="22" '
                    f'stroke-linecap="round" stroke-linejoin="round"/><circle cx="128" cy="190" r="13" '
                    f'fill="#ffffff"/>')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content"
    art = os.path.join(root, "Art")
    os.makedirs(os.path.join(art, "Levels"), exist_ok=True)
    with open(os.path.join(art, "skip.svg"), "w") as f:
        f.write(skip_icon())
    with open(os.path.join(art, "video.svg"), "w") as f:
        f.write(video_badge())
    for i, colour in enumerate(LEVEL_COLOURS, 1):
        with open(os.path.join(art, "Levels", f"tile{i}.svg"), "w") as f:
            f.write(level_tile(colour))


if __name__ == "__main__":
    main()
