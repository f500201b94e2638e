// Settings, colours, styles, messages, the logo and the drawn-entity queries.
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "PvReoBaseExports.h"
#include "RxDictionary.h"
#include "YlShDrawingSetting.h"
#include "base_host.h"
#include "sds.h"
#include "win/env.h"
#include "win/msgbox.h"

namespace {

// Every test here runs against a started host with a current document. Classes derived from this
// one call its SetUp first, because their own steps build on that.
class Services : public BaseHostTest {
protected:
  std::vector<const char*> doubles() const override { return {"PvReoFormwork.orx"}; }
  void SetUp() override {
    BaseHostTest::SetUp();
    startHost();
  }
  // Asks for the current document each time, so the result changes when a test opens or closes one
  // and should not be kept across that.
  OdDbDatabase* db() { return docs()->curDocument()->database(); }
};

TEST_F(Services, DatabaseNameRespectsTheCapacity) {
  // The folder below "drive" plays the part of drive J:, so a path with a drive letter can be
  // saved to on this platform.
  std::filesystem::create_directories(dir / "drive" / "Jobs");
  ::setenv("ORVA_DRIVE_J", (dir / "drive").c_str(), 1);
  // The script text is queued first and carried out by runCommands, which returns 0 if all went
  // well.
  ovhost::scriptAppend(u"SAVEAS\nJ:\\Jobs\\Slab 1.dwg\n", u"test");
  ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
  ::unsetenv("ORVA_DRIVE_J");
  ASSERT_EQ(std::u16string(docs()->curDocument()->fileName()), u"J:\\Jobs\\Slab 1.dwg");
  auto name = fn<void (*)(char16_t*, int32_t)>("DatabaseName");
  struct Row {
    int32_t capacity;
    std::u16string expected;
  };
  // The capacity counts the terminator: 5 leaves room for the four characters of "Slab", and 1 for
  // an empty string. With 0 or a negative capacity nothing may be written, not even a terminator.
  const Row rows[] = {{260, u"Slab 1.dwg"}, {5, u"Slab"}, {1, u""}, {0, u"untouched"}, {-3, u"untouched"}};
  for (const Row& r : rows) {
    // Filled anew for each row, so text left by the row before cannot pass for a result.
    char16_t buffer[260] = u"untouched";
    name(buffer, r.capacity);
    EXPECT_EQ(std::u16string(buffer), r.expected) << r.capacity;
  }
}

TEST_F(Services, DatabaseNameIsTheNameOfAPlatformPath) {
  const std::filesystem::path file = dir / "Plans" / "Plan 2.dwg";
  std::filesystem::create_directories(file.parent_path());
  ovhost::scriptAppend(u"SAVEAS\n" + win::utf8ToUtf16(file.string()) + u"\n", u"test");
  ASSERT_EQ(ovhost::runCommands(), 0) << win::utf16ToUtf8(ovhost::lastFailure());
  // Makes sure the host kept the slashes. Otherwise the check below would not show that the name
  // is also cut at "/".
  ASSERT_EQ(win::utf16ToUtf8(docs()->curDocument()->fileName()), file.string());
  char16_t buffer[260] = u"untouched";
  fn<void (*)(char16_t*, int32_t)>("DatabaseName")(buffer, 260);
  EXPECT_EQ(std::u16string(buffer), u"Plan 2.dwg");
}

TEST_F(Services, HostPassThroughs) {
  void* frame = nullptr;
  sds_getmainhwnd(&frame);
  EXPECT_EQ(fn<HWND (*)()>("GetAcadFrame")(), frame);
  EXPECT_EQ(fn<HWND (*)()>("GetAcadDwgView")(), ovedGetOrvaDwgView()->m_hWnd);
  EXPECT_EQ(fn<void* (*)()>("GetAcadDoc")(), ovedGetOrvaDoc());
  EXPECT_EQ(fn<int32_t (*)(int32_t, int32_t)>("GetWinNum")(10, 10), ovGetWinNum(10, 10));

  const double world[3] = {5, 7, 0};
  OvPixel pixel{};
  ASSERT_EQ(fn<int32_t (*)(int32_t, const double*, OvPixel*)>("CoordFromWorldToPixel")(2, world, &pixel), 1);
  double back[3] = {};
  // Both ways back from a pixel must give the same x and y, whether the pixel is passed by value
  // or by pointer.
  EXPECT_EQ(fn<int32_t (*)(int32_t, OvPixel, double*)>("CoordFromPixelToWorld1")(2, pixel, back), 1);
  double viaPointer[3] = {};
  fn<void (*)(const OvPixel*, double*)>("CoordFromPixelToWorld")(&pixel, viaPointer);
  EXPECT_EQ(back[0], viaPointer[0]);
  EXPECT_EQ(back[1], viaPointer[1]);

  fn<int32_t (*)(const char16_t*, int32_t, int32_t)>("SetStatusBarProgressMeter")(u"Bars", 0, 10);
  fn<int32_t (*)(int32_t)>("SetStatusBarProgressMeterPos")(4);
  fn<void (*)()>("RestoreStatusBar")();
  // The log is read from its end, so entries made earlier in the process do not matter: the third
  // from last is the start of the meter, the last one the restore.
  const std::vector<std::u16string> log = ovhost::progressLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], u"Bars 0 10");
  EXPECT_EQ(log.back(), u"restore");
}

TEST_F(Services, SettingsAccessorsWorkOnTheCurrentStore) {
  TZDataStore* s = settings();
  ASSERT_NE(s, nullptr);
  s->concrete.Standard = 3;
  s->concrete.setConcreteClass(u"C25/30");
  // These accessors return addresses inside the current store, not copies; writing through them
  // changes the document's settings at once.
  EXPECT_EQ(fn<TZDataConcrete* (*)()>("getDataConcrete")(), &s->concrete);
  EXPECT_EQ(fn<TZDataBar* (*)()>("getDataBar")(), &s->concrete.dataBar);
  EXPECT_EQ(fn<TZDataFormworkDraw* (*)()>("getDataFormworkDraw")(), &s->concrete.dataFormworkDraw);
  EXPECT_EQ(fn<int32_t (*)()>("getConcreteStandard")(), 3);
  EXPECT_EQ(std::u16string(fn<const char16_t* (*)()>("getConcreteClass")()), u"C25/30");

  // Copies in and out; the store's own record given back changes nothing.
  TZDataConcrete copy;
  // The getter fills the caller's record and returns that same pointer, while the setter below
  // returns the address of the record in the store.
  EXPECT_EQ(fn<TZDataConcrete* (*)(TZDataConcrete*)>("getConcreteSettings")(&copy), &copy);
  EXPECT_EQ(copy.Standard, 3);
  copy.Standard = 1;
  EXPECT_EQ(fn<TZDataConcrete* (*)(const TZDataConcrete*)>("setConcreteSettings")(&copy), &s->concrete);
  EXPECT_EQ(s->concrete.Standard, 1);
  // Source and target are the same record here. The standard and the concrete class text must
  // survive, which a copy that first cleared its target would break.
  fn<TZDataConcrete* (*)(const TZDataConcrete*)>("setConcreteSettings")(&s->concrete);
  fn<TZDataConcrete* (*)(TZDataConcrete*)>("getConcreteSettings")(&s->concrete);
  EXPECT_EQ(s->concrete.Standard, 1);
  EXPECT_EQ(std::u16string(s->concrete.getConcreteClass()), u"C25/30");

  TZDataDocumentation doc;
  fn<TZDataDocumentation* (*)(TZDataDocumentation*)>("getDocumentationSettings")(&doc);
  EXPECT_EQ(std::u16string(doc.getUserValue(0)), u"...");
  EXPECT_EQ(std::u16string(doc.getUserValue(13)), u"1:50");
  // The change is made in a separate record and reaches the store only through the setter call
  // that follows.
  doc.setUserValue(5, u"Bridge");
  fn<TZDataDocumentation* (*)(const TZDataDocumentation*)>("setDocumentationSettings")(&doc);
  EXPECT_EQ(std::u16string(s->documentation.getUserValue(5)), u"Bridge");
}

TEST_F(Services, ActualFormworkIsKeptInTheSettingsObject) {
  auto set = fn<void (*)(OdDbStub*)>("SetActualFormwork");
  auto get = fn<OdDbStub* (*)()>("GetActualFormwork");
  OdDbObjectId line1, line2;
  {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr a = OdDbLine::createObject();
    line1 = ms->appendOdDbEntity(a.get());
    OdDbLinePtr b = OdDbLine::createObject();
    line2 = ms->appendOdDbEntity(b.get());
  }
  set(line2);
  OdDbDictionaryPtr dict = db()->getNamedObjectsDictionaryId().safeOpenObject();
  const OdDbObjectId entry = dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY));
  ASSERT_FALSE(entry.isNull());
  // Released so that the dictionary is not held open while the exports work with the settings
  // entry in it.
  dict.release();
  EXPECT_EQ(OdDbObjectId(get()), line2);
  set(line2);
  dict = db()->getNamedObjectsDictionaryId().safeOpenObject();
  // Setting the formwork again must reuse the settings object, so the id under the key stays the
  // same.
  EXPECT_EQ(dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY)), entry);
  dict.release();

  // Erased: the first element of the drawing is found (through the formwork module) and remembered.
  HMODULE formwork = LoadLibraryW(pluginPath("PvReoFormwork.orx").c_str());
  ASSERT_NE(formwork, nullptr);
  // The temporary pointer closes the line at the end of the statement; from then on the remembered
  // id leads to an erased entity.
  line2.safeOpenObject(OdDb::kForWrite)->erase();
  takeCalls();
  EXPECT_EQ(OdDbObjectId(get()), line1);
  // The second call must answer from what the first one stored: the log below holds a single
  // FindActualElement line for the two calls.
  EXPECT_EQ(OdDbObjectId(get()), line1);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"PvReoFormwork.orx FindActualElement"});
  FreeLibrary(formwork);
}

TEST_F(Services, ColoursGoThroughTheHost) {
  auto rgb = fn<int32_t (*)(int32_t, int32_t)>("GetRGBColor");
  struct Row {
    int32_t index, fallback, sameAs;
  };
  // Indices 256 and 0 give the colour of the fallback, here 7. Others are used as they are: index
  // 5 with fallback 1 gives colour 5.
  for (const Row& r : {Row{256, 7, 7}, Row{0, 7, 7}, Row{1, 7, 1}, Row{5, 1, 5}})
    EXPECT_EQ(rgb(r.index, r.fallback), static_cast<int32_t>(ovedGetRGB(r.sameAs))) << r.index;

  auto dialog = fn<int32_t (*)(int32_t*, int32_t)>("ColorDlg");
  // The dialog takes its answer from the script, so the answer must be queued before the call. "3"
  // picks that colour and returns 1; the cancel below returns 0.
  ovhost::scriptAppend(u"3\n", u"test");
  int32_t colour = 1;
  EXPECT_EQ(dialog(&colour, 2), 1);
  EXPECT_EQ(colour, 3);
  ovhost::scriptAppend(u"^C\n", u"test");
  EXPECT_EQ(dialog(&colour, 1), 0);
  // Starts from -1, which is neither of the expected values, so the checks also show that both
  // elements were written.
  int32_t backgrounds[2] = {-1, -1};
  EXPECT_EQ(fn<int32_t (*)(int32_t*)>("GetCurrentColors")(backgrounds), 1);
  EXPECT_EQ(backgrounds[0], 0);         // black model space
  EXPECT_EQ(backgrounds[1], 0xFFFFFF);  // white paper space
  EXPECT_EQ(fn<int32_t (*)(int32_t*)>("GetCurrentColors")(nullptr), 0);
  EXPECT_EQ(fn<int32_t (*)(void*)>("SetCurrentColors")(nullptr), 0);
}

// The callback is a plain function pointer with no argument for a target, so the names are
// gathered in a global. It has to be cleared before each listing.
std::vector<std::u16string> g_names;
void collect(const char16_t* name) { g_names.push_back(name); }

TEST_F(Services, TextStylesAndLineTypesOfTheDrawing) {
  {
    // The table is closed when this block ends, so the exports can open it for reading.
    OdDbTextStyleTablePtr styles = db()->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr narrow = OdDbTextStyleTableRecord::createObject();
    narrow->setName(u"Narrow");
    narrow->setXScale(0.6);
    styles->add(narrow.get());
  }
  g_names.clear();
  fn<void (*)(PvReoTextCallback)>("GetTextStyleName")(collect);
  // Names arrive in table order: the built-in style first, then the one added above.
  EXPECT_EQ(g_names, (std::vector<std::u16string>{u"Standard", u"Narrow"}));
  g_names.clear();
  fn<void (*)(PvReoTextCallback)>("GetLineType")(collect);
  EXPECT_EQ(g_names.size(), 3u);

  auto width = fn<double (*)(const char16_t*)>("GetTextStyleWidthFactor");
  EXPECT_EQ(width(u"Narrow"), 0.6);
  // A missing style gives 0.8 and no error, so a caller that must tell the two cases apart has to
  // ask IsValidTextStyleName.
  EXPECT_EQ(width(u"Missing"), 0.8);
  // The style was added as "Narrow", so this also shows that letter case is ignored.
  EXPECT_EQ(fn<int32_t (*)(const char16_t*)>("IsValidTextStyleName")(u"narrow"), 1);
  EXPECT_EQ(fn<int32_t (*)(const char16_t*)>("IsValidTextStyleName")(u"Missing"), 0);
  EXPECT_EQ(fn<int32_t (*)(const char16_t*)>("IsValidLineTypeName")(u"Continuous"), 1);
  // Only line types present in the drawing count; a well-known name such as Dashed is invalid
  // until it has been added.
  EXPECT_EQ(fn<int32_t (*)(const char16_t*)>("IsValidLineTypeName")(u"Dashed"), 0);

  // Outside a command the style command cannot run: a message, and the name stays.
  ovhost::scriptAppend(u"!msgbox OK\n", u"test");
  char16_t name[260] = u"Narrow";
  EXPECT_EQ(fn<int32_t (*)(char16_t*)>("TextStyleDlg")(name), IDOK);
  EXPECT_EQ(std::u16string(name), u"Narrow");
}

TEST_F(Services, MessagesAndRegistration) {
  // The answer is queued first, since MsgBox waits for one; its result is the id of the chosen
  // button.
  ovhost::scriptAppend(u"!msgbox YES\n", u"test");
  EXPECT_EQ(fn<int32_t (*)(const char16_t*, int32_t, HWND)>("MsgBox")(u"Go on?", MB_YESNO, nullptr), IDYES);
  EXPECT_EQ(fn<int32_t (*)(void*, void*, void*)>("RegisterApp")(nullptr, nullptr, nullptr), 1);
}

// ---- logo

class Logo : public Services {
protected:
  void SetUp() override {
    Services::SetUp();
    ::setenv("TZRCDWG", "C:\\Data\\Dwg", 1);
  }
  // The environment belongs to the whole process, so the variable is removed before the next test
  // starts.
  void TearDown() override {
    ::unsetenv("TZRCDWG");
    Services::TearDown();
  }
  // Returns 0 when the path was written, or the number of characters needed, terminator included,
  // when the buffer is too small. If the folder variable is missing but needed, the result is the
  // answer to the message box.
  int32_t get(char16_t* buffer, int32_t capacity) {
    return fn<int32_t (*)(char16_t*, int32_t)>("GetLogoDWGName")(buffer, capacity);
  }
  void set(const char16_t* path) { fn<int32_t (*)(const char16_t*)>("SetLogoDWGName")(path); }
};

TEST_F(Logo, NamesAreStoredRelativeToTheDrawingsFolder) {
  struct Row {
    const char16_t* given;
    const char16_t* stored;
    const char16_t* resolved;
  };
  // The folder and the separator after it are cut off when the name is stored and put back when it
  // is read. The comparison ignores case for a drive path: c:\data\dwg\Firm.dwg is stored as
  // Firm.dwg and comes back with the folder's own spelling.
  const Row rows[] = {
      {u"C:\\Data\\Dwg\\Logos\\Firm.dwg", u"Logos\\Firm.dwg", u"C:\\Data\\Dwg\\Logos\\Firm.dwg"},
      {u"c:\\data\\dwg\\Firm.dwg", u"Firm.dwg", u"C:\\Data\\Dwg\\Firm.dwg"},
      {u"D:\\Other\\Firm.dwg", u"D:\\Other\\Firm.dwg", u"D:\\Other\\Firm.dwg"},
      {u"\\\\server\\logos\\Firm.dwg", u"\\\\server\\logos\\Firm.dwg", u"\\\\server\\logos\\Firm.dwg"},
      {u"ab\\Firm.dwg", u"ab\\Firm.dwg", u"C:\\Data\\Dwg\\ab\\Firm.dwg"},
      {u"Logo.Dwg", u"Logo.Dwg", u"C:\\Data\\Dwg\\Logo.Dwg"},
      // A file chosen outside any drive root on this platform.
      {u"/home/user/logos/Firm.dwg", u"/home/user/logos/Firm.dwg", u"/home/user/logos/Firm.dwg"},
      // A folder that only begins like the drawings folder is another one.
      {u"C:\\Data\\Dwg2\\Firm.dwg", u"C:\\Data\\Dwg2\\Firm.dwg", u"C:\\Data\\Dwg2\\Firm.dwg"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(r.given));
    set(r.given);
    EXPECT_EQ(std::u16string(settings()->documentation.getLogoDwgName()), r.stored);
    char16_t buffer[260] = u"";
    get(buffer, 260);
    EXPECT_EQ(std::u16string(buffer), r.resolved);
  }
}

// A drawings folder of this platform: a logo below it is stored relative (letter case counts) and found
// again after the folder moved; one beside it stays absolute.
TEST_F(Logo, BelowAPosixDrawingsFolderTheNameIsRelative) {
  struct Row {
    const char* folder;
    const char16_t* given;
    const char16_t* stored;
  };
  // With or without a slash at the end of the folder, the stored name starts without one. The
  // match must end at a separator, so dwg2 does not count as lying below dwg, and "Project"
  // differs from "project".
  const Row rows[] = {
      {"/srv/project/dwg", u"/srv/project/dwg/logos/Firm.dwg", u"logos/Firm.dwg"},
      {"/srv/project/dwg/", u"/srv/project/dwg/Firm.dwg", u"Firm.dwg"},
      {"/srv/project/dwg", u"/srv/project/dwg2/Firm.dwg", u"/srv/project/dwg2/Firm.dwg"},
      {"/srv/project/dwg", u"/srv/Project/dwg/Firm.dwg", u"/srv/Project/dwg/Firm.dwg"},
      {"C:\\Data\\Dwg", u"/srv/project/dwg/Firm.dwg", u"/srv/project/dwg/Firm.dwg"},
      // The loader's folder, the profile's joined with "\DWG", and a file dialog's answer with "/".
      {"/srv/common\\Yldon\\MOBREL RC\\DWG", u"/srv/common/Yldon/MOBREL RC/DWG/Logos/Firm.dwg", u"Logos/Firm.dwg"},
      {"/srv/common\\Yldon\\MOBREL RC\\DWG", u"/srv/common/Yldon/MOBREL RC/DWG2/Firm.dwg",
       u"/srv/common/Yldon/MOBREL RC/DWG2/Firm.dwg"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.folder);
    ::setenv("TZRCDWG", r.folder, 1);
    set(r.given);
    EXPECT_EQ(std::u16string(settings()->documentation.getLogoDwgName()), r.stored);
  }
  ::setenv("TZRCDWG", "/srv/project/dwg", 1);
  set(u"/srv/project/dwg/logos/Firm.dwg");
  ::setenv("TZRCDWG", "/mnt/moved/dwg", 1);
  char16_t buffer[260] = u"";
  // The name was stored as logos/Firm.dwg, so it is joined with the folder that the variable names
  // now.
  EXPECT_EQ(get(buffer, 260), 0);
  EXPECT_EQ(std::u16string(buffer), u"/mnt/moved/dwg/logos/Firm.dwg");
}

TEST_F(Logo, ASmallBufferGetsTheSizeNeeded) {
  set(u"D:\\Other\\Logos\\Firm_2024.dwg");  // 28 characters
  char16_t buffer[260] = u"as it was";
  // The 28 characters and the terminator make 29. A caller can allocate that many and ask again.
  EXPECT_EQ(get(buffer, 10), 29);
  EXPECT_EQ(std::u16string(buffer), u"as it was");
  set(u"Logo.Dwg");
  // The room needed is that of the resolved path: Logo.Dwg and its terminator would fit into 10,
  // but with the folder the count is 11 + 1 + 8 + 1 = 21.
  EXPECT_EQ(get(buffer, 10), 21);  // C:\Data\Dwg + \ + Logo.Dwg + terminator
  EXPECT_EQ(std::u16string(buffer), u"as it was");
}

TEST_F(Logo, MissingFolderVariableIsReported) {
  ::unsetenv("TZRCDWG");
  // The answer for the warning has to be waiting before the call, because the message is shown
  // inside it.
  ovhost::scriptAppend(u"!msgbox OK\n", u"test");
  char16_t buffer[260] = u"as it was";
  EXPECT_EQ(get(buffer, 260), IDOK);
  EXPECT_EQ(std::u16string(buffer), u"as it was");
}

// An absolute path of this platform needs no drawings folder: no warning, the path as stored.
TEST_F(Logo, AnAbsolutePathNeedsNoFolderVariable) {
  set(u"/srv/logos/Firm.dwg");
  ::unsetenv("TZRCDWG");
  // Empties the message log, so that the check at the end speaks only of the calls made in this
  // test.
  win::msgBoxClear();
  char16_t buffer[260] = u"as it was";
  EXPECT_EQ(get(buffer, 260), 0);
  EXPECT_EQ(std::u16string(buffer), u"/srv/logos/Firm.dwg");
  // The path has 19 characters, which makes 20 with the terminator; the size is reported without
  // the folder variable as well.
  EXPECT_EQ(get(buffer, 5), 20);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(Logo, BlockNameAndId) {
  EXPECT_EQ(std::u16string(fn<const char16_t* (*)()>("GetLogoBlockName")()), u"YLTZLOGOBLOCK");
  auto id = fn<OdDbStub* (*)()>("GetLogoBlockId");
  // The query only looks the block up. Without one in the drawing it returns null and creates
  // nothing.
  EXPECT_EQ(id(), nullptr);
  OdDbObjectId made;
  {
    OdDbBlockTablePtr blocks = db()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
    rec->setName(u"YLTZLOGOBLOCK");
    made = blocks->add(rec.get());
  }
  EXPECT_EQ(OdDbObjectId(id()), made);
}

// ---- PvReoModule.orx

class Queries : public Services {
protected:
  // The module is loaded after the host has started and freed before it stops, so it is present
  // only while the host runs.
  void SetUp() override {
    Services::SetUp();
    module = LoadLibraryW(pluginPath("PvReoModule.orx").c_str());
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    FreeLibrary(module);
    Services::TearDown();
  }
  int32_t mobrel() { return GetProcAs<int32_t (*)()>(module, "isMobrelEntityDrawed")(); }
  int32_t concrete() { return GetProcAs<int32_t (*)()>(module, "isConcreteEntityDrawed")(); }
  HMODULE module = nullptr;
};

// Entities whose run-time class is registered here below one of the plug-in's classes: the queries test
// the class tree only.
OdRxClass* g_testClass = nullptr;
// The queries go by what isA returns, so one C++ class can stand for any place in the class tree.
// The pointer behind it must be set before such an entity is used.
class TreeEntity : public OdDbLine {
public:
  OdRxClass* isA() const override { return g_testClass; }
};

TEST_F(Queries, AnswerByTheClassTreeOfModelSpace) {
  EXPECT_EQ(mobrel(), 0);
  EXPECT_EQ(concrete(), 0);
  struct Row {
    const char16_t* parent;
    bool erased;
    int32_t mobrel, concrete;
  };
  // The first query counts descendants of both classes, the second only those of YlRcEntity. An
  // erased entity counts for neither, whatever its class.
  const Row rows[] = {
      {nullptr, false, 0, 0},            // a plain line
      {u"YlShEntity", false, 1, 0},      // a sheet entity (a table, a shape)
      {u"YlRcEntity", true, 0, 0},       // erased: not counted
      {u"YlRcEntity", false, 1, 1},      // a reinforcement entity
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.parent ? win::utf16ToUtf8(r.parent) : "line");
    // Each row starts from an empty drawing, otherwise an entity of an earlier row would decide
    // the answer.
    ASSERT_EQ(docs()->appContextNewDocument(nullptr), eOk);
    if (r.parent) {
      OdRxClass* parent = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(OdString(r.parent)).get());
      ASSERT_NE(parent, nullptr);
      // The new class is placed below the plug-in's class named in the row, and isA of the entity
      // made next returns it.
      g_testClass = newOdRxClass(OdString(u"TestTreeEntity"), parent);
    }
    {
      OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbEntityPtr e = r.parent ? OdDbEntityPtr(new TreeEntity, kOdRxObjAttach) : OdDbEntityPtr(OdDbLine::createObject());
      ms->appendOdDbEntity(e.get());
      if (r.erased) e->erase();
    }
    EXPECT_EQ(mobrel(), r.mobrel);
    EXPECT_EQ(concrete(), r.concrete);
    // The document goes before the class does: its entity still answers isA with g_testClass,
    // which must not point to a deleted class while the drawing exists.
    ASSERT_EQ(docs()->closeDocument(docs()->curDocument()), eOk);
    if (g_testClass) deleteOdRxClass(g_testClass);
    g_testClass = nullptr;
  }
}

TEST_F(Queries, TheLogoDrawingHoldsOwnerAndOrganisation) {
  struct Row {
    const char16_t* owner;
    const char16_t* organisation;
    std::vector<std::u16string> texts;
  };
  const Row rows[] = {
      {u"Jana Novak", u"Stavby s.r.o.", {u"Jana Novak", u"Stavby s.r.o."}},
      {nullptr, nullptr, {u"MOBREL user", u"Pelvare"}},
  };
  for (const Row& r : rows) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A null in the row deletes the value, so what the registry held before cannot hide the
    // fallback texts expected in the second row.
    for (auto [name, value] : {std::pair{u"RegisteredOwner", r.owner}, std::pair{u"RegisteredOrganization", r.organisation}}) {
      if (value)
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((win::length(value) + 1) * sizeof(char16_t)));
      else
        RegDeleteValueW(key, name);
    }
    RegCloseKey(key);

    // The function returns a bare pointer with one reference for the caller. Attaching takes that
    // over, so the database is freed at the end of the row.
    OdDbDatabasePtr logo(GetProcAs<OdDbDatabase* (*)(void*)>(module, "makeLogoDwg")(nullptr), kOdRxObjAttach);
    ASSERT_FALSE(logo.isNull());
    OdDbBlockTableRecordPtr ms = logo->getModelSpaceId().safeOpenObject();
    std::vector<std::u16string> texts;
    std::vector<double> ys;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbTextPtr t = OdDbText::cast(it->entity().get());
      // Each entity in the logo drawing must be a text; anything else makes the cast null and ends
      // the test before it is used.
      ASSERT_FALSE(t.isNull());
      texts.push_back(t->textString().c_str());
      ys.push_back(t->position().y);
      EXPECT_EQ(t->height(), 1.0);
    }
    EXPECT_EQ(texts, r.texts);
    // The texts stand below each other in the order of the row, 1.25 apart, which leaves a gap of
    // 0.25 at a text height of 1.
    EXPECT_EQ(ys, (std::vector<double>{-1.0, -2.25}));
  }
}

}  // namespace
