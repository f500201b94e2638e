// The bar description's links to the bars it describes: the described object, the count of bars in its
// element, dropping lines that stop describing bars of one definition or whose objects went, and sliding
// a line's end along its bar cut or row dimension.
#include <algorithm>
#include <vector>
#include <utility>
#include <map>

#include "ClassByName.h"
#include "BarGeometry.h"
#include "CBarCutScout.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DescriptionHelpers.h"
#include "DrawingWatch.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "ObjectRevision.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

bool g_removingSuspended = false;

// A cut that has no element to count in: erased, or gone altogether (a handle with no object, as a damaged
// file or a writer that keeps no erased objects leaves it).
bool cutGone(const OdDbObjectId& cut, OdResult openStatus) {
  return openStatus == eWasPermanentlyErased || cut.isErased();
}

// The element of a formwork cut, erased or not: whether the cut counts is asked when counting, so that an
// erase or its undo needs no new walk.
OdResult elementOf(const OdDbObjectId& formworkCut, OdDbObjectId& element) {
  OdDbObjectPtr object;
  const OdResult status = formworkCut.openObject(object, OdDb::kForRead, true);
  if (status != eOk) return status;
  const YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
  if (!cut) return eNotThatKindOfClass;
  element = cut->getFormworkId();
  return eOk;
}

}  // namespace

void SuspendRemoving() { g_removingSuspended = true; }
void ResumeRemoving() { g_removingSuspended = false; }
bool RemovingSuspended() { return g_removingSuspended; }

OdDbObjectId YlShBarDescription::getFirstObjectId() const {
  return m_refLineNodes.lengthRefLineNode() > 0 ? m_refLineNodes.getFirstObjectId() : m_descObjectId;
}

bool YlShBarDescription::getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions) {
  return m_refLineNodes.getBarsAndDefinitions(cuts, definitions);
}

void YlShBarDescription::removeStrangeLines(const OdDbObjectIdArray& objects) {
  m_refLineNodes.removeStrangeLines(objects, objectId());
}

void YlShBarDescription::tameLines(const OdDbObjectId& object) {
  if (objectId().isNull() || object.isNull() || g_removingSuspended) return;
  OdDbObjectIdArray cuts, definitions;
  if (!getBarsAndDefinitions(cuts, definitions)) return;
  for (unsigned i = 1; i < definitions.length(); ++i)
    if (definitions[i] != definitions[0]) {
      OdDbObjectIdArray strange;
      strange.append(object);
      removeStrangeLines(strange);
      return;
    }
}

void YlShBarDescription::removeOrphanLines() {
  OdDbObjectPtr described;
  if (m_descObjectId.openObject(described, OdDb::kForRead) == eWasErased) {
    m_descObjectId = OdDbObjectId();
    return;
  }
  m_refLineNodes.removeOrphanLines();
  if (m_refLineNodes.allNodesEmpty()) erase(true);
}

namespace {

// The bars of a drawing's model space counted in one walk, by formwork cut and definition, with the cuts
// of each element and the cuts whose element could not be found (in walk order). It stands as long as no
// bar reference or definition may have changed (the stamps of ObjectRevision.h) and the drawing is the
// same: the descriptions of one regeneration count from one walk. An erase of a cut alone moves no stamp,
// so the tally keeps the bars of erased cuts too and the count asks each cut of the element whether it is
// erased.
struct BarTally {
  const OdDbDatabase* db = nullptr;
  uint64_t revision = 0;
  bool held = false;
  std::map<std::pair<OdDbStub*, OdDbStub*>, int> bars;
  std::map<OdDbStub*, OdDbStub*> elementOfCut;  // null for the cuts of unknownCuts
  std::map<OdDbStub*, std::vector<OdDbStub*>> cutsOfElement;
  std::vector<std::pair<OdDbStub*, OdResult>> unknownCuts;
};

BarTally g_tally;

// Watches the drawing of the tally, and no other, and drops the tally with it.
class TallyWatch : public DrawingWatch {
protected:
  void drop() override { g_tally = BarTally(); }
};

OdSmartPtr<TallyWatch>& tallyWatch() {
  static OdSmartPtr<TallyWatch> watch;
  return watch;
}

// Counts the bars of the drawing's model space into the kept tally; a failed walk keeps what was kept.
int buildTally(OdDbDatabase* db) {
  BarTally tally;
  std::map<OdDbStub*, OdDbStub*>& elementOfCut = tally.elementOfCut;
  // The classes looked up once for the walk.
  OdRxClass* const referenceClass = ClassNamed(u"YlRcBarReference");
  OdRxClass* const rowClass = ClassNamed(u"YlRcBarRowReference");
  const int32_t walked = FindInModelSpace(db, [&](const OdDbObject* entity) {
    if (!referenceClass || !entity->isKindOf(referenceClass)) return false;
    const YlRcBarReference* reference = static_cast<const YlRcBarReference*>(entity);
    const OdDbObjectId cut = reference->getFormworkCutId();
    if (cut.isNull()) return false;  // a bar placed in no cut lies in no element
    auto known = elementOfCut.find(cut);
    if (known == elementOfCut.end()) {
      OdDbObjectId element;
      const OdResult status = elementOf(cut, element);
      if (status != eOk) {
        // A bar left in a cut that is gone lies in no element, as one in no cut.
        if (!cutGone(cut, status)) tally.unknownCuts.emplace_back(cut, status);
        elementOfCut[cut] = nullptr;
        return false;
      }
      known = elementOfCut.emplace(cut, element).first;
      tally.cutsOfElement[element].push_back(cut);
    }
    if (known->second)
      tally.bars[{cut, reference->getBarDefinitionId()}] +=
          rowClass && entity->isKindOf(rowClass) ? reference->getNrBar(false) : 1;
    return false;
  });
  if (walked < 0) return eInvalidInput;
  FollowDrawing(tallyWatch(), db);
  tally.db = db;
  tally.revision = LastObjectRevision();
  tally.held = true;
  g_tally = std::move(tally);
  return 0;
}

// The bars of the definition in the cuts of the element that are not erased: a bar left in an erased cut
// (the erase passes over a bar it cannot open for write) lies in no element.
int barsInElement(const BarTally& tally, OdDbStub* element, OdDbStub* definition) {
  const auto cuts = tally.cutsOfElement.find(element);
  if (cuts == tally.cutsOfElement.end()) return 0;
  int count = 0;
  for (OdDbStub* cut : cuts->second) {
    if (OdDbObjectId(cut).isErased()) continue;
    const auto found = tally.bars.find({cut, definition});
    if (found != tally.bars.end()) count += found->second;
  }
  return count;
}

}  // namespace

void ForgetElementCounts() {
  if (!tallyWatch().isNull()) tallyWatch()->stop();
  g_tally = BarTally();
  tallyWatch() = nullptr;
}

Orva::ErrorStatus YlShBarDescription::getNumBarsInElement(OdDbObjectId object, int& count) {
  count = 0;
  OdDbObjectPtr opened;
  OdResult status = object.openObject(opened, OdDb::kForRead);
  if (status == eWasErased) {
    // A caller that opened the description for write keeps it so.
    const bool wasWritable = isWriteEnabled();
    if (!wasWritable) upgradeOpen();
    removeOrphanLines();
    if (!wasWritable) downgradeOpen();
    return eWasErased;
  }
  if (status != eOk) return status;

  OdDbObjectId formworkCut, definition;
  if (IsKindOfNamed(opened, u"YlRcBarCut")) {
    const YlRcBarCut* cut = static_cast<const YlRcBarCut*>(opened.get());
    formworkCut = cut->formCutInForce();
    definition = cut->getDefId();
  } else if (IsKindOfNamed(opened, u"YlRcBarReference")) {
    const YlRcBarReference* reference = static_cast<const YlRcBarReference*>(opened.get());
    formworkCut = reference->getFormworkCutId();
    definition = reference->getBarDefinitionId();
  }
  OdDbDatabase* const db = opened->database();
  opened.release();
  if (formworkCut.isNull()) return eNotImplementedYet;
  // An erased cut has no element to find, nor has one gone altogether. Its open's own answer would tell
  // the caller that the described object is erased, which asks again for ever.
  if (formworkCut.isErased()) return eKeyNotFound;
  // The bars of every reference in the model space of the object's own drawing whose cut belongs to the
  // element, of the definition: the working drawing may be another.
  const bool current = g_tally.held && g_tally.db == db && g_tally.revision == LastObjectRevision();
  OdDbObjectId element;
  const auto known = current ? g_tally.elementOfCut.find(formworkCut) : g_tally.elementOfCut.end();
  if (known != g_tally.elementOfCut.end() && known->second)
    element = known->second;
  else if ((status = elementOf(formworkCut, element)) != eOk)
    return cutGone(formworkCut, status) ? eKeyNotFound : status;
  if (!current)
    if (const int built = buildTally(db)) return built;
  // A reference whose cut belongs to no element that can be found fails the count, unless that cut is
  // the described object's own.
  for (const auto& [cut, failure] : g_tally.unknownCuts)
    if (cut != static_cast<OdDbStub*>(formworkCut)) return failure;
  count = barsInElement(g_tally, element, definition);
  return eOk;
}

Orva::ErrorStatus YlShBarDescription::moveGripOnObject(int line, const OdGeVector3d& offset) {
  // The line's own object: several lines of a node may lead to one object.
  const YlShRefLine* found = nullptr;
  if (line >= 0)
    for (OdInt32 n = 0, rest = line; n < m_refLineNodes.lengthRefLineNode() && !found; ++n) {
      const YlShRefLineNode* node = m_refLineNodes.refLineNode(n);
      if (!node) continue;
      if (rest < node->length()) found = node->lineAt(rest);
      rest -= node->length();
    }
  if (!found || found->numPoints() == 0) return eInvalidInput;
  OdDbObjectPtr object;
  const OdResult status = found->objectId().openObject(object, OdDb::kForRead);
  if (status != eOk) return status;

  const OdGePoint3d p = found->pointAt(0);
  OdGePoint3d q;
  if (found->numPoints() > 1)
    q = found->pointAt(1);
  else
    getSecondPoint(p, q);

  OdGePoint3d target;
  if (IsKindOfNamed(object, u"YlRcBarCut")) {
    CBarCutScout scout;
    scout.loadFromObject(static_cast<const YlRcBarCut*>(object.get()));
    const int marker = found->marker();
    if (scout.findNearest(p + offset, target, nullptr, nullptr, &marker) != 0) return eOk;
  } else if (IsKindOfNamed(object, u"YlShBarRowDimension")) {
    OdInt32 first = 0, last = 0;
    getFirstLastBar(first, last);
    OdGePoint3d a, b;
    if (!static_cast<const YlShBarRowDimension*>(object.get())->getLineLimits(a, b, first, last)) return eOk;
    const OdGeLine3d moved(p + offset, q + offset);
    if (!moved.intersectWith(OdGeLineSeg3d(a, b), target)) {
      if (!moved.intersectWith(OdGeLine3d(a, b), target)) return eOk;
      target = target.distanceTo(b) > target.distanceTo(a) ? a : b;
    }
  } else {
    return eOk;
  }
  m_insertPoint += target - p;
  m_refLineNodes.moveGripOnObject(line, target);
  return eOk;
}

void YlShBarDescription::moveOnBar(OdIntArray lines, OdGeVector3d offset) {
  if (!lines.isEmpty()) moveGripOnObject(lines[0], offset);
}
