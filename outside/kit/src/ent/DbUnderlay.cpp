// Underlay definitions of the three formats.
#include "DbUnderlayDefinition.h"

#include <cmath>
#include <cstdio>

#include "../file/FileUtil.h"
#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"

using namespace kitent;

OdDbUnderlayDefinition::OdDbUnderlayDefinition() = default;
OdDbUnderlayDefinition::~OdDbUnderlayDefinition() = default;

// The test follows the class chain, so a class derived from one of the three formats gets that
// format's key. Null, the abstract underlay base and unrelated classes all give an empty string,
// which a caller has to check before using it as a dictionary key.
OdString OdDbUnderlayDefinition::dictionaryKey(const OdRxClass* type) {
  if (!type) return OdString();
  if (type->isDerivedFrom(OdDbDwfDefinition::desc())) return OdString(u"ACAD_DWFDEFINITIONS");
  if (type->isDerivedFrom(OdDbDgnDefinition::desc())) return OdString(u"ACAD_DGNDEFINITIONS");
  if (type->isDerivedFrom(OdDbPdfDefinition::desc())) return OdString(u"ACAD_PDFDEFINITIONS");
  return OdString();
}

OdString OdDbUnderlayDefinition::getSourceFileName() const {
  assertReadEnabled();
  return m_file;
}
void OdDbUnderlayDefinition::setSourceFileName(const OdString& file) {
  assertWriteEnabled();
  m_file = file;
  // The loaded state was established for the old path, so a change of path drops it and load() has
  // to be called again. setItemName() leaves the state alone, because load() looks at the file and
  // not at the item.
  m_loaded = false;
}
OdString OdDbUnderlayDefinition::getItemName() const {
  assertReadEnabled();
  return m_item;
}
void OdDbUnderlayDefinition::setItemName(const OdString& item) {
  assertWriteEnabled();
  m_item = item;
}

// Loading here means proving that the file can be opened for reading. Nothing is read from it or
// kept, and the string argument is ignored.
OdResult OdDbUnderlayDefinition::load(const OdString&) {
  assertWriteEnabled();
  // An empty name never reaches fopen; it ends in eCantOpenFile, the same as a file that does not
  // open.
  std::FILE* f = m_file.isEmpty() ? nullptr : std::fopen(kitfile::hostFilePath(m_file).c_str(), "rb");
  if (!f) return eCantOpenFile;
  std::fclose(f);
  m_loaded = true;
  return eOk;
}
void OdDbUnderlayDefinition::unload() {
  assertWriteEnabled();
  m_loaded = false;
}
bool OdDbUnderlayDefinition::isLoaded() const {
  assertReadEnabled();
  return m_loaded;
}

// Fields: version 1; file, item.
OdResult OdDbUnderlayDefinition::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  // The version is read only after the base fields succeeded, as it follows them in the stream.
  // Any number other than 1 returns eMakeMeProxy before a field of this class is touched.
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdString file = filer->rdString();
  const OdString item = filer->rdString();
  // Both strings are read into locals first, so a filer that fails halfway leaves the members of
  // this class as they were.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_file = file;
  m_item = item;
  // The loaded state is not part of the stored fields, so an object just read starts out unloaded.
  m_loaded = false;
  return eOk;
}
// The order here, base fields, version, file, item, is the order dwgInFields() reads. The stream
// carries no field names, so a new field needs a change on both sides and a new version number.
void OdDbUnderlayDefinition::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrString(m_file);
  filer->wrString(m_item);
}
void OdDbUnderlayDefinition::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbUnderlayDefinition"));
  filer->wrString(1, m_file);
  filer->wrString(2, m_item);
}
OdResult OdDbUnderlayDefinition::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbUnderlayDefinition"))) return eBadDxfSequence;
  OdString file, item;
  // Groups may come in any order and unknown codes are passed over. A missing group 1 or 2 leaves
  // its string empty, and that empty string replaces the earlier value below.
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: file = filer->rdString(); break;
      case 2: item = filer->rdString(); break;
      default: break;
    }
  }
  m_file = file;
  m_item = item;
  m_loaded = false;
  return eOk;
}

// The three kinds add no fields or behaviour here. Their class is what tells them apart, as in
// dictionaryKey().
OdDbDwfDefinition::OdDbDwfDefinition() = default;
OdDbDwfDefinition::~OdDbDwfDefinition() = default;
OdDbDgnDefinition::OdDbDgnDefinition() = default;
OdDbDgnDefinition::~OdDbDgnDefinition() = default;
OdDbPdfDefinition::OdDbPdfDefinition() = default;
OdDbPdfDefinition::~OdDbPdfDefinition() = default;

// ---------------------------------------------------------------- references

#include "DbUnderlayReference.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "GiWorldDraw.h"

OdDbUnderlayReference::OdDbUnderlayReference() = default;
OdDbUnderlayReference::~OdDbUnderlayReference() = default;

OdDbObjectId OdDbUnderlayReference::definitionId() const {
  assertReadEnabled();
  return m_definition;
}
void OdDbUnderlayReference::setDefinitionId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_definition = id;
}
OdGePoint3d OdDbUnderlayReference::position() const {
  assertReadEnabled();
  return m_position;
}
void OdDbUnderlayReference::setPosition(const OdGePoint3d& position) {
  // The value is checked before the object is touched for writing, so a refused position throws
  // with nothing changed. The setters for scale and rotation keep the same order.
  if (!isFiniteVal(position)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = position;
}
OdGeScale3d OdDbUnderlayReference::scaleFactors() const {
  assertReadEnabled();
  return m_scale;
}
void OdDbUnderlayReference::setScaleFactors(const OdGeScale3d& scale) {
  // A zero factor would flatten an axis of the placement matrix, and placementOf() could then not
  // take that matrix apart again. Negative factors are accepted and mirror the frame.
  if (!std::isfinite(scale.sx) || !std::isfinite(scale.sy) || !std::isfinite(scale.sz) || scale.sx == 0.0 ||
      scale.sy == 0.0 || scale.sz == 0.0)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_scale = scale;
}
double OdDbUnderlayReference::rotation() const {
  assertReadEnabled();
  return m_rotation;
}
void OdDbUnderlayReference::setRotation(double rotation) {
  if (!std::isfinite(rotation)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rotation = rotation;
}
OdGeVector3d OdDbUnderlayReference::normal() const {
  assertReadEnabled();
  return m_normal;
}
bool OdDbUnderlayReference::isOn() const {
  assertReadEnabled();
  return (m_flags & kIsOn) != 0;
}
void OdDbUnderlayReference::setIsOn(bool on) {
  assertWriteEnabled();
  // Only the kIsOn bit changes and the other flags stay. The bit operators work in int, hence the
  // cast back to 16 bits.
  m_flags = OdInt16(on ? (m_flags | kIsOn) : (m_flags & ~kIsOn));
}

// The frame lies in the plane of the normal, its sides along the turned axes of that plane.
void OdDbUnderlayReference::frame(OdGePoint3d c[5]) const {
  // The frame is the unit square put through the placement. With position (10,5,0), normal Z, a
  // quarter turn and scale (2,1,1), corner (1,1,0) is scaled to (2,1,0), turned to (-1,2,0) and
  // moved to (9,7,0).
  const OdGeMatrix3d m = placementMatrix({m_position, keepUnit(m_normal), m_rotation, m_scale});
  c[0] = m * OdGePoint3d(0, 0, 0);
  c[1] = m * OdGePoint3d(1, 0, 0);
  c[2] = m * OdGePoint3d(1, 1, 0);
  c[3] = m * OdGePoint3d(0, 1, 0);
  // Repeating the first corner closes the outline when the five points are drawn as an open
  // polyline.
  c[4] = c[0];
}

// Any matrix that keeps the frame's axes perpendicular: a move, turn, mirror, uniform scaling, or a
// scaling along the frame's own axes. Others would shear the frame, which its fields cannot hold.
OdResult OdDbUnderlayReference::subTransformBy(const OdGeMatrix3d& xform) {
  Placement p;
  // The present placement is applied first and xform after it, then the product is split back into
  // fields. Everything is judged on the local p before the object is opened for writing, so
  // eNotApplicable leaves the reference unchanged. Tripling a scale of (2,1,1) uniformly, for
  // instance, gives (6,3,3).
  if (!placementOf(xform * placementMatrix({m_position, keepUnit(m_normal), m_rotation, m_scale}), p) ||
      !isFiniteVal(p.position) || !std::isfinite(p.scale.sx) || !std::isfinite(p.scale.sy) ||
      !std::isfinite(p.scale.sz))
    return eNotApplicable;
  assertWriteEnabled();
  m_position = p.position;
  m_normal = p.normal;
  m_rotation = p.rotation;
  m_scale = p.scale;
  return eOk;
}

bool OdDbUnderlayReference::subWorldDraw(OdGiWorldDraw* wd) const {
  assertReadEnabled();
  OdGePoint3d c[5];
  frame(c);
  wd->geometry().polyline(5, c);
  return true;
}

OdResult OdDbUnderlayReference::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  OdGePoint3d c[5];
  frame(c);
  // Whatever the caller had in extents is discarded. The fifth frame point equals the first, so
  // four corners are enough.
  extents = OdGeExtents3d();
  for (int i = 0; i < 4; ++i) extents.addPoint(c[i]);
  return eOk;
}

// Fields: version 1; definition, position, scale, rotation, normal, flags, contrast, fade.
OdResult OdDbUnderlayReference::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdDbObjectId definition = filer->rdHardPointerId();
  const OdGePoint3d position = filer->rdPoint3d();
  // The scale travels as a point, three doubles in a row; dwgOutFields() packs it the same way.
  const OdGePoint3d scale = filer->rdPoint3d();
  const double rotation = filer->rdDouble();
  const OdGeVector3d normal = filer->rdVector3d();
  const OdInt16 flags = filer->rdInt16(), contrast = filer->rdInt16(), fade = filer->rdInt16();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // A zero normal has no plane to place the frame in, and a value that is not finite would spread
  // into every corner. Both are refused before any member of this class is assigned.
  if (!isFiniteVal(position) || !isFiniteVal(scale) || !std::isfinite(rotation) || !isFiniteVal(normal) ||
      normal.isZeroLength())
    return eInvalidInput;
  m_definition = definition;
  m_position = position;
  m_scale = OdGeScale3d(scale.x, scale.y, scale.z);
  m_rotation = rotation;
  m_normal = normal;
  m_flags = flags;
  m_contrast = contrast;
  m_fade = fade;
  return eOk;
}
void OdDbUnderlayReference::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrHardPointerId(m_definition);
  filer->wrPoint3d(m_position);
  filer->wrPoint3d(OdGePoint3d(m_scale.sx, m_scale.sy, m_scale.sz));
  filer->wrDouble(m_rotation);
  filer->wrVector3d(m_normal);
  filer->wrInt16(m_flags);
  filer->wrInt16(m_contrast);
  filer->wrInt16(m_fade);
}
void OdDbUnderlayReference::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbUnderlayReference"));
  filer->wrObjectId(340, m_definition);
  filer->wrPoint3d(10, m_position);
  filer->wrDouble(41, m_scale.sx);
  filer->wrDouble(42, m_scale.sy);
  filer->wrDouble(43, m_scale.sz);
  // The member holds radians and the DXF group holds degrees: a quarter turn is written as 90 and
  // dxfInFields() turns it back.
  filer->wrDouble(50, m_rotation * 180.0 / OdaPI);
  filer->wrVector3d(210, m_normal);
  filer->wrInt16(280, m_flags);
  filer->wrInt16(281, m_contrast);
  filer->wrInt16(282, m_fade);
}
OdResult OdDbUnderlayReference::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbUnderlayReference"))) return eBadDxfSequence;
  OdDbObjectId definition;
  OdGePoint3d position;
  // These values stand in for groups the file leaves out: unit scale, no turn, normal along Z,
  // switched on, contrast 100, fade 0. If a group is repeated, the last one counts.
  double sx = 1.0, sy = 1.0, sz = 1.0, degrees = 0.0;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  OdInt16 flags = kIsOn, contrast = 100, fade = 0;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 340: definition = filer->rdObjectId(); break;
      case 10: filer->rdPoint3d(position); break;
      case 41: sx = filer->rdDouble(); break;
      case 42: sy = filer->rdDouble(); break;
      case 43: sz = filer->rdDouble(); break;
      case 50: degrees = filer->rdDouble(); break;
      case 210: filer->rdVector3d(normal); break;
      case 280: flags = filer->rdInt16(); break;
      case 281: contrast = filer->rdInt16(); break;
      case 282: fade = filer->rdInt16(); break;
      default: break;
    }
  }
  // All groups are checked together after the loop, since they can arrive in any order. One bad
  // value refuses the whole reference and leaves this class's members as they were.
  if (!isFiniteVal(position) || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz) ||
      !std::isfinite(degrees) || !isFiniteVal(normal) || normal.isZeroLength() || sx == 0.0 || sy == 0.0 || sz == 0.0)
    return eInvalidInput;
  m_definition = definition;
  m_position = position;
  m_scale = OdGeScale3d(sx, sy, sz);
  m_rotation = degrees * OdaPI / 180.0;
  m_normal = normal;
  m_flags = flags;
  m_contrast = contrast;
  m_fade = fade;
  return eOk;
}

OdDbDwfReference::OdDbDwfReference() = default;
OdDbDwfReference::~OdDbDwfReference() = default;
OdDbDgnReference::OdDbDgnReference() = default;
OdDbDgnReference::~OdDbDgnReference() = default;
OdDbPdfReference::OdDbPdfReference() = default;
OdDbPdfReference::~OdDbPdfReference() = default;
