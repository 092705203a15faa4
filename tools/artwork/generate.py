"""Draws the program's pictures and icon into resources/.

    python3 tools/artwork/generate.py [output-dir]

Deterministic: the same run writes the same bytes. Standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import about  # noqa: E402
import assent  # noqa: E402
import balloon  # noqa: E402
import icon  # noqa: E402
import imagefile  # noqa: E402
import mascot  # noqa: E402

# The mascot window is wider than its picture; its extra columns are part of the shape.
MASCOT_WINDOW_WIDTH = 120


def region_runs(canvas, clear, control_width):
    """Runs per row of the window region built from the picture, as the shaped
    control builds it: rows from 1, columns from 1, the control's columns past the
    picture count as figure, a run reaching the last column ends there."""
    counts = []
    for y in range(1, canvas.height):
        def opaque(x):
            return x >= canvas.width or canvas.get(x, y) != clear
        runs = 0
        inside = False
        for x in range(1, control_width):
            if opaque(x) and not inside:
                runs += 1
            inside = opaque(x)
        counts.append(runs)
    return counts


def write(out_dir, name, data):
    with open(os.path.join(out_dir, name), 'wb') as f:
        f.write(data)


def write_bmp(out_dir, name, canvas):
    write(out_dir, name, imagefile.bmp24(canvas.width, canvas.height, canvas.rows))


def report_region(name, canvas, control_width):
    runs = region_runs(canvas, canvas.get(0, 0), control_width)
    print(f'{name}: {sum(runs)} region runs, {min(runs)} to {max(runs)} a row, '
          f'{len(canvas.colours())} colours')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'resources')

    figure = mascot.draw()
    write_bmp(out_dir, 'mascot.bmp', figure)
    report_region('mascot.bmp', figure, MASCOT_WINDOW_WIDTH)

    speech = balloon.draw()
    write_bmp(out_dir, 'balloon.bmp', speech)
    report_region('balloon.bmp', speech, speech.width)

    write_bmp(out_dir, 'about.bmp', about.draw())
    write_bmp(out_dir, 'assent.bmp', assent.draw())

    palette, indices, transparent, _ = icon.draw()
    write(out_dir, 'Vennik.ico', imagefile.ico4(icon.SIZE, palette, indices, transparent))


if __name__ == '__main__':
    main()
