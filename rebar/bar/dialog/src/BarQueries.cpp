#include "BarQueries.h"

#include "BarGeometry.h"
#include "BarSelection.h"
#include "DefinitionFactory.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "win/text.h"

namespace {

// Room the callers give for a grade, terminator included.
constexpr int kGradeRoom = 100;
// Results of the crossing selection.
constexpr int32_t kPicked = 0;
constexpr int32_t kNothingFound = 4;

}  // namespace

bool DefinitionOfPickedBar(OdDbObjectId id, OdDbObjectId& definitionId) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) {
    DebugTrace(u"Cannot open an object");
    return false;
  }
  if (YlRcBarReference* reference = YlRcBarReference::cast(object.get()).get())
    definitionId = reference->getBarDefinitionId();
  else if (YlRcBarCut* cut = YlRcBarCut::cast(object.get()).get())
    definitionId = cut->getDefId();
  else
    return false;
  return true;
}

bool GetPickedBarMaterial(OdDbObjectId id, char16_t* buffer) {
  OdDbObjectId definitionId;
  if (!DefinitionOfPickedBar(id, definitionId)) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open object");
    return false;
  }
  const OdChar* grade = definition.object()->getBarMaterial();
  if (!grade) {
    DebugTrace(u"Error in getBarMaterial");
    return false;
  }
  // The callers' buffers hold 100 characters: a longer grade is cut there rather than overrunning them.
  int n = 0;
  for (; n < kGradeRoom - 1 && grade[n]; ++n) buffer[n] = grade[n];
  buffer[n] = 0;
  return true;
}

bool GetSteel(char16_t* buffer) {
  if (!buffer) return false;
  OdString text;
  GetTextById(text, 5463);
  const OdString prompt = OdString(u"\n") + text;
  for (;;) {
    OdDbObjectIdArray ids;
    OdArray<OdRxClass*> further;
    further.append(YlRcBarCut::desc());
    const int32_t result =
        CallSelectByCrossing(prompt.c_str(), &ids, nullptr, nullptr, nullptr, 1, YlRcBarReference::desc(), 1, 0,
                             &further, nullptr, nullptr, nullptr, 0, nullptr, 0);
    if (result == kNothingFound) continue;
    if (result != kPicked || ids.isEmpty()) return false;
    return GetPickedBarMaterial(ids[0], buffer);
  }
}

void CollectVertexFlags(const YlRcBarVertexArray& vertices, OdArray<bool>& arcs, OdArray<bool>& bends) {
  for (int i = 0; i < vertices.length(); ++i) {
    arcs.append(vertices[i]->arcStart);
    bends.append(vertices[i]->fillet != 0.0);
  }
}

bool IsStraightPiece(const YlRcBarAnchor anchors[2], const YlRcBarVertexArray& vertices, int32_t piece) {
  int32_t n = piece - 1;
  if (anchors[0].type != 0) {
    if (n < 2) return false;
    n -= 2;
  }
  const int count = vertices.length();
  if (count == 0) return false;
  int a = vertices[0]->arcStart ? 2 : 1;
  while (a < count) {
    if (n == 0) return true;
    if (vertices[a]->fillet > 0) {
      if (n == 1) return false;
      --n;
    }
    --n;
    a += vertices[a]->arcStart ? 2 : 1;
  }
  return false;
}

bool ExtractSegNumber(OdDbObjectId definitionId, int32_t piece, int32_t* segment, bool* straight) {
  int32_t seg = 0;
  if (segment) *segment = 0;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  YlRcBarAnchor anchors[2];
  definition.object()->getAnchors(anchors);
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int count = vertices.length();
  if (straight) *straight = IsStraightPiece(anchors, vertices, piece);
  OdArray<bool> arcs, bends;
  CollectVertexFlags(vertices, arcs, bends);
  int32_t n = piece - 1;
  if (anchors[0].type != 0) n -= 2;
  for (int i = 0; n > 0 && i < count - 1;) {
    if (i < count - 2 || (count < 4 && arcs[i])) ++seg;
    if (arcs[i]) ++i;
    if (seg >= 0 && seg < count && bends[seg]) --n;
    --n;
    ++i;
  }
  if (segment) *segment = seg;
  return true;
}

bool IsPlanarBar(const char16_t* mark) {
  if (!mark || !mark[0]) return false;
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(mark, id) != 0) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const YlRcBarDefinition* d = definition.object();
  return !d->isKindOf(YlRcBarDefinitionSpatial::desc()) && !d->isKindOf(YlRcBarDefinitionSpring::desc());
}

bool GetOverwrittenItems(OdDbObjectIdArray* ids) {
  if (!ids) return false;
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  for (int32_t mark : marks) {
    const std::u16string name = win::format(u"%d", mark);
    OdDbObjectId id;
    if (GetBarDefinitionIdByName(name.c_str(), id) != 0 || id.isNull() || ids->contains(id)) continue;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
    if (definition.openStatus() != eOk) continue;
    if (definition.object()->getCountOverwrite()) ids->append(id);
  }
  return true;
}

bool GetDefinitionCount(double* count, const OdDbObjectId* definitionId, const OdDbObjectIdArray* elements) {
  if (!count || !definitionId) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(*definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  return definition.object()->getNumBars(static_cast<Mobrel::TextSymbol>(5), *count, elements) == 0;
}
