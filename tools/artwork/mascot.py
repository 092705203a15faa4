"""The mascot: a girl in a sailor blouse, head and shoulders, one hand at her cheek.

Parts are painted back to front into a label map; the outline is then traced
where a part meets the background or a part behind it, and the face is drawn
on top by hand. Every colour comes from the small palette below.
"""

from raster import Canvas, ellipse, polygon, segment_distance

WIDTH, HEIGHT = 99, 128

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


def label_at(x, y):
    """Index of the front-most part covering figure point (x, y), or None."""
    for index in range(len(PARTS) - 1, -1, -1):
        if PARTS[index][1](x, y):
            return index
    return None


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


def draw_figure(width=WIDTH, height=HEIGHT, scale=1.0, left=0.0, top=0.0):
    """Paints the parts onto a width x height canvas whose pixel (u, v) samples the
    figure at (left + u * scale, top + v * scale); the outline is traced on that
    grid, so a smaller copy keeps one-pixel lines."""
    def sample(u, v):
        return label_at(left + u * scale, top + v * scale)

    # One pixel of margin so that a crop's border is not mistaken for background.
    labels = {(u, v): sample(u, v) for v in range(-1, height + 1) for u in range(-1, width + 1)}
    keep_margin = scale != 1.0
    canvas = Canvas(width, height, BACKGROUND)
    for v in range(height):
        for u in range(width):
            index = labels[(u, v)]
            if index is None:
                continue
            name, _, group = PARTS[index]
            colour = base_colour(name, left + u * scale, top + v * scale)
            for du, dv in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nu, nv = u + du, v + dv
                on_canvas = 0 <= nu < width and 0 <= nv < height
                other = labels[(nu, nv)] if on_canvas or keep_margin else None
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


def draw():
    canvas = draw_figure()
    canvas.pixels(LEFT_EYE, (35, 43), LEGEND)
    canvas.pixels(mirror(LEFT_EYE), (59, 43), LEGEND)
    canvas.pixels(['s'], (HEAD_X, 59), LEGEND)
    canvas.pixels(MOUTH_ART, (HEAD_X - 3, 64), LEGEND)
    canvas.pixels(BLUSH_ART, (62, 57), LEGEND)
    canvas.pixels(BLUSH_ART, (38, 57), LEGEND)
    return canvas
