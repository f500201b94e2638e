// The change record of one open document: what happened to cut views, bar cuts and bar references while a
// command ran, noted by the plug-in's reactors and read back when the command ends. In memory only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DbObject.h"
#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"
#include "StubTable.h"

// A command's name as the plug-in compares it: upper case, one leading underscore dropped ("_erase" is
// "ERASE", "__x" is "_X").
PVREOCUTVIEW_API std::u16string NormaliseCommandName(const char16_t* name);

// Where each id stands in a list of the record: answers as a search from the front does, in constant time
// on average. The record's lists grow by appending; one changed behind the index's back (cleared, shortened,
// appended to elsewhere) is indexed again at the next question. A flat table of stubs: an erase of every
// bar asks it a few times per object.
class PVREOCUTVIEW_API DocIdIndex {
public:
  // The first entry of the list whose id (idOf(entry)) is id, -1 when none is.
  template <class T, class IdOf>
  int find(const OdArray<T>& list, const OdDbObjectId& id, IdOf idOf) const {
    if (m_length != list.length()) reindex(list, idOf);
    unsigned at = lookup(id.stub());
    if (at != kNone && (at >= list.length() || !(idOf(list[at]) == id))) {
      reindex(list, idOf);
      at = lookup(id.stub());
    }
    return at == kNone ? -1 : static_cast<int>(at);
  }
  // The list's last entry was appended with that id.
  template <class T>
  void appended(const OdArray<T>& list, const OdDbObjectId& id) {
    if (m_length + 1 != list.length()) return;  // out of step: the next question indexes again
    m_table.insert(Slot{id.stub(), m_length});
    m_length = list.length();
  }

private:
  static constexpr unsigned kNone = ~0u;
  struct Slot {
    const OdDbStub* stub = nullptr;
    unsigned at = 0;
  };

  template <class T, class IdOf>
  void reindex(const OdArray<T>& list, IdOf idOf) const {
    m_table.reset(list.length());
    // The first entry of an id is the one kept.
    for (unsigned i = 0; i < list.length(); ++i) m_table.insert(Slot{idOf(list[i]).stub(), i});
    m_length = list.length();
  }
  // The place kept for the stub, kNone when it has none.
  unsigned lookup(const OdDbStub* stub) const {
    const Slot* slot = m_table.find(stub);
    return slot ? slot->at : kNone;
  }

  mutable StubTable<Slot, StubKeys<Slot>> m_table;
  mutable unsigned m_length = 0;
};
// Every note of a record holds one, and undoing the erase of 100,000 bars makes about as many notes: 24
// bytes more each made that undo 3 % slower.
static_assert(sizeof(DocIdIndex) <= 40);

// The head of every item: the normalised name of the command it was noted under, or none.
class PVREOCUTVIEW_API DocNameItem {
public:
  DocNameItem() = default;
  DocNameItem(const DocNameItem& other);
  DocNameItem& operator=(const DocNameItem& other);
  ~DocNameItem() { clearText(); }

  // Stores the normalised name (null: none).
  void setText(const char16_t* name);
  // -1 without a name; otherwise the ordinal comparison of the name with the text (0 when equal).
  int compareText(const char16_t* text) const;
  void clearText();
  // The name, or null.
  const char16_t* getText() const { return text.get(); }

  std::unique_ptr<char16_t[]> text;
};

// An erase (or unerase) of a bar cut.
class PVREOCUTVIEW_API DocIdPairItem : public DocNameItem {
public:
  DocIdPairItem() = default;
  explicit DocIdPairItem(const OdDbObjectId& barCut) : objectId(barCut) {}
  // The cut view is filled during processing and stays with the record it was filled in.
  DocIdPairItem(const DocIdPairItem& other);
  DocIdPairItem& operator=(const DocIdPairItem& other);
  // Both null, or both valid and equal.
  bool operator==(const DocIdPairItem& other) const;

  OdDbObjectId objectId;
  bool erased = true;
  OdDbObjectId cutViewId;
};

// The bar cuts to report to one object (a description, a row dimension, a bar reference or a cut view),
// each with whether it was erased (true) or brought back.
class PVREOCUTVIEW_API DocIdListItem : public DocNameItem {
public:
  // Both owners null, or both valid and equal.
  bool operator==(const DocIdListItem& other) const;
  // The entry's index: a listed id takes the new flag; -1 for an invalid id.
  int addEntry(const OdDbObjectId& id, bool erased);
  // Tells the owner (a rebar entity open for write) of each entry that opens, erased ones included.
  void notifyOwner() const;

  OdDbObjectId ownerId;
  OdArray<OdDbObjectId> entryIds;
  OdArray<bool> entryFlags;
  DocIdIndex entryIndex;
};

// One modified bar reference: the reference, and whether the whole element was selected at its first
// change. The bar cuts read the command name, the reference and the flag.
class PVREOCUTVIEW_API DocIdArraysItem : public DocNameItem {
public:
  bool operator==(const DocIdArraysItem& other) const { return referenceId == other.referenceId; }

  OdDbObjectId referenceId;
  bool wholeModel = false;
};

// An object held open across one processing run (open while the entry holds it), with the layer unlocked
// to open it for write (null: none) and the lock state to restore.
struct PVREOCUTVIEW_API DocIdValuesItem {
  OdDbObjectPtr object;
  OdDbObjectId id;
  bool forWrite = false;
  OdDbObjectId layerId;
  int32_t lockState = 0;
};

// What one command does to moving cut views: the descriptions they take along, each once however many of
// the views it describes move, and the place each view took before it moved, which tells a description
// whether its text lies in the view.
struct PVREOCUTVIEW_API CutViewMotion {
  // The view's frame, or, while it has none, the box the frame would take around its content.
  struct Place {
    OdGePoint3dArray frame;
    OdGeExtents3d box;
    bool holds(const OdGePoint3d& point) const;
  };
  std::unordered_set<const OdDbStub*> descriptions;
  std::unordered_map<const OdDbStub*, Place> places;
  void clear() {
    descriptions.clear();
    places.clear();
  }
};

// Whether the point lay in the cut view before the running command moved it. Each view's place is taken
// once per command, before it moves: the text of a description it takes along is asked against the view as
// it was, whichever of its contents have moved already; outside a command, the place of the view moving now.
PVREOCUTVIEW_API bool CutViewHeldBeforeMotion(const OdDbObjectId& view, const OdGePoint3d& point);

class PickfirstOrPreviousSelection;
// Whether the command's selection carries the cut view: it holds the view, or one of the view's 2D images,
// which moves its view with it. Outside a command the view moving now carries its content: the automation
// moves it unselected.
PVREOCUTVIEW_API bool CutViewCarriedBy(const OdDbObjectId& view, const PickfirstOrPreviousSelection& selection);

// What a draw finds to set right, which only a command's end may write, in its step: a row dimension whose
// bars are gone (it goes), a view whose list holds cuts that are gone (they leave it), a row dimension whose
// identical rows differ from the ones it keeps (it gathers them, its chain then renewed). Noted in the
// record of the object's drawing; nothing without one.
PVREOCUTVIEW_API void NoteDimensionWithoutBars(const OdDbObjectId& dimension);
PVREOCUTVIEW_API void NoteGoneCutsOfView(const OdDbObjectId& view);
PVREOCUTVIEW_API void NoteRowsToGather(const OdDbObjectId& dimension);

class PVREOCUTVIEW_API YlRcDocData {
public:
  // The erase bookkeeping of one command. Each operation answers the index of the entry it affected, -1
  // when it added nothing.
  class PVREOCUTVIEW_API DocEraseRecords {
  public:
    int addErasedCutView(const OdDbObjectId& id);
    // A bar cut noted already takes the new flag and keeps its first command name.
    int addBarCutErase(const DocIdPairItem& record);
    int addDescriptionNote(const OdDbObjectId& owner, const OdDbObjectId& barCut, bool erased);
    int addBarReferenceToErase(const OdDbObjectId& id);
    int addBarReferenceNote(const OdDbObjectId& reference, const OdDbObjectId& barCut, bool erased);
    int addCutViewNote(const OdDbObjectId& view, const OdDbObjectId& barCut, bool erased);
    bool hasErasedCutView(const OdDbObjectId& id) const;

    OdArray<OdDbObjectId> erasedCutViews;
    OdArray<DocIdPairItem> erasedBarCuts;
    OdArray<DocIdListItem> descriptionNotes;
    OdArray<OdDbObjectId> barReferencesToErase;
    OdArray<DocIdListItem> barReferenceNotes;
    OdArray<DocIdListItem> cutViewNotes;
    DocIdIndex erasedCutViewIndex, erasedBarCutIndex, descriptionNoteIndex, barReferenceToEraseIndex,
        barReferenceNoteIndex, cutViewNoteIndex;
  };

  void beginUpdate() { ++updateCount; }
  // Never below 0.
  void endUpdate() {
    if (updateCount != 0) --updateCount;
  }
  bool isUpdating() const { return updateCount != 0; }
  // -1 for an invalid id or one listed already.
  int addCutViewToUpdate(const OdDbObjectId& id);
  void addCutViewsToUpdate(const OdArray<OdDbObjectId>& ids);
  // -1 for an id listed already (no validity test).
  int addModifiedBarCut(const OdDbObjectId& id);
  // The records noted under the copy-all command leave the list: that command settles its views itself.
  void dropCopyAllChanges();
  // The first record of the reference.
  bool findBarReferenceChange(const OdDbObjectId& referenceId, int& index) const;
  // Appends the change unless its reference has a record; the index of the reference's record.
  int addBarReferenceChange(const DocIdArraysItem& change);
  // Closes every held object, locks again the layers unlocked for them, and empties the list.
  void closeOpenedObjects();
  // At a command's end: the descriptions of the bar cuts the command changed follow them.
  void actualizeBarCutDescriptions();
  // At a command's end: the definitions' formwork cut lists, the noted views, the bars whose cut the user
  // erased alone, and the descriptions, dimensions, references and views of erased or restored cuts.
  void processChanges();
  // Whether the whole element is selected, asked of the selection once per command.
  bool selectWholeModel();
  // Whether that element is among those selected whole, asked once per element and command: a bar moved
  // with another element's formwork moves without its own.
  bool selectWholeElement(const OdDbObjectId& formworkId);
  void forgetSelectWholeModel() {
    wholeModelKnown = false;
    wholeElements.clear();
  }

  int updateCount = 0;
  OdArray<OdDbObjectId> modifiedBarCuts;
  OdArray<OdDbObjectId> cutViewsToUpdate;
  // The views whose content the running command changed, once each: their frames are renewed at its end.
  OdArray<OdDbObjectId> framesToRenew;
  std::unordered_set<OdDbStub*> framesNoted;
  // The row and arc dimensions the running command changed, once each: their chains are rebuilt at its end.
  OdArray<OdDbObjectId> chainsToRenew;
  std::unordered_set<OdDbStub*> chainsNoted;
  // The views a draw found listing cuts that are gone, and the row dimensions it found without bars, once
  // each: set right at the end of the command (the next one, after a draw outside any).
  OdArray<OdDbObjectId> goneCutsToDrop;
  std::unordered_set<OdDbStub*> goneCutsNoted;
  OdArray<OdDbObjectId> dimensionsWithoutBars;
  std::unordered_set<OdDbStub*> withoutBarsNoted;
  // The row dimensions a draw found with identical rows to gather, once each.
  OdArray<OdDbObjectId> rowsToGather;
  std::unordered_set<OdDbStub*> rowsNoted;
  // While the chains and frames are renewed: a renewal is no change for the record to take up.
  bool renewingFrames = false;
  // The drawing as read was settled as it was first attached, once.
  bool readSettled = false;
  // The view of each cut view's title and scale label, by the label's stub: a label moved alone moves its
  // view's frame. Listed whole at the first label change the drawing sees, then by each change of a view
  // and by each view a command's end renews.
  std::unordered_map<OdDbStub*, OdDbObjectId> labelViews;
  bool labelViewsKnown = false;
  OdArray<DocIdArraysItem> barReferenceChanges;
  DocEraseRecords eraseRecords;
  OdArray<DocIdValuesItem> openedObjects;
  bool wholeModelKnown = false;
  bool wholeModel = false;
  std::unordered_map<OdDbStub*, bool> wholeElements;
  DocIdIndex modifiedBarCutIndex, cutViewToUpdateIndex, barReferenceChangeIndex;
  // Cleared as each command starts and ends.
  CutViewMotion viewMotion;
};
