"""Writers for the file formats the program embeds: BMP (24-bit, and 16 colours plain
or RLE4) and ICO (32-bit images with alpha, the largest as PNG)."""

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


def decode_bmp4(data):
    """Reads back what bmp4 writes (a check for the writer): (width, height, rows)."""
    offset, = struct.unpack_from('<I', data, 10)
    _, width, height, _, bits, compression, _, _, _, used, _ = struct.unpack_from('<IiiHHIIiiII', data, 14)
    assert bits == 4
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(used or 16)]
    grid = [[0] * width for _ in range(height)]
    if compression == 0:
        stride = (width + 7) // 8 * 4
        for r in range(height):
            line = data[offset + r * stride:]
            for x in range(width):
                grid[height - 1 - r][x] = line[x // 2] >> (0 if x % 2 else 4) & 15
    else:
        assert compression == 2
        at, x, r = offset, 0, 0
        while True:
            count, value = data[at], data[at + 1]
            at += 2
            if count:
                for i in range(count):
                    grid[height - 1 - r][x] = value >> 4 if i % 2 == 0 else value & 15
                    x += 1
            elif value == 0:
                x, r = 0, r + 1
            elif value == 1:
                break
            else:
                for i in range(value):
                    byte = data[at + i // 2]
                    grid[height - 1 - r][x] = byte >> 4 if i % 2 == 0 else byte & 15
                    x += 1
                at += ((value + 1) // 2 + 1) // 2 * 2
    return width, height, [[palette[i] for i in row] for row in grid]


def _png_rgba(width, height, pixels):
    """pixels[y][x] = (r, g, b, a), top row first: a PNG of 8-bit RGBA, rows unfiltered."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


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
    blobs = [_png_rgba(size, size, pixels) if size >= 256 else _dib32(size, pixels)
             for size, pixels in images]
    offset = 6 + 16 * len(images)
    directory = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    for (size, _), blob in zip(images, blobs):
        side = 0 if size >= 256 else size
        directory += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return bytes(directory) + b''.join(blobs)


def png_rgb(width, height, rows):
    """rows[y][x] = (r, g, b): an opaque PNG, for looking at the pictures."""
    return _png_rgba(width, height, [[c + (255,) for c in row] for row in rows])
