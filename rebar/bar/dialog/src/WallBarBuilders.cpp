/*
 * Builds the definitions of two rectangular wall bars, an open U and a closed stirrup. Both public
 * functions pass a constant shape record to one builder, which lays out the vertices, requests the
 * definition and reports its id, matrix and next mark. The caller's counter carries the numbering
 * from one call to the next.
 */
#include "WallBarBuilders.h"

#include <string>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "MarkTransforms.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "ShapeDefinitions.h"
#include "TZDataBar.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"

namespace {

struct WallBarShape {
  bool closed;  // the closed stirrup returns to its start and carries hooks at both ends
  const char16_t* code;
  int32_t typeShape;
  int32_t closeStatus;
};

constexpr WallBarShape kUBar{false, u"A3", 0, -2};
constexpr WallBarShape kClosedStirrup{true, u"B2", 20, 0};

// The counter is read and written: -1 asks for the first free number, and the number used comes
// back through it.
void BuildWallBar(const WallBarShape& shape, OdDbObjectId* result, double a, double b, double bendSize,
                  double diameter, const OdChar* material, const OdChar* secondMaterial, bool toAxis,
                  OdGeMatrix3d* matrix, int32_t* counter) {
  // Cleared before any check, so every early return leaves a null id.
  if (result) *result = OdDbObjectId::kNull;
  if (!result || !counter) return;
  if (*counter == -1 && !FirstFreeItem(counter)) return;

  OdGePoint3dArray points = {OdGePoint3d(0, 0, 0), OdGePoint3d(a, 0, 0), OdGePoint3d(a, b, 0),
                             OdGePoint3d(0, b, 0)};
  // For positive a and b, the first three vectors point outward from the sides starting at their
  // vertices; the U is open along x = 0.
  OdGeVector3dArray directions = {OdGeVector3d(0, -1, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                                  OdGeVector3d(0, 0, 0)};
  if (shape.closed) {
    points.append(OdGePoint3d(0, 0, 0));
    directions.append(OdGeVector3d(-1, 0, 0));
  }
  YlRcBarVertexArray vertices;
  const int n = static_cast<int>(points.length());
  // Only inner vertices are bent: the U gets 0, bendSize, bendSize, 0, and the stirrup has three
  // bent vertices between two zeros.
  for (int i = 0; i < n; ++i)
    vertices.append(
        new YlRcBarVertex(points[i], directions[i], 0.0, false, false, i == 0 || i == n - 1 ? 0.0 : bendSize));

  YlRcBarAnchor start, end;
  if (shape.closed) {
    const double quarterTurn = 1.5707963267948966;
    start = end = YlRcBarAnchor(OdGeVector3d(0, 1, 0), 6, 2.0, quarterTurn, 0.08, -1.0);
  }

  // The settings record's defaults stand in when the base plug-in has none to give.
  const TZDataBar defaults;
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) settings = &defaults;
  double under20 = 0.0, over20 = 0.0;
  BendFactorsOfKind(0, under20, over20);

  // The comma is written even when a text is null, so two null materials give ",".
  std::u16string steel = material ? material : u"";
  steel += u',';
  steel += secondMaterial ? secondMaterial : u"";
  OdGeVector3d startDirection, endDirection;
  // Passed by address, because a joined bar ends up under an existing mark rather than the
  // requested one.
  int32_t mark = *counter;
  int32_t answer354 = 1, answer355 = 1;
  int32_t roundType = 1;
  const int32_t created = CreateBarDefinition(
      *counter, &mark, &vertices, &startDirection, &endDirection, &start, &end, 0.0, 0.0, diameter, steel.c_str(),
      settings->Rounding, settings->RoundingLineSeg, settings->RoundingArcSeg, shape.typeShape, shape.closeStatus,
      toAxis, false, shape.code, under20 * diameter, over20 * diameter, 0, &answer354, &answer355, &roundType,
      nullptr, true, false, false);
  if (created != BarRequest::kStored && created != BarRequest::kJoined) return;

  GetBarDefinitionIdByNumber(mark, *result);
  // Only a new definition uses up a number: stored under 5, the counter becomes 6; joined to mark
  // 3, it stays 5.
  if (created == BarRequest::kStored) *counter = mark + 1;
  // The appender files the transform under the definition's final mark, which after a new definition
  // is no longer the counter's value: looking that one up could take another mark's matrix.
  if (matrix) GetStoredMarkTransform(mark, *matrix);
}

}  // namespace

void CreateUBarDefinition(OdDbObjectId* result, double a, double b, double bendSize, double diameter,
                          const OdChar* material, const OdChar* secondMaterial, bool toAxis, OdGeMatrix3d* matrix,
                          int32_t* counter) {
  BuildWallBar(kUBar, result, a, b, bendSize, diameter, material, secondMaterial, toAxis, matrix, counter);
}

void CreateClosedStirrupDefinition(OdDbObjectId* result, double a, double b, double bendSize, double diameter,
                                   const OdChar* material, const OdChar* secondMaterial, bool toAxis,
                                   OdGeMatrix3d* matrix, int32_t* counter) {
  BuildWallBar(kClosedStirrup, result, a, b, bendSize, diameter, material, secondMaterial, toAxis, matrix,
               counter);
}
