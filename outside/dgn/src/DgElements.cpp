// Graphics elements, table records and the registration of the database classes.
#include "DgElements.h"
#include "RxObjectImpl.h"

#include <cstring>

// Gives the DGN elements and table records their runtime class data, registers those classes, and
// implements behaviour of theirs that goes beyond plain accessors. Linkage structs turn themselves
// into the raw bytes of an attribute linkage, and the matching read checks the id and the length
// before it takes the fields back. Texts and text nodes copy ids from a style record, and a text
// derives its justification point from its origin, size and rotation. odDgInitialize has to run
// before odDgInitializeLineStyles, because the line style definition record derives from a table
// record that the former registers.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDgGraphicsElement, OdDgElement)
ODRX_CONS_DEFINE_MEMBERS(OdDgLine3d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLine2d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgArc2d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLineString3d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgShape3d, OdDgLineString3d, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgEllipse3d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgArc3d, OdDgEllipse3d, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDgComplexCurve, OdDgGraphicsElement)
ODRX_CONS_DEFINE_MEMBERS(OdDgComplexString, OdDgComplexCurve, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgComplexShape, OdDgComplexCurve, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgCellHeader3d, OdDgComplexCurve, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgSharedCellDefinition, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgSharedCellReference, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLevelTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgFontTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgTextStyleTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLineStyleTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLineStyleDefTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgText3d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgTextNode3d, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgLevelMask, OdDgElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgReferenceAttachmentHeader, OdDgElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgTagDefinitionSet, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgTagElement, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgRasterAttachmentHeader, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgRasterFrame, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgDimStyleTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgDimension, OdDgGraphicsElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgDimSizeArrow, OdDgDimension, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgDimNote, OdDgDimension, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgView, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgViewGroup, OdDgTableRecord, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDgLineStyleResource, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDgLineCodeResource, OdDgLineStyleResource, RXIMPL_CONSTR)

OdUInt32 OdDgTextStyleTableRecord::getTextDirection() const {
  // The three flags are independent: a style that is backwards and vertical gives kBackwards |
  // kVertical, and one with no flag set gives 0.
  OdUInt32 direction = 0;
  if (m_backwards) direction |= kBackwards;
  if (m_upsideDown) direction |= kUpsideDown;
  if (m_vertical) direction |= kVertical;
  return direction;
}

void OdDgTextStyleTableRecord::setTextDirection(OdUInt32 direction) {
  m_backwards = m_backwards || (direction & kBackwards);
  m_upsideDown = m_upsideDown || (direction & kUpsideDown);
  m_vertical = m_vertical || (direction & kVertical);
}

// The resource follows the type: kTypeLineCode gets a new OdDgLineCodeResource, other types a null
// pointer. Calling this again, even with the same type, replaces the resource held before, so set
// the type first and fill the resource afterwards.
void OdDgLineStyleDefTableRecord::setType(OdUInt32 type) {
  m_type = type;
  m_resource = type == kTypeLineCode ? OdDgLineStyleResourcePtr(OdDgLineCodeResource::createObject().get())
                                     : OdDgLineStyleResourcePtr();
}

namespace {
// Shared by OdDgText3d and OdDgTextNode3d, which offer the same two setters. The ids are copied at
// the time of the call, so a later change to the style record does not reach the text.
template <class Text>
void applyStyle(Text& text, const OdDgElementId& styleId) {
  OdDgTextStyleTableRecordPtr style = odDgKindOf<OdDgTextStyleTableRecord>(styleId.openObject().get());
  // An id that does not lead to a text style leaves the text as it was.
  if (style.isNull()) return;
  text.setTextStyleEntryId(style->getEntryId());
  text.setFontEntryId(style->getFontEntryId());
}
}  // namespace

void OdDgText3d::applyTextStyle(const OdDgElementId& styleId) { applyStyle(*this, styleId); }
void OdDgTextNode3d::applyTextStyle(const OdDgElementId& styleId) { applyStyle(*this, styleId); }

// From the origin (the text's left bottom) to the justification point, along the rotated axes.
OdGeVector3d OdDgText3d::justificationOffset() const {
  // A justification packs two choices into one number: the column is the value divided by 6, the
  // row is the remainder. Value 7 gives h = 1 and v = 1, so half the length along x and half the
  // height along y; value 0 gives no shift in x and the full height in y.
  const double across[] = {0.0, 0.5, 1.0}, up[] = {1.0, 0.5, 0.0};
  const OdUInt32 h = m_justification / 6, v = m_justification % 6;
  // Value 4 (h = 0, v = 4) has no factor in the tables. Such values give a zero offset, so the
  // justification point falls on the origin and the indexes stay in bounds.
  if (h > 2 || v > 2) return OdGeVector3d();
  const OdGeMatrix3d axes = m_rotation.getMatrix();
  return axes.getCsXAxis() * (across[h] * m_textLength) + axes.getCsYAxis() * (up[v] * m_height);
}

OdGePoint3d OdDgText3d::getJustificationPoint() const { return m_origin + justificationOffset(); }
// Inverse of getJustificationPoint for the length, height, rotation and justification held at this
// moment. Set those first: the origin is what is stored, so changing one of them later moves the
// justification point.
void OdDgText3d::setJustificationPoint(const OdGePoint3d& p) { m_origin = p - justificationOffset(); }

void OdDgTagDefinitionSet::addDefinition(OdUInt32 type, const OdString& name) {
  OdDgTagDefinition d;
  // The entry id is the position in the list, counted from 0, so the third definition gets 2.
  d.entryId = OdUInt32(m_definitions.size());
  d.name = name;
  d.type = type;
  m_definitions.push_back(d);
}

// Case is ignored, and of two definitions with the same name the earlier is returned. The pointer
// refers into m_definitions, so use it before the next addDefinition, which may reallocate the
// vector.
OdDgTagDefinition* OdDgTagDefinitionSet::getByName(const OdString& name) {
  for (OdDgTagDefinition& d : m_definitions)
    if (d.name.iCompare(name) == 0) return &d;
  return nullptr;
}

namespace {
// Little-endian fields of linkage data, read with bounds.
struct Bytes {
  std::vector<OdUInt8> data;
  template <class T>
  void put(const T& v) {
    const size_t at = data.size();
    data.resize(at + sizeof(T));
    // Copying bytes puts no alignment demand on the position in the vector.
    std::memcpy(data.data() + at, &v, sizeof(T));
  }
};
// A cursor over data it does not own, so the vector has to outlive it. A failed get leaves both
// the cursor and the output value as they were.
struct Reader {
  const std::vector<OdUInt8>& data;
  size_t at = 0;
  template <class T>
  bool get(T& v) {
    if (data.size() - at < sizeof(T)) return false;
    std::memcpy(&v, data.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};
}  // namespace

OdDgAttributeLinkage OdDgDepLinkageElementId::toLinkage() const {
  Bytes b;
  // Application id, application value, a 32-bit count, then the 64-bit handles; read takes them in
  // the same order.
  b.put(appId), b.put(appValue), b.put(OdUInt32(elementIds.size()));
  for (OdUInt64 h : elementIds) b.put(h);
  return {OdDgAttributeLinkage::kDependency, b.data};
}

bool OdDgDepLinkageElementId::read(const OdDgAttributeLinkage& l, OdDgDepLinkageElementId& out) {
  if (l.primaryId != OdDgAttributeLinkage::kDependency) return false;
  Reader r{l.data};
  OdUInt32 n = 0;
  // The count is compared with the bytes that remain before it sizes the vector: with 16 bytes
  // left, n = 3 is refused because 16 / 8 = 2. The reads in the loop below therefore cannot run
  // short, and their results are not tested.
  if (!r.get(out.appId) || !r.get(out.appValue) || !r.get(n) || n > (l.data.size() - r.at) / 8) return false;
  out.elementIds.assign(n, 0);
  for (OdUInt64& h : out.elementIds) r.get(h);
  return true;
}

OdDgAttributeLinkage OdDgDWGPatternLinkage::toLinkage() const {
  Bytes b;
  b.put(OdUInt32(lines.size()));
  for (const DWGHatchLine& line : lines) {
    // A line takes 44 bytes, five doubles and the dash count, plus 8 for each dash. The limit in
    // read rests on this size.
    b.put(line.angle), b.put(line.throughPoint.x), b.put(line.throughPoint.y), b.put(line.offset.x), b.put(line.offset.y);
    b.put(OdUInt32(line.dashes.size()));
    for (double d : line.dashes) b.put(d);
  }
  return {OdDgAttributeLinkage::kDwgHatchPattern, b.data};
}

bool OdDgDWGPatternLinkage::read(const OdDgAttributeLinkage& l, OdDgDWGPatternLinkage& out) {
  if (l.primaryId != OdDgAttributeLinkage::kDwgHatchPattern) return false;
  Reader r{l.data};
  OdUInt32 n = 0;
  // An upper bound before allocating: 100 bytes can hold no more than two lines of 44, so a count
  // of 3 is refused here.
  if (!r.get(n) || n > l.data.size() / 44) return false;
  out.lines.assign(n, DWGHatchLine());
  for (DWGHatchLine& line : out.lines) {
    OdUInt32 dashes = 0;
    // The dash count is held against what is left at this point, since earlier lines have used up
    // part of the data. On failure, out keeps the lines filled so far, so callers should use it
    // after a true result.
    if (!r.get(line.angle) || !r.get(line.throughPoint.x) || !r.get(line.throughPoint.y) || !r.get(line.offset.x) ||
        !r.get(line.offset.y) || !r.get(dashes) || dashes > (l.data.size() - r.at) / 8)
      return false;
    line.dashes.assign(dashes, 0.0);
    for (double& d : line.dashes) r.get(d);
  }
  return true;
}

OdDgAttributeLinkage OdDgFillColorLinkage::create(OdUInt32 color) {
  // Shifts fix the byte order whatever the host: 0x01020304 is stored as 04 03 02 01.
  return {OdDgAttributeLinkage::kFillStyle, {OdUInt8(color), OdUInt8(color >> 8), OdUInt8(color >> 16), OdUInt8(color >> 24)}};
}

bool OdDgFillColorLinkage::read(const OdDgAttributeLinkage& l, OdUInt32& color) {
  // Longer data is accepted and the bytes after the fourth are ignored; on false, color is
  // untouched.
  if (l.primaryId != OdDgAttributeLinkage::kFillStyle || l.data.size() < 4) return false;
  color = OdUInt32(l.data[0]) | (OdUInt32(l.data[1]) << 8) | (OdUInt32(l.data[2]) << 16) | (OdUInt32(l.data[3]) << 24);
  return true;
}

OdDgAttributeLinkage OdDgDimensionInfoLinkage::toLinkage() const {
  OdDgAttributeLinkage l;
  l.primaryId = OdDgAttributeLinkage::kDimensionInfo;
  // Fixed layout: the two accuracies at 0 and 4, then the two flags as 0 or 1 at 8 and 9.
  l.data.resize(10);
  std::memcpy(l.data.data(), &primaryAccuracy, 4);
  std::memcpy(l.data.data() + 4, &secondaryAccuracy, 4);
  l.data[8] = usePrimaryAccuracy ? 1 : 0;
  l.data[9] = useSecondaryAccuracy ? 1 : 0;
  return l;
}

bool OdDgDimensionInfoLinkage::read(const OdDgAttributeLinkage& l, OdDgDimensionInfoLinkage& info) {
  if (l.primaryId != OdDgAttributeLinkage::kDimensionInfo || l.data.size() < 10) return false;
  std::memcpy(&info.primaryAccuracy, l.data.data(), 4);
  std::memcpy(&info.secondaryAccuracy, l.data.data() + 4, 4);
  info.usePrimaryAccuracy = l.data[8] != 0;
  info.useSecondaryAccuracy = l.data[9] != 0;
  return true;
}

void OdDgGraphicsElement::setDatabaseDefaults(OdDgDatabase* database, bool) {
  // Without a database the element keeps the symbology it has.
  if (!database) return;
  m_level = database->getActiveLevelEntryId();
  m_color = database->getActiveColorIndex();
  m_weight = database->getActiveLineWeight();
  m_style = database->getActiveLineStyleEntryId();
}

namespace {
// Plain function pointers let unrelated classes share one table that can be walked in both
// directions.
struct ClassEntry {
  void (*init)();
  void (*uninit)();
};
#define ENTRY(C) {[] { C::rxInit(); }, [] { C::rxUninit(); }}
// Parents before children.
const ClassEntry kClasses[] = {
    ENTRY(OdDgHostAppServices), ENTRY(OdDgDatabase), ENTRY(OdDgElement), ENTRY(OdDgModel),
    ENTRY(OdDgTableRecord), ENTRY(OdDgTable), ENTRY(OdDgRegAppTableRecord), ENTRY(OdDgRegAppTable),
    ENTRY(OdDgModelTable), ENTRY(OdDgFontTable), ENTRY(OdDgTextStyleTable), ENTRY(OdDgLineStyleDefTable),
    ENTRY(OdDgLineStyleTable), ENTRY(OdDgLevelTable), ENTRY(OdDgDimStyleTable),
    ENTRY(OdDgSharedCellDefinitionTable), ENTRY(OdDgTagDefinitionSetTable), ENTRY(OdDgNamedViewTable),
    ENTRY(OdDgViewGroupTable), ENTRY(OdDgColorTable), ENTRY(OdDgGraphicsElement), ENTRY(OdDgLine3d),
    ENTRY(OdDgLine2d), ENTRY(OdDgArc2d), ENTRY(OdDgLineString3d), ENTRY(OdDgShape3d), ENTRY(OdDgEllipse3d), ENTRY(OdDgArc3d),
    ENTRY(OdDgComplexCurve), ENTRY(OdDgComplexString), ENTRY(OdDgComplexShape), ENTRY(OdDgCellHeader3d),
    ENTRY(OdDgSharedCellDefinition), ENTRY(OdDgSharedCellReference), ENTRY(OdDgText3d), ENTRY(OdDgTextNode3d), ENTRY(OdDgLevelMask),
    ENTRY(OdDgReferenceAttachmentHeader), ENTRY(OdDgTagDefinitionSet), ENTRY(OdDgTagElement),
    ENTRY(OdDgRasterAttachmentHeader), ENTRY(OdDgRasterFrame), ENTRY(OdDgLevelTableRecord),
    ENTRY(OdDgFontTableRecord), ENTRY(OdDgTextStyleTableRecord), ENTRY(OdDgLineStyleTableRecord),
    ENTRY(OdDgDimStyleTableRecord), ENTRY(OdDgView), ENTRY(OdDgViewGroup), ENTRY(OdDgDimension),
    ENTRY(OdDgDimSizeArrow), ENTRY(OdDgDimNote),
};
const ClassEntry kLineStyleClasses[] = {ENTRY(OdDgLineStyleResource), ENTRY(OdDgLineCodeResource),
                                        ENTRY(OdDgLineStyleDefTableRecord)};
#undef ENTRY

template <size_t N>
void initAll(const ClassEntry (&entries)[N]) {
  // Counts the classes registered so far. If entry 5 throws, done is 5 and entries 4 down to 0 are
  // taken back before the error goes on to the caller, so a failed call leaves none of this table
  // registered by it.
  size_t done = 0;
  try {
    for (; done < N; ++done) entries[done].init();
  } catch (...) {
    while (done > 0) entries[--done].uninit();
    throw;
  }
}

template <size_t N>
void uninitAll(const ClassEntry (&entries)[N]) {
  // Children go before their parents. The index runs from N to 1 because it is unsigned, and a
  // test for i >= 0 would not end the loop.
  for (size_t i = N; i > 0; --i) {
    try {
      // An OdError from one entry does not stop the rest, so this can follow an initialisation
      // that did not complete.
      entries[i - 1].uninit();
    } catch (const OdError&) {
      // Not registered: nothing to take back.
    }
  }
}
}  // namespace

void odDgInitialize() { initAll(kClasses); }
void odDgUninitialize() { uninitAll(kClasses); }
void odDgInitializeLineStyles() { initAll(kLineStyleClasses); }
// Call this before odDgUninitialize, which takes away the parent of one of these classes.
void odDgUninitializeLineStyles() { uninitAll(kLineStyleClasses); }
