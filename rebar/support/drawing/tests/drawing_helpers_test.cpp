// The drawing helpers on a running host: spaces, appending, views, undo names, command lines and the
// logo block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DrawingHelpers.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "sds.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
namespace fs = std::filesystem;

// Each test runs against a host of its own: SetUp starts it with a fresh directory and registry
// file, TearDown stops it and removes both. The tests reach the drawing through db, which is the
// host's working database and is not owned here, so it must not be used once the host has stopped.
class DrawingHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's directories.
        dir = fs::temp_directory_path() / ("rebar-drawing-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The registry file is chosen before the host starts, so a value one test writes is not
        // seen by the next.
        win::registrySetPath((dir / "registry.db").string());
        ovhost::scriptClear();
        ovhost::Options o;
        o.nologo = true;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null db;
        // TearDown still runs.
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
        db = oddbHostAppServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        // The host stops before the directory that holds its registry file is removed.
        ovhost::stop();
        ovhost::scriptClear();
        fs::remove_all(dir);
    }
    // Sets CVPORT as a 16-bit integer through a result buffer. The assertion returns from this
    // helper only: after a failure the calling test goes on, though it is marked as failed.
    void setCvport(int value) {
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<int16_t>(value);
        ASSERT_EQ(sds_setvar(u"CVPORT", &rb), RTNORM);
    }
    OdDbObjectId ownerOf(const OdDbObjectId& id) { return id.safeOpenObject()->ownerId(); }
    std::u16string path(const char* name) const { return win::utf8ToUtf16((dir / name).string()); }

    fs::path dir;
    OdDbDatabase* db = nullptr;
};

// Texts and positions of the entities a block holds, in order.
struct TextAt {
    std::u16string text;
    OdGePoint3d position;
    double height;
};
// Entities of other classes are passed over, so an empty result does not mean an empty block: the
// logo test gets no texts from a block that holds a circle.
std::vector<TextAt> textsOf(const OdDbObjectId& blockId) {
    std::vector<TextAt> out;
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbTextPtr text = OdDbText::cast(it->entity());
        if (!text.isNull()) out.push_back({text->textString().c_str(), text->position(), text->height()});
    }
    return out;
}

// Writes the two values under the machine key of the current registry file. The type can be
// changed while the bytes stay those of a string, which lets a test store a value of the wrong
// kind.
void setOwnerValues(const char16_t* owner, const char16_t* organisation, DWORD type = REG_SZ) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto set = [&](const char16_t* name, const char16_t* value) {
        // Null leaves the value out of the key altogether, while an empty string is stored as its
        // terminator alone; the fallback test needs both.
        if (!value) return;
        std::u16string v(value);
        // The size is in bytes and counts the terminator: 129 characters give 130 * 2 = 260 bytes,
        // 130 characters give 262.
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(v.c_str()),
                                 static_cast<DWORD>((v.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
    };
    set(u"RegisteredOwner", owner);
    set(u"RegisteredOrganization", organisation);
    RegCloseKey(key);
}
}  // namespace

// With TILEMODE on, the answer is model space whatever CVPORT says. With it off, only CVPORT 1
// means paper space; 2 and 3 are viewports that look into model space.
TEST_F(DrawingHelpersTest, CurrentSpaceFollowsTilemodeAndCvport) {
    struct Case {
        bool tilemode;
        int cvport;
        const char16_t* space;
    } cases[] = {
        {true, 1, u"*Model_Space"},  {true, 2, u"*Model_Space"},  {true, 3, u"*Model_Space"},
        {false, 1, u"*Paper_Space"}, {false, 2, u"*Model_Space"}, {false, 3, u"*Model_Space"},
    };
    for (const Case& c : cases) {
        db->setTILEMODE(c.tilemode);
        setCvport(c.cvport);
        EXPECT_EQ(std::u16string(CurrentSpaceName()), c.space) << c.tilemode << " " << c.cvport;
    }
}

TEST_F(DrawingHelpersTest, AppendGoesToTheNamedOrCurrentSpace) {
    db->setTILEMODE(false);
    setCvport(1);  // paper space is current
    // Case is ignored in the space name. Null and the unknown name "Other" both lead to the
    // current space, which is paper space here.
    struct Case {
        const char16_t* name;
        bool model;
    } cases[] = {{nullptr, false},          {u"*Model_Space", true}, {u"*MODEL_space", true},
                 {u"*model_space", true},   {u"*Paper_Space", false}, {u"Other", false}};
    for (const Case& c : cases) {
        for (uint8_t close : {0, 1}) {
            // Each pass needs a new line, as an entity that is already in a drawing cannot be
            // appended again.
            OdDbLinePtr line = OdDbLine::createObject();
            OdDbObjectId id;
            ASSERT_EQ(AppendEntityToSpace(line.get(), id, c.name, close), kAppendOk);
            ASSERT_TRUE(id.isValid());
            EXPECT_EQ(ownerOf(id), c.model ? db->getModelSpaceId() : db->getPaperSpaceId())
                << (c.name ? win::utf16ToUtf8(c.name) : "null");
            // The flag decides how the entity is left: 0 keeps it open for writing, so the caller
            // can go on changing it, and 1 closes it.
            EXPECT_EQ(line->isWriteEnabled(), close == 0);
        }
    }
    // Appending what is already in a drawing fails and leaves the id null.
    OdDbLinePtr line = OdDbLine::createObject();
    // The second id starts out valid, so the check for null below shows that a failed append
    // resets it.
    OdDbObjectId first, again = db->getModelSpaceId();
    ASSERT_EQ(AppendEntityToDatabaseSpace(db, u"*Model_Space", line.get(), first), kAppendOk);
    EXPECT_FALSE(line->isWriteEnabled());
    EXPECT_EQ(AppendEntityToDatabaseSpace(db, u"*Model_Space", line.get(), again), kAppendFailed);
    EXPECT_TRUE(again.isNull());
    OdDbObjectId none = db->getModelSpaceId();
    // A null database is reported as a failure as well, and the id is reset in the same way.
    EXPECT_EQ(AppendEntityToDatabaseSpace(nullptr, u"*Model_Space", OdDbLine::createObject().get(), none),
              kAppendFailed);
    EXPECT_TRUE(none.isNull());
}

TEST_F(DrawingHelpersTest, UndoAndRedoNames) {
    // A command known by a local name counts by its global name.
    odedRegCmds()->addCommand(u"DRAWING_TEST", u"MREDO", u"ZNOVU", 0, [](OdEdCommandContext*) {});
    // Names are compared whole and without regard to case: "UNDOX" and "REDONE" only begin like a
    // known name and do not count, nor do empty and null names.
    struct Case {
        const char16_t* name;
        bool undo;
    } cases[] = {{u"U", true},       {u"u", true},        {u"UNDO", true},   {u"Undo", true},
                 {u"REDO", true},    {u"mredo", true},    {u"MReDo", true},  {u"znovu", true},
                 {u"UNDOX", false},  {u"Ux", false},      {u"MREDOS", false}, {u"REDONE", false},
                 {u"LINE", false},   {u"", false},        {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsUndoRedoCommand(c.name), c.undo) << (c.name ? win::utf16ToUtf8(c.name) : "null");
    odedRegCmds()->removeGroup(u"DRAWING_TEST");
}

// A command run inside another names the inner one innermost and the outer one outermost; none runs,
// neither is named.
TEST_F(DrawingHelpersTest, InnermostAndOutermostCommands) {
    // The command functions are lambdas without captures, so what they share has to be static. The
    // list is cleared first because a static outlives one run of the test.
    static std::vector<std::u16string> seen;
    seen.clear();
    const auto note = [] {
        // One record reads innermost/outermost/known, taken at the moment of the call.
        seen.push_back(InnermostCommand() + u"/" + OutermostActiveCommand() + u"/" +
                       (InnermostCommandIfKnown() ? u"known" : u"unknown"));
    };
    static void (*noteIt)() = nullptr;
    // The unary plus turns the lambda into a plain function pointer, which the commands can call
    // through the static.
    noteIt = +note;
    odedRegCmds()->addCommand(u"DRAWING_TEST", u"Inner", u"Inner", 0, [](OdEdCommandContext*) { noteIt(); });
    odedRegCmds()->addCommand(u"DRAWING_TEST", u"OUTER", u"OUTER", 0, [](OdEdCommandContext* context) {
        noteIt();
        // The inner command runs to its end before this call returns, so its record falls between
        // the two of the outer command.
        odedRegCmds()->executeCommand(OdString(u"Inner"), context);
        noteIt();
    });
    EXPECT_TRUE(ovhost::runCommand(u"OUTER"));
    note();
    odedRegCmds()->removeGroup(u"DRAWING_TEST");
    // The outer command notes itself, the inner one notes INNER within OUTER, and the outer one is
    // innermost again after it. The last record is taken with no command running: both names are
    // empty, yet InnermostCommandIfKnown still yields a true value. "Inner" was registered in
    // mixed case and comes back in capitals.
    const std::vector<std::u16string> expected = {u"OUTER/OUTER/known", u"INNER/OUTER/known", u"OUTER/OUTER/known",
                                                  u"//known"};
    EXPECT_EQ(seen, expected);
}

namespace {
// Carries the text of the current case into the command function, which captures nothing.
std::u16string g_sent;
}

// Each newline inside the text becomes one blank, so "A\n\nB" gets two, while the newline at the
// end is dropped and leaves no blank behind.
TEST_F(DrawingHelpersTest, SendStringMakesOneLine) {
    std::u16string longText(600, u'x');
    longText[300] = u'\n';
    std::u16string longLine = longText;
    longLine[300] = u' ';
    struct Case {
        std::u16string text, line;
    } cases[] = {
        {u"SETVAR\nUSERS1\nabc\n", u"SETVAR USERS1 abc"},
        {u"A\n\nB", u"A  B"},
        {u"PLAIN", u"PLAIN"},
        {u"\n", u""},
        {longText + u"\n", longLine},  // no limit of 511 characters
    };
    odedRegCmds()->addCommand(u"DRAWING_TEST", u"SENDTEST", u"SENDTEST", 0, [](OdEdCommandContext*) {
        EXPECT_EQ(SendStringToExecute(nullptr, g_sent.c_str(), 0, 0), 0);
    });
    for (const Case& c : cases) {
        g_sent = c.text;
        // Emptied before each case, so that the line read below can only come from this case's
        // command.
        ovhost::scriptClear();
        ASSERT_TRUE(ovhost::runCommand(u"SENDTEST"));
        ovhost::ScriptLine line;
        if (c.line.empty()) {
            // An empty command line queues nothing.
            EXPECT_FALSE(ovhost::scriptPeek(line) && !line.text.empty());
            continue;
        }
        // Reading takes the line off the queue; the script being exhausted right after shows that
        // the text was queued as a single line.
        ASSERT_TRUE(ovhost::scriptNext(line));
        EXPECT_EQ(line.text, c.line);
        EXPECT_TRUE(ovhost::scriptExhausted());
    }
    // A null text is accepted outside a command too and returns 0.
    EXPECT_EQ(SendStringToExecute(nullptr, nullptr, 0, 0), 0);
    odedRegCmds()->removeGroup(u"DRAWING_TEST");
}

TEST_F(DrawingHelpersTest, CreateText) {
    const double height = 2.5;
    // The height goes in by pointer so that it can be left out. The text comes back outside any
    // drawing, with a null id, and appending it is up to the caller.
    OdDbTextPtr t = CreateText(OdGePoint3d(1, 2, 0), u"12", db->getTEXTSTYLE(), &height, 0.5);
    EXPECT_EQ(t->position(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(t->textString(), OdString(u"12"));
    EXPECT_EQ(t->height(), 2.5);
    EXPECT_EQ(t->rotation(), 0.5);
    EXPECT_EQ(t->textStyle(), db->getTEXTSTYLE());
    EXPECT_TRUE(t->objectId().isNull());
    OdDbTextPtr plain = CreateText(OdGePoint3d(), u"", OdDbObjectId(), nullptr, 0.0);
    // Without a height the text keeps the one a new text has, so the check compares with a fresh
    // object and not with a fixed number.
    EXPECT_EQ(plain->height(), OdDbText::createObject()->height());
}

TEST_F(DrawingHelpersTest, RegisteredOwnerAndItsFallbacks) {
    const std::u16string tooLong(130, u'a');  // 131 units with the terminator: more than 260 bytes
    // 129 characters and the terminator make 130 units, exactly 260 bytes, the longest value that
    // is still taken.
    const std::u16string longest(129, u'b');
    // Each value falls back on its own: an owner that is too long is replaced while the
    // organisation beside it is kept. Missing, empty and wrongly typed values are all replaced.
    struct Case {
        const char* what;
        const char16_t* owner;
        const char16_t* organisation;
        DWORD type;
        std::u16string wantOwner, wantOrganisation;
    } cases[] = {
        {"no values", nullptr, nullptr, REG_SZ, u"MOBREL RC", u"Pelvare"},
        {"both set", u"Jan Novak", u"Stavby s.r.o.", REG_SZ, u"Jan Novak", u"Stavby s.r.o."},
        {"empty", u"", u"", REG_SZ, u"MOBREL RC", u"Pelvare"},
        {"not a string", u"Jan", u"Firma", REG_EXPAND_SZ, u"MOBREL RC", u"Pelvare"},
        {"too long", tooLong.c_str(), u"Firma", REG_SZ, u"MOBREL RC", u"Firma"},
        {"longest that fits", longest.c_str(), nullptr, REG_SZ, longest, u"Pelvare"},
    };
    for (const Case& c : cases) {
        // A registry file for each case, as a value left over from the case before would hide a
        // missing one.
        win::registrySetPath((dir / (std::string(c.what) + ".db")).string());
        setOwnerValues(c.owner, c.organisation, c.type);
        OdChar* owner = new OdChar[2]{u'x', 0};  // replaced and freed
        OdChar* organisation = nullptr;
        // Both pointers are replaced by newly allocated arrays, also when the fallbacks are used,
        // and the caller must free them with delete[].
        GetRegisteredOwner(owner, organisation);
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(organisation, nullptr);
        EXPECT_EQ(std::u16string(owner), c.wantOwner) << c.what;
        EXPECT_EQ(std::u16string(organisation), c.wantOrganisation) << c.what;
        delete[] owner;
        delete[] organisation;
    }
}

TEST_F(DrawingHelpersTest, LogoDrawingOfTheOwner) {
    // Only the owner is set, so the second text has to be the fallback for the organisation.
    setOwnerValues(u"Owner", nullptr);
    OdDbDatabasePtr logo = makeLogoDwg(u"ignored.dwg");
    ASSERT_FALSE(logo.isNull());
    std::vector<TextAt> texts = textsOf(logo->getModelSpaceId());
    // Must be fatal, since the loop below indexes two texts.
    ASSERT_EQ(texts.size(), 2u);
    // The lines stand under the origin, the second 1.25 below the first: -1 and then -2.25, at a
    // text height of 1.
    struct Want {
        std::u16string text;
        OdGePoint3d position;
    } want[] = {{u"Owner", {0, -1, 0}}, {u"Pelvare", {0, -2.25, 0}}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i].text, want[i].text);
        EXPECT_EQ(texts[i].position, want[i].position);
        EXPECT_EQ(texts[i].height, 1.0);
    }
    EXPECT_EQ(logo->getMEASUREMENT(), OdDb::kEnglish);
}

TEST_F(DrawingHelpersTest, LogoBlockFromTheLogoFileOrTheOwner) {
    const std::string mods = std::string(DRAWING_TEST_MODS) + "/PvReoBase.orx";
    HMODULE base = LoadLibraryW(win::utf8ToUtf16(mods).c_str());
    ASSERT_NE(base, nullptr) << win::moduleLoadError();
    // The plug-in counts the calls that set its name, which shows that CallSetLogoDWGName really
    // reached the loaded module.
    auto setCalls = GetProcAs<int32_t (*)()>(base, "LogoBase_SetCalls");

    // No name: nothing is made.
    EXPECT_TRUE(FindOrInsertLogoBlock().isNull());

    // A file the host cannot find: the owner texts.
    EXPECT_EQ(CallSetLogoDWGName(path("missing.dwg").c_str()), 0);
    EXPECT_EQ(setCalls(), 1);
    OdDbObjectId block = FindOrInsertLogoBlock();
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(textsOf(block).size(), 2u);
    EXPECT_EQ(FindOrInsertLogoBlock(), block);  // found again by name

    // A logo drawing: its model space becomes the block.
    OdDbDatabasePtr source = OdDbDatabase::create();
    {
        // The scope closes the block record, opened for writing, before the drawing is written to
        // the file.
        OdDbBlockTableRecordPtr ms = source->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setRadius(3.0);
        ms->appendOdDbEntity(circle);
    }
    odDbWriteFile(source.get(), OdString(path("logo.dwg").c_str()));
    // A new drawing holds no logo block yet, so the block has to be built from the file and cannot
    // be the one found earlier.
    OdDbDatabasePtr other = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(other.get());
    CallSetLogoDWGName(path("logo.dwg").c_str());
    OdDbObjectId fromFile = FindOrInsertLogoBlock();
    ASSERT_FALSE(fromFile.isNull());
    OdDbBlockTableRecordPtr record = fromFile.safeOpenObject();
    OdDbObjectIteratorPtr it = record->newIterator();
    ASSERT_FALSE(it->done());
    EXPECT_FALSE(OdDbCircle::cast(it->entity()).isNull());

    // The logo chosen anew in a drawing that has one: the same block (the tables showing it keep its id)
    // now holds the new file's model space, and nothing of the old.
    oddbHostAppServices()->setWorkingDatabase(db);
    // Back in the first drawing the block starts with the two owner texts, so their going and the
    // circle's coming can both be seen.
    CallSetLogoDWGName(path("missing.dwg").c_str());
    const OdDbObjectId owners = FindOrInsertLogoBlock();
    ASSERT_EQ(textsOf(owners).size(), 2u);
    // Drops earlier messages, so the search below sees only what this change of logo prints.
    ovhost::clearOutput();
    CallSetLogoDWGName(path("logo.dwg").c_str());
    EXPECT_EQ(FindOrInsertLogoBlock(), owners);
    EXPECT_EQ(ovhost::output().find(u"Cannot insert"), std::u16string::npos);
    EXPECT_TRUE(textsOf(owners).empty());
    std::vector<double> radii;
    OdDbBlockTableRecordPtr renewed = owners.safeOpenObject();
    for (OdDbObjectIteratorPtr e = renewed->newIterator(); !e->done(); e->step())
        if (OdDbCirclePtr circle = OdDbCircle::cast(e->entity()); !circle.isNull()) radii.push_back(circle->radius());
    // Exactly one circle of radius 3: the new content came in once and was not added a second
    // time.
    EXPECT_EQ(radii, std::vector<double>{3.0});
    // The same logo confirmed again leaves the block's entities as they are.
    std::vector<OdDbObjectId> kept;
    for (OdDbObjectIteratorPtr e = renewed->newIterator(); !e->done(); e->step()) kept.push_back(e->objectId());
    CallSetLogoDWGName(path("logo.dwg").c_str());
    std::vector<OdDbObjectId> again;
    // Ids are compared, not shapes: entities erased and made again would look the same but carry
    // new ids.
    for (OdDbObjectIteratorPtr e = renewed->newIterator(); !e->done(); e->step()) again.push_back(e->objectId());
    EXPECT_EQ(again, kept);

    // A broken logo drawing: a clear message and the owner texts.
    { std::FILE* f = std::fopen((dir / "broken.dwg").c_str(), "wb"); std::fputs("ORVADWG garbage", f); std::fclose(f); }
    OdDbDatabasePtr third = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(third.get());
    ovhost::clearOutput();
    CallSetLogoDWGName(path("broken.dwg").c_str());
    OdDbObjectId fallback = FindOrInsertLogoBlock();
    ASSERT_FALSE(fallback.isNull());
    EXPECT_EQ(textsOf(fallback).size(), 2u);
    EXPECT_NE(ovhost::output().find(u"Cannot read the logo drawing"), std::u16string::npos);

    // The host goes back to its own drawing before the local ones are closed at the end of the
    // test. The name is emptied because the plug-in keeps it in memory beyond this test.
    oddbHostAppServices()->setWorkingDatabase(db);
    CallSetLogoDWGName(u"");
}

TEST_F(DrawingHelpersTest, ActiveViewportRecordLastOneWins) {
    // Records that share the name "*Active", as drawings of several tiled viewports hold them.
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    for (double h : {7.0, 9.0}) {
        OdDbViewportTableRecordPtr r = OdDbViewportTableRecord::createObject();
        r->setName(u"*Active");
        r->setHeight(h);
        r->setViewDirection(OdGeVector3d(0, 0, h));
        // The record is added to the drawing with the table as its owner, and its id is then
        // appended to the table, which gives the table several records of one name.
        OdDbObjectId id = db->addOdDbObject(r.get(), table->objectId());
        table->appendRecordId(id);
    }
    // Comes last in the table and only begins with the name looked for, so a comparison of
    // beginnings would give the height 11 and not 9.
    OdDbViewportTableRecordPtr other = OdDbViewportTableRecord::createObject();
    other->setName(u"*ACTIVE2");
    other->setHeight(11.0);
    table->add(other);
    // Closes the table, open for writing until here, before the helper looks through it.
    table.release();

    // A free record that the helper fills with values: it takes on the name and height of the last
    // match but stays outside the drawing, so its id remains null.
    OdDbViewportTableRecordPtr got = OdDbViewportTableRecord::createObject();
    GetActiveViewportRecord(got.get());
    EXPECT_EQ(got->height(), 9.0);
    EXPECT_EQ(got->getName(), OdString(u"*Active"));
    EXPECT_TRUE(got->objectId().isNull());
}

TEST_F(DrawingHelpersTest, SetCurrentViewFromRecord) {
    OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::createObject();
    GetActiveViewportRecord(active.get());
    OdDbViewTableRecordPtr record = OdDbViewTableRecord::createObject();
    record->setViewDirection(active->viewDirection() * 3.0);  // the same way
    record->setWidth(30);
    record->setHeight(20);
    record->setPerspectiveEnabled(true);
    record->setTarget(OdGePoint3d(1, 1, 1));
    record->setCenterPoint(OdGePoint2d(4, 5));
    record->setViewTwist(0.25);
    record->setUcs(OdGePoint3d(2, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));

    // Unless forced, the view is set only when its direction differs, whatever its length. In the
    // first case size, target and twist are all new, yet nothing is set, because three times the
    // direction points the same way.
    struct Case {
        OdGeVector3d direction;
        uint8_t force;
        bool changes;
    } cases[] = {{active->viewDirection() * 3.0, 0, false},
                 {active->viewDirection() * 3.0, 1, true},
                 {OdGeVector3d(1, 1, 1), 0, true}};
    for (const Case& c : cases) {
        record->setViewDirection(c.direction);
        // The host counts the views set, so a difference of 0 or 1 tells a skipped call from one
        // that set the same values again.
        int before = ovhost::currentViewState().count;
        SetCurrentViewFromRecord(record.get(), c.force);
        ovhost::ViewState s = ovhost::currentViewState();
        ASSERT_EQ(s.count, before + (c.changes ? 1 : 0)) << int(c.force);
        if (!c.changes) continue;
        // The direction arrives with the length it had in the record and is not normalised.
        EXPECT_EQ(s.direction, c.direction);
        EXPECT_EQ(s.width, 30.0);
        EXPECT_EQ(s.height, 20.0);
        EXPECT_TRUE(s.perspective);
        EXPECT_EQ(s.target, OdGePoint3d(1, 1, 1));
        EXPECT_EQ(s.center, OdGePoint2d(4, 5));
        EXPECT_EQ(s.twist, 0.25);
        EXPECT_EQ(s.ucsOrigin, OdGePoint3d(2, 0, 0));
        EXPECT_EQ(s.ucsXAxis, OdGeVector3d(0, 1, 0));
        EXPECT_EQ(s.ucsYAxis, OdGeVector3d(-1, 0, 0));
    }
}
