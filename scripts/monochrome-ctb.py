# Writes a colour-dependent plot-style table that plots every colour black (scripts/run.sh: monochrome.ctb).
import struct, sys, zlib
lines = ['description="Every colour black', 'aci_table_available=TRUE', 'scale_factor=1.0', 'apply_factor=FALSE',
         'custom_lineweight_display_units=0', 'aci_table{']
lines += [' %d="Color_%d' % (i, i + 1) for i in range(255)] + ['}', 'plot_style{']
for i in range(255):
    lines += [' %d{' % i, '  name="Color_%d' % (i + 1), '  localized_name="Color_%d' % (i + 1), '  description="',
              '  color=%d' % (0xC3000000 - (1 << 32)), '  mode_color=%d' % (0xC3000000 - (1 << 32)), ' }']
lines += ['}', 'custom_lineweight_table{', '}']
text = ('\n'.join(lines) + '\n').encode('ascii')
body = zlib.compress(text)
head = b'PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec' + bytes([0x31, 0xB1, 0x48, 0x49])
open(sys.argv[1], 'wb').write(head + struct.pack('<II', len(text), len(body)) + body)
