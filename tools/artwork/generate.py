"""Draws the program's pictures and icons into resources/.

    python3 tools/artwork/generate.py [output-dir] [--preview DIR]

Every picture is drawn for each display scale on its own grid: the 100 % ones
into resources/, the others into resources/scales/<percent>/. Each is stored as
a BMP of its palette's colours, 4 bits a pixel, RLE4 where that is smaller. The
icons hold every size the shell asks for, each drawn for its size. --preview
also writes every picture and icon as a PNG into DIR, to be looked at.

Deterministic: the same run writes the same bytes. Standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The windows' and pictures' measures, shared with the program and the harness.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources'))

import about  # noqa: E402
import assent  # noqa: E402
import balloon  # noqa: E402
import icon  # noqa: E402
import imagefile  # noqa: E402
import mascot  # noqa: E402
import measures  # noqa: E402
from scales import SCALES, scaled  # noqa: E402

PICTURES = [('mascot', mascot), ('balloon', balloon), ('about', about), ('assent', assent)]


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


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def picture_path(out_dir, name, scale):
    if scale == 100:
        return os.path.join(out_dir, name + '.bmp')
    return os.path.join(out_dir, 'scales', str(scale), name + '.bmp')


def figure_height(canvas):
    rows = [y for y in range(canvas.height)
            if any(canvas.get(x, y) != canvas.get(0, 0) for x in range(canvas.width))]
    return rows[-1] - rows[0] + 1


def rgba(canvas):
    return [[(0, 0, 0, 0) if c == mascot.BACKGROUND else c + (255,) for c in row]
            for row in canvas.rows]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    options = {}
    for option in ('--preview',):
        if option in args:
            at = args.index(option)
            options[option] = args[at + 1]
            del args[at:at + 2]
    preview = options.get('--preview')
    out_dir = args[0] if args else os.path.join(here, '..', '..', 'resources')

    total = 0
    for scale in SCALES:
        for name, module in PICTURES:
            canvas = module.draw(scale)
            assert canvas.colours() <= set(module.PALETTE), f'{name} {scale}: a colour off the palette'
            data = imagefile.bmp4_smallest(canvas.width, canvas.height, canvas.rows, module.PALETTE)
            assert imagefile.read_bmp(data)[2] == canvas.rows
            write(picture_path(out_dir, name, scale), data)
            total += len(data)
            note = ''
            if name == 'mascot':
                # The window is wider than its picture; its extra columns are part of the shape.
                runs = region_runs(canvas, canvas.get(0, 0), scaled(measures.MASCOT_WINDOW[0], scale))
                note = f', figure {figure_height(canvas)} high, {sum(runs)} region runs'
            print(f'{scale} % {name}: {canvas.width}x{canvas.height}, {len(data)} bytes{note}')
            if preview:
                write(os.path.join(preview, f'{name}-{scale}.png'),
                      imagefile.png(canvas.width, canvas.height, imagefile.packed(canvas.rows)))
    print(f'pictures: {total} bytes')

    for file_name, draw in (('Vennik.ico', icon.draw), ('VennikPaused.ico', icon.draw_paused)):
        images = []
        for size in icon.SIZES:
            canvas = draw(size)
            images.append((size, rgba(canvas)))
            if preview:
                stem = file_name[:-4]
                write(os.path.join(preview, f'{stem}-{size}.png'),
                      imagefile.png(size, size, imagefile.packed(
                          [[(200, 200, 200) if c == mascot.BACKGROUND else c for c in row] for row in canvas.rows])))
        data = imagefile.ico32(images)
        write(os.path.join(out_dir, file_name), data)
        print(f'{file_name}: {len(data)} bytes')


if __name__ == '__main__':
    main()
