// The right-click menu of the rebar entities: the entries by the class of the first selected object,
// greyed on a locked layer, the submenus of bar cuts, the selections refused, the command an entry runs.
#include <string>
#include <vector>

#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "FormworkServices.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "YlRcEdUIContext.h"
#include "factory_texts.h"
#include "formwork_env.h"
#include "ui/gdiplus.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// The menu as lines: "-" a separator, "<id>" an item (" greyed" when so), "> <title id>" a submenu whose
// items follow indented.
void describe(HMENU menu, const YlRcEdUIContext& context, std::vector<std::string>& lines, const std::string& indent) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char16_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 256;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item));
    if (item.fType & MFT_SEPARATOR) {
      lines.push_back(indent + "-");
    } else if (item.hSubMenu) {
      // The title is the label of an entry: found back by its text.
      std::string title = "?";
      for (int id = 6500; id <= 6528; ++id)
        if (std::u16string(context.entry(id).label() ? context.entry(id).label() : u"") == text) title = std::to_string(id);
      lines.push_back(indent + "> " + title);
      describe(item.hSubMenu, context, lines, indent + "  ");
    } else {
      EXPECT_EQ(std::u16string(text), std::u16string(context.entry(static_cast<int>(item.wID)).label()));
      lines.push_back(indent + std::to_string(item.wID) + ((item.fState & MF_GRAYED) ? " greyed" : ""));
    }
  }
}

std::vector<std::string> menuOf(YlRcEdUIContext& context, const OdDbObjectIdArray& ids) {
  std::vector<std::string> lines;
  void* menu = context.menuForSelection(YlTzEntity::desc(), ids);
  if (!menu) return {"none"};
  describe(*static_cast<HMENU*>(menu), context, lines, "");
  return lines;
}

OdDbObjectId lockedLayer(OdDbDatabase* db) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  if (!table->getAt(u"Locked").isNull()) return table->getAt(u"Locked");
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"Locked");
  return table->add(layer.get());
}

void setLocked(OdDbDatabase* db, bool locked) {
  OdDbLayerTableRecord::cast(lockedLayer(db).safeOpenObject(OdDb::kForWrite))->setIsLocked(locked);
}

OdDbObjectId onLockedLayer(OdDbDatabase* db, OdDbEntity* entity) {
  entity->setLayer(lockedLayer(db));
  return appendToModelSpace(db, entity);
}

OdDbObjectId barCut(OdDbDatabase* db, const OdGeMatrix3d& bar) {
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setBarMatTransForm(bar);
  return appendToModelSpace(db, cut.get());
}

OdDbObjectId rowCut(OdDbDatabase* db, const OdArray<OdGeMatrix3d>& bars, const OdArray<bool>& inCut) {
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setTransMatrixArray(bars, inCut);
  return appendToModelSpace(db, cut.get());
}

using Lines = std::vector<std::string>;

// Bar cuts are the cut plug-in's: it is loaded for them. The labels come from the text database, read by
// the handler's constructor.
class FormworkContextMenu : public WithCutViewPlugin {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadTextDatabase());
    WithCutViewPlugin::SetUpTestSuite();
  }
};

}  // namespace

TEST_F(FormworkContextMenu, EntriesFollowTheClassAndTheLayer) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcEdUIContext context;
  CutWithBar bar(db);
  const OdGeMatrix3d tilted = OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kXAxis);
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  const OdDbObjectId rowId = appendToModelSpace(db, row.get());
  row.release();
  YlRcBarRowVarReferencePtr varRow = YlRcBarRowVarReference::createObject();
  const OdDbObjectId varRowId = appendToModelSpace(db, varRow.get());
  varRow.release();
  PlanElement element(db, u"M1");

  const Lines alongZ = {"-", "6500", "> 6525", "  6501", "  6502", "  6503", "  6504", "> 6526", "  6505", "  6506",
                        "  6507", "  6508", "6509", "6510", "6511", "6512"};
  const Lines acrossZ = {"-", "6500", "> 6525", "  6502", "  6503", "> 6526", "  6506", "  6507", "6509", "6510",
                         "6511", "6512"};
  const struct {
    const char* what;
    OdDbObjectIdArray ids;
    Lines menu;
  } cases[] = {
      {"bar reference", {bar.referenceId}, {"-", "6500", "6512"}},
      {"bar cut along Z", {barCut(db, OdGeMatrix3d::kIdentity)}, alongZ},
      {"bar cut across Z", {barCut(db, tilted)}, acrossZ},
      // A row cut takes its first bar with a placement; bars outside the cut have none.
      {"row cut along Z", {rowCut(db, {tilted, OdGeMatrix3d::kIdentity}, {false, true})}, alongZ},
      {"row cut across Z",
       {rowCut(db, {tilted}, {true})},
       {"-", "6500", "6513", "6524", "6523", "> 6525", "  6502", "  6503", "> 6526", "  6506", "  6507", "6510", "6511",
        "6512"}},
      {"row cut without bars in it", {rowCut(db, {OdGeMatrix3d::kIdentity}, {false})}, {"none"}},
      // A row without a bar frame: the shorter list; the variable row is a kind of row, not the class.
      {"bar row", {rowId}, {"-", "6500", "6512"}},
      {"variable bar row", {varRowId}, {"none"}},
      {"formwork", {element.id}, {"-", "6500"}},
      {"formwork cut", {element.cut}, {"-", "6500"}},
      // Selections: a bar cut with a row cut (the row cut derives from it) is one; with a formwork, none.
      {"bar cut and row cut",
       {barCut(db, OdGeMatrix3d::kIdentity), rowCut(db, {OdGeMatrix3d::kIdentity}, {true})},
       alongZ},
      {"bar cut and formwork", {barCut(db, OdGeMatrix3d::kIdentity), element.id}, {"none"}},
      {"nothing", {}, {"none"}},
  };
  for (const auto& c : cases) EXPECT_EQ(menuOf(context, c.ids), c.menu) << c.what;
}

TEST_F(FormworkContextMenu, ALockedLayerGreysAllButTheAlwaysAvailable) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  YlRcEdUIContext context;
  CutWithBar bar(db);
  OdDbEntity::cast(bar.referenceId.safeOpenObject(OdDb::kForWrite))->setLayer(lockedLayer(db));
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  const OdDbObjectId cutId = onLockedLayer(db, cut.get());
  cut.release();
  setLocked(db, true);
  EXPECT_EQ(menuOf(context, {bar.referenceId}), (Lines{"-", "6500 greyed", "6512"}));
  EXPECT_EQ(menuOf(context, {cutId}),
            (Lines{"-", "6500 greyed", "> 6525", "  6501 greyed", "  6502 greyed", "  6503 greyed", "  6504 greyed",
                   "> 6526", "  6505 greyed", "  6506 greyed", "  6507 greyed", "  6508 greyed", "6509",
                   "6510 greyed", "6511", "6512"}));
  setLocked(db, false);
  EXPECT_EQ(menuOf(context, {bar.referenceId}), (Lines{"-", "6500", "6512"}));
}

TEST_F(FormworkContextMenu, AnEntryRunsItsCommandTextCutToTheCommandLine) {
  YlRcEdUIContext context;
  ASSERT_NE(context.entry(6512).command(), nullptr);
  EXPECT_EQ(std::u16string(context.entry(6512).command()), u"_YlRcControlVisibility");
  ovhost::scriptClear();
  ASSERT_TRUE(runAs(u"RIGHTCLICK", [&] { context.runMenuCommand(6512); }));
  ovhost::ScriptLine next;
  ASSERT_TRUE(ovhost::scriptPeek(next));
  EXPECT_EQ(next.text, u"_YlRcControlVisibility");
  ovhost::scriptClear();
  // Ids outside the entries run nothing.
  ASSERT_TRUE(runAs(u"RIGHTCLICK", [&] { context.runMenuCommand(6499); context.runMenuCommand(6529); }));
  EXPECT_FALSE(ovhost::scriptPeek(next));

  const struct {
    size_t length;
    size_t kept;
  } lengths[] = {{0, 0}, {198, 198}, {199, 198}, {600, 198}};
  for (const auto& l : lengths) {
    const std::u16string text(l.length, u'x');
    char16_t line[YlRcEdUIContext::kCommandLineSize + 8];
    std::fill(std::begin(line), std::end(line), u'#');
    YlRcEdUIContext::commandLine(text.c_str(), line);
    EXPECT_EQ(std::u16string(line), std::u16string(l.kept, u'x') + u"\n") << l.length;
    EXPECT_EQ(line[YlRcEdUIContext::kCommandLineSize], u'#') << "nothing past the command line";
  }
}

TEST_F(FormworkContextMenu, EntriesCopyTheirTexts) {
  char16_t label[] = u"Label";
  ContextStrings a(label, nullptr);
  label[0] = u'X';
  EXPECT_EQ(std::u16string(a.label()), u"Label");
  EXPECT_EQ(a.command(), nullptr);
  ContextStrings b(a);
  ContextStrings c(u"other", u"cmd");
  c = b;
  c = c;
  EXPECT_EQ(std::u16string(c.label()), u"Label");
  EXPECT_EQ(c.command(), nullptr);
  MenuCodeList codes(6500);
  codes.append(-1).append(6525).append(-2);
  ASSERT_EQ(codes.length(), 4u);
  EXPECT_EQ(codes.at(0), 6500);
  EXPECT_EQ(codes.at(3), -2);
}

// While the plug-in holds the menu-bitmap library, its pictures go beside the items.
TEST_F(FormworkContextMenu, ItemsGetThePicturesOfTheBitmapLibrary) {
  ScratchDrawing scratch;
  YlRcEdUIContext context;
  CutWithBar bar(scratch.get());
  ASSERT_NE(BitmapMenuLibrary(), nullptr) << "loaded by the plug-in's start-up";
  // The pictures are GDI+ bitmaps, as the host program has it running.
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  void* menu = context.menuForSelection(YlTzEntity::desc(), {bar.referenceId});
  ASSERT_NE(menu, nullptr);
  HMENU m = *static_cast<HMENU*>(menu);
  std::vector<UINT> pictured;
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &item));
    if (item.hbmpItem) pictured.push_back(item.wID);
  }
  EXPECT_EQ(pictured, (std::vector<UINT>{6500, 6512}));
  Gdiplus::GdiplusShutdown(token);
}

// The classes of the description and scheme plug-ins, by name: the plug-ins are loaded for the test. A
// scheme keeps 6518 on a locked layer; a description kind gets the description list.
TEST_F(FormworkContextMenu, DescriptionsAndSchemesByTheirClassNames) {
  std::vector<OdString> loaded;
  for (const char* plugin : {"/PvReoDescription.orx", "/PvReoBarSummary.orx"}) {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + plugin).c_str());
    const OdString name(win::utf8ToUtf16(plugin + 1).c_str());
    if (!odrxDynamicLinker()->getModule(name).isNull()) continue;
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull()) << plugin;
    loaded.push_back(name);
  }
  {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    YlRcEdUIContext context;
    auto made = [&](const char16_t* className, bool onLocked) {
      OdDbEntityPtr entity = OdDbEntity::cast(odrxCreateObject(OdString(className)));
      EXPECT_FALSE(entity.isNull()) << win::utf16ToUtf8(className);
      if (entity.isNull()) return OdDbObjectId();
      return onLocked ? onLockedLayer(db, entity.get()) : appendToModelSpace(db, entity.get());
    };
    const OdDbObjectId scheme = made(u"YlRcBarSummaryCut", true);
    const OdDbObjectId description = made(u"YlShBarDescription", false);
    setLocked(db, true);
    EXPECT_EQ(menuOf(context, {scheme}), (Lines{"-", "6518", "6500 greyed", "6519 greyed", "6520 greyed",
                                                "6521 greyed", "6527 greyed"}));
    EXPECT_EQ(menuOf(context, {description}), (Lines{"-", "6515", "6500", "6514"}));
    setLocked(db, false);
  }
  for (const OdString& name : loaded) odrxDynamicLinker()->unloadModule(name);
}
