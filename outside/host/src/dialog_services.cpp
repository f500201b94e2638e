// The host's services of the dialog and raster engines: colours, slides, the profile's Config key,
// temporary vectors, entity edits and handles, view pixels and views.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "HostImpl.h"
#include "OvPicture.h"
#include "OvView.h"
#include "sds.h"
#include "ui/gdi.h"
#include "win/registry.h"
#include "win/text.h"

using namespace ovhost;

namespace {

// The one list behind sds_grvecs, which adds and removes entries, and shownVectors, which hands
// out a copy. Being a function's static, it is built at first use.
std::vector<ShownVector>& shown() {
  static std::vector<ShownVector> vectors;
  return vectors;
}

bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, OdGeTol(1e-9)); }

// Z is read from an RT3DPOINT alone; for an RTPOINT it is taken as 0, whatever the third slot
// holds.
OdGePoint3d pointOf(const sds_resbuf* rb) {
  return OdGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
}

// A null matrix means no transform. Otherwise the translation stands in the fourth column, so
// m[0][3] = 5 moves x by 5; the fourth row is not used.
OdGePoint3d transformed(const OdGePoint3d& p, sds_matrix m) {
  if (!m) return p;
  return OdGePoint3d(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                     m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                     m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

std::u16string configKey() { return hostUserKey() + u"\\Profiles\\" + host().profileName + u"\\Config"; }

// Cuts a text that is too long and still returns RTNORM: "abcdef" into a capacity of 4 gives "abc"
// and the terminator. A caller can't tell from the return code that the end was lost.
int32_t copyText(const std::u16string& value, char16_t* result, int32_t capacity) {
  if (!result || capacity <= 0) return RTERROR;
  const size_t n = std::min<size_t>(value.size(), size_t(capacity) - 1);
  std::memcpy(result, value.c_str(), n * sizeof(char16_t));
  result[n] = u'\0';
  return RTNORM;
}

}  // namespace

namespace ovhost {
std::vector<ShownVector> shownVectors() { return shown(); }
}  // namespace ovhost

// Takes a packed entity colour. An indexed colour gives its own index when that lies in 0 to 255,
// a true colour goes through the palette lookup, and whatever else comes gives 7.
int32_t sds_getColorIndex(int32_t backgroundColor) {
  OdCmEntityColor c;
  c.setColor(static_cast<OdUInt32>(backgroundColor));
  if (c.isByACI()) return c.colorIndex() >= 0 && c.colorIndex() <= 255 ? c.colorIndex() : 7;
  if (c.isByColor()) return OdCmEntityColor::lookUpACI(c.red(), c.green(), c.blue());
  return 7;
}

// An index outside 0 to 255 gives 0, which is also the value of black. The mask drops the lookup's
// top byte, so 0xFF8000 comes back as 0x0080FF.
int32_t sds_getrgbvalue(int32_t colorIndex) {
  if (colorIndex < 0 || colorIndex > 255) return 0;
  const uint32_t rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(colorIndex)) & 0xFFFFFF;
  // 0xRRGGBB to a COLORREF: red in the low byte.
  return int32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// The slide is a drawing file: it is read into a database of its own, collected into flat
// primitives and drawn with GDI lines into the caller's rectangle. The device context stays the
// caller's, and the pens selected into it are put back.
int32_t OrvaDrawSlide(const char16_t* slide, void* dcHandle, const void* rectangle) {
  HDC dc = static_cast<HDC>(dcHandle);
  const RECT* rect = static_cast<const RECT*>(rectangle);
  if (!slide || !*slide || !dc || !rect) return RTERROR;
  char16_t found[1024] = {};
  std::u16string name = slide;
  // The name is tried as given first, and only then with .dwg added, so a name that already has
  // its extension is found at the first try.
  if (sds_findfile(name.c_str(), found, 1024) != RTNORM) {
    name += u".dwg";
    if (sds_findfile(name.c_str(), found, 1024) != RTNORM) return RTERROR;
  }
  OdDbDatabasePtr database;
  try {
    OdDbFileReadOptions options;
    database = odDbReadFile(OdString(found), options);
  } catch (const OdError&) {
    return RTERROR;
  }
  if (database.isNull()) return RTERROR;
  PictureScene scene = collectPicture(database.get(), database->getModelSpaceId(), 0x000000);
  const double width = rect->right - rect->left, height = rect->bottom - rect->top;
  // A drawing without extents or a rectangle without area is no error: nothing is drawn and the
  // call succeeds.
  if (!scene.hasExtents || width <= 0 || height <= 0) return RTNORM;
  // Zoomed to the extents less 3 % on each side, centred, y up.
  const double ex = std::max(scene.maxX - scene.minX, 1e-9), ey = std::max(scene.maxY - scene.minY, 1e-9);
  // The smaller scale fits both directions. A 10 x 10 drawing in a 200 x 100 rectangle gets
  // min(18.8, 9.4) = 9.4 and covers 94 x 94 pixels, starting 53 from the left and 3 from the
  // bottom.
  const double scale = std::min(width * 0.94 / ex, height * 0.94 / ey);
  const double ox = rect->left + (width - ex * scale) / 2.0, oy = rect->bottom - (height - ey * scale) / 2.0;
  auto toPixel = [&](const OdGePoint2d& p) {
    return POINT{int32_t(std::lround(ox + (p.x - scene.minX) * scale)), int32_t(std::lround(oy - (p.y - scene.minY) * scale))};
  };
  auto polyline = [&](const std::vector<OdGePoint2d>& points, bool closed, uint32_t rgb) {
    if (points.size() < 2) return;
    HPEN pen = CreatePen(0, 1, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    HGDIOBJ old = SelectObject(dc, pen);
    POINT p = toPixel(points[0]);
    MoveToEx(dc, p.x, p.y, nullptr);
    for (size_t i = 1; i < points.size(); ++i) {
      p = toPixel(points[i]);
      LineTo(dc, p.x, p.y);
    }
    if (closed) {
      p = toPixel(points[0]);
      LineTo(dc, p.x, p.y);
    }
    // The old pen goes back first, because GDI does not delete an object that is still selected
    // into a device context.
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  for (const PicturePrimitive& p : scene.primitives) {
    switch (p.kind) {
    case PicturePrimitive::kPath: polyline(p.points, p.closed, p.rgb); break;
    case PicturePrimitive::kArc: {
      std::vector<OdGePoint2d> points;
      // One step for each 1/64 of a turn, plus one: a quarter circle gives 16 + 1 = 17 chords, a
      // full one 65. The sign of the sweep is dropped for the count only, so a clockwise arc still
      // runs its own way.
      const int steps = std::clamp(int(std::fabs(p.sweep) / (M_PI / 32.0)) + 1, 2, 128);
      for (int i = 0; i <= steps; ++i) {
        const double a = p.start + p.sweep * i / steps;
        points.emplace_back(p.center.x + p.radius * std::cos(a), p.center.y + p.radius * std::sin(a));
      }
      polyline(points, false, p.rgb);
      break;
    }
    case PicturePrimitive::kFill:
    case PicturePrimitive::kHatch: {
      size_t at = 0;
      // The rings lie one after another in points: sizes 4 and 3 mean points 0 to 3 and 4 to 6.
      // Each is drawn as a closed outline without filling, and a size that runs past the points
      // ends the loop.
      for (uint32_t n : p.ringSizes) {
        if (at + n > p.points.size()) break;
        polyline(std::vector<OdGePoint2d>(p.points.begin() + long(at), p.points.begin() + long(at + n)), true, p.rgb);
        at += n;
      }
      break;
    }
    case PicturePrimitive::kText: break;  // a slide's words are not drawn at this size
    case PicturePrimitive::kImage: break;  // its frame follows as a path
    case PicturePrimitive::kClip: break;  // PNGOUT's pictures of layouts alone cut
    }
  }
  return RTNORM;
}

// Reads the profile held in memory, not the registry. sds_setcfg keeps both in step, so a value it
// has written is found here at once.
int32_t sds_getcfg(const char16_t* name, char16_t* result, int32_t capacity) {
  if (!name || !*name) return RTERROR;
  auto it = host().profile.find(u"Config\\" + std::u16string(name));
  if (it == host().profile.end()) return RTERROR;
  return copyText(it->second, result, capacity);
}

int32_t sds_setcfg(const char16_t* name, const char16_t* value) {
  if (!name || !*name || !value) return RTERROR;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, configKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return RTERROR;
  const std::u16string text = value;
  // The registry wants the size in bytes with the terminator: "ab" is stored as 6.
  const LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return RTERROR;
  // The memory copy changes only after the registry took the value, so a failed write leaves
  // sds_getcfg answering as before.
  host().profile[u"Config\\" + std::u16string(name)] = text;
  return RTNORM;
}

// Reads a list of colours and point pairs; a colour holds for the pairs after it, and 7 holds
// before the first one. A malformed list returns RTERROR, but the vectors handled before the bad
// node stay shown.
int32_t sds_grvecs(const sds_resbuf* vectors, sds_matrix transform) {
  int colour = 7;
  for (const sds_resbuf* rb = vectors; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) {
      colour = rb->resval.rint;
      continue;
    }
    if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return RTERROR;
    const sds_resbuf* to = rb->rbnext;
    if (!to || (to->restype != RTPOINT && to->restype != RT3DPOINT)) return RTERROR;
    ShownVector v{colour, transformed(pointOf(rb), transform), transformed(pointOf(to), transform)};
    auto& list = shown();
    // Showing a vector a second time takes it away, as drawing by XOR does. The colour's sign is
    // left out of the comparison, while direction counts: A to B does not cancel B to A.
    auto same = std::find_if(list.begin(), list.end(), [&](const ShownVector& s) {
      return std::abs(s.colour) == std::abs(v.colour) && samePoint(s.from, v.from) && samePoint(s.to, v.to);
    });
    if (same != list.end()) list.erase(same);
    else list.push_back(v);
    // Moves on to the pair's second point, so that the loop's own step lands on the node after the
    // pair.
    rb = to;
  }
  return RTNORM;
}

int32_t sds_entmod_ex(const sds_resbuf* list, int32_t regenerate) {
  const int32_t rc = sds_entmod(list);
  // The entity name is read from the head of the list, so a caller who wants the update has to put
  // the name group first.
  if (rc == RTNORM && regenerate) sds_entupd(list->resval.rlname);
  return rc;
}

void sds_free(void* memory) { std::free(memory); }

int32_t sds_enthandle_s(const sds_name entity, char16_t* handle, int32_t capacity) {
  if (capacity <= 0) return RTERROR;
  return sds_enthandle(entity, handle, capacity);
}

namespace ovhost {
namespace {
// Not owned: whoever sets a mapping has to keep it alive until it is replaced or set to null.
const PictureMapping* g_pictureMapping = nullptr;
}
void setPictureMapping(const PictureMapping* mapping) { g_pictureMapping = mapping; }
}  // namespace ovhost

// Turns a UCS point into world coordinates and then into pixels, y down. A picture mapping, when
// set, wins over the screen's view.
int32_t sds_unlimit_ucs2pix_double(const sds_point point, double* x, double* y) {
  if (!point || !x || !y) return RTERROR;
  sds_resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  sds_point world{};
  if (sds_trans(point, &from, &to, 0, world) != RTNORM) return RTERROR;
  if (const PictureMapping* m = g_pictureMapping) {
    *x = (world[0] - m->offsetX) * m->scale;
    *y = m->height - (world[1] - m->offsetY) * m->scale;
    return RTNORM;
  }
  // These values stand in for system variables that can't be read: a view 100 units high on 768
  // pixels gives 7.68 pixels a unit, so a point 10 units right of the centre lands at x = 512 +
  // 76.8 = 588.8.
  double cx = 0, cy = 0, viewHeight = 100, pixelsWide = 1024, pixelsHigh = 768;
  sds_resbuf rb{};
  if (sds_getvar(u"VIEWCTR", &rb) == RTNORM) {
    cx = rb.resval.rpoint[0];
    cy = rb.resval.rpoint[1];
  }
  if (sds_getvar(u"VIEWSIZE", &rb) == RTNORM) viewHeight = rb.resval.rreal;
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM) {
    pixelsWide = rb.resval.rpoint[0];
    pixelsHigh = rb.resval.rpoint[1];
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(viewHeight > 0) || !(pixelsHigh > 0)) return RTERROR;
  const double perUnit = pixelsHigh / viewHeight;
  *x = pixelsWide / 2.0 + (world[0] - cx) * perUnit;
  *y = pixelsHigh / 2.0 - (world[1] - cy) * perUnit;
  return RTNORM;
}

// Builds a view record in memory from the list's group codes and makes it current. Codes not
// handled here are passed over, and a property the list leaves out keeps the value a new record
// has.
int32_t sds_setview(const sds_resbuf* view, int32_t) {
  if (!view) return RTERROR;
  OdDbViewTableRecordPtr record = OdDbViewTableRecord::createObject();
  bool any = false;
  for (const sds_resbuf* rb = view; rb; rb = rb->rbnext) {
    any = true;
    switch (rb->restype) {
    case 10: record->setCenterPoint(OdGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1])); break;
    case 40: record->setHeight(rb->resval.rreal); break;
    case 41: record->setWidth(rb->resval.rreal); break;
    case 11: record->setViewDirection(OdGeVector3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2])); break;
    case 12: record->setTarget(OdGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2])); break;
    case 50: record->setViewTwist(rb->resval.rreal); break;
    default: break;
    }
  }
  if (!any) return RTERROR;
  return ovedSetCurrentView(record.get(), nullptr) == eOk ? RTNORM : RTERROR;
}
