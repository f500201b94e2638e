// The vertices of a bar axis, the owning array of them and the per-sub-item offset records of a
// free-length mark. A segment's data sits on one of its vertices: the cover on its first, the free
// marking on its last, the arc marking on the first of the arc's three.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class OdDbDwgFiler;

class PVREOBAR_API YlRcBarVertex {
public:
  YlRcBarVertex(const OdGePoint3d& point, const OdGeVector3d& coverVector, double cover, bool arcStart = false,
                bool freeSegment = false, double bendDiameter = 0.0, double openAngle = 0.0);
  YlRcBarVertex(const YlRcBarVertex& source);
  YlRcBarVertex& operator=(const YlRcBarVertex& source);
  virtual ~YlRcBarVertex();
  // A new section array holding a copy of the source's points (none when the source has none).
  virtual void copySectionPoints(const YlRcBarVertex& source);

  void transformBy(const OdGeMatrix3d& matrix);
  // Fillets compare exactly; points under the kit's global tolerance.
  bool isEqualTo(const YlRcBarVertex& other, bool checkArc, bool checkPoint, bool checkAxisPoint) const;
  bool isKindredTo(const YlRcBarVertex& other) const;

  OdGePoint3d point;
  OdGePoint3d axisPoint;
  bool arcStart = false;
  bool freeSegment = false;
  double fillet = 0.0;
  double openAngle = 0.0;
  OdGeVector3d coverVector;
  double cover = 0.0;
  OdGePoint3dArray* sectionPoints = nullptr;
  OdGeVector3d tangentAxis;
  OdGeVector3d sectionAxis;
  OdGeVector3d thirdAxis;
};

// Owns its vertices: the removal operations, clear and the destructor delete them.
class PVREOBAR_API YlRcBarVertexArray : public OdArray<void*> {
public:
  YlRcBarVertexArray();
  YlRcBarVertexArray(const YlRcBarVertexArray& source);
  YlRcBarVertexArray& operator=(const YlRcBarVertexArray&) = delete;
  virtual ~YlRcBarVertexArray();
  virtual void copyFrom(const YlRcBarVertexArray& source);
  // Clears, then appends a deep copy of every source vertex; the source vertices lose their section points.
  virtual int assignFrom(YlRcBarVertexArray& source);

  // Throws OdError(eInvalidIndex) outside the array; inline, as every walk of a bar asks it per vertex.
  YlRcBarVertex* getAt(int index) const {
    if (index < 0 || index >= length()) throwInvalidIndex();
    return static_cast<YlRcBarVertex*>(asArrayPtr()[index]);
  }
  YlRcBarVertex* operator[](int index) const { return getAt(index); }
  YlRcBarVertex* begin() const;
  YlRcBarVertex* first() const;
  YlRcBarVertex* last() const;
  int length() const { return static_cast<int>(OdArray<void*>::length()); }
  YlRcBarVertexArray& setAt(int index, YlRcBarVertex* vertex);
  YlRcBarVertexArray& insertAt(int index, YlRcBarVertex* vertex);
  int append(YlRcBarVertex* vertex);
  YlRcBarVertexArray& append(const YlRcBarVertexArray& other);
  YlRcBarVertexArray& removeAt(int index);
  YlRcBarVertexArray& removeFirst();
  YlRcBarVertexArray& removeLast();
  YlRcBarVertexArray& clear();
  bool find(const YlRcBarVertex* vertex, int& index, int start = 0) const;
  bool remove(const YlRcBarVertex* vertex, int start = 0);
  bool removeAndDelete(YlRcBarVertex* vertex, int start = 0);
  YlRcBarVertexArray& setAll(YlRcBarVertex* vertex);
  bool isEqualTo(const YlRcBarVertexArray& other) const;
  // The vertices in reverse order as copies, each segment's data moved with its segment.
  YlRcBarVertexArray* reversed() const;
  int removeLastSegment();
  int removeFirstSegment();

private:
  [[noreturn]] static void throwInvalidIndex();
};

// One sub-item of a free-length mark: an offset per vertex and the number of bars of that geometry.
class PVREOBAR_API YlRcDistVector {
public:
  YlRcDistVector();
  explicit YlRcDistVector(const YlRcBarVertexArray* vertices);
  static bool isEqual(const YlRcDistVector& a, YlRcDistVector b);
  // Equal up to a common shift, which comes back as b's first vector minus a's.
  static bool isEqualShifted(const YlRcDistVector& a, YlRcDistVector b, OdGeVector3d& shift);

  OdArray<OdGeVector3d> vectors;
  int32_t barCount = 1;
};

// One segment of a bar for the dimensioning of oblique segments; only flags and direction are filed.
struct PVREOBAR_API ObliqueSegmentData {
  ObliqueSegmentData();
  void writeDwg(OdDbDwgFiler* filer) const;
  int32_t readDwg(OdDbDwgFiler* filer);

  int32_t flags = 0;
  OdGeVector3d direction;
  int32_t alongMark = 0;
  int32_t acrossMark = 0;
  OdArray<double> alongLengths;
  OdArray<double> acrossLengths;
};
