// Renumbering of marks: one mark, a block, all marks without gaps, and shape names. Every change goes
// through SetDefinitionMark; an operation that fails half way takes its changes back, newest first, and
// the descriptions of all changed marks are regenerated once at its end.
#include <algorithm>
#include <unordered_set>

#include "BarModelSpace.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "DefinitionFactory.h"
#include "ItemManagerInternal.h"
#include "ModelSpaceIterator.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "win/text.h"

namespace {

// Turns a request into single steps over the ascending list of used marks, ordered so that the
// number a step moves to is free when it is taken. renameMarkBy finds a definition by the number
// it holds at that moment, so later steps must reckon with earlier ones. Changes collects the
// steps and ends as one undo record or is rolled back. While a RenumberBatch lives, changed
// definitions gather in g_batch, and the outermost batch redraws them when it ends. Shape names
// take a shorter path, through ApplyShapeName and an undo record without a batch.
int g_batchDepth = 0;
std::vector<OdDbObjectId> g_batch;
std::unordered_set<OdDbStub*> g_inBatch;  // what g_batch holds, so that a batch of every mark stays linear

// The changes of one operation, in order, each beside the mark it had before.
struct Changes {
  // A definition can stand here twice, once for a move to a temporary number and once for its
  // final mark; going backwards returns it by way of the temporary number.
  std::vector<OdDbObjectId> ids;
  std::vector<int32_t> oldMarks;
  bool empty() const { return ids.empty(); }
  // Takes every change back, newest first.
  void rollBack() {
    for (size_t k = ids.size(); k-- > 0;) SetDefinitionMark(ids[k], oldMarks[k]);
    ids.clear(), oldMarks.clear();
  }
  void push() { PushChangeNumbers(ids, oldMarks); }
};

// The mark is the number held now, after the steps before. An entry is added only when the change
// succeeded, so rollBack never touches a definition that was not moved.
bool renameMarkBy(int32_t delta, int32_t mark, Changes& changes) {
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  if (!SetDefinitionMark(id, mark + delta)) return false;
  changes.ids.push_back(id);
  changes.oldMarks.push_back(mark);
  return true;
}

// Reads the digits after any leading spaces and stops at the first other character: " 12 x" gives
// 12, and a text without leading digits gives 0.
int32_t leadingInt(const std::u16string& text) {
  int64_t value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1000000000; ++i) value = value * 10 + (text[i] - u'0');
  return int32_t(value);
}

// The part of a name from its first ';' on replaced by the text (appended when it has none).
std::u16string withSuffix(const char16_t* name, const std::u16string& suffix) {
  return CutAt(name, u';') + suffix;
}

// Keeps the text ";first,second" the same in the names of two paired definitions. When 4 becomes 9
// in "A;4,5", both get ";9,5", each with its own shape part. The partner is found by the other
// number of the pair, so that number must be its current mark; this holds when both move in turn,
// since 5 becoming 10 then finds ";9,5" and makes it ";9,10".
bool updatePairedMarkNames(int32_t oldMark, int32_t newMark, YlRcBarDefinition* definition) {
  const std::u16string name = definition->getName() ? definition->getName() : u"";
  const size_t semi = name.find(u';');
  if (semi == std::u16string::npos) return false;
  const size_t comma = name.find(u',', semi);
  if (comma == std::u16string::npos) return false;
  const int32_t first = (leadingInt(name.substr(semi + 1, comma - semi - 1)));
  const int32_t second = (leadingInt(name.substr(comma + 1)));
  const bool isFirst = oldMark == first;
  const std::u16string pair =
      isFirst ? win::format(u";%d,%d", newMark, second) : win::format(u";%d,%d", first, newMark);
  definition->setName(withSuffix(name.c_str(), pair).c_str());
  PvReoDbObjectPointer<YlRcBarDefinition> partner(DefinitionOfMark(isFirst ? second : first), OdDb::kForWrite);
  if (partner.openStatus() != eOk) return false;
  partner.object()->setName(withSuffix(partner.object()->getName(), pair).c_str());
  return true;
}

// The ascending list with the index of each mark.
int32_t indexOf(const OdArray<int32_t>& marks, int32_t mark) {
  for (int32_t i = 0; i < int32_t(marks.size()); ++i)
    if (marks[i] == mark) return i;
  return -1;
}

bool usedMarks(OdArray<int32_t>& marks) { return CollectUsedMarks(marks); }

bool shiftAllMarks(int32_t delta, const OdArray<int32_t>& marks) {
  if (delta == 0) return true;
  if (!marks.isEmpty() && marks[0] + delta < 1) return false;  // refused before any change
  Changes changes;
  const int32_t n = int32_t(marks.size());
  for (int32_t k = 0; k < n; ++k) {
    // The end that moves into free numbers goes first: shifting 1, 2, 3 by +1 starts with 3 to 4,
    // shifting 4, 5, 6 by -1 starts with 4 to 3.
    const int32_t mark = delta < 0 ? marks[k] : marks[n - 1 - k];
    if (!renameMarkBy(delta, mark, changes)) {
      changes.rollBack();
      return false;
    }
  }
  changes.push();
  return true;
}

// Moves the marks from..to by delta and pushes marks in the way upwards. Both ends must be marks
// in use. The rest keep their numbers, except those from the first one inside the target range on,
// which all move up by the same amount so that their spacing stays.
bool shiftMarkRange(int32_t delta, const OdArray<int32_t>& marks, int32_t from, int32_t to) {
  const int32_t iFrom = indexOf(marks, from), iTo = indexOf(marks, to);
  if (iFrom < 0 || iTo < 0) return false;
  if (delta == 0) return true;
  if (from + delta < 1 || to + delta < 1) return false;
  std::vector<int32_t> others;
  for (int32_t m : marks)
    if (m < from || m > to) others.push_back(m);
  int32_t f = -1, c = 0;
  {
    const int32_t low = from + delta, high = to + delta;
    const auto it = std::lower_bound(others.begin(), others.end(), low);
    // The first mark in the way has to land just above the target range. With marks 1 to 6 and
    // 2..3 moved by +2, the target is 4..5, so f points at 4 and c is 5 - 4 + 1 = 2: 4, 5, 6
    // become 6, 7, 8.
    if (it != others.end() && *it <= high) f = int32_t(it - others.begin()), c = high - *it + 1;
  }
  // Asked before the first step, so a refusal leaves nothing to take back.
  if (f >= 0 && !ShiftPrompt(others[f], others[f], others.back())) return false;
  Changes changes;
  auto step = [&](int32_t d, int32_t m) {
    if (renameMarkBy(d, m, changes)) return true;
    changes.rollBack();
    return false;
  };
  if (delta > 0) {
    // Marks in the way lie above the block when it moves up, so they clear the target first,
    // highest first, and then the block follows, also highest first.
    if (c > 0)
      for (int32_t j = int32_t(others.size()) - 1; j >= f; --j)
        if (!step(c, others[j])) return false;
    for (int32_t j = iTo; j >= iFrom; --j)
      if (!step(delta, marks[j])) return false;
  } else {
    int32_t park = 0;
    if (c > 0) {
      // Moving down, the marks in the way climb through the block's old numbers, so the block
      // waits above everything. With marks 1 to 6 and 4..5 moved by -2, c is 2 and park is 6 + 2 -
      // 4 + 1 = 5: the block waits at 9 and 10, one above the 8 that the highest other mark
      // reaches.
      park = marks[marks.size() - 1] + c - from + 1;
      for (int32_t j = iFrom; j <= iTo; ++j)
        if (!step(park, marks[j])) return false;
      for (int32_t j = int32_t(others.size()) - 1; j >= f; --j)
        if (!step(c, others[j])) return false;
    }
    // From the waiting place the step is delta - park, here -7, which takes 9 and 10 to 2 and 3.
    // Without parking park is 0 and the block moves straight down, lowest first.
    for (int32_t j = iFrom; j <= iTo; ++j)
      if (!step(delta - park, marks[j] + park)) return false;
  }
  changes.push();
  return true;
}

}  // namespace

RenumberBatch::RenumberBatch() { ++g_batchDepth; }
RenumberBatch::~RenumberBatch() {
  // Batches may nest; an inner one leaves its definitions to the outermost.
  if (--g_batchDepth > 0) return;
  std::vector<OdDbObjectId> ids;
  // The shared list is emptied before the redraw, so a batch begun during it would start with
  // nothing.
  ids.swap(g_batch);
  g_inBatch.clear();
  if (ids.empty()) return;
  RedrawMarkDescriptions(ids);
  // The bar tables name the marks too; outside a command (the window) no command end updates them.
  CallUpdateTablesContents();
}
bool RenumberBatch::running() { return g_batchDepth > 0; }
void RenumberBatch::add(const OdDbObjectId& definition) {
  // A definition moved several times in one batch is listed once.
  if (g_inBatch.insert(definition.stub()).second) g_batch.push_back(definition);
}

static bool shiftPromptBody(int32_t requested, int32_t first, int32_t last) {
  OdString text;
  GetTextById(text, 6100);
  const std::u16string shown = FormatDbTextArgs(
      text.c_str(), {DbTextArgument::integer(requested), DbTextArgument::integer(first), DbTextArgument::integer(last)});
  return CallMsgBox(shown.c_str(), 36) == 6;
}

// The window hears of the change once the definition carries its new mark.
bool SetDefinitionMark(const OdDbObjectId& definitionId, int32_t newMark) {
  RenameBarNumberFn tell = nullptr;
  FlushWindowRows();
  if (ItemState().windowLibrary) {
    // Looked up before anything changes: a loaded window that cannot be told of the new mark stops
    // the renaming.
    tell = WindowFn<RenameBarNumberFn>("RenameBarNumber");
    if (!tell) return false;
  }
  if (newMark < 1) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return false;
  int32_t current = 0;
  // Read before setNrItem replaces it; both the window and the paired names need the old number.
  definition.object()->getNrItem(&current);
  if (definition.object()->setNrItem(win::format(u"%d", newMark).c_str(), false) != 0) return false;
  if (tell) tell(current, newMark);
  // The definition is passed on still open for write, because its own name is rewritten too.
  if (definition.object()->getTypeShape() == 25) updatePairedMarkNames(current, newMark, definition.object());
  if (RenumberBatch::running())
    RenumberBatch::add(definitionId);
  else
    RedrawDescriptions(static_cast<OdDbStub*>(definitionId));
  return true;
}

bool RenameItem(int32_t oldMark, int32_t newMark) { return RenameItemEx(oldMark, newMark, true); }

// Gives oldMark the number newMark. If that is taken, the marks there move up by one to make room:
// with 1, 2, 3, 5, renaming 5 to 2 ends with the old 2 at 3 and the old 3 at 4.
bool RenameItemEx(int32_t oldMark, int32_t newMark, bool ask) {
  try {
    // Declared first and so destroyed last: marks put back by a rollBack are redrawn with their
    // final numbers as well.
    RenumberBatch batch;
    OdArray<int32_t> marks;
    if (!usedMarks(marks)) return false;
    const int32_t n = int32_t(marks.size());
    const int32_t iOld = indexOf(marks, oldMark);
    if (newMark == oldMark || iOld < 0 || newMark < 1) return false;
    Changes changes;
    bool result = false;
    const int32_t iNew = indexOf(marks, newMark);
    if (iNew < 0) {
      result = renameMarkBy(newMark - oldMark, oldMark, changes);
    } else {
      // Follows the unbroken run from newMark upwards, since a gap can absorb the shift: with 3,
      // 4, 7 only 3 and 4 have to move. The run also stops at oldMark, whose number becomes free.
      int32_t k = iNew;
      while (k < n - 1 && marks[k + 1] - marks[k] <= 1 && marks[k] != oldMark) ++k;
      int32_t end = k;
      // When moving down, all marks from newMark up to the one before oldMark shift, even across a
      // gap.
      if (end <= iOld) end = iOld - 1;
      if (ask && !ShiftPrompt(newMark, newMark, marks[end])) return false;
      // One above the highest mark is free for certain. When moving down, the definition waits
      // there, because the mark below it may need its old number before newMark is free.
      const int32_t top = marks[n - 1] + 1;
      const bool down = newMark < oldMark;
      if (down && !renameMarkBy(top - oldMark, oldMark, changes)) return false;
      // Highest first, so each mark steps into a number that was just left or was never used.
      for (int32_t j = end; j >= iNew; --j)
        if (!renameMarkBy(1, marks[j], changes)) {
          changes.rollBack();
          return false;
        }
      result = down ? renameMarkBy(newMark - top, top, changes) : renameMarkBy(newMark - oldMark, oldMark, changes);
      if (!result) {
        changes.rollBack();
        return false;
      }
    }
    if (!changes.empty()) changes.push();
    RefreshDrawingView();
    return result;
  } catch (...) {
    return false;
  }
}

bool SetFirstItemNumber(int32_t first, int32_t from, int32_t to) {
  try {
    if (first < 1) return false;
    RenumberBatch batch;
    OdArray<int32_t> marks;
    if (!usedMarks(marks) || marks.isEmpty()) return false;
    const bool result =
        from <= 0 ? shiftAllMarks(first - marks[0], marks) : shiftMarkRange(first - from, marks, from, to);
    RefreshDrawingView();
    return result;
  } catch (...) {
    return false;
  }
}

bool SetLastItemNumber(int32_t last, int32_t from, int32_t to) {
  try {
    if (last < 1) return false;
    RenumberBatch batch;
    OdArray<int32_t> marks;
    if (!usedMarks(marks) || marks.isEmpty()) return false;
    // The same choice measured at the upper end: marks ending at 8 with last 20 move by +12, while
    // a block moves by last - to.
    const bool result = from <= 0 ? shiftAllMarks(last - marks[marks.size() - 1], marks)
                                  : shiftMarkRange(last - to, marks, from, to);
    RefreshDrawingView();
    return result;
  } catch (...) {
    return false;
  }
}

bool JoinItemChains() {
  try {
    RenumberBatch batch;
    OdArray<int32_t> marks;
    if (!usedMarks(marks) || marks.isEmpty()) return false;
    // 0 means that no gap has been met yet and marks stay as they are. A list starting above 1 has
    // its gap at the front, so it is renumbered from 1 at once.
    int32_t next = marks[0] > 1 ? 1 : 0;
    Changes changes;
    const int32_t n = int32_t(marks.size());
    for (int32_t i = 0; i < n; ++i) {
      const int32_t m = marks[i];
      if (next == 0) {
        // Marks 1, 2, 5, 6, 9 meet the gap at 2, so next becomes 3 and 5, 6, 9 turn into 3, 4, 5.
        // In ascending order each target lies below the mark being moved and above those already
        // placed.
        if (i < n - 1 && marks[i + 1] > m + 1) next = m + 1;
        continue;
      }
      if (!renameMarkBy(next - m, m, changes)) {
        changes.rollBack();
        return false;
      }
      ++next;
    }
    // A list without gaps changes nothing and leaves no undo record.
    if (!changes.empty()) changes.push();
    RefreshDrawingView();
    return true;
  } catch (...) {
    return false;
  }
}

// Replaces the part before the first ';' and keeps the rest, so the pair in "A;3,4" survives a new
// shape "B" as "B;3,4". A null shape name counts as empty.
bool ApplyShapeName(YlRcBarDefinition* definition, const char16_t* shapeName) {
  const std::u16string name = definition->getName() ? definition->getName() : u"";
  const size_t semi = name.find(u';');
  const std::u16string shape = shapeName ? shapeName : u"";
  definition->setName((semi == std::u16string::npos ? shape : shape + name.substr(semi)).c_str());
  definition->assertWriteEnabled();
  return true;
}

bool SetShapeName(const int32_t* marks, uint32_t count, const char16_t* name) {
  try {
    auto* record = new CShapeNameUndo;
    for (uint32_t i = 0; marks && i < count; ++i) {
      const OdDbObjectId id = DefinitionOfMark(marks[i]);
      PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
      if (definition.openStatus() != eOk) continue;
      // Only the shape part is kept, because undoing goes through ApplyShapeName, which leaves the
      // rest of the name as it then is. Name and id are added only for a definition that opened,
      // so entry i of both lists belongs together.
      record->oldNames.push_back(CutAt(definition.object()->getName(), u';'));
      ApplyShapeName(definition.object(), name);
      record->ids.push_back(id);
    }
    if (record->ids.empty())
      delete record;
    else
      ItemState().undo.push(record);
    RefreshDrawingView();
  } catch (...) {
  }
  return true;
}

// Goes from definitions to descriptions by way of the bar cuts: the first walk collects the cuts
// of the references that use a changed definition, the second finds the descriptions of those
// cuts. That makes two walks for any number of marks.
bool RedrawMarkDescriptions(const std::vector<OdDbObjectId>& definitions) {
  std::unordered_set<OdDbStub*> changed;
  for (const OdDbObjectId& id : definitions) changed.insert(id.stub());
  OdArray<OdDbObjectId> cuts;
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() != eOk) continue;
    const OdDbObjectId defId = reference.object()->getBarDefinitionId();
    if (!changed.count(defId.stub())) continue;
    cuts.append(reference.object()->getBarCutArray());
  }
  if (cuts.isEmpty()) return true;
  // binary_search below relies on this order.
  std::sort(cuts.begin(), cuts.end());
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    OdDbObjectIdArray described;
    description.object()->getDescObjects(described, true);
    // One matching cut is enough, so a description shared by several bars follows when just one of
    // them changed.
    const bool shows = std::any_of(described.begin(), described.end(),
                                   [&](const OdDbObjectId& d) { return std::binary_search(cuts.begin(), cuts.end(), d); });
    if (!shows) continue;
    // Laid out now, in the step of the change: the next draw would file the new mark unrecorded.
    description.object()->upgradeOpen();
    description.object()->followBars();
  }
  return true;
}

static bool redrawDescriptionsBody(OdDbStub* stub) {
  const OdDbObjectId definitionId(stub);
  PvReoDbObjectPointer<YlRcBarDefinition> opened(definitionId, OdDb::kForRead);
  YlRcBarDefinitionPtr definition = opened.object();
  // SetDefinitionMark calls this outside a batch with the definition still open for write, which
  // refuses the read open; the object is then taken by a notify open.
  if (opened.openStatus() == eWasOpenForWrite || opened.openStatus() == eWasOpenForUndo)
    definition = YlRcBarDefinition::cast(definitionId.openObject(OdDb::kForNotify));
  else if (opened.openStatus() != eOk)
    return false;
  if (definition.isNull()) return false;
  std::vector<OdDbObjectId> list;
  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.get()).get()) {
    // A base definition is replaced by its yard definitions, and it is their references that are
    // looked for. A base without yards has nothing to redraw, which counts as success.
    for (const YlRcDefToYard& yard : base->getMembers()) list.push_back(yard.yardId);
  } else {
    list.push_back(definitionId);
  }
  if (list.empty()) return true;
  return RedrawMarkDescriptions(list);
}

// ---- the exports: nothing thrown leaves the module

bool ShiftPrompt(int32_t requested, int32_t first, int32_t last) {
  try {
    return shiftPromptBody(requested, first, last);
  } catch (...) {
    // A failed prompt counts as a refusal, and the callers then stop before changing a mark.
    return false;
  }
}

bool RedrawDescriptions(OdDbStub* stub) {
  try {
    return redrawDescriptionsBody(stub);
  } catch (...) {
    return false;
  }
}
