#!/usr/bin/env python3
"""Checks a plotter configuration file as a container, independently of the code that wrote it:
the head, both lengths, the Adler-32 checksum (started from 0, over byte 52 to the end) and the body
inflated to the expected text. Usage: check_container.py FILE.pc3 EXPECTED.txt"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], 'rb').read()
    expected = open(sys.argv[2], 'rb').read()
    errors = []
    if data[:37] != b'PIAFILEVERSION_2.0,STBVER1,compress\r\n':
        errors.append('first line %r' % data[:37])
    if data[37:48] != b'pmzlibcodec':
        errors.append('codec %r' % data[37:48])
    checksum, text_len, body_len = struct.unpack('<III', data[48:60])
    if body_len != len(data) - 60:
        errors.append('body length %d, file holds %d' % (body_len, len(data) - 60))
    if zlib.adler32(data[52:], 0) != checksum:
        errors.append('checksum %08x, computed %08x' % (checksum, zlib.adler32(data[52:], 0)))
    text = zlib.decompress(data[60:])
    if len(text) != text_len:
        errors.append('text length %d, stated %d' % (len(text), text_len))
    if text != expected:
        errors.append('text differs from %s' % sys.argv[2])
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
