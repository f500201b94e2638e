// The row reference: registration, construction, the record and the plain members over its arrays.
#include "YlRcBarRowReference.h"

#include <algorithm>
#include <cmath>

#include "BarGeometry.h"
#include "CKladeniData.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "DbVertex.h"
#include "FiledShape.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowVarReference.h"
#include "YlShPolyline.h"
#include "sds.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarRowReference, YlRcBarReference, DBOBJECT_CONSTR, 31, 4, 125, u"YlRcBarRowReference",
                        u"YlRcBarRowReference | Description: MOBREL+ RC")

bool stretchInProgress = false;

namespace {
// Two spacings closer than this are one group.
constexpr double kMergeTolerance = 1e-10;
// Smallest stream sizes of one double, one index and one vector, for the plausibility of counts.
constexpr OdUInt64 kDoubleBytes = 8;
constexpr OdUInt64 kIndexBytes = 4;
constexpr OdUInt64 kVectorBytes = 24;
}  // namespace

// ---- construction

YlRcBarRowReference::YlRcBarRowReference() { stretchInProgress = false; }

void YlRcBarRowReference::copyThroughFiler(const YlRcBarReference& source, bool asRow) {
  // The copy holds exactly what the source files: its record through a deep-clone filer.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(source.database());
  source.dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  emptyBarCutIdArr();
  destroyArray();
  poly.release();
  if (asRow) dwgInFields(filer.get());
  else YlRcBarReference::dwgInFields(filer.get());
}

YlRcBarRowReference::YlRcBarRowReference(const YlRcBarReference& reference, const CKladeniData& laying,
                                         int16_t mirror, const OdDbSoftPointerId& cutId, uint8_t kind) {
  copyThroughFiler(reference, reference.isKindOf(YlRcBarRowReference::desc()));
  emptyBarCutIdArr();  // a new row is shown in no cut
  if (!cutId.isNull()) formworkCutId = cutId;
  setBarDefinitionId(barDefinitionId, false);
  rowRefId = reference.getRowRefId();
  tempScale = reference.tempScale;
  if (mirror != 0) xAxis *= static_cast<double>(mirror);
  length = laying.length;
  prvOds = prvOdsBase = laying.firstDistance;
  posOds = posOdsBase = laying.lastDistance;
  restStart = restEnd = 0.0;
  skipBars = laying.skipBars != 0;
  halfSkipDist = laying.skipWidth / 2.0;
  rowKind = kind;
  fanCenter = OdGePoint3d::kOrigin;
  if (laying.flags & CKladeniData::kAngleGiven) {
    double angle = laying.angle;
    angleInsert = NormalizeAngle(angle);
  } else {
    angleInsert = -1.0;
  }
  firstNumber = 0.0;
  stretchInProgress = false;
  rowVersion = kRowVersion;
}

YlRcBarRowReference::YlRcBarRowReference(const YlRcBarRowReference& source, bool dropCuts, double scale) {
  copyThroughFiler(source, true);
  rowRefId = source.rowRefId;
  if (dropCuts) emptyBarCutIdArr();
  finishCopy(scale);
}

void YlRcBarRowReference::finishCopy(double scale) {
  tempScale = scale;
  if (scale != 1.0) {
    // A row without a path has no first vertex to scale about: only its spacings scale.
    if (!poly.isNull() && poly->numVerts() > 0) {
      OdGePoint3d first;
      poly->getPointAt(0, first);
      insPoint = first + (insPoint - first) * scale;
    }
    scaleDist(scale, false);
  }
  firstNumber = 0.0;
  stretchInProgress = false;
  rowVersion = kRowVersion;
}

YlRcBarRowReference::~YlRcBarRowReference() { destroy(); }

void YlRcBarRowReference::destroy() {
  destroyPoly();
  destroyArray();
}

void YlRcBarRowReference::destroyPoly() {}

void YlRcBarRowReference::destroyArray() {
  delete distArray;
  distArray = nullptr;
  delete offsetArray;
  offsetArray = nullptr;
}

void YlRcBarRowReference::freeVertPoly(OdArray<OdDbEntity*>& entities) {
  for (OdDbEntity*& e : entities) {
    if (!e) continue;
    delete e;
    e = nullptr;
  }
}

// ---- record

void YlRcBarRowReference::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarReference::dwgOutFields(filer);
  filer->wrInt32(kRowVersion);
  filer->wrDouble(angleInsert);
  filer->wrDouble(length);
  filer->wrDouble(prvOdsBase);
  filer->wrDouble(posOdsBase);
  filer->wrDouble(prvOds);
  filer->wrDouble(posOds);
  filer->wrDouble(restStart);
  filer->wrDouble(restEnd);
  filer->wrBool(skipBars);
  filer->wrDouble(halfSkipDist);
  filer->wrInt8(static_cast<OdInt8>(rowKind));  // the kit's filer carries bytes as Int8
  // A row without a path writes an empty shape, which reads back as no path.
  fileShape(filer, poly.get(), filedPath.get());
  filer->wrVector3d(rowAxis);
  filer->wrVector3d(refDirection);
  filer->wrInt32(distArray ? static_cast<OdInt32>(distArray->size()) : 0);
  if (distArray)
    for (double v : *distArray) filer->wrDouble(v);
  filer->wrInt32(static_cast<OdInt32>(indDefArray.size()));
  for (int32_t i : indDefArray) filer->wrInt32(i);
  filer->wrPoint3d(fanCenter);
  filer->wrInt32(offsetArray ? static_cast<OdInt32>(offsetArray->size()) : 0);
  if (offsetArray)
    for (const OdGeVector3d& v : *offsetArray) filer->wrVector3d(v);
}

OdResult YlRcBarRowReference::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // A damaged row level leaves the whole row as it was: its record is kept to be read back.
  OdDbMemoryFilerPtr saved = OdDbMemoryFiler::createObject();
  saved->setFilerType(OdDb::kCopyFiler);
  saved->setDatabase(database());
  dwgOutFields(saved.get());
  OdResult res = YlRcBarReference::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    res = readRowLevel(filer);
  } catch (const OdError& e) {
    res = e.code() != eOk ? e.code() : eInvalidInput;
  }
  if (res != eOk && res != eMakeMeProxy) {
    saved->seek(0, OdDb::kSeekFromStart);
    YlRcBarReference::dwgInFields(saved.get());
    readRowLevel(saved.get());
  }
  return res;
}

OdResult YlRcBarRowReference::readRowLevel(OdDbDwgFiler* filer) {
  const OdInt32 version = filer->rdInt32();
  if (version > kRowVersion || version < 0) {
    rowVersion = version;
    return eMakeMeProxy;
  }
  double values[8];
  for (double& v : values) v = filer->rdDouble();
  const bool skip = filer->rdBool();
  const double halfSkip = filer->rdDouble();
  const uint8_t kind = static_cast<uint8_t>(filer->rdInt8());
  OdDbPolylinePtr path;
  std::shared_ptr<const FiledShape> filed;
  if (version == kRowVersion) {
    YlShPolylinePtr shape(new YlShPolyline, kOdRxObjAttach);
    const OdResult r = shape->grDwgInFields(filer);
    if (r != eOk) return r;
    path = shape->CreatePolyPtr();
    // The path keeps the layer and look it was stored with: saving again writes the same record.
    if (!path.isNull()) path->setPropertiesFrom(shape.get());
    filed = std::make_shared<const FiledShape>(keepShape(shape, path.get()));
  } else {
    path = OdDbPolyline::createObject();
    const OdResult r = path->dwgIn(filer);
    if (r != eOk) return r;
  }
  const OdGeVector3d axis = filer->rdVector3d();
  const OdGeVector3d direction = filer->rdVector3d();
  const OdInt32 n = filer->rdInt32();
  if (n < 0 || static_cast<OdUInt64>(n) * kDoubleBytes > remainingBytes(filer)) return eInvalidInput;
  OdArray<double> dists;
  dists.reserve(static_cast<unsigned>(n));
  for (OdInt32 i = 0; i < n; ++i) dists.append(filer->rdDouble());
  if (!holdsBars(dists)) return eInvalidInput;
  const OdInt32 m = filer->rdInt32();
  if (m < 0 || static_cast<OdUInt64>(m) * kIndexBytes > remainingBytes(filer)) return eInvalidInput;
  OdArray<int32_t> indices;
  indices.reserve(static_cast<unsigned>(m));
  for (OdInt32 i = 0; i < m; ++i) indices.append(filer->rdInt32());
  OdGePoint3d centre = fanCenter;
  if (version >= 1) centre = filer->rdPoint3d();
  OdArray<OdGeVector3d> offsets;
  bool hasOffsets = false;
  if (version >= 2) {
    const OdInt32 k = filer->rdInt32();
    if (k < 0 || static_cast<OdUInt64>(k) * kVectorBytes > remainingBytes(filer)) return eInvalidInput;
    offsets.reserve(static_cast<unsigned>(k));
    for (OdInt32 i = 0; i < k; ++i) offsets.append(filer->rdVector3d());
    hasOffsets = k > 0;
  }
  // Everything read: the row takes it.
  destroyArray();
  rowVersion = version;
  angleInsert = values[0];
  length = values[1];
  prvOdsBase = values[2];
  posOdsBase = values[3];
  prvOds = std::fabs(values[4]);
  posOds = std::fabs(values[5]);
  restStart = values[6];
  restEnd = values[7];
  skipBars = skip;
  halfSkipDist = halfSkip;
  rowKind = kind;
  poly = path;
  filedPath = filed;
  rowAxis = axis;
  refDirection = direction;
  distArray = new OdArray<double>(dists);
  indDefArray = indices;
  fanCenter = centre;
  if (hasOffsets)
    for (const OdGeVector3d& v : offsets) appendOffset(v);
  rowVersion = version;
  return eOk;
}

// What the writer writes, the entity part (layer, colour, ...), is read back; the rest has no DXF form.
OdResult YlRcBarRowReference::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcBarReference::dxfInFields(filer);
}

void YlRcBarRowReference::dxfOutFields(OdDbDxfFiler* filer) const { YlRcBarReference::dxfOutFields(filer); }

// ---- plain members

OdSmartPtr<OdDbPolyline> YlRcBarRowReference::getPoly() {
  assertReadEnabled();
  return poly;
}

void YlRcBarRowReference::setSkipBars(bool on, const double& distance) {
  assertWriteEnabled();
  halfSkipDist = on ? distance / 2.0 : 0.0;
  skipBars = on;
}

bool YlRcBarRowReference::getSkipBars(double& distance) const {
  assertReadEnabled();
  distance = 2.0 * halfSkipDist;
  return skipBars;
}

void YlRcBarRowReference::setAngleInsert(const double& angle) {
  assertWriteEnabled();
  angleInsert = angle;
}

double YlRcBarRowReference::getAngleInsert() { return angleInsert; }

double YlRcBarRowReference::getLength() const {
  assertReadEnabled();
  return length;
}

void YlRcBarRowReference::setFirstNumber(const double& number) { firstNumber = number; }

void YlRcBarRowReference::mirrorSubItem() {
  assertWriteEnabled();
  refDirection = -refDirection;
}

uint32_t YlRcBarRowReference::getVarRefVersion() const {
  if (!YlRcBarRowVarReference::desc() || !isKindOf(YlRcBarRowVarReference::desc())) return 0;
  return static_cast<const YlRcBarRowVarReference*>(this)->getVarRefVersion();
}

// ---- spacing groups

void YlRcBarRowReference::releaseDist() {
  assertWriteEnabled();
  delete distArray;
  distArray = nullptr;
}

void YlRcBarRowReference::appendDist(const double& count, const double& spacing) {
  assertWriteEnabled();
  if (!distArray) distArray = new OdArray<double>;
  if (!(count > 0.0) || !(spacing > 0.0)) return;
  const uint32_t n = distArray->size();
  if (n >= 2 && std::fabs((*distArray)[n - 1] - spacing) < kMergeTolerance) {
    (*distArray)[n - 2] += count;
    return;
  }
  distArray->append(count);
  distArray->append(spacing);
}

void YlRcBarRowReference::appendDist(const OdArray<double>& values) {
  assertWriteEnabled();
  if (!distArray) distArray = new OdArray<double>;
  for (double v : values) distArray->append(v);
}

void YlRcBarRowReference::appendDist(double value) {
  assertWriteEnabled();
  if (!distArray) distArray = new OdArray<double>;
  distArray->append(value);
}

void YlRcBarRowReference::insertDistAt(uint32_t index, double count, double spacing) {
  assertWriteEnabled();
  if (!distArray) distArray = new OdArray<double>;
  if (!(count > 0.0) || !(spacing > 0.0)) return;
  distArray->insertAt(index, count);
  distArray->insertAt(index + 1, spacing);
}

void YlRcBarRowReference::removeDistAt(uint32_t index) {
  assertWriteEnabled();
  distArray->removeSubArray(index, index + 1);
}

void YlRcBarRowReference::removeFirstDist() { removeDistAt(0); }

void YlRcBarRowReference::removeLastDist() { removeDistAt(distArray->size() - 2); }

uint32_t YlRcBarRowReference::lengthVarDist() const { return distArray ? distArray->size() / 2 : 0; }

double& YlRcBarRowReference::operator[](uint32_t index) { return (*distArray)[index]; }

const double& YlRcBarRowReference::operator[](uint32_t index) const { return (*distArray)[index]; }

void YlRcBarRowReference::spaceList(OdArray<double>& spaces) const {
  const uint32_t groups = lengthVarDist();
  double total = 0.0;
  for (uint32_t g = 0; g < groups; ++g) total += std::max(0.0, (*distArray)[2 * g]);
  if (total < 1e7) spaces.reserve(spaces.size() + static_cast<uint32_t>(total));
  for (uint32_t g = 0; g < groups; ++g) {
    const double count = (*distArray)[2 * g];
    const double spacing = (*distArray)[2 * g + 1];
    for (int64_t k = 0; k < static_cast<int64_t>(count); ++k) spaces.append(spacing);
  }
}

bool YlRcBarRowReference::holdsBars(const OdArray<double>& groups, double added) {
  double spaces = added;
  for (unsigned i = 0; i + 1 < groups.size(); i += 2) {
    if (std::isnan(groups[i])) return false;
    if (groups[i] > 0.0) spaces += groups[i];
  }
  return spaces + 1.0 <= kMostBars;
}

bool YlRcBarRowReference::editHoldsBars(const OdArray<double>& groups, double added) {
  if (holdsBars(groups, added)) return true;
  sds_printf(u"\nThe row would hold more than %.0f bars: it is left as it was.\n", kMostBars);
  return false;
}

const std::vector<double>& YlRcBarRowReference::distancesOfBars() const {
  BarDistances& d = barDistances;
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  bool fresh = d.made && same(d.first, prvOds) && d.groups.size() == (distArray ? distArray->size() : 0u);
  for (unsigned i = 0; fresh && i < d.groups.size(); ++i) fresh = same(d.groups[i], (*distArray)[i]);
  if (fresh) return d.at;
  OdArray<double> spaces;
  spaceList(spaces);
  d.at.clear();
  d.at.reserve(spaces.size() + 1);
  double s = prvOds;
  d.at.push_back(s);
  for (double space : spaces) d.at.push_back(s += space);
  d.groups = distArray ? *distArray : OdArray<double>();
  d.first = prvOds;
  d.made = true;
  return d.at;
}

void YlRcBarRowReference::reverseDistArray() {
  assertWriteEnabled();
  OdArray<double> spaces;
  fillDistArray(spaces, false);
  delete distArray;
  distArray = nullptr;
  for (int i = static_cast<int>(spaces.size()) - 1; i >= 0; --i) appendDist(1.0, spaces[i]);
  if (!distArray) distArray = new OdArray<double>;
  const double first = std::fabs(prvOds);
  prvOds = std::fabs(posOds);
  posOds = first;
}

void YlRcBarRowReference::setParamsFromRow(YlRcBarRowReference* source) {
  assertWriteEnabled();
  destroyArray();
  angleInsert = source->angleInsert;
  length = source->length;
  prvOdsBase = source->prvOdsBase;
  posOdsBase = source->posOdsBase;
  prvOds = source->prvOds;
  posOds = source->posOds;
  restStart = source->restStart;
  restEnd = source->restEnd;
  OdArray<double> spaces;
  source->fillDistArray(spaces, false);
  distArray = new OdArray<double>;
  for (double s : spaces) appendDist(1.0, s);
  poly.release();
  if (!source->poly.isNull()) poly = OdDbPolyline::cast(source->poly->clone().get());
}

void YlRcBarRowReference::appendBarRow(YlRcBarRowReference* source) {
  assertWriteEnabled();
  const OdArray<int32_t> indices = source->indDefArray;
  const double gap = posOds + source->getPrvOds(false);
  OdArray<double> values;
  if (gap > 0.0) values.append(gap);
  source->fillDistArray(values, false);
  for (double v : values) appendDist(1.0, v);
  appendIndDefArray(indices);
  appendPoly(source->poly);
}

void YlRcBarRowReference::reverseBarRow() {
  assertWriteEnabled();
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() == eOk && def.object()->isFreeLengthItem()) {
      def.object()->upgradeOpen();
      def.object()->reverseDistVec();
    }
  }
  reverseDistArray();
  reversePoly();
}

// ---- sub-definition indices

int32_t YlRcBarRowReference::getIndexSubDef(int32_t bar) const {
  if (indDefArray.isEmpty() || bar < 0 || bar >= static_cast<int32_t>(indDefArray.size())) return -1;
  return indDefArray[static_cast<unsigned>(bar)];
}

void YlRcBarRowReference::getIndDefArray(OdArray<int>& indices) {
  assertReadEnabled();
  indices.clear();
  indices.append(indDefArray);
}

void YlRcBarRowReference::setIndDefArray(const OdArray<int>& indices) {
  assertWriteEnabled();
  indDefArray = indices;
}

void YlRcBarRowReference::appendIndDefArray(const OdArray<int>& indices) {
  assertWriteEnabled();
  indDefArray.append(indices);
}

void YlRcBarRowReference::appendIndDefArray(int32_t index) {
  assertWriteEnabled();
  indDefArray.append(index);
  appendOffset(OdGeVector3d::kIdentity);
}

void YlRcBarRowReference::reverseIndDefArray() {
  assertWriteEnabled();
  std::reverse(indDefArray.begin(), indDefArray.end());
}

void YlRcBarRowReference::releaseIndDefArray() {
  assertWriteEnabled();
  indDefArray.clear();
}

Orva::ErrorStatus YlRcBarRowReference::sortIndDefArray() {
  OdArray<int> newIndexes, oldIndexes;
  return sortIndDefArrayBase(newIndexes, oldIndexes);
}

// ---- offsets

void YlRcBarRowReference::appendOffset(const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (!offsetArray) offsetArray = new OdArray<OdGeVector3d>;
  offsetArray->append(offset);
  rowVersion = kRowVersion;
}

void YlRcBarRowReference::releaseOffsetArray() {
  assertWriteEnabled();
  delete offsetArray;
  offsetArray = nullptr;
}

// ---- operations that come with the row's drawing, grips, breaks and edit services


// ---- module routines

int32_t GetRowBarVertices(int32_t bar, OdArray<OdGePoint3d>& points, const OdArray<int32_t>& indices,
                          YlRcBarDefinition* definition) {
  if (definition->isFreeLengthItem() && !indices.isEmpty() && bar >= 0 &&
      bar < static_cast<int32_t>(indices.size())) {
    definition->getVertexArray(points, indices[static_cast<unsigned>(bar)], true);
  } else if (!definition->getVertexArray(points, -1, true) && definition->isFreeLengthItem()) {
    // A free-length mark hands out its sub-items only; a bar that has none yet is the mark's own shape.
    YlRcBarVertexArray shape;
    definition->getVertices(shape, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < shape.length(); ++i) points.append(shape.getAt(i)->axisPoint);
  }
  return 0;
}

OdDb2dPolyline* Make2dPolyline(OdDb::Poly2dType type, const OdArray<OdGePoint3d>& points, double elevation,
                               bool closed) {
  OdDb2dPolyline* polyline = new OdDb2dPolyline;
  polyline->setPolyType(type);
  polyline->setElevation(elevation);
  polyline->setClosed(closed);
  for (const OdGePoint3d& p : points) {
    OdDb2dVertex* vertex = new OdDb2dVertex;
    vertex->setPosition(p);
    polyline->appendVertex(vertex);
  }
  return polyline;
}
