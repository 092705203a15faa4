"""The speech balloon: a rounded white box with a tail pointing right at the mascot."""

from raster import Canvas

CYAN = (77, 255, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

WIDTH, HEIGHT = 277, 71
BOX_RIGHT = 231          # last column of the box
CORNER = 9               # corner radius
TAIL_TOP, TAIL_BOTTOM = 44, 61
TIP_X, TIP_ROW = WIDTH - 1, 57


def in_box(x, y):
    if not (0 <= x <= BOX_RIGHT and 0 <= y < HEIGHT):
        return False
    # Distance into the corner square, measured from the corner circle's centre.
    cx = min(max(x, CORNER), BOX_RIGHT - CORNER)
    cy = min(max(y, CORNER), HEIGHT - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER * CORNER + CORNER // 2


def tail_end(y):
    """Last column of the tail in row y, or None outside the tail."""
    if TAIL_TOP <= y <= TIP_ROW:
        # The upper edge sweeps down to the tip in a gentle curve.
        t = (y - TAIL_TOP) / (TIP_ROW - TAIL_TOP)
        return BOX_RIGHT + round((TIP_X - BOX_RIGHT) * t ** 0.8)
    if TIP_ROW < y <= TAIL_BOTTOM:
        # The lower edge climbs back to the box quickly, leaving the point
        # two pixels tall and clear of the tail's underside.
        t = (TAIL_BOTTOM - y) / (TAIL_BOTTOM - TIP_ROW)
        return BOX_RIGHT + round((TIP_X - BOX_RIGHT - 16) * t ** 1.6)
    return None


def in_balloon(x, y):
    if in_box(x, y):
        return True
    end = tail_end(y)
    return end is not None and BOX_RIGHT - 4 <= x <= end


def draw():
    canvas = Canvas(WIDTH, HEIGHT, CYAN)
    shape = [[in_balloon(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]

    def outside(x, y):
        return not (0 <= x < WIDTH and 0 <= y < HEIGHT) or not shape[y][x]

    for y in range(HEIGHT):
        for x in range(WIDTH):
            if not shape[y][x]:
                continue
            # A two-pixel outline: any pixel within reach of the outside is ink.
            edge = any(outside(x + dx, y + dy)
                       for dx in (-2, -1, 0, 1, 2) for dy in (-2, -1, 0, 1, 2)
                       if abs(dx) + abs(dy) <= 2)
            canvas.put(x, y, BLACK if edge else WHITE)
    # The point itself: one pixel under the tip, set apart from the tail's underside.
    canvas.put(TIP_X, TIP_ROW + 1, BLACK)
    return canvas
