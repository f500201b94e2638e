/*
 * Translates a picked side of a shape's picture into two list indices through one constant table,
 * so adding or changing a shape is a table edit. The table counts on AppendEndCoverDirections
 * having put the start and end directions behind the generator's own entries in the shared work
 * area. The two lookups read only the table, never the work area, so they cannot tell whether an
 * index exists there.
 */
#include "CatalogueSides.h"

#include <initializer_list>

#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "StirrupOutline.h"

namespace {

struct Cell {
  int32_t direction, vertex;
};
// One row per shape type; the sides after the listed ones are not offered.
struct SideRow {
  int32_t type;
  // The position in the list is the side number. The list does not own its cells; their storage
  // lives as long as kSides because the rows are initialised in place there.
  std::initializer_list<Cell> cells;
};

// With n cover entries from the generator, direction n is the bar's start and n + 1 its end. Type
// 8 leaves six vertices and five entries, so side 0 {5, 0} is the start at vertex 0 and side 2 {6,
// 5} the end at vertex 5.
const SideRow kSides[] = {
    {1, {{1, 0}, {0, 1}, {2, 1}}},
    {2, {{0, 0}, {1, 1}, {3, 2}, {2, 0}}},
    {3, {{0, 0}, {1, 1}, {2, 2}, {3, 0}}},
    {4, {{1, 1}, {2, 2}, {3, 3}, {0, 4}}},
    {5, {{2, 0}, {0, 1}, {1, 2}, {3, 2}, {1, 1}, {0, 0}}},
    {6, {{3, 0}, {2, 2}, {4, 3}, {0, 0}}},
    // Side 4 is the cover at the bar's end (K5): measured along the end direction from the last vertex.
    {7, {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {4, 3}, {2, 2}}},
    {8, {{5, 0}, {2, 2}, {6, 5}, {0, 0}}},
    {9, {{0, 0}, {2, 2}}},
    {10, {{4, 0}, {0, 1}, {3, 3}, {5, 4}, {0, 0}, {3, 4}}},
    {11, {{0, 0}, {3, 3}, {4, 4}, {1, 1}}},
    {12, {{7, 0}, {0, 0}, {6, 7}, {8, 7}, {3, 3}, {5, 5}}},
    {13, {{4, 0}, {0, 0}, {3, 4}, {5, 4}, {1, 1}, {2, 2}}},
    {14, {{3, 0}, {0, 0}}},
    {15, {{0, 0}, {1, 1}, {2, 2}}},
    {16, {{2, 0}, {0, 0}, {0, 0}, {3, 2}}},
    {17, {{2, 2}, {3, 4}, {5, 5}, {6, 6}, {8, 7}, {7, 0}}},
    {18, {{0, 1}, {1, 1}, {3, 3}}},
    {19, {{2, 2}, {0, 6}, {5, 5}, {3, 3}}},
    {20, {{0, 0}}},
    {50, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {51, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {52, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {53, {{3, 3}, {2, 2}, {1, 2}, {4, 4}}},
    {54, {{1, 1}, {0, 0}}},
    {55, {{1, 1}, {2, 2}, {3, 3}, {0, 4}}},
    {56, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {59, {{0, 0}, {1, 1}, {2, 2}}},
    {60, {{1, 1}, {2, 2}, {3, 3}, {0, 0}}},
    {61, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}}},
    {62, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}}},
    {63, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
    {64, {{2, 2}, {3, 3}, {4, 4}, {1, 2}}},
    {65, {{1, 1}, {3, 3}, {4, 4}, {0, 0}}},
    {66, {{0, 0}, {0, 0}, {0, 0}}},
    {67, {{0, 0}, {0, 0}}},
    {101, {{0, 0}, {2, 2}}},
    {102, {{0, 0}, {2, 2}}},
    // The springs measure every side from their first vertex.
    {103, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {104, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {105, {{3, 4}, {2, 3}, {1, 2}}},
    {106, {{4, 4}, {2, 4}, {0, 1}}},
    {107, {{0, 1}, {1, 1}, {2, 2}, {5, 1}, {0, 1}, {1, 1}}},
    {108, {{0, 1}, {1, 1}, {1, 1}, {2, 3}}},
    {109, {{1, 2}, {2, 2}, {3, 3}}},
    {110, {{0, 1}, {2, 1}, {4, 4}}},
    {111, {{1, 2}, {2, 2}}},
    {112, {{1, 2}, {3, 3}, {4, 4}}},
    {113, {{0, 1}, {2, 1}, {4, 5}}},
    {114, {{1, 3}, {3, 3}}},
    {116, {{0, 0}}},
    {117, {{0, 0}}},
    {118, {{2, 2}, {0, 2}, {4, 5}, {5, 5}}},
    {119, {{1, 1}, {0, 1}, {3, 3}, {2, 3}}},
    {120, {{5, 0}, {0, 0}, {1, 2}, {2, 2}, {1, 2}, {0, 0}}},
};

const SideRow* RowOf(int32_t shapeType) {
  for (const SideRow& row : kSides)
    if (row.type == shapeType) return &row;
  return nullptr;
}

// The cell of an offered side; a side the picture does not offer answers 0 in both tables.
Cell CellOf(const SideRow& row, int32_t side) {
  // {0, 0} is also a real cell, so callers cannot tell an unoffered side from one by the result.
  if (side < 0 || side >= static_cast<int32_t>(row.cells.size())) return {0, 0};
  return row.cells.begin()[side];
}

}  // namespace

bool AppendEndCoverDirections(const BarDialogParams* params) {
  if (params == nullptr) return false;
  GlobalStruct& g = TheGlobalStruct();
  OdGeVector3d start, end;
  switch (params->shapeType) {
    case 103:
    case 104:
      // Springs append no vertices to take a direction from, so the start is fixed and the end
      // stays the zero vector.
      start = -OdGeVector3d::kZAxis;
      break;
    case 66:
      start = -OdGeVector3d::kYAxis;
      break;
    default:
      start = BarStartDirection(g.vertices, g.arcIndices);
      end = BarEndDirection(g.vertices, g.arcIndices);
  }
  // Two entries are appended for every type, start first; the table's indices depend on that
  // order, and a second run would append another pair.
  g.coverDirs.append(stirrup::Unit(start));
  g.coverDirs.append(stirrup::Unit(end));
  return true;
}

int32_t SideDirectionIndex(int32_t shapeType, int32_t side) {
  const SideRow* row = RowOf(shapeType);
  if (row == nullptr) {
    DebugTrace(u"Bad type shape");
    return 0;
  }
  return CellOf(*row, side).direction;
}

int32_t SideVertexIndex(int32_t shapeType, int32_t side) {
  const SideRow* row = RowOf(shapeType);
  if (row != nullptr) return CellOf(*row, side).vertex;
  // Reached only while 57 and 58 have no row in kSides; a row added for them would take over.
  if ((shapeType == 57 || shapeType == 58) && side >= 0 && side <= 5) return side;
  return 0;
}
