// Commands, reactors, documents, the test plug-in, selections and entity lists.
#include <algorithm>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbThumbnail.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DwgImageEdit.h"
#include "EdCommandStack.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"
#include "HostWindows.h"
#include "OvDoc.h"
#include "OvEdSelectionSet.h"
#include "RxObjectImpl.h"
#include "host_test_util.h"

namespace {

std::vector<std::u16string>& events() {
  static std::vector<std::u16string> e;
  return e;
}

class LogEditorReactor : public OvEditorReactor {
public:
  void commandWillStart(const char16_t* n) override { events().push_back(u"willStart " + std::u16string(n)); }
  void commandEnded(const char16_t* n) override { events().push_back(u"ended " + std::u16string(n)); }
  void commandCancelled(const char16_t* n) override { events().push_back(u"cancelled " + std::u16string(n)); }
  void commandFailed(const char16_t* n) override { events().push_back(u"failed " + std::u16string(n)); }
  void unknownCommand(const char16_t* n) override { events().push_back(u"unknown " + std::u16string(n)); }
  void beginSave(OdDbDatabase*, const char16_t*) override { events().push_back(u"beginSave"); }
  void saveComplete(OdDbDatabase*, const char16_t*) override { events().push_back(u"saveComplete"); }
  void beginOpen(const char16_t*) override { events().push_back(u"beginOpen"); }
  void endOpen(const char16_t*) override { events().push_back(u"endOpen"); }
  void beginClose(OdDbDatabase*) override { events().push_back(u"beginClose"); }
  void databaseToBeDestroyed(OdDbDatabase*) override { events().push_back(u"databaseToBeDestroyed"); }
};

class LogDocReactor : public OvApDocManagerReactor {
public:
  void documentCreated(OvApDocument* d) override { events().push_back(u"created " + std::u16string(d->docTitle())); }
  void documentBecameCurrent(OvApDocument* d) override {
    events().push_back(u"current " + std::u16string(d->docTitle()));
  }
  void documentToBeDestroyed(OvApDocument* d) override {
    events().push_back(u"toBeDestroyed " + std::u16string(d->docTitle()));
  }
  void documentDestroyed(const char16_t* f) override { events().push_back(u"destroyed"); }
};

std::u16string g_cmdnames;
void cmdnamesCommand(OdEdCommandContext*) {
  sds_resbuf rb{};
  sds_getvar(u"CMDNAMES", &rb);
  g_cmdnames = rb.resval.rstring;
  std::free(rb.resval.rstring);
}

// Adds a line with sds_entmakex on a layer and colour.
void makeLine(double x0, double y0, double x1, double y1, const char16_t* layer, int color, sds_name out) {
  sds_point a = {x0, y0, 0}, b = {x1, y1, 0};
  sds_resbuf* list = sds_buildlist(RTDXF0, u"LINE", 8, layer, 62, color, 10, a, 11, b, 0);
  ASSERT_EQ(sds_entmakex(list, out), RTNORM);
  sds_relrb(list);
}

// The handles of what a selection took, in order, blank-separated; "-" for none.
std::string takenHandles(const char16_t* mode, const void* p1, const void* p2) {
  sds_name set;
  if (sds_ssget(mode, p1, p2, nullptr, set) != RTNORM) return "-";
  int64_t n = 0;
  sds_sslength(set, &n);
  std::string out;
  for (int64_t i = 0; i < n; ++i) {
    sds_name e;
    char16_t h[32];
    if (sds_ssname(set, i, e) == RTNORM && sds_enthandle(e, h, 32) == RTNORM)
      out += (out.empty() ? "" : " ") + win::utf16ToUtf8(h);
  }
  sds_ssfree(set);
  return out;
}

// A point list of 2D points, as the polygon and fence modes take it.
sds_resbuf* pointList(std::initializer_list<std::pair<double, double>> ps) {
  sds_resbuf* head = nullptr;
  sds_resbuf** tail = &head;
  for (auto [x, y] : ps) {
    *tail = sds_newrb(RTPOINT);
    (*tail)->resval.rpoint[0] = x, (*tail)->resval.rpoint[1] = y, (*tail)->resval.rpoint[2] = 0;
    tail = &(*tail)->rbnext;
  }
  return head;
}

}  // namespace

TEST_F(HostTest, CommandReactorsAndCmdnames) {
  startHost();
  events().clear();
  auto reactor = OdRxObjectImpl<LogEditorReactor>::createObject();
  ovEditor->addReactor(reactor.get());
  odedRegCmds()->addCommand(u"HOSTTESTS", u"SHOWNAMES", u"ZEIGEN", OdEdCommand::kModal, cmdnamesCommand);
  EXPECT_EQ(run(u"_shownames\nzeigen\n_.LINE\n0,0\n^C\nNOSUCH\nCIRCLE\n0,0\n0\nLINE\n0,0\n"), 3);
  EXPECT_EQ(g_cmdnames, u"SHOWNAMES");
  EXPECT_EQ(events(), (std::vector<std::u16string>{
                          u"willStart SHOWNAMES", u"ended SHOWNAMES", u"willStart SHOWNAMES", u"ended SHOWNAMES",
                          u"willStart LINE", u"cancelled LINE", u"unknown NOSUCH", u"willStart CIRCLE",
                          u"failed CIRCLE", u"willStart LINE",
                          u"cancelled LINE"}));
  EXPECT_NE(out().find("Unknown command \"NOSUCH\""), std::string::npos);
  EXPECT_NE(win::utf16ToUtf8(ovhost::lastFailure()).find("script ended inside the command LINE"), std::string::npos);
  sds_resbuf rb{};
  sds_getvar(u"CMDNAMES", &rb);
  EXPECT_EQ(std::u16string(rb.resval.rstring), u"");
  std::free(rb.resval.rstring);
  odedRegCmds()->removeGroup(u"HOSTTESTS");
  ovEditor->removeReactor(reactor.get());
}

namespace {
// Throws once, when armed, as a command is about to start: from the editor's notice or from the
// document's write lock being taken.
struct StartRefusal {
  static bool& armed() {
    static bool a = false;
    return a;
  }
  static void maybeThrow() {
    if (!armed()) return;
    armed() = false;
    throw OdError(eInvalidInput);
  }
};
class RefusingEditorReactor : public OvEditorReactor {
public:
  void commandWillStart(const char16_t*) override { StartRefusal::maybeThrow(); }
};
class RefusingDocReactor : public OvApDocManagerReactor {
public:
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode newMode,
                                  OvApDocument::LockMode, const char16_t*) override {
    if (newMode != OvApDocument::kNotLocked) StartRefusal::maybeThrow();
  }
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                               OvApDocument::LockMode, const char16_t*) override {
    ++changes;
  }
  int changes = 0;
};
}  // namespace

// A reactor that throws as a command starts fails that command only: the command that follows runs alone
// (CMDNAMES names it alone, it takes the drawing's lock and is its own undo step), and nothing is left
// pushed once it is over.
TEST_F(HostTest, CommandRefusedAsItStartsLeavesNothingPushed) {
  startHost();
  auto editor = OdRxObjectImpl<RefusingEditorReactor>::createObject();
  auto docs = OdRxObjectImpl<RefusingDocReactor>::createObject();
  odedRegCmds()->addCommand(u"HOSTTESTS", u"SHOWNAMES", u"SHOWNAMES", OdEdCommand::kModal, cmdnamesCommand);
  for (const bool fromEditor : {true, false}) {
    SCOPED_TRACE(fromEditor ? "an editor reactor" : "a document reactor as the lock is taken");
    if (fromEditor) ovEditor->addReactor(editor.get());
    else ovDocManagerPtr()->addReactor(docs.get());
    StartRefusal::armed() = true;
    g_cmdnames = u"not run";
    docs->changes = 0;
    EXPECT_EQ(run(u"SHOWNAMES\n"), 1);
    EXPECT_EQ(g_cmdnames, u"not run");
    EXPECT_EQ(docs->changes, 0);  // a lock refused before it changed is not given back either
    EXPECT_FALSE(StartRefusal::armed());
    EXPECT_EQ(run(u"SHOWNAMES\n"), 0);
    EXPECT_EQ(g_cmdnames, u"SHOWNAMES");
    EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kNotLocked);
    sds_resbuf rb{};
    sds_getvar(u"CMDNAMES", &rb);
    EXPECT_EQ(std::u16string(rb.resval.rstring), u"");
    std::free(rb.resval.rstring);
    if (fromEditor) ovEditor->removeReactor(editor.get());
    else ovDocManagerPtr()->removeReactor(docs.get());
  }
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

TEST_F(HostTest, SdsCommandRunsAfterTheCallingCommand) {
  startHost();
  odedRegCmds()->addCommand(u"HOSTTESTS", u"QUEUES", u"QUEUES", OdEdCommand::kModal, [](OdEdCommandContext*) {
    sds_point a = {0, 0, 0}, b = {5, 0, 0};
    sds_command(RTSTR, u"_LINE", RTPOINT, a, RT3DPOINT, b, RTSTR, u"", 0);
    sds_sendmessage(u"CIRCLE\n1,1\n2\n");
  });
  EXPECT_EQ(run(u"QUEUES\n"), 0);
  sds_name set;
  ASSERT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, set), RTNORM);
  int64_t n = 0;
  sds_sslength(set, &n);
  EXPECT_EQ(n, 2);
  sds_ssfree(set);
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

TEST_F(HostTest, PluginPromptsSelectsAndDrags) {
  startHost({u"HostTestPlugin.orx"});
  EXPECT_NE(out().find("HostTestPlugin init"), std::string::npos);
  EXPECT_EQ(run(u"LINE\n0,0\n10,0\n\n"
                u"CIRCLE\n5,5\n2\n"
                u"HTPOINT\n@1,1\n"
                u"HTPOINT\nl\n"
                u"HTKWORD\n\nmaybe\nY\n"
                u"HTSEL\n#last\nALL\n\n"
                u"HTJIG\ndrag 1,1\ndrag 1,1\ndrag 2,3\n4,5\n"
                u"HTJIG\ndrag 1,1\nU\n"
                u"HTJIG\ndrag 1,1\n^C\n"
                u"HTCANCEL\n^C\n"),
            2)  // the keyword prompt's empty answer and "maybe": refused, each a failed line
      << out();
  std::string o = out();
  for (const char* expected : {"HTPOINT rc=5100 p=6,6,0 kw=", "HTPOINT rc=-5005 p=0,0,0 kw=Left",
                               "HTKWORD rc=5100 kw=Yes", "HTSEL rc=5100 n=2",
                               "HTJIG status=0 updates=3 end=4,5 dragging=1", "HTJIG status=1 updates=1",
                               "HTJIG status=-4 updates=1", "HTCANCEL rc=-5002", "HTWATCH ended HTSEL"})
    EXPECT_NE(o.find(expected), std::string::npos) << expected << "\n" << o;
  // The accepted jig added its line.
  sds_name last;
  ASSERT_EQ(sds_entlast(last), RTNORM);
  sds_resbuf* list = sds_entget(last);
  ASSERT_NE(list, nullptr);
  bool sawEnd = false;
  for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 11) sawEnd = rb->resval.rpoint[0] == 4 && rb->resval.rpoint[1] == 5;
  EXPECT_TRUE(sawEnd);
  sds_relrb(list);
  EXPECT_EQ(ovedIsDragging(), 0);
  // A plug-in command that handles the Escape of an exhausted script still fails the script.
  EXPECT_EQ(run(u"HTCANCEL\n"), 1);
  EXPECT_NE(win::utf16ToUtf8(ovhost::lastFailure()).find("script ended inside the command HTCANCEL"), std::string::npos);
}

TEST_F(HostTest, MissingModuleIsReported) {
  ovhost::Options o;
  o.nologo = true;
  o.modules = {u"NoSuchPlugin.orx"};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ovhost::start(o));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot load the module NoSuchPlugin.orx"), std::string::npos) << err;
  EXPECT_TRUE(ovhost::isRunning());
}

TEST_F(HostTest, DocumentReactorOrder) {
  startHost();
  events().clear();
  auto ed = OdRxObjectImpl<LogEditorReactor>::createObject();
  auto dm = OdRxObjectImpl<LogDocReactor>::createObject();
  ovEditor->addReactor(ed.get());
  ovDocManagerPtr()->addReactor(dm.get());
  std::u16string file = path("a.dwg");
  EXPECT_EQ(run(u"NEW\nLINE\n0,0\n1,1\n\nSAVEAS\n" + file + u"\nCLOSE\nOPEN\n" + file + u"\n"), 0)
      << win::utf16ToUtf8(ovhost::lastFailure());
  EXPECT_EQ(events(), (std::vector<std::u16string>{
                          u"willStart NEW", u"created Drawing2.dwg", u"current Drawing2.dwg", u"ended NEW",
                          u"willStart LINE", u"ended LINE",
                          u"willStart SAVEAS", u"beginSave", u"saveComplete", u"ended SAVEAS",
                          u"willStart CLOSE", u"toBeDestroyed a.dwg", u"beginClose", u"databaseToBeDestroyed",
                          u"current Drawing1.dwg", u"destroyed", u"ended CLOSE",
                          u"willStart OPEN", u"beginOpen", u"created a.dwg", u"endOpen", u"current a.dwg",
                          u"ended OPEN"}));
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 2);
  EXPECT_EQ(std::u16string(curDoc()->fileName()), file);
  sds_name set;
  ASSERT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, set), RTNORM);  // the line came back
  sds_ssfree(set);
  EXPECT_EQ(run(u"DOCSWITCH\nDrawing1.dwg\n"), 0);
  EXPECT_EQ(std::u16string(curDoc()->docTitle()), u"Drawing1.dwg");
  ovEditor->removeReactor(ed.get());
  ovDocManagerPtr()->removeReactor(dm.get());
}

// A drawing file saved by the host keeps a thumbnail of its current space (256 by 192, 24 bits, as PNGOUT
// paints); a DXF file keeps none.
TEST_F(HostTest, SavedDrawingKeepsAThumbnail) {
  startHost();
  const std::u16string dwg = path("thumb.dwg"), dxf = path("thumb.dxf");
  EXPECT_EQ(run(u"NEW\nLINE\n0,0\n100,100\n\nSAVEAS\n" + dwg + u"\nSAVEAS\n" + dxf + u"\n"), 0) << out();
  OdDbDatabasePtr saved = odDbReadFile(OdString(dwg.c_str()));
  const std::vector<OdUInt8> dib = odDbThumbnailBitmap(saved);
  ASSERT_EQ(dib.size(), 40u + 768u * 192u);
  const auto* header = reinterpret_cast<const OdInt32*>(dib.data());
  EXPECT_EQ(header[1], 256);
  EXPECT_EQ(header[2], 192);
  EXPECT_EQ(dib[14], 24);
  // The line shows: not every pixel is the background's.
  EXPECT_NE(std::count(dib.begin() + 40, dib.end(), dib[40]), std::ptrdiff_t(dib.size() - 40));
  EXPECT_TRUE(odDbThumbnailBitmap(odDbReadFile(OdString(dxf.c_str()))).empty());
}

TEST_F(HostTest, BrokenDrawingFailsTheCommand) {
  startHost();
  std::ofstream(dir / "broken.dwg") << "not a drawing";
  EXPECT_EQ(run(u"OPEN\n" + path("broken.dwg") + u"\nOPEN\n" + path("missing.dwg") + u"\n"), 2);
  EXPECT_NE(win::utf16ToUtf8(ovhost::lastFailure()).find("Command OPEN failed: Cannot open the drawing"),
            std::string::npos);
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 1);
}

// A drawing with objects that cannot be read opens with them kept as stored; the host names them, and SAVEAS
// writes their streams back as they were.
TEST_F(HostTest, DamagedObjectsAreKeptAsStoredAndNamed) {
  startHost();
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<OdUInt64> handles;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(10, i, 0));
      handles.push_back(space->appendOdDbEntity(line).getHandle().value());
    }
  }
  std::vector<std::uint8_t> image = odDbSaveDrawing(db);
  struct Case {
    std::vector<OdUInt64> damaged;
    std::string message;
  } cases[] = {
      {{handles[1]}, "1 object could not be read and is kept as stored: " + win::utf16ToUtf8(OdDbHandle(handles[1]).ascii().c_str())},
      {{handles[0], handles[2]}, "2 objects could not be read and are kept as stored: " +
                                     win::utf16ToUtf8(OdDbHandle(handles[0]).ascii().c_str()) + ", " +
                                     win::utf16ToUtf8(OdDbHandle(handles[2]).ascii().c_str())},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = image;
    for (OdUInt64 h : c.damaged) ASSERT_TRUE(EditObjectStream(bad, h, [](auto& s) { s.resize(s.size() - 5); }));
    std::ofstream(dir / "damaged.dwg", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                                 static_cast<std::streamsize>(bad.size()));
    ovhost::clearOutput();
    EXPECT_EQ(run(u"OPEN\n" + path("damaged.dwg") + u"\nSAVEAS\n" + path("saved.dwg") + u"\n"), 0) << out();
    EXPECT_NE(out().find(c.message), std::string::npos) << out();
    std::ifstream in(dir / "saved.dwg", std::ios::binary);
    const std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (OdUInt64 h : handles) EXPECT_EQ(ObjectStream(saved, h), ObjectStream(bad, h)) << h;
  }
}

// A plug-in's entity whose DXF writing fails half way.
class DxfFailing : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DxfFailing);

public:
  void dxfOutFields(OdDbDxfFiler* filer) const override {
    OdDbEntity::dxfOutFields(filer);
    throw OdError(eNotApplicable, OdString(u"no DXF form"));
  }
};
ODRX_DXF_DEFINE_MEMBERS(DxfFailing, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_DXF_FAILING", u"OrvaHostTests")

// DXFOUT of a drawing with an entity that cannot be written writes the rest, names the entity, and fails
// (the script's exit code says so); it wrote no file at all before, for one entity.
TEST_F(HostTest, DxfOutLeavesOutAnEntityItCannotWriteAndFails) {
  startHost();
  DxfFailing::rxInit();
  ASSERT_EQ(run(u"LINE\n0,0\n10,0\n\n"), 0) << out();
  OdDbObjectId failing;
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<DxfFailing> e = DxfFailing::createObject();
    e->setDatabaseDefaults(db);
    failing = space->appendOdDbEntity(e);
  }
  ASSERT_EQ(run(u"LINE\n0,5\n10,5\n\n"), 0) << out();
  ovhost::clearOutput();
  EXPECT_EQ(run(u"DXFOUT\n" + path("out.dxf") + u"\n"), 1) << out();
  const std::string handle = win::utf16ToUtf8(failing.getHandle().ascii().c_str());
  EXPECT_NE(out().find("Entity " + handle + " (ORVA_TEST_DXF_FAILING) could not be written: no DXF form"), std::string::npos)
      << out();
  EXPECT_NE(win::utf16ToUtf8(ovhost::lastFailure()).find("Command DXFOUT failed: 1 entity could not be written and is left out of"),
            std::string::npos) << win::utf16ToUtf8(ovhost::lastFailure());
  OdDbDatabasePtr written = odDbReadFile(OdString(path("out.dxf").c_str()));
  OdDbBlockTableRecordPtr ms = written->getModelSpaceId().safeOpenObject();
  int lines = 0, others = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    ++(it->entity()->isKindOf(OdDbLine::desc()) ? lines : others);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(others, 0);
}

// A plug-in's entity whose writing into a drawing file fails while `failing` is set (an undo or a copy
// records it as any other).
class DwgFailing : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DwgFailing);

public:
  static inline bool failing = false;
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    OdDbEntity::dwgOutFields(filer);
    if (failing && filer->filerType() == OdDb::kFileFiler)
      throw OdError(eNotApplicable, OdString(u"no drawing file form"));
  }
};
ODRX_DXF_DEFINE_MEMBERS(DwgFailing, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_DWG_FAILING", u"OrvaHostTests")

// SAVE, SAVEAS and QSAVE of a drawing with an entity that cannot be written, to DXF or to a drawing file,
// fail whole, naming the entity by handle, type and cause; the file saved before stays as it was, no
// temporary is left beside it, and the drawing keeps its name and stays modified. (The drawing file's
// failure named no entity.)
TEST_F(HostTest, ASaveThatCannotWriteAnEntityFailsWholeAndNamesIt) {
  startHost();
  if (!DxfFailing::desc()) DxfFailing::rxInit();
  if (!DwgFailing::desc()) DwgFailing::rxInit();
  const struct {
    const char* file;
    const char* command;
    bool dxf;
  } cases[] = {{"kept.dxf", "SAVEAS", true}, {"kept.dxf", "QSAVE", true}, {"kept.dxf", "SAVE", true},
               {"kept.dwg", "SAVEAS", false}, {"kept.dwg", "QSAVE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.file);
    ASSERT_EQ(run(u"LINE\n0,0\n10,0\n\nSAVEAS\n" + path(c.file) + u"\n"), 0) << out();
    std::ifstream before(dir / c.file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(saved.empty());
    DwgFailing::failing = true;
    OdDbObjectId failing;
    {
      OdDbDatabase* db = curDoc()->database();
      OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
      OdDbEntityPtr e = c.dxf ? OdDbEntityPtr(DxfFailing::createObject()) : OdDbEntityPtr(DwgFailing::createObject());
      e->setDatabaseDefaults(db);
      failing = space->appendOdDbEntity(e);
    }
    ASSERT_EQ(run(u"LINE\n0,5\n10,5\n\n"), 0) << out();
    ASSERT_TRUE(CastToOrvaDoc(curDoc())->IsModified());
    ovhost::clearOutput();
    const std::u16string command = win::utf8ToUtf16(c.command);
    EXPECT_EQ(run(command + (std::string(c.command) == "QSAVE" ? u"\n" : u"\n" + path(c.file) + u"\n")), 1) << out();
    const std::string handle = win::utf16ToUtf8(failing.getHandle().ascii().c_str());
    const std::string named = "Entity " + handle + (c.dxf ? " (ORVA_TEST_DXF_FAILING) could not be written: no DXF form"
                                                          : " (ORVA_TEST_DWG_FAILING) could not be written: no drawing file form");
    const std::string failure = win::utf16ToUtf8(ovhost::lastFailure());
    EXPECT_NE(failure.find("Cannot save the drawing " + win::utf16ToUtf8(path(c.file)) + ": " + named), std::string::npos)
        << failure;
    std::ifstream after(dir / c.file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), saved);
    int temporaries = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) temporaries += f.path().extension() == ".tmp";
    EXPECT_EQ(temporaries, 0);
    EXPECT_TRUE(CastToOrvaDoc(curDoc())->IsModified());
    EXPECT_EQ(std::u16string(curDoc()->fileName()), path(c.file));
    // Mended, the drawing saves: a drawing file's entity written again, and either erased (a drawing file
    // keeps an erased entity, for its unerase, but leaves out one that cannot be written: it stopped every
    // save).
    if (!c.dxf) {
      DwgFailing::failing = false;
      EXPECT_EQ(run(u"QSAVE\n"), 0) << out();
      DwgFailing::failing = true;
    }
    OdDbEntityPtr(failing.safeOpenObject(OdDb::kForWrite))->erase();
    EXPECT_EQ(run(u"QSAVE\n"), 0) << out();
    EXPECT_FALSE(CastToOrvaDoc(curDoc())->IsModified());
    DwgFailing::failing = false;
  }
}

// An entity that keeps no extents of its own (it answers empty ones, as a bar scheme does) and draws a
// line from 100,100 to 110,100.
class DrawnOnly : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DrawnOnly);

public:
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    OdGePoint3d p[2] = {{100, 100, 0}, {110, 100, 0}};
    wd->geometry().polyline(2, p);
    return true;
  }
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eOk; }
};
ODRX_DXF_DEFINE_MEMBERS(DrawnOnly, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_DRAWN_ONLY", u"OrvaHostTests")

// Windows and crossings find such an entity where it draws: not inside every window, not outside every
// crossing.
TEST_F(HostTest, SelectionFindsEntitiesWithoutExtentsWhereTheyDraw) {
  startHost();
  DrawnOnly::rxInit();
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<DrawnOnly> e = DrawnOnly::createObject();
    e->setDatabaseDefaults(db);
    space->appendOdDbEntity(e);
  }
  auto count = [](const char16_t* mode, double x0, double y0, double x1, double y1) {
    sds_point a = {x0, y0, 0}, b = {x1, y1, 0};
    sds_name set;
    if (sds_ssget(mode, a, b, nullptr, set) != RTNORM) return int64_t(0);
    int64_t n = 0;
    sds_sslength(set, &n);
    sds_ssfree(set);
    return n;
  };
  struct Case {
    const char16_t* mode;
    double x0, y0, x1, y1;
    int64_t found;
  } cases[] = {
      {u"_W", -1, -1, 5, 5, 0},       // a window elsewhere
      {u"_W", 99, 99, 111, 101, 1},   // around the line
      {u"_W", 99, 99, 105, 101, 0},   // around half of it
      {u"_C", 104, 90, 106, 110, 1},  // across it
      {u"_C", -1, -1, 5, 5, 0},       // a crossing elsewhere
  };
  for (const Case& c : cases)
    EXPECT_EQ(count(c.mode, c.x0, c.y0, c.x1, c.y1), c.found) << win::utf16ToUtf8(c.mode) << " " << c.x0 << "," << c.y0;
}

// Window, crossing, polygon, fence and circle picks take an entity by what it draws, not by its extents: a
// crossing inside a circle or beside a diagonal line meets their extents only. An entity that does not
// show (invisible, on a layer off or frozen) is taken by none of them, nor by a point pick; ALL still
// takes it.
TEST_F(HostTest, PicksTakeWhatIsDrawnAndNothingHidden) {
  startHost();
  OdDbDatabase* db = curDoc()->database();
  sds_name diagonal, circle, text, invisible, off, frozen;
  makeLine(0, 0, 100, 100, u"0", 1, diagonal);
  {
    sds_point centre = {200, 0, 0}, at = {300, 0, 0};
    sds_resbuf* list = sds_buildlist(RTDXF0, u"CIRCLE", 10, centre, 40, 50.0, 0);
    ASSERT_EQ(sds_entmakex(list, circle), RTNORM);
    sds_relrb(list);
    list = sds_buildlist(RTDXF0, u"TEXT", 10, at, 40, 10.0, 1, u"ABCDEFGH", 0);
    ASSERT_EQ(sds_entmakex(list, text), RTNORM);
    sds_relrb(list);
  }
  makeLine(0, 500, 100, 500, u"0", 1, invisible);
  makeLine(0, 510, 100, 510, u"Off", 1, off);
  makeLine(0, 520, 100, 520, u"Frozen", 1, frozen);
  {
    OdDbObjectId id;
    ASSERT_EQ(ovdbGetObjectId(id, invisible), eOk);
    OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setVisibility(OdDb::kInvisible);
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    OdDbLayerTableRecordPtr(layers->getAt(u"Off").safeOpenObject(OdDb::kForWrite))->setIsOff(true);
    OdDbLayerTableRecordPtr(layers->getAt(u"Frozen").safeOpenObject(OdDb::kForWrite))->setIsFrozen(true);
  }
  char16_t handles[6][32];
  const sds_name* named[6] = {&diagonal, &circle, &text, &invisible, &off, &frozen};
  for (int i = 0; i < 6; ++i) ASSERT_EQ(sds_enthandle(*named[i], handles[i], 32), RTNORM);
  auto taken = [](const char16_t* mode, const void* p1, const void* p2) {
    return win::utf8ToUtf16(takenHandles(mode, p1, p2));
  };
  auto names = [&](std::initializer_list<int> which) {
    std::u16string out;
    for (int i : which) out += (out.empty() ? u"" : u" ") + std::u16string(handles[i]);
    return out.empty() ? std::u16string(u"-") : out;
  };
  auto points = pointList;
  struct Box {
    const char16_t* mode;
    double x0, y0, x1, y1;
    std::u16string expected;
    const char* why;
  } boxes[] = {
      {u"_C", 70, 10, 90, 30, names({}), "beside the diagonal, inside its extents"},
      {u"_C", 45, 40, 55, 60, names({0}), "across the diagonal"},
      {u"_C", 190, -10, 210, 10, names({}), "inside the circle"},
      {u"_C", 240, -10, 260, 10, names({1}), "across the circle's rim"},
      {u"_C", 310, 2, 320, 8, names({2}), "inside the text's box"},
      {u"_W", -1, -1, 101, 101, names({0}), "round the diagonal"},
      {u"_W", -1, -1, 60, 101, names({}), "round half the diagonal"},
      {u"_C", -10, 490, 110, 530, names({}), "across the lines that do not show"},
      {u"_W", -10, 490, 110, 530, names({}), "round the lines that do not show"},
  };
  for (const Box& b : boxes) {
    sds_point a = {b.x0, b.y0, 0}, c = {b.x1, b.y1, 0};
    EXPECT_EQ(win::utf16ToUtf8(taken(b.mode, a, c)), win::utf16ToUtf8(b.expected)) << b.why;
  }
  struct Shape {
    const char16_t* mode;
    sds_resbuf* points;
    std::u16string expected;
    const char* why;
  } shapes[] = {
      {u"_CP", points({{190, -10}, {210, -10}, {200, 10}}), names({}), "a triangle inside the circle"},
      {u"_CP", points({{70, 10}, {90, 10}, {90, 30}}), names({}), "a triangle beside the diagonal"},
      {u"_CP", points({{40, 50}, {60, 40}, {60, 60}}), names({0}), "a triangle across the diagonal"},
      {u"_WP", points({{-5, -15}, {115, 100}, {100, 115}, {-15, -5}}), names({0}), "a band round the diagonal"},
      {u"_CP", points({{-10, 490}, {110, 490}, {110, 530}, {-10, 530}}), names({}), "over the lines that do not show"},
      {u"_F", points({{190, 0}, {210, 0}}), names({}), "a fence inside the circle"},
      {u"_F", points({{80, 0}, {80, 200}, {260, 0}}), names({0, 1}), "a fence across the diagonal and the rim"},
      {u"_F", points({{50, 490}, {50, 530}}), names({}), "a fence across the lines that do not show"},
  };
  for (Shape& s : shapes) {
    EXPECT_EQ(win::utf16ToUtf8(taken(s.mode, s.points, nullptr)), win::utf16ToUtf8(s.expected)) << s.why;
    sds_relrb(s.points);
  }
  sds_point innerCentre = {200, 0, 0}, rimCentre = {250, 0, 0};
  sds_resbuf* inner = sds_buildlist(RT3DPOINT, innerCentre, RTREAL, 10.0, 0);
  sds_resbuf* across = sds_buildlist(RT3DPOINT, rimCentre, RTREAL, 10.0, 0);
  EXPECT_EQ(win::utf16ToUtf8(taken(u"CC", inner, nullptr)), "-") << "a circle inside the circle";
  EXPECT_EQ(win::utf16ToUtf8(taken(u"CC", across, nullptr)), win::utf16ToUtf8(names({1}))) << "a circle on the rim";
  sds_relrb(inner);
  sds_relrb(across);
  // The pick box (3 pixels of 100/768 units) on each line that does not show, and in the circle's middle.
  for (double y : {500.0, 510.0, 520.0}) {
    sds_point at = {50, y, 0};
    EXPECT_EQ(win::utf16ToUtf8(taken(nullptr, at, nullptr)), "-") << "a point pick at y " << y;
  }
  // A pick meets the diagonal's line; a pick that meets nothing drawn (the circle's middle) takes what holds
  // it within its extents, and a crossing of the pick box's size is such a pick.
  sds_point middle = {200, 0, 0}, onLine = {50, 50, 0};
  EXPECT_EQ(win::utf16ToUtf8(taken(nullptr, onLine, nullptr)), win::utf16ToUtf8(names({0})));
  EXPECT_EQ(win::utf16ToUtf8(taken(nullptr, middle, nullptr)), win::utf16ToUtf8(names({1})));
  sds_point boxLow = {199.9, -0.1, 0}, boxHigh = {200.1, 0.1, 0};
  EXPECT_EQ(win::utf16ToUtf8(taken(u"_C", boxLow, boxHigh)), win::utf16ToUtf8(names({1})));
  // Where the pick box meets a line, the extents it also lies in take nothing more: the diagonal's pick
  // inside a rectangle drawn round it takes the diagonal alone.
  sds_name frame;
  {
    sds_point corners[4] = {{-10, -10, 0}, {110, -10, 0}, {110, 110, 0}, {-10, 110, 0}};
    sds_resbuf* list = sds_buildlist(RTDXF0, u"LWPOLYLINE", 90, 4, 70, 1, 10, corners[0], 10, corners[1], 10,
                                     corners[2], 10, corners[3], 0);
    ASSERT_EQ(sds_entmakex(list, frame), RTNORM);
    sds_relrb(list);
  }
  EXPECT_EQ(win::utf16ToUtf8(taken(nullptr, onLine, nullptr)), win::utf16ToUtf8(names({0})));
  char16_t frameHandle[32];
  ASSERT_EQ(sds_enthandle(frame, frameHandle, 32), RTNORM);
  EXPECT_EQ(win::utf16ToUtf8(taken(u"_ALL", nullptr, nullptr)),
            win::utf16ToUtf8(names({0, 1, 2, 3, 4, 5}) + u" " + frameHandle));
}

// The points of a selection are in the current UCS, as every point a caller or a script gives: under a
// moved and turned UCS each mode takes what lies at those UCS points, and a pick without a point answers
// its entity's middle in the UCS.
TEST_F(HostTest, SelectionPointsAreInTheCurrentUcs) {
  startHost();
  const double turn = 0.5235987755982988;  // 30 degrees
  OdGeMatrix3d turned, quarter;
  turned.setCoordSystem(OdGePoint3d(1000, 500, 0), OdGeVector3d(std::cos(turn), std::sin(turn), 0),
                        OdGeVector3d(-std::sin(turn), std::cos(turn), 0), OdGeVector3d::kZAxis);
  quarter.setCoordSystem(OdGePoint3d(-300, 40, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  for (const auto& [ucs, what] : {std::pair{turned, "moved and turned 30 degrees"}, std::pair{quarter, "moved and turned a quarter"}}) {
    ASSERT_TRUE(ovedSetCurrentUCS(ucs));
    // In the UCS: a line from 0,0 to 100,0 and a circle about 200,0 of radius 50; made in the world.
    auto world = [&](double x, double y) { return OdGePoint3d(x, y, 0).transformBy(ucs); };
    sds_name line, circle;
    const OdGePoint3d a = world(0, 0), b = world(100, 0), c = world(200, 0);
    makeLine(a.x, a.y, b.x, b.y, u"0", 1, line);
    {
      sds_point centre = {c.x, c.y, 0};
      sds_resbuf* list = sds_buildlist(RTDXF0, u"CIRCLE", 10, centre, 40, 50.0, 0);
      ASSERT_EQ(sds_entmakex(list, circle), RTNORM);
      sds_relrb(list);
    }
    char16_t lineHandle[32], circleHandle[32];
    ASSERT_EQ(sds_enthandle(line, lineHandle, 32), RTNORM);
    ASSERT_EQ(sds_enthandle(circle, circleHandle, 32), RTNORM);
    const std::string lineName = win::utf16ToUtf8(lineHandle), circleName = win::utf16ToUtf8(circleHandle);
    auto taken = takenHandles;
    auto list = pointList;
    struct Window {
      const char16_t* mode;
      double x0, y0, x1, y1;
      std::string expected;
      const char* why;
    } windows[] = {
        {u"_W", -10, -5, 110, 5, lineName, "a window round the line"},
        {u"_C", 40, -2, 60, 2, lineName, "a crossing across the line"},
        {u"_C", 190, -10, 210, 10, "-", "a crossing inside the circle"},
        {u"_C", 240, -10, 260, 10, circleName, "a crossing across the rim"},
        {u"_C", 49.9, -0.1, 50.1, 0.1, lineName, "a pick-sized crossing on the line"},
        {u"_O", -10, -5, 110, 5, circleName, "outside a window round the line"},
    };
    for (const Window& w : windows) {
      sds_point p = {w.x0, w.y0, 0}, q = {w.x1, w.y1, 0};
      EXPECT_EQ(taken(w.mode, p, q), w.expected) << w.why << ", UCS " << what;
    }
    struct Shape {
      const char16_t* mode;
      sds_resbuf* points;
      std::string expected;
      const char* why;
    } shapes[] = {
        {u"_CP", list({{45, -5}, {55, -5}, {50, 5}}), lineName, "a triangle across the line"},
        {u"_WP", list({{-10, -5}, {110, -5}, {110, 5}, {-10, 5}}), lineName, "a polygon round the line"},
        {u"_F", list({{50, -10}, {50, 10}}), lineName, "a fence across the line"},
        {u"_F", list({{250, -10}, {250, 10}}), circleName, "a fence across the rim"},
    };
    for (Shape& sh : shapes) {
      EXPECT_EQ(taken(sh.mode, sh.points, nullptr), sh.expected) << sh.why << ", UCS " << what;
      sds_relrb(sh.points);
    }
    sds_point rim = {250, 0, 0}, onLine = {50, 0, 0};
    sds_resbuf* disc = sds_buildlist(RT3DPOINT, rim, RTREAL, 10.0, 0);
    EXPECT_EQ(taken(u"_CC", disc, nullptr), circleName) << "a circle on the rim, UCS " << what;
    sds_relrb(disc);
    EXPECT_EQ(taken(nullptr, onLine, nullptr), lineName) << "a point pick on the line, UCS " << what;

    // A pick with no point answers the middle of the entity's extents in the UCS.
    ovhost::scriptAppend(u"#" + std::u16string(lineHandle) + u"\n");
    sds_name picked;
    sds_point at = {0, 0, 0};
    ASSERT_EQ(sds_entsel(nullptr, picked, at), RTNORM);
    EXPECT_NEAR(at[0], 50, 1e-9) << what;
    EXPECT_NEAR(at[1], 0, 1e-9) << what;
    EXPECT_EQ(taken(nullptr, at, nullptr), lineName) << "a pick at the picked point, UCS " << what;
    sds_entdel(line);
    sds_entdel(circle);
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(HostTest, SelectionModesAndFilters) {
  startHost();
  sds_name a, b, c, d;
  makeLine(0, 0, 1, 0, u"A1", 1, a);
  makeLine(0, 5, 1, 5, u"B", 2, b);
  makeLine(10, 10, 20, 20, u"A2", 1, c);
  sds_point center = {3, 3, 0};
  sds_resbuf* circle = sds_buildlist(RTDXF0, u"CIRCLE", 10, center, 40, 1.0, 0);
  ASSERT_EQ(sds_entmakex(circle, d), RTNORM);
  sds_relrb(circle);

  auto count = [](const char16_t* mode, sds_resbuf* filter, const void* p1 = nullptr, const void* p2 = nullptr) {
    sds_name set;
    int32_t rc = sds_ssget(mode, p1, p2, filter, set);
    sds_relrb(filter);
    if (rc != RTNORM) return int64_t(-1);
    int64_t n = 0;
    sds_sslength(set, &n);
    sds_ssfree(set);
    return n;
  };
  EXPECT_EQ(count(u"_X", nullptr), 4);
  EXPECT_EQ(count(u"_X", sds_buildlist(RTDXF0, u"LINE", 0)), 3);
  EXPECT_EQ(count(u"X", sds_buildlist(8, u"A*", 0)), 2);
  EXPECT_EQ(count(u"_X", sds_buildlist(-4, u"<OR", RTDXF0, u"CIRCLE", 62, 2, -4, u"OR>", 0)), 2);
  EXPECT_EQ(count(u"_X", sds_buildlist(-4, u"<NOT", RTDXF0, u"LINE", -4, u"NOT>", 0)), 1);
  EXPECT_EQ(count(u"_X", sds_buildlist(RTDXF0, u"LINE", -4, u">", 62, 1, 0)), 1);
  EXPECT_EQ(count(u"_X", sds_buildlist(RTDXF0, u"ARC", 0)), -1);  // nothing found
  EXPECT_EQ(count(u"_P", nullptr), 1);                       // the last set made
  EXPECT_EQ(count(u"_L", nullptr), 1);
  sds_point w1 = {-1, -1, 0}, w2 = {5, 6, 0};
  EXPECT_EQ(count(u"_W", nullptr, w1, w2), 3);
  sds_point c1 = {0.5, -1, 0}, c2 = {15, 15, 0};
  EXPECT_EQ(count(u"_C", nullptr, c1, c2), 4);
  sds_point p1 = {-1, -1, 0}, p2 = {6, -1, 0}, p3 = {6, 6, 0};
  sds_resbuf* poly = sds_buildlist(RTPOINT, p1, RTPOINT, p2, RTPOINT, p3, 0);
  EXPECT_EQ(count(u"_CP", nullptr, poly), 2);  // the line at y 0 and the circle reach into the triangle
  sds_relrb(poly);
  // A fence: the entities whose extents a segment meets (the line at y 5 and the circle, not the line at
  // y 0 beside it); method 4 with the fence's points. One point is no fence.
  sds_point f1 = {0.5, 6, 0}, f2 = {0.5, 4, 0}, f3 = {3, 3.5, 0};
  sds_resbuf* fence = sds_buildlist(RTPOINT, f1, RTPOINT, f2, RTPOINT, f3, 0);
  {
    sds_name set;
    ASSERT_EQ(sds_ssget(u"_F", fence, nullptr, nullptr, set), RTNORM);
    OvEdSelectionSetPtr details;
    ASSERT_EQ(ovNameToSSet(set, details), eOk);
    ASSERT_EQ(details->numEntities(), 2);
    for (const OvEdSelectionEntry& e : details->entries()) {
      EXPECT_EQ(e.method, 4);
      EXPECT_EQ(e.points.size(), 3u);
    }
    sds_ssfree(set);
  }
  sds_relrb(fence);
  sds_resbuf* lone = sds_buildlist(RTPOINT, f1, 0);
  EXPECT_EQ(count(u"_F", nullptr, lone), -1);
  sds_relrb(lone);
  // A selection prompt answered with one window, crossing or fence line keeps that line's method and
  // points; with two lines, or picks, none.
  struct Line {
    std::u16string lines;
    int32_t method;
    size_t points;
  } lines[] = {
      {u"W -1,-1 5,6\n\n", 2, 4},
      {u"C 0.5,-1 15,15\n\n", 3, 4},
      {u"F 0.5,6 0.5,4 3,3.5\n\n", 4, 3},
      {u"F 0.5,6 0.5,4\nW -1,-1 5,6\n\n", 0, 0},
      {u"ALL\n\n", 0, 0},
  };
  for (const Line& l : lines) {
    ovhost::scriptAppend(l.lines);
    sds_name set;
    ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, set), RTNORM) << win::utf16ToUtf8(l.lines);
    OvEdSelectionSetPtr details;
    ASSERT_EQ(ovNameToSSet(set, details), eOk);
    ASSERT_FALSE(details->entries().empty());
    EXPECT_EQ(details->entries().front().method, l.method) << win::utf16ToUtf8(l.lines);
    EXPECT_EQ(details->entries().front().points.size(), l.points) << win::utf16ToUtf8(l.lines);
    sds_ssfree(set);
  }
  EXPECT_EQ(count(u"_Q", nullptr), -1);
  sds_point near = {1.2, 0.1, 0}, nowhere = {50, 50, 0};  // the pick box is 3 pixels of 100/768 units
  EXPECT_EQ(count(nullptr, nullptr, near), 1);
  EXPECT_EQ(count(nullptr, nullptr, nowhere), -1);

  // Interactive selection with prompts given, picks by handle, "last" and removal.
  char16_t handle[32];
  ASSERT_EQ(sds_enthandle(a, handle, 32), RTNORM);
  ovhost::scriptAppend(u"#" + std::u16string(handle) + u" #last\nR\n#last\n\n");
  const char16_t* prompts[2] = {u"Pick bars: ", u"Drop bars: "};
  EXPECT_EQ(count(u"_:$", nullptr, prompts), 1);
  EXPECT_NE(out().find("Drop bars: "), std::string::npos);
  // What an interactive selection answers: Enter with nothing selected is an empty answer (also when the
  // filter takes away every pick), Escape a cancel, text that is no pick (a keyword typed) a failure, also
  // after a pick.
  struct Answer {
    std::u16string lines;
    sds_resbuf* filter;
    int32_t rc;
  } answers[] = {
      {u"\n", nullptr, RTNONE},
      {u"#" + std::u16string(handle) + u"\n\n", sds_buildlist(RTDXF0, u"CIRCLE", 0), RTNONE},
      {u"#" + std::u16string(handle) + u"\n\n", sds_buildlist(RTDXF0, u"LINE", 0), RTNORM},
      {u"^C\n", nullptr, RTCAN},
      {u"YLRC\n", nullptr, RTERROR},
      {u"#" + std::u16string(handle) + u"\nYLRC\n", nullptr, RTERROR},
  };
  for (Answer& a : answers) {
    ovhost::scriptAppend(a.lines);
    sds_name set{0, 0};
    EXPECT_EQ(sds_ssget(nullptr, nullptr, nullptr, a.filter, set), a.rc) << win::utf16ToUtf8(a.lines);
    sds_relrb(a.filter);
    if (a.rc == RTNORM) sds_ssfree(set);
  }

  // Single picks with a pick point, by handle or "last"; ERRNO tells a bad pick (7) from Enter (52).
  ovhost::scriptAppend(u"#FFFFF\n#" + std::u16string(handle) + u" 0.5,0\n#last\n\n");
  sds_name picked;
  sds_point at;
  auto errnoValue = [] {
    sds_resbuf rb{};
    sds_getvar(u"ERRNO", &rb);
    return int(rb.resval.rint);
  };
  EXPECT_EQ(sds_entsel(nullptr, picked, at), RTERROR);
  EXPECT_EQ(errnoValue(), 7);
  EXPECT_EQ(sds_entsel(nullptr, picked, at), RTNORM);
  EXPECT_EQ(picked[0], a[0]);
  EXPECT_EQ(at[0], 0.5);
  EXPECT_EQ(sds_entsel(u"Pick: ", picked, at), RTNORM);
  EXPECT_EQ(picked[0], d[0]);
  EXPECT_EQ(at[0], 3);  // no point given: the middle of the entity
  EXPECT_EQ(sds_entsel(u"Pick: ", picked, at), RTERROR);  // Enter
  EXPECT_EQ(errnoValue(), 52);
  ovhost::scriptAppend(u"u\n");
  sds_initget(0, u"Undo");
  EXPECT_EQ(sds_entsel(u"Pick or [Undo]: ", picked, at), RTKWORD);
  char16_t kw[16];
  sds_getinput(kw, 16);
  EXPECT_EQ(std::u16string(kw), u"Undo");
  EXPECT_EQ(sds_entsel(u"Pick: ", picked, at), RTCAN);    // exhausted

  // Membership, adding, the pick-first set.
  sds_name set, grown;
  ASSERT_EQ(sds_ssadd(nullptr, nullptr, set), RTNORM);
  ASSERT_EQ(sds_ssadd(b, set, grown), RTNORM);
  EXPECT_EQ(sds_ssmemb(b, set), RTNORM);
  EXPECT_EQ(sds_ssmemb(c, set), RTERROR);
  EXPECT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  EXPECT_EQ(count(u"_I", nullptr), 1);
  sds_ssfree(set);
  EXPECT_EQ(sds_ssfree(set), RTERROR);
}

// Two segments under their own markers: 100,100-110,100 (1) and 110,100-110,110 (2).
class TwoSegments : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(TwoSegments);

public:
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    OdGePoint3d p[3] = {{100, 100, 0}, {110, 100, 0}, {110, 110, 0}};
    for (int i = 0; i < 2; ++i) {
      wd->subEntityTraits().setSelectionMarker(i + 1);
      wd->geometry().polyline(2, p + i);
    }
    return true;
  }
  OdResult subGetGeomExtents(OdGeExtents3d& ext) const override {
    ext.set(OdGePoint3d(100, 100, 0), OdGePoint3d(110, 110, 0));
    return eOk;
  }
};
ODRX_DXF_DEFINE_MEMBERS(TwoSegments, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_TWO_SEGMENTS", u"OrvaHostTests")

std::vector<std::u16string>& keywordsSeen() {
  static std::vector<std::u16string> seen;
  return seen;
}

// What a command's keyword routine does: note the keyword and end the selection with Enter typed into the
// view window.
int32_t noteKeywordAndEnter(const char16_t* keyword) {
  keywordsSeen().push_back(keyword);
  ovhost::typeIntoPrompt(13);
  return 0;
}

// A keyword typed at a keyword-mode selection goes to the routine, whose Enter ends the selection with
// what was picked before; a pick with a point, and a selection at a point, give the entry the marker of
// the primitive under the pick box.
TEST_F(HostTest, KeywordSelectionsAndTheMarkersOfPicks) {
  startHost();
  TwoSegments::rxInit();
  std::u16string handle;
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<TwoSegments> e = TwoSegments::createObject();
    e->setDatabaseDefaults(db);
    space->appendOdDbEntity(e);
    handle = e->objectId().getHandle().ascii().c_str();
  }
  const char16_t* prompts[2] = {u"Select schemes: ", u""};
  struct Case {
    const char16_t* mode;
    bool routine;
    std::u16string lines;
    int32_t rc;
    const char16_t* keyword;  // what the routine was given, or null
    OdGsMarker marker;        // the entry's first marker, 0 for none
  } cases[] = {
      {u"_:$:K", true, u"#" + handle + u" 105,100\n\n", RTNORM, nullptr, 1},
      {u"_:$:K", true, u"#" + handle + u" 110,105\nseg\n", RTNORM, u"Segment", 2},
      {u"_:$:K", true, u"_all\n", RTNONE, u"All", 0},
      {u"_:$:K", true, u"#" + handle + u"\n\n", RTNORM, nullptr, 0},  // no pick point: no marker
      {u"_:$:K", true, u"Other\n", RTERROR, nullptr, 0},
      {u"_:$:K", false, u"Segment\n", RTERROR, nullptr, 0},
      {u"_:$", true, u"Segment\n", RTERROR, nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::string what = win::utf16ToUtf8(c.mode) + " " + win::utf16ToUtf8(c.lines);
    keywordsSeen().clear();
    sds_setsskeywordroutine(c.routine ? &noteKeywordAndEnter : nullptr);
    ovhost::scriptAppend(c.lines);
    sds_name set{0, 0};
    EXPECT_EQ(sds_ssget(c.mode, prompts, u"Segment All", nullptr, set), c.rc) << what;
    EXPECT_EQ(keywordsSeen().size(), c.keyword ? 1u : 0u) << what;
    if (c.keyword && !keywordsSeen().empty()) EXPECT_EQ(keywordsSeen()[0], c.keyword) << what;
    if (c.rc != RTNORM) continue;
    OvEdSelectionSetPtr details;
    ASSERT_EQ(ovNameToSSet(set, details), eOk);
    ASSERT_EQ(details->entries().size(), 1u) << what;
    const auto& markers = details->entries()[0].markers;
    EXPECT_EQ(markers.empty() ? 0 : markers[0], c.marker) << what;
    sds_ssfree(set);
  }
  EXPECT_EQ(sds_setsskeywordroutine(nullptr), &noteKeywordAndEnter);  // the last case's
  EXPECT_TRUE(ovhost::scriptExhausted());

  // A selection at a point, without a mode.
  for (OdGsMarker marker : {1, 2}) {
    sds_point at = {marker == 1 ? 105.0 : 110.0, marker == 1 ? 100.0 : 105.0, 0};
    sds_name set{0, 0};
    ASSERT_EQ(sds_ssget(nullptr, at, nullptr, nullptr, set), RTNORM);
    OvEdSelectionSetPtr details;
    ASSERT_EQ(ovNameToSSet(set, details), eOk);
    ASSERT_EQ(details->entries().size(), 1u);
    ASSERT_FALSE(details->entries()[0].markers.empty());
    EXPECT_EQ(details->entries()[0].markers[0], marker);
    sds_ssfree(set);
  }
}

TEST_F(HostTest, EntityListsMakeChangeAndErase) {
  startHost();
  sds_name line;
  makeLine(1, 2, 3, 4, u"0", 256, line);
  char16_t handle[32];
  ASSERT_EQ(sds_enthandle(line, handle, 32), RTNORM);
  sds_name again;
  ASSERT_EQ(sds_handent(handle, again), RTNORM);
  EXPECT_EQ(again[0], line[0]);
  sds_resbuf* list = sds_entget(line);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->restype, -1);
  for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 11) rb->resval.rpoint[0] = 30;
  EXPECT_EQ(sds_entmod(list), RTNORM);
  sds_relrb(list);
  list = sds_entget(line);
  std::u16string type;
  double endX = 0;
  for (sds_resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 0) type = rb->resval.rstring;
    if (rb->restype == 11) endX = rb->resval.rpoint[0];
  }
  sds_relrb(list);
  EXPECT_EQ(type, u"LINE");
  EXPECT_EQ(endX, 30);
  EXPECT_EQ(sds_entdel(line), RTNORM);
  sds_name set;
  EXPECT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, set), RTERROR);
  EXPECT_EQ(sds_entdel(line), RTNORM);  // a second entdel brings it back
  EXPECT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, set), RTNORM);
  sds_ssfree(set);
  sds_resbuf* bad = sds_buildlist(RTDXF0, u"NOSUCHTYPE", 0);
  EXPECT_EQ(sds_entmakex(bad, set), RTREJ);
  sds_relrb(bad);
  sds_name stale = {12345, 678};
  EXPECT_EQ(sds_entget(stale), nullptr);
  // A layer the list names that does not exist yet is made, with a linetype for the layer lists to show.
  sds_name onNew;
  makeLine(0, 0, 1, 1, u"Made", 256, onNew);
  {
    OdDbDatabase* db = curDoc()->database();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    ASSERT_TRUE(layers->has(u"Made"));
    ASSERT_FALSE(db->getLinetypeContinuousId().isNull());
    EXPECT_EQ(OdDbLayerTableRecordPtr(layers->getAt(u"Made").safeOpenObject())->linetypeObjectId(),
              db->getLinetypeContinuousId());
  }

  // The named-objects dictionary: add an entry, find it.
  sds_name nod, lineName;
  ASSERT_EQ(sds_namedobjdict(nod), RTNORM);
  makeLine(0, 0, 1, 1, u"0", 256, lineName);
  EXPECT_EQ(sds_dictsearch(nod, u"HOSTTEST", 0), nullptr);
  sds_resbuf* dict = sds_entget(nod);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(std::u16string(dict->rbnext->resval.rstring), u"DICTIONARY");
  sds_relrb(dict);

  // An application registered once; extended data under it is kept on an entity.
  EXPECT_EQ(sds_regapp(u"HOSTTEST_APP"), RTNORM);
  EXPECT_EQ(sds_regapp(u"HOSTTEST_APP"), RTERROR);
  EXPECT_EQ(sds_regapp(u""), RTERROR);
  EXPECT_EQ(sds_regapp(nullptr), RTERROR);
  OdDbRegAppTablePtr apps = curDoc()->database()->getRegAppTableId().safeOpenObject();
  EXPECT_TRUE(apps->has(u"HOSTTEST_APP"));
}

// SAVEAS under a new name retitles every frame of the document (two here), and no frame of another.
TEST_F(HostTest, SaveAsRetitlesEveryFrameOfTheDocument) {
  static std::map<void*, std::u16string> titles;
  static std::vector<std::unique_ptr<int>> made;
  titles.clear();
  ovhost::FrameHooks hooks;
  hooks.open = [](const std::u16string& title) -> void* {
    made.push_back(std::make_unique<int>(0));
    titles[made.back().get()] = title;
    return made.back().get();
  };
  hooks.close = [](void* f) { titles.erase(f); };
  hooks.retitle = [](void* f, const std::u16string& title) { titles[f] = title; };
  startHost();
  ovhost::setFrameHooks(hooks);
  ASSERT_EQ(titles.size(), 1u);  // the first drawing's frame
  const std::u16string other = titles.begin()->second;
  ASSERT_EQ(run(u"NEW\n"), 0) << out();
  ASSERT_TRUE(ovhost::newFrameForCurrent());
  ASSERT_EQ(titles.size(), 3u);
  ASSERT_EQ(run(u"SAVEAS\n" + path("renamed.dwg") + u"\n"), 0) << out();
  int renamed = 0;
  for (auto& [frame, title] : titles) renamed += title == u"renamed.dwg";
  EXPECT_EQ(renamed, 2);
  EXPECT_EQ(std::count_if(titles.begin(), titles.end(), [&](auto& t) { return t.second == other; }), 1);
  ovhost::setFrameHooks({});
}

// A drawing held past its document's close (a plug-in's open records keep it) changes without reaching the
// document: its watch leaves with it. The fault is a write into the freed document, which the sanitizer
// build reports.
TEST_F(HostTest, ADrawingHeldPastItsDocumentChangesWithoutIt) {
  startHost();
  OvApDocManager* docs = ovDocManagerPtr();
  OvApDocument* mine = docs->curDocument();
  ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
  OvApDocument* other = docs->curDocument();
  ASSERT_NE(other, mine);
  OdDbDatabasePtr held = other->database();
  ASSERT_EQ(docs->closeDocument(other), eOk);
  docs->setCurDocument(mine);
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId id =
      OdDbBlockTableRecordPtr(held->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
  line.release();
  OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(4, 5, 0));
  OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(CastToOrvaDoc(mine)->IsModified());
}
