/*
 * Finds bar definitions by mark, answers questions about their shape and length, and builds a new
 * definition from a list of points. A mark becomes its decimal text, GetBarDefinitionIdByName
 * turns that name into an id, and the id is then opened. A lookup or opening that fails ends in a
 * plain answer such as false, 1 or a null id. Creation takes a free mark, turns the points into
 * vertices, adds the drawing's settings and reads the new id back by mark.
 */
#include "BarDefinitionQueries.h"

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "MarkTransforms.h"
#include "PvReoDbObjectPointer.h"
#include "TZDataBar.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"

void YlRcBarDefinition::releaseFormworkCut() {
  assertWriteEnabled();
  if (formworkCutIds) formworkCutIds->clear();
}

namespace {

// Definitions are named by the decimal text of their mark, so mark 12 is looked up as "12". The id
// is meaningful only when this returns true.
bool definitionOfMark(int32_t mark, OdDbObjectId& id) {
  OdString name;
  name.format(u"%d", mark);
  return GetBarDefinitionIdByName(name.c_str(), id) == 0;
}

}  // namespace

bool DeleteTempDefinition() {
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(u"0", id) != 0) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return false;
  // The cut ids are cleared while the definition is still open for writing, which
  // releaseFormworkCut asserts, and before the erase.
  definition.object()->releaseFormworkCut();
  definition.object()->erase(true);
  return true;
}

int32_t IsItemDef(int32_t mark) {
  OdDbObjectId id;
  return definitionOfMark(mark, id) ? 1 : 0;
}

bool IsSpatialShapeDefinition(OdDbObjectId definitionId) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const int32_t shape = definition.object()->getTypeShape();
  // Both bounds belong to the range: 37 and 58 answer true, 36 and 59 false.
  return shape >= 37 && shape <= 58;
}

bool MarkHasShapeType37To58(int32_t mark) {
  OdDbObjectId id;
  return definitionOfMark(mark, id) && IsSpatialShapeDefinition(id);
}

bool MarkIsFreeLengthItem(int32_t mark) {
  OdDbObjectId id;
  if (!definitionOfMark(mark, id)) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  return definition.openStatus() == eOk && definition.object()->isFreeLengthItem();
}

int32_t CountElementCuts(OdDbObjectId elementId) {
  // A null id stands for the current formwork. An element that cannot be opened counts as one cut,
  // so callers get 1 and not 0.
  if (elementId.isNull()) elementId = CallGetActualFormwork();
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return 1;
  return static_cast<int32_t>(element.object()->lengthCut());
}

OdDbObjectId* CreateDefinitionFromPoints(OdDbObjectId* result, const OdGePoint3dArray& points,
                                         const OdArray<OdGeVector3d>& directions, double bendSize, double diameter,
                                         const char16_t* textA, const char16_t* textB, OdGeMatrix3d& transform) {
  int32_t mark = 0;
  if (!FirstFreeItem(&mark)) {
    *result = OdDbObjectId();
    return result;
  }
  YlRcBarVertexArray vertices;
  const unsigned n = points.size();
  for (unsigned i = 0; i < n; ++i) {
    // The directions may be fewer than the points; a point without one gets the zero vector.
    const OdGeVector3d direction = i < directions.size() ? directions[i] : OdGeVector3d();
    // The two ends carry no bend: of four points, vertices 1 and 2 get bendSize, vertices 0 and 3
    // get 0.
    const double size = i == 0 || i + 1 == n ? 0.0 : bendSize;
    vertices.append(new YlRcBarVertex(points[i], direction, 0.0, false, false, size, 0.0));
  }
  // Without the drawing's settings record (the base plug-in missing) its defaults stand in.
  TZDataBar settings;
  if (const TZDataBar* stored = CallGetDataBar()) settings.copyFrom(*stored);
  const double under20 = settings.BarTo20Bend * diameter;
  const double over20 = settings.BarUp20Bend * diameter;
  OdString steel;
  steel.format(u"%s,%s", textA ? textA : u"", textB ? textB : u"");
  YlRcBarAnchor start(OdGeVector3d(), 0, 0.0, 0.0, 0.0, 0.0);
  YlRcBarAnchor end(OdGeVector3d(), 0, 0.0, 0.0, 0.0, 0.0);
  OdGeVector3d coverStart, coverEnd;
  int32_t answer = 1, roundAnchor = 1, settled = 0;
  const int32_t stored =
      CreateBarDefinition(mark, &settled, &vertices, &coverStart, &coverEnd, &start, &end, 0.0, 0.0, diameter,
                          steel.c_str(), settings.Rounding, settings.RoundingLineSeg, settings.RoundingArcSeg, 0, -2,
                          true, false, u"X", under20, over20, 0, &answer, &answer, &answer, &roundAnchor, false,
                          true, false);
  OdDbObjectId id;
  // Answer 1 means the definition is found under the free mark, 2 that it is found under the mark
  // written to settled. With any other answer the id stays null.
  if (stored == 1)
    definitionOfMark(mark, id);
  else if (stored == 2)
    definitionOfMark(settled, id);
  *result = id;
  GetStoredMarkTransform(mark, transform);
  return result;
}
