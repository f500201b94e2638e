#include "YlRcBarVertex.h"

#include "DbFiler.h"
#include "Ge/GeTol.h"
#include "OdError.h"

// ---- YlRcBarVertex

YlRcBarVertex::YlRcBarVertex(const OdGePoint3d& p, const OdGeVector3d& coverVec, double coverValue, bool arc,
                             bool freeSeg, double bendDiameter, double open)
    : point(p), arcStart(arc), freeSegment(freeSeg), fillet(bendDiameter / 2.0), openAngle(open),
      coverVector(coverVec), cover(coverValue) {}

YlRcBarVertex::YlRcBarVertex(const YlRcBarVertex& source) { *this = source; }

YlRcBarVertex& YlRcBarVertex::operator=(const YlRcBarVertex& source) {
  if (this == &source) return *this;
  point = source.point;
  axisPoint = source.axisPoint;
  arcStart = source.arcStart;
  freeSegment = source.freeSegment;
  fillet = source.fillet;
  openAngle = source.openAngle;
  coverVector = source.coverVector;
  cover = source.cover;
  tangentAxis = source.tangentAxis;
  sectionAxis = source.sectionAxis;
  thirdAxis = source.thirdAxis;
  copySectionPoints(source);
  return *this;
}

YlRcBarVertex::~YlRcBarVertex() { delete sectionPoints; }

void YlRcBarVertex::copySectionPoints(const YlRcBarVertex& source) {
  OdGePoint3dArray* copy = source.sectionPoints ? new OdGePoint3dArray(*source.sectionPoints) : nullptr;
  delete sectionPoints;
  sectionPoints = copy;
}

void YlRcBarVertex::transformBy(const OdGeMatrix3d& m) {
  point.transformBy(m);
  coverVector.transformBy(m);
  axisPoint.transformBy(m);
  if (sectionPoints)
    for (OdGePoint3d& p : *sectionPoints) p.transformBy(m);
}

bool YlRcBarVertex::isEqualTo(const YlRcBarVertex& other, bool checkArc, bool checkPoint, bool checkAxis) const {
  if (checkPoint && !point.isEqualTo(other.point)) return false;
  if (checkAxis && !axisPoint.isEqualTo(other.axisPoint)) return false;
  if (checkArc && arcStart != other.arcStart) return false;
  return fillet == other.fillet;
}

bool YlRcBarVertex::isKindredTo(const YlRcBarVertex& other) const {
  return arcStart == other.arcStart && fillet == other.fillet;
}

// ---- YlRcBarVertexArray

YlRcBarVertexArray::YlRcBarVertexArray() = default;
YlRcBarVertexArray::YlRcBarVertexArray(const YlRcBarVertexArray& source) : OdArray<void*>() { copyFrom(source); }
YlRcBarVertexArray::~YlRcBarVertexArray() { clear(); }

void YlRcBarVertexArray::copyFrom(const YlRcBarVertexArray& source) {
  reserve(static_cast<size_type>(length() + source.length()));
  for (int i = 0; i < source.length(); ++i) append(new YlRcBarVertex(*source.getAt(i)));
}

int YlRcBarVertexArray::assignFrom(YlRcBarVertexArray& source) {
  clear();
  for (int i = 0; i < source.length(); ++i) {
    YlRcBarVertex* v = source.getAt(i);
    delete v->sectionPoints;
    v->sectionPoints = nullptr;
    append(new YlRcBarVertex(*v));
  }
  return source.length();
}

void YlRcBarVertexArray::throwInvalidIndex() { throw OdError(eInvalidIndex); }

YlRcBarVertex* YlRcBarVertexArray::begin() const {
  return length() ? static_cast<YlRcBarVertex*>(asArrayPtr()[0]) : nullptr;
}
YlRcBarVertex* YlRcBarVertexArray::first() const { return getAt(0); }
YlRcBarVertex* YlRcBarVertexArray::last() const { return getAt(length() - 1); }

YlRcBarVertexArray& YlRcBarVertexArray::setAt(int index, YlRcBarVertex* vertex) {
  if (index < 0 || index >= length()) throw OdError(eInvalidIndex);
  OdArray<void*>::setAt(index, vertex);
  return *this;
}

YlRcBarVertexArray& YlRcBarVertexArray::insertAt(int index, YlRcBarVertex* vertex) {
  if (index < 0 || index > length()) throw OdError(eInvalidIndex);
  OdArray<void*>::insertAt(index, vertex);
  return *this;
}

int YlRcBarVertexArray::append(YlRcBarVertex* vertex) {
  OdArray<void*>::append(vertex);
  return length() - 1;
}

YlRcBarVertexArray& YlRcBarVertexArray::append(const YlRcBarVertexArray& other) {
  for (int i = 0; i < other.length(); ++i) OdArray<void*>::append(other.getAt(i));
  return *this;
}

YlRcBarVertexArray& YlRcBarVertexArray::removeAt(int index) {
  YlRcBarVertex* v = getAt(index);
  OdArray<void*>::removeAt(index);
  delete v;
  return *this;
}

YlRcBarVertexArray& YlRcBarVertexArray::removeFirst() { return removeAt(0); }
YlRcBarVertexArray& YlRcBarVertexArray::removeLast() { return removeAt(length() - 1); }

YlRcBarVertexArray& YlRcBarVertexArray::clear() {
  // Last to first, as removing one at a time would, but the list let go of in one step.
  for (int i = length() - 1; i >= 0; --i) delete static_cast<YlRcBarVertex*>(asArrayPtr()[i]);
  OdArray<void*>::clear();
  return *this;
}

bool YlRcBarVertexArray::find(const YlRcBarVertex* vertex, int& index, int start) const {
  for (int i = start < 0 ? 0 : start; i < length(); ++i)
    if (asArrayPtr()[i] == vertex) {
      index = i;
      return true;
    }
  return false;
}

bool YlRcBarVertexArray::remove(const YlRcBarVertex* vertex, int start) {
  int i = 0;
  if (!find(vertex, i, start)) return false;
  OdArray<void*>::removeAt(i);
  return true;
}

bool YlRcBarVertexArray::removeAndDelete(YlRcBarVertex* vertex, int start) {
  if (!remove(vertex, start)) return false;
  delete vertex;
  return true;
}

YlRcBarVertexArray& YlRcBarVertexArray::setAll(YlRcBarVertex* vertex) {
  for (int i = 0; i < length(); ++i) OdArray<void*>::setAt(i, vertex);
  return *this;
}

bool YlRcBarVertexArray::isEqualTo(const YlRcBarVertexArray& other) const {
  if (length() != other.length()) return false;
  for (int i = 0; i < length(); ++i)
    if (!getAt(i)->isEqualTo(*other.getAt(i), true, true, true)) return false;
  return true;
}

YlRcBarVertexArray* YlRcBarVertexArray::reversed() const {
  auto* out = new YlRcBarVertexArray;
  for (int i = length() - 1; i >= 0; --i) out->append(new YlRcBarVertex(*getAt(i)));
  const int n = out->length();
  for (int i = 1; i < n; ++i) {
    YlRcBarVertex* v = out->getAt(i);
    if (i > 1 && v->arcStart) {
      v->arcStart = false;
      out->getAt(i - 2)->arcStart = true;
    }
    // The cover belongs to the segment that starts at the vertex: reversed, that segment starts one
    // vertex earlier, and its value travels with its direction.
    out->getAt(i - 1)->coverVector = v->coverVector;
    out->getAt(i - 1)->cover = v->cover;
  }
  for (int i = n - 2; i >= 0; --i) {
    YlRcBarVertex* v = out->getAt(i);
    if (v->freeSegment) {
      v->freeSegment = false;
      out->getAt(i + 1)->freeSegment = true;
    }
  }
  return out;
}

int YlRcBarVertexArray::removeLastSegment() {
  const int n = length();
  if (n == 0) return 0;
  if (n > 2 && getAt(n - 3)->arcStart) {
    removeLast();
    removeLast();
    last()->arcStart = false;
    return 2;
  }
  removeLast();
  return 1;
}

int YlRcBarVertexArray::removeFirstSegment() {
  const int n = length();
  if (n == 0) return 0;
  if (n > 1 && getAt(0)->arcStart) {
    removeFirst();
    removeFirst();
    return 2;
  }
  removeFirst();
  return 1;
}

// ---- YlRcDistVector

YlRcDistVector::YlRcDistVector() = default;

YlRcDistVector::YlRcDistVector(const YlRcBarVertexArray* vertices) {
  if (vertices)
    for (int i = 0; i < vertices->length(); ++i) this->vectors.append(OdGeVector3d::kIdentity);
  barCount = 1;
}

namespace {
OdGeTol distTol() { return OdGeTol(1e-10, 0.001); }
}  // namespace

bool YlRcDistVector::isEqual(const YlRcDistVector& a, YlRcDistVector b) {
  if (a.vectors.size() != b.vectors.size()) return false;
  for (unsigned i = 0; i < a.vectors.size(); ++i)
    if (!a.vectors[i].isEqualTo(b.vectors[i], distTol())) return false;
  return true;
}

bool YlRcDistVector::isEqualShifted(const YlRcDistVector& a, YlRcDistVector b, OdGeVector3d& shift) {
  if (a.vectors.size() != b.vectors.size()) return false;
  for (unsigned k = 1; k < a.vectors.size(); ++k)
    if (!(b.vectors[k] - b.vectors[0]).isEqualTo(a.vectors[k] - a.vectors[0], distTol())) return false;
  if (!a.vectors.isEmpty()) shift = b.vectors[0] - a.vectors[0];
  return true;
}

// ---- ObliqueSegmentData

ObliqueSegmentData::ObliqueSegmentData() : direction(1.0, 0.0, 0.0) {}

void ObliqueSegmentData::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(flags);
  filer->wrVector3d(direction);
}

int32_t ObliqueSegmentData::readDwg(OdDbDwgFiler* filer) {
  flags = filer->rdInt32();
  direction = filer->rdVector3d();
  return 0;
}
