"""The mascot: a girl in a sailor blouse, head and shoulders, one hand at her cheek.

Parts are painted back to front into a label map; the outline is then traced
where a part meets the background or a part behind it, and the face is drawn
on top by hand. Every colour comes from the small palette below.
"""

import measures
from raster import Canvas, ellipse, polygon, segment_distance
from scales import scaled

WIDTH, HEIGHT = measures.MASCOT_PICTURE

BACKGROUND = (51, 255, 128)
INK = (62, 36, 58)
HAIR = (188, 108, 80)
HAIR_SHADE = (136, 70, 62)
HAIR_LIGHT = (232, 162, 118)
SKIN = (255, 230, 210)
SKIN_SHADE = (242, 186, 168)
BLUSH = (255, 140, 156)
IRIS = (72, 104, 196)
IRIS_LIGHT = (132, 186, 242)
WHITE = (255, 255, 255)
CLOTH_SHADE = (196, 204, 232)
NAVY = (46, 58, 118)
RED = (222, 58, 72)
MOUTH = (168, 40, 56)

PALETTE = [BACKGROUND, INK, HAIR, HAIR_SHADE, HAIR_LIGHT, SKIN, SKIN_SHADE, BLUSH,
           IRIS, IRIS_LIGHT, WHITE, CLOTH_SHADE, NAVY, RED, MOUTH]

HEAD_X = 53            # centre line of the face


def face_shape(x, y):
    d = abs(x - HEAD_X)
    if y < 22 or y > 75:
        return False
    if y <= 48:
        return ellipse(HEAD_X, 48, 25.5, 28)(x, y)
    # Cheeks narrowing to a soft chin.
    t = (y - 48) / 27.0
    half = 25.5 * (1 - t ** 2.0) ** 0.75
    return d <= max(half, 2.5 if y <= 74 else 0)


def cranium(x, y):
    return ellipse(HEAD_X, 42, 32, 37)(x, y)


def back_hair(x, y):
    if cranium(x, y):
        return True
    d = abs(x - HEAD_X)
    if y < 42 or y > 106:
        return False
    half = 32 - (y - 42) * 0.06
    # The ends fall in a few soft points.
    phase = (x - HEAD_X + 64) % 10
    end = 100 + 5 - abs(phase - 5) * 1.2
    return d <= half and y <= end


def bangs(x, y):
    if not cranium(x, y) or y > 44:
        return False
    # Strands hang from the parting; each tip comes to a point.
    tips = [(23, 38), (30, 43), (38, 39), (46, 42), (54, 36), (62, 42), (70, 38), (77, 43), (84, 38)]
    lowest = 18
    for tx, ty in tips:
        lowest = max(lowest, ty - abs(x - tx) ** 1.5 * 0.9)
    return y <= lowest


def side_lock(cx, lean):
    """A lock framing the face: wide at the temple, tapering to a point."""
    def shape(x, y):
        if y < 28 or y > 88:
            return False
        t = (y - 28) / 60.0
        centre = cx + lean * t * t
        half = 5.5 * (1 - t) ** 0.7 + 0.6
        return abs(x - centre) <= half
    return shape


def ahoge(x, y):
    # One stubborn strand on the crown, curling forward.
    return (segment_distance(x, y, 52, 8, 54, 3.5) <= 1.4
            or segment_distance(x, y, 54, 3.5, 60, 2.2) <= 1.0)


def hair_clip(x, y):
    # Two crossed pins above the right temple.
    return (segment_distance(x, y, 72, 27, 80, 23) <= 1.3
            or segment_distance(x, y, 73, 23, 79, 29) <= 1.3)


def shoulder_top(d):
    return 86 + 15 * (d / 44.0) ** 2.2


def body(x, y):
    d = abs(x - HEAD_X + 3)
    if d > 46 or y < shoulder_top(d):
        return False
    # Rounded shoulder caps.
    if d > 36:
        return y >= shoulder_top(36) + (d - 36) * 1.4
    return True


def neck(x, y):
    return 45 <= x <= 61 and 62 <= y <= 100


def collar(x, y):
    if not body(x, y):
        return False
    d = abs(x - HEAD_X)
    # Sailor collar: a wide navy band over the shoulders meeting in a V.
    return y <= collar_edge(d) and not vee(x, y)


def collar_edge(d):
    return 110 - d * 0.32


def collar_stripe(x, y):
    return collar(x, y) and 2 <= collar_edge(abs(x - HEAD_X)) - y < 3.2


def vee(x, y):
    d = abs(x - HEAD_X)
    return 90 <= y <= 108 and d <= 2 + (y - 90) * 0.3


def scarf_bow(x, y):
    # Two loops either side of the knot.
    left = polygon([(HEAD_X - 2, 108), (HEAD_X - 13, 102), (HEAD_X - 14, 114), (HEAD_X - 2, 111)])(x, y)
    right = polygon([(HEAD_X + 2, 108), (HEAD_X + 13, 102), (HEAD_X + 14, 114), (HEAD_X + 2, 111)])(x, y)
    return left or right


def scarf_tails(x, y):
    left = polygon([(HEAD_X - 2, 110), (HEAD_X - 10, 126), (HEAD_X - 4, 124), (HEAD_X, 111)])(x, y)
    right = polygon([(HEAD_X + 2, 110), (HEAD_X + 9, 124), (HEAD_X + 3, 126), (HEAD_X, 111)])(x, y)
    return left or right


def scarf_knot(x, y):
    return ellipse(HEAD_X, 109.5, 3.2, 3.2)(x, y)


def sleeve(x, y):
    # The forearm rises from the bottom left to the wrist below the cheek.
    return segment_distance(x, y, 16, 127, 27, 82) <= 8.0 and y <= 127


def cuff(x, y):
    return sleeve(x, y) and 82 <= y <= 88


def palm(x, y):
    return ellipse(30, 72, 7.5, 8)(x, y) or segment_distance(x, y, 35, 76, 39, 71) <= 2.2


def finger(base_x, tip_x, tip_y):
    return lambda x, y: segment_distance(x, y, base_x, 68, tip_x, tip_y) <= 2.0


# Back to front. Parts in one group share an outline-free seam.
PARTS = [
    ('back_hair', back_hair, 'hair'),
    ('body', body, 'body'),
    ('vee', vee, 'skin'),
    ('collar', collar, 'collar'),
    ('scarf_tails', scarf_tails, 'scarf_tails'),
    ('scarf_bow', scarf_bow, 'scarf_bow'),
    ('scarf_knot', scarf_knot, 'scarf_knot'),
    ('neck', neck, 'skin'),
    ('face', face_shape, 'face'),
    ('bangs', bangs, 'fringe'),
    ('lock_left', side_lock(29, -4), 'fringe'),
    ('lock_right', side_lock(77, 4), 'fringe'),
    ('ahoge', ahoge, 'hair'),
    ('clip', hair_clip, 'clip'),
    ('sleeve', sleeve, 'sleeve'),
    ('palm', palm, 'palm'),
    ('finger4', finger(36, 39, 60), 'finger4'),
    ('finger3', finger(32.5, 34.5, 57), 'finger3'),
    ('finger2', finger(29, 30.5, 56), 'finger2'),
    ('finger1', finger(25.5, 26, 58), 'finger1'),
]


def label_at(x, y, leave_out=()):
    """Index of the front-most part covering figure point (x, y), or None; parts
    named in leave_out are not drawn."""
    for index in range(len(PARTS) - 1, -1, -1):
        if PARTS[index][0] not in leave_out and PARTS[index][1](x, y):
            return index
    return None


# The raised hand: at icon sizes it would crowd the face.
HAND = ('sleeve', 'palm', 'finger1', 'finger2', 'finger3', 'finger4')


def base_colour(name, x, y):
    if name in ('back_hair', 'bangs', 'lock_left', 'lock_right', 'ahoge'):
        if name == 'back_hair' and not cranium(x, y) and abs(x - HEAD_X) < 26:
            return HAIR_SHADE
        # A band of shine across the crown.
        if name in ('bangs', 'back_hair') and ellipse(HEAD_X, 42, 27, 32)(x, y) \
                and not ellipse(HEAD_X, 44, 27, 31)(x, y) and y < 24:
            return HAIR_LIGHT
        return HAIR
    if name == 'clip':
        return RED
    if name == 'face':
        # The fringe shades the brow beneath it.
        return SKIN_SHADE if bangs(x, y - 2) else SKIN
    if name in ('neck', 'vee'):
        # The chin casts its shape onto the neck.
        return SKIN_SHADE if face_shape(x + 1, y - 5) or y < 70 else SKIN
    if name == 'body':
        return CLOTH_SHADE if abs(x - HEAD_X) > 36 else WHITE
    if name == 'collar':
        return WHITE if collar_stripe(x, y) else NAVY
    if name.startswith('scarf'):
        return RED
    if name == 'sleeve':
        return NAVY if cuff(x, y) else WHITE
    if name == 'palm' or name.startswith('finger'):
        return SKIN
    raise ValueError(name)


def draw_figure(width=WIDTH, height=HEIGHT, scale=1.0, left=0.0, top=0.0, line=1,
                crop=False, leave_out=()):
    """Paints the parts onto a width x height canvas whose pixel (u, v) samples the
    figure at (left + u * scale, top + v * scale); the outline is traced on that
    grid, line pixels wide, so every size gets lines of whole pixels. A crop's
    border is not an edge of the figure: the outline stops only where the figure does."""
    def sample(u, v):
        return label_at(left + u * scale, top + v * scale, leave_out)

    reach = [(du, dv) for dv in range(-line, line + 1) for du in range(-line, line + 1)
             if 0 < du * du + dv * dv <= line * line]
    labels = {(u, v): sample(u, v)
              for v in range(-line, height + line) for u in range(-line, width + line)}
    canvas = Canvas(width, height, BACKGROUND)
    for v in range(height):
        for u in range(width):
            index = labels[(u, v)]
            if index is None:
                continue
            name, _, group = PARTS[index]
            colour = base_colour(name, left + u * scale, top + v * scale)
            for du, dv in reach:
                nu, nv = u + du, v + dv
                on_canvas = 0 <= nu < width and 0 <= nv < height
                other = labels[(nu, nv)] if on_canvas or crop else None
                if other is None or (other < index and PARTS[other][2] != group):
                    colour = INK
                    break
            canvas.put(u, v, colour)
    return canvas


# Hand-drawn features. Legend letters map to palette colours.
LEGEND = {'k': INK, 'i': IRIS, 'l': IRIS_LIGHT, 'w': WHITE, 's': SKIN_SHADE,
          'b': BLUSH, 'm': MOUTH, 'r': RED, 'h': HAIR_SHADE, 'p': SKIN}

LEFT_EYE = [
    '...kkkkkkk..',
    '.kkkkkkkkkkk',
    'kk.kkiiikkk.',
    '...kwwiiik..',
    '..wiwwiiiiw.',
    '..wiiiiiiiw.',
    '..wiiiiilil.',
    '..wiilllliw.',
    '..wilwlllik.',
    '...illllik..',
    '....kkkkk...',
]

MOUTH_ART = [
    'kkkkkkk',
    '.kmmmk.',
    '..kbk..',
]

BLUSH_ART = [
    '.b.b.b',
    'b.b.b.',
]


def mirror(art):
    return [line[::-1] for line in art]


# The same features as shapes, for every other size: each is a function of a point
# in the feature's own cells (cell (c, r) covering c-0.5..c+0.5) and of the size of a
# pixel there, so that its fine lines stay whole pixels at any scale.
LASH = polygon([(-0.6, 2.6), (0.6, 1.3), (2.6, -0.5), (9.4, -0.5), (11.5, 0.4), (11.5, 1.5),
                (10.6, 2.4), (9.6, 3.6), (8.6, 3.4), (8.2, 2.5), (4.4, 2.5), (3.6, 3.4),
                (2.6, 3.6), (2.4, 2.5), (1.5, 2.4), (0.4, 3.2)])
EYE_WHITE = ellipse(6.1, 6.0, 4.6, 4.7)
IRIS_SHAPE = ellipse(6.1, 5.4, 3.7, 4.9)
IRIS_LOW = ellipse(6.3, 8.3, 2.7, 2.3)
SHINE = ellipse(4.8, 3.8, 0.95, 0.95)
GLINT = ellipse(5.3, 8.3, 0.5, 0.5)
EYE_BOX = (12, 11)


def fine_line(px):
    """The width of a feature's fine line, in the feature's cells: whole pixels,
    thinner than the outline at the larger scales."""
    return max(1, round(0.7 / px)) * px


def eye_colour(x, y, px):
    if LASH(x, y):
        return INK
    half = fine_line(px) / 2
    # The lower lid: along the bottom and up the outer corner.
    if (segment_distance(x, y, 3.8, 10.5 - half, 8.4, 10.5 - half) <= half
            or segment_distance(x, y, 8.4, 10.5 - half, 10.5 - half, 8.0) <= half):
        return INK
    if not EYE_WHITE(x, y) or y < 1.5 or y > 10.5 - 2 * half:
        return None
    if SHINE(x, y) or GLINT(x, y):
        return WHITE
    if IRIS_SHAPE(x, y):
        return IRIS_LIGHT if IRIS_LOW(x, y) else IRIS
    return WHITE


MOUTH_BOX = (7, 3)


def mouth_colour(x, y, px):
    line = fine_line(px)
    top = -0.5 + line
    if -0.5 <= y < top and -0.5 <= x < 6.5:
        return INK
    opening = ellipse(3.0, top, 2.3, 2.0)
    if y < top or not opening(x, y):
        return None
    inner = ellipse(3.0, top, 2.3 - line, 2.0 - line)
    if not inner(x, y):
        return INK
    return BLUSH if ellipse(3.0, top + 1.4, 1.0, 0.8)(x, y) else MOUTH


def blush_colour(x, y, px):
    # Three short strokes slanting up to the right.
    for i in range(3):
        if segment_distance(x, y, 2 * i - 0.1, 1.1, 2 * i + 1.1, -0.1) <= 0.42:
            return BLUSH
    return None


def nose_colour(x, y, px):
    return SKIN_SHADE if ellipse(0, 0, max(0.55, px / 2), max(0.45, px / 2))(x, y) else None


def stamp(canvas, pixel_to_figure, colour_at, origin, box, mirrored=False):
    """Paints a feature drawn as shapes: each pixel of the canvas whose centre lies
    in the feature's box takes the colour the shapes give there.
    pixel_to_figure = (x0, y0, unit): pixel (u, v)'s centre is the figure's point
    (x0 + (u + 0.5) * unit, y0 + (v + 0.5) * unit)."""
    x0, y0, unit = pixel_to_figure
    ox, oy = origin
    w, h = box
    first_u, last_u = int((ox - 1 - x0) / unit) - 1, int((ox + w - x0) / unit) + 1
    first_v, last_v = int((oy - 1 - y0) / unit) - 1, int((oy + h - y0) / unit) + 1
    for v in range(max(0, first_v), min(canvas.height, last_v + 1)):
        for u in range(max(0, first_u), min(canvas.width, last_u + 1)):
            x, y = x0 + (u + 0.5) * unit - ox, y0 + (v + 0.5) * unit - oy
            if mirrored:
                x = w - 1 - x
            if -0.5 <= x < w - 0.5 and -0.5 <= y < h - 0.5:
                colour = colour_at(x, y, unit)
                if colour is not None:
                    canvas.put(u, v, colour)


def draw_face(canvas, pixel_to_figure, mouth=True):
    """The face's features drawn as shapes on any grid; without the mouth where a
    pixel is too coarse for its shape."""
    stamp(canvas, pixel_to_figure, eye_colour, (35, 43), EYE_BOX)
    stamp(canvas, pixel_to_figure, eye_colour, (59, 43), EYE_BOX, mirrored=True)
    stamp(canvas, pixel_to_figure, nose_colour, (HEAD_X, 59), (1, 1))
    if mouth:
        stamp(canvas, pixel_to_figure, mouth_colour, (HEAD_X - 3, 64), MOUTH_BOX)
    stamp(canvas, pixel_to_figure, blush_colour, (62, 57), (6, 2))
    stamp(canvas, pixel_to_figure, blush_colour, (38, 57), (6, 2))


def draw_on_grid(width, height, pixel_to_figure, line, crop=False, leave_out=(), mouth=True):
    """The figure and its face sampled on a grid: draw_figure's sampling point for
    pixel (u, v) is its centre."""
    x0, y0, unit = pixel_to_figure
    canvas = draw_figure(width, height, unit, x0 + 0.5 * unit, y0 + 0.5 * unit, line=line, crop=crop,
                         leave_out=leave_out)
    draw_face(canvas, pixel_to_figure, mouth)
    return canvas


def line_width(scale):
    """The outline's width in pixels: one at 100 %, growing with the scale in whole pixels."""
    return max(1, (scale + 50) // 100)


# At 125 % a pixel is still large against the face: its features are drawn by hand
# there, as at 100 %. (art, top-left pixel) per feature; the right eye is the left
# one mirrored.
HAND_DRAWN = {
    125: {
        'eye': ([
            '....kkkkkkkkk..',
            '..kkkkkkkkkkkkk',
            'kkkkkkkkkkkkkk.',
            'k...kkiiiiikkk.',
            '....kwwiiiiik..',
            '...wiwwwiiiiiw.',
            '...wiwwiiiiiiw.',
            '...wiiiiiiiiiw.',
            '...wiiiiiillil.',
            '...wiiilllllil.',
            '...wiilllllliw.',
            '...wilwllllik..',
            '....illllllk...',
            '.....kkkkkk....',
        ], (43, 53), (73, 53)),
        'nose': (['s'], (66, 73)),
        'mouth': ([
            'kkkkkkkkk',
            '.kmmmmmk.',
            '..kmbmk..',
            '...kkk...',
        ], (62, 79)),
        'cheek': ([
            '..b..b..',
            '.b..b..b',
            'b..b..b.',
        ], (48, 71), (77, 71)),
    },
}


def draw_by_hand(canvas, art):
    eye, left, right = art['eye']
    canvas.pixels(eye, left, LEGEND)
    canvas.pixels(mirror(eye), right, LEGEND)
    canvas.pixels(*art['nose'], LEGEND)
    canvas.pixels(*art['mouth'], LEGEND)
    cheek, left, right = art['cheek']
    canvas.pixels(cheek, left, LEGEND)
    canvas.pixels(cheek, right, LEGEND)


def draw(scale=100):
    if scale == 100:
        canvas = draw_figure()
        canvas.pixels(LEFT_EYE, (35, 43), LEGEND)
        canvas.pixels(mirror(LEFT_EYE), (59, 43), LEGEND)
        canvas.pixels(['s'], (HEAD_X, 59), LEGEND)
        canvas.pixels(MOUTH_ART, (HEAD_X - 3, 64), LEGEND)
        canvas.pixels(BLUSH_ART, (62, 57), LEGEND)
        canvas.pixels(BLUSH_ART, (38, 57), LEGEND)
        return canvas
    # Pixel centres line up with those of 100 %: pixel u's centre is point (u + 0.5) / k - 0.5.
    k = scale / 100.0
    width, height = scaled(WIDTH, scale), scaled(HEIGHT, scale)
    grid = (-0.5, -0.5, 1 / k)
    if scale in HAND_DRAWN:
        canvas = draw_figure(width, height, 1 / k, 0.5 / k - 0.5, 0.5 / k - 0.5, line=line_width(scale))
        draw_by_hand(canvas, HAND_DRAWN[scale])
        return canvas
    return draw_on_grid(width, height, grid, line_width(scale))
