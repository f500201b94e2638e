# Writes "site.png" (40 x 20: the left half yellow, the right half cyan) and "detail.png" (10 x 10, red)
# in the given folder. With "read" and a DXF file: prints each IMAGE as "IMAGE x,y,z ux,uy vx,vy w,h file"
# and each entry of the image dictionary as "DEF name file".
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "engine", "tests", "orva"))
from png_writer import write_png  # noqa: E402

if sys.argv[1] == "read":
    doc = ezdxf.readfile(sys.argv[2])
    for image in doc.modelspace().query("IMAGE"):
        i, u, v, s = image.dxf.insert, image.dxf.u_pixel, image.dxf.v_pixel, image.dxf.image_size
        print("IMAGE %g,%g,%g %.6g,%.6g %.6g,%.6g %g,%g %s" % (i[0], i[1], i[2], u[0] + 0.0, u[1] + 0.0, v[0] + 0.0,
                                                         v[1] + 0.0, s[0], s[1], image.image_def.dxf.filename))
    images = doc.rootdict.get("ACAD_IMAGE_DICT")
    for name, definition in images.items():
        print("DEF %s %s" % (name, definition.dxf.filename))
    sys.exit(0)

folder = sys.argv[1]
write_png(os.path.join(folder, "site.png"), 40, 20, lambda x, y: (255, 255, 0, 255) if x < 20 else (0, 255, 255, 255))
write_png(os.path.join(folder, "detail.png"), 10, 10, lambda x, y: (255, 0, 0, 255))
