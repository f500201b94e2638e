# Writes "bars.png" (40 x 20: the left half yellow, the right half cyan) and a DXF drawing (ezdxf) in the
# given folder: the picture as two images of 40 x 20 units at (0, 0) and (60, 0), neither clipped.
# With "read" and a DXF file: prints each IMAGE of it as "flags clipping kind count x,y x,y ...".
import os
import struct
import sys
import zlib

import ezdxf


def write_png(path, width, height, rgba):
    rows = b"".join(b"\x00" + bytes(v for x in range(width) for v in rgba(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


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
