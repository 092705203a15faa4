"""The about picture: the name and version, then two lines of credits."""

from font5x7 import draw_text, text_width
from raster import Canvas

WIDTH, HEIGHT = 180, 51
WHITE = (255, 255, 255)
PURPLE = (128, 48, 160)
BLUE = (40, 80, 200)

TITLE = 'Vennik 1.0.0'
CREDITS = ['a desktop companion', 'that says yes for you']


def centred(text, scale=1):
    return (WIDTH - text_width(text, scale)) // 2


def draw():
    canvas = Canvas(WIDTH, HEIGHT, WHITE)
    draw_text(canvas, TITLE, centred(TITLE, 2), 4, PURPLE, scale=2)
    for i, line in enumerate(CREDITS):
        draw_text(canvas, line, centred(line), 26 + i * 11, BLUE)
    return canvas
