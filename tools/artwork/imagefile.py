"""The image files of the project, written and read in one place: BMP (24-bit, and 16
colours plain or RLE4) and ICO (32-bit images with alpha, the largest as PNG), which the
program embeds; PNG, for people to look at (previews, screenshots, the docs' pictures).

The readers serve the generator's check of what it wrote, the e2e tier (the pictures and
icons as they should show on the screen) and the docs' tools."""

import pathlib
import struct
import zlib


def bmp24(width, height, rows):
    """rows[y][x] = (r, g, b), top row first; the file stores rows bottom-up."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for r, g, b in rows[y]:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        body += line
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + bytes(body)


def ico4(size, palette, indices, transparent):
    """A one-image icon: size x size, 16-colour palette, indices[y][x] top row first,
    transparent[y][x] true where the AND mask lets the desktop show through."""
    assert len(palette) <= 16
    palette = list(palette) + [(0, 0, 0)] * (16 - len(palette))
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x in range(size):
            index = 0 if transparent[y][x] else indices[y][x]
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if transparent[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + pal + bytes(xor) + bytes(mask)
    entry = struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def _info_header(width, height, bits, compression, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, image_size,
                       3780, 3780, colours, colours)


def _rle4_row(indices):
    """One row in RLE4: runs of one index as (count, index pair), stretches of
    differing pixels in absolute mode (escape 0, count, packed nibbles to a word)."""
    out = bytearray()
    literal = []

    def flush_literal():
        i = 0
        while i < len(literal):
            chunk = literal[i:i + 254]
            i += len(chunk)
            if len(chunk) < 3:
                # Absolute mode needs three or more: one or two pixels go as a run of
                # their own (a run alternates the two nibbles of its byte).
                pair = chunk + chunk[:1] if len(chunk) == 1 else chunk
                out.extend((len(chunk), pair[0] << 4 | pair[1]))
                continue
            packed = bytearray((chunk[j] << 4 | (chunk[j + 1] if j + 1 < len(chunk) else 0))
                               for j in range(0, len(chunk), 2))
            if len(packed) % 2:
                packed.append(0)
            out.extend((0, len(chunk)))
            out.extend(packed)
        literal.clear()

    x = 0
    while x < len(indices):
        end = x
        while end < len(indices) and indices[end] == indices[x]:
            end += 1
        if end - x >= 4:
            flush_literal()
            n = end - x
            while n:
                take = min(n, 254)
                out.extend((take, indices[x] << 4 | indices[x]))
                n -= take
        else:
            literal.extend(indices[x:end])
        x = end
    flush_literal()
    return out


def bmp4(width, height, rows, palette, rle):
    """A 16-colour BMP, uncompressed or RLE4: rows[y][x] = (r, g, b), top row first,
    every colour one of palette (at most 16, its order kept); stored bottom-up."""
    assert len(palette) <= 16
    index_of = {c: i for i, c in enumerate(palette)}
    body = bytearray()
    for y in range(height - 1, -1, -1):
        indices = [index_of[c] for c in rows[y]]
        if rle:
            body += _rle4_row(indices)
            body += bytes((0, 0))          # end of line
        else:
            line = bytearray((width + 7) // 8 * 4)
            for x, i in enumerate(indices):
                line[x // 2] |= i << (0 if x % 2 else 4)
            body += line
    if rle:
        body[-2:] = bytes((0, 1))          # the last end of line becomes the end of the picture
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = _info_header(width, height, 4, 2 if rle else 0, len(body), len(palette))
    offset = 14 + len(info) + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    return header + info + pal + bytes(body)


def bmp4_smallest(width, height, rows, palette):
    """RLE4 where it is smaller than the plain 4-bit file, else the plain one."""
    plain = bmp4(width, height, rows, palette, rle=False)
    packed = bmp4(width, height, rows, palette, rle=True)
    return packed if len(packed) < len(plain) else plain


def packed(rows):
    """rows[y][x] = a pixel's samples, (r, g, b) or (r, g, b, a): the packed bytes png takes."""
    return b"".join(bytes(v for pixel in row for v in pixel) for row in rows)


def png(width, height, pixels, alpha=False, level=9):
    """A PNG of 8-bit samples from packed rows, top row first: RGB, or RGBA with alpha,
    rows unfiltered. level is zlib's: 9 the smallest, 6 for screenshots (much faster)."""
    pixels = bytes(pixels)
    channels = 4 if alpha else 3
    stride = width * channels
    if len(pixels) != stride * height:
        raise ValueError(f"{len(pixels)} bytes for {width}x{height} pixels of {channels} samples")
    raw = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def write_png(path, width, height, pixels, alpha=False, level=9):
    """png() into a file, its folder made when missing."""
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png(width, height, pixels, alpha, level))


def _dib32(size, pixels):
    """An icon image as Windows keeps it: a 32-bit DIB (height doubled for the mask),
    BGRA rows bottom-up, then the AND mask, set where alpha is zero."""
    and_stride = (size + 31) // 32 * 4
    colour = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(and_stride)
        for x, (r, g, b, a) in enumerate(pixels[y]):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return info + bytes(colour) + bytes(mask)


def ico32(images):
    """An icon file of several sizes: images = [(size, pixels)], pixels[y][x] = (r, g, b, a)
    top row first. Sizes up to 255 are 32-bit DIBs with their mask, 256 is a PNG."""
    blobs = [png(size, size, packed(pixels), alpha=True) if size >= 256 else _dib32(size, pixels)
             for size, pixels in images]
    offset = 6 + 16 * len(images)
    directory = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    for (size, _), blob in zip(images, blobs):
        side = 0 if size >= 256 else size
        directory += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return bytes(directory) + b''.join(blobs)


# --- reading ---------------------------------------------------------------------


def read_bmp(data):
    """A BMP file's pixels: (width, height, rows), rows[y][x] = (r, g, b), top row first.
    Reads 24-bit uncompressed files and 16 colours from a palette, uncompressed or RLE4:
    what the generator writes and the program ships. Rows are stored bottom-up unless the
    height is negative."""
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    rows = abs(height)
    if bits == 24 and compression == 0:
        stride = (width * 3 + 3) & ~3

        def rgb(x, r):
            b, g, red = data[offset + r * stride + 3 * x:offset + r * stride + 3 * x + 3]
            return (red, g, b)
        stored = [[rgb(x, r) for x in range(width)] for r in range(rows)]
    elif bits == 4 and compression in (0, 2):
        used, = struct.unpack_from("<I", data, 46)
        at = 14 + header
        palette = [(data[at + 4 * i + 2], data[at + 4 * i + 1], data[at + 4 * i]) for i in range(used or 16)]
        indices = (_rle4(data, offset, width, rows) if compression == 2
                   else _plain4(data, offset, width, rows))
        stored = [[palette[i] for i in row] for row in indices]
    else:
        raise ValueError(f"expected a 24-bit or a 16-colour bitmap, not {bits} bits with compression {compression}")
    return width, rows, stored[::-1] if height > 0 else stored


def _plain4(data, offset, width, rows):
    stride = (width + 7) // 8 * 4
    return [[data[offset + r * stride + x // 2] >> (0 if x % 2 else 4) & 15 for x in range(width)]
            for r in range(rows)]


def _rle4(data, at, width, rows):
    """Indices of RLE4 data in stored order: pairs of (count, two alternating indices),
    and escapes (0, n): n = 0 ends the line, 1 the picture, 2 moves right and on by the
    next two bytes, 3 or more that many packed indices padded to a word. Pixels the data
    skips keep the palette's first colour, as the program's own reader has them."""
    grid = [[0] * width for _ in range(rows)]
    x = r = 0
    while True:
        count, value = data[at], data[at + 1]
        at += 2
        if count:
            for i in range(count):
                grid[r][x] = value >> 4 if i % 2 == 0 else value & 15
                x += 1
        elif value == 0:
            x, r = 0, r + 1
        elif value == 1:
            return grid
        elif value == 2:
            x, r = x + data[at], r + data[at + 1]
            at += 2
        else:
            for i in range(value):
                byte = data[at + i // 2]
                grid[r][x] = byte >> 4 if i % 2 == 0 else byte & 15
                x += 1
            at += (value + 3) // 4 * 2


def read_ico(data):
    """The images of an ICO file in its directory's order: [(width, height, bits, rows)],
    rows[y][x] = (r, g, b, alpha) top row first; rows is None for a PNG-compressed image
    (the 256-pixel one). A 32-bit image carries its alpha; one with a palette (4 or 8
    bits) is opaque where its AND mask is clear and transparent where it is set."""
    _, _, count = struct.unpack_from("<HHH", data, 0)
    found = []
    for i in range(count):
        w, h, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if data[offset:offset + 4] == b"\x89PNG":
            found.append((w or 256, h or 256, bits, None))
            continue
        found.append(_dib_image(data, offset))
    return found


def _dib_image(data, offset):
    header, width, doubled, _, bits = struct.unpack_from("<IiiHH", data, offset)
    colours, = struct.unpack_from("<I", data, offset + 32)
    height = doubled // 2  # the colour rows, then the mask's
    at = offset + header
    palette = []
    if bits in (4, 8):
        n = colours or (1 << bits)
        palette = [(data[at + 4 * i + 2], data[at + 4 * i + 1], data[at + 4 * i]) for i in range(n)]
        at += 4 * n
    elif bits != 32:
        raise ValueError(f"an icon image of {bits} bits per pixel")
    stride = (width * bits + 31) // 32 * 4
    mask_at = at + stride * height
    mask_stride = (width + 31) // 32 * 4
    rows = []
    for r in range(height - 1, -1, -1):  # stored bottom-up
        line = data[at + r * stride:at + (r + 1) * stride]
        mask = data[mask_at + r * mask_stride:mask_at + (r + 1) * mask_stride]
        row = []
        for x in range(width):
            if bits == 32:
                b, g, red, a = line[4 * x:4 * x + 4]
                row.append((red, g, b, a))
                continue
            index = line[x] if bits == 8 else line[x // 2] >> (4 if x % 2 == 0 else 0) & 15
            transparent = mask[x // 8] >> (7 - x % 8) & 1
            row.append((*palette[index], 0 if transparent else 255))
        rows.append(row)
    return width, height, bits, rows
