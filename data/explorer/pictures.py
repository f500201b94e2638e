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
    10163: [('frame', 3, 3, 12, 12, GREEN), ('line', 3, 8, 12, 8, GREEN), ('line', 8, 3, 8, 12, GREEN)],  # the world
    10164: arrow(0, -1), 10165: arrow(0, 1), 10166: arrow(1, 0),   # top, front, right side
    10167: arrow(-1, 0), 10168: arrow(0, -1) + [('line', 4, 4, 11, 11, GREY)], 10169: arrow(0, 1) + [('line', 4, 11, 11, 4, GREY)],
}

# The layer lists' pictures, 15 by 15: the states of a layer and the lineweight classes.
def bulb(colour):
    return [('box', 5, 2, 9, 8, colour), ('frame', 4, 1, 10, 9, INK), ('box', 6, 10, 8, 12, GREY)]

def lock(closed):
    shackle = [('line', 4, 6, 4, 2, INK), ('line', 4, 2, 10, 2, INK), ('line', 10, 2, 10, 6 if closed else 3, INK)]
    return shackle + [('box', 3, 7, 11, 13, YELLOW if closed else GREY), ('frame', 3, 7, 11, 13, INK)]

def flake():
    return [('line', 7, 1, 7, 13, BLUE), ('line', 1, 7, 13, 7, BLUE), ('line', 3, 3, 11, 11, BLUE), ('line', 11, 3, 3, 11, BLUE)]

def sun():
    return [('box', 5, 5, 9, 9, YELLOW), ('line', 7, 1, 7, 3, YELLOW), ('line', 7, 11, 7, 13, YELLOW),
            ('line', 1, 7, 3, 7, YELLOW), ('line', 11, 7, 13, 7, YELLOW)]

def small_sheet(inner):  # a viewport on a sheet with a small state picture
    return [('frame', 1, 1, 13, 13, INK)] + [(k, (x0 + 3) // 2 + 3, (y0 + 3) // 2 + 3, (x1 + 3) // 2 + 3, (y1 + 3) // 2 + 3, c)
                                             for k, x0, y0, x1, y1, c in inner]

def printer(plots):
    shapes = [('frame', 2, 5, 12, 10, INK), ('box', 4, 2, 10, 5, (255, 255, 255)), ('frame', 4, 2, 10, 5, INK),
              ('box', 4, 10, 10, 13, GREY)]
    return shapes + ([] if plots else [('line', 1, 13, 13, 1, RED)])

def weight(n):
    return [('box', 1, 7 - (n // 2), 13, 7 - (n // 2) + n, INK)]

LAYER_PICTURES = {
    25106: bulb(GREY), 25105: bulb(YELLOW), 25109: lock(True), 25110: lock(False), 25107: flake(), 25108: sun(),
    25113: [('line', 3, 7, 11, 7, GREY)], 25111: small_sheet(flake()), 25112: small_sheet(sun()),
    25121: [('line', 4, 4, 10, 10, GREY), ('line', 10, 4, 4, 10, GREY)],
    25119: small_sheet(flake()) + [('box', 10, 1, 13, 4, GREEN)], 25120: small_sheet(sun()) + [('box', 10, 1, 13, 4, GREEN)],
    25117: printer(False), 25116: printer(True),
}
for n in range(8):
    LAYER_PICTURES[10180 + n] = weight(n + 1)
# The layer-state edit list's mark of the state's current layer: a tick.
LAYER_PICTURES[10046] = [('line', 2, 7, 5, 10, GREEN), ('line', 5, 10, 12, 3, GREEN), ('line', 2, 8, 5, 11, GREEN),
                         ('line', 5, 11, 12, 4, GREEN)]

# A text style's flags: a box, ticked when the flag is set.
LAYER_PICTURES[25115] = [('frame', 3, 3, 11, 11, GREY)]
LAYER_PICTURES[25114] = [('frame', 3, 3, 11, 11, GREY), ('line', 5, 7, 7, 9, INK), ('line', 7, 9, 10, 5, INK)]

# The record lists' pictures, 15 by 15: tree branches, the edit button and the reference kinds.
def kind_sheet(colour, mark):
    return [('frame', 2, 1, 12, 13, INK), ('box', 4, 3, 10, 6, colour)] + mark

RECORD_LIST_PICTURES = {
    25122: [('line', 7, 0, 7, 14, GREY), ('line', 7, 7, 14, 7, GREY)],
    25123: [('line', 7, 0, 7, 7, GREY), ('line', 7, 7, 14, 7, GREY)],
    25118: [('frame', 1, 3, 13, 11, INK), ('box', 4, 7, 4, 7, INK), ('box', 7, 7, 7, 7, INK), ('box', 10, 7, 10, 7, INK)],
    41112: kind_sheet(GREY, []),
    41113: kind_sheet(BLUE, [('line', 4, 9, 10, 9, BLUE), ('line', 4, 11, 10, 11, BLUE)]),
    41114: kind_sheet(GREEN, [('box', 4, 8, 10, 11, YELLOW)]),
    41115: kind_sheet(RED, [('line', 4, 9, 10, 11, RED)]),
    41116: kind_sheet(YELLOW, [('line', 4, 11, 10, 9, YELLOW)]),
    41117: kind_sheet(RED, [('box', 4, 9, 10, 11, RED)]),
}

# The drawing of the explorer's tree, 15 by 15.
RECORD_LIST_PICTURES[10031] = [('frame', 2, 1, 12, 13, INK), ('line', 4, 4, 10, 4, BLUE), ('line', 4, 7, 10, 10, BLUE),
                               ('line', 4, 10, 8, 10, BLUE)]

# The toolbars' button strips: 16 by 16 buttons side by side on light grey (192, 192, 192), the colour the
# toolbars take as transparent.
def new_mark(shapes):
    return shapes + [('box', 11, 1, 14, 4, YELLOW)]

def tick():
    return [('line', 2, 8, 6, 12, GREEN), ('line', 6, 12, 13, 3, GREEN), ('line', 2, 9, 6, 13, GREEN)]

def scissors():
    return [('line', 4, 2, 9, 11, INK), ('line', 11, 2, 6, 11, INK), ('frame', 3, 11, 6, 14, INK), ('frame', 9, 11, 12, 14, INK)]

def pages():
    return [('frame', 2, 2, 9, 11, INK), ('box', 6, 5, 13, 14, (255, 255, 255)), ('frame', 6, 5, 13, 14, INK)]

def clipboard():
    return [('box', 3, 3, 12, 14, YELLOW), ('frame', 3, 3, 12, 14, INK), ('box', 6, 1, 9, 4, GREY)]

def cross():
    return [('line', 3, 3, 12, 12, RED), ('line', 12, 3, 3, 12, RED), ('line', 4, 3, 13, 12, RED), ('line', 13, 3, 4, 12, RED)]

def broom():
    return [('line', 12, 1, 6, 9, INK), ('box', 2, 9, 9, 13, YELLOW), ('frame', 2, 9, 9, 13, INK)]

def circle_arrow(colour):
    return [('line', 4, 3, 11, 3, colour), ('line', 11, 3, 12, 10, colour), ('line', 12, 10, 4, 12, colour),
            ('line', 4, 12, 3, 6, colour), ('line', 3, 6, 5, 8, colour), ('line', 3, 6, 1, 8, colour)]

def grid():
    return [('frame', 2, 2, 6, 6, INK), ('frame', 9, 2, 13, 6, INK), ('frame', 2, 9, 6, 13, INK), ('frame', 9, 9, 13, 13, INK)]

def rows():
    return [('line', 2, 3, 13, 3, INK), ('line', 2, 7, 13, 7, INK), ('line', 2, 11, 13, 11, INK)]

def question():
    return [('line', 5, 4, 7, 2, BLUE), ('line', 7, 2, 10, 4, BLUE), ('line', 10, 4, 8, 8, BLUE), ('line', 8, 8, 8, 10, BLUE),
            ('box', 7, 12, 8, 13, BLUE)]

TOOLBAR_STRIPS = {
    # main: new, current, cut, copy, paste, delete, purge, regenerate all, regeneration mode
    6050: [new_mark(sheet(INK)), tick(), scissors(), pages(), clipboard(), cross(), broom(), circle_arrow(BLUE),
           circle_arrow(GREEN)],
    # blocks: thumbnails, list, insert, insert from file, write, edit in place
    1342: [grid(), rows(), block(INK) + [('box', 11, 11, 14, 14, GREEN)], block(INK) + [('frame', 9, 9, 14, 14, BLUE)],
           block(INK) + [('box', 1, 11, 4, 14, RED)], block(BLUE)],
    # references: thumbnails, list, attach selected, attach, manager, image
    1442: [grid(), rows(), reference(GREEN), new_mark(reference(BLUE)), reference(INK) + rows(), sheet(YELLOW)],
    10113: [eye(BLUE) + [('box', 11, 1, 14, 4, YELLOW)]],
    1085: [question()],
}

def paint_strip(images):
    strip = [[] for _ in range(16)]
    for shapes in images:
        px = paint(shapes, 16, (192, 192, 192))
        for y in range(16):
            strip[y] += px[y]
    return strip

def paint(shapes, size=16, background=(255, 255, 255)):
    px = [[background] * size for _ in range(size)]
    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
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
    size, width = len(px), len(px[0])
    pad = b'\0' * ((4 - width * 3 % 4) % 4)
    rows = b''.join(bytes(v for (r, g, b) in row for v in (b, g, r)) + pad for row in reversed(px))
    header = struct.pack('<IiiHHIIiiII', 40, width, size, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(rows), 0, 0, 54) + header + rows

if __name__ == '__main__':
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for number, shapes in PICTURES.items():
        with open(os.path.join(out, '%d.bmp' % number), 'wb') as f:
            f.write(bmp(paint(shapes)))
    for number, shapes in LAYER_PICTURES.items():
        with open(os.path.join(out, '%d.bmp' % number), 'wb') as f:
            f.write(bmp(paint(shapes, 15)))
    for number, shapes in RECORD_LIST_PICTURES.items():
        with open(os.path.join(out, '%d.bmp' % number), 'wb') as f:
            f.write(bmp(paint(shapes, 15)))
    for number, images in TOOLBAR_STRIPS.items():
        with open(os.path.join(out, '%d.bmp' % number), 'wb') as f:
            f.write(bmp(paint_strip(images)))
