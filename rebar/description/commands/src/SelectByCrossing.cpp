/*
 * Asks the user for a point and turns what lies under it into object ids, markers and a pick point
 * for the calling command. A jig reads the click, keyword, number or text, a small crossing window
 * around the click collects the entities, and class tests and an optional filter thin them out. In
 * bar list mode each remaining cut or reference also gets a list item, and a dialog lets the user
 * choose when two or more are listed. Picks that find nothing usable are mostly explained on the
 * command line and asked again. Object snap is suspended during the drag and must be restored
 * afterwards.
 */
#include "SelectByCrossing.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "BarGeometry.h"
#include "BarSelection.h"
#include "CBubbleCreator.h"
#include "DbPoint.h"
#include "DescDialogExports.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHost.h"
#include "PvReoBarMessages.h"
#include "RxDictionary.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "win/module.h"
#include "win/text.h"

// The callers' wrappers pass their arguments on through this type.
static_assert(std::is_same_v<decltype(&SelectByCrossing), SelectByCrossingFunction>);

namespace {

constexpr int kTextRoom = 500;
// The prompt flags of the pick: other input, 3D points, no echo of a cancel, empty input.
constexpr int kPickInputFlags = 2182;
constexpr int16_t kSnapOff = 16384;

void copyText(const char16_t* source, char16_t* destination, int room) {
  // The loop stops one short of room to leave space for the terminator; a null source gives an
  // empty text.
  int n = 0;
  for (; source && source[n] && n < room - 1; ++n) destination[n] = source[n];
  destination[n] = 0;
}

// The jig of one pick: nothing is dragged but the cursor; a click, a keyword, a number or a text ends it.
class RCSelAcrossPtJig : public OvEdJig {
public:
  explicit RCSelAcrossPtJig(bool numberMode) : numberMode(numberMode), point(OdDbPoint::createObject()) {
    // Enter ends the pick as an empty input, although the controls take no null response.
    setEnterAnswersNull(true);
  }

  DragStatus sampler() override {
    setUserInputControls(static_cast<UserInputControls>(ConvertJigInputControls(kPickInputFlags)));
    if (keywords[0]) setKeywordList(keywords);
    DragStatus status = acquirePoint(acquired);
    if (status == kCancel) {
      outcome = PickOutcome::kCancelled;
      return kCancel;
    }
    // The outcome is recorded here because the caller reads it from the jig after the drag; a
    // plain click records none and keeps the value set before the drag.
    if (status == kNull) outcome = PickOutcome::kEmpty;
    if (status == kNormal) {
      if (acquired.isEqualTo(lastPoint)) return kNoChange;
      lastPoint = acquired;
    }
    // Statuses 1 to 30 are one-based positions in the keyword list, so the word is looked up in
    // the very list handed to the host above.
    if (status >= 1 && status <= 30) {
      GetKeywordAt(status, keywords, resultText);
      outcome = PickOutcome::kKeyword;
      return status;
    }
    // The host hands the text typed for this input with its answer; a click or an empty input has none.
    const char16_t* typed = status == kOther ? otherInput() : u"";
    if (!typed || !typed[0]) return kNoChange;
    copyText(typed, resultText, kTextRoom);
    // Typed text is a text whatever it starts with (marks like "Y1"); a number only when it reads as one.
    const bool digit = typed[0] >= u'0' && typed[0] <= u'9';
    // In number mode "12" is a number, while "Y1", "-5" and "0" are texts: the first two do not
    // start with a digit and the last has the value 0.
    outcome = digit && numberMode && MarkTextValue(typed) != 0 ? PickOutcome::kNumber : PickOutcome::kText;
    return status;
  }
  bool update() override { return true; }
  OdDbEntity* entity() const override { return point.get(); }

  OdGePoint3d lastPoint;
  char16_t resultText[kTextRoom] = {};
  char16_t keywords[kTextRoom] = {};
  PickOutcome outcome = PickOutcome::kCancelled;
  OdGePoint3d acquired;
  bool numberMode;

private:
  OdSmartPtr<OdDbPoint> point;
};

OdRxClass* registeredClass(const char16_t* name) {
  OdRxDictionaryPtr classes = odrxClassDictionary();
  // A name that is not registered gives null, which isOf below answers with false instead of
  // dereferencing it.
  return classes.isNull() ? nullptr : OdRxClass::cast(classes->getAt(OdString(name)).get()).get();
}

bool isOf(const OdDbObject* object, OdRxClass* cls) { return cls && object->isKindOf(cls); }

// One object taken at the pick: its id, its marker and, in bar list mode, its item.
struct Candidate {
  OdDbObjectId id;
  int32_t marker = 0;
  // Borrowed from the items array, which owns it; the pointer serves to find the candidate again
  // after the dialog.
  BarListItem* item = nullptr;
};

// The selection set's first marker of the entry at the position (the first entry when the list is
// shorter); 0 when the entry has none. The host's set is made once per pick: making it draws every entity
// it holds to find its markers.
int32_t markerAt(const OvEdSelectionSetPtr& host, int64_t position) {
  if (host.isNull() || host->entries().empty()) return 0;
  const auto& entries = host->entries();
  const OvEdSelectionEntry& entry = position < int64_t(entries.size()) ? entries[size_t(position)] : entries[0];
  return entry.markers.empty() ? 0 : static_cast<int32_t>(entry.markers[0]);
}

bool readVar(const char16_t* name, sds_resbuf& value) { return sds_getvar(name, &value) == RTNORM; }

}  // namespace

// The index counts from 1. For "Yes No All" and 2 it writes "No" and returns 2; past the last word
// it leaves out empty and returns 0. The copy is not bounded, so out must have room for the
// longest keyword.
int32_t GetKeywordAt(int32_t index, const char16_t* keywords, char16_t* out) {
  int32_t count = 0, length = 0;
  out[0] = 0;
  for (const char16_t* p = keywords; p && *p;) {
    while (*p == u' ') ++p;
    if (!*p) break;
    const char16_t* start = p;
    while (*p && *p != u' ') ++p;
    if (++count == index) {
      length = static_cast<int32_t>(p - start);
      for (int32_t i = 0; i < length; ++i) out[i] = start[i];
      out[length] = 0;
      break;
    }
  }
  return length;
}

void SuppressObjectSnap(sds_resbuf& saved) {
  // Cleared first so that a failed read leaves restype at 0, which RestoreObjectSnap takes as
  // nothing to restore.
  saved = sds_resbuf{};
  if (!readVar(u"OSMODE", saved)) return;
  sds_resbuf off = saved;
  // Setting this bit of OSMODE switches the running snaps off but keeps the chosen modes: 4133
  // becomes 20517.
  off.resval.rint = static_cast<int16_t>(saved.resval.rint | kSnapOff);
  sds_setvar(u"OSMODE", &off);
}

void RestoreObjectSnap(const sds_resbuf& saved) {
  // When the bit was already set before the pick, the user had snaps off, and they stay off.
  if (saved.restype != RTSHORT || (saved.resval.rint & kSnapOff)) return;
  sds_resbuf current{};
  if (!readVar(u"OSMODE", current)) return;
  // The bit is cleared in the current value rather than writing the saved one back, so snap modes
  // changed during the pick survive.
  current.resval.rint = static_cast<int16_t>(current.resval.rint & ~kSnapOff);
  sds_setvar(u"OSMODE", &current);
}

PickOutcome PickAcrossPoint(const char16_t* prompt, const char16_t* keywords, int32_t* number, OdGePoint3d& point,
                            char16_t* text) {
  RCSelAcrossPtJig jig(number != nullptr);
  copyText(keywords, jig.keywords, kTextRoom);
  sds_resbuf snaps;
  SuppressObjectSnap(snaps);
  jig.setDispPrompt(prompt ? prompt : u"");
  // A click sets no outcome in the sampler, so the point is assumed before the drag and the other
  // kinds of input overwrite it.
  jig.outcome = PickOutcome::kPoint;
  if (jig.drag() == OvEdJig::kCancel) jig.outcome = PickOutcome::kCancelled;
  // Nothing returns between suppressing and restoring, so a cancelled drag gets its snaps back as
  // well.
  RestoreObjectSnap(snaps);
  point = jig.lastPoint;
  const int32_t value = MarkTextValue(jig.resultText);
  // The caller's number changes for a positive value alone; otherwise it keeps what it held.
  if (value > 0 && number) *number = value;
  // The text buffer of the caller must hold kTextRoom characters, since that is the bound of the
  // copy.
  if (text && (jig.outcome == PickOutcome::kKeyword || jig.outcome == PickOutcome::kText))
    copyText(jig.resultText, text, kTextRoom);
  return jig.outcome;
}

// Reads the leading whole number of a text: " -12a" gives -12, and null, an empty text or "Y1"
// give 0.
int32_t MarkTextValue(const char16_t* text) {
  if (!text) return 0;
  while (*text == u' ' || *text == u'\t') ++text;
  const bool negative = *text == u'-';
  if (*text == u'-' || *text == u'+') ++text;
  int64_t value = 0;
  // The loop ends once the value passes INT32_MAX, so the 64-bit sum cannot overflow however many
  // digits follow.
  for (; *text >= u'0' && *text <= u'9' && value <= INT32_MAX; ++text) value = value * 10 + (*text - u'0');
  // Oversized numbers are clamped: 99999999999 gives 2147483647, and with a minus sign
  // -2147483648.
  if (value > INT32_MAX) value = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
  return static_cast<int32_t>(negative ? -value : value);
}

// Replaces a yard definition by its base, in place, so the caller's pointer may refer to another
// object afterwards. A null pointer or an object of another class ends in eNotThatKindOfClass.
OdResult OpenMarkDefinition(OdDbObjectPtr& definition) {
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition).get()) {
    // A yard no base lists (U of its join) is a mark of its own.
    const OdDbObjectId base = yard->resolvedBaseId();
    if (!base.isNull())
      if (const OdResult status = base.openObject(definition, OdDb::kForRead, true); status != eOk) return status;
  }
  return YlRcBarDefinition::cast(definition).isNull() ? eNotThatKindOfClass : eOk;
}

// Returns 0 with a new item that the caller must delete; any other result leaves item null.
// kFailed means the object cannot be listed, whereas other codes come from opening or casting the
// definition, and SelectByCrossing treats the two differently.
int32_t GetBarListItem(const OdDbObject* object, BarListItem*& item) {
  item = nullptr;
  OdDbObjectId definitionId;
  bool fromCut = false;
  int32_t orientation = 2;
  if (isOf(object, registeredClass(u"YlRcBarCut"))) {
    const auto* cut = static_cast<const YlRcBarCut*>(object);
    int32_t code = 0;
    if (!GetRowCutOrientation(code, cut) || code < 1 || code > 5) return CrossingResult::kFailed;
    // Codes 2 and 5 become orientation 1, codes 1 and 4 become 0, and code 3 becomes 2.
    orientation = code == 2 || code == 5 ? 1 : code == 1 || code == 4 ? 0 : 2;
    definitionId = cut->getDefId();
    fromCut = true;
  } else if (isOf(object, registeredClass(u"YlRcBarReference"))) {
    const auto* reference = static_cast<const YlRcBarReference*>(object);
    OdGeMatrix3d placement;
    reference->getMatrix(0, placement);
    const OdGeVector3d z = placement * OdGeVector3d::kZAxis;
    const sds_point up = {0, 0, 1};
    sds_point ucsZ = {0, 0, 1};
    ovdbUcs2Wcs(up, ucsZ, true);
    const OdGeVector3d userZ(ucsZ[0], ucsZ[1], ucsZ[2]);
    // The reference is judged against the Z axis of the user's coordinate system: a bar Z parallel
    // to it gives 1, perpendicular gives 0, anything oblique 2.
    orientation = z.isParallelTo(userZ) ? 1 : z.isPerpendicularTo(userZ) ? 0 : 2;
    definitionId = reference->getBarDefinitionId();
  } else {
    return CrossingResult::kFailed;
  }
  // A cut still shows the bars of an erased definition; a reference does not.
  OdDbObjectPtr opened;
  OdResult status = definitionId.openObject(opened, OdDb::kForRead, fromCut);
  if (status != eOk) return status;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(opened).get();
  if (!definition) return eNotThatKindOfClass;
  // Held by the smart pointer until the mark is read, so the early return below does not leak it.
  std::unique_ptr<BarListItem> built(new BarListItem);
  built->orientation = orientation;
  built->setMaterial(definition->getBarMaterial());
  built->setName(definition->getName());
  built->diameter = definition->getBarDiameter();
  built->length = definition->getLength(true, true, false, 0);
  if (fromCut) {
    // Values of a cut are multiplied by 1000, so a diameter of 0.012 is listed as 12; values of a
    // reference go through the unit conversion instead.
    built->diameter *= 1000;
    built->length *= 1000;
  } else {
    UnitsAndInputs units;
    units.rozmerProNacteni(&built->diameter, nullptr, -1, 0);
    units.rozmerProNacteni(&built->length, nullptr, -1, 0);
  }
  // This may swap opened for the base, so definition must not be used from here on. Name, material
  // and sizes thus come from the definition itself, and the mark from its base.
  if ((status = OpenMarkDefinition(opened)) != eOk) return status;
  built->mark = MarkTextValue(YlRcBarDefinition::cast(opened)->getNrItem());
  item = built.release();
  return 0;
}

bool IsMarkInBarList(int32_t mark, const OdArray<BarListItem*>& items) {
  for (const BarListItem* item : items)
    if (item && item->mark == mark) return true;
  return false;
}

// Returns the dialog's answer, or -1 after a message when the library or its export is missing.
// The items stay the caller's, and chosen receives an index into them.
int32_t CallBarSelectDialog(OdArray<BarListItem*>& items, int32_t& chosen) {
  HMODULE library = LoadLibraryW(kDescDialogLibrary);
  if (!library) {
    ShowMessageById(5068, 16);
    return -1;
  }
  auto dialog = reinterpret_cast<BarSelectDialogFunction>(GetProcAddress(library, "BarSelectDialog"));
  if (!dialog) {
    ShowMessageById(5024, 16);
    FreeLibrary(library);
    return -1;
  }
  void* owner = nullptr;
  sds_getmainhwnd(&owner);
  const int32_t result = dialog(static_cast<HWND>(owner), items.asArrayPtr(), static_cast<int32_t>(items.size()), &chosen);
  FreeLibrary(library);
  // Just the low byte counts and it is sign-extended, so 255 comes back as -1.
  return static_cast<int8_t>(result & 0xFF);
}

namespace {
std::u16string neededKinds(const OdRxClass* wanted, const OdArray<OdRxClass*>* others) {
  std::u16string needed = wanted ? wanted->name().c_str() : u"";
  for (unsigned k = 0; others && k < others->size(); ++k)
    if ((*others)[k]) needed += u" or a " + std::u16string((*others)[k]->name().c_str());
  return needed;
}
void tellRefusedKind(const OdRxClass* picked, const OdRxClass* wanted, const OdArray<OdRxClass*>* others) {
  ovPrintf(u"\n-> A %s cannot be picked here: pick a %s.", picked->name().c_str(), neededKinds(wanted, others).c_str());
}
// The other picks the prompt asks again after: typed text, a spot with nothing, cuts whose bars cannot be
// listed (a row cut that shows its bars neither across nor lengthwise).
void tellTypedText(const OdRxClass* wanted, const OdArray<OdRxClass*>* others) {
  ovPrintf(u"\n-> That is no pick: pick a %s.", neededKinds(wanted, others).c_str());
}
void tellNothingThere(const OdRxClass* wanted, const OdArray<OdRxClass*>* others) {
  ovPrintf(u"\n-> Nothing to pick there: pick a %s.", neededKinds(wanted, others).c_str());
}
void tellNoBarListed(const OdRxClass* wanted) {
  const std::u16string kind = wanted ? wanted->name().c_str() : u"";
  ovPrintf(u"\n-> The bars of that %s cannot be described here: pick a %s that shows them across or lengthwise.",
           kind.c_str(), kind.c_str());
}
}  // namespace

int32_t SelectByCrossing(const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* pickPoint,
                         bool (*filter)(OdDbEntity*, void*), void* filterData, int32_t barList, OdRxClass* objectClass,
                         int32_t, int32_t keepSameMarks, OdArray<OdRxClass*>* otherClasses, const char16_t* keywords,
                         char16_t* inputText, OdArray<int32_t>* markers, int32_t returnText, int32_t* number,
                         int32_t descriptionsOnly) {
  std::vector<Candidate> candidates;
  OdArray<BarListItem*> items;
  auto dropItems = [&] {
    for (BarListItem* item : items) delete item;
    items.clear();
  };
  // Never set back to true: one object of another class in any round keeps the kNoBar answer after
  // the loop from being given.
  bool allOfClass = true;
  sds_point ucs = {0, 0, 0};
  OdRxClass* refusedClass = nullptr;

  // An item enters the list only together with its candidate, and a candidate ends this loop. So
  // items is empty at the start of each round, and the returns inside have nothing to free.
  for (;;) {
    OdGePoint3d picked;
    refusedClass = nullptr;
    PickOutcome outcome;
    for (;;) {
      outcome = PickAcrossPoint(prompt, keywords, number, picked, inputText);
      // Typed text ends the pick only for callers that asked for it; for the others it is
      // explained and the prompt comes again.
      if (outcome != PickOutcome::kText || returnText) break;
      tellTypedText(objectClass, otherClasses);
    }
    switch (outcome) {
      case PickOutcome::kCancelled: return CrossingResult::kCancelled;
      case PickOutcome::kEmpty:
        return descriptionsOnly != 0 ? CrossingResult::kEmptyDescription : CrossingResult::kEmpty;
      case PickOutcome::kKeyword:
      case PickOutcome::kText: return CrossingResult::kText;
      case PickOutcome::kNumber: return CrossingResult::kNumber;
      case PickOutcome::kPoint: break;
      default: return CrossingResult::kEmpty;
    }

    const sds_point world = {picked.x, picked.y, picked.z};
    ovdbWcs2Ucs(world, ucs, false);
    sds_resbuf box{}, viewSize{}, screen{}, tile{};
    if (!readVar(u"PICKBOX", box) || !readVar(u"VIEWSIZE", viewSize) || !readVar(u"SCREENSIZE", screen))
      return CrossingResult::kFailed;
    // The pick box is in pixels, so it is scaled by view height over screen height: with a view
    // 1000 units high on 500 pixels, a box of 5 gives a half width of 10.
    double half = viewSize.resval.rreal * box.resval.rint / screen.resval.rpoint[1];
    // In a layout, where TILEMODE is 0, a fixed size replaces the one derived from the view.
    if (readVar(u"TILEMODE", tile) && tile.resval.rint == 0) half = 0.02 * UnitsAndInputs().getUnitFactor();

    const sds_point low = {ucs[0] - half, ucs[1] - half, ucs[2] - half};
    const sds_point high = {ucs[0] + half, ucs[1] + half, ucs[2] + half};
    sds_name set;
    if (sds_ssget(u"_C", low, high, nullptr, set) != RTNORM) {
      tellNothingThere(objectClass, otherClasses);
      continue;
    }
    int64_t length = 0;
    if (sds_sslength(set, &length) != RTNORM) {
      sds_ssfree(set);
      return CrossingResult::kFailed;
    }
    if (length == 0) {
      sds_ssfree(set);
      break;
    }
    OvEdSelectionSetPtr withMarkers;
    // The marker set is built only for callers that want markers; if that fails, markerAt answers
    // 0 for each entry and the pick goes on.
    if (markers && ovNameToSSet(set, withMarkers) != eOk) withMarkers = nullptr;
    for (int64_t i = 0; i < length; ++i) {
      sds_name entity;
      if (sds_ssname(set, i, entity) != RTNORM) continue;
      OdDbObjectId id;
      if (ovdbGetObjectId(id, entity) != eOk) {
        DebugTrace(u"Cannot get objectId from sds_name");
        continue;
      }
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      if (object.isNull()) continue;
      if (!isOf(object.get(), objectClass)) {
        allOfClass = false;
        bool other = false;
        for (unsigned k = 0; otherClasses && k < otherClasses->size() && !other; ++k)
          other = isOf(object.get(), (*otherClasses)[k]);
        // An object outside the wanted class may pass through the list of other classes, but with
        // descriptionsOnly above 0 it must be a YlShDescription too.
        if (!other || (descriptionsOnly > 0 && !isOf(object.get(), registeredClass(u"YlShDescription")))) {
          // The first refused class is remembered for the message, which appears only if the whole
          // round yields no candidate.
          if (!refusedClass) refusedClass = object->isA();
          continue;
        }
      }
      OdDbEntity* asEntity = OdDbEntity::cast(object).get();
      if (filter && (!asEntity || !filter(asEntity, filterData))) continue;
      Candidate candidate{id, markers ? markerAt(withMarkers, i) : 0, nullptr};
      if (barList != 0) {
        BarListItem* item = nullptr;
        const int32_t built = GetBarListItem(object.get(), item);
        if (built == 0) {
          // Unless the caller keeps equal marks, a second bar with a mark already listed is
          // dropped; its item is not in the array yet and so is deleted here.
          if (keepSameMarks == 0 && IsMarkInBarList(item->mark, items)) {
            delete item;
            continue;
          }
          items.append(item);
          candidate.item = item;
        } else if (built == CrossingResult::kFailed) {
          // An object that cannot be listed, such as a picked description, remains a candidate
          // without an item as long as no bar has been listed before it.
          if (!items.isEmpty()) continue;
        } else {
          DebugTrace(u"Error in GetBarListItem");
          continue;
        }
      }
      candidates.push_back(candidate);
    }
    // Freed before the loop can go round again, because every round makes a new selection set.
    sds_ssfree(set);
    if (!candidates.empty()) break;
    // A pick of the wrong kind says what the prompt needs rather than ask again without a word.
    if (refusedClass) tellRefusedKind(refusedClass, objectClass, otherClasses);
  }

  if (barList != 0 && items.isEmpty() && allOfClass) {
    // The callers ask again: the pick says first why it gave no bar.
    if (candidates.empty())
      tellNothingThere(objectClass, otherClasses);
    else
      tellNoBarListed(objectClass);
    return CrossingResult::kNoBar;
  }
  auto givePoint = [&] {
    if (!pickPoint) return;
    // The pick is dropped onto the XY plane of the user's coordinate system: (3,4,7) there becomes
    // (3,4,0) before it is turned back to world coordinates.
    const sds_point flat = {ucs[0], ucs[1], 0};
    sds_point world;
    ovdbUcs2Wcs(flat, world, false);
    pickPoint->set(world[0], world[1], world[2]);
  };
  // With fewer than two listed bars there is nothing to choose, so all candidates are returned and
  // no dialog opens.
  if (barList == 0 || items.size() < 2) {
    dropItems();
    if (ids) {
      ids->clear();
      for (const Candidate& c : candidates) ids->append(c.id);
    }
    // Markers are appended without clearing the caller's array, unlike ids, and only the first
    // candidate gives one.
    if (markers && !candidates.empty()) markers->append(candidates.front().marker);
    givePoint();
    return CrossingResult::kDone;
  }
  int32_t chosen = -1;
  const int32_t answer = CallBarSelectDialog(items, chosen);
  // The index from the dialog is checked against the list, so the initial -1 or a value out of
  // range picks nothing.
  const BarListItem* picked = chosen >= 0 && chosen < int32_t(items.size()) ? items[unsigned(chosen)] : nullptr;
  const Candidate* choice = nullptr;
  for (const Candidate& c : candidates)
    if (picked && c.item == picked) choice = &c;
  // The items may go only now, after the search by pointer; choice points into candidates and
  // stays valid.
  dropItems();
  if (answer == 1 && choice) {
    if (ids) {
      ids->clear();
      ids->append(choice->id);
    }
    if (markers) markers->append(choice->marker);
    givePoint();
    return CrossingResult::kDone;
  }
  // An answer of 0 means the user left the list; everything else, including -1 for a library that
  // did not load, is a failure.
  return answer == 0 ? CrossingResult::kListCancelled : CrossingResult::kFailed;
}
