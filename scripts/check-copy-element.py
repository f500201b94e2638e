#!/usr/bin/env python3
"""Compares the entities of the main road's drawing before and after the complete copy of its element
(DXF files written by examples/copy-element.scr): every kind the copy takes along is there twice over."""
import sys
from collections import Counter

import ezdxf

# The kinds copied with the element: its formwork, its cut views and the bars shown in them.
COPIED = ["YLRCFORMWORK", "YLRCCUTVIEW", "YLRCBARREFERENCE", "YLRCBARROWREFERENCE", "YLRCBARCUT",
          "YLRCBARROWCUT", "YLRCFORMWORKCUT2D", "YLSHBARDESCRIPTION", "YLSHBARROWDIMENSION"]


def counts(path):
    return Counter(e.dxftype().upper() for e in ezdxf.readfile(path).modelspace())


def main(source, copied):
    before, after = counts(source), counts(copied)
    failed = False
    for kind in COPIED:
        ok = before[kind] > 0 and after[kind] == 2 * before[kind]
        failed |= not ok
        print(f"{kind}: {before[kind]} -> {after[kind]}{'' if ok else '  (expected twice as many)'}")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check-copy-element.py source.dxf copied.dxf")
    sys.exit(main(sys.argv[1], sys.argv[2]))
