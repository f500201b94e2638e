// The edit entry points of descriptions and row dimensions over the tests' own PvReoEdit.dll: the record
// merged from the objects (the stand-in's log of it), what OK writes back and what a differs marker keeps;
// the quantities of a description in the dialog library's quantities dialog, driven by the scripted user;
// picked descriptions edited together in the dialog library's edit dialog, in one undo step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "CBubbleCreator.h"
#include "DbSymbolTable.h"
#include "DescQuantities.h"
#include "DescTextHelpers.h"
#include "EditEntryPoints.h"
#include "EditPickedDescriptions.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "FillMaskExchange.h"
#include "HostWindows.h"
#include "LayerStandardCopy.h"
#include "ProcAddress.h"
#include "TZDataIteming.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "cut_modules.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "row_cut_env.h"
#include "sds.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

OdDbObjectId append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A layer of that name in the working drawing.
OdDbObjectId layer(const char16_t* name) {
  OdDbLayerTablePtr table = hostDatabase()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId id = table->getAt(name);
  if (!id.isNull()) return id;
  OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
  record->setName(name);
  return table->add(record);
}

std::u16string layerName(const OdDbObjectId& id) {
  OdString name;
  return GetLayerName(name, id) ? std::u16string(name.c_str()) : u"-";
}

// A leader of the description to the whole cut.
void leadTo(YlShBarDescription* d, const OdDbObjectId& cut) {
  auto* line = new YlShRefLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), -1);
  line->setObjectId(cut);
  line->setHasObject(true);
  auto* node = new YlShRefLineNode();
  node->append(line);
  d->refLineNodes().appendNode(node);
}

// A description of the cut with the mask, the suppress flag and the four layers.
OdDbObjectId describe(const OdDbObjectId& cut, const char16_t* upper, const char16_t* lower, bool suppress,
                      const char16_t* const layers[4]) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  leadTo(d.get(), cut);
  d->setMaskStrings(upper, lower);
  d->setSuppressFlag(suppress);
  d->setLayers(layer(layers[0]), layer(layers[1]), layer(layers[2]), layer(layers[3]));
  return append(d.get());
}

struct Described {
  std::u16string upper, lower;
  bool suppress;
  std::u16string layers[4];
};
Described described(const OdDbObjectId& id) {
  YlShBarDescriptionPtr d = YlShBarDescription::cast(id.openObject());
  OdString upper, lower;
  d->getMasks(upper, lower);
  OdDbObjectId ids[4];
  d->getLayers(ids[0], ids[1], ids[2], ids[3]);
  return {upper.c_str(), lower.c_str(), d->getSuppressFlag(),
          {layerName(ids[0]), layerName(ids[1]), layerName(ids[2]), layerName(ids[3])}};
}

// What the test's edit of the next dialog does.
// The kind of the tests' single cuts, whose mask the edit changes.
int32_t g_kind = 1;
std::u16string g_newMask1, g_newLayer0;
bool g_clearMask1 = false;
void editBubble(DescEditRecord* r, TZDataItemingBar*) {
  if (g_clearMask1) r->mask(g_kind)[0] = 0;
  if (!g_newMask1.empty())
    std::char_traits<char16_t>::copy(r->mask(g_kind), g_newMask1.c_str(), g_newMask1.size() + 1);
  if (!g_newLayer0.empty())
    std::char_traits<char16_t>::copy(r->layers[0], g_newLayer0.c_str(), g_newLayer0.size() + 1);
  r->suppress123 = 1;
}
double g_newHeight = 0;
void editRow(RowDimEditRecord* r) {
  if (g_newHeight > 0) r->settings.TextHeight = g_newHeight;
}

class EditEntryPoints : public CutModulesTest {
protected:
  static void SetUpTestSuite() {
    CutModulesTest::SetUpTestSuite();
    static HMODULE standard = StartLayerManager();
    ASSERT_NE(standard, nullptr);
    edit = LoadLibraryW(win::utf8ToUtf16(std::string(DESC_COMMANDS_MODS) + "/edit/PvReoEdit.dll").c_str());
    ASSERT_NE(edit, nullptr) << win::moduleLoadError();
    std::filesystem::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
  }
  void SetUp() override {
    OdDbDatabase* db = hostDatabase();
    const OdDbObjectId one = MarkedBar(db, u"1", 0.012), two = MarkedBar(db, u"2", 0.016);
    cutA = AppendCut(db, YlRcBarCut::createObject().get(), one);
    cutB = AppendCut(db, YlRcBarCut::createObject().get(), one);
    cutC = AppendCut(db, YlRcBarCut::createObject().get(), two);
    g_newMask1.clear();
    g_newLayer0.clear();
    g_clearMask1 = false;
    g_newHeight = 0;
    GetRowCutOrientation(g_kind, YlRcBarCut::cast(cutA.openObject()).get());
  }
  void TearDown() override {
    for (const OdDbObjectId& id : created) {
      OdDbObjectPtr o = id.openObject(OdDb::kForWrite);
      if (!o.isNull()) o->erase();
    }
    created.clear();
    for (const OdDbObjectId& id : {cutA, cutB, cutC}) id.safeOpenObject(OdDb::kForWrite)->erase();
  }
  OdDbObjectId keep(const OdDbObjectId& id) {
    created.push_back(id);
    return id;
  }
  static void dialogs(int32_t answer) {
    GetProcAs<void (*)(int32_t, void (*)(DescEditRecord*, TZDataItemingBar*), void (*)(RowDimEditRecord*))>(
        edit, "DescEditDialogs_Set")(answer, &editBubble, &editRow);
  }
  static std::u16string log() { return GetProcAs<const char16_t* (*)()>(edit, "DescEditDialogs_Log")(); }
  static inline HMODULE edit = nullptr;
  OdDbObjectId cutA, cutB, cutC;
  std::vector<OdDbObjectId> created;
};

const char16_t* const kLayersA[4] = {u"BARMARK_A", u"BARMARK_A", u"BARNUM_A", u"DESC_A"};
const char16_t* const kLayersB[4] = {u"BARMARK_B", u"BARMARK_A", u"BARNUM_A", u"DESC_A"};

// The record the dialog gets from two descriptions of one mark and kind, and what OK leaves: the first
// description's mask for both, the layers in the layer manager's user form, a slot whose layers differ
// empty and unchanged.
TEST_F(EditEntryPoints, DescriptionsMergedAndWrittenBack) {
  const int32_t kind = g_kind;
  ASSERT_TRUE(kind == 1 || kind == 2);
  const std::u16string item = kind == 1 ? u"1,0,0,0,0" : u"0,1,0,0,0";
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"&D", false, kLayersA));
  const OdDbObjectId b = keep(describe(cutB, u"&P", u"", true, kLayersB));
  const OdDbObjectId c = keep(describe(cutC, u"&Q", u"", false, kLayersA));

  struct Case {
    const char* name;
    std::vector<OdDbObjectId> ids;
    int32_t answer;
    const char16_t* mask1;  // what the test's edit writes, null: nothing
    bool clear;
    bool itemShared;
    std::u16string layers;
    Described afterA;
  } cases[] = {
      {"cancelled", {a, b}, 2, nullptr, false, true, u"|A|A|A", {u"&N", u"&D", false, {u"BARMARK_A", u"BARMARK_A", u"BARNUM_A", u"DESC_A"}}},
      {"ok as shown", {a, b}, 1, nullptr, false, true, u"|A|A|A", {u"&N", u"&D", true, {u"BARMARK_A", u"BARMARK_A", u"BARNUM_A", u"DESC_A"}}},
      {"marks differ", {a, c}, 1, u"X\\Y", false, false, u"A|A|A|A", {u"X", u"Y", true, {u"BARMARK_A", u"BARMARK_A", u"BARNUM_A", u"DESC_A"}}},
      {"mask cleared", {a}, 1, nullptr, true, true, u"A|A|A|A", {u"", u"", true, {u"BARMARK_A", u"BARMARK_A", u"BARNUM_A", u"DESC_A"}}},
  };
  for (const Case& c : cases) {
    dialogs(c.answer);
    g_newMask1 = c.mask1 ? c.mask1 : u"";
    g_clearMask1 = c.clear;
    OdDbObjectIdArray ids;
    for (const OdDbObjectId& id : c.ids) ids.append(id);
    EditBarDescription(ids);
    const std::u16string logged = log();
    EXPECT_NE(logged.find(u";items=" + (c.itemShared ? item : u"0,0,0,0,0") + u";"), std::u16string::npos) << c.name << "\n" << win::utf16ToUtf8(logged);
    EXPECT_NE(logged.find(u";layers=" + c.layers + u";"), std::u16string::npos) << c.name << "\n" << win::utf16ToUtf8(logged);
    EXPECT_NE(logged.find(u";flag=1"), std::u16string::npos) << c.name;
    const Described d = described(a);
    EXPECT_EQ(d.upper, c.afterA.upper) << c.name;
    EXPECT_EQ(d.lower, c.afterA.lower) << c.name;
    EXPECT_EQ(d.suppress, c.afterA.suppress) << c.name;
    for (int s = 0; s < 4; ++s) EXPECT_EQ(d.layers[s], c.afterA.layers[s]) << c.name << " " << s;
  }
  {
    // Both of the one kind (its bit clear), the first one's mask (b took a's at "ok as shown"), the last
    // one's suppress flag, the marks differing.
    dialogs(2);
    OdDbObjectIdArray ids;
    ids.append(b);
    ids.append(c);
    EditBarDescription(ids);
    EXPECT_NE(log().find(u"mask" + std::u16string(1, char16_t(u'0' + kind)) + u"=&N\\&D;"), std::u16string::npos)
        << win::utf16ToUtf8(log());
    EXPECT_NE(log().find(u";absent=" + win::utf8ToUtf16(std::to_string(31 & ~(1 << (kind - 1)))) + u";"),
              std::u16string::npos)
        << win::utf16ToUtf8(log());
    EXPECT_NE(log().find(u";suppress=1/1;"), std::u16string::npos) << win::utf16ToUtf8(log());
  }
  // With OK after "ok as shown", b took a's mask.
  EXPECT_EQ(described(b).upper, u"&N");
}

// A layer name longer than the record's slot is not cut into another name: the slot counts as differing and
// OK leaves the layer alone; a slot the user names gets that layer through the layer manager.
TEST_F(EditEntryPoints, LongLayerNamesAndNamedSlots) {
  const std::u16string longName = u"BARMARK_" + std::u16string(120, u'L');
  const char16_t* const layers[4] = {longName.c_str(), u"BARMARK_A", u"BARNUM_A", u"DESC_A"};
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"", false, layers));
  dialogs(1);
  OdDbObjectIdArray ids;
  ids.append(a);
  EditBarDescription(ids);
  EXPECT_NE(log().find(u";layers=|A|A|A;"), std::u16string::npos) << win::utf16ToUtf8(log());
  EXPECT_EQ(described(a).layers[0], longName);
  g_newLayer0 = u"NEW";
  EditBarDescription(ids);
  EXPECT_EQ(described(a).layers[0], u"BARMARK_NEW");
  EXPECT_EQ(described(a).layers[1], u"BARMARK_A");
}

// Nothing changes without the dialog library's dialog, and ids that are no descriptions are passed over.
TEST_F(EditEntryPoints, IdsThatAreNoDescriptions) {
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"", false, kLayersA));
  dialogs(1);
  g_newMask1 = u"Z";
  OdDbObjectIdArray ids;
  ids.append(cutB);
  ids.append(OdDbObjectId());
  ids.append(a);
  EditBarDescription(ids);
  EXPECT_EQ(described(a).upper, u"Z");
  EXPECT_EQ(YlRcBarCut::cast(cutB.openObject()).isNull(), false);
}

// The row dimensions' record: values they share, -1 where they differ (three heights 2.5, 2.5 and 3.0),
// the text-above byte, the last one's extension lines; OK writes only what carries no marker.
TEST_F(EditEntryPoints, RowDimensionsMergedAndWrittenBack) {
  struct Dim {
    double height;
    bool above, always;
    int32_t outer;
  } dims[] = {{2.5, true, false, 2}, {2.5, true, true, 2}, {3.0, false, true, 2}};
  OdDbObjectIdArray ids;
  for (const Dim& d : dims) {
    YlShBarRowDimensionPtr r = YlShBarRowDimension::createObject();
    r->setTextHeight(d.height);
    r->setTextAbove(d.above);
    r->setExtLinesAlways(d.always);
    r->setOuterMark(d.outer);
    r->setTextColor(3);
    ids.append(keep(append(r.get())));
  }
  dialogs(1);
  EditBarRowDimension(ids);
  const std::u16string logged = log();
  for (const char16_t* part : {u";height=-1;", u";above=1;", u";always=1;", u";aboveCommon=0;", u";marks=2,"})
    EXPECT_NE(logged.find(part), std::u16string::npos) << win::utf16ToUtf8(part) << "\n" << win::utf16ToUtf8(logged);
  EXPECT_NE(logged.find(u";colours=3,"), std::u16string::npos) << win::utf16ToUtf8(logged);
  const double heights[] = {2.5, 2.5, 3.0};
  const bool above[] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    YlShBarRowDimensionPtr r = YlShBarRowDimension::cast(ids[i].openObject());
    EXPECT_EQ(r->getTextHeight(), heights[i]) << i;
    EXPECT_EQ(r->getTextAbove(), above[i]) << i;
    EXPECT_TRUE(r->getExtLinesAlways()) << i;
  }
  g_newHeight = 4.0;
  EditBarRowDimension(ids);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(YlShBarRowDimensionPtr(YlShBarRowDimension::cast(ids[i].openObject()))->getTextHeight(), 4.0) << i;
  // An id that is no row dimension: no dialog.
  dialogs(1);
  ids.append(cutA);
  EditBarRowDimension(ids);
  EXPECT_EQ(log(), u"");
}

// ---- picked descriptions

std::u16string handle(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

// The dialog's owner is the host's main window: a window of the test's own while it lives.
struct HostMainWindow {
  HWND window = ::CreateWindowExW(0, u"Static", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  HostMainWindow() { ovhost::setHostWindows(window, window); }
  ~HostMainWindow() {
    ovhost::setHostWindows(nullptr, nullptr);
    ::DestroyWindow(window);
  }
};

// The record of an edit: the common mask or none, descriptions on locked layers out of the list (those
// after a differing mask too), a description that does not open: no dialog.
TEST_F(EditEntryPoints, RecordOfPickedDescriptions) {
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"&D", false, kLayersA));
  const OdDbObjectId b = keep(describe(cutB, u"&N", u"&D", false, kLayersA));
  const OdDbObjectId c = keep(describe(cutC, u"&P", u"", false, kLayersA));
  const char16_t* const lockedLayers[4] = {u"LOCKED_DESC", u"BARMARK_A", u"BARNUM_A", u"DESC_A"};
  const OdDbObjectId l = keep(describe(cutB, u"&N", u"&D", false, lockedLayers));
  OdDbLayerTableRecordPtr(layer(u"LOCKED_DESC").safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  struct Case {
    const char* name;
    std::vector<OdDbObjectId> ids;
    bool result, locked;
    const char16_t* mask;
    size_t kept;
  } cases[] = {
      {"same masks", {a, b}, true, false, u"&N\\&D", 2},
      {"upper alone", {c}, true, false, u"&P", 1},
      {"masks differ, a locked one after", {a, c, l}, true, true, u"", 2},
      {"a locked one first", {l, a}, true, true, u"&N\\&D", 1},
      {"one that does not open", {a, OdDbObjectId()}, false, false, u"", 0},
  };
  for (const Case& c : cases) {
    OdDbObjectIdArray list;
    for (const OdDbObjectId& id : c.ids) list.append(id);
    DescDialogData record;
    DescEditLayers names;
    bool locked = false;
    EXPECT_EQ(PrepareDescEdit(2, list, record, names, locked), c.result) << c.name;
    if (!c.result) continue;
    EXPECT_EQ(locked, c.locked) << c.name;
    EXPECT_EQ(std::u16string(record.mask), c.mask) << c.name;
    EXPECT_EQ(list.size(), c.kept) << c.name;
    EXPECT_EQ(record.cutKind, 2);
    EXPECT_EQ(record.context, &list);
    EXPECT_EQ(record.mainLayer, names.names[0]);
    EXPECT_EQ(record.fourthLayer, names.names[3]);
    EXPECT_TRUE(record.maskCallback && record.layerCallback);
    EXPECT_EQ(record.itemNumber, 0);
  }
}

// The callbacks change every description of the list at once and flush the drawing's graphics.
TEST_F(EditEntryPoints, CallbacksOfTheEditDialog) {
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"&D", false, kLayersA));
  const OdDbObjectId b = keep(describe(cutB, u"&P", u"", false, kLayersB));
  OdDbObjectIdArray list;
  list.append(a);
  list.append(cutC);
  list.append(b);
  const int flushes = hostDatabase()->flushGraphicsCount();
  ApplyDescriptionMasks(&list, u"X\\Y\\Z", 1, 0);
  for (const OdDbObjectId& id : {a, b}) {
    EXPECT_EQ(described(id).upper, u"X");
    EXPECT_EQ(described(id).lower, u"Y\\Z");
    EXPECT_TRUE(described(id).suppress);
  }
  ApplyDescriptionMasks(&list, u"single", 0, 1);
  EXPECT_EQ(described(a).lower, u"");
  EXPECT_FALSE(described(a).suppress);
  ApplyDescriptionLayers(&list, u"M", u"S", nullptr, u"T");
  for (const OdDbObjectId& id : {a, b}) {
    const Described d = described(id);
    EXPECT_EQ(d.layers[0], u"BARMARK_M");
    EXPECT_EQ(d.layers[1], u"BARMARK_S");
    EXPECT_EQ(d.layers[2], u"BARNUM_A");
    EXPECT_EQ(d.layers[3], u"DESC_T");
  }
  EXPECT_EQ(hostDatabase()->flushGraphicsCount(), flushes + 3);
}

// Through a command: a bar cut is not handled here; Esc at the further selection shows no dialog; the
// picked description with a further one in the dialog, which applies their common mask with the reference
// line at opening: Cancel takes that back in one step and leaves "cmdecho" as it was, OK keeps it.
TEST_F(EditEntryPoints, PickedDescriptionsThroughACommand) {
  HostMainWindow main;
  for (const char* file : {"/PvReoDescription.dll", "/PvReoDescription.tzr"})
    ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + file).c_str()), nullptr) << file;
  const OdDbObjectId a = keep(describe(cutA, u"&N", u"&D", true, kLayersA));
  const OdDbObjectId b = keep(describe(cutB, u"&N", u"&D", true, kLayersB));
  static OdDbObjectId picked;
  static bool handled = false;
  odedRegCmds()->addCommand(u"DESC_EDIT_TEST", u"DESCEDITPICKED", u"DESCEDITPICKED", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { handled = EditPickedDescriptions(picked); });
  // The dialog actions left unused.
  auto run = [&](const OdDbObjectId& id, const std::u16string& answers, const char16_t* actions) {
    picked = id;
    handled = false;
    ovhost::scriptClear();
    ovhost::scriptAppend(answers);
    ui::script::clear();
    EXPECT_TRUE(ui::script::load(actions));
    ovhost::runCommand(u"DESCEDITPICKED");
    const size_t pending = ui::script::pendingCount();
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ui::script::clear();
    ovhost::scriptClear();
    return pending;
  };
  EXPECT_EQ(run(cutA, u"", u"ok"), 1u);
  EXPECT_FALSE(handled);
  // Esc: the script has no answer for the selection.
  EXPECT_EQ(run(a, u"", u"ok"), 1u);
  EXPECT_TRUE(handled);

  sds_resbuf echo{};
  echo.restype = RTSHORT;
  echo.resval.rint = 1;
  sds_setvar(u"cmdecho", &echo);
  const std::u16string select = handle(b) + u"\n\n";
  EXPECT_EQ(run(a, select, u"snapshot desc_edit; cancel"), 0u);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(described(a).suppress);
  EXPECT_TRUE(described(b).suppress);
  sds_getvar(u"cmdecho", &echo);
  EXPECT_EQ(echo.resval.rint, 1);
  EXPECT_EQ(run(a, select, u"ok"), 0u);
  EXPECT_FALSE(described(a).suppress);
  EXPECT_FALSE(described(b).suppress);
  sds_getvar(u"cmdecho", &echo);
  EXPECT_EQ(echo.resval.rint, 1);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PICTURE_DIR) / "desc_edit.png"));
  odedRegCmds()->removeGroup(u"DESC_EDIT_TEST");
}

// ---- quantities

// A mask without codes offers nothing; a code's value edited and confirmed goes into the text; Cancel
// keeps it; a description on a locked layer shows 6052 and answers 0 with no dialog.
TEST_F(EditEntryPoints, QuantitiesOfADescription) {
  HostMainWindow main;
  for (const char* file : {"/PvReoDescription.dll", "/PvReoDescription.tzr"})
    ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + file).c_str()), nullptr) << file;
  const OdDbObjectId plain = keep(describe(cutA, u"abc", u"", false, kLayersA));
  const OdDbObjectId coded = keep(describe(cutB, u"&N", u"", false, kLayersA));
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"ok"));
  EXPECT_EQ(EditDescriptionQuantities(false, plain), 1);
  EXPECT_EQ(ui::script::pendingCount(), 1u);
  EXPECT_EQ(EditDescriptionQuantities(false, OdDbObjectId()), 1);
  EXPECT_EQ(EditDescriptionQuantities(false, cutA), 1);
  EXPECT_EQ(ui::script::pendingCount(), 1u);

  {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(coded.openObject());
    OdArray<FillMaskExchange> records;
    d->getQuantities(false, records, nullptr);
    ASSERT_EQ(records.size(), 1u);
  }
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"cell 1091 0 1; type focus \"77\"; key focus enter; cancel"));
  EXPECT_EQ(EditDescriptionQuantities(false, coded), 1);
  EXPECT_EQ(described(coded).upper, u"&N");
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"snapshot quantities; cell 1091 0 1; type focus \"77\"; key focus enter; ok"));
  EXPECT_EQ(EditDescriptionQuantities(false, coded), 1);
  EXPECT_EQ(ui::script::errorCount(), 0u);
  EXPECT_EQ(described(coded).upper, u"77");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PICTURE_DIR) / "quantities.png"));

  // A bar scheme: its bubble's quantities from the scheme's mask, the edited value into that mask.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).isNull());
  OdDbObjectId schemeId;
  {
    YlRcBarSummaryPtr scheme(new YlRcBarSummary(OdDbObjectId()), kOdRxObjAttach);
    scheme->setCurrentMask(u"&N pcs");
    // The bubble has no layer of its own: it lies on its scheme's.
    scheme->setLayer(layer(u"SCHEMES"));
    YlShBarDescriptionPtr bubble = YlShBarDescription::createObject();
    leadTo(bubble.get(), cutA);
    bubble->setMaskStrings(u"&N pcs", nullptr);
    scheme->setBubble(bubble.detach());
    schemeId = keep(append(scheme.get()));
  }
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"cell 1091 0 1; type focus \"12\"; key focus enter; ok"));
  EXPECT_EQ(EditDescriptionQuantities(false, schemeId), 1);
  EXPECT_EQ(ui::script::errorCount(), 0u);
  EXPECT_EQ(std::u16string(YlRcBarSummaryPtr(YlRcBarSummary::cast(schemeId.openObject()))->getCurrentMask()),
            u"12 pcs");

  const OdDbObjectId locked = keep(describe(cutC, u"&N", u"", false, kLayersA));
  {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(locked.openObject(OdDb::kForWrite));
    d->setLayer(layer(u"LOCKED"));
  }
  OdDbLayerTableRecordPtr(layer(u"LOCKED").safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  win::msgBoxClear();
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"ok"));
  EXPECT_EQ(EditDescriptionQuantities(false, locked), 0);
  EXPECT_EQ(ui::script::pendingCount(), 1u);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  ui::script::clear();
}

// The record's bytes where the dialog library reads them.
TEST(DescEditRecordLayout, BytesOfAFilledRecord) {
  DescEditRecord r;
  std::memset(&r, 0, sizeof r);
  r.mainWindow = reinterpret_cast<HWND>(0x1122334455667788);
  r.mask1[0] = u'A';
  r.mask3[0] = u'C';
  r.suppress123 = 1;
  r.mask5[0] = u'E';
  r.suppress45 = 2;
  r.absentKinds = 0x1e;
  r.itemNumbers[4] = 7;
  r.layers[3][0] = u'L';
  r.itemSettingsChanged = 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  std::string dump;
  for (size_t i = 0; i < sizeof r; ++i)
    if (bytes[i]) dump += std::to_string(i) + ":" + std::to_string(bytes[i]) + " ";
  EXPECT_EQ(dump,
            "0:136 1:119 2:102 3:85 4:68 5:51 6:34 7:17 8:65 1032:67 1548:1 2064:69 2580:2 2584:30 2604:7 3208:76 "
            "3408:1 ");
}

}  // namespace
