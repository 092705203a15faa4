"""Writers for the two file formats the program embeds: 24-bit BMP and a 4-bit icon."""

import struct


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
