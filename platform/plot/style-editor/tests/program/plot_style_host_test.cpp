// PlotStyleHost.exe: its kit services (code pages, messages, files, the console meter, the TrueType lookup
// over registry fixtures) and the program run with a scripted user: the wizard into the profile's folder,
// the editor on a file, nothing for an empty argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "OdError.h"
#include "OvPlUtils.h"
#include "PsServices.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Checks the host program at two levels. Service tests call its kit classes directly in this
// process, while program tests start the executable through the shell, hand it a registry database
// and a script of dialog steps in environment variables, and judge it by the files and output it
// leaves. The shared fixture gives each test its own folder, which holds the database, the script
// and the captured output.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the key if needed and writes one string value; a null name writes the key's default
// value. The size is in bytes and counts the closing zero, so "_M" takes (2 + 1) * 2 = 6. A failed
// assertion leaves only this helper, and the calling test goes on.
void setString(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("psh_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    win::registrySetPath((dir / "registry.db").string());
  }
  void TearDown() override {
    win::registrySetPath("");
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The program with the arguments and the scripted user's dialog blocks; its output.
  std::string run(const std::string& args, const std::string& dialogs, const fs::path& program = fs::path(ORVA_BIN_DIR) /
                                                                                                   "PlotStyleHost.exe") {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "ui.scr") << dialogs;
    // The arguments are pasted into the shell line as they are, so callers quote them: '' passes
    // one empty argument, an empty string passes none. A run still going after 120 seconds is
    // ended with a non-zero status, which fails the check below.
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_UI_SCRIPT='" +
                                (dir / "ui.scr").string() + "' PATH='" + ORVA_BIN_DIR + "':\"$PATH\" timeout 120 '" +
                                program.string() + "' " + args + " > '" + (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readAll(dir / "out.txt");
    return readAll(dir / "out.txt");
  }
  std::u16string windows(const fs::path& p) const { return win::windowsPath(p.string()); }

  fs::path dir;
};

// ---------------------------------------------------------------- services

TEST_F(ProgramTest, SystemServicesAnswerAsTheKitExpects) {
  // Pages 437 and 65001 must come back as undefined, not as a neighbouring id.
  struct {
    unsigned windows;
    OdCodePageId id;
  } pages[] = {{874, CP_ANSI_874}, {1200, CP_UNICODE_1200}, {1250, CP_ANSI_1250}, {1257, CP_ANSI_1257},
               {950, CP_ANSI_950}, {437, CP_UNDEFINED},     {65001, CP_UNDEFINED}};
  for (const auto& p : pages) EXPECT_EQ(PsSystemServices::codePageOf(p.windows), p.id) << p.windows;

  OdStaticRxObject<PsSystemServices> services;
  // The kit's own services are the reference: message 844 must match their text, while 845 gets
  // the fallback text with its number.
  OdStaticRxObject<OdRxSystemServices> kit;
  EXPECT_EQ(services.formatMessage(844), kit.formatMessage(844));
  EXPECT_EQ(services.formatMessage(845), OdString(u"Unknown message (code: 845)"));
  EXPECT_EQ(services.getFileSize(OdString(windows(dir / "missing.ctb").c_str())), -1);
  { std::ofstream(dir / "five.txt") << "12345"; }
  // The block above has closed its stream, so all five bytes are in the file by now.
  EXPECT_EQ(services.getFileSize(OdString(windows(dir / "five.txt").c_str())), 5);
  EXPECT_FALSE(services.accessFile(OdString(windows(dir).c_str()), Oda::kFileRead)) << "a folder";
  EXPECT_TRUE(services.accessFile(OdString(windows(dir / "five.txt").c_str()), Oda::kFileRead));
  // Returning normally reaches the failure line; an exception of another type is not caught here
  // and fails the test too.
  try {
    services.createFile(OdString(), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    ADD_FAILURE() << "an empty name opened";
  } catch (const OdError& e) {
    EXPECT_EQ(static_cast<int>(e.code()), 51);
  }
}

TEST_F(ProgramTest, TheMeterPrintsItsStepsAboveSevenTenthsOfAPercent) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  OdStaticRxObject<PsHostAppServices> host;
  host.setOutput(out);
  host.setPrefix(u"> ");
  OdDbHostAppProgressMeter* meter = host.newProgressMeter();
  meter->start(u"Tables");
  meter->setLimit(1000);
  // With a limit of 1000 each step is 0.1 percent. Step 7 stands at 0.70 and prints nothing, step
  // 8 prints 0.80, step 16 prints 1.60, and step 17 is only 0.10 further and stays silent.
  for (int i = 0; i < 17; ++i) meter->meterProgress();
  meter->stop();
  // From here the meter must write nothing: "Quiet" is absent from the expected text.
  host.setOutputOff(true);
  meter->start(u"Quiet");
  host.releaseProgressMeter(meter);
  // Besides going back to the start, this allows the switch from writing to reading on one stream.
  std::rewind(out);
  std::string text;
  // The int keeps the end mark apart from a byte of value 0xFF.
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  EXPECT_EQ(text,
            "> ------- Started Tables\n> Meter Limit: 1000\n> Progress: 0.80%\n> Progress: 1.60%\n> ------- Stopped\n");
}

TEST_F(ProgramTest, TheHatchPatternManagerIsMadeOnceForTheServices) {
  OdStaticRxObject<PsHostAppServices> host;
  OdHatchPatternManagerPtr first = host.patternManager();
  ASSERT_FALSE(first.isNull());
  // Compares addresses: the second call must return the same object, not merely an equal one.
  EXPECT_EQ(first.get(), host.patternManager().get());
  EXPECT_EQ(first->applicationService(), &host);
  EXPECT_TRUE(host.gsBitmapDevice().isNull());
}

TEST_F(ProgramTest, TrueTypeFilesAreFoundByFaceStyleAndJoinedNames) {
  const std::u16string fonts = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  setString(HKEY_LOCAL_MACHINE, fonts, u"Arial (TrueType)", u"arial.ttf");
  setString(HKEY_LOCAL_MACHINE, fonts, u"Arial Bold (TrueType)", u"arialbd.ttf");
  setString(HKEY_LOCAL_MACHINE, fonts, u"Arial Bold Italic (TrueType)", u"arialbi.ttf");
  setString(HKEY_LOCAL_MACHINE, fonts, u"Arial Black (TrueType)", u"ariblk.ttf");
  // One value names three faces; the lookup of the middle one, MS UI Gothic, must find the shared
  // file.
  setString(HKEY_LOCAL_MACHINE, fonts, u"MS Gothic & MS UI Gothic & MS PGothic (TrueType)", u"msgothic.ttc");
  // This face and the next differ only by words inside the name, so a loose match could return
  // tt0005m_.ttf for the plain one.
  setString(HKEY_LOCAL_MACHINE, fonts, u"Swis721 BT (TrueType)", u"tt0003m_.ttf");
  setString(HKEY_LOCAL_MACHINE, fonts, u"Swis721 Extra Bold BT (TrueType)", u"tt0005m_.ttf");
  // An entry without the TrueType mark: asking for Courier must find nothing.
  setString(HKEY_LOCAL_MACHINE, fonts, u"Courier 10,12,15", u"coure.fon");
  // A full path is returned unchanged, whereas bare file names get the Windows fonts folder in
  // front.
  setString(HKEY_LOCAL_MACHINE, fonts, u"Site Font (TrueType)", u"D:\\Fonts\\site.ttf");
  setString(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", u"Helv,0",
            u"Arial,0");
  struct Case {
    const char16_t* face;
    bool bold, italic;
    int charSet;
    const char16_t* file;  // null: not found
  } cases[] = {
      {u"Arial", false, false, 0, u"C:\\Windows\\fonts\\arial.ttf"},
      {u"Arial", true, false, 0, u"C:\\Windows\\fonts\\arialbd.ttf"},
      {u"Arial", true, true, 0, u"C:\\Windows\\fonts\\arialbi.ttf"},
      {u"Arial Black", false, false, 0, u"C:\\Windows\\fonts\\ariblk.ttf"},
      {u"MS UI Gothic", false, false, 128, u"C:\\Windows\\fonts\\msgothic.ttc"},
      {u"Helv", false, false, 0, u"C:\\Windows\\fonts\\arial.ttf"},
      {u"Swis721 BT", false, false, 0, u"C:\\Windows\\fonts\\tt0003m_.ttf"},
      {u"Site Font", false, false, 0, u"D:\\Fonts\\site.ttf"},
      {u"Courier", false, false, 0, nullptr},
      {u"Nowhere", false, false, 0, nullptr},
  };
  OdStaticRxObject<PsHostAppServices> host;
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.face));
    // The old content shows that a failed lookup empties the string and does not leave it alone.
    OdString file(u"left");
    EXPECT_EQ(host.ttfFileNameByDescriptor(OdTtfDescriptor(c.face, c.bold, c.italic, c.charSet, 0), file),
              c.file != nullptr);
    EXPECT_EQ(file, OdString(c.file ? c.file : u""));
  }
}

// ---------------------------------------------------------------- the program

constexpr char kWizardNewTable[] = "!dialog\nclick 0x3024\nclick 0x3024\ntype 210 \"road\"\nclick 0x3024\nclick 0x3025\n!end\n";

// The first run has no argument: its script passes the start and kind pages with Next, types road,
// then goes Next and Finish, and the untouched kind gives road.ctb. The second run gets that file
// as its argument and changes a screen value, which must read back as 40 from the style at index
// 1.
TEST_F(ProgramTest, WithoutArgumentsTheWizardWritesIntoTheProfilesFolderAndTheFileThenEdits) {
  // Another profile than "Default", named by the profiles key.
  const std::u16string profiles = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles";
  // The default value of this key names the current profile, so the folder must come from Site's
  // own settings.
  setString(HKEY_CURRENT_USER, profiles, nullptr, u"Site");
  fs::create_directories(dir / "styles");
  setString(HKEY_CURRENT_USER, profiles + u"\\Site\\Config", u"PRINTSTYLEPATH", windows(dir / "styles"));
  win::registrySetPath("");
  run("", kWizardNewTable);
  const fs::path table = dir / "styles" / "road.ctb";
  ASSERT_TRUE(fs::exists(table)) << readAll(dir / "out.txt");
  // The single quotes keep the shell from consuming the backslashes of the Windows path.
  const std::string out = run("'" + win::utf16ToUtf8(windows(table)) + "'",
                              "!dialog\ntab 1\ncell 1207 1 0\ntype 1240 \"40\"\nok\n!end\n");
  EXPECT_EQ(out.find("Add Plot Style Table"), std::string::npos) << "the editor, not the wizard";
  OvPsPlotStyleTablePtr edited = OvPlUtils::readTable(OdString(windows(table).c_str()));
  ASSERT_FALSE(edited.isNull());
  EXPECT_EQ(edited->plotStyleSize(), 255u);
  OvPsPlotStyleData d;
  edited->getPlotStyleAt(1)->getData(d);
  EXPECT_EQ(d.screen, 40);
}

// An empty argument differs from none: with none, this same script makes a table. It is supplied
// here so that a dialog opened by mistake would have answers and show up in the output.
TEST_F(ProgramTest, AnEmptyFileArgumentRunsNothing) {
  const std::string out = run("''", kWizardNewTable);
  EXPECT_EQ(out.find("dialog"), std::string::npos) << out;
}

// The pens of the profile's plot settings preselect the pen choice: a plain named table.
TEST_F(ProgramTest, PensOfThePlotKeyOpenTheWizardOnThem) {
  const std::u16string config = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles\\Default\\Config";
  setString(HKEY_CURRENT_USER, config, u"PRINTSTYLEPATH", windows(dir));
  // Writes Color-1 to Color-255, one value per colour index.
  for (int i = 1; i < 256; ++i)
    setString(HKEY_CURRENT_USER, config + u"\\plot", win::utf8ToUtf16("Color-" + std::to_string(i)).c_str(),
              u"1 1 31 0 0.25");
  setString(HKEY_CURRENT_USER, config + u"\\plot", u"Units", u"_M");
  win::registrySetPath("");
  run("", kWizardNewTable);
  // The script never touches the start or kind choice, so the named table can come only from the
  // preselected pens.
  EXPECT_TRUE(fs::exists(dir / "road.stb")) << readAll(dir / "out.txt");
  EXPECT_FALSE(fs::exists(dir / "road.ctb"));
}

// Without a plot-style folder the table goes beside the program (a copy of it, here).
TEST_F(ProgramTest, WithoutAFolderTheTableGoesBesideTheProgram) {
  win::registrySetPath("");
  const fs::path program = dir / "program";
  fs::create_directories(program);
  // The copy gives the program a folder of the test's own, and the new table does not land among
  // the built binaries.
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "PlotStyleHost.exe", program / "PlotStyleHost.exe");
  // The language folder is linked beside the copy because the editor refuses to load without its
  // resource library.
  fs::create_directory_symlink(fs::path(ORVA_BIN_DIR) / "lang", program / "lang");
  run("", kWizardNewTable, program / "PlotStyleHost.exe");
  EXPECT_TRUE(fs::exists(program / "road.ctb")) << readAll(dir / "out.txt");
}

}  // namespace
