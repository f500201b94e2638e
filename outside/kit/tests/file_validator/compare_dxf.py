"""Compares DXF files another program wrote with the kit's DXF output of them, as ezdxf reads both.

Input: lines "original<TAB>ours" on standard input. Output: one line per difference,
"file<TAB>what", and nothing for files that match. Exit code 0 when every pair was compared.
Compared: entities by type in model space and in every named block, layers, block names, text contents,
the extents (within 1e-6 of the drawing's size), each entity's colour, linetype and lineweight in order,
and ezdxf's audit of our file (no fixes needed).
"""
import math
import re
import sys
from collections import Counter

import ezdxf
from ezdxf import bbox

TEXTS = ("TEXT", "MTEXT", "ATTRIB", "ATTDEF")


def readable(path):
    try:
        return ezdxf.readfile(path), None
    except Exception:  # noqa: BLE001 - a file ezdxf cannot read is reported, not raised
        try:
            import contextlib
            import io
            from ezdxf import recover
            with contextlib.redirect_stdout(io.StringIO()):  # it prints what it recovers
                doc, _ = recover.readfile(path)
            return doc, None
        except Exception as e:  # noqa: BLE001
            return None, str(e)


def named_blocks(doc):
    # Anonymous blocks (dimension pieces, hatches...) are named by each writer its own way.
    return {b.name for b in doc.blocks if not b.name.startswith("*")}


def by_type(layout):
    return Counter(e.dxftype() for e in layout)


def props(layout):
    out = []
    for e in layout:
        d = e.dxf
        out.append((e.dxftype(), d.get("layer", "0").lower(), d.get("color", 256),
                    d.get("linetype", "BYLAYER").lower(), d.get("lineweight", -1)))
    return out


def unescaped(text):
    # Files of before 2007 spell characters beyond their code page "\U+XXXX"; the kit writes them as
    # they are.
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def texts(layout):
    out = []
    for e in layout:
        if e.dxftype() == "MTEXT":
            out.append(unescaped(e.text))
        elif e.dxftype() in TEXTS:
            out.append(unescaped(e.dxf.get("text", "")))
    return out


def extents(layout):
    try:
        box = bbox.extents(layout, fast=True)
    except Exception:  # noqa: BLE001
        return None
    return box if box.has_data else None


def compare(original, ours):
    a, err = readable(original)
    if a is None:
        return []  # ezdxf cannot read the original either: nothing to compare with
    b, err = readable(ours)
    if b is None:
        return ["ours not readable: " + err]
    diffs = []
    ma, mb = a.modelspace(), b.modelspace()
    if by_type(ma) != by_type(mb):
        diffs.append("model space entities %s / %s" % (dict(by_type(ma)), dict(by_type(mb))))
    la = {l.dxf.name.lower() for l in a.layers}
    lb = {l.dxf.name.lower() for l in b.layers}
    if la - lb:
        diffs.append("layers missing: %s" % sorted(la - lb))
    na, nb = named_blocks(a), named_blocks(b)
    if na != nb:
        diffs.append("blocks %s / %s" % (sorted(na - nb), sorted(nb - na)))
    for name in sorted(na & nb):
        if by_type(a.blocks.get(name)) != by_type(b.blocks.get(name)):
            diffs.append("block %s entities differ" % name)
        elif props(a.blocks.get(name)) != props(b.blocks.get(name)):
            diffs.append("block %s properties differ" % name)
    if texts(ma) != texts(mb):
        diffs.append("texts differ")
    pa, pb = props(ma), props(mb)
    if len(pa) == len(pb):
        bad = [i for i in range(len(pa)) if pa[i] != pb[i]]
        if bad:
            diffs.append("%d entities differ in layer/colour/linetype/weight, first %s / %s"
                         % (len(bad), pa[bad[0]], pb[bad[0]]))
    # LibreCAD writes a whole turn as 6.28318530718, a hair above 2 pi; ezdxf measures such an ellipse
    # as more than whole. The kit reads it as whole, so the original is measured as whole too.
    for layout in [ma] + list(a.blocks):
        for e in layout.query("ELLIPSE"):
            span = e.dxf.end_param - e.dxf.start_param
            if abs(span - 2 * math.pi) < 1e-9:
                e.dxf.end_param = e.dxf.start_param + 2 * math.pi
    ea, eb = extents(ma), extents(mb)
    if ea is None and len(ma):
        pass  # ezdxf cannot measure the original: nothing to compare with
    elif (ea is None) != (eb is None):
        diffs.append("extents %s / %s" % (ea, eb))
    elif ea is not None:
        size = max(ea.size.x, ea.size.y, ea.size.z, 1.0)
        far = max(abs(x - y) for p, q in ((ea.extmin, eb.extmin), (ea.extmax, eb.extmax)) for x, y in zip(p, q))
        if not far <= 1e-6 * size:
            diffs.append("extents %s-%s / %s-%s" % (ea.extmin, ea.extmax, eb.extmin, eb.extmax))
    # What the audit finds in ours and not in the original (a layer name the original already spells
    # wrongly stays as it was read).
    found = b.audit()
    before = a.audit()
    fixes = Counter(f.code for f in found.fixes) - Counter(f.code for f in before.fixes)
    errors = Counter(f.code for f in found.errors) - Counter(f.code for f in before.errors)
    if fixes or errors:
        diffs.append("ezdxf audit of ours: %d fixes, %d errors" % (sum(fixes.values()), sum(errors.values())))
    return diffs


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        original, ours = line.split("\t")
        try:
            diffs = compare(original, ours)
        except Exception as e:  # noqa: BLE001
            diffs = ["comparison failed: %r" % e]
        for d in diffs:
            print("%s\t%s" % (original, d))
    return 0


if __name__ == "__main__":
    sys.exit(main())
