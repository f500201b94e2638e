/*
 * Asks on screen for the points that fix a bar shape and keeps them in the refPoints slots of the
 * global structure. For the catalogue shapes a table turns shape type and row into an ordered list
 * of questions, and later questions can start from earlier answers. Types 54 and 67 read points
 * and diameters from bars already drawn, next to some free points. A bar pick accepts bars with a
 * straight step seen end on, finds the matrix that places the picked one, and returns the nearest
 * such step as a flat UCS point. Slots are written while the questions run, so a false result can
 * leave some of them changed.
 */
#include <type_traits>
#include <utility>
#include <vector>

#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarInputJigs.h"
#include "BarInputServices.h"
#include "BarSelection.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "sds.h"

using namespace barinput;

// The dialog libraries pass the 2D formwork cut's id as one pointer-sized value.
static_assert(sizeof(OdDbObjectId) == sizeof(void*) && std::is_trivially_copyable_v<OdDbObjectId>);

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

bool in(int32_t v, std::initializer_list<int32_t> values) {
  for (int32_t x : values)
    if (x == v) return true;
  return false;
}
bool between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The questions of the catalogue's shapes: {0, k} asks point k alone, {b, k} from point b.
Pairs pickPairs(int32_t type, int32_t row) {
  // Order matters in these lists: a base other than 0 must be asked by an earlier pair, because
  // its coordinates are read back from its slot. p234 asks point 2 freely, point 3 from 2 and
  // point 4 from 3, which fills slots 0, 1 and 2.
  const Pairs p234 = {{0, 2}, {2, 3}, {3, 4}}, p23 = {{0, 2}, {2, 3}}, p2324 = {{0, 2}, {2, 3}, {2, 4}};
  if (in(type, {1, 2, 3, 4, 6, 11, 14, 15, 50, 51, 53, 63, 64, 105, 106, 117, 118, 119, 122, 123, 200}) ||
      between(type, 55, 60) || between(type, 109, 114))
    return p234;
  if (in(type, {20, 101, 102, 115, 116})) return p23;
  switch (type) {
    case 12:
    case 13:
      return {{0, 2}, {2, 3}, {3, 4}, {3, 5}};
    case 100:
      return {{0, 1}};
    case 5:
    case 120:
      if (row == 0 || between(row, 4, 7)) return p234;
      if (row == 1 || between(row, 8, 10)) return {{0, 2}, {2, 3}, {0, 6}, {6, 7}};
      if (row == 2 || between(row, 11, 13)) return {{0, 5}, {5, 6}, {6, 7}};
      if (row == 3 || between(row, 14, 16)) return {{0, 3}, {3, 4}, {4, 5}, {5, 6}};
      // An empty list means there is nothing to ask for this row, and GetShapePoints turns it into
      // a false result.
      return {};
    case 7:
      if (in(row, {0, 7, 8})) return {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {2, 6}};
      if (in(row, {1, 9, 10})) return {{0, 2}, {2, 3}, {3, 4}, {0, 8}, {8, 9}};
      if (in(row, {2, 11, 12})) return {{0, 2}, {2, 3}, {0, 7}, {7, 8}, {8, 9}};
      if (in(row, {3, 13, 14})) return {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 7}, {7, 8}};
      if (between(row, 4, 6)) return p23;
      if (between(row, 15, 17)) return {{0, 2}, {2, 3}, {3, 4}, {4, 5}};
      return {};
    case 8:
      if (in(row, {2, 13})) return {{0, 2}, {2, 3}, {2, 4}, {3, 5}};
      if (in(row, {11, 12})) return {{0, 2}, {2, 3}, {3, 5}};
      return p2324;
    case 9:
      return in(row, {0, 1, 4, 5}) ? p2324 : p23;
    case 10:
      if (row == 0 || between(row, 4, 6)) return {{0, 2}, {2, 3}, {3, 4}, {4, 5}};
      if (row == 1 || between(row, 7, 9)) return {{0, 2}, {2, 3}, {0, 8}, {8, 9}};
      if (row == 2 || between(row, 10, 12)) return {{0, 6}, {6, 7}, {7, 8}, {8, 9}};
      if (row == 3 || between(row, 13, 15)) return {{0, 4}, {4, 5}, {0, 6}, {6, 7}};
      return {};
    case 16:
      if (between(row, 0, 2) || between(row, 7, 9)) return p234;
      if (row == 3 || between(row, 10, 14)) return {{0, 4}, {0, 8}, {0, 9}};
      if (between(row, 4, 6) || in(row, {15, 16})) return {{0, 5}, {5, 6}, {6, 7}};
      return {};
    case 17:
      if (in(row, {0, 2})) return {{0, 2}, {2, 5}, {0, 6}, {0, 7}};
      if (in(row, {1, 3})) return {{0, 3}, {3, 4}, {0, 6}, {0, 7}};
      if (in(row, {4, 10, 14})) return {{0, 2}, {2, 5}};
      if (row == 5) return {{0, 3}, {3, 4}};
      if (in(row, {6, 8})) return {{0, 2}, {2, 3}, {0, 6}, {0, 7}};
      if (in(row, {7, 9})) return {{0, 3}, {3, 5}, {0, 6}, {0, 7}};
      if (in(row, {11, 15})) return {{0, 2}, {2, 4}};
      if (in(row, {12, 13})) return {{0, 3}, {3, 5}};
      return {};
    case 18:
      if (row == 0) return {{0, 2}, {2, 4}};
      if (in(row, {1, 2})) return p23;
      return {};
    case 19:
      if (in(row, {0, 4, 8, 10})) return {{0, 2}, {2, 5}, {5, 6}};
      if (in(row, {1, 7})) return {{0, 3}, {3, 4}, {4, 6}};
      if (in(row, {2, 5})) return {{0, 2}, {2, 4}, {4, 6}};
      if (in(row, {3, 6, 9, 11})) return {{0, 3}, {3, 5}, {5, 6}};
      return {};
    case 21:
      if (in(row, {2, 6, 17})) return {{0, 2}, {2, 3}, {3, 4}, {3, 5}};
      if (in(row, {15, 16})) return {{0, 2}, {2, 3}, {3, 5}};
      return p234;
    case 52:
    case 69:
      return in(row, {1, 5, 6}) ? p2324 : Pairs{{0, 2}, {2, 3}, {2, 4}, {3, 5}};
    case 61:
    case 62:
      if (row == 0) return {{0, 2}, {2, 3}, {2, 4}, {3, 5}};
      if (in(row, {1, 3, 5, 6})) return p2324;
      if (in(row, {2, 4})) return {{0, 2}, {2, 3}, {3, 5}};
      return {};
    case 65:
      if (in(row, {0, 2, 4, 5})) return p234;
      // Point 4 is asked last and from point 6, so the slots fill in the order 3, 4, 2.
      if (in(row, {1, 3, 6})) return {{0, 5}, {5, 6}, {6, 4}};
      return {};
    case 66:
      if (in(row, {0, 3})) return p234;
      if (row == 1) return {{0, 2}, {0, 5}};
      if (row == 2) return {{0, 6}, {6, 7}, {7, 8}};
      if (row == 4) return {{0, 5}, {0, 6}};
      return {};
    case 68:
      return in(row, {0, 2, 3, 4}) ? p234 : Pairs{{0, 5}, {5, 6}, {6, 4}};
    case 103:
      return row <= 6 ? p234 : Pairs{{0, 6}};
    case 104:
      if (row <= 2) return {{0, 2}, {2, 3}, {0, 5}};
      if (row <= 10) return p23;
      return {{0, 5}, {0, 6}};
    case 107:
      return row < 2 || in(row, {4, 5}) ? p234 : Pairs{{0, 4}, {0, 5}, {5, 6}};
    case 108:
      if (row < 3 || between(row, 7, 9)) return p234;
      if (in(row, {3, 10, 11})) return {{0, 4}, {0, 8}, {0, 9}};
      return {{0, 5}, {5, 6}, {6, 7}};
    case 121:
      return row < 2 || row == 4 ? p2324 : Pairs{{0, 5}, {5, 6}, {5, 4}};
    default:
      return {};
  }
}

// Points 1 and 2 share slot 0, and from there on point k lies in slot k - 2, so point 9 goes to
// slot 7. A shape can therefore ask for point 1 or point 2, not both.
OdGePoint3d& slotOf(int32_t k) { return TheGlobalStruct().refPoints[k >= 2 ? k - 2 : 0]; }

// In a formwork cut the slots hold world coordinates, otherwise UCS ones. The height is dropped
// after the transformation, so z is 0 in the stored system.
OdGePoint3d toStored(OdGePoint3d p, bool inCut) {
  if (inCut) p = UcsToWcs(p);
  p.z = 0.0;
  return p;
}

// Counterpart of toStored, needed because the point prompts work in UCS coordinates. The height
// dropped on storing does not come back.
OdGePoint3d fromStored(OdGePoint3d p, bool inCut) {
  if (inCut) p = WcsToUcs(p);
  p.z = 0.0;
  return p;
}

// Converts in place, so it belongs after the last question that still reads a slot as a UCS point;
// a second run over the same slots would transform them twice.
void slotsToWorld(int count) {
  for (int i = 0; i < count; ++i) TheGlobalStruct().refPoints[i] = toStored(TheGlobalStruct().refPoints[i], true);
}

// The point changes on RTNORM alone and then gets z = 0; with any other result the caller keeps
// its old value. A null base asks without a starting point.
int32_t askPoint(const OdGePoint3d* base, const char16_t* prompt, OdGePoint3d& point) {
  sds_point b = {0, 0, 0}, q = {point.x, point.y, point.z};
  if (base) {
    b[0] = base->x;
    b[1] = base->y;
    b[2] = base->z;
  }
  const int32_t rc = sds_getpoint(base ? b : nullptr, prompt, q);
  if (rc == RTNORM) point = OdGePoint3d(q[0], q[1], 0.0);
  return rc;
}

// Works on its own copy of the value, as rozmerProNacteni converts through the pointer it is
// given.
double displayDiameter(double stored) {
  UnitsAndInputs units;
  units.rozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}

// A bar pick repeated while nothing is selected.
int32_t pickBar(int32_t promptId, OdGePoint3d& point, double& diameter, bool inCut) {
  const OdString prompt = Prompt(promptId);
  int32_t rc;
  do {
    rc = PickBarPoint(prompt.c_str(), point, diameter, inCut, nullptr, nullptr);
  } while (rc == 24);
  // Results other than 24 go to the caller, including 5 for a bar without a usable step; point and
  // diameter are filled on 0 alone.
  return rc;
}

// The straight steps of the solved axis, every arc skipped (one starting at the first vertex too).
template <class Step>
void forStraightSteps(const YlRcBarVertexArray& vertices, Step step) {
  const int n = static_cast<int>(vertices.length());
  for (int a = 0; a + 1 < n;) {
    if (vertices[a]->arcStart) {
      // An arc takes three vertices, its start, one between and its end. With five vertices and an
      // arc starting at 1, the steps visited are 0-1 and 3-4.
      a += 2;
      continue;
    }
    // A step callback that returns true ends the walk, which lets a search stop at its first hit.
    if (step(a, a + 1)) return;
    ++a;
  }
}

const OdGeTol kEndOnTol(1e-10, 1e-4);

// Only the direction of a step counts, so the axis points stay in their stored units and the shift
// in the matrix cancels in the subtraction. Opposite directions count as parallel too. A
// definition that cannot be opened gives false.
bool hasStepAlong(OdDbObjectId definitionId, const OdGeMatrix3d& m, const OdGeVector3d& direction) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open the bar definition");
    return false;
  }
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  bool found = false;
  forStraightSteps(vertices, [&](int a, int b) {
    const OdGeVector3d step = m * vertices[b]->axisPoint - m * vertices[a]->axisPoint;
    found = !step.isZeroLength() && step.isParallelTo(direction, kEndOnTol);
    return found;
  });
  return found;
}

}  // namespace

// Appends to the list without clearing it, so the caller passes an empty one.
void FillShapePickPairs(int32_t shapeType, int32_t row, TZPointList& pairs) {
  for (const auto& p : pickPairs(shapeType, row)) pairs.append(p.first, p.second);
}

// Runs the pairs in order and stores each accepted point before the next question. A null formwork
// cut id means the points are picked outside a cut and stay in UCS coordinates.
bool GetShapePoints(int32_t shapeType, int32_t row, int32_t, int64_t, OdDbObjectId formworkCut2d) {
  const bool inCut = !formworkCut2d.isNull();
  if (shapeType == 54) return PickBarPointsType54(row, inCut);
  if (shapeType == 67) return PickBarPointsType67(row, inCut);
  TZPointList pairs;
  FillShapePickPairs(shapeType, row, pairs);
  if (pairs.count() == 0) {
    DebugTrace(u"No points to pick for this shape");
    return false;
  }
  const OdString numbered = Prompt(5300), single = Prompt(5305);
  int picked = 0;
  OdGePoint3d last, beforeLast;
  for (int32_t i = 0; i < pairs.count(); ++i) {
    const int32_t b = pairs.getAt(i).first, k = pairs.getAt(i).second;
    // The number shown is one less than the point number, so point 2 is announced as 1; point 1
    // has its own text without a number.
    const OdString prompt = k == 1 ? single : FormatTextNumber(numbered, k - 1);
    OdGePoint3d q;
    for (;;) {
      int32_t rc;
      if (b != 0) {
        // The base comes from its slot rather than from the last pick, since the two can differ:
        // in {2, 3}, {2, 4} the point picked before 4 is 3.
        q = fromStored(slotOf(b), inCut);
        const OdGePoint3d base = q;
        rc = askPoint(&base, prompt.c_str(), q);
      } else {
        rc = askPoint(nullptr, prompt.c_str(), q);
      }
      // An empty answer repeats the same question; a result that is neither this nor a point ends
      // the whole input.
      if (rc == RTNONE) continue;
      if (rc != RTNORM) {
        ovPrintf(u"\n");
        return false;
      }
      // Compares the new point with the two picked just before it, whatever the base is, and asks
      // again when OnLine puts the three on one line.
      if (picked == 2 && OnLine(q - last, beforeLast - last)) {
        ShowMessageById(5505, 48);
        continue;
      }
      // With a single earlier point there is no line to test yet, so the second point is checked
      // for coincidence instead.
      if (b != 0 && picked == 1 && q.isEqualTo(last)) {
        ShowMessageById(5322, 48);
        continue;
      }
      break;
    }
    // Stops at 2, because the checks look back over two points at most.
    picked = picked < 2 ? picked + 1 : 2;
    beforeLast = last;
    last = q;
    // Must be stored before the next pass, which may take this point as its base.
    slotOf(k) = toStored(q, inCut);
  }
  ovPrintf(u"\n");
  return true;
}

// Row 0 takes two bars into slots 0 and 1, row 2 the first bar alone, row 1 free points into slots
// 3 and 2, and row 3 a free point into slot 2. A failed first question does not stop the second,
// but the overall result stays false.
bool PickBarPointsType54(int32_t row, bool inCut) {
  GlobalStruct& g = TheGlobalStruct();
  bool ok = true;
  OdGePoint3d point;
  double diameter = 0.0;
  if (row == 0 || row == 2) {
    if (pickBar(5455, point, diameter, inCut) == 0) {
      g.refPoints[0] = point;
      g.pickedBarValue1 = displayDiameter(diameter);
    } else {
      ok = false;
    }
  } else if (row == 1) {
    if (askPoint(nullptr, Prompt(5457).c_str(), point) == RTNORM)
      g.refPoints[3] = point;
    else
      ok = false;
  }
  if (row == 0) {
    const int32_t rc = pickBar(5458, point, diameter, inCut);
    // The second bar is kept only if the first one was found, so the pair of diameters is not
    // mixed from a failed input.
    if (rc == 0 && ok) {
      g.refPoints[1] = point;
      g.pickedBarValue2 = displayDiameter(diameter);
    } else if (rc != 0) {
      if (rc == 5) ShowMessageById(5456, 48);
      ok = false;
    }
  }
  if (row == 1 || row == 3) {
    if (askPoint(nullptr, Prompt(5467).c_str(), point) == RTNORM && ok)
      g.refPoints[2] = point;
    else
      ok = false;
  }
  if (inCut) slotsToWorld(4);
  ovPrintf(u"\n");
  return ok;
}

// Two bars fill slots 0 and 1; then row 0 takes a third bar into slot 2, while other rows take a
// free point into slot 3. Unlike type 54, the first failure ends the input.
bool PickBarPointsType67(int32_t row, bool inCut) {
  GlobalStruct& g = TheGlobalStruct();
  OdGePoint3d point;
  double diameter = 0.0;
  auto bar = [&](int32_t promptId, int slot, double* keep) {
    const int32_t rc = pickBar(promptId, point, diameter, inCut);
    if (rc == 5) ShowMessageById(5456, 48);
    if (rc != 0) {
      ovPrintf(u"\n");
      return false;
    }
    g.refPoints[slot] = point;
    // The third bar passes null here, as only the first two diameters are kept.
    if (keep) *keep = displayDiameter(diameter);
    return true;
  };
  if (!bar(5455, 0, &g.pickedBarValue1) || !bar(5458, 1, &g.pickedBarValue2)) return false;
  if (row != 0) {
    // Slot 1 still holds the UCS point at this moment, which is what the prompt needs as its base;
    // the conversion to world coordinates has to wait until after this question.
    const OdGePoint3d base = g.refPoints[1];
    const int32_t rc = askPoint(&base, Prompt(5457).c_str(), point);
    if (rc != RTNORM) {
      if (rc == RTCAN) ovPrintf(u"\n");
      return false;
    }
    g.refPoints[3] = point;
  } else if (!bar(5459, 2, nullptr)) {
    return false;
  }
  if (inCut) slotsToWorld(4);
  ovPrintf(u"\n");
  return true;
}

// Returns 0 with point and diameter set, 5 when the picked bar gives no end-on step, 23 when a
// keyword was typed, 24 when nothing was selected and 372 for a cancelled selection. Selection
// results not listed in the switch repeat the prompt.
int32_t PickBarPoint(const char16_t* prompt, OdGePoint3d& point, double& diameter, bool inCut,
                     const char16_t* keywords, char16_t* keywordTyped) {
  const OdGeVector3d viewDirection = UcsZAxis();
  for (;;) {
    OdDbObjectIdArray ids;
    OdGePoint3d pick;
    OdArray<int32_t> markers;
    const int32_t rc = CallSelectByCrossing(prompt, &ids, &pick, &IsBarSeenEndOn, nullptr, 1,
                                            inCut ? YlRcBarCut::desc() : YlRcBarReference::desc(), 1, 0, nullptr,
                                            keywords, keywordTyped, &markers, 0, nullptr, 0);
    switch (rc) {
      case 0:
        if (ids.isEmpty()) return 24;
        // The pick is taken to UCS first, because FindEndOnSegment compares flat UCS distances.
        // The first marker tells which bar of a row was hit.
        return PointOnPickedBar(WcsToUcs(pick), ids[0], viewDirection, point, diameter,
                                markers.isEmpty() ? 0 : markers[0])
                   ? 0
                   : 5;
      case 23:
        return 23;
      case 12:
      case 444:
      case 372:
        return 372;
      case 16:
        return 24;
      default:
        break;
    }
  }
}

// Tries the id as a bar reference and, if that does not open, as a cut. Both ways end in
// FindEndOnSegment, with the matrix that places the picked bar.
bool PointOnPickedBar(const OdGePoint3d& pick, OdDbObjectId id, const OdGeVector3d& viewDirection,
                      OdGePoint3d& point, double& diameter, int32_t marker) {
  OdGeMatrix3d m;
  OdDbObjectId referenceId = id;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() == eOk) {
      const YlRcBarRowReference* row = YlRcBarRowReference::cast(reference.object()).get();
      if (row) {
        if (!ComputeRowItemPosition(row, marker, m, false)) return false;
      } else {
        reference.object()->getMatrix(0, m);
      }
      return FindEndOnSegment(pick, reference.object(), m, viewDirection, point, diameter);
    }
  }
  {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(cut.object()).get()) {
      OdArray<const OdGeMatrix3d*> placements;
      rowCut->getTransMatrixArray(placements);
      // Markers count from 1, so marker 3 is placement 2. Marker 0, passed when the selection gave
      // none, becomes -1 and is refused.
      const int index = marker - 1;
      if (index < 0 || index >= static_cast<int>(placements.length()) || !placements[index]) return false;
      // The placement within the row acts first and the cut matrix after it.
      m = cut.object()->getCutMatrix() * *placements[index];
    } else {
      m = cut.object()->getTransMatrix();
    }
    // The id is copied out because the cut pointer ends with this block, while the axis is reached
    // through the reference.
    referenceId = cut.object()->getRefId();
  }
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk) {
    DebugTrace(u"Cannot open YlRcBarReference");
    return false;
  }
  return FindEndOnSegment(pick, reference.object(), m, viewDirection, point, diameter);
}

// Among the straight steps parallel to the view it takes the one nearest to the pick on the UCS
// plane. The outputs are written on success alone, and the diameter is returned in stored units
// for the caller to convert.
bool FindEndOnSegment(const OdGePoint3d& pick, const YlRcBarReference* reference, const OdGeMatrix3d& m,
                      const OdGeVector3d& viewDirection, OdGePoint3d& point, double& diameter) {
  if (!reference) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open the bar definition");
    return false;
  }
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const OdGePoint3d p = Flat(pick);
  // Axis points in drawing units, where the matrix and the pick are.
  UnitsAndInputs units;
  // The unit conversion must come before the matrix, whose shift is already in drawing units.
  auto drawing = [&](OdGePoint3d q) {
    units.rozmerProNacteni(&q.x, nullptr, -1, 0);
    units.rozmerProNacteni(&q.y, nullptr, -1, 0);
    units.rozmerProNacteni(&q.z, nullptr, -1, 0);
    return m * q;
  };
  int best = -1;
  double bestDistance = 0.0;
  forStraightSteps(vertices, [&](int a, int b) {
    const OdGePoint3d from = drawing(vertices[a]->axisPoint), to = drawing(vertices[b]->axisPoint);
    const OdGeVector3d step = to - from;
    if (step.isZeroLength() || !step.isParallelTo(viewDirection, kEndOnTol)) return false;
    const double distance = Flat(WcsToUcs(from)).distanceTo(p);
    // The strict comparison keeps the earlier step on a tie: distances 30, 12, 12 select the
    // second.
    if (best < 0 || distance < bestDistance) {
      best = a;
      bestDistance = distance;
    }
    // Returning false keeps the walk going, as a nearer step may follow.
    return false;
  });
  if (best < 0) return false;
  point = Flat(WcsToUcs(drawing(vertices[best]->axisPoint)));
  diameter = definition.object()->getBarDiameter();
  return true;
}

// Filter for the selection in PickBarPoint: it lets through bars and bar cuts that have at least
// one end-on step, so others cannot be picked. It does not yet know which step was meant.
bool IsBarSeenEndOn(OdDbEntity* entity, void*) {
  if (!entity) return false;
  OdGeMatrix3d m;
  if (const YlRcBarReference* reference = YlRcBarReference::cast(entity).get()) {
    if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(entity).get()) {
      // A row is judged by its item 0 here, since no marker is known at this stage.
      if (!ComputeRowItemPosition(row, 0, m, false)) return false;
    } else {
      reference->getMatrix(0, m);
    }
    return hasStepAlong(reference->getBarDefinitionId(), m, UcsZAxis());
  }
  const YlRcBarCut* cut = YlRcBarCut::cast(entity).get();
  if (!cut) return false;
  if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(entity).get()) {
    OdArray<const OdGeMatrix3d*> placements;
    rowCut->getTransMatrixArray(placements);
    const OdGeMatrix3d* first = nullptr;
    // Null placements are passed over; a row cut without a usable one is rejected.
    for (const OdGeMatrix3d* placement : placements)
      if (placement && !first) first = placement;
    if (!first) return false;
    m = cut->getCutMatrix() * cut->getScaleMatrix() * *first;
  } else {
    m = cut->getTransMatrix();
  }
  return hasStepAlong(cut->getDefId(), m, OdGeVector3d::kZAxis);
}
