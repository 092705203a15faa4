"""The image files the tools and the harness share (tools/artwork/imagefile.py): what the
writers write is what a reader of the format reads, and the readers read files made by
hand byte for byte, RLE4's escapes among them."""

import pathlib
import struct
import sys
import unittest
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "artwork"))
import imagefile  # noqa: E402

BLACK, RED, GREEN, BLUE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)
PALETTE = [BLACK, RED, GREEN, BLUE]


def rle4_file(width, height, body, palette=PALETTE):
    """A 16-colour RLE4 bitmap made by hand: the headers, the palette, then `body`."""
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 2, len(body), 0, 0, len(palette), 0)
    offset = 14 + len(info) + len(colours)
    return struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset) + info + colours + bytes(body)


def grid(*rows):
    """Rows of palette indices, top row first, as colours."""
    return [[PALETTE[i] for i in row] for row in rows]


class Rle4Escapes(unittest.TestCase):
    """Files as other programs write them: RLE4 has a move (escape 2) that our writer
    never uses, so only files made by hand show whether it is read right."""

    CASES = [
        # name, width, height, body (stored bottom row first), pixels (top row first)
        ("a move to the right on the same line", 6, 1,
         [2, 0x11, 0, 2, 2, 0, 2, 0x22, 0, 1],
         grid([1, 1, 0, 0, 2, 2])),
        ("a move up a line and across", 6, 3,
         [2, 0x11, 0, 2, 2, 1, 2, 0x22, 0, 0, 6, 0x33, 0, 1],
         grid([3, 3, 3, 3, 3, 3], [0, 0, 0, 0, 2, 2], [1, 1, 0, 0, 0, 0])),
        ("a move straight up, the column kept", 4, 3,
         [2, 0x12, 0, 2, 0, 2, 2, 0x33, 0, 1],
         grid([0, 0, 3, 3], [0, 0, 0, 0], [1, 2, 0, 0])),
        ("absolute mode, three indices padded to a word", 5, 1,
         [0, 3, 0x12, 0x30, 2, 0x11, 0, 1],
         grid([1, 2, 3, 1, 1])),
        ("a run alternating its two indices, the end of a line", 5, 2,
         [5, 0x12, 0, 0, 5, 0x30, 0, 1],
         grid([3, 0, 3, 0, 3], [1, 2, 1, 2, 1])),
    ]

    def test_escapes(self):
        for name, width, height, body, pixels in self.CASES:
            with self.subTest(name):
                self.assertEqual(imagefile.read_bmp(rle4_file(width, height, body)), (width, height, pixels))


class BmpRoundTrip(unittest.TestCase):
    """What the generator writes reads back pixel for pixel: 24-bit, and 16 colours plain
    and RLE4 (runs, stretches of one, two and many differing pixels, runs past 254)."""

    @staticmethod
    def picture(width, height):
        colours = [BLACK, RED, GREEN, BLUE, (10, 20, 30)]
        rows = []
        for y in range(height):
            row = [colours[(x // 5 + y) % 3] for x in range(width)]     # runs of five
            row[y % width] = colours[4]                                  # a pixel of its own
            row[-3:] = [colours[(x * 7 + y) % 5] for x in range(3)]      # a stretch that differs
            rows.append(row)
        return rows

    def test_round_trip(self):
        palette = [BLACK, RED, GREEN, BLUE, (10, 20, 30)]
        for width, height in ((1, 1), (7, 3), (16, 4), (33, 5), (300, 2)):
            rows = self.picture(width, height) if width >= 4 else [[RED] * width for _ in range(height)]
            for kind, data in (("24-bit", imagefile.bmp24(width, height, rows)),
                               ("4-bit", imagefile.bmp4(width, height, rows, palette, rle=False)),
                               ("RLE4", imagefile.bmp4(width, height, rows, palette, rle=True))):
                with self.subTest(kind, width=width, height=height):
                    self.assertEqual(imagefile.read_bmp(data), (width, height, rows))

    def test_top_down_24_bit_file(self):
        # Two rows of two pixels, the top row stored first (negative height), rows padded to 8 bytes.
        body = bytes((0, 0, 255, 0, 255, 0, 0, 0)) + bytes((255, 0, 0, 0, 0, 0, 0, 0))
        info = struct.pack("<IiiHHIIiiII", 40, 2, -2, 1, 24, 0, len(body), 0, 0, 0, 0)
        data = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54) + info + body
        self.assertEqual(imagefile.read_bmp(data), (2, 2, [[RED, GREEN], [BLUE, BLACK]]))

    def test_other_formats_are_refused(self):
        data = bytearray(imagefile.bmp24(1, 1, [[RED]]))
        data[28] = 8  # bits per pixel
        with self.assertRaises(ValueError):
            imagefile.read_bmp(bytes(data))


def png_chunks(data):
    """(kind, body) of each chunk of a PNG file, checking the signature and every CRC."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG signature"
    chunks, at = [], 8
    while at < len(data):
        length, = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        crc, = struct.unpack_from(">I", data, at + 8 + length)
        assert crc == zlib.crc32(kind + body), f"{kind} has a wrong CRC"
        chunks.append((kind, body))
        at += 12 + length
    return chunks


class Png(unittest.TestCase):
    def test_rgb_and_rgba(self):
        for alpha, samples in ((False, [(1, 2, 3), (4, 5, 6)]), (True, [(1, 2, 3, 0), (4, 5, 6, 255)])):
            rows = [samples, list(reversed(samples)), samples]
            with self.subTest(alpha=alpha):
                chunks = png_chunks(imagefile.png(2, 3, imagefile.packed(rows), alpha=alpha))
                self.assertEqual([kind for kind, _ in chunks], [b"IHDR", b"IDAT", b"IEND"])
                self.assertEqual(struct.unpack(">IIBBBBB", chunks[0][1]), (2, 3, 8, 6 if alpha else 2, 0, 0, 0))
                raw = zlib.decompress(chunks[1][1])
                # Each row: filter type 0 (none), then its samples.
                self.assertEqual(raw, b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows))

    def test_pixels_that_do_not_fill_the_picture_are_refused(self):
        with self.assertRaises(ValueError):
            imagefile.png(2, 2, bytes(3 * 3))

    def test_write_png_makes_the_folder(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "new" / "one.png"
            imagefile.write_png(path, 1, 1, bytes((9, 8, 7)), level=6)
            self.assertEqual(zlib.decompress(png_chunks(path.read_bytes())[1][1]), b"\0\x09\x08\x07")


class Ico(unittest.TestCase):
    def test_32_bit_images_and_the_png_one(self):
        small = [[(x * 10, y * 10, 5, 0 if x == y else 255) for x in range(16)] for y in range(16)]
        large = [[(1, 2, 3, 255)] * 256 for _ in range(256)]
        images = imagefile.read_ico(imagefile.ico32([(16, small), (256, large)]))
        self.assertEqual(images[0], (16, 16, 32, small))
        self.assertEqual(images[1], (256, 256, 32, None))

    def test_a_palette_image_with_its_mask(self):
        # Three columns wide is not a whole byte of either the indices or the mask.
        size = 3
        indices = [[1, 2, 3], [3, 2, 1], [1, 1, 1]]
        transparent = [[False, True, False], [False, False, False], [True, True, True]]
        (width, height, bits, rows), = imagefile.read_ico(imagefile.ico4(size, PALETTE, indices, transparent))
        self.assertEqual((width, height, bits), (3, 3, 4))
        self.assertEqual(rows, [[(*RED, 255), (*BLACK, 0), (*BLUE, 255)],
                                [(*BLUE, 255), (*GREEN, 255), (*RED, 255)],
                                [(*BLACK, 0), (*BLACK, 0), (*BLACK, 0)]])


if __name__ == "__main__":
    unittest.main()
