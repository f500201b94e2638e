"""PNGOUT of DXF files beside ezdxf's own drawing of them (its drawing add-on, Pillow backend).

Usage: compare_pictures.py <Orva.exe> <work folder> <file>...

Texts, hatches and dimensions are taken out of a copy of each file first (PNGOUT draws pattern hatches as
plain lines and texts in other fonts); both programs then draw that copy. Each picture is reduced to its
ink (what is not the background), cropped to the ink's extent and brought to one size; a picture matches
when nearly every inked pixel of each lies within a few pixels of ink in the other. Prints one line per
file, "<file>\t<share of ours near theirs>\t<share of theirs near ours>", and exits 1 when a file does
not match or cannot be drawn. The pictures stay in the work folder.
"""
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.backend import Backend
from ezdxf.addons.drawing.config import Configuration
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SIZE = 400  # the side the ink is brought to
NEAR = 3  # pixels
LEFT_OUT = {"TEXT", "MTEXT", "HATCH", "DIMENSION", "ATTRIB", "ATTDEF", "LEADER", "MLEADER"}
MATCH = 0.9
WIDTH, HEIGHT = 1600, 1000


def stripped(source, target):
    # A file ezdxf finds damaged (a section's end without its start) is read through its recovery.
    doc, _ = recover.readfile(source)
    for layout in [doc.modelspace()] + list(doc.blocks):
        for e in list(layout):
            if e.dxftype() in LEFT_OUT:
                layout.delete_entity(e)
    doc.saveas(target)
    return doc


class Collector(Backend):
    """ezdxf's frontend decomposes every entity; this backend keeps the lines and polygons it is given
    (its own Pillow backend needs matplotlib, which is not here), painted afterwards by paint()."""

    def __init__(self):
        super().__init__()
        self.lines, self.polygons, self.points = [], [], []

    def set_background(self, color):
        pass

    def clear(self):
        self.lines, self.polygons, self.points = [], [], []

    def draw_point(self, pos, properties):
        self.points.append((pos.x, pos.y))

    def draw_line(self, start, end, properties):
        self.lines.append(((start.x, start.y), (end.x, end.y)))

    def draw_filled_polygon(self, points, properties):
        polygon = [(p.x, p.y) for p in points]
        if len(polygon) > 2:
            self.polygons.append(polygon)

    def draw_text(self, text, transform, properties, cap_height):
        pass

    def get_font_measurements(self, cap_height, font=None):
        from ezdxf.tools.fonts import FontMeasurements
        return FontMeasurements(0, cap_height, cap_height * 0.5, cap_height * 0.2)

    def get_text_line_width(self, text, cap_height, font=None):
        return 0.0

    def paint(self, png):
        xs = [x for line in self.lines for x, _ in line] + [x for poly in self.polygons for x, _ in poly]
        ys = [y for line in self.lines for _, y in line] + [y for poly in self.polygons for _, y in poly]
        xs += [x for x, _ in self.points]
        ys += [y for _, y in self.points]
        if not xs:
            raise RuntimeError("ezdxf drew nothing")
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        scale = min((WIDTH - 20) / max(x1 - x0, 1e-12), (HEIGHT - 20) / max(y1 - y0, 1e-12))
        image = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
        draw = ImageDraw.Draw(image)

        def at(p):
            return (10 + (p[0] - x0) * scale, HEIGHT - 10 - (p[1] - y0) * scale)

        for poly in self.polygons:
            draw.polygon([at(p) for p in poly], fill=(0, 0, 0))
        for a, b in self.lines:
            draw.line([at(a), at(b)], fill=(0, 0, 0), width=1)
        for p in self.points:
            draw.point(at(p), fill=(0, 0, 0))
        image.save(png)


def theirs(doc, png):
    backend = Collector()
    config = Configuration.defaults()
    Frontend(RenderContext(doc), backend, config=config).draw_layout(doc.modelspace(), finalize=True)
    backend.paint(png)


def ours(orva, work, dxf, png):
    script = os.path.join(work, "pngout.scr")
    with open(script, "w") as s:
        s.write("DXFIN\n%s\nPNGOUT\n%s\n1600\n1000\nQUIT\n" % (dxf, png))
    env = dict(os.environ, ORVA_REGISTRY=os.path.join(work, "registry.db"))
    run = subprocess.run([orva, "/nologo", "/b", script], cwd=work, env=env, capture_output=True, text=True,
                         timeout=120)
    if not os.path.exists(png):
        raise RuntimeError("PNGOUT wrote nothing: " + run.stdout[-400:] + run.stderr[-400:])


def ink(png):
    """The picture's ink as a SIZE x SIZE mask: cropped to what differs from the corner's colour."""
    image = Image.open(png).convert("RGB")
    background = Image.new("RGB", image.size, image.getpixel((0, 0)))
    # The largest difference of a channel: a dark blue line on black is ink too.
    r, g, b = ImageChops.difference(image, background).split()
    mask = ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v > 20 else 0)
    box = mask.getbbox()
    if not box:
        raise RuntimeError("no ink in " + png)
    crop = mask.crop(box)
    side = max(crop.size)
    square = Image.new("L", (side, side), 0)
    square.paste(crop, ((side - crop.size[0]) // 2, (side - crop.size[1]) // 2))
    # Any ink in a reduced pixel's box inks it: a line one pixel wide stays a line.
    return square.resize((SIZE, SIZE), Image.BOX).point(lambda v: 255 if v > 0 else 0)


def near_share(a, b):
    """The share of a's ink that lies within NEAR pixels of b's."""
    grown = b.filter(ImageFilter.MaxFilter(2 * NEAR + 1))
    inked = a.histogram()[255]
    close = ImageChops.multiply(a, grown).histogram()[255]
    return close / inked if inked else 0.0


def main():
    orva, work, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for n, source in enumerate(files):
        name = "%02d-%s" % (n, os.path.splitext(os.path.basename(source))[0])
        dxf = os.path.join(work, name + ".dxf")
        try:
            doc = stripped(source, dxf)
            theirs(doc, os.path.join(work, name + "-ezdxf.png"))
            ours(orva, work, dxf, os.path.join(work, name + "-ours.png"))
            a, b = ink(os.path.join(work, name + "-ours.png")), ink(os.path.join(work, name + "-ezdxf.png"))
            forward, back = near_share(a, b), near_share(b, a)
        except Exception as e:  # a file that cannot be drawn fails the comparison
            print("%s\terror: %s" % (source, e))
            failed = True
            continue
        print("%s\t%.3f\t%.3f" % (source, forward, back))
        failed = failed or forward < MATCH or back < MATCH
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
