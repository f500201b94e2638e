// The reactors: what a drawing's database reactor notes, which command ends update the tables (the
// outermost, no undo or redo, the uncounted commands, a cancelled element command), the host's erase
// outside a command; and the services: the free-length bodies of a replaced mark, the tables marked for
// a redraw, one style dialog at a time, the style dialog through the host and the drawing explorer.
#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "BarModelSpace.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "HostWindows.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "sds.h"
#include "TableReactors.h"
#include "TableServices.h"
#include "DbDictionary.h"
#include "ItemManagerExports.h"
#include "YlShBarFreeLengthTableBody.h"
#include "body_env.h"
#include "host_document.h"
#include "ui/afx.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "win/text.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"n"};

}  // namespace

// A drawing of the host made the current document, with its database reactor.
class ReactorTest : public HostDocumentTest {
protected:
    void SetUp() override {
        HostDocumentTest::SetUp();
        ASSERT_NE(CurrentTableState(), nullptr);
        ASSERT_EQ(CurrentTableState()->database, db.get());
    }
    TableDocState& state() { return *CurrentTableState(); }
    void start(const char16_t* name) { TableEditorReactor()->commandWillStart(name); }
    void end(const char16_t* name) { TableEditorReactor()->commandEnded(name); }
    void cancel(const char16_t* name) { TableEditorReactor()->commandCancelled(name); }

    // A column table of one mark whose pieces the tests read.
    void table() {
        mark1 = mark(u"1", 0.01, 1.0);
        const OdDbObjectId e = element(1.0);
        bars = {single(e, mark1), single(e, mark1)};
        body = YlShBarTableBody::createObject();
        shown = build(body.get(), kHeads, {}, -1, {e});
        state().changes.clear();
    }
    std::u16string pieces() const { return piecesOf(shown.get()); }
    static std::u16string piecesOf(const YlShTable* table) {
        const auto rows = BodyTexts(table);
        return rows.empty() ? u"(none)" : rows[0][1];
    }
    void eraseBar(int i) { OdDbEntityPtr(bars[i].safeOpenObject(OdDb::kForWrite))->erase(true); }

    // A second drawing with its own table, watched by its database reactor; the first one is current again
    // after it. Unseen, the table reactors miss its becoming current, so it has no state until its first
    // change is noted.
    struct Other {
        OvApDocument* document = nullptr;
        std::vector<OdDbObjectId> bars;
        YlShTablePtr shown;
    };
    Other openOther(bool seen) {
        Other other;
        std::vector<OdDbObjectId> ownBars = bars;
        YlShBarTableBodyPtr ownBody = body;
        YlShTablePtr ownShown = shown;
        const OdDbDatabasePtr own = db;
        if (!seen) ovDocManagerPtr()->removeReactor(TableDocReactor());
        EXPECT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
        other.document = curDoc();
        PvReoLoadDwg();
        db = other.document->database();
        table();
        other.bars = bars;
        other.shown = shown;
        if (!seen) ovDocManagerPtr()->addReactor(TableDocReactor());
        ovDocManagerPtr()->setCurDocument(document);
        db = own;
        bars = ownBars;
        body = ownBody;
        shown = ownShown;
        return other;
    }
    // The state lists the erase of the object, and only objects of the drawing.
    static ::testing::AssertionResult listsErase(const TableDocState* s, const OdDbObjectId& id) {
        bool found = false;
        for (const TableChange& c : s->changes) {
            if (c.objectId.database() != s->database)
                return ::testing::AssertionFailure() << "an object of another drawing is listed";
            found = found || c == TableChange{id, 2, true};
        }
        return found ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the erase is not listed";
    }
    static TableDocState* stateOf(const OvApDocument* document) {
        for (const auto& s : TableDocReactor()->states())
            if (s->database == document->database()) return s.get();
        return nullptr;
    }

    OdDbObjectId mark1;
    std::vector<OdDbObjectId> bars;
    YlShBarTableBodyPtr body;
    YlShTablePtr shown;
};

TEST_F(ReactorTest, ChangesOfWatchedObjectsAreNotedOnce) {
    const OdDbObjectId m = mark(u"1", 0.01, 1.0);
    const OdDbObjectId e = element(1.0);
    const OdDbObjectId bar = single(e, m);
    state().changes.clear();
    for (int i = 0; i < 2; ++i) {
        OdDbEntityPtr r = bar.safeOpenObject(OdDb::kForWrite);
        r->setColorIndex(static_cast<OdUInt16>(1 + i));
    }
    EXPECT_EQ(state().changes, (std::vector<TableChange>{{bar, 0, false}}));
    OdDbEntityPtr(bar.safeOpenObject(OdDb::kForWrite))->erase(true);
    EXPECT_EQ(state().changes.back(), (TableChange{bar, 2, true}));
    state().changes.clear();
    // A layer is none of the watched classes.
    layer(u"X");
    EXPECT_TRUE(state().changes.empty());
}

// Noting is what a command over every bar of a large drawing does per bar: each change listed once, in
// the order first noted, also after the list was emptied by hand.
TEST_F(ReactorTest, RepeatedNotesListEachChangeOnceInOrder) {
    const OdDbObjectId m = mark(u"1", 0.01, 1.0);
    const OdDbObjectId e = element(1.0);
    const OdDbObjectId a = single(e, m), b = single(e, m);
    TableDocState s;
    for (int pass = 0; pass < 3; ++pass)
        for (const TableChange& c : {TableChange{b, 0, false}, TableChange{a, 0, false}, TableChange{b, 2, true},
                                     TableChange{b, 2, false}})
            s.note(c);
    EXPECT_EQ(s.changes, (std::vector<TableChange>{{b, 0, false}, {a, 0, false}, {b, 2, true}, {b, 2, false}}));
    s.changes.clear();
    s.note(TableChange{a, 0, false});
    s.note(TableChange{a, 0, false});
    EXPECT_EQ(s.changes, (std::vector<TableChange>{{a, 0, false}}));
}

// The same over thousands of objects, whatever their handles: dense, falling, spread at random, or each
// 2^16 from the last (they would all start their search at one slot of the table). The list is checked
// against a plain model of the rule, with the kinds the reactor notes and two it never does, and with
// the list emptied and filled by hand (a repeat among its entries too) between the notes.
TEST_F(ReactorTest, NotesOfThousandsOfObjectsListEachChangeOnceInOrder) {
    struct Layout {
        const char* name;
        OdUInt64 (*handle)(int i);
    };
    const Layout layouts[] = {
        {"dense", [](int i) { return OdUInt64(0x100000 + i); }},
        {"falling", [](int i) { return OdUInt64(0x200000 - i); }},
        {"random", [](int i) { return OdUInt64(0x300000) + ((OdUInt64(i) * 2654435761u) & 0xFFFFFF) * 8 + (i & 7); }},
        {"crowded", [](int i) { return OdUInt64(0x40000000) + OdUInt64(i) * 0x10000; }},
    };
    constexpr int kObjects = 3000;
    const int32_t kinds[] = {0, 1, 2, 7, -3};
    for (const Layout& layout : layouts) {
        std::vector<OdDbObjectId> ids;
        for (int i = 0; i < kObjects; ++i) ids.push_back(db->getOdDbObjectId(OdDbHandle(layout.handle(i)), true));
        ASSERT_EQ(std::set<OdDbObjectId>(ids.begin(), ids.end()).size(), ids.size()) << layout.name;
        TableDocState s;
        std::vector<TableChange> expected;
        std::set<std::tuple<OdDbStub*, int32_t, bool>> seen;
        std::mt19937 random(7);
        for (int step = 0; step < 40000; ++step) {
            // In the order of the handles mostly, as a command meets them, with jumps.
            const int at = step % 5 == 4 ? static_cast<int>(random() % kObjects) : (step / 5 * 4 + step % 5) % kObjects;
            const TableChange c{ids[at], kinds[random() % 5], random() % 2 == 0};
            if (step % 9001 == 9000) {
                EXPECT_EQ(s.changes, expected) << layout.name << " at " << step;
                EXPECT_GT(expected.size(), 5000u) << layout.name;
                s.changes.clear();
                expected.clear();
                seen.clear();
            } else if (step % 7001 == 7000 && !expected.empty()) {
                s.changes.push_back(expected.front());  // the users' own repeat
                expected.push_back(expected.front());
            }
            s.note(c);
            if (seen.insert({c.objectId.stub(), c.kind, c.erasing}).second) expected.push_back(c);
        }
        EXPECT_EQ(s.changes, expected) << layout.name;
    }
}

TEST_F(ReactorTest, TheOutermostCommandUpdates) {
    table();
    EXPECT_EQ(pieces(), u"2");
    start(u"ERASE");
    start(u"'ZOOM");  // transparent
    eraseBar(0);
    end(u"'ZOOM");
    EXPECT_EQ(pieces(), u"2");
    EXPECT_FALSE(state().changes.empty());
    end(u"ERASE");
    EXPECT_EQ(pieces(), u"1");
    EXPECT_TRUE(state().changes.empty());
    EXPECT_EQ(state().commandDepth, 0);
}

TEST_F(ReactorTest, UndoAndRedoLeaveTheChangesForTheNextCommand) {
    table();
    for (const char16_t* undo : {u"UNDO", u"_u", u"REDO", u"MREDO"}) {
        start(undo);
        if (bars.size() == 2 && std::u16string(undo) == u"UNDO") eraseBar(0);
        end(undo);
        EXPECT_EQ(pieces(), u"2") << Utf8(undo);
    }
    EXPECT_FALSE(state().changes.empty());
    start(u"LINE");
    end(u"LINE");
    EXPECT_EQ(pieces(), u"1");
}

// A drawing closed with notes pending (an undo leaves them for the next command) takes them with it: they
// name its objects, and a drawing opened later at the same address would be handed its state.
TEST_F(ReactorTest, AClosedDrawingsNotesGoWithIt) {
    table();
    start(u"UNDO");
    eraseBar(0);
    end(u"UNDO");
    TableDocState* closed = &state();
    ASSERT_FALSE(closed->changes.empty());
    db = nullptr;
    body = nullptr;
    shown = nullptr;
    ovDocManagerPtr()->closeDocument(document);
    document = nullptr;
    const auto& states = TableDocReactor()->states();
    ASSERT_TRUE(std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.get() == closed; }));
    EXPECT_TRUE(closed->changes.empty());
    EXPECT_EQ(closed->commandDepth, 0);
    // Its state notes afresh for the next drawing it serves.
    closed->note(TableChange{OdDbObjectId(), 0, false});
    EXPECT_EQ(closed->changes.size(), 1u);
}

// Automation changes a drawing that is not current: the change is noted in that drawing's state, its table
// follows at the end of the command, and the current drawing's state never holds its ids, which die when
// it closes.
TEST_F(ReactorTest, ABackgroundDrawingsChangesUpdateItsOwnTable) {
    table();
    Other other = openOther(true);
    ASSERT_EQ(CurrentTableState()->database, db.get());
    TableDocState* otherState = stateOf(other.document);
    ASSERT_NE(otherState, nullptr);
    ASSERT_NE(otherState, CurrentTableState());
    start(u"SCRIPTED");
    OdDbEntityPtr(other.bars[0].safeOpenObject(OdDb::kForWrite))->erase(true);
    EXPECT_TRUE(state().changes.empty());
    EXPECT_TRUE(listsErase(otherState, other.bars[0]));
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* const working = services->workingDatabase();
    end(u"SCRIPTED");
    EXPECT_EQ(piecesOf(other.shown.get()), u"1");
    EXPECT_EQ(pieces(), u"2");
    EXPECT_TRUE(otherState->changes.empty());
    EXPECT_EQ(services->workingDatabase(), working);  // the other drawing was working only for its update
    // The current drawing's own change still goes to its own state, and both follow one command's end.
    start(u"SCRIPTED");
    eraseBar(0);
    OdDbEntityPtr(other.bars[1].safeOpenObject(OdDb::kForWrite))->erase(true);
    EXPECT_TRUE(listsErase(&state(), bars[0]));
    EXPECT_TRUE(listsErase(otherState, other.bars[1]));
    end(u"SCRIPTED");
    EXPECT_EQ(pieces(), u"1");
    EXPECT_EQ(piecesOf(other.shown.get()), u"(none)");
    // An undo's notes wait in the drawing they name, and go with it when it closes.
    start(u"UNDO");
    OdDbEntityPtr(other.bars[1].safeOpenObject(OdDb::kForWrite, true))->erase(false);
    end(u"UNDO");
    EXPECT_TRUE(state().changes.empty());
    EXPECT_FALSE(otherState->changes.empty());
    other.shown = nullptr;
    OdDbDatabase* closed = other.document->database();
    ovDocManagerPtr()->closeDocument(other.document);
    EXPECT_TRUE(otherState->changes.empty());
    // The close lets go of that drawing's reactor, not of the current one's.
    const OdArray<OdDbDatabase*>& attached = TableAttachedDatabases();
    EXPECT_TRUE(std::find(attached.begin(), attached.end(), db.get()) != attached.end());
    EXPECT_TRUE(std::find(attached.begin(), attached.end(), closed) == attached.end());
    ASSERT_EQ(CurrentTableState()->database, db.get());
    start(u"LINE");
    eraseBar(1);
    end(u"LINE");
    EXPECT_EQ(pieces(), u"(none)");
    EXPECT_TRUE(state().changes.empty());
}

// Started with two drawings open, neither of which becomes current for them again, the reactors watch
// both: a change in the one behind updates its own table.
TEST_F(ReactorTest, AStartWatchesEveryDrawingOpenAlready) {
    table();
    Other other = openOther(true);
    StopTableReactors();
    EXPECT_TRUE(TableAttachedDatabases().isEmpty());
    StartTableReactors();
    const OdArray<OdDbDatabase*>& attached = TableAttachedDatabases();
    for (OdDbDatabase* database : {db.get(), other.document->database()})
        EXPECT_EQ(std::count(attached.begin(), attached.end(), database), 1);
    ASSERT_NE(CurrentTableState(), nullptr);
    EXPECT_EQ(CurrentTableState()->database, db.get());
    start(u"SCRIPTED");
    OdDbEntityPtr(other.bars[0].safeOpenObject(OdDb::kForWrite))->erase(true);
    end(u"SCRIPTED");
    EXPECT_EQ(piecesOf(other.shown.get()), u"1");
    EXPECT_EQ(pieces(), u"2");
}

// A drawing whose becoming current the reactors missed gets its state with its first noted change, and is
// then found as any other when it becomes current.
TEST_F(ReactorTest, AStateIsMadeWithTheFirstNoteOfAnUnseenDrawing) {
    table();
    const std::size_t before = TableDocReactor()->states().size();
    Other other = openOther(false);
    ASSERT_EQ(TableDocReactor()->states().size(), before + 1);
    TableDocState* otherState = TableDocReactor()->states().back().get();
    EXPECT_EQ(otherState->database, other.document->database());
    EXPECT_EQ(otherState->commandDepth, 0);
    start(u"SCRIPTED");
    OdDbEntityPtr(other.bars[0].safeOpenObject(OdDb::kForWrite))->erase(true);
    EXPECT_TRUE(listsErase(otherState, other.bars[0]));
    end(u"SCRIPTED");
    EXPECT_EQ(piecesOf(other.shown.get()), u"1");
    EXPECT_TRUE(state().changes.empty());
    ovDocManagerPtr()->setCurDocument(other.document);
    EXPECT_EQ(CurrentTableState(), otherState);
    EXPECT_EQ(TableDocReactor()->states().size(), before + 1);
    ovDocManagerPtr()->setCurDocument(document);
    other.shown = nullptr;
    ovDocManagerPtr()->closeDocument(other.document);
}

TEST_F(ReactorTest, UncountedAndCancelledCommands) {
    table();
    for (const char16_t* name : {u"ORTHO", u"_SNAP", u"grid"}) {
        start(name);
        EXPECT_EQ(state().commandDepth, 0) << Utf8(name);
        end(name);
    }
    start(u"MOVE");
    start(u"ORTHO");
    cancel(u"ORTHO");  // a cancelled one lowers the count
    EXPECT_EQ(state().commandDepth, 0);
    start(u"YLRCSETACTUALELEMENT");
    cancel(u"YLRCSETACTUALELEMENT");
    EXPECT_EQ(state().commandDepth, 1);  // stays raised until the document becomes current again
    ovDocManagerPtr()->setCurDocument(previous);
    ovDocManagerPtr()->setCurDocument(document);
    EXPECT_EQ(state().commandDepth, 0);
}

TEST_F(ReactorTest, TheHostsEraseOutsideACommandUpdatesAtOnce) {
    table();
    eraseBar(0);
    start(u"ERASE");
    TableDocReactor()->documentLockModeWillChange(document, OvApDocument::kWrite, OvApDocument::kNotLocked,
                                                  OvApDocument::kWrite, u"#ERASE");
    EXPECT_EQ(pieces(), u"2");  // inside a command: nothing
    EXPECT_EQ(state().commandDepth, 1);
    state().commandDepth = 0;
    TableDocReactor()->documentLockModeWillChange(document, OvApDocument::kAutoWrite, OvApDocument::kNotLocked,
                                                  OvApDocument::kWrite, u"#ERASE");
    EXPECT_EQ(pieces(), u"2");  // another lock mode
    TableDocReactor()->documentLockModeWillChange(document, OvApDocument::kWrite, OvApDocument::kNotLocked,
                                                  OvApDocument::kWrite, u"#MOVE");
    EXPECT_EQ(pieces(), u"2");
    TableDocReactor()->documentLockModeWillChange(document, OvApDocument::kWrite, OvApDocument::kNotLocked,
                                                  OvApDocument::kWrite, u"#ERASE");
    EXPECT_EQ(pieces(), u"1");
}

// A mark renumbered outside any command (the item manager's window) meets no command end: asked to, the
// plug-in brings the tables up to date at once; inside a command it leaves that to the command's end.
TEST_F(ReactorTest, AChangeOutsideACommandUpdatesWhenAsked) {
    const auto shownMark = [this] {
        const auto rows = BodyTexts(shown.get());
        return rows.empty() ? u"(none)" : rows[0][0];
    };
    const auto renumber = [this](const char16_t* mark) {
        YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(mark1.safeOpenObject(OdDb::kForWrite));
        d->setNrItem(mark, false);
    };
    table();
    ASSERT_EQ(shownMark(), u"1");
    renumber(u"5");
    EXPECT_FALSE(state().changes.empty());
    EXPECT_TRUE(CallUpdateTablesContents());  // found by name, as the item manager calls it
    EXPECT_EQ(shownMark(), u"5");
    EXPECT_TRUE(state().changes.empty());

    start(u"YLRCEDIT");
    renumber(u"6");
    EXPECT_TRUE(CallUpdateTablesContents());
    EXPECT_EQ(shownMark(), u"5");
    end(u"YLRCEDIT");
    EXPECT_EQ(shownMark(), u"6");
}

// The item manager's window removes a mark outside any command: the table counts without it at once, so
// what a save straight after writes is current, nothing is left for a later command's end, and U takes the
// removal and the table's update back together.
TEST_F(ReactorTest, AMarkRemovedInTheItemManagersWindowLeavesTheTableCurrent) {
    table();
    {
        // Listed as the bar plug-in lists its marks, for the window to find it by number.
        OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        OdDbDictionaryPtr marks = OdDbDictionary::createObject();
        named->setAt(YlRcBarDefinition::m_barDefDictName, marks.get());
        marks->setAt(u"1", mark1.safeOpenObject(OdDb::kForWrite).get());
    }
    state().changes.clear();
    ASSERT_EQ(pieces(), u"2");
    // Let go, as a drawing's table is between commands, and a command first: U goes back to its end.
    const OdDbObjectId tableId = shown->objectId();
    shown = nullptr;
    body = nullptr;
    ovhost::scriptClear();
    ovhost::scriptAppend(u"REGENALL\n");
    ASSERT_EQ(ovhost::runCommands(), 0);
    const auto shownNow = [&] {
        YlShTablePtr table = YlShTable::cast(tableId.openObject());
        return table.isNull() ? u"(not open)" : piecesOf(table.get());
    };

    const int32_t marks[] = {1};
    EXPECT_TRUE(RemoveBars(marks, 1));
    ASSERT_TRUE(mark1.isErased());
    EXPECT_TRUE(state().changes.empty());
    EXPECT_EQ(shownNow(), u"(none)");
    {
        // What a save writes now: the table filed and read back into a fresh one.
        YlShTablePtr table = YlShTable::cast(tableId.openObject());
        ASSERT_FALSE(table.isNull());
        OdDbMemoryFilerPtr filer = StrictFiler();
        table->dwgOutFields(filer.get());
        YlShTablePtr saved = YlShTable::createObject();
        OdDbMemoryFilerPtr reader = StrictFiler();
        reader->setData(filer->data());
        ASSERT_EQ(saved->dwgInFields(reader.get()), eOk);
        EXPECT_EQ(piecesOf(saved.get()), u"(none)");
    }
    ovhost::scriptClear();
    ovhost::scriptAppend(u"U\n");
    EXPECT_EQ(ovhost::runCommands(), 0);
    EXPECT_FALSE(mark1.isErased());
    EXPECT_EQ(shownNow(), u"2") << Utf8(ovhost::output());
}

TEST_F(ReactorTest, ADrawingWithoutElementsPassesNone) {
    table();
    // The element goes: the body counts the elements of the model space, none now.
    OdDbEntityPtr(cuts.front().first.safeOpenObject(OdDb::kForWrite))->erase(true);
    start(u"ERASE");
    eraseBar(0);
    end(u"ERASE");
    EXPECT_EQ(pieces(), u"(none)");
}

TEST_F(ReactorTest, FreeLengthBodiesFollowAReplacedMark) {
    const OdDbObjectId item = freeMark(u"3", 0.01, 1.0, {0.0}), other = mark(u"4", 0.01, 1.0);
    const OdDbObjectId e = element(1.0);
    row(e, item, 1, {0});
    YlShBarFreeLengthTableBodyPtr a = YlShBarFreeLengthTableBody::createObject(),
                                  b = YlShBarFreeLengthTableBody::createObject(),
                                  c = YlShBarFreeLengthTableBody::createObject();
    for (YlShBarFreeLengthTableBody* body : {a.get(), b.get(), c.get()}) {
        body->SetItemId(body == c.get() ? other : item);
        build(body, {u"i", u"n"}, {}, -1, {e});
    }
    OdDbObjectId oldId = item, newId = other, none;
    OdDbObjectId unmatched = mark(u"9", 0.01, 1.0);
    EXPECT_TRUE(changeIdFreeLenTbl(&unmatched, &newId));
    EXPECT_FALSE(a->itemIdChanged());
    // The bar plug-in finds the loaded module by name and tells it.
    EXPECT_TRUE(CallChangeIdFreeLenTbl(oldId, newId));
    for (YlShBarFreeLengthTableBody* body : {a.get(), b.get()}) {
        OdDbObjectId shown;
        body->GetItemId(shown);
        EXPECT_EQ(shown, other);
        EXPECT_TRUE(body->itemIdChanged());
    }
    EXPECT_FALSE(c->itemIdChanged());
    EXPECT_FALSE(changeIdFreeLenTbl(&none, &newId));
    EXPECT_FALSE(changeIdFreeLenTbl(&oldId, &none));
    EXPECT_TRUE(UpdateTablesContents());
}

TEST_F(ReactorTest, TablesAreMarkedForARedraw) {
    // What the drawing reports as modified.
    struct Modified : OdDbDatabaseReactor {
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override { ids.push_back(object->objectId()); }
        std::vector<OdDbObjectId> ids;
    };
    table();
    const OdDbObjectId id = shown->objectId();
    shown = nullptr;
    OdSmartPtr<Modified> watch = OdRxObjectImpl<Modified>::createObject();
    db->addReactor(watch.get());
    changeDocTbl();
    db->removeReactor(watch.get());
    EXPECT_EQ(watch->ids, std::vector<OdDbObjectId>({id}));
}

namespace {
std::u16string textStyle() {
    sds_resbuf value{};
    std::u16string name;
    if (sds_getvar(u"TEXTSTYLE", &value) == RTNORM && value.restype == RTSTR && value.resval.rstring) {
        name = value.resval.rstring;
        std::free(value.resval.rstring);
    }
    return name;
}

void addTextStyles(OdDbDatabase* db) {
    for (const char16_t* name : {u"Other", u"Third"}) {
        OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
        record->setName(OdString(name));
        styles->add(record.get());
    }
}
}  // namespace

TEST_F(ReactorTest, OneStyleDialogAtATime) {
    addTextStyles(db.get());
    const std::u16string before = textStyle();
    static std::u16string chosen;
    static int calls = 0;
    auto callback = [](const char16_t* style) {
        chosen = style;
        ++calls;
    };
    StartStyleDlg(callback, u"Other");
    EXPECT_EQ(textStyle(), u"Other");
    // A second one while the first is pending changes nothing.
    EXPECT_EQ(StartStyleDlg(callback, u"Third"), 0);
    EXPECT_EQ(textStyle(), u"Other");
    StyleDialogEnd();
    EXPECT_EQ(chosen, u"Other");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(textStyle(), before);
    // The watcher is gone: a new dialog may start.
    StartStyleDlg(callback, u"Third");
    StyleDialogEnd();
    EXPECT_EQ(chosen, u"Third");
    EXPECT_EQ(textStyle(), before);
    // The explorer's command each dialog sent (this host has none) is taken now, at the end of a command, not
    // at the end of a later test's.
    ovhost::scriptClear();
    ovhost::scriptAppend(u"REGENALL\n");
    ovhost::runCommands();
    ovhost::scriptClear();
}

// Through the host: the dialog's line opens the drawing explorer on text styles; once the explorer is
// closed the host's STYLE ends, which hands the style current then to the caller and puts the old one back.
TEST_F(ReactorTest, StyleDialogEndsWithTheHostsStyleCommand) {
    addTextStyles(db.get());
    // The explorer's window needs the host's main window, a window object of the framework.
    static CFrameWnd* main;
    main = new CFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, u"Orva", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 800)));
    ovhost::setHostWindows(main->GetSafeHwnd(), nullptr);
    const OdString explorer(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/OrvaExplorer.orx").c_str());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(explorer, false).isNull());
    // Window blocks act on the explorer, the window the main window owns.
    ovhost::scriptSetWindowRunner([](int, const std::vector<std::u16string>& lines) {
        std::u16string text;
        for (const auto& line : lines) text += line + u"\n";
        for (HWND open : ui::ownedWindows(main->GetSafeHwnd()))
            if (IsWindowVisible(open)) {
                std::string error;
                const size_t told = ui::script::log().size();
                EXPECT_TRUE(ui::script::runOnWindow(open, text, &error)) << error;
                const std::vector<std::string> log = ui::script::log();
                for (size_t i = told; i < log.size(); ++i) EXPECT_EQ(log[i].find("error: "), std::string::npos) << log[i];
                return;
            }
        ADD_FAILURE() << "no explorer window";
    });
    static std::vector<std::u16string> chosen;
    odedRegCmds()->addCommand(u"TABLE_TEST_STYLE", u"PICKSTYLE", u"PICKSTYLE", OdEdCommand::kModal,
                              [](OdEdCommandContext*) {
                                  StartStyleDlg([](const char16_t* style) { chosen.push_back(style); }, u"Other");
                              });
    // Lines sent outside a command wait for the next one to end; those of the tests before go here.
    odedRegCmds()->addCommand(u"TABLE_TEST_STYLE", u"NOTHING", u"NOTHING", OdEdCommand::kModal,
                              [](OdEdCommandContext*) {});
    ASSERT_TRUE(ovhost::runCommand(u"NOTHING"));
    ovhost::scriptClear();
    const std::u16string before = textStyle();
    ASSERT_NE(before, u"Other");
    // A style made current in the explorer's list, or the explorer closed with none made current.
    const struct {
        const char16_t* actions;
        const char16_t* chosen;
    } cases[] = {{u"select 1001 \"Third\"\ncommand 9527\n", u"Third"}, {u"", u"Other"}};
    for (const auto& c : cases) {
        chosen.clear();
        ovhost::scriptClear();
        ovhost::scriptAppend(std::u16string(u"PICKSTYLE\n!window *\n") + c.actions + u"!end\nEXPCLOSE\n");
        EXPECT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(c.chosen);
        EXPECT_EQ(chosen, std::vector<std::u16string>{c.chosen}) << win::utf16ToUtf8(c.chosen);
        EXPECT_EQ(textStyle(), before);
    }
    odedRegCmds()->removeGroup(u"TABLE_TEST_STYLE");
    ovhost::scriptSetWindowRunner({});
    odrxDynamicLinker()->unloadModule(explorer);
    ovhost::setHostWindows(nullptr, nullptr);
    main->DestroyWindow();
}
