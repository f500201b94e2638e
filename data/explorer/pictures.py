#!/usr/bin/env python3
"""The explorer's pictures: 16 by 16 drawings on white, written as 24-bit BMP files named <number>.bmp
into the folder given. Each picture is a list of shapes: ('box', x0, y0, x1, y1, colour) filled,
('frame', x0, y0, x1, y1, colour) outlined, ('line', x0, y0, x1, y1, colour); y grows downwards."""
import os
import struct
import sys

INK, BLUE, RED, GREEN, GREY, YELLOW = (0, 0, 0), (0, 70, 200), (200, 30, 30), (20, 140, 40), (130, 130, 130), (230, 190, 0)

def stack(colour):  # sheets of a layer pile
    return [('box', 2, 9, 13, 11, colour), ('box', 2, 6, 13, 8, GREY), ('box', 2, 3, 13, 5, GREY)]

def dashes(colour):
    return [('line', 1, 8, 4, 8, colour), ('line', 6, 8, 9, 8, colour), ('line', 11, 8, 14, 8, colour)]

def letter_a(colour):
    return [('line', 3, 13, 7, 2, colour), ('line', 7, 2, 11, 13, colour), ('line', 5, 9, 9, 9, colour)]

def axes(colour):
    return [('line', 3, 12, 13, 12, colour), ('line', 3, 12, 3, 2, colour), ('box', 2, 11, 4, 13, colour)]

def eye(colour):
    return [('frame', 2, 5, 13, 10, colour), ('box', 6, 6, 9, 9, colour)]

def sheet(colour):
    return [('frame', 2, 2, 13, 13, colour), ('box', 4, 4, 11, 8, colour)]

def block(colour):
    return [('frame', 2, 2, 13, 13, colour), ('line', 2, 2, 13, 13, colour), ('line', 13, 2, 2, 13, colour)]

def dimension(colour):
    return [('line', 2, 4, 2, 12, colour), ('line', 13, 4, 13, 12, colour), ('line', 2, 8, 13, 8, colour),
            ('line', 3, 7, 3, 9, colour), ('line', 12, 7, 12, 9, colour)]

def reference(colour):
    return [('frame', 2, 2, 10, 10, colour), ('frame', 5, 5, 13, 13, colour)]

def arrow(dx, dy):  # a view direction: a box seen from that side
    cx, cy = 8 + 4 * dx, 8 + 4 * dy
    return [('frame', 4, 4, 11, 11, INK), ('box', min(cx, 8) - 1, min(cy, 8) - 1, max(cx, 8) + 1, max(cy, 8) + 1, BLUE)]

PICTURES = {
    10032: stack(BLUE), 10033: stack(RED),          # layers
    10034: dashes(INK), 10035: dashes(RED),        # linetypes
    10036: letter_a(INK), 10037: letter_a(RED),    # text styles
    10038: axes(INK), 10039: axes(RED),            # coordinate systems
    10040: eye(INK), 10041: eye(RED),              # views
    10024: sheet(GREEN), 10023: sheet(RED),        # layouts
    10042: block(INK), 10043: block(RED),          # blocks
    10044: dimension(INK), 10045: dimension(RED),  # dimension styles
    41108: reference(BLUE), 41109: reference(RED), # external references
    10164: arrow(0, -1), 10165: arrow(0, 1), 10166: arrow(1, 0),   # top, front, right side
    10167: arrow(-1, 0), 10168: arrow(0, -1) + [('line', 4, 4, 11, 11, GREY)], 10169: arrow(0, 1) + [('line', 4, 11, 11, 4, GREY)],
}

def paint(shapes):
    px = [[(255, 255, 255)] * 16 for _ in range(16)]
    def put(x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            px[y][x] = c
    for kind, x0, y0, x1, y1, c in shapes:
        if kind == 'box':
            for y in range(min(y0, y1), max(y0, y1) + 1):
                for x in range(min(x0, x1), max(x0, x1) + 1):
                    put(x, y, c)
        elif kind == 'frame':
            for x in range(x0, x1 + 1):
                put(x, y0, c); put(x, y1, c)
            for y in range(y0, y1 + 1):
                put(x0, y, c); put(x1, y, c)
        else:
            n = max(abs(x1 - x0), abs(y1 - y0), 1)
            for i in range(n + 1):
                put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)
    return px

def bmp(px):
    rows = b''.join(bytes(v for (r, g, b) in row for v in (b, g, r)) for row in reversed(px))
    header = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(rows), 0, 0, 54) + header + rows

if __name__ == '__main__':
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for number, shapes in PICTURES.items():
        with open(os.path.join(out, '%d.bmp' % number), 'wb') as f:
            f.write(bmp(paint(shapes)))
