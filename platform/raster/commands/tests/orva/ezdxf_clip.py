# Writes "bars.png" (40 x 20: the left half yellow, the right half cyan) and a DXF drawing (ezdxf) in the
# given folder: the picture as two images of 40 x 20 units at (0, 0) and (60, 0), neither clipped.
# With "read" and a DXF file: prints each IMAGE of it as "flags clipping kind count x,y x,y ...".
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "engine", "tests", "orva"))
from png_writer import write_png  # noqa: E402


if sys.argv[1] == "read":
    for image in ezdxf.readfile(sys.argv[2]).modelspace().query("IMAGE"):
        path = list(image.boundary_path)
        print(image.dxf.flags, image.dxf.clipping, image.dxf.clipping_boundary_type, image.dxf.count_boundary_points,
              " ".join("%g,%g" % (p[0], p[1]) for p in path))
    sys.exit(0)

folder = sys.argv[1]
write_png(os.path.join(folder, "bars.png"), 40, 20, lambda x, y: (255, 255, 0, 255) if x < 20 else (0, 255, 255, 255))
doc = ezdxf.new("R2010")
msp = doc.modelspace()
bars = doc.add_image_def(filename=os.path.join(folder, "bars.png"), size_in_pixel=(40, 20))
first = msp.add_image(insert=(0, 0), size_in_units=(40, 20), image_def=bars)
second = msp.add_image(insert=(60, 0), size_in_units=(40, 20), image_def=bars)
doc.saveas(os.path.join(folder, "bars.dxf"))
with open(os.path.join(folder, "handles.txt"), "w") as f:
    f.write("%s %s\n" % (first.dxf.handle, second.dxf.handle))
