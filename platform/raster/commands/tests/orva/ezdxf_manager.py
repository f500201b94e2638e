# Writes "site.png" (40 x 20, yellow and cyan halves) and "detail.png" (10 x 10, red) and a DXF drawing
# (ezdxf) in the given folder: "Site" twice, brightness 40 at (0, 0) and 60 at (60, 0), and "Detail" once
# at (0, 40); the handles of the three images go to "handles.txt". With "read" and a DXF file: prints each
# IMAGE as "name brightness contrast fade flags clipping".
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "engine", "tests", "orva"))
from png_writer import write_png  # noqa: E402

if sys.argv[1] == "read":
    doc = ezdxf.readfile(sys.argv[2])
    names = {definition.dxf.handle: name for name, definition in doc.rootdict.get("ACAD_IMAGE_DICT").items()}
    for image in doc.modelspace().query("IMAGE"):
        print(names.get(image.dxf.image_def_handle, "?"), image.dxf.brightness, image.dxf.contrast, image.dxf.fade,
              image.dxf.flags, image.dxf.clipping)
    sys.exit(0)

folder = sys.argv[1]
write_png(os.path.join(folder, "site.png"), 40, 20, lambda x, y: (255, 255, 0, 255) if x < 20 else (0, 255, 255, 255))
write_png(os.path.join(folder, "detail.png"), 10, 10, lambda x, y: (255, 0, 0, 255))
doc = ezdxf.new("R2010")
msp = doc.modelspace()
site = doc.add_image_def(filename=os.path.join(folder, "site.png"), size_in_pixel=(40, 20), name="Site")
detail = doc.add_image_def(filename=os.path.join(folder, "detail.png"), size_in_pixel=(10, 10), name="Detail")
first = msp.add_image(insert=(0, 0), size_in_units=(40, 20), image_def=site, dxfattribs={"brightness": 40})
second = msp.add_image(insert=(60, 0), size_in_units=(40, 20), image_def=site, dxfattribs={"brightness": 60})
third = msp.add_image(insert=(0, 40), size_in_units=(10, 10), image_def=detail)
doc.saveas(os.path.join(folder, "manager.dxf"))
with open(os.path.join(folder, "handles.txt"), "w") as f:
    f.write("%s %s %s\n" % (first.dxf.handle, second.dxf.handle, third.dxf.handle))
