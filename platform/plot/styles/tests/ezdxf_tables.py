"""The outside check of plot-style table files with ezdxf's reader and content writer.

  ezdxf_tables.py read FILE...   prints what ezdxf reads from each file, one line per item
  ezdxf_tables.py make FOLDER    writes made.ctb and made.stb from ezdxf's content writer, under a head of
                                 little-endian lengths, saved.ctb with ezdxf's own writer, and prints what
                                 they hold in the same lines
"""
import io
import struct
import sys
import zlib

from ezdxf.addons import acadctb


def color_text(style):
    rgb = style.color
    return "none" if rgb is None else "%d,%d,%d" % tuple(rgb)


def lines(table):
    out = ["table description=%s scale=%.1f apply=%d units=%d" % (
        table.description, table.scale_factor, int(table.apply_factor),
        int(table.custom_lineweight_display_units))]
    out.append("weights " + ",".join("%.2f" % w for w in table.lineweights))
    styles = list(table) if isinstance(table, acadctb.ColorDependentPlotStyles) else list(table.values())
    for s in styles:
        out.append("style %s color=%s lw=%d screen=%d ppen=%d vpen=%d lt=%d fill=%d end=%d join=%d" % (
            s.name, color_text(s), s.lineweight, s.screen, s.physical_pen_number, s.virtual_pen_number,
            s.linetype, s.fill_style, s.end_style, s.join_style))
    return out


def write_with_head(table, path, named):
    text = io.StringIO()
    table.write_content(text)
    text.write(chr(0))  # ezdxf ends its content so
    body = text.getvalue().encode("ascii")
    packed = zlib.compress(body)
    kind = b"STBVER1" if named else b"CTBVER1"
    mark = b"\x20\x2e\x5a\x74" if named else b"\x31\xb1\x48\x49"
    head = b"PIAFILEVERSION_2.0," + kind + b",compress\r\npmzlibcodec" + mark
    with open(path, "wb") as f:
        f.write(head + struct.pack("<II", len(body), len(packed)) + packed)


def make(folder):
    ctb = acadctb.new_ctb()
    ctb.description = "Made by ezdxf"
    ctb.scale_factor = 2.5
    ctb.apply_factor = True
    red = ctb.new_style(1, {"physical_pen_number": 3, "virtual_pen_number": 5, "screen": 80,
                            "linetype": 2, "lineweight": 13, "fill_style": 64, "end_style": 2,
                            "join_style": 1, "linepattern_size": 0.5})
    red.color = (255, 0, 0)
    ctb.new_style(7, {"lineweight": 8}).color = (10, 20, 30)
    write_with_head(ctb, folder + "/made.ctb", False)
    ctb.save(folder + "/saved.ctb")  # ezdxf's own head: native 8-byte fields on 64-bit Linux

    stb = acadctb.new_stb()
    stb.description = "Named by ezdxf"
    stb.custom_lineweight_display_units = 1
    stb.set_table_lineweight(3, 0.33)
    thick = stb.new_style("Thick", {"lineweight": 20, "screen": 60, "linetype": 4})
    thick.color = (0, 128, 255)
    stb.new_style("Plain", {"physical_pen_number": 2})
    write_with_head(stb, folder + "/made.stb", True)
    for path, table in (("made.ctb", ctb), ("saved.ctb", ctb), ("made.stb", stb)):
        print("file " + path)
        print("\n".join(lines(table)))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        for path in sys.argv[2:]:
            print("file " + path.rsplit("/", 1)[-1])
            print("\n".join(lines(acadctb.load(path))))
