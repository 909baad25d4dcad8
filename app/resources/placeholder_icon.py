#!/usr/bin/env python3
"""Write a stand-in program icon: an .ico file of two 16-colour images, 32x32 and 16x16,
each with its transparency mask, as the program's icon has.

Usage: placeholder_icon.py OUT.ico
"""

import struct
import sys

# Indices into the standard 16-colour palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, RED, BLUE, WHITE = 0, 9, 12, 15


def picture(size):
    """A page with a chequered red-and-blue top and a black border; None is transparent."""
    margin = size // 8
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x < margin or x >= size - margin or y < margin // 2 or y >= size - margin // 2:
                row.append(None)
            elif x in (margin, size - margin - 1) or y in (margin // 2, size - margin // 2 - 1):
                row.append(BLACK)
            elif y < size // 3:
                row.append(RED if (x // (size // 8) + y // (size // 8)) % 2 else BLUE)
            else:
                row.append(WHITE)
        rows.append(row)
    return rows


def bmp(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for x in range(0, size, 2):
            hi, lo = (row[x] or 0), (row[x + 1] or 0)
            line.append(hi << 4 | lo)
        xor += line + bytes(-len(line) % 4)
        bits = bytearray()
        for x in range(0, size, 8):
            byte = 0
            for i in range(8):
                byte = byte << 1 | (1 if row[x + i] is None else 0)
            bits.append(byte)
        mask += bits + bytes(-len(bits) % 4)
    return header + palette + bytes(xor) + bytes(mask)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = [bmp(picture(32)), bmp(picture(16))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
