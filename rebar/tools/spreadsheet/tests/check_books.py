"""Reads the workbooks the validator test wrote through the Excel back end and through the bridge, and
checks that openpyxl reads them alike and reads in them what the test's calls put there.

check_books.py <excel book> <bridge book>; exit code 0 when both hold what they should."""
import sys

from dump_book import dump


def expect(failures, what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, expected {wanted!r}")


def main():
    excel, bridge = dump(sys.argv[1]), dump(sys.argv[2])
    failures = []
    for key in excel:
        expect(failures, f"the bridge's {key}", bridge[key], excel[key])
    cells = excel["cells"]

    def cell(name):
        return cells.get(name, {"value": None, "type": None, "borders": (None,) * 4, "align": (None,) * 3})

    expect(failures, "A1", (cell("A1")["value"], cell("A1")["type"]), ("Bar schedule", "s"))
    expect(failures, "merges", excel["merges"], ["A1:D1", "B6:D6"])
    # Texts that read as numbers are numbers, but not those put as they stand; a text that looks like a
    # formula stays a text.
    expect(failures, "B3", (cell("B3")["value"], cell("B3")["type"]), (12, "n"))
    expect(failures, "A3", (cell("A3")["value"], cell("A3")["type"]), ("01", "s"))
    expect(failures, "A4", (cell("A4")["value"], cell("A4")["type"]), ("2E1", "s"))
    expect(failures, "C3", cell("C3")["value"], 2.35)
    expect(failures, "D3", (cell("D3")["value"], cell("D3")["type"]), ("=1+1", "s"))
    expect(failures, "D4", cell("D4")["value"], -5)
    expect(failures, "D5", (cell("D5")["value"], cell("D5")["type"]), ("1,5", "s"))
    expect(failures, "C2", (cell("C2")["value"], cell("C2")["align"][2]), ("Length\n[m]", True))
    expect(failures, "B6", cell("B6")["value"], 7.05)
    # Borders: thin inside lines in the automatic colour, a double outline in 0x112233, a red top over
    # the foot row.
    expect(failures, "B3 borders", cell("B3")["borders"], (("thin", None), ("thin", None), ("thin", None), ("thin", None)))
    expect(failures, "A3 left", cell("A3")["borders"][0], ("double", "FF112233"))
    expect(failures, "D5 right", cell("D5")["borders"][2], ("double", "FF112233"))
    expect(failures, "B1 top", cell("B1")["borders"][1], ("double", "FF112233"))
    expect(failures, "C6 top", cell("C6")["borders"][1], ("thin", "FFFF0000"))
    expect(failures, "B4 alignment", cell("B4")["align"][:2], ("center", "center"))
    expect(failures, "A6 alignment", cell("A6")["align"][:2], ("left", "center"))
    expect(failures, "paper", (excel["paper"], excel["orientation"]), (9, "landscape"))
    expect(failures, "margins", excel["margins"],
           tuple(round(m / 0.0254, 6) for m in (0.02, 0.01, 0.01, 0.015, 0.0, 0.0)))
    expect(failures, "row breaks", excel["row_breaks"], [3])
    if len(set(excel["widths"].values())) != 2 or "A" not in excel["widths"]:
        failures.append(f"widths: {excel['widths']!r}")
    if 1 not in excel["heights"]:
        failures.append(f"heights: {excel['heights']!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
