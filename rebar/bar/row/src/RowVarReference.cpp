// The variable row: registration, construction, the record, the two lists of free polylines and their
// transformations.
#include "YlRcBarRowVarReference.h"

#include <vector>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "FiledShape.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "YlShPolyline.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarRowVarReference, YlRcBarRowReference, DBOBJECT_CONSTR, 31, 1, 125,
                        u"YlRcBarRowVarReference", u"YlRcBarRowVarReference | Description: MOBREL+ RC")

YLRC_KIT_HEAP_OPERATORS_DEFINE(YlRcBarRowVarReference)

namespace {

// Smallest stream sizes of one kind and one point, for the plausibility of counts.
constexpr OdUInt64 kKindBytes = 4;
constexpr OdUInt64 kPointBytes = 24;

const OdDb3dPolyline* as3d(const OdDbEntity* entity) {
  return entity && entity->isKindOf(OdDb3dPolyline::desc()) ? static_cast<const OdDb3dPolyline*>(entity) : nullptr;
}

const OdDbPolyline* asLightweight(const OdDbEntity* entity) {
  return entity && entity->isKindOf(OdDbPolyline::desc()) ? static_cast<const OdDbPolyline*>(entity) : nullptr;
}

// The vertices of a lightweight polyline in world coordinates; a closed one repeats its first vertex.
void lightweightPoints(const OdDbPolyline* polyline, OdGePoint3dArray& points) {
  const unsigned n = polyline->numVerts();
  for (unsigned i = 0; i < n; ++i) {
    OdGePoint3d p;
    polyline->getPointAt(i, p);
    points.append(p);
  }
  if (polyline->isClosed() && n > 0) points.append(OdGePoint3d(points[points.size() - n]));
}

// A copy in the 3D form: a 3D polyline vertex by vertex, a lightweight one as a simple 3D polyline
// through its vertices (the form-1 record and the filling read every entry of that form as 3D).
OdDbEntityPtr copy3d(const OdDbEntity* entity) {
  OdDbEntityPtr copy;
  if (const OdDb3dPolyline* polyline = as3d(entity)) {
    CopyMoved3dPolyline(polyline, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin, copy);
  } else if (const OdDbPolyline* lightweight = asLightweight(entity)) {
    OdGePoint3dArray points;
    lightweightPoints(lightweight, points);
    copy = Create3dPolyline(OdDb::k3dSimplePoly, points);
  }
  return copy;
}

// A filer copy of a lightweight polyline; none for anything else.
OdDbEntityPtr copy2d(const OdDbEntity* entity) {
  const OdDbPolyline* polyline = asLightweight(entity);
  OdDbPolylinePtr copy;
  if (!polyline || CopyPolyline(polyline, copy) != 0) return OdDbEntityPtr();
  return copy;
}

// A copy of the same kind of polyline.
OdDbEntityPtr sameKindCopy(const OdDbEntity* entity) { return as3d(entity) ? copy3d(entity) : copy2d(entity); }

// The entry at the index takes the entity; the one it held goes.
void replaceEntry(OdArray<OdDbEntity*>& list, unsigned index, OdDbEntityPtr entity) {
  OdDbEntity* old = list[index];
  list[index] = entity.detach();
  if (old) old->release();
}

bool holds(const OdArray<OdDbEntity*>& list, const OdDbEntity* entity) {
  for (const OdDbEntity* e : list)
    if (e == entity) return true;
  return false;
}

}  // namespace

// ---- construction

YlRcBarRowVarReference::YlRcBarRowVarReference() = default;

void YlRcBarRowVarReference::copyRecordOf(const YlRcBarRowReference& source, bool whole) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(source.database());
  source.dwgOut(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  emptyBarCutIdArr();
  destroyArray();
  poly.release();
  if (whole) dwgIn(filer.get());
  else YlRcBarRowReference::dwgInFields(filer.get());
}

YlRcBarRowVarReference::YlRcBarRowVarReference(const YlRcBarRowReference& row) {
  copyRecordOf(row, row.isKindOf(desc()));
  rowRefId = row.getRowRefId();
}

YlRcBarRowVarReference::YlRcBarRowVarReference(const YlRcBarRowVarReference& source, bool dropCuts, double scale) {
  copyRecordOf(source, true);
  rowRefId = source.rowRefId;
  if (dropCuts) emptyBarCutIdArr();
  finishCopy(scale);
  varRefVersion = source.varRefVersion;
}

YlRcBarRowVarReference::~YlRcBarRowVarReference() {
  destroy(firstPolyArray);
  destroy(secondPolyArray);
}

void YlRcBarRowVarReference::destroy(OdArray<OdDbEntity*>& entities) {
  // The lists hold only polylines the row made itself.
  for (OdDbEntity*& e : entities) {
    if (!e) continue;
    e->release();
    e = nullptr;
  }
}

void YlRcBarRowVarReference::releasePoly() {
  destroy(firstPolyArray);
  destroy(secondPolyArray);
  firstPolyArray.clear();
  secondPolyArray.clear();
  firstKindArray.clear();
  secondKindArray.clear();
}

// ---- record

struct YlRcBarRowVarReference::FiledEdges {
  std::vector<FiledShape> first, second;
};

namespace {

void writeFreePoly(OdDbDwgFiler* filer, const OdDbEntity* entity, uint32_t form, const OdDbPolyline* path,
                   const FiledShape* kept) {
  if (form != YlRcBarRowVarReference::kForm2d) {
    OdGePoint3dArray points;
    if (const OdDb3dPolyline* polyline = as3d(entity)) Get3dPolylinePoints(polyline, points);
    else if (const OdDbPolyline* lightweight = asLightweight(entity)) lightweightPoints(lightweight, points);
    filer->wrInt32(static_cast<OdInt32>(points.size()));
    for (const OdGePoint3d& p : points) filer->wrPoint3d(p);
    return;
  }
  // A missing entry is written as the path, which reads back as a copy of it.
  const OdDbPolyline* polyline = asLightweight(entity);
  if (!polyline) polyline = path;
  fileShape(filer, polyline, kept);
}

void writeList(OdDbDwgFiler* filer, const OdArray<OdDbEntity*>& list, const OdArray<int32_t>& kinds, uint32_t form,
               const OdDbPolyline* path, const std::vector<FiledShape>* kept) {
  filer->wrInt32(static_cast<OdInt32>(kinds.size()));
  for (int32_t k : kinds) filer->wrInt32(k);
  for (unsigned i = 0; i < kinds.size(); ++i)
    writeFreePoly(filer, i < list.size() ? list[i] : nullptr, form, path,
                  kept && i < kept->size() ? &(*kept)[i] : nullptr);
}

// One list of the record into owned entities; a count that is negative or promises more than the stream
// holds refuses the record.
OdResult readList(OdDbDwgFiler* filer, uint32_t form, std::vector<OdDbEntityPtr>& list, OdArray<int32_t>& kinds,
                  std::vector<FiledShape>& kept) {
  const OdInt32 n = filer->rdInt32();
  if (n < 0 || static_cast<OdUInt64>(n) * kKindBytes > remainingBytes(filer)) return eInvalidInput;
  kinds.reserve(static_cast<unsigned>(n));
  for (OdInt32 i = 0; i < n; ++i) kinds.append(filer->rdInt32());
  list.reserve(static_cast<size_t>(n));
  for (OdInt32 i = 0; i < n; ++i) {
    if (form != YlRcBarRowVarReference::kForm2d) {
      const OdInt32 count = filer->rdInt32();
      if (count < 0 || static_cast<OdUInt64>(count) * kPointBytes > remainingBytes(filer)) return eInvalidInput;
      OdGePoint3dArray points;
      points.reserve(static_cast<unsigned>(count));
      for (OdInt32 k = 0; k < count; ++k) points.append(filer->rdPoint3d());
      list.push_back(Create3dPolyline(OdDb::k3dSimplePoly, points));
    } else {
      YlShPolylinePtr shape(new YlShPolyline, kOdRxObjAttach);
      const OdResult r = shape->grDwgInFields(filer);
      if (r != eOk) return r;
      OdDbPolylinePtr made(shape->CreatePoly(), kOdRxObjAttach);
      kept.push_back(keepShape(shape, made.get()));
      list.push_back(made);
    }
  }
  return eOk;
}

void takeList(std::vector<OdDbEntityPtr>& read, OdArray<OdDbEntity*>& list) {
  list.clear();
  list.reserve(static_cast<unsigned>(read.size()));
  for (OdDbEntityPtr& e : read) list.append(e.detach());
}

}  // namespace

void YlRcBarRowVarReference::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcBarRowReference::dwgOutFields(filer);
  filer->wrInt32(static_cast<OdInt32>(varRefVersion));
  const FiledEdges* kept = filedEdges.get();
  writeList(filer, firstPolyArray, firstKindArray, varRefVersion, poly.get(), kept ? &kept->first : nullptr);
  writeList(filer, secondPolyArray, secondKindArray, varRefVersion, poly.get(), kept ? &kept->second : nullptr);
}

OdResult YlRcBarRowVarReference::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // A damaged variable level leaves the whole row as it was: the row level is kept to be read back.
  OdDbMemoryFilerPtr saved = OdDbMemoryFiler::createObject();
  saved->setFilerType(OdDb::kCopyFiler);
  saved->setDatabase(database());
  YlRcBarRowReference::dwgOutFields(saved.get());
  OdResult res = YlRcBarRowReference::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    res = readVarLevel(filer);
  } catch (const OdError& e) {
    res = e.code() != eOk ? e.code() : eInvalidInput;
  }
  if (res != eOk) {
    saved->seek(0, OdDb::kSeekFromStart);
    YlRcBarRowReference::dwgInFields(saved.get());
  }
  return res;
}

OdResult YlRcBarRowVarReference::readVarLevel(OdDbDwgFiler* filer) {
  const OdInt32 version = filer->rdInt32();
  if (version < 0 || static_cast<uint32_t>(version) > kForm3d) return eMakeMeProxy;
  const uint32_t form = static_cast<uint32_t>(version);
  std::vector<OdDbEntityPtr> first, second;
  OdArray<int32_t> firstKinds, secondKinds;
  auto kept = std::make_shared<FiledEdges>();
  OdResult res = readList(filer, form, first, firstKinds, kept->first);
  if (res == eOk) res = readList(filer, form, second, secondKinds, kept->second);
  if (res != eOk) return res;
  // Everything read: the row takes it.
  releasePoly();
  varRefVersion = form;
  takeList(first, firstPolyArray);
  takeList(second, secondPolyArray);
  firstKindArray = firstKinds;
  secondKindArray = secondKinds;
  filedEdges = kept;
  return eOk;
}

// What the writer writes, the entity part (layer, colour, ...), is read back; the rest has no DXF form.
OdResult YlRcBarRowVarReference::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcBarRowReference::dxfInFields(filer);
}

void YlRcBarRowVarReference::dxfOutFields(OdDbDxfFiler* filer) const { YlRcBarRowReference::dxfOutFields(filer); }

// ---- the lists

uint32_t YlRcBarRowVarReference::getVarRefVersion() const { return varRefVersion; }

void YlRcBarRowVarReference::pathVertices(OdGePoint3dArray& points) const {
  if (poly.isNull()) return;
  for (unsigned i = 0; i < poly->numVerts(); ++i) {
    OdGePoint3d p;
    poly->getPointAt(i, p);
    points.append(p);
  }
}

OdArray<OdDbEntity*> YlRcBarRowVarReference::getPolyArray(OdArray<int32_t>& kinds, bool first) {
  assertReadEnabled();
  const OdArray<OdDbEntity*>& list = first ? firstPolyArray : secondPolyArray;
  const OdArray<int32_t>& stored = first ? firstKindArray : secondKindArray;
  OdArray<OdDbEntity*> out;
  kinds.clear();
  const unsigned n = list.size() < stored.size() ? list.size() : stored.size();
  for (unsigned i = 0; i < n; ++i) {
    const bool filler = stored[i] == kFiller;
    out.append(filler ? nullptr : list[i]);
    kinds.append(filler ? kFirstEdge : stored[i]);
  }
  return out;
}

Orva::ErrorStatus YlRcBarRowVarReference::appendFreePoly(const OdArray<OdDbEntity*>& polylines,
                                                         const OdArray<int32_t>& kinds, bool threeD) {
  assertWriteEnabled();
  varRefVersion = threeD ? kForm3d : kForm2d;
  const unsigned n = polylines.size();
  OdGePoint3dArray pathPoints;
  pathVertices(pathPoints);

  // The row's own entities handed back are copied first: their entries may go before they are read.
  OdArray<const OdDbEntity*> given;
  std::vector<OdDbEntityPtr> held;
  for (OdDbEntity* e : polylines) {
    if (e && (holds(firstPolyArray, e) || holds(secondPolyArray, e))) {
      held.push_back(sameKindCopy(e));
      given.append(held.back().get());
    } else {
      given.append(e);
    }
  }
  // Both lists are as long as the number handed in.
  while (firstPolyArray.size() < n) firstPolyArray.append(nullptr);
  while (firstKindArray.size() < firstPolyArray.size()) firstKindArray.append(kFiller);
  while (secondPolyArray.size() < n) secondPolyArray.append(nullptr);
  while (secondKindArray.size() < secondPolyArray.size()) secondKindArray.append(kFiller);

  for (unsigned l = 0; l < n; ++l) {
    const OdDbEntity* entity = given[l];
    int32_t kind = entity && l < kinds.size() ? kinds[l] : kFiller;
    if (as3d(entity)) {
      varRefVersion = kForm3d;
      threeD = true;
    }
    if (kind == kFirstEdge || kind == kSecondEdge) {
      OdArray<OdDbEntity*>& target = (threeD ? l == 0 : kind == kFirstEdge) ? firstPolyArray : secondPolyArray;
      OdArray<int32_t>& targetKinds = &target == &firstPolyArray ? firstKindArray : secondKindArray;
      if (threeD) kind = l == 0 ? kFirstEdge : kSecondEdge;
      OdDbEntityPtr copy = threeD ? copy3d(entity) : copy2d(entity);
      if (!copy.isNull()) {
        replaceEntry(target, l, copy);
        targetKinds[l] = kind;
      }
    }
    // Fillers: a copy of what was handed in at this index, else of the path.
    for (OdArray<OdDbEntity*>* list : {&firstPolyArray, &secondPolyArray}) {
      const OdArray<int32_t>& listKinds = list == &firstPolyArray ? firstKindArray : secondKindArray;
      if (listKinds[l] != kFiller || (*list)[l]) continue;
      OdDbEntityPtr filler;
      if (threeD) filler = entity ? copy3d(entity) : OdDbEntityPtr(Create3dPolyline(OdDb::k3dSimplePoly, pathPoints));
      else filler = entity ? copy2d(entity) : copy2d(poly.get());
      replaceEntry(*list, l, filler);
    }
  }
  return 0;
}

void YlRcBarRowVarReference::appendPolyToDb() const {
  assertReadEnabled();
  const struct {
    const OdArray<OdDbEntity*>& list;
    const OdArray<int32_t>& kinds;
    int16_t colour;
  } lists[] = {{firstPolyArray, firstKindArray, 2}, {secondPolyArray, secondKindArray, 3}};
  for (const auto& l : lists)
    for (unsigned i = 0; i < l.list.size() && i < l.kinds.size(); ++i)
      if (l.list[i] && (l.kinds[i] == kFirstEdge || l.kinds[i] == kSecondEdge))
        AppendCurveCopyColoured(l.list[i], l.colour);
}

// ---- questions and transformations

TZBarRow::TZTypeRow YlRcBarRowVarReference::getRowType(TZBarRow::TZTypeRow question) const {
  if (question == TZBarRow::eRowDefinition)
    return varRefVersion != kForm2d ? TZBarRow::eRowDefFreeLength3d : TZBarRow::eRowDefFreeLength;
  return YlRcBarRowReference::getRowType(question);
}

Orva::ErrorStatus YlRcBarRowVarReference::transformPoly(const OdGeMatrix3d& matrix) {
  for (OdArray<OdDbEntity*>* list : {&firstPolyArray, &secondPolyArray})
    for (OdDbEntity* e : *list) {
      if (!e) continue;
      const OdResult r = e->transformBy(matrix);
      if (r != eOk) return r;
    }
  return 0;
}

void YlRcBarRowVarReference::transformByPolyArray(const OdGeMatrix3d& matrix, const OdArray<int32_t>& indices) {
  for (int32_t index : indices)
    for (OdArray<OdDbEntity*>* list : {&firstPolyArray, &secondPolyArray})
      if (index >= 0 && static_cast<unsigned>(index) < list->size() && (*list)[static_cast<unsigned>(index)])
        (*list)[static_cast<unsigned>(index)]->transformBy(matrix);
}

Orva::ErrorStatus YlRcBarRowVarReference::movePoly(const OdGeVector3d& move, bool notify, bool withFreePolys) {
  if (move.length() == 0.0) return 0;
  const OdGeMatrix3d translation = OdGeMatrix3d::translation(move);
  if (withFreePolys) transformPoly(translation);
  return YlRcBarRowReference::transformPoly(translation, notify);
}

void YlRcBarRowVarReference::transformFollowers(const OdGeMatrix3d&, bool) {}

void YlRcBarRowVarReference::edgesFollow(const OdGeMatrix3d& move, const OdArray<int32_t>& entries) {
  if (!entries.isEmpty()) transformByPolyArray(move, entries);
  remakeFreeBar(nullptr);
}

OdResult YlRcBarRowVarReference::subTransformBy(const OdGeMatrix3d& xform) {
  const OdResult res = YlRcBarRowReference::subTransformBy(xform);
  if (res != eOk) return res;
  transformPoly(xform);
  if (skipBarCutUpdate) skipBarCutUpdate = 0;
  else barCutChange(nullptr, false);
  return eOk;
}
