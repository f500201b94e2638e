"""A drawing made by ezdxf for the DGNOUT run of texts and cells: a text, a two-line multiline text, a
solid hatch and two inserts of a block "DOOR" holding a line."""
import sys

import ezdxf

doc = ezdxf.new("R2010")
door = doc.blocks.new("DOOR")
door.add_line((0, 0), (1, 0))
msp = doc.modelspace()
msp.add_text("Wall A", dxfattribs={"insert": (1, 2), "height": 2.5})
msp.add_mtext("first\\Psecond", dxfattribs={"insert": (20, 10), "char_height": 3})
hatch = msp.add_hatch(color=3)
hatch.paths.add_polyline_path([(40, 0), (44, 0), (44, 3), (40, 3)], is_closed=True)
msp.add_blockref("DOOR", (10, 20))
msp.add_blockref("DOOR", (30, 20), dxfattribs={"rotation": 90})
doc.saveas(sys.argv[1])
