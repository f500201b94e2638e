/*
 * Moves bars from their definition to another one chosen in a dialog that sits in a separately
 * loaded library. The command takes the old mark from the first bar it is given, gathers further
 * bars of the same definition, and hands the dialog callbacks that list, pick and check marks. The
 * dialog answers with a target mark and a matrix, which is combined with the base matrices of both
 * definitions before RelayReferences gets the bars. The tests for free-length, yard and base
 * definitions are shared by the command and the callbacks.
 */
#include "ItemRelaying.h"

#include <string>

#include "BarSelection.h"
#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "LoadTextById.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "ReplaceAllItems.h"
#include "SummaryServices.h"
#include "sds.h"
#include "win/module.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarYardDefinition.h"

// Follows a bar, a bar cut or a summary to its definition id; other objects, and ones that do not
// open, give a null id. The raw cast results point into the object held by opened, so they are
// usable only while it is in scope.
OdDbObjectId ResolveBarDefinition(const OdDbObjectId& object) {
  OdDbObjectPtr opened;
  if (object.isNull() || object.openObject(opened, OdDb::kForRead) != eOk) return OdDbObjectId();
  if (const YlRcBarReference* bar = YlRcBarReference::cast(opened).get()) return bar->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(opened).get()) return cut->getDefId();
  if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(opened).get()) return scheme->getBarDefId();
  return OdDbObjectId();
}

// A definition that does not open counts as true, so callers turn it away just like a yard or base
// definition.
bool IsYardOrBaseDefinition(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  if (def.openStatus() != eOk) return true;
  return def.object()->isKindOf(YlRcBarYardDefinition::desc()) || def.object()->isKindOf(YlRcBarBaseDefinition::desc());
}

// Callback for the dialog: the buffer must hold kRelayMarkBuffer characters. It is emptied first,
// so a cancelled pick, a refused definition or a missing mark all leave an empty string.
void PickRelayMark(char16_t* mark) {
  if (!mark) return;
  mark[0] = 0;
  OdArray<OdRxClass*> classes;
  classes.append(YlRcBarCut::desc());
  // Whole summaries can be picked here because a definition is enough to read a mark; the command
  // itself needs a bar reference and accepts summary cuts instead.
  classes.append(YlRcBarSummary::desc());
  OdDbObjectIdArray ids;
  char16_t prompt[300] = {};
  LoadTextById(5938, prompt, 300);
  const int32_t status = CallSelectByCrossing(prompt, &ids, nullptr, nullptr, nullptr, 1, YlRcBarReference::desc(), 1, 0,
                                              &classes, nullptr, nullptr, nullptr, 0, nullptr, 0);
  if (status != 0 || ids.isEmpty()) return;
  // Only the first picked object counts. One that leads to no definition gives a null id, which
  // the next test refuses with message 5944.
  const OdDbObjectId definition = ResolveBarDefinition(ids[0]);
  if (IsYardOrBaseDefinition(definition)) {
    CallMsgBoxById(5944, 48);
    return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  const OdChar* nr = def.openStatus() == eOk ? def.object()->getNrItem() : nullptr;
  if (!nr) return;
  // The dialog's buffer is fixed: a longer mark is cut, never written past it.
  int n = 0;
  // The bound keeps one element free for the terminator, so at most kRelayMarkBuffer - 1
  // characters are copied.
  for (; n < kRelayMarkBuffer - 1 && nr[n]; ++n) mark[n] = nr[n];
  mark[n] = 0;
}

// Works in two modes. With take set it writes the bar's definition to the caller; without it the
// definition is an input, and a bar of another definition yields a null id. Cuts are traced to the
// bar they belong to, so the result is a bar reference or null.
OdDbObjectId ResolveBarReference(const OdDbObjectId& object, OdDbObjectId& definition, bool take) {
  OdDbObjectPtr opened;
  if (object.isNull() || object.openObject(opened, OdDb::kForRead) != eOk) return OdDbObjectId();
  OdDbObjectId reference;
  if (YlRcBarReference::cast(opened).get())
    reference = object;
  else if (const YlRcBarCut* cut = YlRcBarCut::cast(opened).get())
    reference = cut->getRefId();
  else if (const YlRcBarSummaryCut* scheme = YlRcBarSummaryCut::cast(opened).get())
    reference = scheme->getRfrId();
  else
    return OdDbObjectId();
  PvReoDbObjectPointer<YlRcBarReference> bar(reference, OdDb::kForRead);
  if (bar.openStatus() != eOk) return OdDbObjectId();
  if (take) {
    definition = bar.object()->getBarDefinitionId();
    return reference;
  }
  return bar.object()->getBarDefinitionId() == definition ? reference : OdDbObjectId();
}

// True also when the definition does not open. CheckRelayMark and the command ask this before the
// yard and base test, so such a definition is reported with message 5940.
bool IsFreeLengthDefinition(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  return def.openStatus() != eOk || def.object()->isFreeLengthItem();
}

bool EnumerateRelayMarks(RelayMarkSink add) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return false;
  OdDbObjectPtr named;
  if (db->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) != eOk || !OdDbDictionary::cast(named).get())
    return false;
  const OdDbObjectId dictionaryId = OdDbDictionary::cast(named)->getAt(YlRcBarDefinition::m_barDefDictName);
  OdDbObjectPtr opened;
  // A drawing without a bar definition dictionary has no marks to list, which counts as success
  // rather than as an error.
  if (dictionaryId.isNull() || dictionaryId.openObject(opened, OdDb::kForRead) != eOk) return true;
  const OdDbDictionary* dictionary = OdDbDictionary::cast(opened).get();
  if (!dictionary) return true;
  bool lastOpened = true;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    PvReoDbObjectPointer<YlRcBarDefinition> def(it->objectId(), OdDb::kForRead);
    lastOpened = def.openStatus() == eOk;
    if (!lastOpened) continue;
    const YlRcBarDefinition* d = def.object();
    // Leaves out the kinds that CheckRelayMark refuses, so the dialog is not offered a mark it
    // would then have to reject.
    if (d->isKindOf(YlRcBarYardDefinition::desc()) || d->isKindOf(YlRcBarBaseDefinition::desc()) ||
        d->isFreeLengthItem())
      continue;
    if (add) add(d->getNrItem(), 0, 0, d->isKindOf(YlRcBarDefinitionSpatial::desc()) ? 1 : 0);
  }
  return lastOpened;
}

// Returns 0 for an acceptable mark and 1 for a refused one. A null or unknown mark is refused
// silently; a free-length, yard or base definition also brings up a message.
int32_t CheckRelayMark(const char16_t* mark) {
  OdDbObjectId definition;
  if (!mark || GetBarDefinitionIdByName(mark, definition) != 0 || definition.isNull()) return 1;
  if (IsFreeLengthDefinition(definition)) {
    CallMsgBoxById(5940, 48);
    return 1;
  }
  if (IsYardOrBaseDefinition(definition)) {
    CallMsgBoxById(5944, 48);
    return 1;
  }
  return 0;
}

namespace {

constexpr char16_t kDialogLibrary[] = u"PvReoBarSummary.dll";
constexpr int kError = 16;

using RelayDialog = int32_t (*)(HWND, const char16_t*, bool (*)(RelayMarkSink), void (*)(char16_t*),
                                int32_t (*)(const char16_t*), char16_t*, char16_t*, OdGeMatrix3d*);

// A definition's base matrix for relaying: a planar bar's is kept in its drawing plane.
OdGeMatrix3d RelayBase(const YlRcBarDefinition* definition) {
  OdGeMatrix3d m = definition->getBaseMatrix();
  if (!definition->isKindOf(YlRcBarDefinitionSpatial::desc())) {
    // Clears the terms that mix Z with X and Y, leaving the third row as 0, 0, 1 and the Z offset.
    // With an offset of 2, a point at height 5 lands at 7 whatever its X and Y.
    m(2, 0) = m(2, 1) = m(1, 2) = m(0, 2) = 0.0;
    m(2, 2) = 1.0;
  }
  return m;
}

std::u16string Prompt(int32_t id) {
  char16_t text[300] = {};
  LoadTextById(id, text, 300);
  return u"\n" + std::u16string(text);
}

// The bars, bar cuts and scheme cuts of the pick-first set.
void CollectPreselected(OdDbObjectIdArray& collected) {
  sds_name set = {0, 0};
  // Without a pick-first set nothing was allocated, so this exit has no set to free.
  if (sds_ssget(u"_I", nullptr, nullptr, nullptr, set) != RTNORM) return;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity = {0, 0};
    OdDbObjectId id;
    if (sds_ssname(set, i, entity) != RTNORM || ovdbGetObjectId(id, entity) != eOk) continue;
    PvReoDbObjectPointer<YlRcEntity> object(id, OdDb::kForRead);
    if (object.openStatus() != eOk) continue;
    // The same three kinds that ResolveBarReference can trace to a bar.
    if (object.object()->isKindOf(YlRcBarReference::desc()) || object.object()->isKindOf(YlRcBarCut::desc()) ||
        object.object()->isKindOf(YlRcBarSummaryCut::desc()))
      collected.append(id);
  }
  sds_ssfree(set);
  // Taken: the further selection reads its own bars back, not the pick-first set again.
  sds_sssetfirst(nullptr, nullptr);
}

}  // namespace

void ItemRelaying_cmd() {
  try {
    const std::u16string firstPrompt = Prompt(5938), furtherPrompt = Prompt(5939);
    OdArray<OdRxClass*> classes;
    classes.append(YlRcBarCut::desc());
    classes.append(YlRcBarSummaryCut::desc());
    OdDbObjectIdArray collected;
    CollectPreselected(collected);
    int32_t status = 0;
    // The user is asked only when the pick-first set held no usable object; otherwise status keeps
    // its 0 and the test below passes.
    if (collected.isEmpty())
      status = CallSelectByCrossing(firstPrompt.c_str(), &collected, nullptr, nullptr, nullptr, 1,
                                    YlRcBarReference::desc(), 1, 0, &classes, nullptr, nullptr, nullptr, 0, nullptr, 0);
    OdArray<OdDbObjectId> references;
    OdDbObjectId oldDefinition;
    if (status == 0 && !collected.isEmpty()) {
      // The first bar decides the mark.
      const OdDbObjectId first = ResolveBarReference(collected[0], oldDefinition, true);
      if (!first.isNull()) references.append(first);
    }
    // Covers a cancelled selection, an empty one and a first object that leads to no bar.
    if (references.isEmpty()) return;
    if (IsFreeLengthDefinition(oldDefinition)) {
      CallMsgBoxById(5940, kError);
      return;
    }
    if (IsYardOrBaseDefinition(oldDefinition)) {
      CallMsgBoxById(5944, kError);
      return;
    }
    std::u16string mark;
    OdGeMatrix3d p;
    {
      // The block limits how long the definition is held open for reading; mark and p are copies
      // that outlive it.
      PvReoDbObjectPointer<YlRcBarDefinition> def(oldDefinition, OdDb::kForRead);
      if (def.openStatus() != eOk) return;
      if (const OdChar* nr = def.object()->getNrItem()) mark = nr;
      p = RelayBase(def.object());
    }
    if (mark.empty()) return;

    // Further bars of the same mark.
    const char16_t* prompts[2] = {furtherPrompt.c_str(), u"\n "};
    sds_name set = {0, 0};
    // Ending this selection without a result is not an error: the command goes on with the first
    // bar alone.
    if (sds_ssget(u"_:$", prompts, nullptr, nullptr, set) == RTNORM) {
      OdDbObjectIdArray selected;
      GetPickfirstOrPreviousIds(selected);
      for (const OdDbObjectId& id : selected) {
        OdDbObjectId definition = oldDefinition;
        const OdDbObjectId reference = ResolveBarReference(id, definition, false);
        // A bar and its cuts resolve to the same reference. Picking a bar together with two of its
        // cuts gives three ids but one entry, so the bar is relaid once.
        if (!reference.isNull() && !references.contains(reference)) references.append(reference);
      }
      sds_ssfree(set);
    }

    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (!library) {
      CallMsgBoxByIdWithName(5640, kError, kDialogLibrary);
      return;
    }
    int32_t answer = 0;
    char16_t target[kRelayMarkBuffer] = {}, second[kRelayMarkBuffer] = {};
    OdGeMatrix3d d;
    if (const auto dialog = GetProcAs<RelayDialog>(library, "showDlgItemRelaying")) {
      void* window = nullptr;
      sds_getmainhwnd(&window);
      // The library has to stay loaded until this call returns, since the dialog's code runs from
      // it; target and d are buffers of this function and remain usable after FreeLibrary.
      answer = dialog(static_cast<HWND>(window), mark.c_str(), &EnumerateRelayMarks, &PickRelayMark,
                      &CheckRelayMark, target, second, &d);
      d(2, 3) = 0.0;  // the bars stay in their plane
    } else {
      CallMsgBoxByIdWithName(5930, kError, kDialogLibrary);
    }
    FreeLibrary(library);
    // The answer is still 0 when the entry point was not found, so that case ends here too, after
    // its message.
    if (answer != 1) return;

    OdDbObjectId newDefinition;
    if (GetBarDefinitionIdByName(target, newDefinition) != 0) return;
    OdGeMatrix3d q;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> def(newDefinition, OdDb::kForRead);
      if (def.openStatus() != eOk) return;
      q = RelayBase(def.object());
    }
    OdGeMatrix3d inverseP;
    SafeInverse(inverseP, p, OdGeTol(1e-10));
    // Read from right to left: the new base, the dialog's matrix, then the inverse of the old
    // base. The product r satisfies p * r = d * q. With pure X shifts of 10 for p, 3 for d and 4
    // for q, r shifts by -3, and 10 - 3 equals 3 + 4.
    RelayReferences(references, inverseP * d * q, newDefinition, oldDefinition);
  } catch (const OdError&) {
    // a command called by name: a kit error ends it, the drawing as the last step left it
  }
}
