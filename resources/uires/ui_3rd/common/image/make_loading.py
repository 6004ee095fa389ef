#!/usr/bin/env python3
"""Writes the loading spinner (loading.png) next to this file.

Twelve round dots on a ring, fading from opaque white to faint, on a
transparent background, drawn with the logo script's helpers (standard
library only): python3 make_loading.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "logo"))
import make_logos as draw  # noqa: E402

SIZE = 200
DOTS = 12
RING = 70      # ring radius
DOT = 14       # dot radius


def main():
    draw.W = draw.H = SIZE
    px = draw.canvas()
    for i in range(DOTS):
        a = 2 * math.pi * i / DOTS
        cx, cy = SIZE / 2 + RING * math.sin(a), SIZE / 2 - RING * math.cos(a)
        fade = (255 - i * 200 // DOTS) / 255
        for y in range(int(cy - DOT - 2), int(cy + DOT + 2)):
            for x in range(int(cx - DOT - 2), int(cx + DOT + 2)):
                cover = min(1.0, DOT - math.hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5)
                draw.put(px, x, y, (255, 255, 255), cover * fade)
    draw.png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "loading.png"), px)


if __name__ == "__main__":
    main()
