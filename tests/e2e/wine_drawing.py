"""What a Wine draws wrongly of a window by itself, named pixel by pixel: a test expects
exactly that at those pixels, under that Wine only, and the right pixel everywhere else,
so that no fault of ours can hide among them.

Wine 10 draws a shaped window's outline wrongly at a few pixels, the same ones every run
and wherever the window stands: a pixel inside the window's region shows the screen
behind it (left out), or a pixel just outside the region shows black, the window's own
undrawn surface (added). GetWindowRgn answers the right region at every one of them (the
tests compare it too). Windows and Wine 8 draw each region exactly."""

LEFT_OUT, ADDED = "left out", "added"


def _row(y, *xs):
    return [(x, y) for x in xs]


# (Wine's major version, picture, drawn scale in %): {pixel of the window: what shows}.
_OUTLINE = {
    (10, "mascot", 100): {
        LEFT_OUT: _row(2, 57, 58, 59, 60) + _row(5, 52, 53, 54),
        ADDED: _row(2, 61, 62, 63) + _row(5, 55),
    },
    (10, "balloon", 100): {LEFT_OUT: [(276, 58)]},
    (10, "balloon", 150): {LEFT_OUT: _row(87, 414, 415) + _row(88, 414, 415)},
    (10, "mascot", 200): {
        LEFT_OUT: _row(3, 120, 121) + _row(5, 108, 109) + _row(9, *range(105, 112)) + _row(10, *range(105, 111)),
        ADDED: _row(3, *range(122, 128)) + _row(5, 110) + _row(10, 111),
    },
    (10, "balloon", 200): {LEFT_OUT: _row(116, 552, 553) + _row(117, 552, 553)},
}


def outline_faults(wine, picture, scale):
    """{(x, y): LEFT_OUT or ADDED} for the window showing `picture` drawn for `scale` under
    Wine `wine` (a major version, None on Windows): empty where that Wine draws it right."""
    faults = _OUTLINE.get((wine, picture, scale), {})
    return {pixel: kind for kind, pixels in faults.items() for pixel in pixels}


def expect_with_faults(expected, faults):
    """expected(x, y) as compare() takes it, with the faults' pixels as that Wine draws
    them: the screen behind (None) where it leaves a pixel out, black where it adds one."""
    def wine_draws(x, y):
        kind = faults.get((x, y))
        if kind == LEFT_OUT:
            return None
        if kind == ADDED:
            return (0, 0, 0)
        return expected(x, y)
    return wine_draws


def describe(wine, faults):
    """A line for the test's output: which pixels are that Wine's own, and how many."""
    if not faults:
        return "no pixel of this outline is drawn wrongly by this Wine"
    kinds = {kind: sum(1 for k in faults.values() if k == kind) for kind in (LEFT_OUT, ADDED)}
    return (f"Wine {wine} draws {len(faults)} pixels of this outline wrongly by itself "
            f"({kinds[LEFT_OUT]} left out, {kinds[ADDED]} added): expected as it draws them")


def misnamed(faults, region):
    """The faults' pixels that the window's region contradicts: a pixel left out must lie
    in the region, an added one outside it. Empty when the list names Wine's faults."""
    return sorted(p for p, kind in faults.items() if (p in region) != (kind == LEFT_OUT))
