// The base plug-in in the host: loading, the document and editor reactors, the per-document settings,
// and a clean unload; once in the test's process and once through Orva.exe.
#include <vector>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "RxDictionary.h"
#include "YlShDrawingSetting.h"
#include "base_host.h"

namespace {

// The log is compared as a sequence, so the order of the modules matters as much as their names.
// One notification gives all three lines.
const std::vector<std::string> kLoadCalls = {"PvReoCutView.orx PvReoLoadDwg", "PvReoLayerManager.orx PvReoLoadDwg",
                                             "PvReoBarTable.orx PvReoLoadDwg"};
const std::vector<std::string> kUnloadCalls = {"PvReoCutView.orx PvReoUnloadDwg",
                                               "PvReoLayerManager.orx PvReoUnloadDwg",
                                               "PvReoBarTable.orx PvReoUnloadDwg"};

// Tells only that the key is present. Its tests start from new drawings, where nothing else puts
// an entry under that key.
bool hasSettingsObject(OdDbDatabase* db) {
  OdDbDictionaryPtr dict = db->getNamedObjectsDictionaryId().safeOpenObject();
  return dict->has(OdString(YLRC_DRAWING_SETTINGS_KEY));
}

class BaseModule : public BaseHostTest {
protected:
  // The function is found by its C++ symbol name, which encodes its name and parameters; renaming
  // it or adding a parameter means changing this string. With the reactor in hand a test can send
  // a single event without running a command.
  OvEditorReactor* editorReactor() {
    return GetProcAs<OvEditorReactor* (*)()>(base, "_Z22pvReoBaseEditorReactorv")();
  }
};

TEST_F(BaseModule, LoadsNotifiesOnDocumentSwitchesAndUnloadsCleanly) {
  startHost();
  for (const char16_t* name : {u"YlTzEntity", u"YlRcEntity", u"YlShEntity", u"YlTzObject", u"YlRcObject",
                               u"YlShObject", u"YlShDrawingSetting", u"YlShTableBody"})
    EXPECT_FALSE(odrxClassDictionary()->getAt(OdString(name)).isNull()) << win::utf16ToUtf8(name);
  // Drops the calls logged while the host started. takeCalls empties the log as it reads it, so
  // later comparisons see only what happened since.
  takeCalls();

  OvApDocument* first = docs()->curDocument();
  OvApDocument* second = newDocument();
  // Making a document also makes it current, which gives one round of load calls; switching back
  // to the first one gives another.
  EXPECT_EQ(takeCalls(), kLoadCalls);
  ASSERT_EQ(docs()->setCurDocument(first), eOk);
  EXPECT_EQ(takeCalls(), kLoadCalls);
  // Closing the current document: told before it goes, then the other one becomes current.
  ASSERT_EQ(docs()->setCurDocument(second), eOk);
  // The switch back to the second document logged load calls of its own, and these must not mix
  // with those of the close.
  takeCalls();
  ASSERT_EQ(docs()->closeDocument(second), eOk);
  // Closing gives six lines: three unload calls while the closing drawing is still current, then
  // three load calls for the one that takes its place.
  std::vector<std::string> expected = kUnloadCalls;
  expected.insert(expected.end(), kLoadCalls.begin(), kLoadCalls.end());
  EXPECT_EQ(takeCalls(), expected);

  // Told even without a document.
  GetProcAs<OvApDocManagerReactor* (*)()>(base, "_Z19pvReoBaseDocReactorv")()->documentToBeDestroyed(nullptr);
  EXPECT_EQ(takeCalls(), kUnloadCalls);

  // The host closes its last document, then unloads the plug-in, which leaves nothing behind.
  ovhost::stop();
  EXPECT_EQ(takeCalls(), kUnloadCalls);
  // A null handle shows that the module really left the process and is not held by a forgotten
  // reference.
  EXPECT_EQ(GetModuleHandleW(u"PvReoBase.orx"), nullptr);
  // Stopping the host may take the class dictionary away as well, so it is tested for null before
  // the lookup.
  EXPECT_TRUE(odrxClassDictionary().isNull() || odrxClassDictionary()->getAt(OdString(u"YlTzEntity")).isNull());
}

TEST_F(BaseModule, EachDocumentKeepsItsOwnSettings) {
  startHost();
  OvApDocument* first = docs()->curDocument();
  // settings() gives the store of whichever document is current, so the pointer has to be fetched
  // while the right one is active.
  TZDataStore* a = settings();
  ASSERT_NE(a, nullptr);
  a->common.Units = 100.0;
  OvApDocument* second = newDocument();
  TZDataStore* b = settings();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->common.Units, 1000.0);
  ASSERT_EQ(docs()->setCurDocument(first), eOk);
  // The pointer itself is compared, not only the values: switching away and back must return to
  // the same store, not to a fresh copy.
  EXPECT_EQ(settings(), a);
  EXPECT_EQ(settings()->common.Units, 100.0);
  ASSERT_EQ(docs()->closeDocument(second), eOk);
  // Closing another document must leave this store where it is, as callers may still hold its
  // address.
  EXPECT_EQ(settings(), a);
  EXPECT_EQ(a->common.Units, 100.0);
}

TEST_F(BaseModule, SettingTheStoreOfADocumentWithoutOneDoesNothing) {
  startHost();
  // The new document has no store until something asks for its settings. A call to settings()
  // before the first SetSettingPtr would create one and defeat the case.
  newDocument();
  TZDataStore given;
  given.common.Units = 100.0;
  fn<void (*)(TZDataStore*)>("SetSettingPtr")(&given);
  // This call creates the store, with the default of 1000, which shows that the value given above
  // was dropped and not kept for later.
  EXPECT_EQ(settings()->common.Units, 1000.0);
  // Once the document has its store, the same call copies into it; its own pointer changes nothing.
  fn<void (*)(TZDataStore*)>("SetSettingPtr")(&given);
  EXPECT_EQ(settings()->common.Units, 100.0);
  fn<void (*)(TZDataStore*)>("SetSettingPtr")(settings());
  fn<void (*)(TZDataStore*)>("SetSettingPtr")(nullptr);
  EXPECT_EQ(settings()->common.Units, 100.0);
}

TEST_F(BaseModule, NewStoresStartFromTheUsersDefaults) {
  struct Row {
    const char* what;
    bool writeLength;
    uint32_t length;  // 0xffffffff: the image's own length
    double expectedUnits;
    uint32_t stored = 0xffffffffu;  // bytes of the image in DATACOMMON; 0xffffffff: all of it
    uint32_t padded = 0;            // DATACOMMON and LENDATA this long, the image followed by zeros
  };
  // Each image holds Units 100, so 100 in the result means that the user's defaults were taken and
  // 1000 that they were ignored in favour of the built-in ones.
  const Row rows[] = {
      {"defaults of the image's length", true, 0xffffffffu, 100.0},
      {"length 0", true, 0, 1000.0},
      {"no length", false, 0, 1000.0},
      {"length cutting the image short", true, 0xfffffffeu, 1000.0},
      {"length beyond the stored image", true, 0xffffffffu, 1000.0, 64},
      {"length one byte beyond the image", true, 0xfffffffdu, 1000.0},
      // As the project settings read it: a claim beyond the largest store image is not believed.
      {"an image at the limit", true, 0, 100.0, 0xffffffffu, kStoredImageLimit},
      {"an image beyond the limit", true, 0, 1000.0, 0xffffffffu, kStoredImageLimit + 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TZDataStore defaults;
    defaults.common.Units = 100.0;
    TZMemFiler image;
    defaults.save(image);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC\\MOBRELUNITS", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The rows share one registry key. Without this deletion the row that writes no length would
    // find the one left by the row before it.
    RegDeleteValueW(key, u"LENDATA");
    // The three highest values are markers. For an image of n bytes they give n, n / 2 and n + 1;
    // any other value is written as it is.
    uint32_t length = r.length == 0xffffffffu   ? static_cast<uint32_t>(image.getSize())
                      : r.length == 0xfffffffeu ? static_cast<uint32_t>(image.getSize() / 2)
                      : r.length == 0xfffffffdu ? static_cast<uint32_t>(image.getSize() + 1)
                                                : r.length;
    const DWORD stored = r.stored == 0xffffffffu ? static_cast<DWORD>(image.getSize()) : r.stored;
    std::vector<uint8_t> bytes(image.getBuffer(), image.getBuffer() + stored);
    // Padding replaces the length chosen above, so the 0 in the last two rows is never written.
    // Data and length agree there, and only the size decides: the limit itself is accepted, one
    // byte more is not.
    if (r.padded) {
      bytes.resize(r.padded);
      length = r.padded;
    }
    if (r.writeLength)
      RegSetValueExW(key, u"LENDATA", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&length), sizeof length);
    RegSetValueExW(key, u"DATACOMMON", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);

    // The host starts after the registry has been filled, and is stopped at the end of the row, so
    // that each row gets a new store made from its own values.
    startHost();
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(settings()->common.Units, r.expectedUnits);
    ovhost::stop();
  }
}

TEST_F(BaseModule, SaveCommandsWriteTheSettingsFirst) {
  startHost();
  struct Row {
    const char16_t* command;
    bool writes;
  };
  // Names match in either letter case and with one leading underscore, but only as whole words:
  // SAVEALL and QSAVE2 merely contain a listed name, and the "_." prefix is not recognised.
  const Row rows[] = {{u"_saveas", true}, {u"QSAVE", true},  {u"save", true},    {u"WBLOCK", true},
                      {u"_INSERT", true}, {u"SAVEALL", false}, {u"QSAVE2", false}, {u"_.QSAVE", false},
                      {u"ORTHO", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(r.command));
    // Each row gets its own drawing, because a settings object written by an earlier row would
    // make a row that expects none fail.
    OvApDocument* doc = newDocument();
    editorReactor()->commandWillStart(r.command);
    EXPECT_EQ(hasSettingsObject(doc->database()), r.writes);
  }
}

TEST_F(BaseModule, ADrawingSavedWhileAnotherIsCurrentKeepsItsOwnSettings) {
  startHost();
  OvApDocument* first = docs()->curDocument();
  settings()->common.Units = 100.0;
  settings()->concrete.Standard = 3;
  OvApDocument* second = newDocument();
  // The current drawing gets a value of its own, so settings taken from the current document by
  // mistake would come back as 1 instead of 100.
  settings()->common.Units = 1.0;

  // The reactor receives the database of the drawing that is not current and has to find the store
  // that belongs to it.
  editorReactor()->beginSave(first->database(), u"First.dwg");
  ASSERT_TRUE(hasSettingsObject(first->database()));
  EXPECT_FALSE(hasSettingsObject(second->database()));

  // Written to a file as it stands and reopened: the first drawing's own values come back.
  const std::u16string path = win::utf8ToUtf16((dir / "First.dwg").string());
  odDbWriteFile(first->database(), OdString(path.c_str()), OdDb::kDwg);
  // Opening makes the reopened drawing current, so settings() below reads the values that
  // travelled through the file.
  ASSERT_EQ(docs()->appContextOpenDocument(path.c_str()), eOk);
  EXPECT_EQ(settings()->common.Units, 100.0);
  EXPECT_EQ(settings()->concrete.Standard, 3);
}

TEST(BaseProgram, LoadsInTheHostProgramNotifiesAndUnloads) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time in separate folders; a folder left
  // by an earlier run with the same id is removed first.
  fs::path dir = fs::temp_directory_path() / ("orva-base-program-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Just one of the notified modules, PvReoCutView.orx, is put beside the plug-in, so one
  // notification gives one line in this log instead of three.
  for (const char* f : {"PvReoBase.orx", "PvReoReg.dll"}) fs::copy_file(fs::path(ORVA_BIN_DIR) / f, dir / f);
  fs::copy_file(fs::path(BASE_TEST_MODS) / "PvReoCutView.orx", dir / "PvReoCutView.orx");
  std::ofstream(dir / "switch.scr") << "NEW\nNEW\nDOCSWITCH\nDrawing1.dwg\nCLOSE\n";
  // The variables stand in front of the program, so they hold for this one process. The quotes
  // keep paths with spaces whole, and both output streams go to a file that is shown when a check
  // fails.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' BASE_TEST_LOG='" +
                              (dir / "calls.log").string() + "' '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" +
                              (dir / "PvReoBase.orx").string() + "' /b '" + (dir / "switch.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;

  std::vector<std::string> calls;
  std::ifstream in(dir / "calls.log");
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  // Two new drawings, a switch back, a close (another becomes current), then at exit the host closes the
  // two drawings left before it unloads the plug-in.
  const std::vector<std::string> expected = {
      "PvReoCutView.orx PvReoLoadDwg",   "PvReoCutView.orx PvReoLoadDwg", "PvReoCutView.orx PvReoLoadDwg",
      "PvReoCutView.orx PvReoUnloadDwg", "PvReoCutView.orx PvReoLoadDwg", "PvReoCutView.orx PvReoUnloadDwg",
      "PvReoCutView.orx PvReoLoadDwg",   "PvReoCutView.orx PvReoUnloadDwg"};
  // The log has three loads for NEW, NEW and DOCSWITCH, an unload and a load for CLOSE, then
  // unload, load, unload at exit. Two drawings remain after CLOSE, so three were open: the one
  // from the start adds no line.
  EXPECT_EQ(calls, expected) << output;
  fs::remove_all(dir);
}

}  // namespace
