/*
 * Keeps the state of a dimension drawn along a row of bars and moves it to and from a DWG record.
 * dwgOutFields and dwgInFields walk the same fixed sequence of values, so a change to one needs
 * the same change in the other. Reading fills a local Filed, and putFiled hands it to the members
 * only after the whole record has come through. The same Filed backs FiledCopy and
 * KeepFiledWhileRead, with which const queries elsewhere may recompute members and have them put
 * back. The rescaling values belong to no single dimension but to the whole module.
 */
#include "YlShBarRowDimension.h"

#include "../../../base/src/FilerBounds.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(YlShDimension, YlShEntity)

YlShDimension::YlShDimension() = default;
YlShDimension::~YlShDimension() = default;

// The base dimension sets no limit at either end. Both vectors are left untouched, so a caller has
// to look at the flags before using them.
void YlShDimension::getExtLineVecLimits(bool& hasFirst, OdGeVector3d&, bool& hasLast, OdGeVector3d&) const {
  hasFirst = false;
  hasLast = false;
}

ODRX_DXF_DEFINE_MEMBERS(YlShBarRowDimension, YlShDimension, DBOBJECT_CONSTR, 31, 12, 1, u"YlShBarROWDIMENSION",
                        u"YlShBarRowDimension | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kClassVersion = 12;
// Records of versions 9 to 12 are read; 8 or 13 makes dwgInFields answer eMakeMeProxy.
constexpr OdInt32 kOldestVersion = 9;

struct Rescaling {
  bool on = false;
  double inner = 0.0;
  double outer = 0.0;
};
// One set of values shared by every dimension and kept out of the DWG record: setRescaling changes
// what all later callers of the getters see.
Rescaling g_rescaling;

// A counted list ends the record when its count is negative or promises more items than bytes are left.
bool countFits(OdDbDwgFiler* filer, OdInt32 count) {
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number. A count
  // of 5 with 3 bytes left is refused before the loop of readList starts.
  return count >= 0 && static_cast<OdUInt64>(count) <= remainingBytes(filer);
}

template <class Write>
void writeList(OdDbDwgFiler* filer, unsigned count, Write write) {
  filer->wrInt32(static_cast<OdInt32>(count));
  for (unsigned i = 0; i < count; ++i) write(i);
}

// Empties `list`, then appends what `read` gives once per counted item; false for a count that cannot be.
template <class T, class Read>
bool readList(OdDbDwgFiler* filer, OdArray<T>& list, Read read) {
  // The list arrives filled with the dimension's present items, because takeFiled copied them in;
  // without the clear the stored items would be added behind them.
  list.clear();
  const OdInt32 count = filer->rdInt32();
  if (!countFits(filer, count)) return false;
  for (OdInt32 i = 0; i < count; ++i) list.append(read());
  return true;
}

}  // namespace

// The filed members, gathered so that a record is read whole before any of them changes.
#define ROW_DIMENSION_FILED(X)                                                                             \
  X(outerMark) X(innerMark) X(markSize) X(descType) X(dimTextStyle) X(descDimParallel) X(dimDirection)     \
  X(ratedDist) X(dimAllBars) X(barIds) X(isARow) X(isRegular) X(firstDescribedBar) X(lastDescribedBar)     \
  X(descIds) X(schemeIds) X(descOrder) X(strings) X(insertPoints) X(reservedFlag1) X(reservedFlag2)        \
  X(segmentVecs) X(extLineVec) X(extLineRatio) X(realDirVec) X(barExtentVecs) X(reservedVec) X(textVecs)  \
  X(textOffsets) X(textStyleId) X(firstBounceVec) X(lastBounceVec) X(outerIndices) X(exceptIndices)       \
  X(reservedVecs) X(metricFactor) X(textAngle) X(suppressFirst) X(suppressLast) X(textHeight)              \
  X(widthFactor) X(textAbove) X(textShift) X(extLineLen) X(overLen) X(minBounce) X(textColor)              \
  X(dimLineColor) X(markColor) X(extLineColor) X(subDimAnchors) X(descWholeDimension) X(dimFirstAndLast)  \
  X(dimFirstAndLastDist) X(isStraightArc) X(extLinesAlways)

// Each field takes its type from the member of the same name. A new filed member is added to the
// list above, which extends this struct, takeFiled and putFiled together; the reading and writing
// lines still have to be added by hand.
struct YlShBarRowDimension::Filed {
#define ROW_DIMENSION_FIELD(name) decltype(YlShBarRowDimension::name) name;
  ROW_DIMENSION_FILED(ROW_DIMENSION_FIELD)
#undef ROW_DIMENSION_FIELD
};

void YlShBarRowDimension::takeFiled(Filed& r) const {
#define ROW_DIMENSION_TAKE(name) r.name = name;
  ROW_DIMENSION_FILED(ROW_DIMENSION_TAKE)
#undef ROW_DIMENSION_TAKE
}

void YlShBarRowDimension::putFiled(const Filed& r) {
#define ROW_DIMENSION_PUT(name) name = r.name;
  ROW_DIMENSION_FILED(ROW_DIMENSION_PUT)
#undef ROW_DIMENSION_PUT
}

// Defined here rather than where the class is declared, because Filed is a complete type only from
// this point on.
YlShBarRowDimension::FiledCopy::FiledCopy() = default;
YlShBarRowDimension::FiledCopy::~FiledCopy() = default;

void YlShBarRowDimension::copyRowFiled(FiledCopy& copy) const {
  copy.row = std::make_unique<Filed>();
  takeFiled(*copy.row);
}

std::unique_ptr<YlShBarRowDimension::FiledCopy> YlShBarRowDimension::copyFiled() const {
  auto copy = std::make_unique<FiledCopy>();
  copyRowFiled(*copy);
  return copy;
}

// A copy whose row part was never filled changes nothing.
void YlShBarRowDimension::restoreFiled(const FiledCopy& copy) {
  if (copy.row) putFiled(*copy.row);
}

// A copy is taken only for an object that is in a database and not open for write. With write
// access the changes are meant to stay, and an object outside a database has no stored state to
// protect. The const_cast is there for the destructor, which has to write the members back.
YlShBarRowDimension::KeepFiledWhileRead::KeepFiledWhileRead(const YlShBarRowDimension& dimension)
    : m_dimension(const_cast<YlShBarRowDimension&>(dimension)) {
  if (!dimension.objectId().isNull() && !dimension.isWriteEnabled()) m_copy = dimension.copyFiled();
}

YlShBarRowDimension::KeepFiledWhileRead::~KeepFiledWhileRead() {
  // Write access is asked again: if the dimension was opened for write while the guard lived, its
  // new values stay and the copy is dropped.
  if (m_copy && !m_dimension.isWriteEnabled()) m_dimension.restoreFiled(*m_copy);
}

YlShBarRowDimension::YlShBarRowDimension() {
  commonInit();
  suppressFirst = false;
  suppressLast = false;
  readSettings();
  dimDirType = 0;
}

YlShBarRowDimension::YlShBarRowDimension(bool row, bool regular, const OdDbObjectIdArray& bars, OdInt32 firstBar,
                                         OdInt32 lastBar, OdInt32 unused) {
  commonInit();
  suppressFirst = false;
  suppressLast = false;
  // The bars go in before the settings are read, and reorganize runs last, when both are in place.
  // The default constructor has no bars and so leaves reorganize out.
  setDimBars(row, regular, bars, firstBar, lastBar, unused);
  readSettings();
  dimDirType = 0;
  reorganize(true);
}

YlShBarRowDimension::~YlShBarRowDimension() = default;

void YlShBarRowDimension::commonInit() {
  isStraightArc = false;
  textAngle = 0.0;
}

// The last argument is ignored. Any earlier bars are dropped, and the two bar indices are stored
// as given, without a check against the length of the list.
void YlShBarRowDimension::setDimBars(bool row, bool regular, const OdDbObjectIdArray& bars, OdInt32 firstBar,
                                     OdInt32 lastBar, OdInt32) {
  assertWriteEnabled();
  isARow = row;
  isRegular = regular;
  barIds.clear();
  barIds.append(bars);  // a copy of its own
  firstDescribedBar = firstBar;
  lastDescribedBar = lastBar;
  addIdenticalRowsPub();
}

OdResult YlShBarRowDimension::audit(OdDbAuditInfo* info) { return OdDbObject::audit(info); }
void YlShBarRowDimension::subList() const { OdDbEntity::subList(); }
// Saving to another format draws the dimension through worldDraw, whatever save type is asked.
void YlShBarRowDimension::saveAs(OdGiWorldDraw* draw, int) const { worldDraw(draw); }

// descIds and descOrder run in parallel, entry i of one belonging to entry i of the other, so both
// grow here in one step.
void YlShBarRowDimension::appendDescId(const OdDbObjectId& id, OdInt32 order) {
  assertWriteEnabled();
  descIds.append(id);
  descOrder.append(order);
}

// Replaces what the caller's array held, whereas getDescObjects, getSchemeIdArray and
// getDescribedBars append to it.
void YlShBarRowDimension::getDescIdArray(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids = descIds;
}

void YlShBarRowDimension::getDescObjects(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids.append(descIds);
}

void YlShBarRowDimension::getSchemeIdArray(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids.append(schemeIds);
}

bool YlShBarRowDimension::isDescIn(const OdDbObjectId& id) const {
  assertReadEnabled();
  for (unsigned i = 0; i < descIds.length(); ++i)
    if (descIds[i] == id) return true;
  return false;
}

void YlShBarRowDimension::setSchemeIds(const OdDbObjectIdArray& ids) {
  assertWriteEnabled();
  schemeIds = ids;
}

void YlShBarRowDimension::appendSchemeId(const OdDbObjectId& id) {
  assertWriteEnabled();
  schemeIds.append(id);
}

void YlShBarRowDimension::getDescribedBars(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids.append(barIds);
}

void YlShBarRowDimension::setDescribedBars(const OdDbObjectIdArray& ids) {
  assertWriteEnabled();
  barIds = ids;
}

void YlShBarRowDimension::setRescaling(bool on, double innerHeight, double outerHeight) {
  g_rescaling = {on, innerHeight, outerHeight};
}
bool YlShBarRowDimension::rescaling() { return g_rescaling.on; }
double YlShBarRowDimension::rescalingInnerHeight() { return g_rescaling.inner; }
double YlShBarRowDimension::rescalingOuterHeight() { return g_rescaling.outer; }

void YlShBarRowDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // The base part comes first, as dwgInFields reads it first.
  YlShEntity::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kClassVersion);
  // The two marks take 16 bits in the record, while the other integers take 32.
  filer->wrInt16(static_cast<OdInt16>(outerMark));
  filer->wrInt16(static_cast<OdInt16>(innerMark));
  filer->wrDouble(markSize);
  filer->wrInt32(descType);
  filer->wrInt32(dimTextStyle);
  filer->wrBool(descDimParallel);
  filer->wrBool(dimDirection);
  filer->wrInt32(ratedDist);
  filer->wrBool(dimAllBars);
  // Bars are held by soft pointers, which do not keep them from being purged; descriptions and
  // schemes go out as hard pointers, which do.
  writeList(filer, barIds.length(), [&](unsigned i) { filer->wrSoftPointerId(barIds[i]); });
  filer->wrBool(isARow);
  filer->wrBool(isRegular);
  filer->wrInt32(firstDescribedBar);
  filer->wrInt32(lastDescribedBar);
  writeList(filer, descIds.length(), [&](unsigned i) { filer->wrHardPointerId(descIds[i]); });
  writeList(filer, schemeIds.length(), [&](unsigned i) { filer->wrHardPointerId(schemeIds[i]); });
  writeList(filer, descOrder.length(), [&](unsigned i) { filer->wrInt32(descOrder[i]); });
  strings.dwgOutFields(filer);
  writeList(filer, insertPoints.length(), [&](unsigned i) { filer->wrPoint3d(insertPoints[i]); });
  filer->wrBool(reservedFlag1);
  filer->wrBool(reservedFlag2);
  writeList(filer, segmentVecs.length(), [&](unsigned i) { filer->wrVector3d(segmentVecs[i]); });
  filer->wrVector3d(extLineVec);
  filer->wrDouble(extLineRatio);
  filer->wrVector3d(realDirVec);
  writeList(filer, barExtentVecs.length(), [&](unsigned i) { filer->wrVector3d(barExtentVecs[i]); });
  filer->wrVector3d(reservedVec);
  writeList(filer, textVecs.length(), [&](unsigned i) { filer->wrVector3d(textVecs[i]); });
  writeList(filer, textOffsets.length(), [&](unsigned i) { filer->wrVector3d(textOffsets[i]); });
  filer->wrHardPointerId(textStyleId);
  filer->wrVector3d(firstBounceVec);
  filer->wrVector3d(lastBounceVec);
  writeList(filer, outerIndices.length(), [&](unsigned i) { filer->wrInt32(outerIndices[i]); });
  writeList(filer, exceptIndices.length(), [&](unsigned i) { filer->wrInt32(exceptIndices[i]); });
  writeList(filer, reservedVecs.length(), [&](unsigned i) { filer->wrVector3d(reservedVecs[i]); });
  filer->wrDouble(metricFactor);
  filer->wrDouble(textAngle);
  filer->wrBool(suppressFirst);
  filer->wrBool(suppressLast);
  filer->wrDouble(textHeight);
  filer->wrDouble(widthFactor);
  filer->wrBool(textAbove);
  filer->wrDouble(textShift);
  filer->wrDouble(extLineLen);
  filer->wrDouble(overLen);
  filer->wrDouble(minBounce);
  // The schemes once more as soft references: the hard ones above keep them alive.
  writeList(filer, schemeIds.length(), [&](unsigned i) { filer->wrSoftPointerId(schemeIds[i]); });
  filer->wrInt32(textColor);
  filer->wrInt32(dimLineColor);
  filer->wrInt32(markColor);
  filer->wrInt32(extLineColor);
  // An anchor takes two integers: its bar index, then 1 or 0 for atBar.
  writeList(filer, subDimAnchors.length(), [&](unsigned i) {
    filer->wrInt32(subDimAnchors[i].barIndex);
    filer->wrInt32(subDimAnchors[i].atBar ? 1 : 0);
  });
  // The tail grew with the version: version 9 ends after this flag, 10 adds the next two, 11
  // isStraightArc and 12 extLinesAlways. A further field belongs at the end, with a higher
  // kClassVersion and its own version test in dwgInFields.
  filer->wrBool(descWholeDimension);
  filer->wrBool(dimFirstAndLast);
  filer->wrBool(dimFirstAndLastDist);
  filer->wrBool(isStraightArc);
  filer->wrBool(extLinesAlways);
}

OdResult YlShBarRowDimension::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = YlShEntity::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  const OdInt32 version = filer->rdInt32();
  if (version > kClassVersion || version < kOldestVersion) return eMakeMeProxy;
  // Read into a copy: a record that breaks off leaves the dimension as it was. What an older version
  // lacks keeps the value the settings gave.
  Filed r;
  takeFiled(r);
  bool whole = true;
  try {
    r.outerMark = filer->rdInt16();
    r.innerMark = filer->rdInt16();
    r.markSize = filer->rdDouble();
    r.descType = filer->rdInt32();
    r.dimTextStyle = filer->rdInt32();
    r.descDimParallel = filer->rdBool();
    r.dimDirection = filer->rdBool();
    r.ratedDist = filer->rdInt32();
    r.dimAllBars = filer->rdBool();
    // Once a count is refused, the place in the record can no longer be relied on. That is why
    // each later block runs only while `whole` is true.
    whole = readList(filer, r.barIds, [&] { return filer->rdSoftPointerId(); });
    if (whole) {
      r.isARow = filer->rdBool();
      r.isRegular = filer->rdBool();
      r.firstDescribedBar = filer->rdInt32();
      r.lastDescribedBar = filer->rdInt32();
      whole = readList(filer, r.descIds, [&] { return filer->rdHardPointerId(); }) &&
              readList(filer, r.schemeIds, [&] { return filer->rdHardPointerId(); }) &&
              readList(filer, r.descOrder, [&] { return filer->rdInt32(); });
    }
    // A failure inside the strings returns at once; only the local copy has been filled by then,
    // so the members keep their values.
    if (whole && (res = r.strings.dwgInFields(filer)) != eOk) return res;
    whole = whole && readList(filer, r.insertPoints, [&] { return filer->rdPoint3d(); });
    if (whole) {
      r.reservedFlag1 = filer->rdBool();
      r.reservedFlag2 = filer->rdBool();
      whole = readList(filer, r.segmentVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      r.extLineVec = filer->rdVector3d();
      r.extLineRatio = filer->rdDouble();
      r.realDirVec = filer->rdVector3d();
      whole = readList(filer, r.barExtentVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      r.reservedVec = filer->rdVector3d();
      whole = readList(filer, r.textVecs, [&] { return filer->rdVector3d(); }) &&
              readList(filer, r.textOffsets, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      r.textStyleId = filer->rdHardPointerId();
      r.firstBounceVec = filer->rdVector3d();
      r.lastBounceVec = filer->rdVector3d();
      whole = readList(filer, r.outerIndices, [&] { return filer->rdInt32(); }) &&
              readList(filer, r.exceptIndices, [&] { return filer->rdInt32(); }) &&
              readList(filer, r.reservedVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      r.metricFactor = filer->rdDouble();
      r.textAngle = filer->rdDouble();
      r.suppressFirst = filer->rdBool();
      r.suppressLast = filer->rdBool();
      r.textHeight = filer->rdDouble();
      r.widthFactor = filer->rdDouble();
      r.textAbove = filer->rdBool();
      r.textShift = filer->rdDouble();
      r.extLineLen = filer->rdDouble();
      r.overLen = filer->rdDouble();
      r.minBounce = filer->rdDouble();
      // The second list of schemes replaces the one read from hard pointers, since readList
      // empties its target first.
      whole = readList(filer, r.schemeIds, [&] { return filer->rdSoftPointerId(); });
    }
    if (whole) {
      // Colours are stored in 32 bits but kept in 16, so a stored 65792 would come back as 256.
      r.textColor = static_cast<OdUInt16>(filer->rdInt32());
      r.dimLineColor = static_cast<OdUInt16>(filer->rdInt32());
      r.markColor = static_cast<OdUInt16>(filer->rdInt32());
      r.extLineColor = static_cast<OdUInt16>(filer->rdInt32());
      whole = readList(filer, r.subDimAnchors, [&] {
        SubDimAnchor anchor;
        anchor.barIndex = filer->rdInt32();
        anchor.atBar = filer->rdInt32() != 0;
        return anchor;
      });
    }
    if (whole) {
      r.descWholeDimension = filer->rdBool();
      if (version >= 10) {
        r.dimFirstAndLast = filer->rdBool();
        r.dimFirstAndLastDist = filer->rdBool();
      }
      // Unlike the other late fields, this one does not keep its present value for an older
      // record: below version 11 it becomes false.
      r.isStraightArc = version >= 11 ? filer->rdBool() : false;
      if (version >= 12) r.extLinesAlways = filer->rdBool();
    }
  } catch (const OdError& e) {
    // An error thrown by the filer ends here, and the partly filled copy is discarded.
    return e.code();
  }
  // A count that cannot be: the object stays as it was stored, the rest of the drawing opens.
  if (!whole) return eDwgObjectImproperlyRead;
  // A filer can fail without throwing, so its status is asked before anything reaches the members.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  putFiled(r);
  // Works on the members themselves and therefore has to follow putFiled.
  tameExtLineVector();
  return eOk;
}

// DXF carries only what the base class files; none of the row's own members pass through it.
OdResult YlShBarRowDimension::dxfInFields(OdDbDxfFiler* filer) { return YlShEntity::dxfInFields(filer); }
void YlShBarRowDimension::dxfOutFields(OdDbDxfFiler* filer) const { YlShEntity::dxfOutFields(filer); }
