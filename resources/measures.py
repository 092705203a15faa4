"""The pixel measures at 96 DPI of the mascot and balloon windows and of the pictures
they show, for the artwork generator, the e2e harness and the run command's demo.

The program's own copy is resources/Measures.h; a unit test (MeasuresAgreeTest) keeps
the two equal, so each line here stays `NAME = (a, b)`. Every other scale takes them as
MulDiv(v, dpi, 96) (tools/artwork/scales.py).
"""

# The mascot window, wider than its picture: the columns past the picture are part of its
# shape, and the placement counts the picture's width, not the window's.
MASCOT_WINDOW = (120, 128)
MASCOT_PICTURE = (99, 128)

# The balloon window is its picture's size.
BALLOON_WINDOW = (277, 71)
ABOUT_PICTURE = (180, 51)
ASSENT_PICTURE = (101, 31)

# The balloon's top-left from the mascot window's, and where either picture stands inside
# the balloon: wholly on its white interior.
BALLOON_OFFSET = (-300, -20)
PICTURE_AT = (10, 10)
