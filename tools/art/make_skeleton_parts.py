#!/usr/bin/env python3
"""Draws the SVG parts of the owl presenter and the fruit basket skeletons.

Each part is one attachment image of a skeleton (content/Skeletons/<Name>/<part>.svg),
drawn at the size its attachment gives in <Name>.json, in the style of the cat and the
gift: flat fills, one darker outline a part, round joins. The skeleton files themselves
(bones, slots, animations) are written by hand in the export format.

    tools/art/make_skeleton_parts.py [SKELETONS_DIR]     (default: content/Skeletons)
"""

import os
import sys


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


def attrs(fill, stroke=None, width=4):
    s = f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    return f'fill="{fill}"{s}'


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=4):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(fill, stroke, width)}/>'


def circle(cx, cy, r, fill, stroke=None, width=4):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(fill, stroke, width)}/>'


def path(d, fill, stroke=None, width=4):
    return f'<path d="{d}" {attrs(fill, stroke, width)}/>'


def rect(x, y, w, h, rx, fill, stroke=None, width=4):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {attrs(fill, stroke, width)}/>'


# --- owl: brown feathers, cream belly, big round eyes

OWL_INK = "#4a2c17"
OWL_BROWN = "#a8703f"
OWL_DARK = "#8a5a30"
OWL_CREAM = "#f6e3bf"
OWL_BEAK = "#f2a23a"


def owl_body():
    return svg(120, 130, ellipse(60, 66, 55, 60, OWL_BROWN, OWL_INK, 5)
               + ellipse(60, 76, 36, 44, OWL_CREAM)
               + path("M44 62 Q50 68 56 62 M64 62 Q70 68 76 62 M40 82 Q46 88 52 82 M58 82 Q64 88 70 82 "
                      "M76 82 Q80 86 82 82 M48 100 Q54 106 60 100 M62 100 Q68 106 74 100",
                      "none", "#d8b98a", 4))


def owl_head(blink):
    face = (path("M14 40 L8 4 L38 24 Z M106 40 L112 4 L82 24 Z", OWL_DARK, OWL_INK, 4)
            + ellipse(60, 56, 52, 44, OWL_BROWN, OWL_INK, 5)
            + ellipse(39, 54, 22, 22, OWL_CREAM) + ellipse(81, 54, 22, 22, OWL_CREAM))
    if blink:
        eyes = path("M26 56 Q39 66 52 56 M68 56 Q81 66 94 56", "none", "#2b2b2b", 5)
    else:
        eyes = (circle(39, 54, 15, "#ffffff", OWL_INK, 3) + circle(81, 54, 15, "#ffffff", OWL_INK, 3)
                + circle(41, 55, 8, "#2b2b2b") + circle(79, 55, 8, "#2b2b2b")
                + circle(44, 51, 3, "#ffffff") + circle(82, 51, 3, "#ffffff"))
    beak = path("M52 70 L68 70 L60 86 Z", OWL_BEAK, "#a5601b", 3)
    return svg(120, 100, face + eyes + beak)


def owl_wing():
    return svg(40, 84, path("M20 4 Q38 30 34 66 Q30 82 20 80 Q8 78 6 60 Q4 26 20 4 Z", OWL_DARK, OWL_INK, 4)
               + path("M14 40 Q20 48 26 40 M14 56 Q20 64 26 56", "none", "#c9955d", 3))


def owl_feet():
    return svg(80, 24, path("M8 6 Q14 20 20 6 Q26 20 32 6 M48 6 Q54 20 60 6 Q66 20 72 6",
                             OWL_BEAK, "#a5601b", 4))


def owl_idea():
    # A light bulb in a bubble: the owl has got it.
    return svg(64, 64, circle(32, 32, 28, "#ffffff", "#3d5a80", 4)
               + circle(32, 27, 12, "#ffd23f", "#a5801b", 3)
               + rect(26, 38, 12, 9, 2, "#9aa0a8", "#5f6670", 3)
               + path("M32 8 L32 4 M14 16 L11 13 M50 16 L53 13", "none", "#f2b705", 3))


# --- fruit basket: a wicker basket with three fruits that hop out

BASKET_INK = "#6b3d16"


def basket_front():
    weave = "".join(f'<path d="M{x} 12 L{x} 58" fill="none" stroke="#a4672d" stroke-width="4"/>'
                    for x in range(22, 150, 16))
    rows = "".join(f'<path d="M10 {y} L150 {y}" fill="none" stroke="#a4672d" stroke-width="4"/>' for y in (26, 42))
    return svg(160, 70, path("M4 8 L156 8 L140 64 L20 64 Z", "#d4924a", BASKET_INK, 5) + weave + rows
               + rect(2, 2, 156, 14, 7, "#c07e3c", BASKET_INK, 5))


def basket_back():
    return svg(150, 30, ellipse(75, 15, 71, 11, "#8a5326", BASKET_INK, 4))


def basket_handle():
    return svg(150, 90, path("M10 86 Q10 6 75 6 Q140 6 140 86", "none", BASKET_INK, 14)
               + path("M10 86 Q10 6 75 6 Q140 6 140 86", "none", "#c07e3c", 8))


def fruit_apple():
    return svg(56, 60, path("M28 16 Q8 6 4 28 Q4 54 24 56 Q28 54 32 56 Q52 54 52 28 Q48 6 28 16 Z",
                            "#e84a4a", "#8e2424", 4)
               + path("M28 16 Q28 8 32 2", "none", "#6b3d16", 4)
               + path("M32 10 Q44 2 48 10 Q40 16 32 10 Z", "#5cb85c", "#2f6b30", 3)
               + ellipse(18, 28, 5, 8, "#ffffff").replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.45"'))


def fruit_pear():
    return svg(50, 66, path("M25 8 Q16 10 16 26 Q4 38 6 52 Q10 64 25 64 Q40 64 44 52 Q46 38 34 26 Q34 10 25 8 Z",
                            "#b5d65a", "#5b7a1e", 4)
               + path("M25 8 Q25 4 28 1", "none", "#6b3d16", 4))


def fruit_banana():
    return svg(70, 44, path("M4 10 Q20 40 52 36 Q64 34 66 26 Q50 30 34 24 Q18 18 10 4 Z", "#ffd23f", "#a5801b", 4)
               + path("M4 10 L2 4 L10 4", "none", "#6b3d16", 4))


def bounce_mark():
    # A little star that flashes over the basket when the fruits land.
    return svg(48, 48, path("M24 2 L29 18 L46 24 L29 30 L24 46 L19 30 L2 24 L19 18 Z", "#fff6a8", "#f2b705", 3))


PARTS = {
    "Owl": {"body": owl_body, "head": lambda: owl_head(False), "head_blink": lambda: owl_head(True),
            "wing": owl_wing, "feet": owl_feet, "idea": owl_idea},
    "Basket": {"front": basket_front, "back": basket_back, "handle": basket_handle, "apple": fruit_apple,
               "pear": fruit_pear, "banana": fruit_banana, "spark": bounce_mark},
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content/Skeletons"
    for skeleton, parts in PARTS.items():
        folder = os.path.join(root, skeleton)
        os.makedirs(folder, exist_ok=True)
        for name, draw in parts.items():
            with open(os.path.join(folder, name + ".svg"), "w") as f:
                f.write(draw())


if __name__ == "__main__":
    main()
