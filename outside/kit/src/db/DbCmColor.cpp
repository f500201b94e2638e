#include <array>
#include <cmath>

#include "DbCmColor.h"
#include "DbFiler.h"

namespace {
// The index colour palette: 1-9 the basic colours, 10-249 24 hues in five shades each with a full and a
// pale tint, 250-255 greys.
struct Palette {
  OdUInt32 rgb[256];
  Palette() {
    static const OdUInt32 basic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    for (int i = 0; i < 10; ++i) rgb[i] = basic[i];
    static const double shade[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
    for (int hue = 0; hue < 24; ++hue) {
      double h = hue * 15.0 / 60.0;
      int sector = static_cast<int>(h);
      double f = h - sector;
      double r = 0, g = 0, b = 0;
      switch (sector) {
        case 0: r = 1; g = f; break;
        case 1: r = 1 - f; g = 1; break;
        case 2: g = 1; b = f; break;
        case 3: g = 1 - f; b = 1; break;
        case 4: r = f; b = 1; break;
        default: r = 1; b = 1 - f; break;
      }
      for (int s = 0; s < 5; ++s) {
        double v = shade[s];
        double full[3] = {r * v, g * v, b * v};
        OdUInt32 a = 0, p = 0;
        for (int c = 0; c < 3; ++c) {
          a = (a << 8) | static_cast<OdUInt32>(full[c]);
          p = (p << 8) | static_cast<OdUInt32>(full[c] + (v - full[c]) / 2.0);
        }
        rgb[10 + hue * 10 + s * 2] = a;
        rgb[11 + hue * 10 + s * 2] = p;
      }
    }
    static const OdUInt32 greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) rgb[250 + i] = greys[i] * 0x010101u;
  }
};
const Palette& palette() {
  static const Palette p;
  return p;
}
}  // namespace

OdUInt32 OdCmEntityColor::lookUpRGB(OdUInt8 index) { return palette().rgb[index]; }

const OdUInt32* odcmAcadLightPalette() {
  static const std::array<OdUInt32, 256> light = [] {
    std::array<OdUInt32, 256> p;
    for (int i = 0; i < 256; ++i) p[i] = palette().rgb[i];
    p[0] = 0xFFFFFFu;
    p[7] = 0x000000u;
    return p;
  }();
  return light.data();
}

OdUInt8 OdCmEntityColor::lookUpACI(OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  int best = 1;
  long bestDist = -1;
  for (int i = 1; i < 256; ++i) {
    OdUInt32 c = palette().rgb[i];
    long dr = static_cast<long>((c >> 16) & 0xFF) - red, dg = static_cast<long>((c >> 8) & 0xFF) - green,
         db = static_cast<long>(c & 0xFF) - blue;
    long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return static_cast<OdUInt8>(best);
}

void OdCmEntityColor::setColorMethod(ColorMethod method) {
  OdUInt32 low = m_value & 0xFFFFFF;
  if (method == kByLayer || method == kByBlock || method == kForeground || method == kNone) low = 0;
  if (method == kByACI && colorMethod() != kByACI) low = 7;
  m_value = (static_cast<OdUInt32>(method) << 24) | low;
}

OdInt16 OdCmEntityColor::colorIndex() const {
  switch (colorMethod()) {
    case kByLayer: return kACIbyLayer;
    case kByBlock: return kACIbyBlock;
    case kForeground: return kACIforeground;
    case kNone: return kACInone;
    case kByACI: case kByPen: case kByDgnIndex: return static_cast<OdInt16>(m_value & 0xFFFF);
    case kByColor: return lookUpACI(red(), green(), blue());
  }
  return kACInone;
}

void OdCmEntityColor::setColorIndex(OdInt16 index) {
  if (index < 0 || index > 257) throw OdError(eInvalidInput);
  if (index == kACIbyLayer) m_value = static_cast<OdUInt32>(kByLayer) << 24;
  else if (index == kACIbyBlock) m_value = static_cast<OdUInt32>(kByBlock) << 24;
  else if (index == kACInone) m_value = static_cast<OdUInt32>(kNone) << 24;
  else m_value = (static_cast<OdUInt32>(kByACI) << 24) | static_cast<OdUInt32>(index);
}

void OdCmEntityColor::setRGB(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
  m_value = (static_cast<OdUInt32>(kByColor) << 24) | (static_cast<OdUInt32>(r) << 16) |
            (static_cast<OdUInt32>(g) << 8) | b;
}

namespace {
OdUInt32 rgbOf(const OdCmEntityColor& c) {
  if (c.isByColor()) return c.color() & 0xFFFFFF;
  OdInt16 i = c.colorIndex();
  if (i == OdCmEntityColor::kACIforeground || i <= 0 || i > 255) return OdCmEntityColor::lookUpRGB(7);
  return OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i));
}
}  // namespace

OdUInt8 OdCmEntityColor::red() const { return static_cast<OdUInt8>(rgbOf(*this) >> 16); }
OdUInt8 OdCmEntityColor::green() const { return static_cast<OdUInt8>(rgbOf(*this) >> 8); }
OdUInt8 OdCmEntityColor::blue() const { return static_cast<OdUInt8>(rgbOf(*this)); }

bool OdCmColor::setNames(const OdString& colorName, const OdString& bookName) {
  m_colorName = colorName;
  m_bookName = bookName;
  return true;
}

OdString OdCmColor::getDescription() const {
  OdString s;
  switch (colorMethod()) {
    case OdCmEntityColor::kByLayer: return OdString(u"BYLAYER");
    case OdCmEntityColor::kByBlock: return OdString(u"BYBLOCK");
    case OdCmEntityColor::kByColor: s.format(u"%d,%d,%d", red(), green(), blue()); return s;
    default: s.format(u"%d", colorIndex()); return s;
  }
}

void OdCmColor::dwgOut(OdDbDwgFiler* filer) const {
  filer->wrInt32(static_cast<OdInt32>(m_color.color()));
  filer->wrString(m_colorName);
  filer->wrString(m_bookName);
}

void OdCmColor::dwgIn(OdDbDwgFiler* filer) {
  OdUInt32 value = static_cast<OdUInt32>(filer->rdInt32());
  OdString name = filer->rdString();
  OdString book = filer->rdString();
  m_color.setColor(value);
  m_colorName = name;
  m_bookName = book;
}
