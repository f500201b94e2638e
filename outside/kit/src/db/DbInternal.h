// Inner workings of the drawing database shared by its source files.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEvent.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbObject.h"
#include "DbDxfFiler.h"
#include "DbResBuf.h"
#include "GiMapper.h"

// The entry of one object in its database; ids point at it.
class OdDbStub {
public:
  OdDbHandle handle;
  OdDbDatabase* database = nullptr;
  OdDbObject* object = nullptr;  // holds one reference
  bool erased = false;
  // Set once the id may be in the entity list of a block record: an id without it is in none, so
  // appending it needs no search of the list.
  bool listed = false;
  // Erased by the erase of its owner (see kitdb::eraseOwned): the owner's unerase brings it back. One
  // erased on its own before stays erased.
  bool erasedWithOwner = false;
  // An owner's erase (1) or unerase (2) that met this object open for notify, which cannot be written:
  // it is done when the object closes.
  OdInt8 ownedEraseOnClose = 0;
  // The undo group (its number, see UndoGroup::number) that holds this object's state from before the
  // group's first change of it; 0 for none. Kept here, in the stub the change opens anyway, rather than in
  // a set per group: a step that changes every object of a large drawing looks each one up once.
  OdUInt32 savedIn = 0;
};

namespace kitdb {
// A dictionary's entries or a group's members changed: counted for oddbEntryChanges.
void entriesChanged();

// The application whose xdata carries a layer's description in DXF files.
inline constexpr const char16_t* kLayerDescriptionApp = u"AcAecLayerStandard";
// Registers the database classes once (on first use of any of them).
void ensureClasses();

// Header variables reached by name only (getSysVar, setSysVar, the host's variables), filed with the
// others: X(NAME, type). Their defaults are those of a drawing that never set them.
#define KITDB_NAMED_HEADER_VARIABLES(X) \
  X(CMATERIAL, OdDbObjectId)            \
  X(DEFAULTLIGHTING, bool)              \
  X(UCSBASE, OdDbObjectId)              \
  X(PSTYLEMODE, bool)                   \
  X(UCSNAME, OdDbObjectId)              \
  X(UCSORTHOVIEW, OdInt16)

struct HeaderVars {
#define KITDB_HEADER_FIELD(NAME, type) type NAME{};
  ODDB_HEADER_VARIABLES(KITDB_HEADER_FIELD)
#undef KITDB_HEADER_FIELD
  OdDbObjectId CMATERIAL;       // the material of new entities (none in a new drawing)
  bool DEFAULTLIGHTING = true;  // the default light shows while the drawing has no light of its own
  OdDbObjectId UCSBASE;         // the coordinate system orthographic ones are based on (none: the world)
  bool PSTYLEMODE = true;       // colour-dependent plot styles (a .ctb table); false: named styles (.stb)
  // The current UCS (UCS to world) and what it was set from: a coordinate system of the drawing, or one
  // of the orthographic kinds 1 to 6. Files keep its origin and X and Y axes (UCSORG, UCSXDIR, UCSYDIR);
  // the whole matrix lives here, so that undo gives back exactly what was set.
  OdGeMatrix3d UCS;
  OdDbObjectId UCSNAME;
  OdInt16 UCSORTHOVIEW = 0;
  // What UCS changes replaced (odDbPreviousUcs): not filed.
  std::vector<OdGeMatrix3d> previousUcs;
};

// The UCS a file gives by its origin and axes. Axes that are not unit length and perpendicular are made so
// from X: beyond what rounding to fewer digits explains, that is damage (kMadeOrthonormal). Axes that span
// no plane give the world's (kNoPlane). Both are to be warned of.
enum class UcsAxes { kAsFiled, kMadeOrthonormal, kNoPlane };
UcsAxes ucsFromAxes(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y, OdGeMatrix3d& ucs);

// Erases (or unerases) the object id names when owner owns it: a hostile file can name anything as an
// extension dictionary or an entry. Unerasing brings back only what an owner's erase took along.
void eraseOwned(const OdDbObjectId& id, const OdDbObjectId& owner, bool erasing);

// UCSBASE when it names a live coordinate system of the database, else null.
OdDbObjectId ucsBase(const OdDbDatabase* db);

// CMATERIAL when it names a material of the database, else null (a damaged or foreign id).
OdDbObjectId currentMaterial(const OdDbDatabase* db);

// SURFTAB1 and SURFTAB2 lie within 1 to 32766; a stored value outside is brought to the nearer end.
inline OdInt16 clampSurfaceTab(OdInt16 value) { return value < 1 ? OdInt16(1) : value > 32766 ? OdInt16(32766) : value; }


// The header of a new drawing, before it has standard records to point at.
HeaderVars defaultHeaderVars(OdDb::MeasurementValue measurement);

struct UndoGroup;
struct UndoRecord {
  // kReappend brings back an object whose append was undone (only in redo groups).
  enum Kind { kAppend, kModify, kHeader, kReappend } kind;
  UndoRecord(Kind k, OdDbStub* s, std::vector<OdUInt8> st = {}, bool erased = false,
             std::shared_ptr<HeaderVars> v = nullptr)
      : kind(k), stub(s), state(std::move(st)), wasErased(erased), vars(std::move(v)) {}
  OdDbStub* stub;
  std::vector<OdUInt8> state;  // the object's filed state before the change (kModify)
  bool wasErased = false;
  bool wasErasedWithOwner = false;  // the stub's erasedWithOwner before the change (kModify)
  std::shared_ptr<HeaderVars> vars;  // the header before the change (kHeader)
  // A block record's entity list before the change: the first entityCount ids of entities (kModify).
  std::shared_ptr<std::vector<OdDbObjectId>> entities;
  std::size_t entityCount = 0;
  // A reference's status before the change (kModify of a block record). Its drawing is not kept: one
  // loaded then is read again from its file when the record is restored.
  OdDb::XrefStatus xrefStatus = OdDb::kXrfUnresolved;
  // Kept by a redo of a step from before the transactions now open: it holds what the redo overwrote, no
  // change of theirs. Their end does not judge it, and an abort hands the step back to the redo list as
  // the redo found it (this group, shared by the step's records): what joins the record's group later,
  // or is written after it, must not become part of the step.
  std::shared_ptr<const UndoGroup> redone;
};
struct UndoGroup {
  bool mark = false;
  std::vector<UndoRecord> records;
  // The group's number among its database's groups, given at its first saved state (0: none yet). The
  // objects whose state it already holds are those whose stub's savedIn is this number.
  OdUInt32 number = 0;
  bool holds(const OdDbStub* stub) const { return number != 0 && stub->savedIn == number; }
  bool savedHeader = false;
  // Objects opened for write or variables set since the group was last settled: whether they changed at
  // all is only known once the step is over (a save or a redraw may open an entity for write and leave it).
  bool unsettled = false;
  // A transaction ended or aborted inside the group: an object may then hold more than one state in it.
  bool mayRepeat = false;
  // Begun by startUndoRecord, or opened by an undo or a redo for what is written after it: kept while
  // empty until the next step starts, so that asking whether there is an undo or a redo does not send
  // those writes into the step before.
  bool keptEmpty = false;
  // In the redo list: how many of the open transactions had written the step it takes back again (it was
  // theirs, undone before they ended). An abort of any of them drops it: what it would bring back was
  // aborted.
  std::size_t ofTransactions = 0;
  // The first records, already judged when later writes were joined in (oddbContinueLastUndoRecord): the
  // settle keeps them as they are.
  std::size_t judgedRecords = 0;
};

// The records of the table, erased ones included, whose name is "<reference>|..." (the reference's name
// holds no "|"), in table order.
std::vector<OdDbObjectId> recordsOf(const OdDbSymbolTable* table, const OdString& reference);

// The live entities of the database other than the object itself that hold a hard reference to it, in
// handle order.
OdDbObjectIdArray placementsOf(const OdDbObject* object);

// A name as the case-blind comparisons of names see it (lower-cased unit by unit, up to a terminator).
std::u16string foldedName(const OdChar* name);
std::u16string foldedName(const std::u16string& name);

// The proxy graphics the DXF writer hands an entity it is writing: its common groups carry them (92, 310).
struct PendingDxfGraphics {
  const OdDbDxfFiler* filer = nullptr;
  const OdDbObject* entity = nullptr;
  std::vector<OdUInt8> bytes;
};
PendingDxfGraphics& pendingDxfGraphics();  // of this thread

// The anonymous block the DXF writer gives a dimension of a drawing for its pieces ("*D" and its handle).
OdString dimensionBlockName(const OdDbObject* dimension);
// A dimension's extended data as files carry it: its own, with its overrides as the "ACAD" "DSTYLE" list
// (group 1070 the variable's DXF code, then its value: 1040 reals, 1070 numbers, 1000 texts, 1005
// handles). The reader's counterpart takes that list out of the extended data into overrides (a list
// that does not read is left in the extended data).
OdResBufPtr dimensionXDataForFile(const OdDbObject* dimension);
void takeDimensionOverrides(OdDbObject* dimension);
// Each layout's block record points back to it: a file's layouts name their blocks (a DXF's LAYOUT by
// its group 330), while the block records a reader made may not name them yet. A block is one layout's:
// the model space the model layout's, any other the first layout's (in the dictionary's order) that names
// it; a later claim is not linked, so that deleting that layout cannot erase another's sheet. The model
// layout (flagged or named Model; where none is, the one the model space names back) takes only the model
// space, and no other layout takes it.
// With `repair` (a reader's), a paper layout takes only a sheet: a block record named "*Paper_Space..." or
// the one `pointedBack` names for it (a block record's group 340), not a user's block. A layout left
// without a block takes the one `pointedBack` names where it may, else the model space when it is the
// model layout and the model space is free, else a new empty sheet; `warn` is told once per layout.
struct LayoutBlockRepair {
  std::function<OdDbObjectId(const OdDbObjectId& layout)> pointedBack;
  std::function<void(const OdString&)> warn;
};
void linkLayoutBlocks(OdDbDatabase* db, const LayoutBlockRepair* repair = nullptr);
// The viewports among the primary copies of `sources` that a clone placed on a layout's sheet, where
// another viewport has their number already (COPY, a paste), get the next free number: a number names one
// viewport of its layout. Copies into an empty sheet (a copied layout) keep theirs. One pass over the sheet.
void renumberCopiedViewports(const OdDbObjectIdArray& sources, const OdDbObjectId& owner, OdDbIdMapping& idMap);
// An MTEXT's columns as files carry them: up to AC1027 in the "ACAD" extended data from
// "ACAD_MTEXT_COLUMN_INFO_BEGIN" to "ACAD_MTEXT_COLUMN_INFO_END" (1070 a code, then its value: 75 kind,
// 79 auto height, 76 count, 78 flow reversed, 48 width, 49 gutter, 50 the number of heights and each),
// in later files after the group 101 "Embedded Object" (71 kind, 72 count, 44 width, 45 gutter, 73 auto
// height, 74 flow reversed, 46 each height). The writer gives the extended data form; the reader takes
// the columns of either form (the embedded ones first) and the run out of the extended data; false when
// a form did not read (its columns are left out, the run taken out all the same).
OdResBufPtr mtextXDataForFile(const OdDbObject* mtext);
bool takeMTextColumns(OdDbObject* mtext, const OdDbDxfGroup* embedded, std::size_t count);

// Extended data pieces: a buffer of that code and text (case ignored); a number of a 1040-1042, 1070 or
// 1071 buffer (ok false for another); a buffer appended to a chain; a copy of the extended data with the
// chain in its "ACAD" group (made at the end when there is none).
bool isText(const OdResBuf* rb, int code, const char16_t* text);
double numberOf(const OdResBuf* rb, bool& ok);
void append(OdResBufPtr& head, OdResBufPtr& tail, const OdResBufPtr& rb);
OdResBufPtr withAcadList(const OdResBuf* all, const OdResBufPtr& listHead, const OdResBufPtr& listTail);

// The common groups an entity's own DXF reading takes (layer, colours, linetype, weight, scale,
// visibility): a reader of other programs' files gives them to it wherever they stand.
bool isEntityDxfCode(int code);

// The filer a drawing file's objects are read with. An object that refused a stored value and kept its
// own notes the value's DXF group code, as it would with a DXF reader, and the file reader warns of it.
class FileReadFiler : public OdDbMemoryFiler {
public:
  void refuse(int code) { m_refused.push_back(code); }
  std::vector<int>& refused() { return m_refused; }

private:
  std::vector<int> m_refused;
};

// Builds the object of a class in the caller's copy operation; nothing more.
OdDbObjectPtr createSameClass(const OdDbObject* object);

// Gives an object to its owner (open for write, in a database): an object already in the database
// changes owner, a new one is added to the owner's database. Answers the object's id.
OdDbObjectId adopt(OdDbObject* owner, OdDbObject* object);

// Adds the Continuous linetype, as a new drawing has it, to the linetype table (open for write or
// closed); answers its id.
OdDbObjectId addContinuousLinetype(const OdDbObjectId& linetypeTableId);
}  // namespace kitdb

class OdDbUndoFiler;

class OdDbDatabaseImpl {
public:
  explicit OdDbDatabaseImpl(OdDbDatabase* db) : self(db) {}
  OdDbDatabase* self;
  std::map<OdUInt64, OdDbStub> stubs;  // map nodes never move: ids point into them
  int graphicsFlushes = 0;  // flushGraphics calls
  // The last handles looked up (a file names the same owner, layer and line type again and again).
  OdDbStub* recent[4] = {};
  unsigned nextRecent = 0;
  // The stub last found or made by handle: a file lists its objects, and a block its entities, in handle
  // order, so the next handle asked for is most often the next stub (stubs are never removed while the
  // database lives, so the place stays valid).
  std::map<OdUInt64, OdDbStub>::iterator cursor;
  bool hasCursor = false;
  // Moves on whenever a symbol table record in the database may have changed its name, so that the
  // tables' name indexes know to be made again.
  OdUInt64 nameStamp = 1;
  // Renames of a table's records (by the table's stub) its name index has not taken in yet: a rename moves
  // one entry there rather than making the index again (a bind renames a reference's records one by one).
  struct Rename {
    OdDbObjectId record;
    std::u16string from, to;  // lower-cased as the index keeps them
  };
  std::unordered_map<const OdDbStub*, std::vector<Rename>> renamed;
  // Per table, made and kept with its name index: its records "<a>|..." by "a" lower-cased, by their place
  // in the table, so that a reference's dependent records are found without a walk of the table (see
  // kitdb::recordsOf).
  std::unordered_map<const OdDbStub*, std::unordered_map<std::u16string, std::map<std::size_t, OdDbObjectId>>>
      byReference;
  // The entities that hold a hard reference to each object (a block record's placements), made by one walk
  // of the drawing and then kept by filing again only the objects written since (see kitdb::placementsOf; only block records are kept as targets):
  // a drawing of hundreds of references asks it of each one.
  struct Placements {
    bool made = false;
    std::unordered_map<OdDbStub*, std::vector<OdDbStub*>> referencesOf;  // entity: what it refers to
    std::unordered_map<OdDbStub*, std::unordered_set<OdDbStub*>> heldBy;  // object: entities referring to it
    std::unordered_set<OdDbStub*> written;  // opened for write or added since they were filed
  } placements;
  // An object opened for write or added: its references may change.
  void written(OdDbStub* stub) {
    if (placements.made) placements.written.insert(stub);
  }
  OdUInt64 seed = 1;
  OdUInt64 gapCursor = 1;  // where freeHandle looks on once the seed is spent
  OdUInt64 freeHandle();

  OdDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, viewTable, viewportTable, ucsTable,
      dimStyleTable, regAppTable, namedObjects, groupDict, layoutDict, mlStyleDict, plotStyleDict,
      plotSettingsDict, materialDict;
  OdString fileName;
  bool readFromDxf = false;  // what the drawing was read from: DXF by its content, whatever its name
  std::vector<std::size_t> transactions;  // the first undo group of each open transaction
  OdDbObjectId modelSpace, paperSpace, layerZero, ltByLayer, ltByBlock, ltContinuous, styleStandard,
      dimStandard, regAppAcad;

  kitdb::HeaderVars vars;
  // PROXYGRAPHICS: saves carry the proxy graphics of custom entities (on, as in other CAD programs). The
  // save draws them before it writes any record, so that what a draw lays out is what the file holds.
  OdInt16 proxyGraphics = 1;
  // The bitmap thumbnail a save stores after the body (a device-independent bitmap), empty for none.
  std::vector<OdUInt8> thumbnail;
  std::vector<OdDbDatabaseReactorPtr> reactors;

  std::vector<kitdb::UndoGroup> undoGroups;
  std::vector<kitdb::UndoGroup> redoGroups;  // groups undone by undo(), newest last; a new change drops them
  OdUInt32 lastGroupNumber = 0;
  // Gives the group a number if it has none yet.
  void numberGroup(kitdb::UndoGroup& group);
  bool undoing = false;
  bool undoDisabled = false;
  bool recording() const { return !undoing && (!undoDisabled || !transactions.empty()); }

  OdDbStub* newStub(OdUInt64 handle);
  void recordAppend(OdDbStub* stub);
  void recordModify(OdDbObject* object);
  // The object's state as the undo recorder keeps it (throws what filing it out throws).
  kitdb::UndoRecord savedState(const OdDbObject* object, OdDbStub* stub);
  // The filer savedState files through, kept from one object to the next so that its buffer is made once
  // (a step that changes every object of a drawing files each of them); one filing inside another takes
  // a filer of its own.
  OdSmartPtr<OdDbUndoFiler> stateFiler;
  bool stateFilerBusy = false;
  void recordHeader();
  void restoreHeader(const kitdb::HeaderVars& old);
  // Restores the group's records, newest first. With inverse, what each record overwrites is kept there,
  // so that restoring inverse the same way brings the changes back.
  void undoGroup(kitdb::UndoGroup& group, kitdb::UndoGroup* inverse = nullptr);
  // Called for every change that is recorded: a redo no longer fits the drawing.
  void changed();
  // Drops the group's records of objects and variables that are as they were (filed the same, erased the
  // same), so that a step which changed nothing is no step; a change that stays drops the redo list.
  void settle(kitdb::UndoGroup& group);
  // Whether the object or the header is now as the record keeps it. An object still open is filed as it
  // stands with evenOpen, else not known (false): it may change yet.
  bool asNow(const kitdb::UndoRecord& record, bool evenOpen = false);
  // The last group settled, and every empty unmarked group at the end removed but one kept while empty.
  // Objects still held open for write when the outermost transaction ended are judged first.
  void settleLast();
  // The states of objects still open for write when the outermost transaction ended with a redo list, the
  // same then: they may change yet through the pointer held, so they are judged again at the next step, undo
  // or redo (or question about either). A write through such a pointer is never filed by a later transaction,
  // so no abort takes it back: a change found ends the redo list for good, that set aside too. Inside
  // transactions an object one of them filed is judged only once they are over (its state there is theirs to
  // give back). With letGo, the others still open are moved there once judged (or, with no redo list,
  // unjudged): an undo, a redo or an abort is about to overwrite them, and refileHeldOpen files them again
  // as it leaves them, so that a write through the pointer after it still ends the redo list.
  std::vector<kitdb::UndoRecord> heldOpen;
  bool judgeHeldOpen(std::vector<kitdb::UndoRecord>* letGo = nullptr);  // whether it ended the redo list
  void refileHeldOpen(std::vector<kitdb::UndoRecord>& letGo);
  // The last group number given when the outermost transaction now open started: an object whose stub
  // names a later group was filed by the open transactions.
  OdUInt32 numberAtTransactions = 0;
  // Ends the redo list, that set aside by an open transaction too, and what watches over it.
  void dropRedo();
  // The redo list as a change inside an open transaction found it, and how many transactions were open
  // then: an abort of the transaction the change was made in gives it back (heldOpen still watches it).
  std::vector<kitdb::UndoGroup> redoBeforeChange;
  std::size_t changedInTransactions = 0;
  // What is written after an undo or a redo, before the next step starts (what reactors bring up to date
  // at a command's end, a plug-in's edits after its own undo), is a group of its own: joined into the
  // group the undo left last, the settle would judge that group's older states against the drawing, count
  // them as a change and drop the redo list.
  void afterUndo() {
    undoGroups.emplace_back();
    undoGroups.back().keptEmpty = true;
  }
  // Removes the last group if it is kept while empty and holds nothing (it is no step), unless an open
  // transaction begins in it.
  void dropEmptyAfterUndo() {
    if (undoGroups.empty()) return;
    const kitdb::UndoGroup& last = undoGroups.back();
    if (last.keptEmpty && last.records.empty() && !last.mark &&
        (transactions.empty() || transactions.back() + 1 < undoGroups.size()))
      undoGroups.pop_back();
  }

  // Database reactors, on a copy of the list so that a reactor may remove itself.
  template <class F>
  void notify(F f) {
    std::vector<OdDbDatabaseReactorPtr> list = reactors;
    for (auto& r : list) f(r.get());
  }
};

// What the database and the copy operations do to objects beyond their public protocol.
struct OdDbObjectAccess {
  static OdDbStub* stub(const OdDbObject* o) { return o->m_stub; }
  static OdResult open(OdDbStub* stub, OdDb::OpenMode mode, bool openErased, OdDbObjectPtr& result);
  static void close(OdDbObject* o);
  static void attach(OdDbObject* o, OdDbStub* stub, const OdDbObjectId& owner);
  static void setUndoing(OdDbObject* o, bool undoing) { o->m_undoing = undoing; }
  static void setModified(OdDbObject* o) { o->m_modified = true; }
  static void clearIdsInFlux(OdDbObject* o) { o->m_idsInFlux = false; }
  static void fireErased(OdDbObject* o, bool erasing);
  static void fireUnappended(OdDbObject* o);
  static void fireReappended(OdDbObject* o);
  static void fireCopied(const OdDbObject* o, const OdDbObject* clone);
  static void fireGoodbye(OdDbObject* o);
  static void detach(OdDbObject* o) { o->m_stub = nullptr; o->m_mode = OdDb::kNotOpen; }
  // Runs f with the object readable without opening it (no subOpen or subClose, no reactor told), for a
  // state taken aside: the undo takes what each object of a step is before it restores any.
  template <class F>
  static void readInPlace(OdDbObject* o, F f) {
    const OdDb::OpenMode mode = o->m_mode;
    if (mode == OdDb::kNotOpen) o->m_mode = OdDb::kForRead;
    try {
      f();
    } catch (...) {
      o->m_mode = mode;
      throw;
    }
    o->m_mode = mode;
  }
  // Tells the transient reactors from a copy of their list, as one may remove itself while told; a single
  // one is held without copying the list.
  template <class F>
  static void forTransient(const OdDbObject* o, F f) {
    const OdDbObject::Rare* rare = o->m_rare.get();
    if (!rare || rare->reactors.empty()) return;
    if (rare->reactors.size() == 1) {
      const OdDbObjectReactorPtr only = rare->reactors.front();
      f(only.get());
      return;
    }
    for (auto& r : o->getTransientReactors()) f(r.get());
  }
};

// A filer that hands ids out again through the id mapping of a copy: ids that were copied become the
// copies; others stay, or (across databases) become null unless they name a symbol table record, which is
// looked up by name in the destination.
class OdDbIdXlateFiler : public OdDbMemoryFiler {
public:
  OdDbIdMapping* map = nullptr;
  // Ids of these objects that the mapping does not pair with a copy become null rather than stay.
  const std::unordered_set<OdDbStub*>* dropped = nullptr;
  OdDbIdMapping* idMapping() const override { return map; }

protected:
  OdDbObjectId readId(FieldType type, const OdDbObjectId& stored) override;
};

// Collects the ids an object refers to by hard pointer while it files out.
class OdDbReferenceFiler : public OdDbMemoryFiler {
public:
  std::set<OdDbStub*>* found = nullptr;

protected:
  void wroteId(FieldType type, const OdDbObjectId& id) override {
    if (type == kHardPointerId && !id.isNull() && found) found->insert(id.stub());
  }
};

// The filer of the undo recorder. A block record hands it its entity list instead of filing every id, so
// that recording the record costs no time in the size of the drawing: the list's vector only ever grows at
// its end while it is shared, so the vector and its length at the time are the list as it stood.
class OdDbUndoFiler : public OdDbMemoryFiler {
public:
  std::shared_ptr<std::vector<OdDbObjectId>> entities;
  std::size_t entityCount = 0;
  // A reference's status, which no file keeps; set on reading when the reference comes back loaded and is
  // to be read again from its file once the step is restored.
  OdDb::XrefStatus xrefStatus = OdDb::kXrfUnresolved;
  bool loadAgain = false;
};

class OdDbBlockReference;
class OdDbBlockTableRecord;

namespace kitdb {
// The hard pointers of an object (nothing when it cannot file out).
std::set<OdDbStub*> hardReferencesOf(const OdDbObject* object);
// The event reactors, copied so that one may remove itself while told.
std::vector<OdRxEventReactorPtr> eventReactors();
// The clone pass: every pair cloned and not yet translated gets its ids translated.
void translateIds(OdDbIdMapping& idMap, const std::unordered_set<OdDbStub*>* dropped = nullptr);
// For each reference name, the records "<reference>|..." (not erased) of the tables a reference brings its
// records into, in one walk of the tables (each list in the order the walk meets them).
std::vector<std::vector<OdDbObjectId>> dependentRecordsOf(OdDbDatabase* db, const std::vector<OdString>& referenceNames);
// The explode of a block reference or a multiple insert (no other subclass) appended to a block (open for
// write): the pieces' ids of the exploded block's entities name the pieces made of them (in a grid, those
// of their own cell); their ids go to ids.
OdResult explodeReferenceToBlock(const OdDbBlockReference& reference, OdDbBlockTableRecord* block,
                                 OdDbObjectIdArray* ids);
// The process-wide highlighted and graphics-modified marks of a database's entities go as it is
// destroyed: another drawing made at the same addresses must not read as marked.
void forgetEntityMarks(const OdDbDatabase* database);
// A mapper in a typed stream: projection, tilings and automatic transform as the drawing formats number
// them, then the transform row by row. Reading answers false, leaving the mapper as it was, on a code out
// of range.
void writeMapper(OdDbDwgFiler* filer, const OdGiMapper& mapper);
bool readMapper(OdDbDwgFiler* filer, OdGiMapper& mapper);
}
