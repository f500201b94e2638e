#!/usr/bin/env python3
"""Compares the front page's pictures (docs/images/) with the ones the main job drew just now:
  check-doc-images.py <images folder> <run folder>
Each picture must have the same size, and no more than 0.5 % of its pixels may differ by more than 48 in
any channel, so that the pictures cannot drift from what the program draws. The main job's snapshots of
windows that the front page names (SNAPSHOTS) must be pictures of one: a PNG of a window's size that shows
more than a plain fill, each unlike the others."""
import os
import struct
import sys
import zlib

PICTURES = {  # docs/images name: where the main job leaves it in its scratch folder
    "place-bar.png": "place-bar.png",
    "cut-view.png": "cut-view.png",
    "bar-table.png": "bar-table.png",
    "road-plot.png": "road-plot.png",
}

SNAPSHOTS = [  # where the main job leaves them in its scratch folder
    "snapshots/explorer-layers.png",
    "snapshots/explorer-blocks.png",
]
SMALLEST_WINDOW = (320, 200)


def read_png(path):
    """8-bit, non-interlaced grey, RGB or RGBA PNG (what cairo writes): width, height, channels, rows."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, head = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError(f"{path}: truncated chunk {kind!r}")
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if head is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = head
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not read here")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != (stride + 1) * height:
        raise ValueError(f"{path}: {len(raw)} bytes of pixels for {width} x {height}")
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prior))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prior[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = prior[i], prior[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"{path}: filter {kind} in row {y}")
        rows.append(bytes(line))
        prior = line
    return width, height, channels, rows


def differing_share(a, b):
    wa, ha, ca, ra = a
    wb, hb, cb, rb = b
    if (wa, ha, ca) != (wb, hb, cb):
        return None
    differing = 0
    for la, lb in zip(ra, rb):
        if la == lb:
            continue
        for x in range(0, len(la), ca):
            if any(abs(la[x + k] - lb[x + k]) > 48 for k in range(ca)):
                differing += 1
    return differing / float(wa * ha)


def main():
    images, run = sys.argv[1], sys.argv[2]
    failures = 0
    for name, made in PICTURES.items():
        try:
            kept, now = read_png(os.path.join(images, name)), read_png(os.path.join(run, made))
        except (OSError, ValueError, zlib.error) as e:
            print(f"{name}: {e}")
            failures += 1
            continue
        share = differing_share(kept, now)
        if share is None:
            print(f"{name}: {kept[0]} x {kept[1]} kept, {now[0]} x {now[1]} drawn now")
            failures += 1
        elif share > 0.005:
            print(f"{name}: {share:.2%} of the pixels differ from what the program draws now")
            failures += 1
        else:
            print(f"{name}: as drawn now ({share:.3%} of the pixels differ)")
    if failures:
        print("Renew them with: bash scripts/run.sh --update-docs")
    failures += check_snapshots(run)
    return 1 if failures else 0


def check_snapshots(run):
    failures, seen = 0, {}
    for name in SNAPSHOTS:
        try:
            width, height, channels, rows = read_png(os.path.join(run, name))
        except (OSError, ValueError, zlib.error) as e:
            print(f"{name}: {e}")
            failures += 1
            continue
        colours = {row[x:x + channels] for row in rows for x in range(0, len(row), channels)}
        if width < SMALLEST_WINDOW[0] or height < SMALLEST_WINDOW[1]:
            print(f"{name}: {width} x {height}, smaller than a window")
            failures += 1
        elif len(colours) < 3:
            print(f"{name}: {len(colours)} colour(s), a plain fill")
            failures += 1
        elif rows in seen.values():
            print(f"{name}: the same picture as {[n for n, r in seen.items() if r == rows][0]}")
            failures += 1
        else:
            print(f"{name}: {width} x {height}, {len(colours)} colours")
        seen[name] = rows
    return failures


if __name__ == "__main__":
    sys.exit(main())
