"""Reads the DXF that examples/automation.scr writes, with ezdxf, and prints what the script added: the
lines and the dimension of model space, the layouts with their blocks, the groups with their members and
the extended records of the entities' extension dictionaries.

    python3 examples/automation-read.py automation.dxf
"""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    print("lines: %d" % len(msp.query("LINE")))
    for dim in msp.query("DIMENSION"):
        print("dimension: %s" % round(dim.get_measurement(), 6))
    for layout in sorted(doc.layouts, key=lambda l: l.name):
        print("layout: %s, block %s" % (layout.name, layout.block_record_name))
    for name, group in doc.groups:
        members = sorted(e.dxftype() for e in group)
        print("group: %s, %s" % (name, " ".join(members)))
    for entity in msp:
        if not entity.has_extension_dict:
            continue
        xdict = entity.get_extension_dict()
        for key, record in xdict.items():
            if record.dxftype() == "XRECORD":
                values = [str(v) for _, v in record.tags]
                print("xrecord: %s %s %s" % (entity.dxftype(), key, ", ".join(values)))


if __name__ == "__main__":
    main(sys.argv[1])
