"""Lists what ezdxf reads of a drawing's external references: one line per named block with its flags
and path, then one line per model-space insert with name, position, rotation and x scale."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    flags = block.block.dxf.flags
    print("block %s %d %s" % (block.name, flags & 12, block.block.dxf.get("xref_path", "")))
for insert in doc.modelspace().query("INSERT"):
    p = insert.dxf.insert
    print("insert %s %g %g %.6f %g" % (insert.dxf.name, p.x, p.y, insert.dxf.rotation, insert.dxf.xscale))
