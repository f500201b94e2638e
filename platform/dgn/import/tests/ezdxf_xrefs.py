"""A drawing made by ezdxf for the DGNOUT and DGNIN round trip: two inserts of the external reference
C:\\plans\\site.dwg (at (10, 20) turned 90 degrees, and at the origin turned 180 degrees with scale 2) and
one of C:\\a.b\\plan."""
import sys

import ezdxf

doc = ezdxf.new("R2010")
doc.add_xref_def("C:\\plans\\site.dwg", "site")
doc.add_xref_def("C:\\a.b\\plan", "plan")
msp = doc.modelspace()
msp.add_blockref("site", (10, 20), dxfattribs={"rotation": 90})
msp.add_blockref("site", (0, 0), dxfattribs={"rotation": 180, "xscale": 2, "yscale": 2, "zscale": 2})
msp.add_blockref("plan", (5, 5))
doc.saveas(sys.argv[1])
