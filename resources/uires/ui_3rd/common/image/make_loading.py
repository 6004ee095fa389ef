#!/usr/bin/env python3
"""Writes the loading spinner (loading.png) next to this file.

Twelve round dots on a ring, fading from opaque white to faint, on a
transparent background, drawn with the standard library only, so the image
can be regenerated anywhere: python3 make_loading.py
"""
import math
import os
import struct
import zlib

SIZE = 200
DOTS = 12
RING = 70      # ring radius
DOT = 14       # dot radius


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    pixels = [[0] * (SIZE * 4) for _ in range(SIZE)]
    c = SIZE / 2
    for i in range(DOTS):
        a = 2 * math.pi * i / DOTS
        cx, cy = c + RING * math.sin(a), c - RING * math.cos(a)
        alpha = 255 - i * 200 // DOTS
        for y in range(int(cy - DOT - 1), int(cy + DOT + 2)):
            for x in range(int(cx - DOT - 1), int(cx + DOT + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = max(0.0, min(1.0, DOT + 0.5 - d))
                if cover <= 0:
                    continue
                p = pixels[y]
                p[x * 4:x * 4 + 4] = [255, 255, 255, int(alpha * cover)]
    png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "loading.png"), pixels)


if __name__ == "__main__":
    main()
