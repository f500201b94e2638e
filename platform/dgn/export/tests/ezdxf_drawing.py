"""A drawing made by ezdxf for the DGNOUT run: two layers with colours, lines with weights, a ray, a
circle, an arc, a closed polyline, a wipeout and a spline (which the export does not convert)."""
import sys

import ezdxf

doc = ezdxf.new("R2010")
doc.layers.add("Walls", color=1)
doc.layers.add("Axes", color=5)
msp = doc.modelspace()
msp.add_line((1, 2), (4, 6), dxfattribs={"layer": "Walls", "lineweight": 30})
msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Axes", "color": 3, "lineweight": 53})
msp.add_ray((2, 2, 0), (1, 0, 0), dxfattribs={"layer": "Axes"})
msp.add_circle((20, 5), 3, dxfattribs={"layer": "Walls"})
msp.add_arc((30, 5), 2, 0, 90, dxfattribs={"layer": "Axes"})
msp.add_lwpolyline([(40, 0), (44, 0), (44, 3), (40, 3)], close=True, dxfattribs={"layer": "Walls"})
msp.add_wipeout([(60, 0), (64, 0), (64, 2), (61, 3)])
msp.add_spline([(50, 0), (52, 3), (55, 1), (58, 4)])
doc.saveas(sys.argv[1])
