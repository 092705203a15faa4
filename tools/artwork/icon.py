"""The program icon and the paused one: the mascot's face, drawn for each size.

The figure's parts (all but the raised hand, which would crowd the face) are
sampled on each size's own grid, so the outline stays whole pixels wide; below 36
pixels the eyes, mouth and cheeks are drawn by hand for that size, from 36 up they
are the face's shapes. At 16, 20 and 24 pixels the whole face is drawn by hand:
sampled, the side locks are all outline there. The background becomes transparent. The paused icon is
the same face in greys with a pause mark: two bars.
"""

import mascot
from raster import Canvas

SIZES = [16, 20, 24, 28, 32, 36, 40, 48, 64, 256]

# The part of the figure every size shows, in 100 % pixels: the 32-pixel icon's
# crop of old, a square from (14.325, 1.325), 75.2 wide.
CROP_LEFT, CROP_TOP, CROP_SIDE = 14.325, 1.325, 75.2

# Hand-drawn features per size: (left eye, its origin, right eye's origin,
# mouth, its origin, cheek, left cheek's origin, right cheek's origin).
HAND = {
    28: (['kkkkk',
          '.kwii',
          '.iiwi',
          '.illi',
          '..kk.'], (7, 15), (16, 15),
         ['kmk', '.k.'], (12, 22),
         ['b.b'], (7, 20), (18, 20)),
    32: (['kkkkk',
          '.kwii',
          '.iiwi',
          '.illi',
          '..kk.'], (8, 17), (19, 17),
         ['kmk', '.k.'], (15, 27),
         ['b.b'], (9, 23), (21, 23)),
}


# Whole icons drawn by hand; ' ' is transparent, the letters are mascot.LEGEND's and
# h, H, L, n the hair's three colours and navy.
WHOLE = {
    16: [
        '       kk       ',
        '     kkhLkk     ',
        '    khLLLhhk    ',
        '   khLhhhhhhk   ',
        '  khhhhhhhhhhk  ',
        ' khhhhhhhhhhhhk ',
        ' khhhhhhhhhhhhk ',
        ' khh.hh..hh.hhk ',
        ' kh..........hk ',
        ' kh.kk....kk.hk ',
        ' kh.ii....ii.hk ',
        ' kh.il....li.hk ',
        ' kh.b......b.hk ',
        ' khh...kk...hhk ',
        ' kHhk......khHk ',
        ' kHHhkkkkkkhHHk ',
    ],
    20: [
        '         kk         ',
        '       kkhLkk       ',
        '     kkhLLLhhkk     ',
        '    khLLhhhhhhhk    ',
        '   khLhhhhhhhhhhk   ',
        '  khhhhhhhhhhhhhhk  ',
        '  khhhhhhhhhhhhhhk  ',
        ' khhhhhhhhhhhhhhhhk ',
        ' khhh.hhh..hhh.hhhk ',
        ' khh...h....h...hhk ',
        ' khh............hhk ',
        ' khh.kkk....kkk.hhk ',
        ' khh.wii....iiw.hhk ',
        ' khh.iil....lii.hhk ',
        ' khh..ll....ll..hhk ',
        ' khhb..........bhhk ',
        ' kHhh....kk....hhHk ',
        ' kHHhk........khHHk ',
        ' kHHhhkk....kkhhHHk ',
        ' kHHHhhhkkkkhhhHHHk ',
    ],
    24: [
        '           kk           ',
        '         kkhLkk         ',
        '       kkhLLLLhkk       ',
        '     kkhLLhhhhhhhkk     ',
        '    khLLhhhhhhhhhhhk    ',
        '   khLhhhhhhhhhhhhhhk   ',
        '   khhhhhhhhhhhhhhhhk   ',
        '  khhhhhhhhhhhhhhhhhhk  ',
        '  khhhhhhhhhhhhhhhhhhk  ',
        ' khhhh.hhhh..hhhh.hhhhk ',
        ' khhh...hh....hh...hhhk ',
        ' khhh..............hhhk ',
        ' khhh..............hhhk ',
        ' khh..kkkk....kkkk..hhk ',
        ' khh..wiii....iiiw..hhk ',
        ' khh..iiil....liii..hhk ',
        ' khh..iill....llii..hhk ',
        ' khh...kk......kk...hhk ',
        ' khh.bb..........bb.hhk ',
        ' kHhh.....kmmk.....hhHk ',
        ' kHHhk.....kk.....khHHk ',
        ' kHHhhk..........khhHHk ',
        ' kHHHhhkk......kkhhHHHk ',
        ' kHHHhhhhkkkkkkhhhhHHHk ',
    ],
}
WHOLE_LEGEND = dict(mascot.LEGEND, **{'.': mascot.SKIN, 'h': mascot.HAIR, 'H': mascot.HAIR_SHADE,
                                      'L': mascot.HAIR_LIGHT, 'n': mascot.NAVY})


def grid(size):
    unit = CROP_SIDE / size
    return (CROP_LEFT, CROP_TOP, unit)


def line_width(size):
    """Whole pixels, about one 100 % pixel's worth of outline at this size."""
    return max(1, round(size / CROP_SIDE))


def draw(size):
    """The program icon at size x size: a canvas whose BACKGROUND is transparent."""
    if size in WHOLE:
        canvas = Canvas(size, size, mascot.BACKGROUND)
        for y, row in enumerate(WHOLE[size]):
            for x, ch in enumerate(row):
                if ch != ' ':
                    canvas.put(x, y, WHOLE_LEGEND[ch])
        return canvas
    if size in HAND:
        x0, y0, unit = grid(size)
        canvas = mascot.draw_figure(size, size, unit, x0 + 0.5 * unit, y0 + 0.5 * unit,
                                    line=line_width(size), crop=True, leave_out=mascot.HAND)
        eye, left_at, right_at, mouth, mouth_at, cheek, cheek_left, cheek_right = HAND[size]
        legend = mascot.LEGEND
        canvas.pixels(eye, left_at, legend)
        canvas.pixels(mascot.mirror(eye), right_at, legend)
        canvas.pixels(mouth, mouth_at, legend)
        canvas.pixels(cheek, cheek_left, legend)
        canvas.pixels(cheek, cheek_right, legend)
        return canvas
    # Below 64 pixels the mouth's shape is too fine for the grid: the 32-pixel mouth
    # goes where the mouth's middle falls.
    small = size < 64
    canvas = mascot.draw_on_grid(size, size, grid(size), line_width(size), crop=True,
                                 leave_out=mascot.HAND, mouth=not small)
    if small:
        x0, y0, unit = grid(size)
        mouth = HAND[32][3]
        centre_x = int((mascot.HEAD_X - x0) / unit)
        top = int((64.5 - y0) / unit)
        canvas.pixels(mouth, (centre_x - len(mouth[0]) // 2, top), mascot.LEGEND)
    return canvas


def grey(colour):
    r, g, b = colour
    level = (r * 30 + g * 59 + b * 11) // 100
    # Lifted towards white, so the pause mark stands out against the face.
    level = 96 + level * 150 // 255
    return (level, level, level)


PAUSE_BAR = (46, 58, 118)
PAUSE_EDGE = (255, 255, 255)


def pause_mark(size):
    """(bars, edge): the two bars in the lower right and the white ring that keeps them
    apart from the face, as sets of pixels."""
    bar_w = max(2, round(size * 0.125))
    bar_h = max(6, round(size * 0.45))
    gap = max(1, round(size * 0.07))
    right = size - 1 - max(1, round(size * 0.03))
    bottom = size - 1 - max(0, round(size * 0.03))
    bars = set()
    for x0 in (right - bar_w + 1, right - 2 * bar_w - gap + 1):
        for y in range(bottom - bar_h + 1, bottom + 1):
            for x in range(x0, x0 + bar_w):
                bars.add((x, y))
    ring = max(1, size // 32)
    edge = set()
    for (x, y) in bars:
        for dy in range(-ring, ring + 1):
            for dx in range(-ring, ring + 1):
                p = (x + dx, y + dy)
                if p not in bars and 0 <= p[0] < size and 0 <= p[1] < size:
                    edge.add(p)
    return bars, edge


def draw_paused(size):
    face = draw(size)
    canvas = Canvas(size, size, mascot.BACKGROUND)
    for y in range(size):
        for x in range(size):
            c = face.get(x, y)
            if c != mascot.BACKGROUND:
                canvas.put(x, y, grey(c))
    bars, edge = pause_mark(size)
    for x, y in edge:
        canvas.put(x, y, PAUSE_EDGE)
    for x, y in bars:
        canvas.put(x, y, PAUSE_BAR)
    return canvas
