// The module's commands as other modules run them: names and groups, named arguments in and out, the
// new tables, the edit of a table file, the folder of plot styles in the shell, and the module's end.
#include <filesystem>
#include <fstream>

#include "write_limit.h"
#include "OvPlUtils.h"
#include "editor_fixture.h"
#include "OvHostInterfaces.h"
#include "win/process.h"
#include "win/process_log.h"
#include "win/text.h"

using namespace psetest;

namespace {

TEST_F(EditorTest, CommandsAreRegisteredUnderTheirNamesAndGroups) {
  struct Row {
    const char16_t* local;
    const char16_t* global;
    const char16_t* group;
  };
  // STYLESMANAGER alone sits in the visible group; the other three share the hidden one, whose
  // order is checked further down.
  const Row rows[] = {
      {u"STYLESMANAGER", u"_STYLESMANAGER", u"ORVA_COMMAND_PSTYLEEDITOR"},
      {u"PSEEDIT", u"_PSEEDIT", u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR"},
      {u"PSEADD", u"_PSEADD", u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR"},
      {u"PSECREATETABLE", u"_PSECREATETABLE", u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR"},
  };
  for (const Row& row : rows) {
    OdEdCommandPtr command = odedRegCmds()->lookupCmd(row.global);
    // ASSERT stops the test here, since the checks below would go through a null pointer.
    ASSERT_FALSE(command.isNull()) << win::utf16ToUtf8(row.global);
    EXPECT_EQ(command->localName(), row.local);
    EXPECT_EQ(command->globalName(), row.global);
    EXPECT_EQ(command->groupName(), row.group);
    EXPECT_EQ(command->flags(), 0);
    EXPECT_EQ(command->module(), nullptr);
    EXPECT_THROW(command->undefine(true), OdError);
  }
  // The order of registration within the hidden group.
  OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR");
  std::vector<OdString> order;
  for (; !it->done(); it->next()) order.push_back(OdEdCommand::cast(it->object().get())->localName());
  // Compares the whole list, so an extra command in the hidden group fails the test as well as a
  // changed order.
  EXPECT_EQ(order, (std::vector<OdString>{u"PSEEDIT", u"PSEADD", u"PSECREATETABLE"}));
}

TEST_F(EditorTest, CreateTableHandsOverANewTableOfTheKindAsked) {
  // Colour-dependent: 255 styles by colour number, pens and lineweight cleared.
  setBool(u"ctbFlag", true);
  run(u"_PSECREATETABLE");
  OdResBufPtr out = output(u"tablePtr");
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out->restype(), 160);
  // The pointer travels as a 64-bit integer. Attaching takes over the reference that came with it
  // instead of adding one, which is why the count below is 1 and why the table is freed with this
  // smart pointer.
  OvPsPlotStyleTablePtr ctb(reinterpret_cast<OvPsPlotStyleTable*>(static_cast<intptr_t>(out->getInt64())), kOdRxObjAttach);
  ASSERT_FALSE(ctb.isNull());
  EXPECT_EQ(ctb->numRefs(), 1);  // the receiver's reference only
  EXPECT_TRUE(ctb->isAciTableAvailable());
  ASSERT_EQ(ctb->plotStyleSize(), 255u);
  // Steps through 1, 128 and 255, so the first, a middle and the last style are checked; style n
  // sits at index n - 1.
  for (OdUInt32 n = 1; n <= 255; n += 127) {
    OvPsPlotStylePtr style = ctb->getPlotStyleAt(n - 1);
    OdString name, local;
    name.format(u"Color %d", n);
    local.format(u"Color_%d", n);
    EXPECT_EQ(style->name(), name);
    EXPECT_EQ(style->localizedName(), local);
    OvPsPlotStyleData data;
    style->getData(data);
    EXPECT_EQ(data.physicalPenNumber, 0);
    EXPECT_EQ(data.virtualPenNumber, 0);
    EXPECT_EQ(data.lineweight, 0.0);
  }
  EXPECT_EQ(ctb->lineweightSize(), 27u);
  EXPECT_EQ(ctb->scaleFactor(), 1.0);

  // Named: the one style "Normal".
  context->setArbitraryData(u"tablePtr", nullptr);
  setBool(u"ctbFlag", false);
  run(u"_PSECREATETABLE");
  // The old output was cleared before this run, so a table found here can't be the
  // colour-dependent one left over.
  out = output(u"tablePtr");
  ASSERT_FALSE(out.isNull());
  OvPsPlotStyleTablePtr stb(reinterpret_cast<OvPsPlotStyleTable*>(static_cast<intptr_t>(out->getInt64())), kOdRxObjAttach);
  EXPECT_FALSE(stb->isAciTableAvailable());
  ASSERT_EQ(stb->plotStyleSize(), 1u);
  EXPECT_EQ(stb->getPlotStyleAt(0)->name(), u"Normal");
  OvPsPlotStyleData data;
  stb->getPlotStyleAt(0)->getData(data);
  EXPECT_EQ(data.physicalPenNumber, 0);
  EXPECT_EQ(data.lineweight, 0.0);
  EXPECT_EQ(stb->lineweightSize(), 27u);
  EXPECT_EQ(stb->scaleFactor(), 1.0);

  // Without the flag nothing is made; a value that is no result buffer is refused.
  context->setArbitraryData(u"tablePtr", nullptr);
  context->setArbitraryData(u"ctbFlag", nullptr);
  run(u"_PSECREATETABLE");
  EXPECT_TRUE(output(u"tablePtr").isNull());
  // The table from above serves as an object of the wrong type. The command has to throw before it
  // stores any output.
  context->setArbitraryData(u"ctbFlag", ctb.get());
  EXPECT_THROW(run(u"_PSECREATETABLE"), OdError);
  EXPECT_TRUE(output(u"tablePtr").isNull());
}

// Puts a small named table into the test folder and keeps its bytes, so that a test can show that
// a failed or cancelled edit left the file exactly as it was.
class EditTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    table->setDescription(u"Before");
    table->addNewPlotStyle(u"Walls");
    ASSERT_TRUE(OvPlUtils::writeTable(path("mine.stb"), table));
    before = readAll(dir / "mine.stb");
  }
  std::string before;
};

TEST_F(EditTest, EditAnswersOnlyWhenItHasItsArgumentsAndReportsTheWrite) {
  struct Case {
    const char* what;
    const char* file;  // null: no "fileName"
    bool window;
    const char16_t* script;
    bool outputs;
    bool result;
    bool changed;
  };
  // The missing file has all its arguments and so reports false, while a missing argument gives no
  // result at all. Cancel and OK differ just in the script.
  const Case cases[] = {
      {"missing file", "none.stb", true, u"ok\n", true, false, false},
      {"no owner argument", "mine.stb", false, u"ok\n", false, false, false},
      {"no file argument", nullptr, true, u"ok\n", false, false, false},
      {"cancelled", "mine.stb", true, u"cancel\n", true, false, false},
      {"confirmed", "mine.stb", true, u"ok\n", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new context for each case keeps the arguments and outputs of the case before from being
    // taken for this one's.
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
    if (c.file) setString(u"fileName", path(c.file));
    // Zero is a given argument with no window behind it, which is not the same as leaving the
    // argument out.
    if (c.window) setInt64(u"pWnd", 0);
    ASSERT_TRUE(ui::script::load(c.script));
    run(u"_PSEEDIT");
    // Some cases end before a dialog could use the script, so what is left of it must not reach
    // the next case.
    ui::script::clear();
    OdResBufPtr file = output(u"fileName");
    OdResBufPtr result = output(u"result");
    if (!c.outputs) {
      EXPECT_TRUE(result.isNull());
      continue;
    }
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file->getString(), path(c.file));
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), 290);
    EXPECT_EQ(result->getBool(), c.result);
    if (!c.result) {
      // Compares bytes, so a file rewritten with other content would be noticed even if it still
      // loaded.
      EXPECT_EQ(readAll(dir / "mine.stb"), before);
    }
  }
}

TEST_F(EditTest, EditOfAFileThatCannotBeWrittenIsNoSuccess) {
  // A write that fails (a full disk) keeps the file whole.
  setString(u"fileName", path("mine.stb"));
  setInt64(u"pWnd", 0);
  ASSERT_TRUE(ui::script::load(u"ok\n"));
  {
    // The limit lives just as long as this block, so it covers the command's write and is gone
    // before the file is read back and the next one is created.
    WriteLimit full(32);
    run(u"_PSEEDIT");
  }
  OdResBufPtr result = output(u"result");
  ASSERT_FALSE(result.isNull());
  EXPECT_FALSE(result->getBool());
  EXPECT_EQ(readAll(dir / "mine.stb"), before);

  // A file that is no table shows no editor.
  std::ofstream(dir / "broken.ctb") << "PIAFILEVERSION_2.0 and nothing else";
  setString(u"fileName", path("broken.ctb"));
  // No answer is left for a dialog, as none is expected for this file.
  ui::script::clear();
  run(u"_PSEEDIT");
  EXPECT_FALSE(output(u"result")->getBool());
}

TEST_F(EditorTest, AddWithoutItsArgumentsDoesNothing) {
  run(u"_PSEADD");
  EXPECT_TRUE(output(u"fileName").isNull());
  setString(u"fileName", u"");
  setString(u"path", path(""));
  setBool(u"bRegSettingsInches", false);
  // The other arguments are there now. The empty fileName must come back unchanged, and the empty
  // script log shows that no dialog was run.
  run(u"_PSEADD");  // the pen list is missing
  EXPECT_EQ(output(u"fileName")->getString(), u"");
  EXPECT_EQ(ui::script::log().size(), 0u);
}

TEST_F(EditorTest, StylesManagerStartsTheShellOnTheFolderAsOneArgument) {
  IOrvaFilePreferences* preferences = getMainInternalInterface(nullptr)->filePreferences();
  // The preferences outlive this test, so the path is kept here and put back at the end.
  const std::u16string saved = preferences->printStylePath();
  struct Case {
    const char16_t* setting;
    const char16_t* folder;  // null: nothing started
  };
  // The folder gets one closing backslash whether or not the setting has it. Quotes, blanks and
  // "&" stay inside the one argument, a list is cut at the semicolon to its first folder, and an
  // empty setting starts nothing.
  const Case cases[] = {
      {u"C:\\Plot Styles", u"C:\\Plot Styles\\"},
      {u"C:\\Plot Styles\\", u"C:\\Plot Styles\\"},
      {u"C:\\a \"b\" & c", u"C:\\a \"b\" & c\\"},
      {u"C:\\\u010cesk\u00e9 styly;D:\\other", u"C:\\\u010cesk\u00e9 styly\\"},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.setting));
    preferences->setPrintStylePath(c.setting);
    // Empties the log, so that the count of one below belongs to this run alone.
    win::processStartClear();
    run(u"STYLESMANAGER");
    const auto starts = win::processStartLog();
    if (!c.folder) {
      EXPECT_TRUE(starts.empty());
      continue;
    }
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].application, u"");
    // Comparing the split arguments shows that a folder with blanks arrives whole and not in
    // pieces.
    EXPECT_EQ(starts[0].arguments, (std::vector<std::u16string>{u"explorer.exe", c.folder}));
  }
  preferences->setPrintStylePath(saved.c_str());
}

TEST_F(EditorTest, UnloadRemovesBothGroupsWhenOneIsGoneAlready) {
  // Takes the hidden group away beforehand, so the unload meets a missing group and must still
  // remove the other one.
  odedRegCmds()->removeGroup(u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR");
  // The test's own reference to the module has to go before the unload.
  module.release();
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(kEditor));
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_STYLESMANAGER").isNull());
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PSEEDIT").isNull());
  // Loading again gives the fixture its module back and shows that the commands can be registered
  // a second time after such an unload.
  module = odrxDynamicLinker()->loadModule(kEditor, false);
  ASSERT_FALSE(module.isNull());
  EXPECT_FALSE(odedRegCmds()->lookupCmd(u"_PSEEDIT").isNull());
}

}  // namespace
