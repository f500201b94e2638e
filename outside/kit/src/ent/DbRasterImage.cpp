// Raster image, its definition and the definition's reactor.
#include "DbRasterImage.h"
#include "DbWipeout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "../db/DbInternal.h"
#include "../file/FileUtil.h"
#include "DbRasterImageDef.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DbDxfFiler.h"
#include "DbRasterVariables.h"
#include "RxRasterServices.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"

using namespace kitent;

// ---------------------------------------------------------------- definition

OdDbRasterImageDef::OdDbRasterImageDef() = default;
// The definition holds a picture's file name, pixel size and resolution. Its destructor releases
// nothing by hand because the members clean up after themselves.
OdDbRasterImageDef::~OdDbRasterImageDef() = default;

OdString OdDbRasterImageDef::sourceFileName() const { assertReadEnabled(); return m_file; }
// A new name clears m_loaded but leaves m_size alone, so the old pixel size stays in use until
// load() or setSize() replaces it.
OdResult OdDbRasterImageDef::setSourceFileName(const OdString& name) {
  assertWriteEnabled();
  m_file = name;
  m_loaded = false;
  return eOk;
}
bool OdDbRasterImageDef::isLoaded() const { assertReadEnabled(); return m_loaded; }
// The pixel size outlives unloading, so images that refer to this definition can still work out
// their geometry from it.
void OdDbRasterImageDef::unload() {
  assertWriteEnabled();
  m_loaded = false;
}
OdGeVector2d OdDbRasterImageDef::size() const { assertReadEnabled(); return m_size; }
// Zero is allowed here and works as "size not known": OdDbRasterImage::imageSize() and
// setImageDefId() ignore a definition unless both of its sides are above zero. Negative, infinite
// and NaN sizes throw before the object is opened for change.
void OdDbRasterImageDef::setSize(const OdGeVector2d& pixels) {
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 0.0 || pixels.y < 0.0)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_size = pixels;
}
OdGeVector2d OdDbRasterImageDef::resolutionMMPerPixel() const { assertReadEnabled(); return m_pixel; }
// Unlike setSize(), this refuses zero and reports bad input through the result code, not by
// throwing. On refusal m_pixel keeps its former value.
OdResult OdDbRasterImageDef::setResolutionMMPerPixel(const OdGeVector2d& size) {
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0 && size.y > 0.0)) return eInvalidInput;
  assertWriteEnabled();
  m_pixel = size;
  return eOk;
}
void OdDbRasterImageDef::setResolutionUnits(Units units) { assertWriteEnabled(); m_units = units; }
OdDbRasterImageDef::Units OdDbRasterImageDef::resolutionUnits() const {
  assertReadEnabled();
  return static_cast<Units>(m_units);
}

// A PNG names its size in the first chunk, IHDR: width and height as 32-bit big-endian numbers.
OdResult OdDbRasterImageDef::load() {
  // This reads the header alone, no pixels: the 24 bytes are the 8-byte signature, the chunk
  // length (4), the chunk name (4), the width (4) and the height (4). A failure at any step
  // returns before the assignments at the end, so the earlier size and loaded flag survive.
  assertWriteEnabled();
  std::FILE* f = std::fopen(kitfile::hostFilePath(m_file).c_str(), "rb");
  if (!f) return eCantOpenFile;
  unsigned char h[24];
  // The outcome of the read is kept in a flag so that the file can be closed at one place before
  // any of the early returns below. A file shorter than 24 bytes fails this test, and h is then
  // not looked at.
  const bool whole = std::fread(h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The order of the tests matters: a short read leaves part of h unset, so the comparisons must
  // come after the length check. The chunk name starts at byte 12, after the signature and the
  // chunk length.
  if (!whole || std::memcmp(h, kPng, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return eInvalidInput;
  // Bytes 00 00 02 80 give 2 * 256 + 128 = 640. Each high byte is widened to OdUInt32 before the
  // shift, because shifting a promoted signed int by 24 would reach the sign bit for bytes from
  // 0x80 up.
  auto be = [&](int at) {
    return static_cast<double>((OdUInt32(h[at]) << 24) | (OdUInt32(h[at + 1]) << 16) | (OdUInt32(h[at + 2]) << 8) | h[at + 3]);
  };
  const double w = be(16), hgt = be(20);
  // The numbers come from unsigned values, so what this turns away in practice is a zero width or
  // height.
  if (w <= 0.0 || hgt <= 0.0) return eInvalidInput;
  m_size = OdGeVector2d(w, hgt);
  m_loaded = true;
  return eOk;
}

// Fields: version 1; file, size, pixel size, units, loaded.
OdResult OdDbRasterImageDef::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  // The version is read directly after the base class data and before any field. Another version
  // stops the reading here, since the layout of what follows would not be known.
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdString file = filer->rdString();
  const OdGeVector2d size = filer->rdVector2d(), pixel = filer->rdVector2d();
  const OdInt16 units = filer->rdInt16();
  const bool loaded = filer->rdBool();
  // The fields are read into locals and the filer's status is asked once at the end. A stream that
  // breaks off midway therefore leaves the definition as it was.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_file = file;
  m_size = size;
  m_pixel = pixel;
  m_units = units;
  m_loaded = loaded;
  return eOk;
}
// The order and the types must match dwgInFields() exactly, because the DWG fields carry no tags
// to tell them apart. A change of layout needs a new version number on both sides.
void OdDbRasterImageDef::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrString(m_file);
  filer->wrVector2d(m_size);
  filer->wrVector2d(m_pixel);
  filer->wrInt16(m_units);
  filer->wrBool(m_loaded);
}
// Here each value carries a group code, so the reader can take them in any order. The loaded flag
// goes out as 1 or 0 under 280.
void OdDbRasterImageDef::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbRasterImageDef"));
  filer->wrInt32(90, 0);
  filer->wrString(1, m_file);
  filer->wrVector2d(10, m_size);
  filer->wrVector2d(11, m_pixel);
  filer->wrInt16(280, m_loaded ? 1 : 0);
  filer->wrInt16(281, m_units);
}
OdResult OdDbRasterImageDef::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbRasterImageDef"))) return eBadDxfSequence;
  OdString file;
  // These are the values for groups that do not appear: zero size (not known), a pixel of 1 by 1,
  // no units, not loaded. They replace the current state even when a group is absent, since all
  // five are assigned at the end.
  OdGeVector2d size, pixel(1.0, 1.0);
  OdInt16 units = kNone;
  bool loaded = false;
  // The loop runs to the end of the data and skips codes it does not know, so it does not depend
  // on the order or the number of groups.
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: file = filer->rdString(); break;
      case 10: filer->rdVector2d(size); break;
      case 11: filer->rdVector2d(pixel); break;
      case 280: loaded = filer->rdInt16() != 0; break;
      case 281: units = filer->rdInt16(); break;
      default: break;  // 90: the class version
    }
  }
  // The same limits as in setSize() hold for a size from a file, but they give a result code here.
  // Nothing has been assigned yet, so a refused record does not change the object.
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0 || size.y < 0.0) return eInvalidInput;
  m_file = file;
  m_size = size;
  m_pixel = pixel;
  m_units = units;
  m_loaded = loaded;
  return eOk;
}

// ---------------------------------------------------------------- definition reactor

OdDbRasterImageDefReactor::OdDbRasterImageDefReactor() = default;
// The reactor object adds no data of its own to its base; its link to the image is the ownership
// relation.
OdDbRasterImageDefReactor::~OdDbRasterImageDefReactor() = default;

// Fields: version 1 (its image is its owner).
OdResult OdDbRasterImageDefReactor::dwgInFields(OdDbDwgFiler* filer) {
  // The version is the one field that follows the base data. It is still read, so that the stream
  // stays in step with dwgOutFields().
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk) return r;
  return readVersion(filer, 1);
}
void OdDbRasterImageDefReactor::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 1);
}
void OdDbRasterImageDefReactor::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbRasterImageDefReactor"));
  filer->wrInt32(90, 2);
  // The owner's id is written under 330 for readers that want it. dxfInFields() passes over this
  // group and does not take the link from it.
  filer->wrObjectId(330, ownerId());
}
OdResult OdDbRasterImageDefReactor::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbRasterImageDefReactor"))) return eBadDxfSequence;
  while (!filer->atEOF()) filer->nextItem();  // 90 version, 330 the image: the owner says it
  return eOk;
}

namespace {
const OdString kImageDictionary(u"ACAD_IMAGE_DICT");
const OdString kImageVariables(u"ACAD_IMAGE_VARS");

// A null database gives a null pointer, and so does an object that is not a dictionary, so callers
// have a single isNull() test to make. The mode matters: adding an entry needs the dictionary open
// for write.
OdDbDictionaryPtr namedObjects(OdDbDatabase* db, OdDb::OpenMode mode) {
  return db ? OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(mode)) : OdDbDictionaryPtr();
}
}  // namespace

OdDbObjectId OdDbRasterImageDef::imageDictionary(OdDbDatabase* db) {
  // This lookup does not create anything. A null id can mean no database, no named objects
  // dictionary or no image dictionary yet.
  OdDbDictionaryPtr named = namedObjects(db, OdDb::kForRead);
  return named.isNull() ? OdDbObjectId() : named->getAt(kImageDictionary);
}

OdDbObjectId OdDbRasterImageDef::createImageDictionary(OdDbDatabase* db) {
  // The lookup comes first, so a second call returns the dictionary already there and does not
  // open the named objects for write. With a null database the id is null too, and that null is
  // what gets returned.
  OdDbObjectId id = imageDictionary(db);
  if (!id.isNull() || !db) return id;
  // The dictionary is opened a second time, now for write. The read pointer was a local of
  // imageDictionary() and has been released by then, so it does not stand in the way.
  OdDbDictionaryPtr named = namedObjects(db, OdDb::kForWrite);
  if (named.isNull()) return OdDbObjectId();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  // setAt() enters the new dictionary under its name and gives back its id, which is the result a
  // caller would get from the lookup the next time.
  return named->setAt(kImageDictionary, dict);
}

OdRxRasterServices::~OdRxRasterServices() = default;

// ---------------------------------------------------------------- raster variables

OdDbRasterVariables::OdDbRasterVariables() = default;
OdDbRasterVariables::~OdDbRasterVariables() = default;

// Finds the raster settings of a drawing, or creates them when there are none. A caller can
// therefore change the drawing even when it asks for read mode; a null result from the first test
// means there was no dictionary to look in.
OdDbRasterVariablesPtr OdDbRasterVariables::openRasterVariables(OdDbDatabase* db, OdDb::OpenMode mode) {
  OdDbDictionaryPtr named = namedObjects(db, OdDb::kForRead);
  if (named.isNull()) return OdDbRasterVariablesPtr();
  OdDbRasterVariablesPtr vars = OdDbRasterVariables::cast(named->getAt(kImageVariables, mode));
  if (!vars.isNull()) return vars;
  // Write access to the named objects is requested just when an entry must be added. Opening them
  // for write from the start would touch the dictionary on every plain query.
  named->upgradeOpen();
  vars = OdDbRasterVariables::createObject();
  named->setAt(kImageVariables, vars);
  return vars;
}

OdDbRasterVariables::FrameSettings OdDbRasterVariables::imageFrame() const {
  assertReadEnabled();
  return static_cast<FrameSettings>(m_frame);
}
// The bounds are tested on the enum before it is narrowed to the 16-bit field, and a value outside
// them throws without changing the object.
void OdDbRasterVariables::setImageFrame(FrameSettings v) {
  if (v < kImageFrameOff || v > kImageFrameBelow) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_frame = static_cast<OdInt16>(v);
}
OdDbRasterVariables::ImageQuality OdDbRasterVariables::imageQuality() const {
  assertReadEnabled();
  return static_cast<ImageQuality>(m_quality);
}
void OdDbRasterVariables::setImageQuality(ImageQuality v) {
  if (v < kImageQualityDraft || v > kImageQualityHigh) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_quality = static_cast<OdInt16>(v);
}
OdDbRasterVariables::ImageUnits OdDbRasterVariables::userScale() const { assertReadEnabled(); return m_units; }
// Units are accepted from 0 to 9, the same span that both readers check.
void OdDbRasterVariables::setUserScale(ImageUnits units) {
  if (units < 0 || units > 9) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_units = units;
}

// Fields: version 1; frame, quality, units.
OdResult OdDbRasterVariables::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdInt16 frame = filer->rdInt16(), quality = filer->rdInt16(), units = filer->rdInt16();
  // All three values must be in range or none is taken: frame 0 to 2, quality 0 to 1, units 0 to
  // 9. With frame 1, quality 1 and units 10 the record is refused and the old settings remain.
  if (frame < 0 || frame > 2 || quality < 0 || quality > 1 || units < 0 || units > 9) return eInvalidInput;
  m_frame = frame;
  m_quality = quality;
  m_units = units;
  return eOk;
}
void OdDbRasterVariables::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrInt16(m_frame);
  filer->wrInt16(m_quality);
  filer->wrInt16(m_units);
}
void OdDbRasterVariables::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbRasterVariables"));
  filer->wrInt32(90, 0);
  filer->wrInt16(70, m_frame);
  filer->wrInt16(71, m_quality);
  filer->wrInt16(72, m_units);
}
OdResult OdDbRasterVariables::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbRasterVariables"))) return eBadDxfSequence;
  // The locals start from the current settings, so a group missing from the file keeps the value
  // the object already has.
  OdInt16 frame = m_frame, quality = m_quality, units = m_units;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 90: filer->rdInt32(); break;
      case 70: frame = filer->rdInt16(); break;
      case 71: quality = filer->rdInt16(); break;
      case 72: units = filer->rdInt16(); break;
      // An unknown group is handed back for whoever reads next. The goto is needed because a break
      // would leave the switch but not the loop, and the same item would be fetched again.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // The range test sits after the label, so both ways out of the loop, end of data and an unknown
  // group, pass through it.
  if (frame < 0 || frame > 2 || quality < 0 || quality > 1 || units < 0 || units > 9) return eInvalidInput;
  m_frame = frame;
  m_quality = quality;
  m_units = units;
  return eOk;
}

// ---------------------------------------------------------------- image

OdDbImage::OdDbImage() = default;
// OdDbImage is a base of the raster image and has nothing to release here.
OdDbImage::~OdDbImage() = default;

OdDbRasterImage::OdDbRasterImage() = default;
OdDbRasterImage::~OdDbRasterImage() = default;

OdDbObjectId OdDbRasterImage::imageDefId() const { assertReadEnabled(); return m_def; }
// The definition's size is copied into m_size as a cached value for when the definition cannot be
// opened later. A null id, an object of another class or a size with a zero side leaves the former
// cached size in place.
void OdDbRasterImage::setImageDefId(const OdDbObjectId& id) {
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(id.openObject());
  assertWriteEnabled();
  m_def = id;
  if (!def.isNull() && def->size().x > 0.0 && def->size().y > 0.0) m_size = def->size();
}
// The reactor object belongs to the image and shares its fate. The flag is passed on as it came,
// so erasing the image and bringing it back both reach the reactor. The base class goes first, and
// if it refuses, the reactor is not touched.
OdResult OdDbRasterImage::subErase(bool erasing) {
  const OdResult res = OdDbEntity::subErase(erasing);
  if (res != eOk || isUndoing()) return res;  // an undo restores the reactor from its own record
  kitdb::eraseOwned(m_reactor, objectId(), erasing);
  return eOk;
}
OdDbObjectId OdDbRasterImage::reactorId() const { assertReadEnabled(); return m_reactor; }
void OdDbRasterImage::setReactorId(const OdDbObjectId& id) { assertWriteEnabled(); m_reactor = id; }

void OdDbRasterImage::getOrientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const {
  assertReadEnabled();
  origin = m_origin;
  u = m_u;
  v = m_v;
}
// u and v are the full bottom and left edges of the picture, not the step of one pixel. They must
// be finite, non-zero and not parallel, since otherwise they would span no plane; a refusal
// returns false and changes nothing.
bool OdDbRasterImage::setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v) {
  if (!isFiniteVal(origin) || !isFiniteVal(u) || !isFiniteVal(v)) return false;
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return false;
  assertWriteEnabled();
  m_origin = origin;
  m_u = u;
  m_v = v;
  return true;
}

// With cachedValue false the definition is asked first and its size wins when both sides are
// positive. In the other cases, among them a missing definition, the answer is the size stored in
// the image.
OdGeVector2d OdDbRasterImage::imageSize(bool cachedValue) const {
  assertReadEnabled();
  if (!cachedValue) {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(m_def.openObject());
    if (!def.isNull() && def->size().x > 0.0 && def->size().y > 0.0) return def->size();
  }
  return m_size;
}
// The options are bits of one number, so setting one leaves the others alone. With m_display at 3,
// clearing option 2 gives 3 & ~2 = 1. The cast is there because the bit operators widen to int.
void OdDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value) {
  assertWriteEnabled();
  m_display = static_cast<OdInt16>(value ? (m_display | option) : (m_display & ~option));
}
bool OdDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const {
  assertReadEnabled();
  return (m_display & option) != 0;
}
OdInt8 OdDbRasterImage::brightness() const { assertReadEnabled(); return m_brightness; }
OdInt8 OdDbRasterImage::contrast() const { assertReadEnabled(); return m_contrast; }
OdInt8 OdDbRasterImage::fade() const { assertReadEnabled(); return m_fade; }
// Fade, brightness and contrast share the range 0 to 100. The type would hold up to 127, so the
// upper bound has to be tested.
OdResult OdDbRasterImage::setFade(OdInt8 value) {
  if (value < 0 || value > 100) return eInvalidInput;
  assertWriteEnabled();
  m_fade = value;
  return eOk;
}
bool OdDbRasterImage::isClipped() const { assertReadEnabled(); return m_clipped; }
void OdDbRasterImage::setClipped(bool value) { assertWriteEnabled(); m_clipped = value; }
// 2 means a polygon, and any other stored number is reported as a rectangle.
OdDbRasterImage::ClipBoundaryType OdDbRasterImage::clipBoundaryType() const {
  assertReadEnabled();
  return m_clipType == 2 ? kPoly : kRect;
}
// Bad input is corrected here, not refused: a negative or non-finite side becomes 0. A size of
// (-5, 480) is stored as (0, 480), which getVertices() then treats as having no usable size.
void OdDbRasterImage::setImageSize(const OdGeVector2d& pixels) {
  assertWriteEnabled();
  m_size = OdGeVector2d(std::isfinite(pixels.x) ? std::max(0.0, pixels.x) : 0.0,
                        std::isfinite(pixels.y) ? std::max(0.0, pixels.y) : 0.0);
}
const OdGePoint2dArray& OdDbRasterImage::clipBoundary() const { assertReadEnabled(); return m_clip; }
OdResult OdDbRasterImage::setBrightness(OdInt8 value) {
  if (value < 0 || value > 100) return eInvalidInput;
  assertWriteEnabled();
  m_brightness = value;
  return eOk;
}
OdResult OdDbRasterImage::setContrast(OdInt8 value) {
  if (value < 0 || value > 100) return eInvalidInput;
  assertWriteEnabled();
  m_contrast = value;
  return eOk;
}
// A rectangle is given by exactly two opposite corners, a polygon by at least three points, in
// pixel coordinates. The clipped flag is separate: this call does not switch clipping on,
// setClipped() does.
OdResult OdDbRasterImage::setClipBoundary(ClipBoundaryType type, const OdGePoint2dArray& points) {
  if ((type == kRect && points.size() != 2) || (type == kPoly && points.size() < 3) || (type != kRect && type != kPoly))
    return eInvalidInput;
  for (const OdGePoint2d& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return eInvalidInput;
  assertWriteEnabled();
  m_clipType = static_cast<OdInt16>(type);
  m_clip = points;
  return eOk;
}

// Returns the outline in world coordinates as a closed loop, from the clip boundary when there is
// one and a usable size, else from the picture's four corners. The clipped flag plays no part in
// the choice.
void OdDbRasterImage::getVertices(OdGePoint3dArray& vertices) const {
  assertReadEnabled();
  vertices.clear();
  const OdGeVector2d size = imageSize();
  if (m_clip.size() >= 2 && size.x > 0.0 && size.y > 0.0) {
    // Pixel centres lie on whole numbers, so the picture starts at -0.5, and y runs down while v
    // points up. For 640 by 480, (-0.5, -0.5) becomes m_origin + m_v, the top left, and (639.5,
    // 479.5) becomes m_origin + m_u, the bottom right.
    auto world = [&](double x, double y) {
      return m_origin + m_u * ((x + 0.5) / size.x) + m_v * (1.0 - (y + 0.5) / size.y);
    };
    // Two points are the opposite corners of a rectangle, so the missing two are built by mixing
    // their x and y values.
    if (m_clip.size() == 2) {
      const OdGePoint2d& a = m_clip[0];
      const OdGePoint2d& b = m_clip[1];
      vertices.append(world(a.x, a.y));
      vertices.append(world(b.x, a.y));
      vertices.append(world(b.x, b.y));
      vertices.append(world(a.x, b.y));
    } else {
      for (const OdGePoint2d& p : m_clip) vertices.append(world(p.x, p.y));
      // A polygon may come with its first point repeated at the end. The repeat is dropped because
      // the last line of this method closes the loop itself, and the point would otherwise appear
      // twice.
      if (m_clip.first().isEqualTo(m_clip.last())) vertices.pop_back();
    }
  } else {
    OdGePoint3d c[4];
    corners(c);
    for (const OdGePoint3d& p : c) vertices.append(p);
  }
  // The first point is repeated to close the outline, so a rectangle gives five points.
  vertices.append(vertices.first());
}

// The order runs round the picture from the origin. The grip points and the drawn frame both use
// it, so changing it would renumber the grips and could make the frame cross itself.
void OdDbRasterImage::corners(OdGePoint3d (&c)[4]) const {
  c[0] = m_origin;
  c[1] = m_origin + m_u;
  c[2] = m_origin + m_u + m_v;
  c[3] = m_origin + m_v;
}

OdResult OdDbRasterImage::subTransformBy(const OdGeMatrix3d& m) {
  // The new edges are computed and tested before anything is stored. A matrix that flattens the
  // picture to a line is refused and the image keeps its old place.
  const OdGeVector3d u = m * m_u, v = m * m_v;
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return eInvalidInput;
  m_origin.transformBy(m);
  m_u = u;
  m_v = v;
  return eOk;
}
// The extents cover the whole picture, even where a clip boundary leaves just a part of it.
OdResult OdDbRasterImage::subGetGeomExtents(OdGeExtents3d& ext) const {
  ext = OdGeExtents3d();
  OdGePoint3d c[4];
  corners(c);
  for (const OdGePoint3d& p : c) ext.addPoint(p);
  return eOk;
}
OdResult OdDbRasterImage::subGetGripPoints(OdGePoint3dArray& pts) const {
  OdGePoint3d c[4];
  corners(c);
  for (const OdGePoint3d& p : c) pts.append(p);
  return eOk;
}
// Any corner moves the whole picture (its size stays).
OdResult OdDbRasterImage::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  for (int i : indices)
    if (i < 0 || i > 3) return eInvalidIndex;
  // The indices are all checked first, then the origin moves once, however many corners are named:
  // indices 0 and 2 with an offset of 5 move the picture by 5, not by 10.
  if (!indices.isEmpty()) m_origin += offset;
  return eOk;
}

// The frame (the picture itself is not painted).
bool OdDbRasterImage::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3d c[5];
  OdGePoint3d four[4];
  corners(four);
  // The four corners are copied into an array of five, so that the polyline can end where it
  // began.
  for (int i = 0; i < 4; ++i) c[i] = four[i];
  c[4] = four[0];
  wd->geometry().polyline(5, c);
  return true;
}

// Fields: version 1; origin, u, v, size, display, clipping, brightness, contrast, fade, clip type and
// boundary, definition, reactor.
OdResult OdDbRasterImage::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdGePoint3d origin = filer->rdPoint3d();
  const OdGeVector3d u = filer->rdVector3d(), v = filer->rdVector3d();
  const OdGeVector2d size = filer->rdVector2d();
  const OdInt16 display = filer->rdInt16();
  const bool clipped = filer->rdBool();
  const OdInt8 brightness = filer->rdInt8(), contrast = filer->rdInt8(), fade = filer->rdInt8();
  const OdInt16 clipType = filer->rdInt16();
  OdGePoint2dArray clip;
  const OdInt32 count = filer->rdInt32();
  // A negative count cannot be a number of points, so it is refused before the loop.
  if (count < 0) return eInvalidInput;
  // The status is asked on each turn so that a count far beyond the real data stops when the filer
  // reports an error, not after a huge number of appended points.
  for (OdInt32 i = 0; i < count && filer->filerStatus() == eOk; ++i) clip.append(filer->rdPoint2d());
  const OdDbObjectId def = filer->rdHardPointerId();
  // The definition is a pointer, the reactor is owned. The two kinds of id must be read by the
  // same kind of call that wrote them.
  const OdDbObjectId reactor = filer->rdHardOwnershipId();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!isFiniteVal(origin) || !isFiniteVal(u) || !isFiniteVal(v)) return eInvalidInput;
  m_origin = origin;
  m_u = u;
  m_v = v;
  m_size = size;
  m_display = display;
  m_clipped = clipped;
  m_brightness = brightness;
  m_contrast = contrast;
  m_fade = fade;
  m_clipType = clipType;
  m_clip = clip;
  m_def = def;
  m_reactor = reactor;
  return eOk;
}
void OdDbRasterImage::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_u);
  filer->wrVector3d(m_v);
  filer->wrVector2d(m_size);
  filer->wrInt16(m_display);
  filer->wrBool(m_clipped);
  filer->wrInt8(m_brightness);
  filer->wrInt8(m_contrast);
  filer->wrInt8(m_fade);
  filer->wrInt16(m_clipType);
  // The count goes before the points because dwgInFields() has no other way to know where the
  // boundary ends.
  filer->wrInt32(static_cast<OdInt32>(m_clip.size()));
  for (const OdGePoint2d& p : m_clip) filer->wrPoint2d(p);
  filer->wrHardPointerId(m_def);
  filer->wrHardOwnershipId(m_reactor);
}

// The format keeps u and v per pixel.
void OdDbRasterImage::dxfOutFields(OdDbDxfFiler* filer) const { dxfOutImageFields(filer, u"AcDbRasterImage"); }
// The marker is the one thing in which the image and the wipeout differ in DXF, so both classes
// pass theirs to the same pair of methods.
OdResult OdDbRasterImage::dxfInFields(OdDbDxfFiler* filer) { return dxfInImageFields(filer, u"AcDbRasterImage"); }

void OdDbRasterImage::dxfOutImageFields(OdDbDxfFiler* filer, const char16_t* marker) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(marker));
  filer->wrInt32(90, 0);
  filer->wrPoint3d(10, m_origin);
  // A missing size becomes 1 to avoid dividing by zero. The same w and h go out under group 13, so
  // the reader multiplies back by what was divided here: a 640 wide picture with u = (640, 0, 0)
  // writes (1, 0, 0) and gets (640, 0, 0) again.
  const double w = m_size.x > 0.0 ? m_size.x : 1.0, h = m_size.y > 0.0 ? m_size.y : 1.0;
  filer->wrVector3d(11, m_u / w);
  filer->wrVector3d(12, m_v / h);
  filer->wrVector2d(13, OdGeVector2d(w, h));
  filer->wrObjectId(340, m_def);
  filer->wrInt16(70, m_display);
  filer->wrInt16(280, m_clipped ? 1 : 0);
  filer->wrInt16(281, m_brightness);
  filer->wrInt16(282, m_contrast);
  filer->wrInt16(283, m_fade);
  filer->wrObjectId(360, m_reactor);
  // Without a boundary of its own the whole picture is the boundary.
  OdGePoint2dArray clip = m_clip;
  OdInt16 type = m_clipType;
  // Fewer than two points make no boundary. For 640 by 480 the substitute is (-0.5, -0.5) to
  // (639.5, 479.5), the outer edges of the corner pixels. It goes into a local copy, so writing
  // does not alter the image.
  if (clip.size() < 2) {
    clip.clear();
    clip.append(OdGePoint2d(-0.5, -0.5));
    clip.append(OdGePoint2d(w - 0.5, h - 0.5));
    type = 1;
  }
  filer->wrInt16(71, type);
  filer->wrInt32(91, static_cast<OdInt32>(clip.size()));
  for (const OdGePoint2d& p : clip) filer->wrPoint2d(14, p);
}
OdResult OdDbRasterImage::dxfInImageFields(OdDbDxfFiler* filer, const char16_t* marker) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(marker))) return eBadDxfSequence;
  OdGePoint3d origin;
  // The starting values apply to groups missing from the file. Both u and v stand for one pixel at
  // this stage and are scaled up after the loop, once the size is known whatever the order of the
  // groups.
  OdGeVector3d u(1.0, 0.0, 0.0), v(0.0, 1.0, 0.0);
  OdGeVector2d size;
  OdInt16 display = kShow | kShowUnAligned, clipType = 1;
  bool clipped = false;
  OdInt8 brightness = 50, contrast = 50, fade = 0;
  OdGePoint2dArray clip;
  OdDbObjectId def, reactor;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 10: filer->rdPoint3d(origin); break;
      case 11: filer->rdVector3d(u); break;
      case 12: filer->rdVector3d(v); break;
      case 13: filer->rdVector2d(size); break;
      case 340: def = filer->rdObjectId(); break;
      case 360: reactor = filer->rdObjectId(); break;
      case 70: display = filer->rdInt16(); break;
      case 280: clipped = filer->rdInt16() != 0; break;
      case 281: brightness = static_cast<OdInt8>(filer->rdInt16()); break;
      case 282: contrast = static_cast<OdInt8>(filer->rdInt16()); break;
      case 283: fade = static_cast<OdInt8>(filer->rdInt16()); break;
      case 71: clipType = filer->rdInt16(); break;
      case 14: {
        OdGePoint2d p;
        filer->rdPoint2d(p);
        clip.append(p);
        break;
      }
      default: break;  // 90 the class version, 91 the count of 14 groups, 290 the clip mode
    }
  }
  if (!isFiniteVal(origin) || !isFiniteVal(u) || !isFiniteVal(v) || !std::isfinite(size.x) || !std::isfinite(size.y))
    return eInvalidInput;
  // The boundary the writer makes for an image without one of its own is no boundary of its own.
  const double w = size.x > 0.0 ? size.x : 1.0, h = size.y > 0.0 ? size.y : 1.0;
  // This is the counterpart of the substitute in dxfOutImageFields(), with the same fallback of 1
  // for a missing size. Without it, an image that had no boundary would gain one after being saved
  // and read.
  if (clipType == 1 && clip.size() == 2 && clip[0].isEqualTo(OdGePoint2d(-0.5, -0.5)) &&
      clip[1].isEqualTo(OdGePoint2d(w - 0.5, h - 0.5)))
    clip.clear();
  // This turns the per-pixel steps into full edges. A side without a size is left as read, because
  // multiplying by zero would destroy the vector.
  if (size.x > 0.0) u *= size.x;
  if (size.y > 0.0) v *= size.y;
  m_origin = origin;
  m_u = u;
  m_v = v;
  m_size = OdGeVector2d(std::max(0.0, size.x), std::max(0.0, size.y));
  m_display = display;
  m_clipped = clipped;
  m_brightness = brightness;
  m_contrast = contrast;
  m_fade = fade;
  m_clipType = clipType;
  m_clip = clip;
  m_def = def;
  m_reactor = reactor;
  return eOk;
}

// ---- Wipeouts.

OdDbWipeout::OdDbWipeout() = default;
OdDbWipeout::~OdDbWipeout() = default;

// Turns a polygon, given in the plane of the normal, into an image of one pixel: the bounding box
// becomes the picture's frame and the polygon its clip boundary.
OdResult OdDbWipeout::setFrom(const OdGePoint2dArray& points, const OdGeVector3d& normal) {
  if (points.size() < 3 || normal.isZeroLength() || !isFiniteVal(normal)) return eInvalidInput;
  OdGePoint2d low = points.first(), high = points.first();
  for (const OdGePoint2d& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return eInvalidInput;
    // Both corners of the box start at the first point and grow with each one, so no artificial
    // extreme values are needed.
    low.x = std::min(low.x, p.x), low.y = std::min(low.y, p.y);
    high.x = std::max(high.x, p.x), high.y = std::max(high.y, p.y);
  }
  const double width = high.x - low.x, height = high.y - low.y;
  // Points that all share one x or one y have a flat box. They are refused here, because the width
  // and the height are divisors below.
  if (!(width > 0.0) || !(height > 0.0)) return eInvalidInput;
  const OdGeMatrix3d toWorld = OdGeMatrix3d().setToPlaneToWorld(normal);
  const OdGeVector3d u = toWorld * OdGeVector3d(width, 0.0, 0.0), v = toWorld * OdGeVector3d(0.0, height, 0.0);
  // One pixel each way: the boundary in the format's pixel coordinates, y downwards from the top.
  OdGePoint2dArray clip;
  // For a box from (10, 20) to (14, 22), the point (14, 22) becomes (4 / 4 - 0.5, 0.5 - 2 / 2) =
  // (0.5, -0.5), the top right, and (10, 20) becomes (-0.5, 0.5), the bottom left.
  for (const OdGePoint2d& p : points)
    clip.append(OdGePoint2d((p.x - low.x) / width - 0.5, 0.5 - (p.y - low.y) / height));
  if (!setOrientation(toWorld * OdGePoint3d(low.x, low.y, 0.0), u, v)) return eInvalidInput;
  // The size of 1 by 1 belongs to the clip coordinates made above: getVertices() divides by it, so
  // any other size would shrink or stretch the polygon.
  setSizeKept(OdGeVector2d(1.0, 1.0));
  return setClipBoundary(kPoly, clip);
}

// The shared reader does the work, so a wipeout goes through the same checks and per-pixel scaling
// as an image.
OdResult OdDbWipeout::dxfInFields(OdDbDxfFiler* filer) { return dxfInImageFields(filer, u"AcDbWipeout"); }
void OdDbWipeout::dxfOutFields(OdDbDxfFiler* filer) const { dxfOutImageFields(filer, u"AcDbWipeout"); }
