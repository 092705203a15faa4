"""The speech balloon: a rounded white box with a tail pointing right at the mascot.

Drawn for a scale on its own grid: the box, its corners and the tail are shapes in
100 % pixels, sampled at each pixel's centre; the outline is a band of whole pixels
as wide as the scale makes two. At 100 % every edge falls on whole pixels as drawn.
"""

import measures
from raster import Canvas
from scales import scaled

CYAN = (77, 255, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
PALETTE = [CYAN, WHITE, BLACK]

WIDTH, HEIGHT = measures.BALLOON_WINDOW  # the window is the picture's size
BOX_RIGHT = 231          # last column of the box
CORNER = 9               # corner radius
TAIL_TOP, TAIL_BOTTOM = 44, 61
TIP_X, TIP_ROW = WIDTH - 1, 57
OUTLINE = 2              # pixels at 100 %


def in_box(x, y):
    if not (-0.5 <= x <= BOX_RIGHT + 0.5 and -0.5 <= y <= HEIGHT - 0.5):
        return False
    # Distance into the corner square, measured from the corner circle's centre.
    cx = min(max(x, CORNER), BOX_RIGHT - CORNER)
    cy = min(max(y, CORNER), HEIGHT - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER * CORNER + CORNER // 2


def tail_end(y):
    """Last column of the tail at height y, or None outside the tail."""
    if TAIL_TOP - 0.5 <= y <= TIP_ROW:
        # The upper edge sweeps down to the tip in a gentle curve.
        t = max(0.0, (y - TAIL_TOP) / (TIP_ROW - TAIL_TOP))
        return BOX_RIGHT + (TIP_X - BOX_RIGHT) * t ** 0.8
    if TIP_ROW < y <= TAIL_BOTTOM + 0.5:
        # The lower edge climbs back to the box quickly, leaving the point
        # two pixels tall and clear of the tail's underside.
        t = max(0.0, (TAIL_BOTTOM - y) / (TAIL_BOTTOM - TIP_ROW))
        return BOX_RIGHT + (TIP_X - BOX_RIGHT - 16) * t ** 1.6
    return None


def in_balloon(x, y, exact):
    if in_box(x, y):
        return True
    end = tail_end(y)
    if end is None:
        return False
    if exact:
        # At 100 % the tail ends on the pixel its edge rounds to, as first drawn.
        return BOX_RIGHT - 4 <= x <= round(end)
    # Elsewhere the tip's row, one 100 % pixel tall, reaches the right edge whatever
    # the grid, as it does at 100 %.
    if abs(y - TIP_ROW) <= 0.5:
        end = max(end, TIP_X)
    return BOX_RIGHT - 4 <= x <= end + 0.5


def draw(scale=100):
    k = scale / 100.0
    width, height = scaled(WIDTH, scale), scaled(HEIGHT, scale)
    canvas = Canvas(width, height, CYAN)

    def point(u):
        return (u + 0.5) / k - 0.5

    exact = scale == 100
    shape = [[in_balloon(point(u), point(v), exact) for u in range(width)] for v in range(height)]

    def outside(u, v):
        return not (0 <= u < width and 0 <= v < height) or not shape[v][u]

    reach = max(OUTLINE, round(OUTLINE * k))
    near = [(du, dv) for du in range(-reach, reach + 1) for dv in range(-reach, reach + 1)
            if abs(du) + abs(dv) <= reach]
    for v in range(height):
        for u in range(width):
            if not shape[v][u]:
                continue
            # The outline: any pixel within reach of the outside is ink.
            edge = any(outside(u + du, v + dv) for du, dv in near)
            canvas.put(u, v, BLACK if edge else WHITE)
    # The point itself: ink hanging under the tip, set apart from the tail's underside.
    tip_bottom = max(v for v in range(height) if shape[v][width - 1])
    tip_rows = max(1, round(k))
    for dv in range(1, tip_rows + 1):
        for du in range(tip_rows):
            canvas.put(width - 1 - du, tip_bottom + dv, BLACK)
    return canvas
