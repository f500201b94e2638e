// Colours of the drawing database: OdCmEntityColor (a colour method with an index or an RGB value, as an
// entity stores it) and OdCmColor (the same with an optional colour name and colour book). Index colours
// (ACI) are 1..255; 0 means by block, 256 by layer, 257 none; 7 draws white.
#pragma once

#include "OdString.h"
#include "OdaCommon.h"

class OdDbDwgFiler;

class ORVA_KIT_API OdCmEntityColor {
public:
  enum ColorMethod : OdUInt8 {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kByDgnIndex = 0xC7,
    kNone = 0xC8,
  };
  enum ACIcolorMethod : OdInt16 { kACIbyBlock = 0, kACIRed = 1, kACIYellow = 2, kACIGreen = 3, kACICyan = 4,
                                  kACIBlue = 5, kACIMagenta = 6, kACIforeground = 7, kACIWhite = 7,
                                  kACIbyLayer = 256, kACInone = 257 };

  OdCmEntityColor() = default;  // by layer
  explicit OdCmEntityColor(ColorMethod method) { setColorMethod(method); }
  OdCmEntityColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_value >> 24); }
  void setColorMethod(ColorMethod method);
  // The index: 256 by layer, 0 by block, 7 foreground, 257 none, the nearest index of an RGB colour.
  OdInt16 colorIndex() const;
  // 0 gives by block, 256 by layer, 257 none; others an index colour. Out of range throws eInvalidInput.
  void setColorIndex(OdInt16 index);
  void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
  // RGB of an index colour through the palette; of an RGB colour its own components.
  OdUInt8 red() const;
  OdUInt8 green() const;
  OdUInt8 blue() const;
  // The packed form: method in the high byte, then the index or RGB.
  OdUInt32 color() const { return m_value; }
  void setColor(OdUInt32 value) { m_value = value; }

  bool isByLayer() const { return colorMethod() == kByLayer; }
  bool isByBlock() const { return colorMethod() == kByBlock; }
  bool isByColor() const { return colorMethod() == kByColor; }
  bool isByACI() const { return colorMethod() == kByACI; }
  bool isForeground() const { return colorMethod() == kForeground; }
  bool isNone() const { return colorMethod() == kNone; }

  bool operator==(const OdCmEntityColor& c) const { return m_value == c.m_value; }
  bool operator!=(const OdCmEntityColor& c) const { return m_value != c.m_value; }

  // The ACI palette: RGB packed as 0x00RRGGBB for indexes 0..255.
  static OdUInt32 lookUpRGB(OdUInt8 index);
  // The index colour (1..255) nearest to an RGB value.
  static OdUInt8 lookUpACI(OdUInt8 red, OdUInt8 green, OdUInt8 blue);

private:
  OdUInt32 m_value = static_cast<OdUInt32>(kByLayer) << 24;
};

class ORVA_KIT_API OdCmColor {
public:
  OdCmColor() = default;
  explicit OdCmColor(OdCmEntityColor::ColorMethod method) : m_color(method) {}
  OdCmColor(const OdCmEntityColor& color) : m_color(color) {}

  OdCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
  void setColorMethod(OdCmEntityColor::ColorMethod method) { m_color.setColorMethod(method); }
  OdInt16 colorIndex() const { return m_color.colorIndex(); }
  void setColorIndex(OdInt16 index) { m_color.setColorIndex(index); }
  void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { m_color.setRGB(red, green, blue); }
  OdUInt8 red() const { return m_color.red(); }
  OdUInt8 green() const { return m_color.green(); }
  OdUInt8 blue() const { return m_color.blue(); }
  OdUInt32 color() const { return m_color.color(); }
  void setColor(OdUInt32 value) { m_color.setColor(value); }
  bool isByLayer() const { return m_color.isByLayer(); }
  bool isByBlock() const { return m_color.isByBlock(); }
  bool isByColor() const { return m_color.isByColor(); }
  bool isByACI() const { return m_color.isByACI(); }
  bool isForeground() const { return m_color.isForeground(); }
  bool isNone() const { return m_color.isNone(); }
  const OdCmEntityColor& entityColor() const { return m_color; }

  // Colour book names; an empty book means an unnamed colour.
  bool setNames(const OdString& colorName, const OdString& bookName = OdString::kEmpty);
  const OdString& colorName() const { return m_colorName; }
  const OdString& bookName() const { return m_bookName; }
  // "BYLAYER", "BYBLOCK", the index ("1".."255") or "r,g,b".
  OdString getDescription() const;

  void dwgOut(OdDbDwgFiler* filer) const;
  void dwgIn(OdDbDwgFiler* filer);

  bool operator==(const OdCmColor& c) const {
    return m_color == c.m_color && m_colorName == c.m_colorName && m_bookName == c.m_bookName;
  }
  bool operator!=(const OdCmColor& c) const { return !(*this == c); }

private:
  OdCmEntityColor m_color;
  OdString m_colorName;
  OdString m_bookName;
};

// The index colours for a light background, 0x00RRGGBB for indexes 0..255: the ACI palette with index 7
// (white on a dark background) black, and index 0, the background, white.
ORVA_KIT_API const OdUInt32* odcmAcadLightPalette();
