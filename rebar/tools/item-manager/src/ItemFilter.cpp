// The window's filter: the process-wide state, the choices kept in the drawing and the test every query
// puts a definition to.
#include <algorithm>

#include "CallFunctions.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbDatabase.h"
#include "DefinitionFactory.h"
#include "YlRcBarItems.h"
#include "ItemManagerInternal.h"
#include "ModelSpaceIterator.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcIMFilterData.h"
#include "win/text.h"

namespace {

using Strings = std::vector<std::u16string>;

// Compares without regard to case, so "Wall" is found in a list that holds "WALL"; an empty list
// contains nothing.
bool containsNoCase(const Strings& list, const std::u16string& text) {
  return std::any_of(list.begin(), list.end(), [&](const std::u16string& s) { return win::compareNoCase(s, text) == 0; });
}
// The same test on a list kept in the drawing, whose untyped entries are read as zero-terminated
// UTF-16 strings.
bool containsNoCase(const OdArray<void*>& list, const std::u16string& text) {
  return std::any_of(list.begin(), list.end(), [&](void* s) {
    return win::compareNoCase(static_cast<const char16_t*>(s), text.c_str()) == 0;
  });
}
// The first spelling met is the one kept: "Wall" followed by "WALL" leaves only "Wall" to be
// offered.
void appendOnce(Strings& list, const std::u16string& text) {
  if (!containsNoCase(list, text)) list.push_back(text);
}

// The shape name as the window offers it: a catalogue name "TT2..." without its data after ';', any other
// name whole.
std::u16string offeredShapeName(const char16_t* name) {
  const std::u16string whole = name ? name : u"";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "TT2A;5" becomes "TT2A", while "A;5" stays whole.
  if (whole.rfind(u"TT2", 0) == 0) return CutAt(whole.c_str(), u';');
  return whole;
}

// What the current drawing has to offer, each list free of duplicates that differ only in case.
struct Candidates {
  Strings elements, materials, names;
};

// Element names come from the formwork objects in model space, materials and shape names from the
// definitions of the used marks. It fails only when the marks cannot be collected; an object that
// does not open is passed over.
bool collectFilterCandidates(Candidates& c) {
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    // A failed id ends the model space scan but not the collection: the names gathered so far stay
    // and the marks are still read.
    if (it.getObjectId(id, false) != 0) break;
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForRead);
    // A formwork already open for write or undo refuses a read open, so its name is fetched
    // through a notify open; otherwise it would be missing from the list.
    if (formwork.openStatus() == eWasOpenForWrite || formwork.openStatus() == eWasOpenForUndo) {
      if (YlRcFormwork* open = YlRcFormwork::cast(id.openObject(OdDb::kForNotify)).get())
        appendOnce(c.elements, open->getName() ? open->getName() : u"");
      continue;
    }
    if (formwork.openStatus() == eOk) appendOnce(c.elements, formwork.object()->getName() ? formwork.object()->getName() : u"");
  }
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  for (int32_t mark : marks) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(DefinitionOfMark(mark), OdDb::kForRead);
    if (definition.openStatus() != eOk) continue;
    appendOnce(c.materials, CutAt(definition.object()->getBarMaterial(), u','));
    appendOnce(c.names, offeredShapeName(definition.object()->getName()));
  }
  return true;
}

// With shared counts the answer is looked up there; without them the bars are counted for this one
// definition, and a failed count is taken as not placed.
bool hasPlacedBars(YlRcBarDefinition* definition, FilterCounts* counts) {
  if (counts) return counts->get().of(definition) > 0;
  int32_t count = 0;
  return GetBarInsertCount(definition, &count) && count > 0;
}

}  // namespace

// Only the switches go back to "let everything through"; the chosen lists and the threshold keep
// their values. For diameters the off state is true, not false.
void ItemFilterState::reset() {
  elementFilterActive = placementFilterActive = materialFilterActive = nameFilterActive = false;
  allDiameters = true;
}

// The text before the first delimiter: "ab,cd" cut at ',' gives "ab". Without a delimiter the
// whole text returns, and null gives an empty string.
std::u16string CutAt(const char16_t* text, char16_t delimiter) {
  const std::u16string whole = text ? text : u"";
  const size_t at = whole.find(delimiter);
  return at == std::u16string::npos ? whole : whole.substr(0, at);
}

// Definitions are looked up by the mark written as decimal text, so mark 12 is searched as "12".
// Marks below 1 and failed lookups give a null id, which callers must expect.
OdDbObjectId DefinitionOfMark(int32_t mark) {
  OdDbObjectId id;
  if (mark < 1) return id;
  if (GetBarDefinitionIdByName(win::format(u"%d", mark).c_str(), id) != 0) return OdDbObjectId();
  return id;
}

// Returns 0 with the object set, 12 without a database or dictionary, 37 when the dictionary does
// not open for write, and 16 when there is no usable entry. Callers without create treat 16 as
// "nothing saved yet".
int32_t OpenFilterObject(YlRcIMFilterDataPtr& object, bool create) {
  object.release();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return 12;
  const OdDbObjectId dictId = db->getNamedObjectsDictionaryId();
  if (dictId.isNull()) return 12;
  PvReoDbObjectPointer<OdDbDictionary> dict(dictId, OdDb::kForWrite);
  if (dict.openStatus() != eOk) return 37;
  const OdString key(u"YlRcIMFilterData");
  if (dict.object()->has(key)) {
    // An entry of another class is left alone and not used.
    PvReoDbObjectPointer<YlRcIMFilterData> found(dict.object()->getAt(key), OdDb::kForWrite);
    if (found.openStatus() != eOk) return 16;
    object = found.object();
    return 0;
  }
  if (!create) return 16;
  YlRcIMFilterDataPtr made = YlRcIMFilterData::createObject();
  dict.object()->setAt(key, made.get());
  object = made;
  return 0;
}

// Replaces the drawing's saved choices with the lists of the process-wide state, so that state
// must be up to date before the call. The switches and the threshold are not saved.
bool StoreFilterInDrawing() {
  YlRcIMFilterDataPtr object;
  if (OpenFilterObject(object, true) != 0) return false;
  object->flushArrays();
  const ItemFilterState& state = ItemState().filter;
  for (const auto& s : state.elements) YlRcIMFilterData::appendCopy(object->elementArray(), s.c_str());
  for (const auto& s : state.materials) YlRcIMFilterData::appendCopy(object->materialArray(), s.c_str());
  for (const auto& s : state.shapeNames) YlRcIMFilterData::appendCopy(object->barNameArray(), s.c_str());
  return true;
}

// Reports each candidate with its kind (0 element, 1 material, 2 shape name) and whether it was
// chosen last time. The text pointer belongs to a local list, so the callback must copy what it
// wants to keep.
bool GetFilterData(FilterDataCallback callback) {
  try {
    Candidates c;
    if (!collectFilterCandidates(c)) return false;
    YlRcIMFilterDataPtr object;
    const int32_t found = OpenFilterObject(object, false);
    if (found != 0 && found != 16) return false;
    static const OdArray<void*> none;
    const OdArray<void*>* saved[3] = {&none, &none, &none};
    // These pointers reach into the filter object, which therefore has to stay referenced until
    // the loop below ends.
    if (found == 0) saved[0] = &object->elementArray(), saved[1] = &object->materialArray(), saved[2] = &object->barNameArray();
    const Strings* offered[3] = {&c.elements, &c.materials, &c.names};
    for (int32_t kind = 0; kind < 3; ++kind)
      for (const std::u16string& text : *offered[kind])
        if (callback) callback(kind, text.c_str(), containsNoCase(*saved[kind], text));
    return true;
  } catch (...) {
    CallMsgBox(u"Exception in GetFilterData", 16);
    return false;
  }
}

bool SetFilter(const ItemFilterParams* params) {
  if (!params) return false;
  try {
    Candidates c;
    if (!collectFilterCandidates(c)) return false;
    // Work goes on in a copy, so an early return or an exception before the assignment leaves the
    // filter in force untouched.
    ItemFilterState next = ItemState().filter;
    // One switched-on filter without its list is enough to take all three lists from the drawing;
    // lists passed alongside are then not read.
    const bool restore = (params->elementFilter && !params->elements) ||
                         (params->materialFilter && !params->materials) || (params->nameFilter && !params->shapeNames);
    if (restore) {
      YlRcIMFilterDataPtr object;
      if (OpenFilterObject(object, false) == 0) {
        next.elements.clear(), next.materials.clear(), next.shapeNames.clear();
        auto take = [](const OdArray<void*>& saved, const Strings& candidates, Strings& out) {
          for (void* s : saved) {
            const std::u16string text = static_cast<const char16_t*>(s);
            // A saved choice the drawing no longer offers is dropped here, and the store at the
            // end removes it from the drawing too.
            if (containsNoCase(candidates, text)) out.push_back(text);
          }
        };
        take(object->elementArray(), c.elements, next.elements);
        take(object->materialArray(), c.materials, next.materials);
        take(object->barNameArray(), c.names, next.shapeNames);
      }
    } else {
      next.elements = ReadMultiString(params->elements);
      next.materials = ReadMultiString(params->materials);
      next.shapeNames = ReadMultiString(params->shapeNames);
    }
    // A switched-on filter with an empty list counts as off; otherwise no definition could pass
    // it.
    next.elementFilterActive = params->elementFilter && !next.elements.empty();
    next.placementFilterActive = params->placementFilter != 0;
    next.keepPlaced = params->keepPlaced != 0;
    next.keepNotPlaced = params->keepNotPlaced != 0;
    next.allDiameters = params->allDiameters != 0;
    next.aboveThreshold = params->aboveThreshold != 0;
    // The window sends millimetres, the definitions are compared in thousandths of that: 12
    // becomes 0.012.
    next.threshold = params->thresholdMm / 1000.0;
    next.materialFilterActive = params->materialFilter && !next.materials.empty();
    next.nameFilterActive = params->nameFilter && !next.shapeNames.empty();
    ItemState().filter = std::move(next);
    StoreFilterInDrawing();
    return true;
  } catch (...) {
    return false;
  }
}

// Goes from the definition's formwork cuts to those whose formwork name is listed, then to the bar
// references of these cuts. One reference that belongs to this definition is enough; a definition
// without cuts never lies in an element.
bool LiesInFilterElements(YlRcBarDefinition* definition, const Strings& elements) {
  OdArray<OdDbObjectId> cuts;
  if (definition->getFormworkCut(&cuts) != 0 || cuts.isEmpty()) return false;
  OdArray<OdDbObjectId> references;
  for (const OdDbObjectId& cutId : cuts) {
    if (cutId.isNull()) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> ofCut;
    cut.object()->getReferenceIdArray(ofCut);
    PvReoDbObjectPointer<YlRcFormwork> formwork(cut.object()->getFormworkId(), OdDb::kForRead);
    if (formwork.openStatus() != eOk) continue;
    const std::u16string name = formwork.object()->getName() ? formwork.object()->getName() : u"";
    if (std::find(elements.begin(), elements.end(), name) == elements.end()) continue;
    references.append(ofCut);
  }
  for (const OdDbObjectId& refId : references) {
    if (refId.isNull()) continue;
    PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
    if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == definition->objectId()) return true;
  }
  return false;
}

FilterCounts::~FilterCounts() = default;

// Uses the counts handed in when there are some; otherwise builds its own on first use and keeps
// them, so a run over many definitions counts once.
const PlacedCounts& FilterCounts::get() {
  if (m_known) return *m_known;
  if (!m_own) m_own = std::make_unique<PlacedCounts>();
  return *m_own;
}

// The active conditions must all hold, and the first that fails ends the test. A definition that
// cannot be opened does not pass.
bool PassesItemFilter(const OdDbObjectId& definitionId, const ItemFilterState& state, FilterCounts* counts) {
  PvReoDbObjectPointer<YlRcBarDefinition> opened(definitionId, OdDb::kForRead);
  YlRcBarDefinitionPtr definition = opened.object();
  const int status = opened.openStatus();
  if (status == eWasOpenForWrite || status == eWasOpenForUndo || status == eWasOpenForNotify)
    definition = YlRcBarDefinition::cast(definitionId.openObject(OdDb::kForNotify));
  else if (status != eOk)
    return false;
  if (definition.isNull()) return false;
  if (state.elementFilterActive && !LiesInFilterElements(definition.get(), state.elements)) return false;
  if (state.placementFilterActive) {
    const bool placed = hasPlacedBars(definition.get(), counts);
    // With both keep flags off nothing passes; with both on the placement makes no difference.
    if (!((state.keepPlaced && placed) || (state.keepNotPlaced && !placed))) return false;
  }
  if (!state.allDiameters) {
    const double d = definition->getBarDiameter();
    // Both comparisons are strict: with a threshold of 0.012, a bar of exactly 0.012 is refused
    // whether above or below is asked for.
    if (state.aboveThreshold ? !(d > state.threshold) : !(d < state.threshold)) return false;
  }
  // Materials as the window offers them: once without regard to case; names cut as offered.
  if (state.materialFilterActive && !containsNoCase(state.materials, CutAt(definition->getBarMaterial(), u',')))
    return false;
  if (state.nameFilterActive) {
    const std::u16string name = offeredShapeName(definition->getName());
    if (std::find(state.shapeNames.begin(), state.shapeNames.end(), name) == state.shapeNames.end()) return false;
  }
  return true;
}

// The window library holds the on/off switch; when its function cannot be found the filter counts
// as off.
bool FilterOn() {
  IsFilterActiveFn active = WindowFn<IsFilterActiveFn>("IsFilterActive");
  return active && active();
}

// With the filter off every definition is shown, without being opened.
bool ShownByFilter(const OdDbObjectId& definition, FilterCounts* counts) {
  return !FilterOn() || PassesItemFilter(definition, ItemState().filter, counts);
}
