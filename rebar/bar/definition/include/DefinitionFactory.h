// The definition factory: the one road from computed bar geometry to a stored definition with a mark,
// and the small services on marks, shape codes and dialog choices around it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "YlRcBarDefinition.h"

// ---- results of a definition request
namespace BarRequest {
enum : int32_t { kFailed = -1, kRefused = 0, kStored = 1, kJoined = 2 };
}

// Builds a definition of the kind (1 binder, 2 spatial, other plain; yard variants with `yard`) from the
// geometry and appends it under the requested mark. The vertices are cleaned in place. Answer cells hold
// -1 (ask), 0 (no) or 1 (yes) for the length warnings 354 and 355 and are written after asking.
PVREOBAR_API int32_t CreateBarDefinition(int32_t requestedMark, int32_t* markOut, YlRcBarVertexArray* vertices,
                                         OdGeVector3d* coverVectorStart, OdGeVector3d* coverVectorEnd,
                                         YlRcBarAnchor* anchorStart, YlRcBarAnchor* anchorEnd, double coverStart,
                                         double coverEnd, double diameter, const OdChar* steel, double roundTotal,
                                         double roundLine, double roundArc, int32_t typeShape, int32_t closeStatus,
                                         bool barToAxe, bool yard, const OdChar* name, double under20,
                                         double over20, int32_t kind, int32_t* answer354, int32_t* answer355,
                                         int32_t* roundType, int32_t* roundAnchorType, bool quiet, bool freeLength,
                                         bool joinExisting);
// Appends a new definition (not yet in a database) under the requested mark. The factory takes over the
// caller's reference: with result 1 the dictionary keeps the definition, otherwise it is not kept.
PVREOBAR_API int32_t AppendBarDefinition(YlRcBarDefinition* definition, int32_t requestedMark, int32_t* markOut,
                                         int32_t* answer354, int32_t* answer355, int32_t* answer356,
                                         OdGeMatrix3d* matrixOut, bool quiet, bool retryAutoClose,
                                         bool joinExisting);

// ---- the matrices of the last appended definitions
struct StoredMarkTransform {
  OdGeMatrix3d matrix;
  int32_t mark = 0;
};
// At most five records; once full, each new record replaces the oldest.
class PVREOBAR_API StoredMarkTransformRing {
public:
  static constexpr int32_t kSize = 5;
  void push(const OdGeMatrix3d& matrix, int32_t mark);
  int32_t count() const { return m_count; }
  int32_t newest() const { return m_newest; }
  const StoredMarkTransform& at(int32_t index) const { return m_records[index]; }

private:
  StoredMarkTransform m_records[kSize];
  int32_t m_count = 0;
  int32_t m_newest = -1;
};
PVREOBAR_API extern StoredMarkTransformRing StoredMarkTransforms;
// The working matrix of the last AppendBarDefinition (all zeros before the first).
PVREOBAR_API extern OdGeMatrix3d LastDefinitionMatrix;
// The record at the index, null outside the records held.
PVREOBAR_API const StoredMarkTransform* StoredTransformAt(const StoredMarkTransformRing& ring, int32_t index);
// The newest record of the mark, searching backwards from the newest: true and its matrix, else false and
// the output unchanged.
PVREOBAR_API bool FindStoredMarkTransform(const StoredMarkTransformRing& ring, int32_t mark, OdGeMatrix3d* out);

// ---- vertices and frames
// Drops first and last segments not longer than the threshold, repeated, collinear and turned-back corners,
// and joins consecutive arcs of one circle. False when fewer than two vertices are left, or when a point is
// not a number (the array is then left as it was).
PVREOBAR_API bool CleanUpBarVertices(YlRcBarVertexArray& vertices, double threshold);
// The space point of a straight bar of two distinct points not along Z: the middle turned off by a
// quarter turn about Z; (1, 1, 0) otherwise.
PVREOBAR_API OdGePoint3d StraightBarSpacePoint(const YlRcBarVertexArray& vertices);
// Expresses the two anchor directions in the frames of the first and last segment, normalised. With an id
// and flag false they are first taken out of the current user coordinate system.
PVREOBAR_API void AnchorVectorsToEndFrames(OdGeVector3d* start, OdGeVector3d* end,
                                           const YlRcBarVertexArray* vertices, OdDbObjectId id, bool flag);

// ---- mappings of dialog and catalogue choices
PVREOBAR_API int32_t AnchorTypeFromDialog(int32_t choice);
PVREOBAR_API TZBar::TzOpenTypes CloseStatusFromShapeType(int32_t shapeType);
PVREOBAR_API TZBar::TzRoundTypes DefaultRoundType();
PVREOBAR_API TZBar::TzRoundAnchorTypes DefaultRoundAnchorType();

// ---- marks
// Adds every mark in use (once) to the list; false when the mark list cannot be read.
PVREOBAR_API bool CollectUsedMarks(OdArray<int32_t>& marks);
// A bar reference in the model space of the current drawing places the definition of the mark.
PVREOBAR_API bool IsMarkPlaced(int32_t mark);
// Removes the definition of the mark (and the members of a base definition).
PVREOBAR_API bool RemoveDefinitionOfMark(int32_t mark);
// The next new mark: last + 1, or 1 for a drawing without marks.
extern "C" PVREOBAR_API bool FirstFreeItem(int32_t* mark);
// The name of the current cut of the current formwork element; at most 99 characters and the terminator.
extern "C" PVREOBAR_API bool GetCurrentCutName(OdChar* buffer);
// The name of a formwork cut; false when it cannot be opened or has no name.
PVREOBAR_API bool FormworkCutName(const OdDbObjectId& cutId, OdChar* buffer);
// Copies at most 99 characters of the name and the terminator; answers the characters copied.
PVREOBAR_API size_t CopyCutName(const OdChar* name, OdChar* buffer);

// ---- calls by name; each loads the file, calls the export and frees the file again
PVREOBAR_API int32_t CallWarningDlg(int32_t mark);
PVREOBAR_API int32_t CallBarWarningDlg(int32_t mark);
PVREOBAR_API bool CallFirstFreeItem(int32_t* mark);
PVREOBAR_API bool CallRenameItem(int32_t oldMark, int32_t newMark);
PVREOBAR_API bool CallReplaceAllItems(OdDbObjectId newId, OdDbObjectId oldId);
