"""A 5x7 pixel font for the about picture: just the characters it needs, and a few more.

Rows 0-6 stand on the baseline; g, p and y hang two rows below it."""

GLYPHS = {
    ' ': ['.....'] * 7,
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    'V': ['#...#', '#...#', '#...#', '#...#', '.#.#.', '.#.#.', '..#..'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'b': ['#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'],
    'c': ['.....', '.....', '.###.', '#....', '#....', '#...#', '.###.'],
    'd': ['....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'],
    'e': ['.....', '.....', '.###.', '#...#', '#####', '#....', '.###.'],
    'f': ['..##.', '.#..#', '.#...', '###..', '.#...', '.#...', '.#...'],
    'g': ['.....', '.....', '.####', '#...#', '#...#', '#...#', '.####', '....#', '.###.'],
    'h': ['#....', '#....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'k': ['#....', '#....', '#..#.', '#.#..', '##...', '#.#..', '#..#.'],
    'l': ['.##..', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'm': ['.....', '.....', '##.#.', '#.#.#', '#.#.#', '#...#', '#...#'],
    'n': ['.....', '.....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'p': ['.....', '.....', '####.', '#...#', '#...#', '#...#', '####.', '#....', '#....'],
    'r': ['.....', '.....', '#.##.', '##..#', '#....', '#....', '#....'],
    's': ['.....', '.....', '.###.', '#....', '.###.', '....#', '####.'],
    't': ['.#...', '.#...', '###..', '.#...', '.#...', '.#..#', '..##.'],
    'u': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#'],
    'w': ['.....', '.....', '#...#', '#...#', '#.#.#', '#.#.#', '.#.#.'],
    'y': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#', '....#', '.###.'],
}

ADVANCE = 6  # five columns of glyph, one of space


def text_width(text, scale=1):
    return (len(text) * ADVANCE - 1) * scale


def draw_text(canvas, text, left, top, colour, scale=1):
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, cell in enumerate(line):
                if cell == '#':
                    for sy in range(scale):
                        for sx in range(scale):
                            canvas.put(left + (i * ADVANCE + gx) * scale + sx, top + gy * scale + sy, colour)


def pen_width(unit):
    return max(1, int(unit + 0.5))


def draw_text_sized(canvas, text, left, top, colour, unit):
    """The font at any size: unit pixels a cell (not a whole number in general). Each
    cell of a glyph lands on the pixel its corner rounds to, as a square pen of whole
    pixels; neighbouring cells are joined by the pen's line, so every stroke keeps one
    width however the cells fall on the grid."""
    pen = pen_width(unit)

    def place(i, gx, gy):
        return (int(left + (i * ADVANCE + gx) * unit + 0.5), int(top + gy * unit + 0.5))

    def dab(x, y):
        for sy in range(pen):
            for sx in range(pen):
                canvas.put(x + sx, y + sy, colour)

    def join(a, b):
        (ax, ay), (bx, by) = a, b
        steps = max(abs(bx - ax), abs(by - ay), 1)
        for s in range(steps + 1):
            dab(ax + round((bx - ax) * s / steps), ay + round((by - ay) * s / steps))

    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]

        def ink(gx, gy):
            return 0 <= gy < len(glyph) and 0 <= gx < len(glyph[gy]) and glyph[gy][gx] == '#'
        for gy, line in enumerate(glyph):
            for gx, cell in enumerate(line):
                if cell != '#':
                    continue
                here = place(i, gx, gy)
                dab(*here)
                for dx, dy in ((1, 0), (0, 1)):
                    if ink(gx + dx, gy + dy):
                        join(here, place(i, gx + dx, gy + dy))
                # A diagonal step is joined only where no square corner already joins it.
                for dx in (1, -1):
                    if ink(gx + dx, gy + 1) and not ink(gx + dx, gy) and not ink(gx, gy + 1):
                        join(here, place(i, gx + dx, gy + 1))
