// The row description in the host: a pre-selected row cut described through the command (a dimension
// dragged beside the dialog, a bubble per segment), the dialog opened once and ended, its preview with the
// bar count, single cuts collected by mark and direction, sorted along the row and confirmed, and a
// re-description that fails before its drag keeping the old dimension.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command_end.h"
#include "CRowDescCreator.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvEd.h"
#include "HostWindows.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "cut_modules.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "factory_texts.h"
#include "placed_row.h"
#include "sds.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The open modeless dialog of that template, owned by nothing or by the host's main window.
HWND openDialogOf(int templateId) {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  for (HWND owner : {static_cast<HWND>(nullptr), static_cast<HWND>(main)})
    for (HWND h : ui::ownedWindows(owner))
      if (static_cast<int>(ui::dialogTemplateId(h)) == templateId && IsWindowVisible(h)) return h;
  return nullptr;
}

class RowDescription : public CutModulesTest {
protected:
  static void SetUpTestSuite() {
    CutModulesTest::SetUpTestSuite();
    // The prompts and messages are the text database's.
    ASSERT_TRUE(LoadTextDatabase());
    for (const char* file : {"/PvReoDescription.dll", "/PvReoDescription.tzr"})
      ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + file).c_str()), nullptr) << file;
    // The script's window blocks act on the open dialog of their template, as in Orva.exe.
    ovhost::scriptSetWindowRunner([](int templateId, const std::vector<std::u16string>& lines) {
      std::u16string text;
      for (const auto& line : lines) text += line + u"\n";
      if (HWND window = openDialogOf(templateId)) ui::script::runOnWindow(window, text);
    });
    odedRegCmds()->addCommand(u"ROW_DESC_TEST", u"ROWDESCTEST", u"ROWDESCTEST", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { RowDesc_cmd(); });
  }
  void SetUp() override {
    window = ::CreateWindowExW(0, u"Static", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    ovhost::setHostWindows(window, window);
    win::msgBoxClear();
  }
  void TearDown() override {
    ovhost::scriptClear();
    for (const OdDbObjectId& id : made)
      if (!id.isErased()) id.safeOpenObject(OdDb::kForWrite)->erase();
    made.clear();
    if (marked) eraseNew();
    ovhost::setHostWindows(nullptr, nullptr);
    ::DestroyWindow(window);
  }
  // A row cut of the straight bar, its bars 300 apart along Y.
  OdDbObjectId rowOf(int bars, const OdDbObjectId& definition) {
    YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int i = 0; i < bars; ++i) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(0, 300.0 * i, 0)));
      inCut.append(true);
    }
    row->setTransMatrixArray(placements, inCut);
    return keep(AppendCut(hostDatabase(), row.get(), definition));
  }
  // A row cut over a row reference of its own: bars 100 apart along X, each a vertical bar of 1000.
  OdDbObjectId placedRowOf(int bars) {
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int i = 0; i < bars; ++i) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(100.0 * i, 0, 0)));
      inCut.append(true);
    }
    OdDbObjectId reference;
    const OdDbObjectId row =
        placedRowCut(hostDatabase(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1000, 0), placements, inCut, &reference);
    keep(reference);
    return keep(row);
  }
  OdDbObjectId keep(const OdDbObjectId& id) {
    made.push_back(id);
    return id;
  }
  std::vector<OdDbObjectId> entities() const {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
    for (const OdDbObjectId& id : space->entityIds())
      if (!id.isErased()) ids.push_back(id);
    return ids;
  }
  // Erasing a dimension erases its descriptions with it.
  void eraseNew() const {
    for (const OdDbObjectId& id : newEntities())
      if (!id.isErased()) id.safeOpenObject(OdDb::kForWrite)->erase();
  }
  void mark() {
    before = entities();
    marked = true;
  }
  // The entities appended since `mark`, less those the test made.
  std::vector<OdDbObjectId> newEntities() const {
    std::vector<OdDbObjectId> ids;
    for (const OdDbObjectId& id : entities()) {
      bool old = false;
      for (const OdDbObjectId& b : before) old = old || b == id;
      for (const OdDbObjectId& m : made) old = old || m == id;
      if (!old) ids.push_back(id);
    }
    return ids;
  }
  template <class T>
  std::vector<OdDbObjectId> newOf() const {
    std::vector<OdDbObjectId> ids;
    for (const OdDbObjectId& id : newEntities())
      if (id.openObject()->isKindOf(T::desc())) ids.push_back(id);
    return ids;
  }
  static void preselect(const OdDbObjectId& id) {
    sds_name set = {0, 0}, entity = {0, 0};
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    ASSERT_EQ(sds_ssadd(entity, nullptr, set), RTNORM);
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    sds_ssfree(set);
  }
  static void run(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
    ovhost::clearOutput();
    ovhost::runCommand(u"ROWDESCTEST");
  }

  HWND window = nullptr;
  bool marked = false;
  std::vector<OdDbObjectId> made, before;
};

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
size_t count(const std::u16string& text, const std::u16string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A regular row of five bars is one part of one segment: the dimension's drag (prompt 5627 with the
// dialog open), then one bubble (5629); no creator runs afterwards. The dimension picked again is
// described anew: the old one and its bubble go, the new one gets a bubble of its own.
TEST_F(RowDescription, APreselectedRowAndItsRedescription) {
  const OdDbObjectId row = rowOf(5, keep(MarkedBar(hostDatabase(), u"7", 0.012)));
  mark();
  preselect(row);
  run(u"drag 400,600\n400,600\n500,700\n");
  const std::u16string out = ovhost::output();
  EXPECT_EQ(count(out, u"Specify the position of the row dimension [YLRC]:"), 2u) << narrow(out);
  EXPECT_EQ(count(out, u"Specify the position of the description [YLRC]:"), 1u) << narrow(out);
  EXPECT_EQ(CRowDescCreator::running(), nullptr);
  std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u) << narrow(out);
  OdDbObjectIdArray descriptions;
  YlShBarRowDimension::cast(dimensions[0].openObject())->getDescIdArray(descriptions);
  ASSERT_EQ(descriptions.size(), 1u);
  EXPECT_EQ(YlShBarDescription::cast(descriptions[0].openObject())->insertPoint(), OdGePoint3d(500, 700, 0));

  const OdDbObjectId old = dimensions[0], oldBubble = descriptions[0];
  preselect(old);
  run(u"400,900\n600,700\n");
  EXPECT_TRUE(old.isErased());
  EXPECT_TRUE(oldBubble.isErased());
  dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u) << narrow(ovhost::output());
  descriptions.clear();
  YlShBarRowDimension::cast(dimensions[0].openObject())->getDescIdArray(descriptions);
  ASSERT_EQ(descriptions.size(), 1u);
  EXPECT_EQ(YlShBarDescription::cast(descriptions[0].openObject())->insertPoint(), OdGePoint3d(600, 700, 0));
}

// A dimension described anew keeps its look: what it took from the drawing's defaults (here its first and
// last bars with their distances, and its extension lines always drawn), changed there since, is handed
// to the dialog and the new dimension, not the defaults of now.
TEST_F(RowDescription, ARedescriptionKeepsTheOldDimensionsLook) {
  TZDataConcrete* settings = getDataConcrete();
  ASSERT_NE(settings, nullptr);
  TZDataConcrete saved;
  saved.copyFrom(*settings);
  const auto setLook = [&](bool on) {
    settings->dataBarDraw.RowDimFirstAndLast = on;
    settings->dataBarDraw.RowDimFirstAndLastDist = on;
    settings->dataConcreteDim.ExtendLinealways = on;
  };
  setLook(true);
  const OdDbObjectId row = rowOf(5, keep(MarkedBar(hostDatabase(), u"9", 0.012)));
  mark();
  preselect(row);
  run(u"drag 400,600\n400,600\n500,700\n");
  std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u) << narrow(ovhost::output());
  ASSERT_TRUE(YlShBarRowDimension::cast(dimensions[0].openObject())->getExtLinesAlways());

  setLook(false);
  const OdDbObjectId old = dimensions[0];
  preselect(old);
  run(u"400,900\n600,700\n");
  EXPECT_TRUE(old.isErased());
  dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u) << narrow(ovhost::output());
  EXPECT_TRUE(YlShBarRowDimension::cast(dimensions[0].openObject())->getExtLinesAlways());
  EXPECT_TRUE(settings->dataBarDraw.RowDimFirstAndLast);
  EXPECT_TRUE(settings->dataBarDraw.RowDimFirstAndLastDist);
  settings->copyFrom(saved);
}

// A re-description that ends before its drag (the row's definition gone, or no bars left to split)
// keeps the dimension it was to replace; Esc at the dimension's drag leaves none.
TEST_F(RowDescription, ARedescriptionThatCannotStartKeepsTheOldDimension) {
  const OdDbObjectId definition = MarkedBar(hostDatabase(), u"8", 0.012);
  const OdDbObjectId row = rowOf(4, definition);
  mark();
  preselect(row);
  run(u"400,600\n500,700\n");
  std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u);
  definition.safeOpenObject(OdDb::kForWrite)->erase();
  CRowDescCreator gone;
  EXPECT_EQ(gone.redescribe(dimensions[0]), 0);
  EXPECT_FALSE(dimensions[0].isErased());
  definition.safeOpenObject(OdDb::kForWrite, true)->erase(false);

  // Escape at the drag of the new dimension: the old one is gone, no new one is left.
  preselect(dimensions[0]);
  run(u"<ESC>\n");
  EXPECT_TRUE(dimensions[0].isErased());
  EXPECT_TRUE(newOf<YlShBarRowDimension>().empty());
}

// The dialog opens once while it is open and is ended with its library freed; the preview has the
// part's bar count in place of the first "&B" of each line (a further one is the bar's own count, 1), a
// line without one as it is.
TEST_F(RowDescription, DialogAndPreview) {
  const OdDbObjectId row = rowOf(3, keep(MarkedBar(hostDatabase(), u"9", 0.012)));
  CRowDescCreator creator;
  creator.cuts.append(row);
  EXPECT_EQ(creator.dialogData.schemeCutParams, &creator.schemeCutParams);
  ASSERT_TRUE(creator.openDialog());
  EXPECT_EQ(creator.dialogData.dialogOpen, 1);
  const HMODULE library = creator.dialogLibrary;
  EXPECT_FALSE(creator.openDialog());
  EXPECT_EQ(creator.dialogLibrary, library);
  EXPECT_TRUE(creator.closeDialog());
  EXPECT_EQ(creator.dialogData.dialogOpen, 0);
  EXPECT_EQ(creator.dialogLibrary, nullptr);
  EXPECT_FALSE(creator.closeDialog());
  // Closed by hand: the dialog has ended itself, the library is only freed.
  ASSERT_TRUE(creator.openDialog());
  const HWND dialog = openDialogOf(136);
  ASSERT_NE(dialog, nullptr);
  std::string error;
  ASSERT_TRUE(ui::script::runOnWindow(dialog, u"click 1087", &error)) << error;
  EXPECT_EQ(creator.dialogData.dialogOpen, 0);
  EXPECT_TRUE(creator.closeDialog());
  EXPECT_EQ(creator.dialogLibrary, nullptr);

  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  TZDataBarDraw saved;
  saved.copyFrom(*settings);
  const struct {
    const char16_t* mask;
    const char16_t* upper;
    const char16_t* lower;
  } cases[] = {
      {u"x&By&B\\&Bz", u"x12y1", u"12z"},
      {u"plain\\", u"plain", u""},
  };
  for (const auto& c : cases) {
    settings->setBarRowPerpenDescMask(c.mask);
    creator.dialogData.barCount = 12;
    char16_t upper[60] = {}, lower[60] = {};
    CRowDescCreator::refreshPreview(upper, lower, &creator, &creator.dialogData);
    EXPECT_EQ(std::u16string(upper), c.upper) << narrow(c.mask);
    EXPECT_EQ(std::u16string(lower), c.lower) << narrow(c.mask);
  }
  settings->copyFrom(saved);
}

// Single cuts: the further cuts selected join only with the first one's definition and direction (not
// another mark, not one turned by more than 0.01), sorted descending along the row; No to 6357 leaves
// the drawing as it was, Yes goes on to the dimension's drag (Esc there leaves none).
TEST_F(RowDescription, SingleCutsOfOneMarkAndDirection) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId definition = keep(MarkedBar(db, u"11", 0.012)), other = keep(MarkedBar(db, u"12", 0.016));
  const OdDbObjectId first = keep(singleCut(db, definition, 0, 0));
  const OdDbObjectId farther = keep(singleCut(db, definition, 0, 600));
  const OdDbObjectId between = keep(singleCut(db, definition, 0, 300));
  const OdDbObjectId ofAnotherMark = keep(singleCut(db, other, 0, 900));
  const OdDbObjectId turned = keep(singleCut(db, definition, 0, 1200));
  {
    YlRcBarCutPtr cut = YlRcBarCut::cast(turned.openObject(OdDb::kForWrite));
    cut->setCutMatrix(cut->getCutMatrix() * OdGeMatrix3d::rotation(0.1, OdGeVector3d::kZAxis));
  }
  CRowDescCreator creator;
  creator.cuts.append(first);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"ALL\n\n");
  ASSERT_EQ(creator.collectMatchingCuts(), 0);
  ASSERT_EQ(creator.cuts.size(), 3u);
  EXPECT_TRUE(creator.cuts.contains(farther) && creator.cuts.contains(between));
  EXPECT_FALSE(creator.cuts.contains(ofAnotherMark));
  EXPECT_FALSE(creator.cuts.contains(turned));
  creator.makeOnePart();
  OdGeVector3d direction;
  OdInt32 type = 0;
  YlRcBarCut::cast(first.openObject())->getDimensionDir(direction, type);
  double previous = 1e300;
  for (const OdDbObjectId& id : creator.cuts) {
    const OdGePoint3d at = YlRcBarCut::cast(id.openObject())->getTransMatrix() * OdGePoint3d::kOrigin;
    const double along = at.asVector().dotProduct(direction);
    EXPECT_LE(along, previous);
    previous = along;
  }
  EXPECT_EQ(creator.bounds, (OdArray<int32_t>{0, 2}));
  EXPECT_EQ(creator.radialPart, (OdArray<uint8_t>{0}));

  struct Answer {
    int answer;
    const char16_t* script;
    int32_t result;
  } answers[] = {{7, u"ALL\n\n", 353}, {6, u"ALL\n\n<ESC>\n", 0}};
  for (const Answer& a : answers) {
    mark();
    win::msgBoxClear();
    win::msgBoxPushAnswer(a.answer);
    ovhost::scriptClear();
    ovhost::scriptAppend(a.script);
    CRowDescCreator run;
    EXPECT_EQ(run.describeCut(first), a.result) << a.answer;
    const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
    ASSERT_EQ(shown.size(), 1u) << a.answer;
    EXPECT_EQ(shown[0].text, u"Describe the highlighted bar cuts as one row?");
    EXPECT_EQ(shown[0].type, 36u);
    EXPECT_TRUE(newOf<YlShBarRowDimension>().empty()) << a.answer;
  }
}

// Throws when a row dimension is appended, as anything that runs inside a drag might.
class ThrowOnDimension : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (YlShBarRowDimension::cast(object).get()) throw std::runtime_error("refused");
  }
};

// An exception inside the placing, of a row cut's run or of single cuts', ends in the message "Exception in
// jigIt" (a stop icon) with the dialog closed, not in the command table.
TEST_F(RowDescription, AnExceptionWhilePlacingEndsInAMessage) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId definition = keep(MarkedBar(db, u"13", 0.012));
  const OdDbObjectId row = rowOf(4, definition);
  const OdDbObjectId single = keep(singleCut(db, definition, 0, 0));
  keep(singleCut(db, definition, 0, 300));
  struct Case {
    const char* what;
    OdDbObjectId cut;
    const char16_t* script;
    size_t messages;  // the question of single cuts first
  } cases[] = {{"row cut", row, u"400,600\n", 1}, {"single cuts", single, u"ALL\n\n400,600\n", 2}};
  OdSmartPtr<ThrowOnDimension> thrower = OdRxObjectImpl<ThrowOnDimension>::createObject();
  db->addReactor(thrower.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mark();
    win::msgBoxClear();
    if (c.messages == 2) win::msgBoxPushAnswer(6);
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    CRowDescCreator creator;
    EXPECT_EQ(creator.describeCut(c.cut), 353);
    const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
    ASSERT_EQ(shown.size(), c.messages);
    EXPECT_EQ(shown.back().text, u"Exception in jigIt");
    EXPECT_EQ(shown.back().type, 16u);
    EXPECT_EQ(openDialogOf(136), nullptr);
    eraseNew();
  }
  db->removeReactor(thrower.get());
}

// "DescParallel" 0 leaves the dimension's descriptions parallel to it, another value does not. The
// dialog closed by hand between the dimension and its bubble: the bubble's prompt is 5585.
TEST_F(RowDescription, TheParallelFlag) {
  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  const int32_t savedParallel = settings->DescParallel;
  const OdDbObjectId definition = keep(MarkedBar(hostDatabase(), u"13", 0.012));
  for (int32_t parallel : {0, 1}) {
    settings->DescParallel = parallel;
    const OdDbObjectId row = rowOf(3, definition);
    mark();
    preselect(row);
    ovhost::scriptClear();
    run(parallel ? u"400,600\n500,700\n" : u"400,600\n!window 136\nclick 1087\n!end\ndrag 500,650\n500,700\n");
    const std::u16string out = ovhost::output();
    EXPECT_EQ(count(out, u"Specify the position of the description:"), parallel ? 0u : 1u) << narrow(out);
    EXPECT_EQ(count(out, u"Specify the position of the description [YLRC]:"), 1u) << narrow(out);
    const std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
    ASSERT_EQ(dimensions.size(), 1u) << narrow(out);
    EXPECT_EQ(YlShBarRowDimension::cast(dimensions[0].openObject())->getDescDimParallel(), parallel == 0);
    eraseNew();
  }
  settings->DescParallel = savedParallel;
}

std::string states(const OdDbObjectId& dimension) {
  OdArray<OdInt32> list;
  YlShBarRowDimension::cast(dimension.openObject())->getVisibilities(list);
  std::string text;
  for (OdInt32 v : list) text += std::to_string(v);
  return text;
}

// The row style of the settings is the new dimension's description type: 5 hides the inner bars, the
// first and the last staying with the bubble on the first; over a row cut whose row reference is gone the
// dimension knows no segment and hides nothing. 1 asks for the bars that stay visible (5590), 8 for one bar
// per segment (5589); Esc there ends the command with the dimension and its bubble placed.
TEST_F(RowDescription, DescriptionTypes) {
  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  const int32_t savedStyle = settings->BarRowStyle;
  const OdDbObjectId definition = keep(MarkedBar(hostDatabase(), u"14", 0.012));
  const struct {
    int32_t style;
    bool rowReference;
    const char16_t* prompt;
    std::string states;
  } cases[] = {
      {5, true, nullptr, "10001"},
      {5, false, nullptr, ""},
      {1, true, u"Select the bars that stay visible:", ""},
      {8, true, u"Pick a bar that stays visible in each segment:", ""},
  };
  for (const auto& c : cases) {
    settings->BarRowStyle = c.style;
    const OdDbObjectId row = c.rowReference ? placedRowOf(5) : rowOf(5, definition);
    mark();
    preselect(row);
    run(u"400,600\n500,700\n<ESC>\n");
    const std::u16string out = ovhost::output();
    if (c.prompt) EXPECT_EQ(count(out, c.prompt), 1u) << c.style << narrow(out);
    const std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
    ASSERT_EQ(dimensions.size(), 1u) << c.style << narrow(out);
    EXPECT_EQ(YlShBarRowDimension::cast(dimensions[0].openObject())->getDescType(), c.style);
    EXPECT_EQ(states(dimensions[0]), c.states) << c.style << c.rowReference;
    std::string shown;
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.openObject());
    if (const OdArray<OdInt32>* list = cut->getBarVisibility())
      for (OdInt32 v : *list) shown += std::to_string(v);
    if (c.style == 5) EXPECT_EQ(shown, c.rowReference ? "10001" : "") << "the row cut's own list";
    OdDbObjectIdArray descriptions;
    YlShBarRowDimension::cast(dimensions[0].openObject())->getDescIdArray(descriptions);
    EXPECT_EQ(descriptions.size(), 1u) << c.style << c.rowReference;
    eraseNew();
  }
  settings->BarRowStyle = savedStyle;
}

// Droop schemes of a dimension: one for each isolated visible bar, appended to the dimension; the row cut
// erased takes them with its dimension.
TEST_F(RowDescription, DroopSchemesOfIsolatedBars) {
  const OdDbObjectId row = rowOf(5, keep(MarkedBar(hostDatabase(), u"15", 0.012)));
  mark();
  preselect(row);
  run(u"400,600\n500,700\n");
  const std::vector<OdDbObjectId> dimensions = newOf<YlShBarRowDimension>();
  ASSERT_EQ(dimensions.size(), 1u);
  {
    OdArray<OdInt32> visible;
    for (OdInt32 v : {1, 0, 0, 1, 0}) visible.append(v);
    YlRcBarRowCut::cast(row.openObject(OdDb::kForWrite))->setBarVisibility(&visible);
  }
  CRowDescCreator creator;
  EXPECT_EQ(creator.drawDroopSchemes(dimensions[0]), 0);
  OdDbObjectIdArray schemes;
  YlShBarRowDimension::cast(dimensions[0].openObject())->getSchemeIdArray(schemes);
  EXPECT_EQ(schemes.size(), 2u);
  EXPECT_TRUE(YlShBarRowDimension::cast(dimensions[0].openObject())->schemeReclined());

  // The row cut erased: at the command's end its dimension and the schemes go with it, each once.
  {
    CommandRun command(hostDatabase());
    row.safeOpenObject(OdDb::kForWrite)->erase();
    command.end();
  }
  EXPECT_TRUE(dimensions[0].isErased());
  for (const OdDbObjectId& scheme : schemes) EXPECT_TRUE(scheme.isErased());
}

// The content command: a description on a locked layer (6052) asks for another; Esc ends it.
TEST_F(RowDescription, ContentOfADescriptionOnALockedLayer) {
  static bool registered = false;
  if (!registered)
    odedRegCmds()->addCommand(u"ROW_DESC_TEST", u"CONTDESCTEST", u"CONTDESCTEST", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { ContDescModi_cmd(nullptr); });
  registered = true;
  const OdDbObjectId row = rowOf(3, keep(MarkedBar(hostDatabase(), u"16", 0.012)));
  mark();
  preselect(row);
  run(u"400,600\n500,700\n");
  const std::vector<OdDbObjectId> bubbles = newOf<YlShBarDescription>();
  ASSERT_EQ(bubbles.size(), 1u);
  const OdDbObjectId layer = OdDbEntity::cast(bubbles[0].openObject())->layerId();
  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsLocked(true);
  win::msgBoxClear();
  ovhost::scriptClear();
  ovhost::scriptAppend(u"500,700\n<ESC>\n");
  ovhost::clearOutput();
  ovhost::runCommand(u"CONTDESCTEST");
  OdDbLayerTableRecord::cast(layer.openObject(OdDb::kForWrite))->setIsLocked(false);
  const std::u16string out = ovhost::output();
  EXPECT_EQ(count(out, u"Select a description or a bar scheme to take its mask from:"), 2u) << narrow(out);
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 1u) << narrow(out);
  EXPECT_EQ(shown[0].text, u"The object lies on a locked layer: it is left as it is.");
}

}  // namespace
