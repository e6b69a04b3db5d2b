"""Where things may stand: the world rectangle a stage's props must keep to, at the
reference screen (content/Project.json) and on a tablet, whose larger canvas scale
brings the question line down and the answer row up into the world.

The world camera is 19.2 units high (orthographic size 9.6) at every screen shape; the
question canvas scales by the mean of width and height (match 0.5) from 1080x1920.
"""

import math

CAMERA_HALF_HEIGHT = 9.6
REFERENCE = (1080, 1920)
# Shapes whose question line and answer row are checked against the props: the reference
# and the tablet (its canvas scales up more, so both reach further into the world).
SHAPES = {"reference": (1080, 1920), "tablet": (1536, 2048)}
# The question line (Stages/Riddle.json): its centre below the top and its height, canvas units.
QUESTION_FROM_TOP = 340
QUESTION_HEIGHT = 130
# The answer row's top (Scenes/Game.json): the banner's room, 20 above it, 340 high; canvas units.
ANSWERS_TOP = 160 + 20 + 340
PICTURE_UNITS = 2.56  # a 256-pixel picture at 100 pixels per unit


def world_y(pixels_from_bottom, screen_height):
    return pixels_from_bottom / screen_height * 2 * CAMERA_HALF_HEIGHT - CAMERA_HALF_HEIGHT


def question_bottom(shape):
    w, h = shape
    scale = canvas_scale(shape)
    canvas_height = h / scale
    bottom = canvas_height - QUESTION_FROM_TOP - QUESTION_HEIGHT / 2
    return world_y(bottom * scale, h)


def canvas_scale(shape):
    w, h = shape
    return math.sqrt((w / REFERENCE[0]) * (h / REFERENCE[1]))


def answers_top(shape):
    return world_y(ANSWERS_TOP * canvas_scale(shape), shape[1])


def half_width(shape):
    w, h = shape
    return CAMERA_HALF_HEIGHT * w / h


def play_area():
    """(left, bottom, right, top) every prop must keep inside."""
    top = min(question_bottom(s) for s in SHAPES.values())
    bottom = max(answers_top(s) for s in SHAPES.values())
    hw = half_width(REFERENCE)
    return (-hw, bottom, hw, top)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]


def core(rect, by=0.15):
    """The part of a picture's square its drawing fills: pictures leave a margin."""
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    return (rect[0] + w * by, rect[1] + h * by, rect[2] - w * by, rect[3] - h * by)
