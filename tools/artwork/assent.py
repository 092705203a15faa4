"""The assent picture: 「Vennik」 in black, its edges shaded in a few greys.

Glyphs are strokes (straight segments and arcs of a given pen width) sampled
4x4 per pixel; the coverage is then rounded to one of five grey levels. At any
scale the strokes are laid out in 100 % pixels and sampled on that scale's grid.
"""

import math

import measures
from raster import Canvas, segment_distance
from scales import scaled

WIDTH, HEIGHT = measures.ASSENT_PICTURE
SAMPLES = 4
LEVELS = [255, 192, 128, 64, 0]
PALETTE = [(level, level, level) for level in LEVELS]
PEN = 1.3                # half the stroke width, in pixels

BASE = 23.0              # baseline
X_HEIGHT = 11.0
CAP = 7.0                # top of the capital and of the ascender


def line(ax, ay, bx, by):
    """A stroke, with its bounding box for a quick miss."""
    test = lambda x, y: segment_distance(x, y, ax, ay, bx, by) <= PEN  # noqa: E731
    box = (min(ax, bx) - PEN, min(ay, by) - PEN, max(ax, bx) + PEN, max(ay, by) + PEN)
    return lambda x, y: box[0] <= x <= box[2] and box[1] <= y <= box[3] and test(x, y)


def arc(cx, cy, rx, ry, start, end):
    """An elliptic arc from angle start to end (degrees, counter-clockwise, y up)."""
    steps = 24
    points = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        points.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    pieces = [line(*points[i], *points[i + 1]) for i in range(steps)]
    return lambda x, y: any(p(x, y) for p in pieces)


def glyphs():
    """(advance, strokes) per glyph, strokes in glyph-local coordinates."""
    top = BASE - X_HEIGHT
    mid = BASE - X_HEIGHT / 2
    return [
        (10, [line(2, 3, 2, 16), line(2, 3, 8, 3)]),                                  # 「
        (14, [line(1, CAP, 6.5, BASE - 0.5), line(6.5, BASE - 0.5, 12, CAP)]),        # V
        (10.5, [line(1.5, mid, 9, mid), arc(5.25, mid, 3.75, X_HEIGHT / 2, 0, 320)]),  # e
        (10.5, [line(1.5, top, 1.5, BASE), arc(5.25, top + 4, 3.75, 3.5, 180, 0),
                line(9, top + 4, 9, BASE)]),                                           # n
        (10.5, [line(1.5, top, 1.5, BASE), arc(5.25, top + 4, 3.75, 3.5, 180, 0),
                line(9, top + 4, 9, BASE)]),                                           # n
        (5, [line(2, top, 2, BASE), line(2, CAP + 0.2, 2, CAP + 0.8)]),                   # i
        (11, [line(1.5, CAP, 1.5, BASE), line(8.5, top, 1.5, BASE - 4),
              line(4, mid + 0.5, 9, BASE)]),                                           # k
        (9, [line(7, 14, 7, 27), line(1, 27, 7, 27)]),                                 # 」
    ]


def draw(scale=100):
    layout = glyphs()
    total = sum(advance for advance, _ in layout)
    x0 = (WIDTH - total) / 2
    placed = []
    for advance, strokes in layout:
        placed.append((x0, strokes))
        x0 += advance

    k = scale / 100.0
    width, height = scaled(WIDTH, scale), scaled(HEIGHT, scale)
    # The picture's centre stays the word's centre whatever the rounding of its size.
    dx = (width / k - WIDTH) / 2
    dy = (height / k - HEIGHT) / 2
    canvas = Canvas(width, height, (255, 255, 255))
    for py in range(height):
        for px in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / k - dx
                    y = (py + (sy + 0.5) / SAMPLES) / k - dy
                    if any(stroke(x - gx, y) for gx, strokes in placed for stroke in strokes):
                        hits += 1
            level = LEVELS[round(hits / (SAMPLES * SAMPLES) * (len(LEVELS) - 1))]
            canvas.put(px, py, (level, level, level))
    return canvas
