"""Reads the first sheet of a workbook with openpyxl: what the spreadsheet back ends wrote into it, as a
dictionary (dump) or as a listing of one line per fact, stable for golden files (listing).

dump_book.py <workbook>: prints the listing."""
import sys

import openpyxl


def side(border_side):
    if border_side is None or border_side.style is None:
        return None
    color = border_side.color
    rgb = None
    if color is not None and color.type == "rgb":
        rgb = color.rgb
    return (border_side.style, rgb)


def dump(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            b = c.border
            a = c.alignment
            cells[c.coordinate] = {
                "value": c.value,
                "type": c.data_type,
                "borders": tuple(side(s) for s in (b.left, b.top, b.right, b.bottom)),
                "diagonal": (side(b.diagonal), bool(b.diagonalDown), bool(b.diagonalUp)),
                "align": (a.horizontal, a.vertical, bool(a.wrap_text)),
                "format": c.number_format,
            }
    return {
        "cells": cells,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: round(d.width, 6) for k, d in ws.column_dimensions.items() if d.width},
        "heights": {k: round(d.height, 6) for k, d in ws.row_dimensions.items() if d.height},
        "paper": ws.page_setup.paperSize,
        "orientation": ws.page_setup.orientation,
        "margins": tuple(round(float(getattr(ws.page_margins, m)), 6)
                         for m in ("left", "right", "top", "bottom", "header", "footer")),
        "row_breaks": sorted(b.id for b in ws.row_breaks.brk),
        "column_breaks": sorted(b.id for b in ws.col_breaks.brk),
    }


def listing(book):
    """Page, breaks, sizes and merges first, then each cell in sheet order: its value and type (and its
    number format in brackets when it has one), the styles of its left, top, right and bottom borders (with
    the colour when it is not automatic) and its alignment."""
    lines = [f"paper {book['paper']} {book['orientation']}",
             "margins " + " ".join(f"{m:g}" for m in book["margins"]),
             "row breaks " + " ".join(str(b) for b in book["row_breaks"]),
             "column breaks " + " ".join(str(b) for b in book["column_breaks"]),
             "widths " + " ".join(f"{k}={v:g}" for k, v in sorted(book["widths"].items())),
             "heights " + " ".join(f"{k}={v:g}" for k, v in sorted(book["heights"].items())),
             "merges " + " ".join(book["merges"])]

    def edge(s):
        return "-" if s is None else s[0] + ("" if s[1] is None else "#" + s[1])

    for name, c in book["cells"].items():
        value = "" if c["value"] is None else repr(c["value"])
        if c.get("format", "General") != "General":
            value += " [" + c["format"] + "]"
        h, v, wrap = c["align"]
        lines.append(f"{name} {c['type']} {value} | {' '.join(edge(s) for s in c['borders'])} | "
                     f"{h or '-'} {v or '-'}{' wrap' if wrap else ''}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(listing(dump(sys.argv[1])))
