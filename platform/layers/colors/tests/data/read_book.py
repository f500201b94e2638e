"""Prints a colour-book file as xml.etree reads it: the name, then each page colour and colour."""
import sys
import xml.etree.ElementTree as ET


def rgb(node):
    part = node.find("RGB8")
    return ",".join(part.find(c).text for c in ("red", "green", "blue"))


root = ET.parse(sys.argv[1]).getroot()
print("book", root.find("bookName").text)
for page in root.findall("colorPage"):
    print("page", rgb(page.find("pageColor")))
    for entry in page.findall("colorEntry"):
        print("color", entry.find("colorName").text or "", rgb(entry))
