"""A plain pixel canvas: whole-pixel colours only, so that every edge stays hard."""


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        if self.inside(x, y):
            self.rows[y][x] = colour

    def paint(self, shape, colour):
        """Sets every pixel whose centre lies in shape(x, y)."""
        for y in range(self.height):
            for x in range(self.width):
                if shape(x, y):
                    self.rows[y][x] = colour

    def pixels(self, art, origin, legend):
        """Stamps a small picture given as strings; '.' leaves the pixel alone."""
        ox, oy = origin
        for dy, line in enumerate(art):
            for dx, ch in enumerate(line):
                if ch != '.':
                    self.put(ox + dx, oy + dy, legend[ch])

    def colours(self):
        return {c for row in self.rows for c in row}


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


def polygon(points):
    """Even-odd fill test for a closed polygon."""
    def shape(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y):
                cross = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < cross:
                    inside = not inside
        return inside
    return shape
