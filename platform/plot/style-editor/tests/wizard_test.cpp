// The add-table wizard driven by the scripted user through PSEADD: the page flow of each start choice,
// the name rules, the overwrite question, the edit button and the failures; what it writes is read back.
#include <filesystem>
#include <fstream>

#include "OvPlUtils.h"
#include "PenSettings.h"
#include "editor_fixture.h"
#include "win/text.h"

using namespace psetest;

namespace {

// Back, Next and Finish of the wizard's sheet.
constexpr char16_t kBack[] = u"click 0x3023\n";
constexpr char16_t kNext[] = u"click 0x3024\n";
constexpr char16_t kFinish[] = u"click 0x3025\n";

class WizardTest : public EditorTest {
protected:
  // PSEADD into the test's folder (or another) with the script; the pen list holds `pens` entries.
  void add(const std::u16string& script, int pens = 0, const OdString* folder = nullptr) {
    OdArray<PenSettings> list;
    list.resize(pens);
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
    setString(u"fileName", u"");
    setString(u"path", folder ? *folder : OdString(win::windowsPath(dir.string()).c_str()));
    setBool(u"bRegSettingsInches", false);
    setInt64(u"pPensArray", static_cast<OdInt64>(reinterpret_cast<intptr_t>(&list)));
    std::string error;
    ASSERT_TRUE(ui::script::load(script, &error)) << error;
    run(u"_PSEADD");
  }
  // The files the folder holds, but the test's own registry.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().rfind("registry.db", 0) != 0) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::u16string> messages() const {
    std::vector<std::u16string> out;
    for (const win::MsgBoxRecord& r : win::msgBoxLog()) out.push_back(r.text);
    return out;
  }
  // Start from scratch: the kind, then the name, then Finish.
  static std::u16string fromScratch(bool named, const std::u16string& name) {
    return std::u16string(kNext) + (named ? u"click 1016\n" : u"") + kNext + u"type 210 " + quoted(name) + u"\n" +
           kNext + kFinish;
  }
};

TEST_F(WizardTest, ANameBecomesAFileOfTheTablesKind) {
  struct Case {
    bool named;
    const char16_t* typed;
    const char* file;
  } cases[] = {
      {false, u"road", "road.ctb"},       {false, u"road.STB", "road.ctb"}, {false, u"road.v2", "road.v2.ctb"},
      {false, u"  road  ", "road.ctb"},   {true, u"road", "road.stb"},      {true, u"road.Ctb", "road.stb"},
      {true, u"road.pcp", "road.pcp.stb"}, {false, u"plán 图.ctb", "plán 图.ctb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.typed));
    for (const std::string& f : files()) std::filesystem::remove(dir / f);
    add(fromScratch(c.named, c.typed));
    EXPECT_EQ(files(), std::vector<std::string>{c.file});
    EXPECT_TRUE(messages().empty());
    OvPsPlotStyleTablePtr table = OvPlUtils::readTable(path(c.file));
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table->isAciTableAvailable(), !c.named);
    EXPECT_EQ(table->plotStyleSize(), c.named ? 1u : 255u);
  }
}

TEST_F(WizardTest, ANameWithAFolderADriveOrAForbiddenCharacterIsRefused) {
  const std::u16string folder = win::windowsPath(dir.string()) + u"\\";
  for (const char16_t* typed : {u"plans/road", u"plans\\road", u"c:road", u"ro*d", u"road?.ctb", u"<road>",
                                u"ro|ad", u"\"road\"", u"ro:ad", u".ctb"}) {
    SCOPED_TRACE(win::utf16ToUtf8(typed));
    win::msgBoxClear();
    // Refused on the name page, the field emptied: Next is disabled, so the second Next is an error.
    add(std::u16string(kNext) + kNext + u"type 210 " + quoted(typed) + u"\n" + kNext + kNext + u"cancel\n");
    EXPECT_TRUE(files().empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind(folder, 0), 0u) << "the folder, then the typed text";
    EXPECT_EQ(ui::script::errorCount(), 1u);
    ui::script::clear();
  }
}

TEST_F(WizardTest, ABlankNameKeepsNextDisabled) {
  add(std::u16string(kNext) + kNext + u"type 210 \"   \"\n" + kNext + u"cancel\n");
  EXPECT_EQ(ui::script::errorCount(), 1u);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(files().empty());
}

// With pens the wizard opens on them; the plain table it then writes has no styles and is named.
TEST_F(WizardTest, ThePenChoiceIsOfferedOnlyWithPens) {
  add(u"snapshot pse_wizard_start\n" + std::u16string(kNext) + u"snapshot pse_wizard_kind\n" + kNext +
          u"type 210 \"pens\"\nsnapshot pse_wizard_name\n" + kNext + u"snapshot pse_wizard_finish\n" + kFinish,
      1);
  EXPECT_EQ(files(), std::vector<std::string>{"pens.stb"});
  OvPsPlotStyleTablePtr table = OvPlUtils::readTable(path("pens.stb"));
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->plotStyleSize(), 0u);
  EXPECT_FALSE(table->isAciTableAvailable());
  // Without pens the radio is disabled and the start is a new table.
  add(u"click 507\n" + fromScratch(false, u"plain"));
  EXPECT_EQ(ui::script::errorCount(), 1u) << "the disabled pen choice";
  EXPECT_EQ(files(), (std::vector<std::string>{"pens.stb", "plain.ctb"}));
}

// A copy of a named table: page 2 is skipped both ways, and the copy is named whatever page 2 held.
TEST_F(WizardTest, ACopyOfATableFileSkipsTheKindPage) {
  OvPsPlotStyleTablePtr source = OvPlUtils::createNewTable();
  source->addNewPlotStyle(u"Walls");
  ASSERT_TRUE(OvPlUtils::writeTable(path("source.stb"), source));
  add(u"click 506\n" + std::u16string(kNext) + u"type 209 " + quoted(path("source.stb").c_str()) +
      u"\nsnapshot pse_wizard_file\n" + kNext +
      u"type 210 \"copy\"\n" + kBack + kBack + kBack /* disabled on the first page */ + kNext + kNext + kNext +
      kFinish);
  EXPECT_EQ(ui::script::errorCount(), 1u);
  EXPECT_EQ(files(), (std::vector<std::string>{"copy.stb", "source.stb"}));
  OvPsPlotStyleTablePtr copy = OvPlUtils::readTable(path("copy.stb"));
  ASSERT_FALSE(copy.isNull());
  ASSERT_EQ(copy->plotStyleSize(), source->plotStyleSize());
  EXPECT_EQ(copy->getPlotStyleAt(copy->plotStyleSize() - 1)->name(), OdString(u"Walls"));
  // A path that names nothing keeps Next disabled on the file page.
  add(u"click 506\n" + std::u16string(kNext) + u"type 209 " + quoted(path("none.stb").c_str()) + u"\n" + kNext + u"cancel\n");
  EXPECT_EQ(ui::script::errorCount(), 2u);
}

TEST_F(WizardTest, FinishOntoAnExistingFileAsksFirst) {
  { std::ofstream(dir / "road.ctb") << "keep"; }
  add(std::u16string(u"answer no\n") + fromScratch(false, u"road") + u"cancel\n");
  EXPECT_EQ(readAll(dir / "road.ctb"), "keep");
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].caption, u"Plot Style editor");
  EXPECT_EQ(win::msgBoxLog()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  win::msgBoxClear();
  add(std::u16string(u"answer yes\n") + fromScratch(false, u"road"));
  ASSERT_FALSE(OvPlUtils::readTable(path("road.ctb")).isNull());
  EXPECT_EQ(OvPlUtils::readTable(path("road.ctb"))->plotStyleSize(), 255u);
}

// The edit button writes the file through the editor; Finish then ends without writing or asking again.
TEST_F(WizardTest, FinishAfterTheEditorWroteEndsAtOnce) {
  add(std::u16string(kNext) + u"click 1016\n" + kNext + u"type 210 \"edited\"\n" + kNext +
      u"expect 0 {\n  ok\n}\nclick 311\n" + kFinish);
  EXPECT_EQ(files(), std::vector<std::string>{"edited.stb"});
  EXPECT_TRUE(win::msgBoxLog().empty()) << "no overwrite question";
  EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(WizardTest, TheFolderGetsItsBackslashOnceAndAFailedWriteKeepsTheWizard) {
  const OdString bare(win::windowsPath(dir.string()).c_str());
  const OdString slashed = bare + u"\\";
  add(fromScratch(false, u"one"), 0, &bare);
  add(fromScratch(false, u"two"), 0, &slashed);
  EXPECT_EQ(files(), (std::vector<std::string>{"one.ctb", "two.ctb"}));
  // A folder that does not exist: the write fails with its message and the wizard stays (then cancelled).
  const OdString missing(win::windowsPath((dir / "gone").string()).c_str());
  add(fromScratch(false, u"three") + u"cancel\n", 0, &missing);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], u"The plot style table could not be written.");
  EXPECT_EQ(files(), (std::vector<std::string>{"one.ctb", "two.ctb"}));
}

}  // namespace
