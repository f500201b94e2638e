#include "CBubbleCreator.h"

#include <cstdlib>
#include <string>

#include "CBarCutScout.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DescDialogData.h"
#include "DescriptionHelpers.h"
#include "DescMaskEval.h"
#include "PvReoBarMessages.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescriptionJig.h"

namespace {

constexpr int32_t kTextCannotRead = 5621;
constexpr int32_t kTextNoCuts = 5625;
constexpr int32_t kErrorIcon = 16;
constexpr int32_t kTextPlacePrompt = 5606;
constexpr int32_t kTextSecondPrompt = 5607;

OdString promptText(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return OdString(u"\n") + text;
}

int32_t orientationOf(const OdGeVector3d& z, int32_t perpendicular, int32_t parallel) {
  if (z.isParallelTo(OdGeVector3d::kZAxis)) return parallel;
  if (z.isPerpendicularTo(OdGeVector3d::kZAxis)) return perpendicular;
  return 3;
}

// A decimal number at the start of the text, as the C library reads one; 0 when there is none.
int32_t leadingNumber(const char16_t* text) {
  if (!text) return 0;
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  long long value = 0;
  for (; *text >= u'0' && *text <= u'9' && value < 0x7FFFFFFF; ++text) value = value * 10 + (*text - u'0');
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

CBubbleCreator::CBubbleCreator() = default;
CBubbleCreator::~CBubbleCreator() = default;

bool CBubbleCreator::add(const OdDbObjectId& id, const OdGePoint3d& point, int32_t bar) {
  for (unsigned i = 0; i < objectIds.size(); ++i)
    if (objectIds[i] == id && barIndexes[i] == bar) return true;
  objectIds.append(id);
  attachPoints.append(point);
  barIndexes.append(bar);
  return true;
}

bool CBubbleCreator::addAll(const OdDbObjectId& id, const OdArray<OdGePoint3d>& points,
                            const OdArray<int32_t>& bars) {
  for (unsigned i = 0; i < points.size(); ++i) add(id, points[i], i < bars.size() ? bars[i] : -1);
  return true;
}

bool CBubbleCreator::firstAttach(OdGePoint3d& point, int32_t& bar) const {
  if (attachPoints.empty() || barIndexes.empty()) return false;
  point = attachPoints[0];
  bar = barIndexes[0];
  return true;
}

bool CBubbleCreator::firstBarMatrix(OdGeMatrix3d& matrix) const {
  if (objectIds.empty()) return false;
  CBarCutScout scout;
  scout.loadFromId(objectIds[0]);
  return scout.barMatrix(matrix, barIndexes[0]);
}

bool CBubbleCreator::getDescriptionId(OdDbObjectId& id) const {
  if (!done) return false;
  id = descriptionId;
  return true;
}

bool CBubbleCreator::collectAttachPoints(const OdDbObjectIdArray& ids, const OdArray<int32_t>& bars) {
  if (objectIds.empty()) return false;
  {
    OdDbObjectPtr first;
    if (objectIds[0].openObject(first, OdDb::kForRead) != eOk) return false;
    OdGePoint3d s, e;
    bool arc = false;
    if (!GetFirstBarSegment(YlRcBarCut::cast(first).get(), s, e, arc)) return false;
  }
  OdGePoint3d from;
  int32_t firstBar = -1;
  if (!firstAttach(from, firstBar)) from = OdGePoint3d::kOrigin;
  OdGeMatrix3d reference;
  if (!firstBarMatrix(reference)) reference.setToIdentity();

  for (unsigned i = 0; i < ids.size() && i < bars.size(); ++i) {
    const OdDbObjectId& id = ids[i];
    const int32_t bar = bars[i];
    bool held = false;
    for (unsigned j = 0; j < objectIds.size() && !held; ++j) held = objectIds[j] == id && barIndexes[j] == bar;
    if (held) continue;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    CBarCutScout scout;
    scout.loadFromId(id);
    if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get()) {
      OdArray<const OdGeMatrix3d*> placements;
      row->getTransMatrixArray(placements);
      OdGePoint3d s, e, p;
      bool arc = false;
      if (bar >= 0 && bar < static_cast<int32_t>(placements.size()) && placements[bar] &&
          GetFirstBarSegment(row, s, e, arc)) {
        scout.mapPointToBar(from, reference, p, bar);
        add(id, p, bar);
      }
      continue;
    }
    OdGePoint3d carried, nearest;
    scout.mapPointToBar(from, reference, carried, 0);
    if (scout.findNearest(carried, nearest) != 0) nearest = carried;
    add(id, nearest, -1);
  }
  return true;
}

bool CBubbleCreator::createDescription(const OdDbObjectId& layer1, const OdDbObjectId& layer2,
                                       const OdDbObjectId& layer3, const OdDbObjectId& layer4,
                                       const DescDialogData& params, OdDbObjectId* id, bool solve) {
  if (objectIds.empty() || done) return false;
  {
    OdDbObjectPtr first;
    if (objectIds[0].openObject(first, OdDb::kForRead) != eOk) return false;
    int32_t number = 0;
    if (GetItemNumber(first.get(), number) != 0) return false;
  }
  // The record's mask need not be terminated within its field.
  std::u16string upper(params.mask, std::char_traits<char16_t>::length(params.mask) < 300
                                        ? std::char_traits<char16_t>::length(params.mask)
                                        : 300);
  std::u16string lower;
  const auto slash = upper.find(u'\\');
  const bool hasLower = slash != std::u16string::npos;
  if (hasLower) {
    lower = upper.substr(slash + 1);
    upper.resize(slash);
  }
  for (const OdDbObjectId& cut : objectIds) {
    OdDbEntityPtr entity = OdDbEntity::cast(cut.openObject(OdDb::kForWrite));
    if (!entity.isNull()) entity->unhighlight();
  }
  OdArray<int> duplicates;
  CBarCutScout().filterDuplicates(objectIds, barIndexes, duplicates);
  for (unsigned k = duplicates.size(); k-- > 0;) {
    const unsigned at = static_cast<unsigned>(duplicates[k]);
    if (at >= objectIds.size()) continue;
    objectIds.removeAt(at);
    attachPoints.removeAt(at);
    barIndexes.removeAt(at);
  }

  OdDbObjectId created;
  bool placed = false;
  {
    YlShBarDescriptionJig jig(attachPoints, u"&I", nullptr, upper.c_str(), hasLower ? lower.c_str() : nullptr,
                              objectIds, barIndexes, nullptr);
    const OdString first = promptText(kTextPlacePrompt), second = promptText(kTextSecondPrompt);
    jig.setPrompts(first.c_str(), second.c_str());
    placed = jig.run(&created, layer1, layer2, layer3, layer4, OdDbObjectId(), solve, true, 0, 0, 0, 0, 0.0, 0.0);
  }
  if (!placed) return false;
  descriptionId = created;
  YlShBarDescriptionPtr description = YlShBarDescription::cast(created.openObject(OdDb::kForWrite));
  if (!description.isNull()) {
    description->setSuppressFlag(params.withoutRefLine != 0);
    description->notifyBarCut();
  }
  done = true;
  if (id) *id = created;
  return true;
}

bool GetRowCutOrientation(int32_t& code, const YlRcBarCut* cut) {
  code = 3;
  if (!cut) return true;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get();
  if (!row) {
    code = orientationOf(cut->getTransMatrix() * OdGeVector3d::kZAxis, 1, 2);
    return true;
  }
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  bool first = true;
  OdGeVector3d firstZ;
  for (const OdGeMatrix3d* placement : placements) {
    if (!placement) continue;
    const OdGeVector3d z = (row->getCutMatrix() * *placement) * OdGeVector3d::kZAxis;
    if (first) {
      first = false;
      firstZ = z;
      code = orientationOf(z, 4, 5);
      if (code == 3) break;
    } else if (!z.isEqualTo(firstZ)) {
      code = 3;
    }
  }
  return true;
}

int32_t GetItemNumber(OdDbObject* entity, int32_t& number) {
  char16_t* text = nullptr;
  BuildMaskText(u"&I", text, entity, nullptr, nullptr, false);
  number = leadingNumber(text);
  std::free(text);
  return number > 0 ? 0 : 8;
}

bool GetFirstBarSegment(const YlRcBarCut* cut, OdGePoint3d& start, OdGePoint3d& end, bool& isArc) {
  if (!cut) return false;
  OdDbObjectPtr object;
  if (cut->getDefId().openObject(object, OdDb::kForRead) != eOk) return false;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return false;
  YlRcBarAnchor anchors[2];
  definition->getAnchors(anchors);
  const int from = anchors[0].type != 0 ? 2 : 0;
  // The cut shows its definition's vertices.
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (vertices.length() < 2) {
    ShowMessageById(kTextCannotRead, kErrorIcon);
    return false;
  }
  const int at = vertices.length() - from >= 2 ? from : 0;
  start = vertices[at]->point;
  end = vertices[at + 1]->point;
  isArc = at == from && vertices[at + 1]->arcStart;
  start.z = end.z = 0;
  return true;
}

int32_t ModelSpaceHasCuts(bool barCuts, bool rowCuts) {
  return FindInModelSpace([&](const OdDbObject* entity) {
    return (barCuts && entity->isA() == YlRcBarCut::desc()) || (rowCuts && entity->isKindOf(YlRcBarRowCut::desc()));
  });
}

int32_t RequireCutsInDrawing(bool barCuts, bool rowCuts) {
  const int32_t found = ModelSpaceHasCuts(barCuts, rowCuts);
  if (found == 0) ShowMessageById(kTextNoCuts, kErrorIcon);
  return found;
}
