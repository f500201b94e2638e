# Writes a DXF drawing (ezdxf) with image objects only (no image files): definition "Site" with two
# images, definition "Detail" with one; each image 40 x 20 pixels of 1 x 1 unit.
import sys

import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
site = doc.add_image_def(filename="C:\\plans\\site.png", size_in_pixel=(40, 20), name="Site")
detail = doc.add_image_def(filename="C:\\plans\\detail.png", size_in_pixel=(40, 20), name="Detail")
msp.add_image(insert=(0, 0), size_in_units=(40, 20), image_def=site)
msp.add_image(insert=(100, 0), size_in_units=(40, 20), image_def=site)
msp.add_image(insert=(0, 100), size_in_units=(40, 20), image_def=detail)
doc.saveas(sys.argv[1])
