#!/usr/bin/env python3
"""Build the Vavize Rizi Vidivi program icon from its pixel-art text grids.

Usage:
    make_icon.py --ico OUT.ico --png32 OUT32.png --png16 OUT16.png
                 [--png SIZE=OUT.png ...] [--preview OUT_preview.png] [--pixels OUT.h]
                 icon32.txt icon16.txt

Grid files hold one character per pixel:

    0-9, A-F   index into the 16-colour palette below (a-f also accepted)
    .          transparent

Lines starting with '#' are comments and are skipped, as are blank lines.
Everything else must be a row of exactly the picture's width.

The .ico holds two classic 4-bit BMP images (32x32 and 16x16), each with
its 1-bit AND mask, as Windows resource compilers expect.  The PNGs are
plain RGBA; --png gives larger ones for desktops and software centres, each pixel of
the drawing a square of pixels.  Only the Python standard library is used.
"""

import argparse
import struct
import sys
import zlib

# The standard 16-colour palette, in index order.
PALETTE = [
    (0, 0, 0),          # 0 black
    (128, 0, 0),        # 1 dark red
    (0, 128, 0),        # 2 dark green
    (128, 128, 0),      # 3 dark yellow
    (0, 0, 128),        # 4 dark blue
    (128, 0, 128),      # 5 dark magenta
    (0, 128, 128),      # 6 dark cyan
    (192, 192, 192),    # 7 light grey
    (128, 128, 128),    # 8 dark grey
    (255, 0, 0),        # 9 red
    (0, 255, 0),        # A green
    (255, 255, 0),      # B yellow
    (0, 0, 255),        # C blue
    (255, 0, 255),      # D magenta
    (0, 255, 255),      # E cyan
    (255, 255, 255),    # F white
]

TRANSPARENT_CHAR = "."
TRANSPARENT = None          # pixel value used for transparent pixels


class GridError(Exception):
    """A grid file that cannot be turned into a picture."""


def parse_grid(text, size, name="<grid>"):
    """Return a size x size list of rows; each pixel is 0-15 or None."""
    rows = []
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip("\r\n").rstrip()
        if not line or line.startswith("#"):
            continue
        if len(line) != size:
            raise GridError(
                "%s:%d: row has %d pixels, expected %d"
                % (name, lineno, len(line), size))
        row = []
        for col, ch in enumerate(line, 1):
            if ch == TRANSPARENT_CHAR:
                row.append(TRANSPARENT)
            elif ch in "0123456789ABCDEFabcdef":
                row.append(int(ch, 16))
            else:
                raise GridError(
                    "%s:%d:%d: unknown pixel character %r "
                    "(use 0-9, A-F or '%s')"
                    % (name, lineno, col, ch, TRANSPARENT_CHAR))
        rows.append(row)
    if len(rows) != size:
        raise GridError("%s: picture has %d rows, expected %d"
                        % (name, len(rows), size))
    return rows


def load_grid(path, size):
    try:
        with open(path, "r", encoding="ascii") as f:
            text = f.read()
    except UnicodeDecodeError:
        raise GridError("%s: file is not plain ASCII" % path)
    except OSError as e:
        raise GridError("%s: cannot read: %s" % (path, e.strerror))
    return parse_grid(text, size, path)


# ---------------------------------------------------------------- ICO

def _row_bytes(width, bpp):
    """Bytes per bitmap row, padded to a 4-byte boundary."""
    return ((width * bpp + 31) // 32) * 4


def bmp_icon_image(grid):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap, AND mask."""
    h = len(grid)
    w = len(grid[0])
    xor_stride = _row_bytes(w, 4)
    and_stride = _row_bytes(w, 1)

    xor = bytearray()
    mask = bytearray()
    for row in reversed(grid):          # bitmaps are stored bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, px in enumerate(row):
            index = 0 if px is TRANSPARENT else px
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
            if px is TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits

    header = struct.pack(
        "<IiiHHIIiiII",
        40,                 # biSize
        w,                  # biWidth
        h * 2,              # biHeight: XOR and AND bitmaps together
        1,                  # biPlanes
        4,                  # biBitCount
        0,                  # biCompression = BI_RGB
        len(xor) + len(mask),  # biSizeImage
        0, 0,               # pixels per metre
        0,                  # biClrUsed: 0 means all 16
        0)                  # biClrImportant
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for (r, g, b) in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def build_ico(grids):
    """An .ico file holding one 4-bit image per grid, in the order given."""
    images = [bmp_icon_image(g) for g in grids]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for grid, data in zip(grids, images):
        w = len(grid[0])
        h = len(grid)
        out += struct.pack(
            "<BBBBHHII",
            w % 256, h % 256,   # 256 would be written as 0
            16,                 # bColorCount
            0,                  # bReserved
            1,                  # wPlanes
            4,                  # wBitCount
            len(data),
            offset)
        offset += len(data)
    for data in images:
        out += data
    return bytes(out)


# ---------------------------------------------------------------- PNG

def _png_chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def encode_png(width, height, rgba_rows, alpha=True):
    """PNG bytes from rows of (r, g, b, a) tuples (or (r, g, b) if not alpha)."""
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)                   # filter type: none
        for px in row:
            raw += bytes(px)
    colour_type = 6 if alpha else 2
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n"
            + _png_chunk(b"IHDR", ihdr)
            + _png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _png_chunk(b"IEND", b""))


def grid_rgba(grid):
    rows = []
    for row in grid:
        out = []
        for px in row:
            if px is TRANSPARENT:
                out.append((0, 0, 0, 0))
            else:
                out.append(PALETTE[px] + (255,))
        rows.append(out)
    return rows


def build_png(grid):
    return encode_png(len(grid[0]), len(grid), grid_rgba(grid))


def enlarge(grids, size):
    """The picture at size x size pixels, each pixel of a grid made a square of pixels.

    Taken from the largest grid whose size divides the wanted one, so that every pixel of
    the drawing becomes a square of the same size: 48 from 16, 64, 128 and 256 from 32.
    """
    for grid in sorted(grids, key=len, reverse=True):
        if size % len(grid) == 0:
            scale = size // len(grid)
            return [[px for px in row for _ in range(scale)]
                    for row in grid for _ in range(scale)]
    raise GridError("no grid divides the size %d" % size)


def parse_sized_output(text):
    """SIZE=PATH of --png, as (size, path)."""
    size, sep, path = text.partition("=")
    if not sep or not size.isdigit() or not path:
        raise argparse.ArgumentTypeError("expected SIZE=PATH, got %r" % text)
    return int(size), path


# ------------------------------------------------------------ preview

PREVIEW_SCALE = 8
PREVIEW_MARGIN = 16
_CHECK_LIGHT = (176, 176, 176)
_CHECK_DARK = (152, 152, 152)
_FRAME = (112, 112, 112)


def build_preview(grids, scale=PREVIEW_SCALE):
    """Every grid enlarged side by side, with actual-size copies beneath.

    Transparent pixels show the grey chequer background.
    """
    m = PREVIEW_MARGIN
    big_w = sum(len(g[0]) * scale for g in grids) + m * (len(grids) + 1)
    big_h = max(len(g) * scale for g in grids)
    small_h = max(len(g) for g in grids)
    width = big_w
    height = m + big_h + m + small_h + m

    def background(x, y):
        return _CHECK_LIGHT if ((x // 8) + (y // 8)) % 2 == 0 else _CHECK_DARK

    canvas = [[background(x, y) for x in range(width)] for y in range(height)]

    def blit(grid, ox, oy, s):
        for y, row in enumerate(grid):
            for x, px in enumerate(row):
                if px is TRANSPARENT:
                    continue
                colour = PALETTE[px]
                for dy in range(s):
                    line = canvas[oy + y * s + dy]
                    for dx in range(s):
                        line[ox + x * s + dx] = colour

    def frame(ox, oy, w, h):
        for x in range(ox - 1, ox + w + 1):
            canvas[oy - 1][x] = _FRAME
            canvas[oy + h][x] = _FRAME
        for y in range(oy - 1, oy + h + 1):
            canvas[y][ox - 1] = _FRAME
            canvas[y][ox + w] = _FRAME

    x = m
    for g in grids:
        gw, gh = len(g[0]), len(g)
        frame(x, m, gw * scale, gh * scale)
        blit(g, x, m, scale)
        blit(g, x, m + big_h + m, 1)
        x += gw * scale + m

    return encode_png(width, height, canvas, alpha=False)


# ------------------------------------------------------- C++ pixels

def build_pixels_header(grids):
    """A C++ header with each grid as 32-bit 0xAARRGGBB pixels, row by row.

    A program can make its window icon from these without decoding an image file.
    """
    out = ["// Generated by app/icon/make_icon.py from the icon's grids; do not edit.",
           "#pragma once", "", "#include <cstdint>", "", "namespace vavize_icon {", ""]
    for grid in grids:
        size = len(grid)
        out.append("inline constexpr int kSize%d = %d;" % (size, size))
        out.append("inline constexpr std::uint32_t kPixels%d[%d * %d] = {"
                   % (size, size, size))
        for row in grid_rgba(grid):
            out.append("    " + " ".join("0x%02X%02X%02X%02Xu," % (a, r, g, b)
                                         for r, g, b, a in row))
        out.append("};")
        out.append("")
    out.append("}  // namespace vavize_icon")
    return ("\n".join(out) + "\n").encode("ascii")


# --------------------------------------------------------------- main

def _write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv=None):
    ap = argparse.ArgumentParser(
        description="Build the program icon (.ico and PNGs) from text grids.")
    ap.add_argument("--ico", required=True, help="output .ico (32 and 16 px)")
    ap.add_argument("--png32", required=True, help="output 32x32 RGBA PNG")
    ap.add_argument("--png16", required=True, help="output 16x16 RGBA PNG")
    ap.add_argument("--preview", help="output enlarged preview PNG")
    ap.add_argument("--png", action="append", default=[], type=parse_sized_output,
                    metavar="SIZE=PATH",
                    help="output an enlarged RGBA PNG of SIZE x SIZE (repeatable)")
    ap.add_argument("--pixels", help="output C++ header of both images' pixels")
    ap.add_argument("grid32", help="32x32 text grid")
    ap.add_argument("grid16", help="16x16 text grid")
    args = ap.parse_args(argv)

    try:
        g32 = load_grid(args.grid32, 32)
        g16 = load_grid(args.grid16, 16)
    except GridError as e:
        print("make_icon: error: %s" % e, file=sys.stderr)
        return 1

    try:
        enlarged = [(path, enlarge([g32, g16], size)) for size, path in args.png]
    except GridError as e:
        print("make_icon: error: %s" % e, file=sys.stderr)
        return 1

    try:
        _write(args.ico, build_ico([g32, g16]))
        _write(args.png32, build_png(g32))
        _write(args.png16, build_png(g16))
        for path, grid in enlarged:
            _write(path, build_png(grid))
        if args.preview:
            _write(args.preview, build_preview([g32, g16]))
        if args.pixels:
            _write(args.pixels, build_pixels_header([g32, g16]))
    except OSError as e:
        print("make_icon: error: cannot write %s: %s"
              % (e.filename, e.strerror), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
