"""The about picture: the name and version, then two lines of credits.

At 100 % the 5x7 font is set twice as large for the title and as it is for the
credits; at any other scale the same glyphs are drawn at that size with a pen of
whole pixels (font5x7.draw_text_sized), on the picture's own grid.
"""

import measures
from font5x7 import ADVANCE, draw_text, draw_text_sized, pen_width, text_width
from raster import Canvas
from scales import scaled

WIDTH, HEIGHT = measures.ABOUT_PICTURE
WHITE = (255, 255, 255)
PURPLE = (128, 48, 160)
BLUE = (40, 80, 200)
PALETTE = [WHITE, PURPLE, BLUE]

TITLE = 'Vennik 1.0.0'
CREDITS = ['a desktop companion', 'that says yes for you']
TITLE_TOP, CREDITS_TOP, CREDITS_STEP = 4, 26, 11


def centred(text, scale=1):
    return (WIDTH - text_width(text, scale)) // 2


def draw(scale=100):
    if scale == 100:
        canvas = Canvas(WIDTH, HEIGHT, WHITE)
        draw_text(canvas, TITLE, centred(TITLE, 2), TITLE_TOP, PURPLE, scale=2)
        for i, line in enumerate(CREDITS):
            draw_text(canvas, line, centred(line), CREDITS_TOP + i * CREDITS_STEP, BLUE)
        return canvas
    k = scale / 100.0
    width = scaled(WIDTH, scale)
    canvas = Canvas(width, scaled(HEIGHT, scale), WHITE)

    def centred_at(text, unit):
        # The ink's width: the last cell's pen ends the line.
        ink = (len(text) * ADVANCE - 2) * unit + pen_width(unit)
        return (width - ink) / 2

    draw_text_sized(canvas, TITLE, centred_at(TITLE, 2 * k), round(TITLE_TOP * k), PURPLE, 2 * k)
    for i, line in enumerate(CREDITS):
        draw_text_sized(canvas, line, centred_at(line, k), round((CREDITS_TOP + i * CREDITS_STEP) * k),
                        BLUE, k)
    return canvas
