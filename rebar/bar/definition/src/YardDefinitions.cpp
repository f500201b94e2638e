// Running-metre marks: the base definition of the mark is made, chosen in the selection dialog or
// joined; the shape becomes a yard definition under it with the next yard mark.
#include "YardDefinitions.h"

#include <cmath>
#include <string>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "DefinitionInternal.h"
#include "LMItemsList.h"
#include "ProcAddress.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

using namespace bardef;

namespace {

// Length of the buffers that take a mark's text back from appendToDatabase, counted in OdChar and
// not in bytes.
constexpr int32_t kNameBuffer = 100;

std::u16string decimal(int32_t mark) { return win::format(u"%d", mark); }

// Null and empty texts count as equal, so two definitions without a steel grade match each other.
bool sameText(const OdChar* a, const OdChar* b) { return OdString(a ? a : u"") == OdString(b ? b : u""); }

// The coefficient is taken above 1 or within a thousandth of 1.
bool koefApplies(double koef) { return koef > 1.0 || std::fabs(koef - 1.0) < 0.001; }

// A null id, a failed open and an object of another class all give a null pointer, so callers need
// one isNull test. The returned pointer keeps the object open until the caller lets it go.
YlRcBarBaseDefinitionPtr openBase(OdDbObjectId id, OdDb::OpenMode mode) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return YlRcBarBaseDefinitionPtr();
  return YlRcBarBaseDefinitionPtr(dynamic_cast<YlRcBarBaseDefinition*>(object.get()));
}

// The names of the formworks of the first member's formwork cuts: the first, with ", ..." once another
// differs.
std::u16string formworkText(const YlRcBarBaseDefinition* base) {
  std::u16string text;
  const OdArray<OdDbObjectId>* members = base->getBarBaseIdArray();
  if (!members || members->isEmpty()) return text;
  OdDbObjectPtr object;
  if ((*members)[0].openObject(object, OdDb::kForRead) != eOk) return text;
  YlRcBarDefinition* member = dynamic_cast<YlRcBarDefinition*>(object.get());
  if (!member) return text;
  OdArray<OdDbObjectId> cuts;
  member->getFormworkCut(&cuts);
  bool first = true;
  // Cuts or formworks that cannot be opened are passed over and do not use up the place of the
  // first name. Formworks W1, W1, W2 give "W1, ...".
  for (const OdDbObjectId& cutId : cuts) {
    OdDbObjectPtr cutObject;
    if (cutId.openObject(cutObject, OdDb::kForRead) != eOk) continue;
    const YlRcFormworkCut* cut = dynamic_cast<const YlRcFormworkCut*>(cutObject.get());
    if (!cut) continue;
    OdDbObjectPtr formworkObject;
    if (OdDbObjectId(cut->getFormworkId()).openObject(formworkObject, OdDb::kForRead) != eOk) continue;
    const YlRcFormwork* formwork = dynamic_cast<const YlRcFormwork*>(formworkObject.get());
    if (!formwork) continue;
    const std::u16string name = formwork->getName() ? formwork->getName() : u"";
    if (first) {
      text = name;
      first = false;
    } else if (name != text) {
      // The walk must end here: with the suffix added, text equals no plain name any more, and
      // later cuts would add the suffix again.
      text += u", ...";
      break;
    }
  }
  return text;
}

// The compatible running-metre marks: same diameter exactly and the same steel grade.
int32_t collectCandidates(const YlRcBarBaseDefinition* fresh, LMItemsList& list, OdArray<int32_t>& marks) {
  OdArray<int32_t> used;
  CollectUsedMarks(used);
  int32_t count = 0;
  for (int32_t mark : used) {
    OdDbObjectId id;
    // A used mark that leads to no definition id, or to one that is not a running-metre base, is
    // left out.
    if (GetBarDefinitionIdByNumber(mark, id) != 0) continue;
    YlRcBarBaseDefinitionPtr base = openBase(id, OdDb::kForRead);
    if (base.isNull() || base->getBarDiameter() != fresh->getBarDiameter() ||
        !sameText(base->getBarMaterial(), fresh->getBarMaterial()))
      continue;
    // The caller's list object is itself the first entry. The first match fills it and only later
    // ones append, otherwise the dialog's list would start with an unfilled entry.
    LMItemsList* entry = count == 0 ? &list : list.append();
    // The base works this length out from the bars in model space and walks the space anew for
    // each candidate, so the cost grows with the number of compatible marks.
    entry->set(mark, base->getBarDiameter(), base->getLength(true, true, false, 0), base->getBarMaterial(),
               formworkText(base.get()).c_str());
    marks.append(mark);
    ++count;
  }
  return count;
}

// The mark the user chose in the selection dialog; the requested one when the dialog cannot be had.
int32_t selectMark(LMItemsList* first, int32_t requested) {
  HMODULE library = LoadLibraryW(u"PvReoBar.dll");
  if (!library) return requested;
  // Also the answer when the library loads but does not export the function.
  int32_t chosen = requested;
  if (SelectLMPosNumFn fn = GetProcAs<SelectLMPosNumFn>(library, "SelectLMPosNum")) {
    void* window = nullptr;
    sds_getmainhwnd(&window);
    chosen = fn(static_cast<HWND>(window), first);
  }
  // Only a number comes back from the dialog, so nothing of the library is needed once it is
  // unloaded.
  FreeLibrary(library);
  return chosen;
}

// A new definition that never reached the drawing is deleted with its pointer; one that did is erased.
void discard(YlRcBarDefinitionPtr& definition) {
  if (!definition.isNull() && definition->isDBRO() && !definition->isErased()) {
    // A resident definition may be open for read only here, and erase needs it open for write.
    if (!definition->isWriteEnabled()) definition->upgradeOpen();
    definition->erase();
  }
  definition.release();
}

// The yard definition of the source's class, named by the yard mark. A yard source (an edit's copy of one)
// keeps its own class.
YlRcBarDefinitionPtr yardCopy(const YlRcBarDefinition& source, const OdChar* mark) {
  // The order of the tests decides the class: yard classes come before plain ones and springs
  // before rings, so a source that passes several tests takes the first.
  if (const YlRcBarYardDefinitionSpring* spring = dynamic_cast<const YlRcBarYardDefinitionSpring*>(&source))
    return YlRcBarDefinitionPtr(new YlRcBarYardDefinitionSpring(*spring, mark), kOdRxObjAttach);
  if (const YlRcBarYardDefinitionRing* ring = dynamic_cast<const YlRcBarYardDefinitionRing*>(&source))
    return YlRcBarDefinitionPtr(new YlRcBarYardDefinitionRing(*ring, mark), kOdRxObjAttach);
  if (const YlRcBarDefinitionRing* ring = dynamic_cast<const YlRcBarDefinitionRing*>(&source)) {
    TZBar::TzCoverDirType type1 = 0, type2 = 0;
    double cover1 = 0.0, cover2 = 0.0;
    ring->getRingCover(&type1, &type2, &cover1, &cover2);
    // Grade and name travel as one text with a comma between: grade "A" and name "B" give "A,B",
    // and a missing name leaves "A,".
    const std::u16string steel = win::format(u"%s,%s", source.getBarMaterial() ? source.getBarMaterial() : u"",
                                             source.getBarMaterialName() ? source.getBarMaterialName() : u"");
    double total = 0.0, line = 0.0, arc = 0.0;
    source.getBarRounding(total, line, arc);
    YlRcBarAnchor anchors[2];
    source.getAnchors(anchors);
    // A spring has passed the ring test as well. Without this inner test it would be filed as a
    // plain ring and lose its pitches and distances.
    if (const YlRcBarDefinitionSpring* spring = dynamic_cast<const YlRcBarDefinitionSpring*>(ring)) {
      OdGeVector3d cvs, cve;
      double cs = 0.0, ce = 0.0;
      source.getCover(&cvs, &cve, &cs, &ce);
      const OdArray<double> pitches = spring->getPitchArray(), dists = spring->getDistArray();
      return YlRcBarDefinitionPtr(
          new YlRcBarYardDefinitionSpring(&pitches, &dists, source.getBaseMatrix(), ring->getRingDiameter(), type1,
                                          cvs, cve, cover1, cs, ce, source.barDiameter, steel.c_str(), total, mark,
                                          source.getTypeShape(), source.closeStatus, source.barToAxe,
                                          source.roundType, source.name, source.under20, source.over20),
          kOdRxObjAttach);
    }
    // Cover types and covers go in with the second of each pair first; both pairs must keep the
    // same order, or a type would be joined to the other side's cover.
    return YlRcBarDefinitionPtr(
        new YlRcBarYardDefinitionRing(ring->getRingDiameter(), source.getBaseMatrix(), ring->getStartAngle(),
                                      ring->getRingAngle(), type2, type1, &anchors[0], &anchors[1], cover2, cover1,
                                      source.barDiameter, steel.c_str(), total, mark, source.getTypeShape(),
                                      source.closeStatus, source.barToAxe, source.roundType, source.roundAnchorType,
                                      source.name, source.under20, source.over20),
        kOdRxObjAttach);
  }
  if (source.isKindOf(YlRcBarDefinitionBinder::desc()) || source.isKindOf(YlRcBarYardDefinitionBinder::desc()))
    return YlRcBarDefinitionPtr(new YlRcBarYardDefinitionBinder(source, mark), kOdRxObjAttach);
  if (source.isKindOf(YlRcBarDefinitionSpatial::desc()) || source.isKindOf(YlRcBarYardDefinitionSpatial::desc()))
    return YlRcBarDefinitionPtr(new YlRcBarYardDefinitionSpatial(source, mark), kOdRxObjAttach);
  // Whatever passed none of the tests above becomes a plain yard definition.
  return YlRcBarDefinitionPtr(new YlRcBarYardDefinition(source, mark), kOdRxObjAttach);
}

// Step of the base road: the base id of the running-metre mark, made or found; 1 to go on.
int32_t settleBase(const YlRcBarDefinition& source, int32_t& mark, OdDbObjectId& baseId, double koef) {
  const std::u16string requested = decimal(mark);
  // The base takes over the diameter, steel and name of the source but none of its shape; the
  // shape goes into the yard definition filed later.
  YlRcBarDefinitionPtr fresh(new YlRcBarBaseDefinition(source, requested.c_str()), kOdRxObjAttach);
  // A plain pointer into fresh, usable only until fresh is released or discarded below.
  YlRcBarBaseDefinition* base = static_cast<YlRcBarBaseDefinition*>(fresh.get());
  // A coefficient of 1.15 is set, while 0 or 0.5 sets nothing and leaves the base with the one it
  // was built with.
  if (koefApplies(koef)) base->setBaseKoef(koef);
  if (mark > 0) {
    LMItemsList list;
    OdArray<int32_t> candidates;
    // The user is asked only when compatible marks exist and the requested one is not among them.
    // With 3 and 7 compatible, a request for 9 opens the dialog and a request for 7 does not.
    if (collectCandidates(base, list, candidates) > 0 && !candidates.contains(mark)) {
      const OdChar* element = CallGetActualElementName();
      std::u16string name = element ? element : u"";
      if (name.size() > 100) name.resize(100);
      // The requested mark closes the list as a choice of its own, with length 0 because no bars
      // carry it yet.
      list.append()->set(mark, base->getBarDiameter(), 0.0, base->getBarMaterial(), name.c_str());
      const int32_t chosen = selectMark(&list, mark);
      // An answer of zero or less is treated like the requested mark: the fresh base goes on to be
      // filed.
      if (chosen > 0 && chosen != mark) {
        fresh.release();
        mark = chosen;
        if (GetBarDefinitionIdByNumber(mark, baseId) != 0) return YardRequest::kFailed;
        // Open for write because the coefficient of the chosen mark may be replaced, which changes
        // the length of all bars already under it.
        YlRcBarBaseDefinitionPtr existing = openBase(baseId, OdDb::kForWrite);
        if (existing.isNull()) return YardRequest::kFailed;
        if (koefApplies(koef)) existing->setBaseKoef(koef);
        return YardRequest::kFiled;
      }
    }
  }
  OdChar nameBuffer[kNameBuffer] = {0};
  const Orva::ErrorStatus status = fresh->appendToDatabase(nameBuffer, nullptr, nullptr, nullptr, true);
  if (status == 27) {
    discard(fresh);
    // With status 27 the entry already filed under the requested mark is taken, provided that
    // diameter and grade agree; otherwise the caller is told that the mark belongs to another bar.
    if (GetBarDefinitionIdByName(requested.c_str(), baseId) != 0) return YardRequest::kFailed;
    YlRcBarBaseDefinitionPtr existing = openBase(baseId, OdDb::kForRead);
    if (existing.isNull() || existing->getBarDiameter() != source.getBarDiameter() ||
        !sameText(existing->getBarMaterial(), source.getBarMaterial()))
      return YardRequest::kOtherBar;
    return YardRequest::kFiled;
  }
  if (status == 31) {
    discard(fresh);
    // With status 31 the mark to use stands in nameBuffer, so both the id and the number come from
    // that text and may differ from what was requested.
    if (GetBarDefinitionIdByName(nameBuffer, baseId) != 0) return YardRequest::kFailed;
    mark = leadingMark(nameBuffer);
    return YardRequest::kFiled;
  }
  if (status != 0) {
    discard(fresh);
    return YardRequest::kFailed;
  }
  baseId = fresh->objectId();
  return YardRequest::kFiled;
}

}  // namespace

// Files the shape of source as a new yard definition under a base. With createBase the base is
// made or found by settleBase, which may change the mark; without it the mark must already be in
// the drawing. The mark and base id are handed out as soon as the base is settled, so they can be
// set even when filing the yard then fails.
int32_t AppendYardDefinition(const YlRcBarDefinitionPtr& source, int32_t* markInOut, OdDbObjectId* yardIdOut,
                             OdDbObjectId* baseIdOut, bool createBase, double koef, int32_t count) {
  if (source.isNull() || !markInOut) return YardRequest::kFailed;
  int32_t mark = *markInOut;
  OdDbObjectId baseId;
  try {
    if (createBase) {
      const int32_t settled = settleBase(*source, mark, baseId, koef);
      if (settled != YardRequest::kFiled) return settled;
    } else if (GetBarDefinitionIdByNumber(mark, baseId) != 0) {
      return YardRequest::kFailed;
    }
    *markInOut = mark;
    if (baseIdOut) *baseIdOut = baseId;

    int32_t yardMark = 0;
    if (mark != 0) {
      int32_t last = 0;
      // The next yard mark follows the last one: after 7 comes 8. Statuses 21 and 145 start the
      // numbering at 1, and a running-metre mark of 0 skips this and gives yard mark 0.
      const Orva::ErrorStatus listed = YlRcBarYardItems(workingDatabase()).getLastItem(last);
      if (listed == 0)
        yardMark = last + 1;
      else if (listed == 21 || listed == 145)
        yardMark = 1;
      else
        return YardRequest::kFailed;
    }
    const std::u16string yardText = decimal(yardMark);
    YlRcBarDefinitionPtr yard = yardCopy(*source, yardText.c_str());
    // The cast is unchecked, so each class that yardCopy makes must derive from
    // YlRcBarYardDefinition.
    static_cast<YlRcBarYardDefinition*>(yard.get())->setBaseId(baseId);
    OdChar nameBuffer[kNameBuffer] = {0};
    const Orva::ErrorStatus status = yard->appendToDatabase(nameBuffer, nullptr, nullptr, nullptr, true);
    // Status 44 and the solve warnings count as filed. Any other status, 31 included, discards the
    // new yard.
    if (status != 0 && status != 44 && !isSolveWarning(status)) {
      discard(yard);
      return YardRequest::kFailed;
    }
    const OdDbObjectId yardId = yard->objectId();
    if (yardIdOut) *yardIdOut = yardId;
    // Closed before the base takes it in, because addYardDef opens the same yard by its id and
    // writes the base id to it.
    yard.release();
    YlRcBarBaseDefinitionPtr base = openBase(baseId, OdDb::kForWrite);
    if (base.isNull()) return YardRequest::kFailed;
    // The count stands for bars already placed: 0 for a newly created shape, 1 when an edited bar
    // moves over. Erasing a bar takes one away, and the yard goes with its last bar.
    base->addYardDef(yardId, count);
  } catch (const YlRcException& e) {
    e.report();
    return YardRequest::kFailed;
  }
  return YardRequest::kFiled;
}

// Builds a definition of the given kind from raw geometry: 1 a binder, 2 a spatial bar, any other
// value a plain one. It stays out of the drawing and serves only as the source for
// AppendYardDefinition. The caller's vertex array is handed to the clean-up itself, not as a copy.
int32_t CreateYardBarDefinition(int32_t* mark, OdDbObjectId* yardId, OdDbObjectId* baseId, bool createBase,
                                YlRcBarVertexArray* vertices, OdGeVector3d* coverVectorStart,
                                OdGeVector3d* coverVectorEnd, YlRcBarAnchor* anchorStart, YlRcBarAnchor* anchorEnd,
                                double coverStart, double coverEnd, double diameter, const OdChar* steel,
                                double roundTotal, double roundLine, double roundArc, int32_t typeShape,
                                int32_t closeStatus, bool barToAxe, double under20, double over20, int32_t kind,
                                double baseKoef, int32_t* roundType, int32_t* roundAnchorType) {
  if (!vertices) return YardRequest::kFailed;
  // Taken before the clean-up, so it rests on the vertices as the caller gave them.
  const OdGePoint3d space = StraightBarSpacePoint(*vertices);
  const int32_t rounding = roundType ? *roundType : DefaultRoundType();
  const int32_t anchorRounding = roundAnchorType ? *roundAnchorType : DefaultRoundAnchorType();
  if (!CleanUpBarVertices(*vertices, diameter)) return YardRequest::kFailed;
  const OdGeVector3d cvs = coverVectorStart ? *coverVectorStart : OdGeVector3d();
  const OdGeVector3d cve = coverVectorEnd ? *coverVectorEnd : OdGeVector3d();
  const OdGeMatrix3d& m = OdGeMatrix3d::kIdentity;
  YlRcBarDefinitionPtr temporary;
  try {
    // The mark "1" given to the three constructors is not filed: the base and the yard definition
    // each get their own mark.
    if (kind == 1)
      temporary = YlRcBarDefinitionPtr(
          new YlRcBarDefinitionBinder(vertices, m, space, cvs, cve, anchorStart, anchorEnd, coverStart, coverEnd,
                                      diameter, steel, roundTotal, roundLine, roundArc, u"1", typeShape, closeStatus,
                                      barToAxe, rounding, anchorRounding, u"", under20, over20),
          kOdRxObjAttach);
    else if (kind == 2)
      temporary = YlRcBarDefinitionPtr(
          new YlRcBarDefinitionSpatial(vertices, m, cvs, cve, anchorStart, anchorEnd, coverStart, coverEnd, diameter,
                                       steel, roundTotal, roundLine, roundArc, u"1", typeShape, closeStatus, barToAxe,
                                       rounding, anchorRounding, u"", under20, over20),
          kOdRxObjAttach);
    else
      temporary = YlRcBarDefinitionPtr(
          new YlRcBarDefinition(vertices, m, space, cvs, cve, anchorStart, anchorEnd, coverStart, coverEnd, diameter,
                                steel, roundTotal, roundLine, roundArc, u"1", typeShape, closeStatus, barToAxe,
                                rounding, anchorRounding, u"", under20, over20),
          kOdRxObjAttach);
  } catch (const YlRcException& e) {
    e.report();
    return YardRequest::kFailed;
  }
  temporary->setName(u"");
  return AppendYardDefinition(temporary, mark, yardId, baseId, createBase, baseKoef, 0);
}

// Files the shape an edit left in newId as a further yard under the base of oldId and moves the
// bar to it. Nothing happens when the shape is unchanged, the diameter differs or the steel does
// not fit, as such a bar cannot stay under that base.
void RefileYardDefinition(OdDbObjectId newId, OdDbObjectId oldId, YlRcBarReference* reference, bool madeByEdit) {
  OdDbObjectPtr oldObject, newObject;
  if (oldId.openObject(oldObject, OdDb::kForRead) != eOk) return;
  const YlRcBarYardDefinition* old = dynamic_cast<const YlRcBarYardDefinition*>(oldObject.get());
  if (!old || newId.openObject(newObject, OdDb::kForRead) != eOk) return;
  YlRcBarDefinitionPtr fresh(dynamic_cast<YlRcBarDefinition*>(newObject.get()));
  if (fresh.isNull() || old->isEqualTo(fresh.get(), nullptr)) return;
  if (old->getBarDiameter() != fresh->getBarDiameter()) return;
  const OdString oldName(old->getBarMaterialName() ? old->getBarMaterialName() : u"");
  const OdString newName(fresh->getBarMaterialName() ? fresh->getBarMaterialName() : u"");
  // The new steel name must be the beginning of the old one, ignoring case. Old "B500B" accepts
  // new "B500" or an empty name, but old "B500" does not accept "B500B".
  if (oldName.left(newName.getLength()).iCompare(newName) != 0) return;
  const OdDbObjectId baseId = old->resolvedBaseId();
  // Copied while the old yard is open; the bar is aligned by it at the very end, when that yard
  // may be erased.
  const OdGeMatrix3d placement = old->getBaseMatrix();
  // An object still open for read could not be opened for write, and the old yard may be erased
  // when its last bar leaves. From here on old must not be used.
  oldObject.release();
  YlRcBarBaseDefinitionPtr base = openBase(baseId, OdDb::kForRead);
  if (base.isNull()) return;
  const double koef = base->getBaseKoef();
  int32_t mark = leadingMark(base->getNrItem());
  // AppendYardDefinition opens this same base for write, so it must be closed first.
  base.release();
  OdDbObjectId yardId;
  // The result is told by yardId, which stays null when the shape was not filed.
  AppendYardDefinition(fresh, &mark, &yardId, nullptr, false, koef, 1);
  fresh.release();
  // The last hold on the temporary definition goes here, so that it can be opened for write and
  // erased below.
  newObject.release();
  // The bar leaves the temporary definition before it goes: erasing a definition takes the bars naming it
  // along. A bar whose new shape could not be filed keeps the temporary one.
  if (reference && !yardId.isNull()) PointBarAtYard(reference, yardId, oldId);
  if (reference && reference->getBarDefinitionId() == newId) return;
  // An edit that matched a mark already in the drawing points at that mark: it and its bars stay.
  OdDbObjectPtr temporary;
  if (madeByEdit && newId.openObject(temporary, OdDb::kForWrite) == eOk) temporary->erase();
  if (yardId.isNull() || !reference) return;
  OdGeMatrix3d scratch;
  reference->alignRefByMatrix(placement, nullptr, &scratch);
}

// Moves a bar to another yard and takes it off the count of the one it leaves. The bar is pointed
// away first, because the old yard may be erased in the second step and would take along the bars
// still naming it.
void PointBarAtYard(YlRcBarReference* bar, OdDbObjectId yardId, OdDbObjectId leftId) {
  if (!bar) return;
  bar->setBarDefinitionId(yardId, false);
  // A bar that stays with its yard must not lower the count.
  if (leftId == yardId) return;
  OdDbObjectPtr object;
  if (leftId.isNull() || leftId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarYardDefinition* left = dynamic_cast<const YlRcBarYardDefinition*>(object.get());
  if (!left) return;
  const OdDbObjectId baseId = left->resolvedBaseId();
  object.release();
  YlRcBarBaseDefinitionPtr base = openBase(baseId, OdDb::kForWrite);
  // A count of 3 becomes 2. At 1 the yard is erased, unless other live bars still name it: with
  // two of them the count is set to 2 and the yard stays.
  if (!base.isNull()) base->removeYardBar(leftId, bar->objectId());
}

// Equal ids mean the edit gave no new definition, so there is nothing to refile. The old placement
// matrix is applied to the bar within RefileYardDefinition.
void ApplyDefinitionBaseMatrix(OdDbObjectId newId, OdDbObjectId oldId, YlRcBarReference* reference, bool madeByEdit) {
  if (newId == oldId) return;
  RefileYardDefinition(newId, oldId, reference, madeByEdit);
}
