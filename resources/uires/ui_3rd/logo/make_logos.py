#!/usr/bin/env python3
"""Writes the three start-up logos (logo0.png .. logo2.png) next to this file.

Plain shapes on transparent backgrounds, drawn with the standard library
only, so the images can be regenerated anywhere: python3 make_logos.py
"""
import math
import os
import struct
import zlib

W, H = 320, 160


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas():
    return [[0] * (W * 4) for _ in range(H)]


def put(px, x, y, rgb, cover=1.0):
    if 0 <= x < W and 0 <= y < H and cover > 0:
        a = int(255 * min(1.0, cover))
        px[y][x * 4:x * 4 + 4] = [rgb[0], rgb[1], rgb[2], max(a, px[y][x * 4 + 3])]


def disc(px, cx, cy, r, rgb):
    for y in range(int(cy - r - 2), int(cy + r + 2)):
        for x in range(int(cx - r - 2), int(cx + r + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            put(px, x, y, rgb, r - d + 0.5)


def box(px, x0, y0, x1, y1, rgb):
    for y in range(y0, y1):
        for x in range(x0, x1):
            put(px, x, y, rgb)


def logo0():
    # Three overlapping discs: the studio mark.
    px = canvas()
    for i, rgb in enumerate([(214, 64, 52), (240, 170, 40), (52, 120, 200)]):
        disc(px, 110 + i * 50, 80, 44, rgb)
    return px


def logo1():
    # A stepped bar chart in green and grey: the publisher mark.
    px = canvas()
    for i in range(6):
        h = 20 + i * 18
        box(px, 60 + i * 36, 140 - h, 88 + i * 36, 140, (40, 160, 90) if i % 2 else (90, 90, 90))
    return px


def logo2():
    # A ring with a diamond inside: the engine mark.
    px = canvas()
    for y in range(H):
        for x in range(W):
            d = math.hypot(x + 0.5 - 160, y + 0.5 - 80)
            put(px, x, y, (60, 60, 150), 1.0 - abs(d - 62) / 8.0)
            if abs(x + 0.5 - 160) + abs(y + 0.5 - 80) < 40:
                put(px, x, y, (200, 40, 120))
    return px


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for i, make in enumerate([logo0, logo1, logo2]):
        png(os.path.join(here, "logo%d.png" % i), make())
