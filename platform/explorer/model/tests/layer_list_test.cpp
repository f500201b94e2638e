// The layer, linetype and view lists in a host started in the test's process. The layer list: the cells' texts, the presses that change one
// layer or the selected ones (with the host's dialogs answered by the scripted user), the refusals and
// questions, renaming, sorting with its saved order and the widths kept in the registry.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "OvPlotTools.h"
#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "LayerListCtrl.h"
#include "LayoutLayerListCtrl.h"
#include "DbPlaceHolder.h"
#include "DbViewport.h"
#include "LinetypeListCtrl.h"
#include "UcsListCtrl.h"
#include "ViewListCtrl.h"
#include "OrvaExplorerModel.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvPreferenceKey.h"
#include "sds.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

// The detail view as a press sees it: the list's own selection.
class Selection final : public IOrvaExplorerTableRecordEditor {
public:
  // Not owned, and has to follow the list under test: create() points it at each new layer list,
  // and the linetype and UCS fixtures redirect it to their own control. A press asks this object
  // which records are selected, so a stale pointer would have it read the wrong window.
  CListCtrl* list = nullptr;
  // Counts calls of selectNone, so a test can tell that the code under test dropped the selection.
  // The fixture's own select() changes the rows directly and leaves this number alone.
  int cleared = 0;
  // The empty overrides here and below exist because the interface is abstract to this class.
  // getCurrentRecordId leaves the caller's id as it was, so a test that depends on a current
  // record has to set it up through the database instead.
  void showNewRecord(const OdDbObjectId&) override {}
  void loadLinetype(OdDbObjectId&) override {}
  // The first selected row in display order wins, and an empty selection gives a null id. The int
  // argument is ignored because this editor serves one list at a time.
  void getSelectedId(OdDbObjectId& id, int) override {
    OdDbObjectIdArray ids;
    getSelectedIds(0, ids);
    id = ids.isEmpty() ? OdDbObjectId() : ids[0];
  }
  void getCurrentRecordId(OdDbObjectId&, int, OdDbDatabase*) override {}
  void getSelectedIds(int, OdDbObjectIdArray& ids) override {
    ids.clear();
    // Starting after row -1 makes the walk include row 0. The ids come out in the order the rows
    // are shown, which changes with sorting, and each one is rebuilt from the record pointer kept
    // as the row's item data.
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
      ids.append(OdDbObjectId(reinterpret_cast<OdDbStub*>(list->GetItemData(row))));
  }
  int getSelectedIndex(int) override { return list->GetNextItem(-1, LVNI_SELECTED); }
  void startRename(int) override {}
  void deleteSelected(int) override {}
  void selectAll(int) override {}
  // The state 0 under the mask LVIS_SELECTED takes away the selection bit and leaves the focus and
  // the other state bits of a row untouched.
  void selectNone(int) override {
    ++cleared;
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
  }
  void refreshCurrentMark() override {}
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}
};

// The list view's notifications as its parent receives them (reflected to the list).
void sendEndLabelEdit(CWnd& owner, CListCtrl& list, int row, int sub, const char16_t* text) {
  // Sending the notification to the parent goes through the same reflection as a real edit, but no
  // edit box has to be opened. The sub-item says which column the text is for, so the same helper
  // serves name edits (0) and the texts of other columns. The cast is needed because the
  // structure's text field is not const.
  NMLVDISPINFOW info{};
  info.hdr.hwndFrom = list.m_hWnd;
  info.hdr.code = LVN_ENDLABELEDITW;
  info.item.iItem = row;
  info.item.iSubItem = sub;
  info.item.pszText = const_cast<char16_t*>(text);
  owner.SendMessage(WM_NOTIFY, list.GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
}

// The clicked column travels in iSubItem, and the message goes to the owner so that it reaches the
// list by reflection. No header window is pressed, so the result depends on the list's handler
// alone.
void sendColumnClick(CWnd& owner, CListCtrl& list, int column) {
  NMLISTVIEW info{};
  info.hdr.hwndFrom = list.m_hWnd;
  info.hdr.code = LVN_COLUMNCLICK;
  info.iSubItem = column;
  owner.SendMessage(WM_NOTIFY, list.GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
}

// Base of the other fixtures too. They call this SetUp first, because it starts the host and makes
// the database, model and owner window, and they run this TearDown last, because their own windows
// are children of the owner and use the model.
class LayerList : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side from sharing a folder. The
    // registry path is set before the host starts, so what the host and the lists keep there goes
    // to this test's file and not to that of another test.
    dir = std::filesystem::temp_directory_path() /
          ("explorer_layers_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    // A failed ASSERT_ here ends SetUp early and skips the test's body, but GoogleTest still calls
    // TearDown. That is why TearDown asks whether the list exists and whether the host is running.
    ASSERT_TRUE(ovhost::start(options));
    resources = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(resources, nullptr);
    db = curDoc()->database();
    // With the drawing's own layer 0 these make four rows, which the sorting tests spell out in
    // full. Adding a layer here changes the lists of names expected there.
    walls = addLayer(u"Walls");
    doors = addLayer(u"Doors");
    roof = addLayer(u"Roof");
    model = std::make_unique<COrvaExplorerModel>(nullptr, getSysvarManagerInterface(nullptr), nullptr);
    // The first argument picks the explorer's category and has to fit the list that is shown: 0
    // for layers here, 1 in the linetype fixture, 3 in the UCS fixture and 9 for the layout's
    // layer list.
    model->setCategoryAndDatabase(0, db);
    model->setRecordEditor(&selection);
    create();
    // Cleared after the set-up, so that messages logged or answers left while the host and the
    // list were starting don't count in a test that compares the whole message log.
    win::msgBoxClear();
    ui::script::clear();
  }
  void TearDown() override {
    // The order matters. The child window goes before its owner, the list before the model its
    // context points to, and the host, which holds the database, after both. The registry is taken
    // off the file before the folder with that file is removed.
    if (list && list->m_hWnd) list->DestroyWindow();
    list.reset();
    owner.DestroyWindow();
    model.reset();
    ui::script::clear();
    win::msgBoxClear();
    if (ovhost::isRunning()) ovhost::stop();
    win::registrySetPath("");
    // The overload with an error code doesn't throw, so a folder that can't be removed leaves
    // files behind but doesn't fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Called again by tests that destroy the list's window and want a new one. The owner is made
  // once and reused, while the list object is replaced each time, so anything the new list knows
  // of the old one has come through the registry or a static member. It returns void because the
  // ASSERT_ macros need that.
  void create() {
    if (!owner.m_hWnd) ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 900, 300, nullptr, nullptr));
    if (layoutList) list = std::make_unique<OEXP_CLayerListForLayoutSpaceCtrl>();
    else list = std::make_unique<OEXP_CLayerListCtrl>();
    // A plain pointer: the model has to outlive the list, which is why TearDown resets the list
    // first.
    list->context.model = model.get();
    list->context.sysvarManager = getSysvarManagerInterface(nullptr);
    list->context.resources = resources;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 900, 300), &owner, 1001));
    selection.list = list.get();
    // Fills the rows from the database. Records added later need another setDatabase before a test
    // can rely on their rows.
    list->setDatabase(db, true);
  }
  // Writes to the layer table and nothing else. SortingIsCaseSensitiveAndSigned calls setDatabase
  // after it to get a row, while the rename test needs no row because it passes the id straight to
  // the checks.
  OdDbObjectId addLayer(const char16_t* name) {
    OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer);
  }
  // Use the result as a temporary or inside a block, as the tests do, so that the record is no
  // longer held open when a press or a refresh opens it in turn.
  OdDbLayerTableRecordPtr layer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) { return id.safeOpenObject(mode); }
  int rowOf(const OdDbObjectId& id) { return FindItemByObjectId(list.get(), id); }
  // Looks the row up by id at each call, so the text is still the right one after a sort has moved
  // the rows.
  std::u16string text(const OdDbObjectId& id, int col) { return std::u16string(list->GetItemText(rowOf(id), col)); }
  // Replaces the selection: rows not named lose theirs, and an empty list leaves nothing selected.
  void select(std::initializer_list<OdDbObjectId> ids) {
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
    for (const OdDbObjectId& id : ids) list->SetItemState(rowOf(id), LVIS_SELECTED, LVIS_SELECTED);
  }
  // Calls the cell's handler directly, with no mouse message. True means the list has dealt with
  // the press; false leaves it to the list view, as for the name cell, which needs the normal
  // selection and label edit.
  bool press(const OdDbObjectId& id, int col) { return list->beginCellEdit(rowOf(id), col); }
  // The texts shown since the last msgBoxClear, in order. Comparing the whole vector therefore
  // catches an extra message as well as a missing one.
  std::vector<std::u16string> messages() const {
    std::vector<std::u16string> texts;
    for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
    return texts;
  }
  void makeCurrent(const OdDbObjectId& id) { db->setCLAYER(id); }
  // The first column from top to bottom, that is, the order the user sees and not the order in the
  // table.
  std::vector<std::u16string> names() const {
    std::vector<std::u16string> all;
    for (int row = 0; row < list->GetItemCount(); ++row) all.push_back(std::u16string(list->GetItemText(row, 0)));
    return all;
  }

  std::filesystem::path dir;
  HINSTANCE resources = nullptr;
  OdDbDatabase* db = nullptr;
  OdDbObjectId walls, doors, roof;
  std::unique_ptr<COrvaExplorerModel> model;
  Selection selection;
  CWnd owner;
  std::unique_ptr<OEXP_CLayerListCtrl> list;
  // Read by create(). LayoutLayerList sets it after the base SetUp has run, so the plain list is
  // built first there and then replaced.
  bool layoutList = false;
};

using C = OEXP_CLayerListCtrl;

TEST_F(LayerList, CellsShowTheLayersProperties) {
  {
    // The records are changed inside this block so that they are closed before RefreshListRow
    // reads them. The writes bypass the list, hence the refresh by hand after the block.
    OdDbLayerTableRecordPtr w = layer(walls, OdDb::kForWrite);
    OdCmColor red;
    red.setRGB(255, 0, 0);
    w->setColor(red);
    oddbSetLayerTransparency(*w, OdCmTransparency(OdUInt8(0)));
    w->setDescription(u"outer walls");
    w->setLineWeight(OdDb::kLnWt035);
    w->setLinetypeObjectId(db->getLinetypeContinuousId());
    OdDbLayerTableRecordPtr d = layer(doors, OdDb::kForWrite);
    d->setColorIndex(9);
    oddbSetLayerTransparency(*d, OdCmTransparency(OdUInt8(128)));
    d->setPlotStyleName(u"Color_1");
    d->setLinetypeObjectId(OdDbObjectId());  // as an old drawing file may hold it
    layer(roof, OdDb::kForWrite)->setColorIndex(1);
  }
  for (int row = 0; row < list->GetItemCount(); ++row) RefreshListRow(list.get(), row);
  // The same red reads differently by how it is stored: as an RGB value it keeps its numbers, as
  // index 1 it has a name. Index 9 has no name and shows its number.
  EXPECT_EQ(text(walls, C::kColor), u"rgb:255,0,0");
  EXPECT_EQ(text(doors, C::kColor), u"9");
  EXPECT_EQ(text(roof, C::kColor), u"red");
  // The cell shows how much shines through, while the record holds opacity. The values fit (255 -
  // alpha) * 100 / 255 cut to a whole number: alpha 0 gives 100, alpha 128 gives 12700 / 255 =
  // 49.8, shown as 49, and the opaque default 255 gives 0.
  EXPECT_EQ(text(walls, C::kTransparency), u"100");
  EXPECT_EQ(text(doors, C::kTransparency), u"49");
  EXPECT_EQ(text(roof, C::kTransparency), u"0");
  EXPECT_EQ(text(walls, C::kLinetype), u"Continuous");
  EXPECT_EQ(text(walls, C::kLineweight), u"0.35 mm");
  EXPECT_EQ(text(roof, C::kLineweight), u"Default");
  EXPECT_EQ(text(walls, C::kDescription), u"outer walls");
  EXPECT_EQ(text(doors, C::kPrintStyle), u"Color_1");
  EXPECT_EQ(text(walls, C::kOnOff), u"");
  EXPECT_EQ(text(doors, C::kLinetype), u"");  // none
  EXPECT_EQ(text(roof, C::kLinetype), u"Continuous");  // a new layer's
  // The texts of colours without a name of their own.
  OdCmColor color;
  color.setColorMethod(OdCmEntityColor::kByLayer);
  EXPECT_EQ(LayerColorText(list.get(), color), OvString(u"BYLAYER"));
  color.setColorIndex(7);
  EXPECT_EQ(LayerColorText(list.get(), color), OvString(u"white"));
  color.setColorIndex(250);
  EXPECT_EQ(LayerColorText(list.get(), color), OvString(u"250"));
  // Transparencies and lineweight pictures.
  EXPECT_EQ(TransparencyPercent(255), 0);
  EXPECT_EQ(TransparencyPercent(0), 100);
  EXPECT_EQ(TransparencyPercent(127), 50);
  // Weights are in hundredths of a millimetre, and -3 is the special value for the default, which
  // shares the thinnest picture. The pairs 25 and 30, and 100 and 106, are neighbours among the
  // standard weights, so they pin the places where the picture changes.
  for (auto [weight, kind] : {std::pair{-3, 0}, {25, 0}, {30, 1}, {60, 2}, {80, 3}, {100, 4}, {106, 5}, {158, 6}, {211, 7}})
    EXPECT_EQ(LineweightClass(weight), kind) << weight;
  // The cells choose pictures by number, so the image list has to hold exactly as many as the
  // enumeration names. A picture left out would shift or lose those after it.
  EXPECT_EQ(list->m_images.GetImageCount(), int(C::kPictureCount));
  // Painting draws every cell's picture and swatch.
  list->RedrawWindow();
}

TEST_F(LayerList, TurningOffTheCurrentLayerIsAskedAndFreezingItRefused) {
  makeCurrent(walls);
  // The answer is queued before the press because the question is asked and answered inside it.
  // The wording asks whether to keep the layer on, so Yes leaves it as it is and No turns it off.
  win::msgBoxPushAnswer(IDYES);
  EXPECT_TRUE(press(walls, C::kOnOff));
  EXPECT_FALSE(layer(walls)->isOff());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], u"The current layer is turned off. Keep it on?");
  win::msgBoxPushAnswer(IDNO);
  press(walls, C::kOnOff);
  EXPECT_TRUE(layer(walls)->isOff());
  win::msgBoxClear();
  press(walls, C::kOnOff);  // an off layer comes on without a question
  EXPECT_FALSE(layer(walls)->isOff());
  EXPECT_TRUE(messages().empty());

  // The current layer is skipped where others of the selection freeze.
  press(walls, C::kAllViewports);
  EXPECT_FALSE(layer(walls)->isFrozen());
  select({walls, doors, roof});
  win::msgBoxClear();
  // The clicked layer decides the new state: Doors is thawed, so the selection is to be frozen.
  // Walls is current and is left out with one message, and that refusal must not stop Roof, which
  // comes after it in the selection.
  press(doors, C::kAllViewports);
  EXPECT_TRUE(layer(doors)->isFrozen());
  EXPECT_TRUE(layer(roof)->isFrozen());
  EXPECT_FALSE(layer(walls)->isFrozen());
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"The current layer cannot be frozen."});
  // The Current Viewport cell wants a paper-space viewport.
  win::msgBoxClear();
  press(doors, C::kCurrentViewport);
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"No paper-space viewport is active."});
}

TEST_F(LayerList, APressOnASelectedRowSetsEverySelectedLayerToTheClickedOnesNewState) {
  // Doors starts locked and the other two don't, so a press that merely toggled each layer would
  // unlock it. The clicked Walls goes from unlocked to locked, and that result is given to the
  // whole selection.
  layer(doors, OdDb::kForWrite)->setIsLocked(true);
  select({walls, doors, roof});
  press(walls, C::kLocked);
  for (const OdDbObjectId& id : {walls, doors, roof}) EXPECT_TRUE(layer(id)->isLocked());
  // A row outside the selection changes alone, and the selection goes.
  select({walls, doors});
  // All three layers are locked by now. Roof is not selected, so it alone is unlocked, and Walls
  // stays locked although it was selected at the time of the press.
  press(roof, C::kLocked);
  EXPECT_FALSE(layer(roof)->isLocked());
  EXPECT_TRUE(layer(walls)->isLocked());
  // Exactly one: the earlier press on a selected row must not have cleared the selection.
  EXPECT_EQ(selection.cleared, 1);
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  // Plotting and frozen in new viewports the same way.
  select({walls, doors});
  // The two presses run one after the other on the same selection, so this also shows that a press
  // on a selected row keeps it. Roof, left unselected, stays plottable.
  press(doors, C::kPrint);
  press(doors, C::kNewViewports);
  for (const OdDbObjectId& id : {walls, doors}) {
    EXPECT_FALSE(layer(id)->isPlottable());
    EXPECT_TRUE(layer(id)->VPDFLT());
  }
  EXPECT_TRUE(layer(roof)->isPlottable());
  // The name cell is the list view's (selection, label edit), and unknown columns do nothing.
  EXPECT_FALSE(press(walls, C::kName));
}

TEST_F(LayerList, TheHostsDialogsGiveTheNewProperties) {
  select({walls, doors});
  // The script has to be loaded before the press, because the dialog opens and closes within the
  // press and finds its input waiting.
  ASSERT_TRUE(ui::script::load(u"color 0 128 255"));
  press(walls, C::kColor);
  for (const OdDbObjectId& id : {walls, doors}) {
    EXPECT_TRUE(layer(id)->color().isByColor());
    EXPECT_EQ(layer(id)->color().blue(), 255);
  }
  ASSERT_TRUE(ui::script::load(u"type 1001 \"50\"; ok"));
  press(walls, C::kTransparency);
  // Walls was pressed but Doors is read, which shows that the value went to the whole selection.
  // Half transparent is stored as opacity: 255 * 50 / 100 = 127.5, kept as 127.
  EXPECT_EQ(oddbLayerTransparency(*layer(doors)).alpha(), 127);
  ASSERT_TRUE(ui::script::load(u"select 1001 \"0.50 mm\"; ok"));
  press(doors, C::kLineweight);
  EXPECT_EQ(layer(walls)->lineWeight(), OdDb::kLnWt050);
  ASSERT_TRUE(ui::script::load(u"select 1001 \"ByBlock\"; ok"));
  press(doors, C::kLinetype);
  EXPECT_EQ(layer(walls)->linetypeObjectId(), db->getLinetypeByBlockId());
  // A cancelled dialog or one refused input changes nothing.
  ASSERT_TRUE(ui::script::load(u"select 1001 \"1.00 mm\"; cancel"));
  press(doors, C::kLineweight);
  EXPECT_EQ(layer(doors)->lineWeight(), OdDb::kLnWt050);
  // The value 95 is refused with a message, for which the answer is prepared first. The dialog is
  // then still open, so the script has to cancel it, and the alpha stays at the 127 set before.
  ASSERT_TRUE(ui::script::load(u"answer ok; type 1001 \"95\"; ok; cancel"));
  press(doors, C::kTransparency);
  EXPECT_EQ(oddbLayerTransparency(*layer(doors)).alpha(), 127);
  // Guards the checks above: a script step that failed could leave a property unchanged and make a
  // cancel case pass for the wrong reason.
  EXPECT_EQ(ui::script::errorCount(), 0u);
  // Named plot styles only: refused while the drawing is colour-dependent.
  EXPECT_FALSE(CanEditLayerCell(list.get(), walls, C::kPrintStyle));
}

TEST_F(LayerList, NamedDrawingsTakeThePlotStyleFromTheDialog) {
  // The folder setting belongs to the host and not to the fixture. TearDown doesn't touch it, so
  // the test sets it back itself at its end.
  ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
  db->appServices()->layoutManager()->ensureLayouts(db);
  // PSTYLEMODE 0 makes the drawing use named plot styles. Without it the Print Style cell refuses
  // the edit, as the dialogs test checks at its end.
  db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)).get());
  // Gives the dialog a third entry to choose. The script picks by position counted from 0, so
  // select 2 lands on this name, after the two entries the dialog lists before it.
  OdDbDictionaryPtr(db->getPlotStyleNameDictionaryId().safeOpenObject(OdDb::kForWrite))->setAt(u"Hatched", OdDbPlaceHolder::createObject());
  select({walls, doors});
  ASSERT_TRUE(ui::script::load(u"select 1801 2; ok"));
  EXPECT_TRUE(press(walls, C::kPrintStyle));
  // The layer's own style reads back in upper case although the dictionary holds "Hatched". A
  // viewport override keeps the spelling, as the layout list's plot style test expects.
  EXPECT_EQ(layer(walls)->plotStyleName(), OdString(u"HATCHED"));
  EXPECT_EQ(layer(doors)->plotStyleName(), OdString(u"Normal"));  // the clicked layer only
  ASSERT_TRUE(ui::script::load(u"select 1801 2; cancel"));
  press(doors, C::kPrintStyle);
  EXPECT_EQ(layer(doors)->plotStyleName(), OdString(u"Normal"));
  EXPECT_EQ(ui::script::errorCount(), 0u);
  ovhost::setPlotStyleFolders({});
}

TEST_F(LayerList, RenamesAreCheckedAndLayerZeroStays) {
  EXPECT_FALSE(CanEditLayerCell(list.get(), db->getLayerZeroId(), C::kName));
  // The bar in the name marks a layer that came from an external reference. Names with it are
  // refused for renaming and for deleting.
  OdDbObjectId dependent = addLayer(u"Ref|Walls");
  EXPECT_FALSE(CanEditLayerCell(list.get(), dependent, C::kName));
  EXPECT_FALSE(list->canDelete(db->getLayerZeroId()));
  EXPECT_FALSE(list->canDelete(dependent));
  EXPECT_TRUE(list->canDelete(walls));
  // One message for each refusal, in the order of the calls. The allowed deletion of Walls adds
  // none, so a fifth text would show up here as a difference.
  EXPECT_EQ(messages(), (std::vector<std::u16string>{u"Layer 0 cannot be renamed.", u"A layer of an external reference cannot be renamed.",
                                                     u"Layer 0 cannot be deleted.", u"A layer of an external reference cannot be deleted."}));
  // The label edit: a bad name is told and kept out, a good one renames.
  auto endEdit = [&](const OdDbObjectId& id, int sub, const char16_t* text) { sendEndLabelEdit(owner, *list, rowOf(id), sub, text); };
  win::msgBoxClear();
  endEdit(walls, 0, u"Wa<lls");
  EXPECT_EQ(layer(walls)->getName(), OdString(u"Walls"));
  // The record keeps its name and the message quotes the offending character, so the user can see
  // what to take out.
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find(u"<"), std::u16string::npos);
  endEdit(walls, 0, u"Outer");
  EXPECT_EQ(layer(walls)->getName(), OdString(u"Outer"));
  EXPECT_EQ(text(walls, 0), u"Outer");
  endEdit(walls, 0, u"Doors");  // taken: the kit refuses and the user is told
  EXPECT_EQ(layer(walls)->getName(), OdString(u"Outer"));
  // The description box's text, an emptied one clearing it.
  endEdit(doors, C::kDescription, u"to the garden");
  EXPECT_EQ(layer(doors)->description(), OdString(u"to the garden"));
  endEdit(doors, C::kDescription, u"");
  EXPECT_TRUE(layer(doors)->description().isEmpty());
  // F2 without a selection starts no edit.
  select({});
  // F2 goes to the list as a key message. With nothing selected there is no row to edit, so no
  // edit control may exist afterwards.
  list->SendMessage(WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(list->GetEditControl(), nullptr);
}

TEST_F(LayerList, SortingFlipsAndIsKeptWithTheWidths) {
  auto click = [&](int column) { sendColumnClick(owner, *list, column); };
  click(0);  // the first click sorts descending
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"Walls", u"Roof", u"Doors", u"0"}));
  click(0);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Doors", u"Roof", u"Walls"}));
  // The order stays, but the click still flips the direction. Over the four clicks the flag goes
  // 1, 0, 1, 0, which is why the lineweight click below sorts ascending and the flag is 0 at the
  // end.
  click(C::kCurrentViewport);  // no paper-space viewport: the order stays
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Doors", u"Roof", u"Walls"}));
  layer(roof, OdDb::kForWrite)->setLineWeight(OdDb::kLnWt100);
  click(C::kLineweight);  // ascending again: by the lineweights' size
  EXPECT_EQ(names().back(), u"Roof");
  // Widths and the order are kept; a list made again reads them.
  list->SetColumnWidth(2, 140);
  // The old window has to be gone before the new list is made, since by then its widths and sort
  // order are expected to be in the registry. create() builds a new list object, which can have
  // the width 140 from nowhere else.
  list->DestroyWindow();
  create();
  EXPECT_EQ(list->GetColumnWidth(2), 140);
  EXPECT_EQ(names().back(), u"Roof");
  EXPECT_EQ(OEXP_CLayerListCtrl::s_sortDescending, 0);
}

// Widths kept as four bytes are taken; a width of another size or a zero one leaves its column as made,
// and the others are still read.
TEST_F(LayerList, KeptWidthsAreTakenAndDamagedOnesLeftOut) {
  // The widths a fresh list gives its columns, measured before anything is written, so the test
  // doesn't depend on the numbers in the category table.
  const int made1 = list->GetColumnWidth(1), made3 = list->GetColumnWidth(3);
  // Destroyed before the values are written, and again at the end of each round, so that nothing a
  // closing list stores can replace the bytes of the case.
  list->DestroyWindow();
  struct Case {
    const char* what;
    // The value names are the column numbers. The bytes are a little-endian 32-bit number: 0x2C,
    // 1, 0, 0 is 44 + 256 = 300. Column 3 is good in all the cases with data, which shows that a
    // bad column 1 doesn't end the reading.
    std::vector<uint8_t> one, three;  // the values "1" and "3"
    int want1, want3;
  } cases[] = {
      {"both kept", {90, 0, 0, 0}, {0x2C, 1, 0, 0}, 90, 300},
      {"one of two bytes", {90, 0}, {0x2C, 1, 0, 0}, made1, 300},
      {"one of eight bytes", {90, 0, 0, 0, 0, 0, 0, 0}, {0x2C, 1, 0, 0}, made1, 300},
      {"a zero width", {0, 0, 0, 0}, {0x2C, 1, 0, 0}, made1, 300},
      {"none of either", {}, {}, made1, made3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The key lives in its own block so that it is closed before create() opens the registry
      // again.
      CPreferenceKey key(u"Explorer\\Layers", true);
      ASSERT_TRUE(key.isOpen());
      const auto put = [&](const char16_t* name, const std::vector<uint8_t>& data) {
        // Empty data means that the value must not exist. The delete is needed because the case
        // before has left one, and its result is ignored since a value already absent is just as
        // good.
        if (data.empty())
          RegDeleteValueW(static_cast<HKEY>(key.handle()), name);
        else
          ASSERT_EQ(RegSetValueExW(static_cast<HKEY>(key.handle()), name, 0, REG_BINARY, data.data(),
                                   static_cast<DWORD>(data.size())),
                    ERROR_SUCCESS);
      };
      put(u"1", c.one);
      put(u"3", c.three);
    }
    create();
    EXPECT_EQ(list->GetColumnWidth(1), c.want1);
    EXPECT_EQ(list->GetColumnWidth(3), c.want3);
    list->DestroyWindow();
  }
  create();
}


// The layout's layer list over the same layers, with Layout1 current and its own viewport (number 1)
// active: no floating viewport is entered.
class LayoutLayerList : public LayerList {
protected:
  // The base SetUp makes the plain layer list first. This adds what that list doesn't need, a
  // current layout with its viewport, and then swaps the list for the layout's.
  void SetUp() override {
    LayerList::SetUp();
    db->appServices()->layoutManager()->ensureLayouts(db);
    ASSERT_EQ(db->appServices()->layoutManager()->setCurrentLayout(db, u"Layout1"), eOk);
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr own = OdDbViewport::createObject();
    // Centre and size together cover the sheet from 0,0 to 300,200.
    own->setCenterPoint(OdGePoint3d(150, 100, 0));
    own->setWidth(300);
    own->setHeight(200);
    viewport = paper->appendOdDbEntity(own);
    own->setNumber(1);
    // Both pointers would otherwise stay in scope to the end of SetUp and hold the viewport and
    // the paper-space block open for writing while create() reads them.
    own.release();
    paper.release();
    // The window goes first, then the flag and the model's category change, and create() comes
    // last because it reads both the flag and the model.
    list->DestroyWindow();
    layoutList = true;
    model->setCategoryAndDatabase(9, db);
    create();
    win::msgBoxClear();
  }
  // The id in this test's database. A drawing loaded from a saved image has ids of its own, so it
  // is found there by its handle.
  OdDbObjectId viewport;
};

using L = OEXP_CLayerListForLayoutSpaceCtrl;

TEST_F(LayoutLayerList, CellsShowTheLayersAndTheirOverridesInTheActiveViewport) {
  // A precondition of the whole test: the override columns read the active viewport, so with
  // another one active the values set below would not be seen.
  ASSERT_EQ(db->activeViewportId(), viewport) << "the layout's own viewport is the active one";
  {
    OdDbLayerTableRecordPtr w = layer(walls, OdDb::kForWrite);
    OdCmColor red;
    red.setRGB(255, 0, 0);
    w->setColor(red);
    // The index replaces the RGB value set just before, so the colour cell must read 9 and hold no
    // trace of the red.
    w->setColorIndex(9);
    OdCmColor green;
    green.setColorIndex(3);
    // The calls that take the viewport store an override for it and leave the layer's own value
    // alone: Walls keeps index 9 in the Color column and shows Green in the VP Color column.
    w->setColor(green, viewport);
    w->setLinetypeObjectId(db->getLinetypeContinuousId(), viewport);
    w->setLineWeight(OdDb::kLnWt050, viewport);
    w->setTransparency(OdCmTransparency(OdUInt8(127)), viewport);
    w->setPlotStyleName(u"Thick_Line");
    w->setDescription(u"outer");
  }
  for (int row = 0; row < list->GetItemCount(); ++row) RefreshListRow(list.get(), row);
  // The cells are addressed by the enumeration while the columns are made from the table, so the
  // two counts have to agree. A column added to one of them has to be added to the other.
  EXPECT_EQ(ExplorerCategoryTable[9].columnCount, int(L::kLayoutColumnCount));
  EXPECT_EQ(text(walls, L::kColor), u"9");
  // This list writes colour names with a capital, unlike the plain layer list, which gives "white"
  // and "red".
  EXPECT_EQ(text(doors, L::kColor), u"White");
  EXPECT_EQ(text(walls, L::kVpColor), u"Green");
  EXPECT_EQ(text(doors, L::kVpColor), u"White");  // no override: the layer's own
  EXPECT_EQ(text(walls, L::kVpLinetype), u"Continuous");
  EXPECT_EQ(text(walls, L::kVpLineweight), u"0.50 mm");
  EXPECT_EQ(text(doors, L::kVpLineweight), u"Default");
  EXPECT_EQ(text(walls, L::kVpTransparency), u"50");
  EXPECT_EQ(text(doors, L::kVpTransparency), u"0");
  // Colour-dependent: any name holding "_" reads as "Color" and what follows its first five characters.
  EXPECT_EQ(text(walls, L::kPrintStyle), u"Color_Line");
  // Worked through: "Thick_Line" loses "Thick", "Color" takes its place, and "_Line" follows.
  // There is no override for the viewport, so its column shows the same text as the layer's own.
  EXPECT_EQ(text(walls, L::kVpPrintStyle), u"Color_Line");
  EXPECT_EQ(text(walls, L::kLayoutDescription), u"outer");
  // The last two pairs lie just outside the range 0 to 256 and fall back to White. The ends of the
  // range have names of their own, BYBLOCK and BYLAYER.
  const std::pair<int, const char16_t*> colours[] = {{0, u"BYBLOCK"}, {1, u"Red"}, {2, u"Yellow"}, {3, u"Green"}, {4, u"Cyan"},
                                                     {5, u"Blue"}, {6, u"Magenta"}, {7, u"White"}, {9, u"9"}, {255, u"255"},
                                                     {256, u"BYLAYER"}, {-1, u"White"}, {257, u"White"}};
  for (auto [index, expected] : colours) {
    OdString copy;
    // The text is both returned and written to the second argument, and callers may use either, so
    // both are compared.
    EXPECT_EQ(OdString(IndexColorText(OdInt16(index), &copy)), OdString(expected)) << index;
    EXPECT_EQ(copy, OdString(expected));
  }
  list->RedrawWindow();
  // F2 does nothing in this list.
  select({walls});
  list->SendMessage(WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(list->GetEditControl(), nullptr);
}

TEST_F(LayoutLayerList, PressesFreezeInTheViewportAndStoreItsOverrides) {
  // Opens the viewport again at each call, so it reads what the last press stored and keeps
  // nothing open in between.
  auto frozen = [&](const OdDbObjectId& id) { return OdDbViewportPtr(viewport.safeOpenObject())->isLayerFrozenInViewport(id); };
  // A thawed clicked layer freezes every accepted selected one; a frozen one thaws them all.
  select({walls, doors, roof});
  EXPECT_TRUE(press(doors, L::kCurrentViewport));
  EXPECT_TRUE(frozen(walls) && frozen(doors) && frozen(roof));
  // Thaws Roof alone to make a mixed selection. Clicking the thawed Roof must then freeze the
  // three, and clicking the frozen Walls must thaw them, so the clicked layer's state decides and
  // not that of the majority.
  OdDbViewportPtr(viewport.safeOpenObject(OdDb::kForWrite))->thawLayersInViewport({roof});
  press(roof, L::kCurrentViewport);
  EXPECT_TRUE(frozen(walls) && frozen(doors) && frozen(roof));
  press(walls, L::kCurrentViewport);
  EXPECT_FALSE(frozen(walls) || frozen(doors) || frozen(roof));
  press(walls, L::kNewViewports);
  EXPECT_TRUE(layer(walls)->VPDFLT() && layer(roof)->VPDFLT());
  EXPECT_TRUE(messages().empty());

  // Overrides go to the viewport only, for every selected layer.
  ASSERT_TRUE(ui::script::load(u"color 0 128 255"));
  press(walls, L::kVpColor);
  for (const OdDbObjectId& id : {walls, doors}) {
    EXPECT_EQ(layer(id)->color(viewport).blue(), 255);
    // The layer's own colour is still index 7: an override must not leak into the value that other
    // viewports see.
    EXPECT_EQ(layer(id)->color().colorIndex(), 7);
  }
  ASSERT_TRUE(ui::script::load(u"type 1001 \"50\"; ok"));
  press(walls, L::kVpTransparency);
  EXPECT_EQ(layer(roof)->transparency(viewport).alpha(), 127);
  // The same layer read both ways: 127 in the viewport, and 255, opaque, for the layer itself.
  EXPECT_EQ(oddbLayerTransparency(*layer(roof)).alpha(), 255);
  ASSERT_TRUE(ui::script::load(u"select 1001 \"0.50 mm\"; ok"));
  press(doors, L::kVpLineweight);
  EXPECT_EQ(layer(walls)->lineWeight(viewport), OdDb::kLnWt050);
  ASSERT_TRUE(ui::script::load(u"select 1001 \"ByBlock\"; ok"));
  press(doors, L::kVpLinetype);
  EXPECT_EQ(layer(walls)->linetypeObjectId(viewport), db->getLinetypeByBlockId());
  EXPECT_EQ(text(walls, L::kVpLinetype), u"ByBlock");
  EXPECT_EQ(ui::script::errorCount(), 0u);

  // A cancelled VP Color still writes the row again.
  {
    // A known override, set behind the list's back, so that the test can tell a rewritten cell
    // from one that was left alone.
    OdCmColor yellow;
    yellow.setColorIndex(2);
    layer(walls, OdDb::kForWrite)->setColor(yellow, viewport);
  }
  // False texts in two cells. Both have to be replaced after the press on one of them, which shows
  // that the whole row is written and not just the clicked cell.
  list->SetItemText(rowOf(walls), L::kVpColor, u"stale");
  list->SetItemText(rowOf(walls), L::kVpLinetype, u"stale");
  select({});
  press(walls, L::kVpColor);
  EXPECT_EQ(text(walls, L::kVpColor), u"Yellow");
  EXPECT_EQ(text(walls, L::kVpLinetype), u"ByBlock");
  EXPECT_EQ(layer(walls)->color(viewport).colorIndex(), 2);

  // The saved drawing keeps the freezes and overrides.
  press(doors, L::kCurrentViewport);
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  // A strict read makes the round trip a check of the saved image too, not just of the values
  // compared below.
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  ASSERT_FALSE(back.isNull());
  // Object ids belong to one database, while handles are saved with the drawing, so the handle is
  // the way from an object here to its copy in the loaded drawing.
  const OdDbObjectId vp = back->getOdDbObjectId(viewport.getHandle());
  OdDbLayerTableRecordPtr w = back->getOdDbObjectId(walls.getHandle()).safeOpenObject();
  EXPECT_EQ(w->color(vp).colorIndex(), 2);
  EXPECT_EQ(w->lineWeight(vp), OdDb::kLnWt050);
  EXPECT_TRUE(OdDbViewportPtr(vp.safeOpenObject())->isLayerFrozenInViewport(back->getOdDbObjectId(doors.getHandle())));
}

TEST_F(LayoutLayerList, WithoutAPaperViewportTheViewportCellsAreRefused) {
  // Erasing the viewport takes away the active one. The two freeze columns then refuse with a
  // message each, while the check for VP Color still says yes, so the columns don't share one
  // rule.
  OdDbEntityPtr(viewport.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_FALSE(CanEditLayoutLayerCell(list.get(), walls, L::kCurrentViewport));
  EXPECT_FALSE(CanEditLayoutLayerCell(list.get(), walls, L::kNewViewports));
  EXPECT_EQ(messages(), (std::vector<std::u16string>{u"No paper-space viewport is active.", u"No paper-space viewport is active."}));
  EXPECT_FALSE(CanEditLayoutLayerCell(list.get(), walls, L::kLayoutDescription));
  EXPECT_TRUE(CanEditLayoutLayerCell(list.get(), walls, L::kVpColor));
  EXPECT_FALSE(CanEditLayoutLayerCell(list.get(), walls, L::kVpPrintStyle));  // colour-dependent drawing
  // The refusal has to hold on the path of a real press as well, not just in the check called
  // directly above.
  press(walls, L::kNewViewports);
  EXPECT_FALSE(layer(walls)->VPDFLT());
}

TEST_F(LayoutLayerList, AViewportPlotStyleGetsItsPlaceholderFirst) {
  ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
  db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)).get());
  OdDbObjectId hatched;
  {
    OdDbDictionaryPtr names = db->getPlotStyleNameDictionaryId().safeOpenObject(OdDb::kForWrite);
    hatched = names->setAt(u"Hatched", OdDbPlaceHolder::createObject());
  }
  // Counts the names in the drawing's plot style dictionary, opened anew each time. It tells a new
  // placeholder from the reuse of an existing one.
  auto entries = [&] { return OdDbDictionaryPtr(db->getPlotStyleNameDictionaryId().safeOpenObject())->numEntries(); };
  select({walls, doors});
  ASSERT_TRUE(ui::script::load(u"select 1801 2; ok"));  // an existing name: the override only
  EXPECT_TRUE(press(walls, L::kVpPrintStyle));
  // Hatched was in the dictionary already, so the count stays at 1 and just the override is
  // stored.
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(layer(walls)->plotStyleName(viewport), OdString(u"Hatched"));
  EXPECT_EQ(layer(walls)->plotStyleName(), OdString(u"Normal"));
  EXPECT_EQ(layer(doors)->plotStyleName(viewport), OdString(u"Normal"));  // the clicked layer only
  ASSERT_TRUE(ui::script::load(u"select 1801 0; ok"));  // "ByLayer", which the drawing does not hold yet
  press(doors, L::kVpPrintStyle);
  // ByLayer was not in the dictionary, so its placeholder is added before the override refers to
  // it, and the count goes from 1 to 2.
  EXPECT_EQ(entries(), 2u);
  EXPECT_FALSE(OdDbPlaceHolder::cast(OdDbDictionaryPtr(db->getPlotStyleNameDictionaryId().safeOpenObject())->getAt(u"ByLayer", OdDb::kForRead)).isNull());
  // The name alone can't show where it came from, because without an override the layer's own
  // style is returned, as for Doors above. The flag tells the two apart.
  bool over = false;
  EXPECT_EQ(layer(doors)->plotStyleName(viewport, &over), OdString(u"ByLayer"));
  EXPECT_TRUE(over);
  EXPECT_EQ(text(doors, L::kVpPrintStyle), u"ByLayer");
  ASSERT_TRUE(ui::script::load(u"select 1801 2; cancel"));
  press(doors, L::kVpPrintStyle);
  EXPECT_EQ(layer(doors)->plotStyleName(viewport), OdString(u"ByLayer"));
  EXPECT_EQ(ui::script::errorCount(), 0u);
  ovhost::setPlotStyleFolders({});
}

TEST_F(LayoutLayerList, SortingIsCaseSensitiveAndSigned) {
  const OdDbObjectId lower = addLayer(u"attic");
  // The layer was added after the list had been filled, so the rows are built again.
  list->setDatabase(db, true);
  auto click = [&](int column) { sendColumnClick(owner, *list, column); };
  click(0);
  click(0);  // ascending: upper-case letters first
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Doors", u"Roof", u"Walls", u"attic"}));
  // The weights are now -3 for 0 and Doors, which keep the default, -2 for Walls, 0 for Roof and
  // 100 for attic. Read as unsigned numbers, the negative ones would land at the end.
  layer(roof, OdDb::kForWrite)->setLineWeight(OdDb::kLnWt000);
  layer(lower, OdDb::kForWrite)->setLineWeight(OdDb::kLnWt100);
  layer(walls, OdDb::kForWrite)->setLineWeight(OdDb::kLnWtByBlock);
  click(L::kLineweight);  // descending
  click(L::kLineweight);  // ascending: the special values (default -3, by block -2) before 0
  const std::vector<std::u16string> byWeight = names();
  // The first two rows are left out of the comparison: 0 and Doors tie at -3, and their order
  // among themselves is not fixed here.
  EXPECT_EQ(std::vector<std::u16string>(byWeight.begin() + 2, byWeight.end()), (std::vector<std::u16string>{u"Walls", u"Roof", u"attic"}));
  {
    OdCmColor blue;
    blue.setColorIndex(5);
    layer(doors, OdDb::kForWrite)->setColor(blue, viewport);
  }
  // Doors shows index 5 in the viewport and the others 7, so a descending sort puts it last.
  click(L::kVpColor);  // descending by the viewport's colour index
  EXPECT_EQ(names().back(), u"Doors");
  EXPECT_EQ(OEXP_CLayerListCtrl::s_sortDescending, 0) << "each list keeps its own direction";
  EXPECT_EQ(L::s_sortDescending, 1);
}

// The linetype list over ByBlock, ByLayer, Continuous, "DASHED" (a pattern 100 units long), "B", "a" and
// a reference's "PLAN|DASHED".
class LinetypeList : public LayerList {
protected:
  void SetUp() override {
    LayerList::SetUp();
    // Added before the list is filled, so that each has a row from the start.
    dashed = addLinetype(u"DASHED", 100.0);
    upper = addLinetype(u"B", 1.0);
    lower = addLinetype(u"a", 1.0);
    dependent = addLinetype(u"PLAN|DASHED", 1.0);
    types = std::make_unique<OEXP_CLTypeListCtrl>();
    types->context.model = model.get();
    types->context.sysvarManager = getSysvarManagerInterface(nullptr);
    ASSERT_TRUE(types->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                              CRect(0, 0, 600, 300), &owner, 1002));
    // Presses now have to see the selection of this list. Without the change the model would go on
    // asking the hidden layer list.
    selection.list = types.get();
    model->setCategoryAndDatabase(1, db);
    types->setDatabase(db, true);
    win::msgBoxClear();
  }
  // The linetype window is a child of the owner and uses the model, both of which the base
  // TearDown takes away, so it has to go first.
  void TearDown() override {
    if (types && types->m_hWnd) types->DestroyWindow();
    types.reset();
    LayerList::TearDown();
  }
  OdDbObjectId addLinetype(const char16_t* name, double length) {
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    linetype->setNumDashes(2);
    // A dash of three quarters and a gap of one quarter, the gap being negative as linetype
    // patterns want it. For DASHED that is 75 and -25, whose sizes add up to the pattern length of
    // 100.
    linetype->setDashLengthAt(0, length * 0.75);
    linetype->setDashLengthAt(1, -length * 0.25);
    linetype->setPatternLength(length);
    return table->add(linetype);
  }
  int row(const OdDbObjectId& id) { return FindItemByObjectId(types.get(), id); }
  void endEdit(const OdDbObjectId& id, int sub, const char16_t* text) { sendEndLabelEdit(owner, *types, row(id), sub, text); }
  void click(int column) { sendColumnClick(owner, *types, column); }
  std::vector<std::u16string> typeNames() const {
    std::vector<std::u16string> all;
    for (int r = 0; r < types->GetItemCount(); ++r) all.push_back(std::u16string(types->GetItemText(r, 0)));
    return all;
  }

  OdDbObjectId dashed, upper, lower, dependent;
  std::unique_ptr<OEXP_CLTypeListCtrl> types;
};

TEST_F(LinetypeList, TheStandardAndReferencedLinetypesKeepTheirNamesAndStay) {
  struct Case {
    OdDbObjectId id;
    const char16_t *rename, *remove;
  };
  for (const Case& c : {Case{db->getLinetypeByLayerId(), u"ByLayer cannot be renamed.", u"ByLayer cannot be deleted."},
                        Case{db->getLinetypeByBlockId(), u"ByBlock cannot be renamed.", u"ByBlock cannot be deleted."},
                        Case{db->getLinetypeContinuousId(), u"Continuous cannot be renamed.", u"Continuous cannot be deleted."},
                        Case{dependent, u"A linetype of an external reference cannot be renamed.",
                             u"A linetype of an external reference cannot be deleted."}}) {
    // Cleared for each linetype, so that the log holds exactly two texts: that of the rename
    // check, then that of the delete check.
    win::msgBoxClear();
    EXPECT_FALSE(CanEditLinetypeCell(types.get(), row(c.id), 0));
    EXPECT_FALSE(types->canDelete(c.id));
    EXPECT_EQ(messages(), (std::vector<std::u16string>{c.rename, c.remove}));
  }
  win::msgBoxClear();
  EXPECT_TRUE(CanEditLinetypeCell(types.get(), row(dashed), 0));
  // The name of Continuous is fixed but its description may be edited. Column 2, the drawn sample,
  // is refused without a message, as the empty log below shows.
  EXPECT_TRUE(CanEditLinetypeCell(types.get(), row(db->getLinetypeContinuousId()), 1));
  EXPECT_FALSE(CanEditLinetypeCell(types.get(), row(dashed), 2));
  EXPECT_TRUE(types->canDelete(dashed));
  EXPECT_TRUE(messages().empty());
  // Even a label edit that reaches them leaves them; the description of Continuous changes.
  endEdit(db->getLinetypeContinuousId(), 0, u"Solid");
  // The end of an edit has to check the name again by itself. This edit was sent without the check
  // that comes before an edit box opens.
  EXPECT_EQ(OdDbSymbolTableRecordPtr(db->getLinetypeContinuousId().safeOpenObject())->getName(), OdString(u"Continuous"));
  endEdit(db->getLinetypeContinuousId(), 1, u"solid line");
  EXPECT_EQ(OdDbLinetypeTableRecordPtr(db->getLinetypeContinuousId().safeOpenObject())->comments(), OdString(u"solid line"));
  EXPECT_EQ(std::u16string(types->GetItemText(row(db->getLinetypeContinuousId()), 1)), u"solid line");
}

TEST_F(LinetypeList, RenamesAreCheckedAndTheNameMakesCurrent) {
  endEdit(dashed, 0, u"DA<SH");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find(u"<"), std::u16string::npos);
  endEdit(dashed, 0, u"B");  // taken
  EXPECT_EQ(OdDbSymbolTableRecordPtr(dashed.safeOpenObject())->getName(), OdString(u"DASHED"));
  // The log has not been cleared since the first bad name, so the second entry is the message
  // about the name already taken.
  EXPECT_EQ(messages().size(), 2u);
  endEdit(dashed, 0, u"HIDDEN");
  EXPECT_EQ(std::u16string(types->GetItemText(row(dashed), 0)), u"HIDDEN");
  // Name cell: the list view's; the others are consumed. A release over the name makes it current.
  EXPECT_FALSE(types->beginCellEdit(row(dashed), 0));
  EXPECT_TRUE(types->beginCellEdit(row(dashed), 2));
  types->SetItemState(row(dashed), LVIS_SELECTED, LVIS_SELECTED);
  // A release over another column is consumed and must leave the current linetype alone. Over the
  // name it returns false, so the list view still gets it, and CELTYPE changes.
  EXPECT_TRUE(types->onCellClick(row(dashed), 1));
  EXPECT_NE(db->getCELTYPE(), dashed);
  EXPECT_FALSE(types->onCellClick(row(dashed), 0));
  EXPECT_EQ(db->getCELTYPE(), dashed);
}

TEST_F(LinetypeList, SamplesScaleToTheirCellAndSortingIsByCodeUnits) {
  // A pattern length of zero still has to give a finite scale, here 0.2.
  EXPECT_DOUBLE_EQ(OEXP_CLTypeListCtrl::sampleScale(0.0, 200), 0.2);
  EXPECT_DOUBLE_EQ(OEXP_CLTypeListCtrl::sampleScale(100.0, 200), 2.5);
  types->RedrawWindow();  // every sample drawn
  // The direction is a static member, shared by lists of this class and left over from earlier
  // tests. Setting it to 1 makes the next click flip it to 0 and so sort ascending.
  OEXP_CLTypeListCtrl::s_sortDescending = 1;
  click(0);  // ascending now
  // Compared by code units, upper-case letters come before lower-case ones, so "a" ends up last.
  // "B" precedes "ByBlock" because it is the shorter of two texts with the same start.
  EXPECT_EQ(typeNames(), (std::vector<std::u16string>{u"B", u"ByBlock", u"ByLayer", u"Continuous", u"DASHED", u"PLAN|DASHED", u"a"}));
  click(2);  // Appearance: the direction flips, nothing sorts
  EXPECT_EQ(OEXP_CLTypeListCtrl::s_sortDescending, 1);
  click(0);
  EXPECT_EQ(typeNames().front(), u"B");
  // The order and the widths come back with a new list.
  types->SetColumnWidth(1, 0);
  types->SetColumnWidth(2, 150);
  types->DestroyWindow();
  // Set wrong on purpose, after the window has been destroyed and the order stored. The ascending
  // order found below must then come from the registry and not from the static member that
  // survived.
  OEXP_CLTypeListCtrl::s_sortDescending = 1;
  ASSERT_TRUE(types->Create(WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 600, 300), &owner, 1002));
  types->setDatabase(db, true);
  EXPECT_EQ(types->GetColumnWidth(2), 150);
  // The zero width set before closing is not taken back; the column gets the width from the
  // category table, so it can't come back invisible.
  EXPECT_EQ(types->GetColumnWidth(1), ExplorerCategoryTable[1].columns[1].width);
  EXPECT_EQ(typeNames().front(), u"B");
}


// The view list over the standard rows and the named views "Tall" (height 30, width 10), "Wide" (10 by
// 30 plus a little) and "Same" (height 30 + 1e-12).
class ViewList : public LayerList {
protected:
  void SetUp() override {
    LayerList::SetUp();
    tall = addView(u"Tall", 30.0, 10.0);
    wide = addView(u"Wide", 10.0, 30.5);
    // The height differs from that of Tall by 1e-12, less than the tolerance of the sort, so the
    // two have to count as equal.
    same = addView(u"Same", 30.0 + 1e-12, 20.0);
    views = std::make_unique<OEXP_CViewListCtrl>();
    views->context.model = model.get();
    views->context.resources = resources;
    ASSERT_TRUE(views->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                              CRect(0, 0, 600, 400), &owner, 1003));
    // Unlike the linetype and UCS fixtures, this one leaves the model's category and the selection
    // with the layer list, so tests of selected views would have to set both first.
    views->setDatabase(db, true);
    win::msgBoxClear();
  }
  void TearDown() override {
    if (views && views->m_hWnd) views->DestroyWindow();
    views.reset();
    LayerList::TearDown();
  }
  OdDbObjectId addView(const char16_t* name, double height, double width) {
    OdDbSymbolTablePtr table = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    view->setHeight(height);
    view->setWidth(width);
    return table->add(view);
  }
  OdDbViewTableRecordPtr view(const OdDbObjectId& id) { return id.safeOpenObject(); }
  int row(const OdDbObjectId& id) { return FindItemByObjectId(views.get(), id); }
  void endEdit(int r, int sub, const char16_t* text) { sendEndLabelEdit(owner, *views, r, sub, text); }
  void click(int column) { sendColumnClick(owner, *views, column); }
  // Starts at row 14, after the standard rows, so the tests compare just the rows that a sort may
  // move.
  std::vector<std::u16string> named() const {
    std::vector<std::u16string> all;
    for (int r = 14; r < views->GetItemCount(); ++r) all.push_back(std::u16string(views->GetItemText(r, 0)));
    return all;
  }
  // The mask asks for the image alone. A negative number means that the row has no picture.
  int imageOf(int r) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = r;
    views->GetItem(&item);
    return item.iImage;
  }

  OdDbObjectId tall, wide, same;
  std::unique_ptr<OEXP_CViewListCtrl> views;
};

TEST_F(ViewList, StandardRowsComeFirstWithTheirPicturesAndStayAsTheyAre) {
  // Fourteen standard rows and the three views of the fixture.
  ASSERT_EQ(views->GetItemCount(), 17);
  EXPECT_EQ(std::u16string(views->GetItemText(0, 0)), u"Top");
  EXPECT_EQ(std::u16string(views->GetItemText(0, 3)), u"0.0000,0.0000,1.0000");
  EXPECT_EQ(std::u16string(views->GetItemText(0, 1)), u"");
  // Compares two conditions, so it demands a picture on rows 0 to 5 and also demands none on rows
  // 6 to 13.
  for (int r = 0; r < 14; ++r) EXPECT_EQ(imageOf(r) >= 0, r < 6) << r;
  EXPECT_LT(imageOf(row(tall)), 0);
  EXPECT_EQ(std::u16string(views->GetItemText(row(tall), 1)), u"30.0000");
  EXPECT_EQ(std::u16string(views->GetItemText(row(wide), 2)), u"30.5000");
  EXPECT_FALSE(views->beginCellEdit(0, 1));
  endEdit(0, 1, u"5");  // nothing to change on a standard row
  EXPECT_TRUE(views->onCellClick(row(tall), 1));
  views->RedrawWindow();
}

TEST_F(ViewList, EditedTextsAreCheckedConvertedAndStored) {
  endEdit(row(tall), 1, u"12.5");
  EXPECT_DOUBLE_EQ(view(tall)->height(), 12.5);
  EXPECT_EQ(std::u16string(views->GetItemText(row(tall), 1)), u"12.5000");
  endEdit(row(tall), 2, u"7");
  EXPECT_DOUBLE_EQ(view(tall)->width(), 7.0);
  endEdit(row(tall), 3, u"1,-1,1");
  // Compared by direction only, since the length of the stored vector doesn't matter for a view.
  // The UCS list's axes are compared exactly instead.
  EXPECT_TRUE(view(tall)->viewDirection().isParallelTo(OdGeVector3d(1, -1, 1)));
  EXPECT_TRUE(messages().empty());
  // Refused: a text no number, a zero direction, a character names may not have (before converting).
  for (auto [sub, bad] : {std::pair{1, u"tall"}, {3, u"0,0,0"}, {3, u"x"}}) {
    win::msgBoxClear();
    endEdit(row(tall), sub, bad);
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"The explorer cannot do this now."}) << sub;
  }
  win::msgBoxClear();
  endEdit(row(tall), 3, u"1,<2");  // only the commas of a point are let through
  // One message is enough here: the text fails the character check and must not go on to the
  // conversion and fail a second time.
  EXPECT_EQ(messages().size(), 1u);
  win::msgBoxClear();
  // The text is no number either, but the message names the character, so the character check has
  // run before the conversion. The height stays at the 12.5 stored earlier.
  endEdit(row(tall), 1, u"1<2");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find(u"<"), std::u16string::npos);
  EXPECT_DOUBLE_EQ(view(tall)->height(), 12.5);
  endEdit(row(tall), 0, u"High");
  EXPECT_EQ(view(tall)->getName(), OdString(u"High"));
  EXPECT_EQ(std::u16string(views->GetItemText(row(tall), 0)), u"High");
}

TEST_F(ViewList, SortingPutsTheLargerFirstAndLeavesTheStandardRows) {
  // The comparison puts the larger value first, and the first click reverses it as in the other
  // lists, so the smallest height, 10, comes to the top.
  click(1);  // the first click: smallest height first
  EXPECT_EQ(named().front(), u"Wide");
  EXPECT_EQ(std::u16string(views->GetItemText(0, 0)), u"Top");
  EXPECT_EQ(CompareViewRows(tall, same, 1), 0);  // within 1e-11
  // A null id, as for a row without a record, compares equal to whatever is on the other side and
  // is not opened.
  EXPECT_EQ(CompareViewRows(tall, OdDbObjectId(), 0), 0);
  click(1);
  EXPECT_EQ(named().back(), u"Wide");
  const std::vector<std::u16string> before = named();
  // Leaves the rows alone but still flips the direction, so the click on the name below is the
  // fourth flip and sorts ascending.
  click(3);  // by direction: unchanged
  EXPECT_EQ(named(), before);
  click(0);
  EXPECT_EQ(named(), (std::vector<std::u16string>{u"Same", u"Tall", u"Wide"}));
}

// The UCS list over the standard rows and the named systems "Wall" (origin 10,0,0) and "Beam".
class UcsList : public LayerList {
protected:
  void SetUp() override {
    LayerList::SetUp();
    wall = addUcs(u"Wall", OdGePoint3d(10, 0, 0));
    beam = addUcs(u"Beam", OdGePoint3d(0, 5, 0));
    ucs = std::make_unique<OEXP_CUCSListCtrl>();
    ucs->context.model = model.get();
    ucs->context.sysvarManager = getSysvarManagerInterface(nullptr);
    ucs->context.resources = resources;
    ASSERT_TRUE(ucs->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 600, 400), &owner, 1004));
    model->setCategoryAndDatabase(3, db);
    // Set before the rows are filled and before a test clicks, so that making a system current
    // reads this list's selected row.
    selection.list = ucs.get();
    ucs->setDatabase(db, true);
    win::msgBoxClear();
  }
  void TearDown() override {
    if (ucs && ucs->m_hWnd) ucs->DestroyWindow();
    ucs.reset();
    LayerList::TearDown();
  }
  OdDbObjectId addUcs(const char16_t* name, const OdGePoint3d& origin) {
    OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setName(name);
    record->setOrigin(origin);
    // Both systems get the world's axes, so they differ in name and origin alone.
    record->setXAxis(OdGeVector3d::kXAxis);
    record->setYAxis(OdGeVector3d::kYAxis);
    return table->add(record);
  }
  OdDbUCSTableRecordPtr record(const OdDbObjectId& id) { return id.safeOpenObject(); }
  int row(const OdDbObjectId& id) { return FindItemByObjectId(ucs.get(), id); }
  std::u16string cell(int r, int c) const { return std::u16string(ucs->GetItemText(r, c)); }
  void endEdit(int r, int sub, const char16_t* text) { sendEndLabelEdit(owner, *ucs, r, sub, text); }
  // Makes a row current as a release over its name does, and the mark follow.
  void makeCurrent(int r) {
    // Hides the base helper of the same name, which sets the current layer. Just the given row is
    // left selected, then the release is handled; false is expected because the name cell also
    // goes on to the list view.
    for (int i = 0; i < ucs->GetItemCount(); ++i) ucs->SetItemState(i, i == r ? LVIS_SELECTED : 0, LVIS_SELECTED);
    EXPECT_FALSE(ucs->onCellClick(r, 0));
    ucs->refreshCurrentMark(db);
  }
  // Picture 0 is the mark. Returning the marked rows as a list lets a test catch a mark left
  // behind on the old row as well as a missing new one.
  std::vector<int> markedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < ucs->GetItemCount(); ++r) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = r;
      ucs->GetItem(&item);
      if (item.iImage == 0) rows.push_back(r);
    }
    return rows;
  }
  std::u16string ucsName() {
    std::u16string name;
    getSysvarManagerInterface(nullptr)->getString(u"UCSNAME", name, nullptr);
    return name;
  }

  OdDbObjectId wall, beam;
  std::unique_ptr<OEXP_CUCSListCtrl> ucs;
};

TEST_F(UcsList, StandardRowsComeFirstAndCannotBeEdited) {
  // Seven standard rows and the two named systems.
  ASSERT_EQ(ucs->GetItemCount(), 9);
  // The standard names begin with blanks, with the picture painted over that part of the cell, so
  // the tests search for the word and don't compare the whole text.
  EXPECT_EQ(cell(0, 0).substr(0, 5), u"     ");
  EXPECT_NE(cell(0, 0).find(u"WORLD"), std::u16string::npos);
  EXPECT_NE(cell(2, 0).find(u"BOTTOM"), std::u16string::npos);
  EXPECT_EQ(cell(2, 2), u"-1.0000,0.0000,0.0000");
  EXPECT_EQ(cell(4, 3), u"0.0000,0.0000,-1.0000");
  EXPECT_EQ(row(wall), 7);
  EXPECT_EQ(cell(row(wall), 1), u"10.0000,0.0000,0.0000");
  for (int col = 0; col < 4; ++col) EXPECT_FALSE(ucs->beginCellEdit(3, col)) << col;
  EXPECT_TRUE(ucs->beginCellEdit(row(wall), 1));  // the in-place box
  EXPECT_FALSE(ucs->beginCellEdit(row(wall), 0));
  EXPECT_TRUE(ucs->onCellClick(row(wall), 2));
  NMLVDISPINFOW begin{};
  begin.hdr.hwndFrom = ucs->m_hWnd;
  begin.hdr.code = LVN_BEGINLABELEDITW;
  begin.item.iItem = 1;
  // The answer 1 tells the list view not to start the edit. Presses on a name cell are passed on
  // to it, so this reply is what keeps the name of a standard row from being edited.
  EXPECT_EQ(owner.SendMessage(WM_NOTIFY, ucs->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&begin)), 1);
  endEdit(1, 1, u"5,5,5");  // a standard row has no record
  EXPECT_TRUE(messages().empty());
  ucs->RedrawWindow();  // the standard pictures over the name cells
}

TEST_F(UcsList, EditedTextsAreCheckedConvertedAndStored) {
  endEdit(row(wall), 1, u"1,2,3");
  EXPECT_EQ(record(wall)->origin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(cell(row(wall), 1), u"1.0000,2.0000,3.0000");
  endEdit(row(wall), 3, u"0,2,0");  // stored as typed, not normalised
  EXPECT_EQ(record(wall)->yAxis(), OdGeVector3d(0, 2, 0));
  EXPECT_TRUE(messages().empty());
  // Refused with 10088, the record unchanged: no point, a zero axis.
  for (auto [sub, bad] : {std::pair{1, u"x"}, {2, u"0,0,0"}, {3, u"0,0,0"}}) {
    win::msgBoxClear();
    endEdit(row(wall), sub, bad);
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"The explorer cannot do this now."}) << sub;
  }
  // The zero vector typed into column 2 must not have reached the record.
  EXPECT_EQ(record(wall)->xAxis(), OdGeVector3d::kXAxis);
  // A character names may not have is refused before any conversion, in every column.
  for (int sub : {0, 1}) {
    win::msgBoxClear();
    // In column 1 the text would fail as a point too. The message names the character and is not
    // the general refusal, which shows which check came first.
    endEdit(row(wall), sub, u"1<2");
    ASSERT_EQ(messages().size(), 1u) << sub;
    EXPECT_NE(messages()[0].find(u"<"), std::u16string::npos);
  }
  EXPECT_EQ(record(wall)->origin(), OdGePoint3d(1, 2, 3));
  win::msgBoxClear();
  endEdit(row(wall), 0, u"Slab");
  EXPECT_EQ(record(wall)->getName(), OdString(u"Slab"));
  EXPECT_EQ(cell(row(wall), 0), u"Slab");
  endEdit(row(wall), 0, u"Beam");  // a name taken: the drawing refuses it
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(cell(row(wall), 0), u"Slab");
}

TEST_F(UcsList, TheMarkFollowsTheCurrentSystem) {
  EXPECT_EQ(markedRows(), std::vector<int>{0});  // the world, no named one
  makeCurrent(1);
  // Row 1 is one of the orthographic systems and gives its number as the kind. A named system
  // gives 0, as checked for Beam below.
  EXPECT_EQ(ovedUcsOrthographicKind(db), 1);
  EXPECT_EQ(markedRows(), std::vector<int>{1});
  makeCurrent(row(beam));
  EXPECT_EQ(ovedUcsOrthographicKind(db), 0);
  EXPECT_EQ(ucsName(), u"Beam");
  OdGeMatrix3d current;
  ovedGetCurrentUCS(current);
  EXPECT_EQ(current.getCsOrigin(), OdGePoint3d(0, 5, 0));
  EXPECT_EQ(markedRows(), std::vector<int>{row(beam)});
  makeCurrent(row(wall));
  EXPECT_EQ(markedRows(), std::vector<int>{row(wall)});
  makeCurrent(0);
  // The world has no name, so UCSNAME has to be emptied; the name of Wall left standing would mark
  // the wrong row.
  EXPECT_EQ(ucsName(), u"");
  EXPECT_EQ(markedRows(), std::vector<int>{0});
  // A plain change of the UCS names nothing and is not the world's: no mark.
  makeCurrent(row(wall));
  ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0)));
  // The UCS was changed outside the list, so the mark has to be refreshed by hand. It must
  // disappear and not stay on Wall, whose origin is no longer the current one.
  ucs->refreshCurrentMark(db);
  EXPECT_TRUE(markedRows().empty());
  EXPECT_EQ(ucsName(), u"");
  // A new attach marks again.
  makeCurrent(6);
  // Filling the list again marks the current row by itself, with no refreshCurrentMark after it.
  ucs->setDatabase(db, true);
  EXPECT_EQ(markedRows(), std::vector<int>{6});
}

TEST_F(UcsList, SortingOrdersNamesOnlyAndLeavesTheStandardRows) {
  auto named = [&] {
    std::vector<std::u16string> all;
    for (int r = 7; r < ucs->GetItemCount(); ++r) all.push_back(cell(r, 0));
    return all;
  };
  sendColumnClick(owner, *ucs, 0);  // the first click: descending
  EXPECT_EQ(named(), (std::vector<std::u16string>{u"Wall", u"Beam"}));
  sendColumnClick(owner, *ucs, 0);
  EXPECT_EQ(named(), (std::vector<std::u16string>{u"Beam", u"Wall"}));
  // A click on the origin column keeps the named rows where they are. Sorted by origin they could
  // change places, as Wall lies at 10,0,0 and Beam at 0,5,0.
  sendColumnClick(owner, *ucs, 1);
  EXPECT_EQ(named(), (std::vector<std::u16string>{u"Beam", u"Wall"}));
  EXPECT_NE(cell(0, 0).find(u"WORLD"), std::u16string::npos);
  // As in the view list, a null id counts as equal.
  EXPECT_EQ(CompareUcsRows(wall, OdDbObjectId(), 0), 0);
  EXPECT_EQ(CompareUcsRows(wall, beam, 2), 0);
}

}  // namespace
