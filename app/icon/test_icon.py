#!/usr/bin/env python3
"""Checks the program icon built by make_icon.py from icon32.txt/icon16.txt.

Builds everything into a temporary directory, then reads the results back
with decoders written here (independent of the generator) and compares
them pixel by pixel with the text grids.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "make_icon.py")
SOURCES = {32: os.path.join(HERE, "icon32.txt"),
           16: os.path.join(HERE, "icon16.txt")}

# The larger PNGs: size -> (the grid they are drawn from, pixels per grid pixel).
LARGE = {48: (16, 3), 64: (32, 2), 128: (32, 4), 256: (32, 8)}

STANDARD_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def read_source(path):
    """Grid rows as lists of palette indices, None for transparent."""
    rows = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip()
            if not line or line.startswith("#"):
                continue
            rows.append([None if c == "." else int(c, 16) for c in line])
    return rows


def run_generator(args):
    return subprocess.run([sys.executable, GENERATOR] + args,
                          capture_output=True, text=True)


# ------------------------------------------------------------ decoders

def decode_png(data):
    """(width, height, rows of RGBA tuples) for 8-bit RGB/RGBA PNGs."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos = 8
    idat = b""
    ihdr = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, "bad CRC"
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, ctype, comp, filt, interlace = ihdr
    assert (depth, comp, filt, interlace) == (8, 0, 0, 0)
    assert ctype in (2, 6)
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    assert len(raw) == height * (stride + 1)
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
            else:
                assert ftype == 0, "bad filter type"
        rows.append([tuple(line[x * bpp:(x + 1) * bpp]) + (() if bpp == 4 else (255,))
                     for x in range(width)])
        prev = line
    return width, height, rows


def parse_ico(data):
    """List of dicts, one per image, with header fields and decoded pixels."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = []
    end = 6 + 16 * count
    for i in range(count):
        (w, h, colours, res, planes, bitcount, size,
         offset) = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        blob = data[offset:offset + size]
        assert len(blob) == size, "image data runs past end of file"
        hdr = struct.unpack("<IiiHHIIiiII", blob[:40])
        bw, bh = hdr[1], hdr[2] // 2
        palette = [(blob[40 + 4 * k + 2], blob[40 + 4 * k + 1], blob[40 + 4 * k])
                   for k in range(16)]
        reserved_bytes = [blob[40 + 4 * k + 3] for k in range(16)]
        xor_stride = ((bw * 4 + 31) // 32) * 4
        and_stride = ((bw + 31) // 32) * 4
        xor_at = 40 + 64
        and_at = xor_at + xor_stride * bh
        pixels = []
        for y in range(bh):
            src_row = bh - 1 - y               # stored bottom-up
            xr = blob[xor_at + src_row * xor_stride:][:xor_stride]
            ar = blob[and_at + src_row * and_stride:][:and_stride]
            row = []
            for x in range(bw):
                nib = (xr[x // 2] >> 4) if x % 2 == 0 else (xr[x // 2] & 15)
                masked = (ar[x // 8] >> (7 - x % 8)) & 1
                row.append((nib, masked))
            pixels.append(row)
        images.append(dict(
            entry=(w, h, colours, res, planes, bitcount),
            size=size, offset=offset, header=hdr, palette=palette,
            palette_reserved=reserved_bytes, pixels=pixels,
            expected_size=40 + 64 + xor_stride * bh + and_stride * bh,
            image_bytes=xor_stride * bh + and_stride * bh))
        end = max(end, offset + size)
    assert end == len(data), "trailing or missing bytes in icon file"
    return images


# --------------------------------------------------------------- tests

class GeneratedIconTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vz_icon_test_")
        cls.ico = os.path.join(cls.tmp, "vavize.ico")
        cls.png = {32: os.path.join(cls.tmp, "vavize-32.png"),
                   16: os.path.join(cls.tmp, "vavize-16.png")}
        cls.preview = os.path.join(cls.tmp, "preview.png")
        cls.large = {n: os.path.join(cls.tmp, "vavize-%d.png" % n) for n in LARGE}
        r = run_generator(["--ico", cls.ico, "--png32", cls.png[32],
                           "--png16", cls.png[16], "--preview", cls.preview]
                          + [a for n, p in cls.large.items() for a in ("--png", "%d=%s" % (n, p))]
                          + [SOURCES[32], SOURCES[16]])
        if r.returncode != 0:
            raise AssertionError("make_icon.py failed:\n" + r.stderr)
        cls.source = {n: read_source(p) for n, p in SOURCES.items()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_ico_holds_two_4bit_images_matching_the_grids(self):
        with open(self.ico, "rb") as f:
            images = parse_ico(f.read())
        self.assertEqual([im["entry"][:2] for im in images], [(32, 32), (16, 16)])
        for im in images:
            size = im["entry"][0]
            with self.subTest(size=size):
                # ICONDIRENTRY: 16 colours, 1 plane, 4 bits per pixel
                self.assertEqual(im["entry"][2:], (16, 0, 1, 4))
                (bi_size, bw, bh, planes, bitcount, compression,
                 image_size, _, _, clr_used, _) = im["header"]
                self.assertEqual((bi_size, bw, bh, planes, bitcount, compression),
                                 (40, size, 2 * size, 1, 4, 0))
                self.assertIn(clr_used, (0, 16))
                self.assertIn(image_size, (0, im["image_bytes"]))
                self.assertEqual(im["size"], im["expected_size"])
                self.assertEqual(im["palette"], STANDARD_PALETTE)
                self.assertEqual(im["palette_reserved"], [0] * 16)
                src = self.source[size]
                for y in range(size):
                    for x in range(size):
                        want = src[y][x]
                        got = im["pixels"][y][x]
                        expect = (0, 1) if want is None else (want, 0)
                        if got != expect:
                            self.fail("pixel (%d,%d): (index, mask) %r, expected %r"
                                      % (x, y, got, expect))

    def test_pngs_match_the_grids(self):
        for size in (32, 16):
            with self.subTest(size=size):
                with open(self.png[size], "rb") as f:
                    w, h, rows = decode_png(f.read())
                self.assertEqual((w, h), (size, size))
                src = self.source[size]
                self.assertEqual(len(src), size)
                for y in range(size):
                    for x in range(size):
                        idx = src[y][x]
                        r, g, b, a = rows[y][x]
                        if idx is None:
                            self.assertEqual(a, 0, "pixel (%d,%d)" % (x, y))
                        else:
                            self.assertEqual((r, g, b, a),
                                             STANDARD_PALETTE[idx] + (255,),
                                             "pixel (%d,%d)" % (x, y))

    def test_large_pngs_are_the_drawing_enlarged(self):
        for size, (grid, scale) in LARGE.items():
            with self.subTest(size=size):
                with open(self.large[size], "rb") as f:
                    w, h, rows = decode_png(f.read())
                self.assertEqual((w, h), (size, size))
                src = self.source[grid]
                for y in range(size):
                    for x in range(size):
                        idx = src[y // scale][x // scale]
                        want = (0, 0, 0, 0) if idx is None else STANDARD_PALETTE[idx] + (255,)
                        got = rows[y][x] if idx is not None else (0, 0, 0, rows[y][x][3])
                        if got != want:
                            self.fail("pixel (%d,%d): %r, expected %r" % (x, y, got, want))

    def test_a_size_no_grid_divides_is_refused(self):
        out = os.path.join(self.tmp, "odd")
        r = run_generator(["--ico", out + ".ico", "--png32", out + "32.png",
                           "--png16", out + "16.png", "--png", "40=" + out + "40.png",
                           SOURCES[32], SOURCES[16]])
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("no grid divides the size 40", r.stderr)
        self.assertFalse(os.path.exists(out + ".ico"))

    def test_preview_is_a_readable_enlargement(self):
        with open(self.preview, "rb") as f:
            w, h, _ = decode_png(f.read())
        self.assertGreaterEqual(w, (32 + 16) * 4)
        self.assertGreaterEqual(h, 32 * 4)

    @unittest.skipUnless(shutil.which("icotool"), "icotool not installed")
    def test_icotool_lists_both_images(self):
        r = subprocess.run(["icotool", "-l", self.ico],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        found = []
        for line in r.stdout.splitlines():
            fields = dict(part.split("=", 1) for part in line.split()
                          if "=" in part)
            found.append((fields.get("--width"), fields.get("--height"),
                          fields.get("--bit-depth")))
        self.assertEqual(sorted(found), sorted([("32", "32", "4"), ("16", "16", "4")]))

    def test_malformed_grids_are_rejected(self):
        good16 = SOURCES[16]
        rows = ["." * 32] * 32
        cases = {
            "short row": (rows[:5] + ["." * 31] + rows[6:], "expected 32"),
            "too few rows": (rows[:31], "expected 32"),
            "unknown char": (rows[:3] + ["." * 10 + "x" + "." * 21] + rows[4:],
                             "unknown pixel character"),
        }
        for name, (grid, message) in cases.items():
            with self.subTest(name):
                bad = os.path.join(self.tmp, "bad.txt")
                with open(bad, "w") as f:
                    f.write("\n".join(grid) + "\n")
                out = os.path.join(self.tmp, "bad")
                r = run_generator(["--ico", out + ".ico", "--png32", out + "32.png",
                                   "--png16", out + "16.png", bad, good16])
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, r.stderr)
                self.assertIn("bad.txt", r.stderr)
                self.assertNotIn("Traceback", r.stderr)
                self.assertFalse(os.path.exists(out + ".ico"))


if __name__ == "__main__":
    unittest.main()
