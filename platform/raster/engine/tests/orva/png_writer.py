# PNG files of the Orva.exe tests of the raster modules: 8-bit RGBA, pixels from a function of x and y.
import struct
import zlib


def write_png(path, width, height, rgba):
    rows = b"".join(b"\x00" + bytes(v for x in range(width) for v in rgba(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
