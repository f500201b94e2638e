"""Checks the bar schedule the main road exported: every workbook is read with openpyxl and must hold the
same cells; its foot total must equal the sum of its rows' masses (each rounded to grams) and the total
the drawing's table shows (the table exploded to DXF, read with ezdxf); each row's mass per metre must be
the one of its diameter, 7850 kg/m3 to whole grams; every column of the table must have a width of its own
and the masses must be shown with the table's three decimals (a number format "0.000", so that 0.960 reads
as 0.96 and shows as 0.960); and LibreOffice headless, when installed, must read the same numbers from each
workbook.

check-bar-schedule.py <exploded table DXF> <workbook> [<workbook> ...]; exit code 0 when all hold."""
import csv
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf
import openpyxl
import openpyxl.utils


def unit_mass(d_mm):
    """Kilograms per metre of a bar of diameter d, as the bar table computes it."""
    d = d_mm / 1000.0
    return 0.001 * math.floor(1000.0 * 0.7853981633974483 * d * d * 7850.0 + 0.5)


def read_book(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    return [[c.value for c in row] for row in ws.iter_rows()]


class Schedule:
    """The head row, the body rows and the foot row of an exported column table."""

    def __init__(self, grid):
        if not grid:
            raise ValueError("the sheet is empty")
        self.head = [str(v) if v is not None else "" for v in grid[0]]
        foot_at = next((i for i, row in enumerate(grid) if row and row[0] == "Total"), None)
        if foot_at is None:
            raise ValueError("no foot row \"Total\"")
        self.rows = [row for row in grid[1:foot_at] if any(v is not None for v in row)]
        foot = grid[foot_at]
        totals = [(i, v) for i, v in enumerate(foot) if isinstance(v, (int, float))]
        if not totals:
            raise ValueError("the foot row holds no number")
        self.mass_column, self.total = totals[-1]

    def column(self, starts):
        return next((i for i, h in enumerate(self.head) if h.startswith(starts)), None)


def layout_failures(path, head, mass_column, rows_count):
    """The columns of the head without a width of their own; the body masses not shown with three decimals."""
    ws = openpyxl.load_workbook(path).worksheets[0]
    failures = []
    for i in range(len(head)):
        letter = openpyxl.utils.get_column_letter(i + 1)
        width = ws.column_dimensions[letter].width if letter in ws.column_dimensions else None
        if not width or width <= 0:
            failures.append(f"{path}: column {letter} ({head[i]!r}) has no width of its own")
    for r in range(2, 2 + rows_count):
        cell = ws.cell(row=r, column=mass_column + 1)
        if isinstance(cell.value, (int, float)) and cell.number_format != "0.000":
            failures.append(f"{path}: the mass at {cell.coordinate} is shown as {cell.number_format!r}, not 0.000")
    return failures


def drawing_total(dxf_path):
    """The total the drawing's table shows: the rightmost number on the line of its foot's "Total" (the
    lowest such text: a heading may read "Total" too)."""
    doc = ezdxf.readfile(dxf_path)
    texts = []
    for e in doc.modelspace().query("TEXT MTEXT"):
        text = e.dxf.text if e.dxftype() == "TEXT" else e.plain_text()
        texts.append((e.dxf.insert.x, e.dxf.insert.y, e.dxf.get("height", 1.0) or 1.0, text.strip()))
    labels = [t for t in texts if t[3] == "Total"]
    if not labels:
        raise ValueError(f"{dxf_path}: no text \"Total\"")
    label = min(labels, key=lambda t: t[1])
    same_line = [t for t in texts if abs(t[1] - label[1]) <= label[2] / 2 and t[0] > label[0]
                 and re.fullmatch(r"-?\d+(\.\d+)?", t[3])]
    if not same_line:
        raise ValueError(f"{dxf_path}: no number beside the foot's \"Total\"")
    return float(max(same_line)[3])


def libreoffice_cells(books, work):
    """Each workbook as LibreOffice headless reads it (CSV), or None without LibreOffice."""
    soffice = shutil.which("soffice")
    if not soffice:
        return None
    out = {}
    for k, book in enumerate(books):
        copy = os.path.join(work, f"book{k}.xlsx")
        shutil.copyfile(book, copy)
        subprocess.run([soffice, "--headless", "--norestore", "-env:UserInstallation=file://" + os.path.join(work, "lo"),
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", work, copy],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
        with open(os.path.join(work, f"book{k}.csv"), newline="", encoding="utf-8") as f:
            out[book] = list(csv.reader(f))
    return out


def main():
    dxf, books = sys.argv[1], sys.argv[2:]
    failures = []
    grids = {b: read_book(b) for b in books}
    first = books[0]
    for b in books[1:]:
        if grids[b] != grids[first]:
            failures.append(f"{b} holds other cells than {first}")
    shown = drawing_total(dxf)
    for b in books:
        s = Schedule(grids[b])
        masses = [row[s.mass_column] for row in s.rows]
        if not masses or not all(isinstance(m, (int, float)) for m in masses):
            failures.append(f"{b}: the rows' masses are not all numbers: {masses!r}")
            continue
        # Each row's mass and the total are rounded to grams.
        if abs(sum(masses) - s.total) > 0.0005 * (len(masses) + 1) + 1e-9:
            failures.append(f"{b}: total {s.total} but the rows sum to {sum(masses)}")
        if s.total != shown:
            failures.append(f"{b}: total {s.total} but the drawing's table shows {shown}")
        profile, per_metre = s.column("Profile"), s.column("Unit mass")
        if profile is None or per_metre is None:
            failures.append(f"{b}: no profile or unit mass column in {s.head!r}")
            continue
        for row in s.rows:
            d = re.search(r"\d+(\.\d+)?", str(row[profile]))
            if not d:
                failures.append(f"{b}: no diameter in {row[profile]!r}")
            elif row[per_metre] != float(f"{unit_mass(float(d.group())):.3f}"):
                failures.append(f"{b}: {row[profile]} weighs {row[per_metre]} kg/m, not {unit_mass(float(d.group())):.3f}")
        failures.extend(layout_failures(b, s.head, s.mass_column, len(s.rows)))
        print(f"{os.path.basename(b)}: {len(s.rows)} rows, total {s.total} kg (the drawing's table {shown})")
    with tempfile.TemporaryDirectory() as work:
        read = libreoffice_cells(books, work)
        if read is None:
            print("LibreOffice is not installed: its reading is not checked")
        for b, rows in (read or {}).items():
            for r, row in enumerate(grids[b]):
                for c, v in enumerate(row):
                    if isinstance(v, (int, float)) and not isinstance(v, bool):
                        got = rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
                        try:
                            same = float(got) == float(v)
                        except ValueError:
                            same = False
                        if not same:
                            failures.append(f"{b}: LibreOffice reads {got!r} at row {r + 1}, column {c + 1}, not {v}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
