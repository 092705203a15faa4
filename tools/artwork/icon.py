"""The program icon: the mascot's face, drawn again at a third of its size.

The figure's parts are sampled on the icon's own grid, so the outline stays one
pixel wide; eyes and mouth are redrawn by hand for 32 pixels. The background
becomes the icon's transparent part.
"""

import mascot

SIZE = 32
SCALE = 2.35
LEFT, TOP = 15.5, 2.5

EYE = [
    'kkkkk',
    '.kwii',
    '.iiwi',
    '.illi',
    '..kk.',
]
MOUTH = ['kmk', '.k.']
BLUSH = ['b.b']


def draw():
    """Returns (palette, indices, transparent) for the icon writer."""
    canvas = mascot.draw_figure(SIZE, SIZE, SCALE, LEFT, TOP)
    legend = mascot.LEGEND
    canvas.pixels(EYE, (8, 17), legend)
    canvas.pixels(mascot.mirror(EYE), (19, 17), legend)
    canvas.pixels(MOUTH, (15, 27), legend)
    canvas.pixels(BLUSH, (9, 23), legend)
    canvas.pixels(BLUSH, (21, 23), legend)

    palette = [(0, 0, 0)] + [c for c in mascot.PALETTE if c != mascot.BACKGROUND]
    indices = [[0] * SIZE for _ in range(SIZE)]
    transparent = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            colour = canvas.get(x, y)
            if colour == mascot.BACKGROUND:
                transparent[y][x] = True
            else:
                indices[y][x] = palette.index(colour)
    return palette, indices, transparent, canvas
