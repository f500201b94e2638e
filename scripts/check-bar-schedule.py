"""Checks the bar schedule the main road exported: every workbook is read with openpyxl and must hold the
same cells; its foot total must equal the sum of its rows' masses (each rounded to grams) and the total
the drawing's table shows (the table exploded to DXF, read with ezdxf); each row's mass per metre must be
the one of its diameter, 7850 kg/m3 to whole grams; every column of the table must have a width of its own
and the masses must be shown with the table's three decimals (a number format "0.000", so that 0.960 reads
as 0.96 and shows as 0.960); and LibreOffice headless, when installed, must read the same numbers from each
workbook.

With --beam, the schedule is the one of the main road's beam drawing (examples/beam-*.scr, with the wall
and the column of examples/generators.scr) and each of its rows must also equal what is worked out here
from the elements' own inputs: for the beam the outline points, side, diameter and laid pieces of each
mark as the scripts give them, the drawing's cover, and the bar axis offset from the outline by the cover
and half the diameter, the hooked mark from its catalogue shape's legs and hook diameters; for the wall and the column the sheets' sizes, covers, diameters,
spacings and roundings, the column's stirrup with its generator's hooks;
lengths to the millimetre, masses to the gram.

check-bar-schedule.py [--beam] <exploded table DXF> <workbook> [<workbook> ...]; exit code 0 when all hold."""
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


# The beam of examples/beam-element.scr: its front view's outline is 6,000 by 600. A new drawing's bar
# settings give a cover of 20, at the faces along the bar and at its ends alike.
BEAM_LENGTH = 6000.0
COVER = 20.0
# Mark 1 of examples/beam-bars.scr is shape type 17 of the catalogue, variant 10: picked at the beam's bottom
# corners, a straight at the cover above the bottom and a half-circle hook at each end, its apex at the end
# cover from the beam's end, its diameter given at the bar's axis, turned up and back into a leg. The bar
# settings round each arc to a step of 10 (the hooks' 147.65 to 150, up or to the nearest step alike); the
# legs and the straight come out whole.
HOOK_DIAMETER, HOOK_LEG, ARC_STEP = 94.0, 100.0, 10.0


def hooked_straight_length(diameter):
    """The cut length of mark 1: both legs, both hooks' half circles (pi times the axis radius, rounded to
    the arc step) and the straight between the hooks, from one end cover plus the hook's radius to the
    other."""
    axis_offset = COVER + diameter / 2.0
    radius = HOOK_DIAMETER / 2.0
    hook = math.ceil(math.pi * radius / ARC_STEP - 1e-9) * ARC_STEP
    straight = BEAM_LENGTH - 2 * (axis_offset + radius)
    return 2 * HOOK_LEG + 2 * hook + straight


# Each mark of examples/beam-bars.scr: diameter, pieces laid (the copies laid one by one) and either its
# length or the outline points the bar follows on the Points page (in the view it is drawn in) and the side
# point.
BEAM_MARKS = {
    1: dict(diameter=16, pieces=3, length=hooked_straight_length(16)),
    2: dict(diameter=12, pieces=2, points=[(0, 600), (6000, 600)], side=(3000, 500)),
    # The stirrups of examples/beam-stirrups.scr, around the section (300 wide, 600 deep) and closed; laid in
    # rows whose first and last bar stand 50 inside the row line's ends: (line - 100) / spacing + 1 each.
    3: dict(diameter=8, pieces=sum((line - 100) // spacing + 1 for line, spacing in ((1600, 150), (2600, 250),
                                                                                     (1600, 150))),
            points=[(0, 0), (300, 0), (300, 600), (0, 600)], side=(150, 300), closed=True),
    4: dict(diameter=16, pieces=1, points=[(0, 0), (1200, 0), (1800, 600), (4200, 600), (4800, 0), (6000, 0)],
            side=(3000, 300)),
}


# The wall and the column of examples/generators.scr, made by their generators in the beam's drawing after
# the beam's marks (each generator numbers its marks on from the drawing's last one).
# The wall: its face 4,000 x 3,000, cover 30 at both faces and at the plain ends of its bars; vertical bars
# of 12 at 150 and horizontal bars of 10 at 200, the first bar of a layer half a spacing from the edge, every
# bar mirrored onto the other face.
WALL_WIDTH, WALL_HEIGHT, WALL_COVER = 4000.0, 3000.0, 30.0


def layer_pieces(width, spacing):
    """Bars of a layer across a width, the first and the last half a spacing from its edges."""
    return int((width - spacing) // spacing) + 1


# The column (examples/generators-column.dat): 450 x 350, 3,000 high, bottom and top cover 50; the closed
# stirrup of 8 at cover 25 in three zones (500 at 100, 2,000 at 200, 500 at 100), one bar per spacing; four
# corner bars of 16 and one intermediate bar of 12 on each X face, straight from cover to cover. The sheet
# measures to the bar's axis and rounds each segment to 5 and the whole bar up to 10.
COLUMN_WIDTH, COLUMN_DEPTH, COLUMN_HEIGHT, COLUMN_END_COVER = 450.0, 350.0, 3000.0, 50.0
STIRRUP_DIAMETER, STIRRUP_COVER, STIRRUP_ZONES = 8, 25.0, ((500, 100), (2000, 200), (500, 100))
COLUMN_SEGMENT_STEP, COLUMN_TOTAL_STEP = 5.0, 10.0
# The generator's stirrup hook at each end: a right-angled bend of 2.5 diameters with a straight of 60.
STIRRUP_HOOK_BEND, STIRRUP_HOOK_ANGLE, STIRRUP_HOOK_STRAIGHT = 2.5, math.pi / 2, 60.0


def column_stirrup_length():
    """The cut length of the column's stirrup: its axis rectangle (the column less twice the cover and one
    diameter each way), each side rounded to the segment step, halves away from zero; each hook's straight
    with its bend allowance (the bend diameter's half times pi less the bend angle less one), rounded up to
    the segment step; the whole rounded up to the total step."""
    d = STIRRUP_DIAMETER

    def to_step(length):
        return math.floor(length / COLUMN_SEGMENT_STEP + 0.5) * COLUMN_SEGMENT_STEP

    sides = 2 * (to_step(COLUMN_WIDTH - (2 * STIRRUP_COVER + d)) + to_step(COLUMN_DEPTH - (2 * STIRRUP_COVER + d)))
    allowance = STIRRUP_HOOK_BEND * d / 2.0 * (math.pi - STIRRUP_HOOK_ANGLE - 1.0)
    hook = math.ceil((STIRRUP_HOOK_STRAIGHT + allowance) / COLUMN_SEGMENT_STEP - 1e-9) * COLUMN_SEGMENT_STEP
    return math.ceil((sides + 2 * hook) / COLUMN_TOTAL_STEP - 1e-9) * COLUMN_TOTAL_STEP


GENERATED_MARKS = {
    5: dict(diameter=12, pieces=2 * layer_pieces(WALL_WIDTH, 150.0), length=WALL_HEIGHT - 2 * WALL_COVER),
    6: dict(diameter=10, pieces=2 * layer_pieces(WALL_HEIGHT, 200.0), length=WALL_WIDTH - 2 * WALL_COVER),
    7: dict(diameter=STIRRUP_DIAMETER, pieces=sum(int(zone // pitch) for zone, pitch in STIRRUP_ZONES),
            length=column_stirrup_length()),
    8: dict(diameter=16, pieces=4, length=COLUMN_HEIGHT - 2 * COLUMN_END_COVER),
    9: dict(diameter=12, pieces=2, length=COLUMN_HEIGHT - 2 * COLUMN_END_COVER),
}
ALL_MARKS = {**BEAM_MARKS, **GENERATED_MARKS}


def axis_length(points, side, diameter, closed=False):
    """The length of the bar's axis along the outline points: each segment moved towards the side by the
    cover and half the diameter, consecutive segments meeting at their lines' crossing; an open bar's first
    and last segments cut off at the end cover from the beam's ends (the bar's end face, not its axis), a
    closed one's last point joined to its first."""
    offset = COVER + diameter / 2.0
    lines = []
    ends = points + points[:1] if closed else points
    for (x0, y0), (x1, y1) in zip(ends, ends[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        if (side[0] - x0) * nx + (side[1] - y0) * ny < 0:
            nx, ny = -nx, -ny
        lines.append(((x0 + nx * offset, y0 + ny * offset), ((x1 - x0) / length, (y1 - y0) / length)))

    def crossing(a, b):
        (px, py), (ux, uy) = a
        (qx, qy), (vx, vy) = b
        t = ((qx - px) * vy - (qy - py) * vx) / (ux * vy - uy * vx)
        return px + t * ux, py + t * uy

    def at_x(line, x):
        (px, py), (ux, uy) = line
        return x, py + (x - px) / ux * uy

    if closed:
        vertices = [crossing(a, b) for a, b in zip(lines, lines[1:] + lines[:1])]
        vertices.append(vertices[0])
    else:
        vertices = [at_x(lines[0], COVER)] + [crossing(a, b) for a, b in zip(lines, lines[1:])] + \
            [at_x(lines[-1], BEAM_LENGTH - COVER)]
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(vertices, vertices[1:]))


def beam_failures(book, s, lengths):
    """The rows of the schedule against the hand computation from the elements' inputs; each mark's
    length in metres goes into `lengths`."""
    failures = []
    col = {name: s.column(name) for name in ("Mark", "Pieces", "Profile", "Length", "Unit mass", "Total\nlength")}
    if None in col.values():
        return [f"{book}: a column of {sorted(col)} is missing from {s.head!r}"]
    # The marks are texts, as the table shows them.
    rows = {row[col["Mark"]]: row for row in s.rows}
    if sorted(rows, key=str) != sorted(map(str, ALL_MARKS)):
        failures.append(f"{book}: marks {sorted(rows, key=str)!r}, not {sorted(map(str, ALL_MARKS))!r}")
    for mark, m in ALL_MARKS.items():
        row = rows.get(str(mark))
        if row is None:
            continue
        per_metre = float(f"{unit_mass(m['diameter']):.3f}")
        length = m["length"] if "length" in m else axis_length(m["points"], m["side"], m["diameter"], m.get("closed", False))
        expected = {"Pieces": m["pieces"], "Profile": f"B{m['diameter']}", "Unit mass": per_metre,
                    "Length": round(length / 1000.0, 3), "Total\nlength": round(m["pieces"] * length / 1000.0, 3)}
        lengths[mark] = length / 1000.0
        for name, want in expected.items():
            got = row[col[name]]
            if got != want:
                failures.append(f"{book}: mark {mark}'s {name!r} is {got!r}, the elements' inputs give {want!r}")
        mass = round(m["pieces"] * length / 1000.0 * per_metre, 3)
        if row[s.mass_column] != mass:
            failures.append(f"{book}: mark {mark} weighs {row[s.mass_column]} kg, the elements' inputs give {mass}")
    return failures


def summary_failures(dxf_path, lengths):
    """The drawing's summary by diameter (the row table, exploded to DXF) against the hand computation:
    under each diameter's heading, its total length (every mark's pieces times its length), its unit mass
    and its mass, and the total mass. `lengths` gives each mark's length in metres as worked out."""
    doc = ezdxf.readfile(dxf_path)
    texts = [(e.dxf.insert.x, e.dxf.insert.y, (e.dxf.text if e.dxftype() == "TEXT" else e.plain_text()).strip())
             for e in doc.modelspace().query("TEXT MTEXT")]
    label = {t[2]: t for t in texts if t[2] in ("Total length [m]", "Unit mass [kg/m]", "Mass [kg]", "Total mass [kg]")}
    if len(label) < 4:
        return [f"{dxf_path}: no summary by diameter (found {sorted(label)!r})"]
    # The diameters' headings: the topmost line of profile texts right of the summary's labels (the rows of
    # marks below them name profiles too).
    profiles = [t for t in texts if re.fullmatch(r"B\d+", t[2]) and t[1] > label["Total length [m]"][1]
                and t[0] > label["Total length [m]"][0]]
    top = max((t[1] for t in profiles), default=0.0)
    heads = sorted((t for t in profiles if abs(t[1] - top) < 1.0), key=lambda t: t[0])
    by_diameter = {}
    for mark, m in ALL_MARKS.items():
        total = by_diameter.setdefault(m["diameter"], 0.0)
        by_diameter[m["diameter"]] = total + m["pieces"] * lengths[mark]
    failures = []
    if [int(h[2][1:]) for h in heads] != sorted(by_diameter):
        return [f"{dxf_path}: the summary's diameters are {[h[2] for h in heads]!r}, not {sorted(by_diameter)!r}"]

    def number_under(row, head, tolerance):
        near = [t for t in texts if abs(t[1] - label[row][1]) < 1.0 and abs(t[0] - head[0]) < tolerance
                and re.fullmatch(r"-?\d+(\.\d+)?", t[2])]
        return float(near[0][2]) if near else None

    spacing = min(b[0] - a[0] for a, b in zip(heads, heads[1:])) / 2 if len(heads) > 1 else 1000.0
    total_mass = 0.0
    for head in heads:
        d = int(head[2][1:])
        per_metre = float(f"{unit_mass(d):.3f}")
        mass = round(by_diameter[d] * per_metre, 3)
        total_mass += mass
        for row, want in (("Total length [m]", round(by_diameter[d], 3)), ("Unit mass [kg/m]", per_metre),
                          ("Mass [kg]", mass)):
            got = number_under(row, head, spacing)
            if got is None or abs(got - want) > 0.0005 + 1e-9:
                failures.append(f"{dxf_path}: the summary shows {got!r} as {row!r} of B{d}, the elements' inputs give {want}")
    got = [float(t[2]) for t in texts if abs(t[1] - label["Total mass [kg]"][1]) < 1.0 and re.fullmatch(r"\d+\.\d+", t[2])]
    if not got or abs(got[0] - total_mass) > 0.0005 * (len(heads) + 1):
        failures.append(f"{dxf_path}: the summary's total mass is {got!r}, the elements' inputs give {total_mass:.3f}")
    return failures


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
    args = sys.argv[1:]
    beam = bool(args) and args[0] == "--beam"
    if beam:
        args = args[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    dxf, books = args[0], args[1:]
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
        if beam:
            lengths = {}
            failures.extend(beam_failures(b, s, lengths))
            if b == first:
                failures.extend(summary_failures(dxf, lengths) if sorted(lengths) == sorted(ALL_MARKS) else
                                [f"{dxf}: the summary by diameter is not checked without every mark's row"])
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
