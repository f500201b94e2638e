#include "YlShBarRowDimension.h"

#include "../../../base/src/FilerBounds.h"
#include "DbFiler.h"
#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(YlShDimension, YlShEntity)

YlShDimension::YlShDimension() = default;
YlShDimension::~YlShDimension() = default;

ODRX_DXF_DEFINE_MEMBERS(YlShBarRowDimension, YlShDimension, DBOBJECT_CONSTR, 31, 12, 1, u"YlShBarROWDIMENSION",
                        u"YlShBarRowDimension | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kClassVersion = 12;
constexpr OdInt32 kOldestVersion = 9;

struct Rescaling {
  bool on = false;
  double inner = 0.0;
  double outer = 0.0;
};
Rescaling g_rescaling;

// A counted list ends the record when its count is negative or promises more items than bytes are left.
bool countFits(OdDbDwgFiler* filer, OdInt32 count) {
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
  list.clear();
  const OdInt32 count = filer->rdInt32();
  if (!countFits(filer, count)) return false;
  for (OdInt32 i = 0; i < count; ++i) list.append(read());
  return true;
}

}  // namespace

YlShBarRowDimension::YlShBarRowDimension() = default;
YlShBarRowDimension::~YlShBarRowDimension() = default;

void YlShBarRowDimension::appendDescId(const OdDbObjectId& id, OdInt32 order) {
  assertWriteEnabled();
  descIds.append(id);
  descOrder.append(order);
}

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

bool YlShBarRowDimension::getLineLimits(OdGePoint3d&, OdGePoint3d&, OdInt32, OdInt32) const {
  assertReadEnabled();
  return false;
}

void YlShBarRowDimension::setSchemeIds(const OdDbObjectIdArray& ids) {
  assertWriteEnabled();
  schemeIds = ids;
}

void YlShBarRowDimension::setRescaling(bool on, double innerHeight, double outerHeight) {
  g_rescaling = {on, innerHeight, outerHeight};
}
bool YlShBarRowDimension::rescaling() { return g_rescaling.on; }
double YlShBarRowDimension::rescalingInnerHeight() { return g_rescaling.inner; }
double YlShBarRowDimension::rescalingOuterHeight() { return g_rescaling.outer; }

void YlShBarRowDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShEntity::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kClassVersion);
  filer->wrInt16(static_cast<OdInt16>(outerMark));
  filer->wrInt16(static_cast<OdInt16>(innerMark));
  filer->wrDouble(markSize);
  filer->wrInt32(descType);
  filer->wrInt32(dimTextStyle);
  filer->wrBool(descDimParallel);
  filer->wrBool(dimDirection);
  filer->wrInt32(ratedDist);
  filer->wrBool(dimAllBars);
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
  writeList(filer, subDimAnchors.length(), [&](unsigned i) {
    filer->wrInt32(subDimAnchors[i].barIndex);
    filer->wrInt32(subDimAnchors[i].atBar ? 1 : 0);
  });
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
  bool whole = true;
  try {
    outerMark = filer->rdInt16();
    innerMark = filer->rdInt16();
    markSize = filer->rdDouble();
    descType = filer->rdInt32();
    dimTextStyle = filer->rdInt32();
    descDimParallel = filer->rdBool();
    dimDirection = filer->rdBool();
    ratedDist = filer->rdInt32();
    dimAllBars = filer->rdBool();
    whole = readList(filer, barIds, [&] { return filer->rdSoftPointerId(); });
    if (whole) {
      isARow = filer->rdBool();
      isRegular = filer->rdBool();
      firstDescribedBar = filer->rdInt32();
      lastDescribedBar = filer->rdInt32();
      whole = readList(filer, descIds, [&] { return filer->rdHardPointerId(); }) &&
              readList(filer, schemeIds, [&] { return filer->rdHardPointerId(); }) &&
              readList(filer, descOrder, [&] { return filer->rdInt32(); });
    }
    if (whole && (res = strings.dwgInFields(filer)) != eOk) return res;
    whole = whole && readList(filer, insertPoints, [&] { return filer->rdPoint3d(); });
    if (whole) {
      reservedFlag1 = filer->rdBool();
      reservedFlag2 = filer->rdBool();
      whole = readList(filer, segmentVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      extLineVec = filer->rdVector3d();
      extLineRatio = filer->rdDouble();
      realDirVec = filer->rdVector3d();
      whole = readList(filer, barExtentVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      reservedVec = filer->rdVector3d();
      whole = readList(filer, textVecs, [&] { return filer->rdVector3d(); }) &&
              readList(filer, textOffsets, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      textStyleId = filer->rdHardPointerId();
      firstBounceVec = filer->rdVector3d();
      lastBounceVec = filer->rdVector3d();
      whole = readList(filer, outerIndices, [&] { return filer->rdInt32(); }) &&
              readList(filer, exceptIndices, [&] { return filer->rdInt32(); }) &&
              readList(filer, reservedVecs, [&] { return filer->rdVector3d(); });
    }
    if (whole) {
      metricFactor = filer->rdDouble();
      textAngle = filer->rdDouble();
      suppressFirst = filer->rdBool();
      suppressLast = filer->rdBool();
      textHeight = filer->rdDouble();
      widthFactor = filer->rdDouble();
      textAbove = filer->rdBool();
      textShift = filer->rdDouble();
      extLineLen = filer->rdDouble();
      overLen = filer->rdDouble();
      minBounce = filer->rdDouble();
      whole = readList(filer, schemeIds, [&] { return filer->rdSoftPointerId(); });
    }
    if (whole) {
      textColor = static_cast<OdUInt16>(filer->rdInt32());
      dimLineColor = static_cast<OdUInt16>(filer->rdInt32());
      markColor = static_cast<OdUInt16>(filer->rdInt32());
      extLineColor = static_cast<OdUInt16>(filer->rdInt32());
      whole = readList(filer, subDimAnchors, [&] {
        SubDimAnchor anchor;
        anchor.barIndex = filer->rdInt32();
        anchor.atBar = filer->rdInt32() != 0;
        return anchor;
      });
    }
    if (whole) {
      descWholeDimension = filer->rdBool();
      if (version >= 10) {
        dimFirstAndLast = filer->rdBool();
        dimFirstAndLastDist = filer->rdBool();
      }
      isStraightArc = version >= 11 ? filer->rdBool() : false;
      if (version >= 12) extLinesAlways = filer->rdBool();
    }
  } catch (const OdError& e) {
    return e.code();
  }
  if (!whole) {
    filer->setFilerStatus(eInvalidInput);
    return eInvalidInput;
  }
  return filer->filerStatus();
}

OdResult YlShBarRowDimension::dxfInFields(OdDbDxfFiler* filer) { return YlShEntity::dxfInFields(filer); }
void YlShBarRowDimension::dxfOutFields(OdDbDxfFiler* filer) const { YlShEntity::dxfOutFields(filer); }
