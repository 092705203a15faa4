"""The display scales the pictures are drawn for, and how a 96-DPI measure grows with one.

A measure v at scale s (percent) is MulDiv(v, dpi, 96) with dpi = 96 * s / 100, the
rule the program sizes its windows by, so a picture and its window always agree.

SCALES is the one list of the drawn scales: the generator draws them, the e2e tier
expects them, and resources/CMakeLists.txt reads this line to embed their pictures (and
checks the program's res::kScales against it), so keep it on one line.
"""

SCALES = [100, 125, 150, 175, 200, 225, 250, 300]


def dpi(scale):
    return 96 * scale // 100


def scaled(value, scale):
    """MulDiv(value, dpi, 96) for value >= 0: rounded to the nearest, halves up."""
    return (value * dpi(scale) * 2 + 96) // (2 * 96)


def scale_for_dpi(value):
    """The drawn scale that serves a DPI, as the program chooses it: the largest whose
    DPI is not above it, 100 below 96."""
    return max([s for s in SCALES if dpi(s) <= value] or [SCALES[0]])
