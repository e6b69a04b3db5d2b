#!/usr/bin/env python3
"""Draws the game's answer pictures as SVG, all in one style.

Every picture sits on a 256x256 canvas: flat colours, one dark outline width, a soft
ground shadow and a highlight, so answers from different riddles read as one set on a
phone. Only shapes the game's SVG reader understands are used (paths, circles,
ellipses, rects, polygons; no text), which is why digits are drawn as segments.

    tools/art/make_pictures.py [OUT_DIR]     (default: content/Art/Pictures)
"""

import math
import os
import sys

INK = "#2d2a4a"
W = 8  # outline width

PALETTE = {
    "red": "#e84a4a", "darkred": "#b0303a", "green": "#5cb85c", "darkgreen": "#3d8b40",
    "yellow": "#ffd23f", "orange": "#ff9f43", "brown": "#8d5b3a", "lightbrown": "#c68a5a",
    "grey": "#9aa0a8", "darkgrey": "#5f6670", "lightgrey": "#d7dbe0", "white": "#ffffff",
    "blue": "#4a90e2", "lightblue": "#9fd3f5", "pink": "#ff8fb1", "purple": "#9b6ade",
    "black": "#3a3a4a", "cream": "#fff3d6",
}


def c(name):
    return PALETTE.get(name, name)


def shape(tag, fill, outline=True, **attrs):
    a = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    stroke = f' stroke="{INK}" stroke-width="{W}" stroke-linejoin="round" stroke-linecap="round"' if outline else ""
    return f'<{tag} {a} fill="{c(fill)}"{stroke}/>'


def circle(cx, cy, r, fill, outline=True):
    return shape("circle", fill, outline, cx=cx, cy=cy, r=r)


def ellipse(cx, cy, rx, ry, fill, outline=True):
    return shape("ellipse", fill, outline, cx=cx, cy=cy, rx=rx, ry=ry)


def rect(x, y, w, h, fill, r=0, outline=True):
    return shape("rect", fill, outline, x=x, y=y, width=w, height=h, rx=r)


def poly(points, fill, outline=True):
    return shape("polygon", fill, outline, points=" ".join(f"{x:.1f},{y:.1f}" for x, y in points))


def path(d, fill, outline=True):
    return shape("path", fill, outline, d=d)


def line(x1, y1, x2, y2, width=W):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" fill="none" stroke="{INK}" stroke-width="{width}" '
            f'stroke-linecap="round"/>')


def shine(cx, cy, rx, ry):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" fill-opacity="0.45"/>'


def ground(cx=128, cy=228, rx=80):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="12" fill="#000000" fill-opacity="0.12"/>'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)), cy + r * math.sin(math.radians(rot + i * 360 / n)))
            for i in range(n)]


# --- fruit
def apple():
    return [ground(), path("M128 70 C90 40 30 60 36 130 C42 200 95 222 128 205 C161 222 214 200 220 130 "
                           "C226 60 166 40 128 70 Z", "red"),
            line(128, 72, 136, 36), path("M138 50 C160 28 190 34 196 44 C176 62 152 62 138 50 Z", "green"),
            shine(82, 110, 16, 26)]


def pear():
    return [ground(), path("M128 46 C108 46 100 70 98 96 C96 120 50 140 52 182 C54 216 92 228 128 228 "
                           "C164 228 202 216 204 182 C206 140 160 120 158 96 C156 70 148 46 128 46 Z", "green"),
            line(128, 48, 132, 22), shine(96, 170, 12, 22)]


def banana():
    return [ground(), path("M46 92 C60 190 170 214 222 150 C226 144 220 136 212 140 C160 170 96 150 80 86 "
                           "C78 76 48 78 46 92 Z", "yellow"), rect(40, 74, 22, 26, "brown", 6)]


def cherry():
    return [ground(), path("M96 150 C104 100 132 60 168 40", "none"), path("M168 40 C164 90 168 130 176 160", "none"),
            circle(90, 176, 40, "red"), circle(176, 184, 40, "red"),
            path("M168 40 C184 26 214 30 222 40 C204 58 180 56 168 40 Z", "green"),
            shine(76, 164, 9, 14), shine(162, 172, 9, 14)]


def grapes():
    out = [ground()]
    for (x, y) in [(96, 96), (136, 96), (176, 96), (116, 132), (156, 132), (96, 168), (136, 168), (116, 202)]:
        out.append(circle(x - 8, y, 24, "purple"))
    out += [line(128, 72, 136, 34), path("M136 50 C156 30 186 36 192 46 C172 62 150 62 136 50 Z", "green")]
    return out


def orange():
    return [ground(), circle(128, 136, 88, "orange"), circle(128, 52, 8, "darkgreen"),
            path("M132 50 C150 32 178 36 184 46 C166 62 146 60 132 50 Z", "green"), shine(92, 104, 16, 24)]


def strawberry():
    return [ground(), path("M128 222 C70 190 40 130 56 94 C70 64 110 72 128 80 C146 72 186 64 200 94 "
                           "C216 130 186 190 128 222 Z", "red"),
            poly([(80, 78), (104, 50), (128, 70), (152, 50), (176, 78), (128, 92)], "green")] + \
        [ellipse(x, y, 4, 6, "yellow", False) for x, y in [(100, 120), (140, 116), (120, 150), (160, 150), (92, 160),
                                                             (130, 186), (110, 184)]]


def watermelon():
    return [ground(), path("M28 100 L228 100 C228 170 180 214 128 214 C76 214 28 170 28 100 Z", "green"),
            path("M44 100 L212 100 C212 160 172 196 128 196 C84 196 44 160 44 100 Z", "red", False)] + \
        [ellipse(x, y, 5, 8, "black", False) for x, y in [(90, 130), (128, 150), (166, 130), (110, 172), (148, 172)]]


# --- animals
def cat():
    return [ground(), ellipse(128, 180, 70, 44, "orange"),
            poly([(70, 80), (78, 20), (118, 62)], "orange"), poly([(186, 80), (178, 20), (138, 62)], "orange"),
            circle(128, 104, 64, "orange"), circle(104, 98, 9, "black", False), circle(152, 98, 9, "black", False),
            poly([(120, 118), (136, 118), (128, 128)], "pink", False), line(76, 122, 40, 114, 5),
            line(180, 122, 216, 114, 5), line(76, 132, 42, 138, 5), line(180, 132, 214, 138, 5)]


def dog():
    return [ground(), ellipse(128, 184, 72, 40, "lightbrown"), circle(128, 108, 66, "lightbrown"),
            ellipse(62, 104, 22, 46, "brown"), ellipse(194, 104, 22, 46, "brown"),
            circle(104, 96, 9, "black", False), circle(152, 96, 9, "black", False),
            ellipse(128, 134, 26, 18, "cream"), ellipse(128, 126, 12, 9, "black", False)]


def fish():
    return [ground(), poly([(196, 128), (240, 86), (240, 170)], "orange"),
            ellipse(118, 128, 90, 56, "orange"), circle(72, 116, 10, "black", False),
            path("M110 78 C126 50 160 56 168 80", "orange"), line(140, 100, 150, 156, 5), shine(100, 106, 18, 8)]


def bird():
    return [ground(), ellipse(126, 150, 76, 58, "blue"), circle(160, 92, 40, "blue"),
            poly([(196, 88), (232, 98), (196, 108)], "yellow"), circle(170, 86, 7, "black", False),
            path("M80 134 C100 120 140 130 150 160 C120 176 92 166 80 134 Z", "lightblue"),
            line(110, 206, 104, 226, 6), line(140, 206, 146, 226, 6)]


def mouse():
    return [ground(), path("M200 196 C230 190 236 150 214 140", "none"), ellipse(136, 176, 70, 44, "grey"),
            circle(74, 140, 34, "grey"), circle(62, 104, 24, "lightgrey"), circle(104, 100, 24, "lightgrey"),
            circle(66, 140, 6, "black", False), circle(40, 152, 8, "pink", False)]


def elephant():
    return [ground(rx=100), ellipse(140, 146, 84, 62, "grey"), rect(80, 176, 34, 50, "grey", 10),
            rect(170, 176, 34, 50, "grey", 10), circle(76, 112, 50, "grey"),
            ellipse(108, 106, 28, 42, "lightgrey"), path("M40 130 C24 170 30 212 48 216 C58 218 60 206 52 200 "
                                                         "C44 184 50 160 60 146 Z", "grey"),
            circle(64, 100, 7, "black", False)]


def snail():
    return [ground(), path("M30 210 L210 210 C220 210 226 196 214 190 L60 190 C50 170 40 170 30 176 Z", "yellow"),
            circle(140, 140, 62, "orange"), path("M140 140 m-40 0 a40 40 0 1 1 80 0 a26 26 0 1 1 -52 0 "
                                                 "a14 14 0 1 1 28 0", "none"),
            line(44, 176, 30, 130, 6), line(56, 176, 58, 128, 6), circle(30, 126, 8, "black", False),
            circle(58, 124, 8, "black", False)]


def rabbit():
    return [ground(), ellipse(100, 60, 20, 52, "white"), ellipse(156, 60, 20, 52, "white"),
            ellipse(100, 64, 8, 36, "pink", False), ellipse(156, 64, 8, 36, "pink", False),
            ellipse(128, 186, 66, 40, "white"), circle(128, 136, 54, "white"),
            circle(108, 128, 8, "black", False), circle(148, 128, 8, "black", False),
            ellipse(128, 150, 9, 6, "pink", False)]


# --- objects
def feather():
    return [ground(rx=60), path("M60 220 C80 150 130 60 210 32 C214 100 170 180 80 214 Z", "lightblue"),
            line(60, 222, 190, 60, 6), line(120, 150, 150, 150, 5), line(140, 120, 178, 116, 5)]


def rock():
    return [ground(rx=96), poly([(36, 206), (54, 130), (104, 84), (170, 90), (214, 140), (222, 206)], "darkgrey"),
            poly([(104, 84), (126, 128), (170, 90)], "grey", False), line(126, 128, 140, 206, 5)]


def balloon():
    return [path("M128 176 C130 200 118 210 128 240", "none"), ellipse(128, 100, 64, 78, "red"),
            poly([(118, 186), (138, 186), (128, 174)], "red"), shine(102, 70, 12, 22)]


def anvil():
    return [ground(rx=90), poly([(40, 70), (210, 70), (210, 106), (170, 126), (170, 160), (86, 160), (86, 126),
                                 (40, 106)], "darkgrey"), rect(64, 160, 128, 46, "black", 6)]


def clock():
    return [ground(), circle(128, 126, 92, "white"), circle(128, 126, 8, "black", False), line(128, 126, 128, 68),
            line(128, 126, 172, 140)] + [circle(128 + 76 * math.cos(math.radians(a)), 126 + 76 * math.sin(math.radians(a)),
                                                5, "black", False) for a in range(0, 360, 30)]


def key():
    return [ground(rx=70), circle(76, 128, 44, "yellow"), circle(76, 128, 16, "white"),
            poly([(116, 116), (228, 116), (228, 140), (208, 140), (208, 166), (188, 166), (188, 140), (116, 140)],
                 "yellow")]


def umbrella():
    return [ground(), path("M24 128 C24 40 232 40 232 128 C214 114 190 114 172 128 C154 114 130 114 128 128 "
                           "C110 114 90 114 76 128 C60 114 40 114 24 128 Z", "purple"),
            path("M128 128 L128 206 C128 230 92 230 92 206", "none")]


def cup():
    return [ground(), path("M170 108 C222 104 222 176 164 170", "none"),
            path("M56 84 L184 84 L170 210 L70 210 Z", "blue"), rect(46, 74, 148, 20, "lightblue", 8),
            path("M100 60 C90 44 110 34 100 18", "none"), path("M140 60 C130 44 150 34 140 18", "none")]


def book():
    return [ground(), poly([(40, 60), (128, 80), (216, 60), (216, 200), (128, 220), (40, 200)], "red"),
            poly([(56, 70), (124, 88), (124, 204), (56, 188)], "cream", False),
            poly([(132, 88), (200, 70), (200, 188), (132, 204)], "cream", False), line(128, 80, 128, 220)]


def lightbulb():
    return [path("M128 24 C72 24 48 70 56 104 C64 138 96 150 96 180 L160 180 C160 150 192 138 200 104 "
                 "C208 70 184 24 128 24 Z", "yellow"), rect(96, 180, 64, 20, "grey", 4),
            rect(102, 200, 52, 18, "darkgrey", 6), shine(100, 70, 14, 22)]


def house():
    return [ground(rx=100), rect(52, 116, 152, 104, "cream"), poly([(32, 124), (128, 40), (224, 124)], "red"),
            rect(110, 156, 40, 64, "brown"), rect(68, 140, 30, 30, "lightblue"), rect(162, 140, 30, 30, "lightblue")]


def tree():
    return [ground(rx=90), rect(110, 150, 36, 76, "brown"), circle(128, 100, 70, "green"),
            circle(84, 130, 40, "green"), circle(172, 130, 40, "green"), shine(100, 76, 16, 12)]


def car():
    return [ground(rx=100), path("M30 170 L30 134 L70 126 L98 88 L170 88 L198 126 L226 134 L226 170 Z", "red"),
            poly([(106, 100), (134, 100), (134, 126), (84, 126)], "lightblue", False),
            poly([(146, 100), (166, 100), (186, 126), (146, 126)], "lightblue", False),
            circle(76, 176, 26, "black"), circle(180, 176, 26, "black"), circle(76, 176, 9, "grey", False),
            circle(180, 176, 9, "grey", False)]


# --- sky
def sun():
    rays = [line(128 + 74 * math.cos(math.radians(a)), 128 + 74 * math.sin(math.radians(a)),
                 128 + 104 * math.cos(math.radians(a)), 128 + 104 * math.sin(math.radians(a)), 10)
            for a in range(0, 360, 45)]
    return rays + [circle(128, 128, 58, "yellow"), shine(108, 104, 14, 10)]


def moon():
    return [path("M150 30 C80 40 50 110 70 160 C92 214 160 230 206 190 C140 196 100 140 116 90 "
                 "C124 62 136 44 150 30 Z", "yellow")]


def cloud():
    return [path("M60 190 C20 190 20 130 62 128 C62 84 120 70 140 104 C160 76 214 90 204 136 "
                 "C240 140 236 190 200 190 Z", "white")]


# --- game faces
def adface():
    """The face of an answer that comes with a rewarded video: a TV playing."""
    return [ground(rx=88), line(100, 58, 72, 20), line(156, 58, 184, 20), circle(72, 20, 8, "red"),
            circle(184, 20, 8, "red"), rect(24, 56, 208, 152, "purple", 22), rect(42, 72, 140, 120, "lightblue", 12),
            poly([(94, 102), (94, 162), (144, 132)], "white"), circle(206, 102, 10, "yellow"),
            circle(206, 136, 10, "yellow"), rect(196, 160, 20, 26, "darkgrey", 4), shine(80, 92, 18, 8),
            rect(60, 208, 24, 16, "darkgrey", 4), rect(172, 208, 24, 16, "darkgrey", 4)]


def trophy():
    """The last level's finish on the progress bar."""
    return [ground(rx=60), path("M76 60 C30 60 30 120 92 128", "none"), path("M180 60 C226 60 226 120 164 128", "none"),
            path("M72 40 L184 40 L176 110 C170 146 146 158 128 158 C110 158 86 146 80 110 Z", "yellow"),
            rect(112, 156, 32, 30, "orange", 4), rect(78, 184, 100, 30, "brown", 8), shine(104, 76, 12, 22)]


# --- shapes
def circle_shape():
    return [ground(), circle(128, 124, 84, "blue"), shine(96, 92, 16, 24)]


def square():
    return [ground(), rect(46, 42, 164, 164, "green", 14)]


def triangle():
    return [ground(), poly([(128, 34), (222, 206), (34, 206)], "orange")]


def star():
    return [ground(), poly(star_points(128, 130, 100, 42), "yellow")]


def star_lit():
    # The rate-us star: no ground shadow, it sits in a row on a panel.
    return [poly(star_points(128, 136, 112, 48), "yellow"), shine(100, 96, 22, 12)]


def star_unlit():
    return [poly(star_points(128, 136, 112, 48), "lightgrey")]


def heart():
    return [ground(), path("M128 214 C60 164 26 124 36 86 C46 46 100 36 128 76 C156 36 210 46 220 86 "
                           "C230 124 196 164 128 214 Z", "pink")]


def diamond():
    return [ground(), poly([(128, 28), (212, 124), (128, 220), (44, 124)], "purple")]


def hexagon():
    return [ground(), poly(regular(128, 124, 94, 6, 0), "red")]


def equal_sign():
    return [rect(48, 78, 160, 34, "white", 10), rect(48, 144, 160, 34, "white", 10)]


def question_mark():
    return [path("M84 88 C84 40 172 36 172 88 C172 124 132 124 132 160 L132 170", "none"),
            f'<path d="M84 88 C84 40 172 36 172 88 C172 124 132 124 132 160 L132 170" fill="none" '
            f'stroke="{c("yellow")}" stroke-width="16" stroke-linecap="round"/>',
            circle(132, 210, 14, "yellow")]


# --- digits as seven segments inside a badge, readable without a font
SEGMENTS = {  # a b c d e f g
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg",
    9: "abcdfg",
}


def digit(n):
    def seg(name):
        x0, y0, w, h, t = 92, 52, 72, 152, 20
        horiz = {"a": (x0, y0), "g": (x0, y0 + h / 2), "d": (x0, y0 + h)}
        vert = {"f": (x0, y0), "b": (x0 + w, y0), "e": (x0, y0 + h / 2), "c": (x0 + w, y0 + h / 2)}
        if name in horiz:
            x, y = horiz[name]
            return rect(x - t / 2 + 4, y - t / 2, w - 8 + t, t, "white", t / 2, False)
        x, y = vert[name]
        return rect(x - t / 2, y - t / 2 + 4, t, h / 2 - 8 + t, "white", t / 2, False)

    return [ground(), rect(40, 24, 176, 208, "blue", 36)] + [seg(s) for s in SEGMENTS[n]]


PICTURES = {
    "apple": apple, "pear": pear, "banana": banana, "cherry": cherry, "grapes": grapes, "orange": orange,
    "strawberry": strawberry, "watermelon": watermelon,
    "cat": cat, "dog": dog, "fish": fish, "bird": bird, "mouse": mouse, "elephant": elephant, "snail": snail,
    "rabbit": rabbit,
    "feather": feather, "rock": rock, "balloon": balloon, "anvil": anvil, "clock": clock, "key": key,
    "umbrella": umbrella, "cup": cup, "book": book, "lightbulb": lightbulb, "house": house, "tree": tree, "car": car,
    "sun": sun, "moon": moon, "cloud": cloud,
    "circle": circle_shape, "square": square, "triangle": triangle, "star": star, "star_lit": star_lit, "star_unlit": star_unlit, "heart": heart,
    "diamond": diamond, "hexagon": hexagon, "equal": equal_sign, "question": question_mark,
    "adface": adface, "trophy": trophy,
}
for _n in range(10):
    PICTURES[f"digit{_n}"] = (lambda n: lambda: digit(n))(_n)


def render(parts):
    body = "".join(p for p in parts if p)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            + body + "</svg>\n")


def write_pictures(pictures):
    """Writes each picture as NAME.svg into the folder the command line names, or
    content/Art/Pictures."""
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "Art",
                                                            "Pictures")
    os.makedirs(out, exist_ok=True)
    for name, fn in sorted(pictures.items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(render(fn()))
    print(f"{len(pictures)} pictures in {os.path.normpath(out)}")


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
