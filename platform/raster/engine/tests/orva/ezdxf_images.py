# Writes two PNG files and a DXF drawing (ezdxf) in the given folder: "quad.png" (40 x 20: the left half
# red, the right half blue below and transparent above) as a transparent image at (0, 0), and "bars.png"
# (40 x 20: the left half yellow, the right half cyan) at (60, 0) clipped to its pixel columns 10 to 29;
# both 40 x 20 units; a line from (0, -5) to (100, -5).
import os
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_writer import write_png  # noqa: E402


folder = sys.argv[1]
write_png(os.path.join(folder, "quad.png"), 40, 20,
          lambda x, y: (255, 0, 0, 255) if x < 20 else ((0, 0, 255, 255) if y >= 10 else (0, 255, 0, 0)))
write_png(os.path.join(folder, "bars.png"), 40, 20, lambda x, y: (255, 255, 0, 255) if x < 20 else (0, 255, 255, 255))

doc = ezdxf.new("R2010")
msp = doc.modelspace()
quad = doc.add_image_def(filename=os.path.join(folder, "quad.png"), size_in_pixel=(40, 20))
image = msp.add_image(insert=(0, 0), size_in_units=(40, 20), image_def=quad)
image.dxf.flags = image.SHOW_IMAGE | image.SHOW_IMAGE_WHEN_NOT_ALIGNED | image.USE_TRANSPARENCY
bars = doc.add_image_def(filename=os.path.join(folder, "bars.png"), size_in_pixel=(40, 20))
clipped = msp.add_image(insert=(60, 0), size_in_units=(40, 20), image_def=bars)
clipped.set_boundary_path([(9.5, -0.5), (29.5, 19.5)])
msp.add_line((0, -5), (100, -5))
doc.saveas(os.path.join(folder, "images.dxf"))
