#!/usr/bin/env python3
"""Draws the reference manager's bitmaps into the folder given: 10017.bmp (the view bar's two 16-pixel
images: list, tree) and 10020.bmp (the tree's six: drawing, reference with nested ones, reference,
unloaded, not found, none). Magenta is the transparent colour."""
import os
import struct
import sys

MAGENTA = (255, 0, 255)
INK = (40, 40, 40)
PAPER = (255, 255, 255)
BLUE = (30, 90, 200)
GREY = (150, 150, 150)
RED = (200, 30, 30)


def blank(count):
    return [[MAGENTA] * (16 * count) for _ in range(16)]


def rect(img, index, x0, y0, x1, y1, colour, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = y in (y0, y1) or x in (x0, x1)
            if edge or fill:
                img[y][16 * index + x] = colour if edge else fill


def line(img, index, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        img[y][16 * index + x] = colour


def sheet(img, index, colour):
    rect(img, index, 3, 1, 12, 14, colour, PAPER)
    for y in (4, 7, 10):
        line(img, index, 5, y, 10, y, colour)


def write(path, img):
    height, width = len(img), len(img[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):
        data = bytearray()
        for r, g, b in row:
            data += bytes((b, g, r))
        pixels += data + b"\0" * (stride - len(data))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    bar = blank(2)
    for y in (3, 7, 11):  # list: rows
        rect(bar, 0, 2, y, 3, y + 1, INK, INK)
        line(bar, 0, 6, y, 13, y, INK)
    rect(bar, 1, 1, 1, 5, 4, INK, BLUE)  # tree: a root and two children
    line(bar, 1, 3, 5, 3, 12, INK)
    for y in (8, 12):
        line(bar, 1, 3, y, 7, y, INK)
        rect(bar, 1, 8, y - 2, 12, y + 1, INK, PAPER)
    write(os.path.join(folder, "10017.bmp"), bar)

    tree = blank(6)
    sheet(tree, 0, INK)                      # the drawing
    sheet(tree, 1, BLUE)                     # a reference with nested ones
    rect(tree, 1, 9, 9, 14, 14, BLUE, BLUE)
    sheet(tree, 2, BLUE)                     # a reference
    sheet(tree, 3, GREY)                     # unloaded
    sheet(tree, 4, INK)                      # not found: crossed
    line(tree, 4, 2, 2, 13, 13, RED)
    line(tree, 4, 13, 2, 2, 13, RED)
    rect(tree, 5, 4, 7, 11, 8, GREY, GREY)   # none
    write(os.path.join(folder, "10020.bmp"), tree)


if __name__ == "__main__":
    main(sys.argv[1])
