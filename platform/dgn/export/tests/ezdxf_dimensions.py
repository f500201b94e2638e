"""A drawing made by ezdxf for the DGNOUT run of dimensions and leaders: a linear and an aligned
dimension (rendered into their blocks) and a leader with a hook line whose annotation is a multiline
text."""
import sys

import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_linear_dim(base=(5, 3), p1=(0, 0), p2=(10, 0)).render()
msp.add_aligned_dim(p1=(20, 0), p2=(26, 8), distance=2).render()
text = msp.add_mtext("see detail", dxfattribs={"insert": (6, 15), "char_height": 0.5})
leader = msp.add_leader([(0, 10), (5, 15)])
leader.dxf.annotation_type = 0
leader.dxf.annotation_handle = text.dxf.handle
text.set_reactors([leader.dxf.handle])
doc.saveas(sys.argv[1])
# ezdxf leaves out the hook line flags when they are its defaults (1); other writers give them: 74 on the
# annotation's direction, 75 a hook line.
with open(sys.argv[1], encoding="utf-8") as f:
    dxf = f.read()
dxf = dxf.replace("AcDbLeader\n  3\nStandard\n", "AcDbLeader\n  3\nStandard\n 74\n1\n 75\n1\n", 1)
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write(dxf)
