# Prints the layer states of a DXF file as ezdxf reads them: the dictionary's place, then per state its
# name and items (group and value; references as the name of the record they point to).
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
table = doc.layers.head
xdict = table.get_extension_dict()
states = xdict["ACAD_LAYERSTATES"]
print("dictionary", states.dxftype(), len(states))
for name, record in states.items():
    print("state", name, record.dxftype())
    for tag in record.tags:
        value = tag.value
        if tag.code in (330, 331, 390):
            entity = doc.entitydb.get(value)
            value = entity.dxf.name if entity is not None and entity.dxf.hasattr("name") else entity.dxftype()
        print(tag.code, value)
