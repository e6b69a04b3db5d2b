"""Where things may stand: the world rectangle a stage's props must keep to, and the
game screen's controls they must keep clear of, on every screen shape the game is fitted
to (tests/app/ShippedStageFitTest.cpp checks the same shapes in the running game).

The world camera (Game/Camera/CameraFitReference) keeps the reference screen's 19.2
units of height, and grows on a screen narrower than the reference so its 10.8 units of
width fit too. The canvases scale by the smaller of width and height against 1080x1920
("Expand"): a wider screen brings the question line down and the answer row up into the
world, a taller one moves them apart.
"""

CAMERA_HALF_HEIGHT = 9.6
REFERENCE = (1080, 1920)
# The shapes the props are checked on: the reference (and every phone of its shape), the
# tablet and the tall phone.
SHAPES = {"reference": (1080, 1920), "tablet": (1536, 2048), "tall phone": (1080, 2340)}
# The question line (Stages/Riddle.json): its centre below the top and its height, canvas units.
QUESTION_FROM_TOP = 340
QUESTION_HEIGHT = 130
# The game screen's safe area starts above the banner's room (Scenes/Game.json:
# SafeAreaRectTransform); the answer row stands 20 above that, 340 high.
BANNER_ROOM = 192
ANSWERS_TOP = BANNER_ROOM + 20 + 340
# The tools row at the lower right, just above the answers: Levels (Prefab/Features.json),
# Hint and Skip (Scenes/Game.json). Canvas units: from the right edge, and from the bottom.
TOOLS_FROM_RIGHT = (600, 30)
TOOLS_FROM_BOTTOM = (BANNER_ROOM + 380, BANNER_ROOM + 380 + 110)
PICTURE_UNITS = 2.56  # a 256-pixel picture at 100 pixels per unit


def canvas_scale(shape):
    w, h = shape
    return min(w / REFERENCE[0], h / REFERENCE[1])


def half_height(shape):
    """The world camera's half height: the reference's, or more where the width needs it."""
    w, h = shape
    ref_half_width = CAMERA_HALF_HEIGHT * REFERENCE[0] / REFERENCE[1]
    return max(CAMERA_HALF_HEIGHT, ref_half_width * h / w)


def half_width(shape):
    w, h = shape
    return half_height(shape) * w / h


def world_y(pixels_from_bottom, shape):
    hh = half_height(shape)
    return pixels_from_bottom / shape[1] * 2 * hh - hh


def world_x(pixels_from_left, shape):
    hw = half_width(shape)
    return pixels_from_left / shape[0] * 2 * hw - hw


def question_bottom(shape):
    s = canvas_scale(shape)
    bottom = shape[1] / s - QUESTION_FROM_TOP - QUESTION_HEIGHT / 2
    return world_y(bottom * s, shape)


def answers_top(shape):
    return world_y(ANSWERS_TOP * canvas_scale(shape), shape)


def tools_row(shape):
    """(left, bottom, right, top) of the Levels, Hint and Skip buttons, in world units."""
    s = canvas_scale(shape)
    w = shape[0]
    return (world_x(w - TOOLS_FROM_RIGHT[0] * s, shape), world_y(TOOLS_FROM_BOTTOM[0] * s, shape),
            world_x(w - TOOLS_FROM_RIGHT[1] * s, shape), world_y(TOOLS_FROM_BOTTOM[1] * s, shape))


def play_area():
    """(left, bottom, right, top) every prop must keep inside on every shape."""
    top = min(question_bottom(s) for s in SHAPES.values())
    bottom = max(answers_top(s) for s in SHAPES.values())
    hw = half_width(REFERENCE)
    return (-hw, bottom, hw, top)


def not_free():
    """(what, rect) of the controls inside the play area that no prop may cover."""
    return [(f"tools row on the {name} ({w}x{h})", tools_row((w, h))) for name, (w, h) in SHAPES.items()]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]


def core(rect, by=0.15):
    """The part of a picture's square its drawing fills: pictures leave a margin."""
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    return (rect[0] + w * by, rect[1] + h * by, rect[2] - w * by, rect[3] - h * by)
