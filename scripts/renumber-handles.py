#!/usr/bin/env python3
"""Moves the object handles that scripts and tests name when new drawings gain objects.

    scripts/renumber-handles.py [--first HEX] [--shift N] [--dry-run] PATH...

Every handle at or above FIRST (hexadecimal) becomes handle + N; lower handles, which objects made before
the new ones keep, stay. PATH is a file or a folder (searched for *.scr). What is rewritten:

  - in host scripts (*.scr): picks by handle, "#HEX" at the start of a line (with or without a point
    after it); in comment lines (";"), "handle HEX", "handles HEX, HEX and HEX" and "MK-DIFF HEX";
  - in other files (C++ tests that feed the host a script): "#HEX" inside a string literal that follows
    a line end ("\\n#27") or a space ("#23 #2C") or opens the string and is followed by a line end,
    OdDbHandle("2D") and OdDbHandle(0x21), and "handle HEX" in comments.

Only name the files whose drawings start from a new drawing: a drawing read from a stored file keeps its
handles. The defaults are those of the standard materials every new drawing holds ("ByBlock", "ByLayer",
"Global": three objects after the material dictionary, 1A), so that

    scripts/renumber-handles.py examples tests/monkey

moves what an older script names to what the drawing has now. Run it once per script: a second run moves
the handles again.
"""
import argparse
import pathlib
import re
import sys

HEX = r"[0-9A-Fa-f]+"
# Comments write handles in capitals; "handle be" is a word.
HEX_UPPER = r"[0-9A-F]+"


def moved(token, first, shift):
    value = int(token, 16)
    if value < first:
        return token
    text = format(value + shift, "X")
    return text.lower() if token.islower() and not token.isdigit() else text


def renumber_script(text, first, shift):
    out = []
    for line in text.splitlines(keepends=True):
        if line.startswith("#"):
            line = re.sub(r"^#(" + HEX + r")(?=\s|$)", lambda m: "#" + moved(m.group(1), first, shift), line)
        elif line.lstrip().startswith(";"):
            line = renumber_comment(line, first, shift)
        out.append(line)
    return "".join(out)


def renumber_comment(line, first, shift):
    def handles(m):
        listed = re.sub(r"\b(" + HEX_UPPER + r")\b", lambda h: moved(h.group(1), first, shift), m.group(2))
        return m.group(1) + listed

    line = re.sub(r"\b(handles? )(" + HEX_UPPER + r"(?:(?:, | and )" + HEX_UPPER + r")*)\b", handles, line)
    return re.sub(r"\b(MK-DIFF )(" + HEX_UPPER + r")\b", lambda m: m.group(1) + moved(m.group(2), first, shift),
                  line)


def renumber_source(text, first, shift):
    def in_string(m):
        return m.group(1) + "#" + moved(m.group(2), first, shift)

    # "\n#27", " #2C" inside a literal, or "#27\n" opening one.
    text = re.sub(r'(\\n|(?<=[#0-9A-Za-z]) )#(' + HEX + r')(?=\\n| |")', in_string, text)
    text = re.sub(r'(")#(' + HEX + r')(?=\\n)', in_string, text)
    # OdDbHandle("2D"), OdDbHandle(0x21).
    text = re.sub(r'(OdDbHandle\(")(' + HEX + r')(?="\))', lambda m: m.group(1) + moved(m.group(2), first, shift), text)
    text = re.sub(r'(OdDbHandle\(0x)(' + HEX + r')(?=\))', lambda m: m.group(1) + moved(m.group(2), first, shift), text)
    out = []
    for line in text.splitlines(keepends=True):
        if "//" in line:
            code, comment = line.split("//", 1)
            line = code + "//" + renumber_comment(comment, first, shift)
        out.append(line)
    return "".join(out)


def files_of(paths):
    for path in paths:
        p = pathlib.Path(path)
        if p.is_dir():
            yield from sorted(p.rglob("*.scr"))
        elif p.is_file():
            yield p
        else:
            sys.exit(f"renumber-handles: no file or folder {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--first", default="1B", help="the first handle that moves (hexadecimal; default 1B)")
    parser.add_argument("--shift", type=int, default=3, help="how far handles move (default 3)")
    parser.add_argument("--dry-run", action="store_true", help="list the files that would change")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    first = int(args.first, 16)
    for path in files_of(args.paths):
        text = path.read_text(encoding="utf-8")
        rule = renumber_script if path.suffix == ".scr" else renumber_source
        new = rule(text, first, args.shift)
        if new != text:
            print(path)
            if not args.dry_run:
                path.write_text(new, encoding="utf-8")


if __name__ == "__main__":
    main()
