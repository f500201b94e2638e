# Writes the site plan that examples/raster.scr attaches: 80 x 60 pixels, a green plot with a grey
# building and a red path, as an RGBA PNG in the given folder.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "raster", "engine",
                                "tests", "orva"))
from png_writer import write_png  # noqa: E402


def colour(x, y):
    if 30 <= x < 60 and 15 <= y < 40:
        return (128, 128, 128, 255)
    if 10 <= x < 14:
        return (200, 40, 40, 255)
    return (60, 170, 60, 255)


write_png(os.path.join(sys.argv[1], "site-plan.png"), 80, 60, colour)
