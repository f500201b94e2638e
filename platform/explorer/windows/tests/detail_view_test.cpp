// The detail pane: the list it shows for the model's category and drawing, its caption, the record
// editor's answers, the host's layout and viewport switches, the selection announcements to the frame,
// the context menu, and dragging records onto the drawing tree.
#include "panes_fixture.h"

#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbXRefMan.h"
#include "sds.h"
#include "BlockListCtrl.h"
#include "ExternalReferencesListCtrl.h"
#include "ui/listdrag.h"
#include "ui/tooltips.h"
#include "ui/transcript.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Drives the detail pane as its user and its list controls would: a test opens a category, then
// switches layout, changes the model or sends window messages, and reads the result back from the
// pane, tree, model and drawings. List notifications are forged and sent straight to the view, and
// mouse messages carry the view's client coordinates even when the pointer is over the tree. A
// drag therefore runs in a fixed order: select rows, announce the drag, move, release. Copies are
// judged by looking in the drawing databases, not in the lists.
class DetailPane : public PanesTest {
protected:
  OdDbLayoutManager* layouts() const { return db->appServices()->layoutManager(); }
  // Walks categories 0 to 9 and returns the first list whose window is visible. The summary is not
  // among them, so null is the expected answer while category -1 is shown.
  OEXP_CListCtrl* shown() const {
    for (int category = 0; category < 10; ++category)
      if (OEXP_CListCtrl* list = detail()->getCategoryList(category); list && list->IsWindowVisible()) return list;
    return nullptr;
  }
  // Compares the first column exactly, case included, and gives the first match. A missing name
  // gives -1, so a caller that needs the row has to check before using it.
  static int rowNamed(CListCtrl* list, const char16_t* name) {
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (std::u16string(list->GetItemText(row, 0)) == name) return row;
    return -1;
  }
  // SendMessage returns only after the view has handled the notification, so its effects can be
  // checked on the next line and the header may live on the stack. Notifications that concern no
  // particular row leave the row at -1.
  void notify(CListCtrl* list, UINT code, int row = -1) {
    NMLISTVIEW header{};
    header.hdr.hwndFrom = list->m_hWnd;
    header.hdr.idFrom = OEXP_CDetailView::kListId;
    header.hdr.code = code;
    header.iItem = row;
    detail()->SendMessage(WM_NOTIFY, OEXP_CDetailView::kListId, reinterpret_cast<LPARAM>(&header));
  }
  // A point of the view's client area over a tree node.
  CPoint overNode(HTREEITEM item) const {
    CRect rect;
    // TRUE asks for the rectangle of the label alone, so the centre lies on the node's text and
    // not somewhere along its full-width row.
    tree()->tree().GetItemRect(item, &rect, TRUE);
    CPoint point = rect.CenterPoint();
    // Tree and view are different windows, so the point goes through screen coordinates. The
    // result may lie outside the view's client area, as mouse positions do under capture.
    tree()->tree().ClientToScreen(&point);
    detail()->ScreenToClient(&point);
    return point;
  }
  // Ends a drag that is already running. The move comes first so that the view has seen the
  // release point, and MK_LBUTTON is left out of the release because the button is up by then.
  // Control is conveyed by the message flags alone.
  void dragTo(CPoint point, UINT keys) {
    detail()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
    detail()->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
  }
  // Opens the layer table afresh at each call and asks it for the name; a null id means there is
  // no such layer. This sees the drawing itself, whatever the lists display.
  static bool hasLayer(OdDbDatabase* database, const char16_t* name) {
    OdDbSymbolTablePtr layers = database->getLayerTableId().safeOpenObject();
    return !layers->getAt(name).isNull();
  }
};

// Layers have two lists, 0 for model space and 9 for a sheet, and the model's category moves
// between them as the current layout changes.
TEST_F(DetailPane, LayerListFollowsModelSpaceAndLayouts) {
  open(0);
  EXPECT_EQ(shown(), detail()->getCategoryList(0));
  ASSERT_EQ(layouts()->setCurrentLayout(db, u"Layout1"), eOk);
  EXPECT_EQ(model->getCategory(), 9);
  EXPECT_EQ(shown(), detail()->getCategoryList(9));
  ASSERT_EQ(layouts()->setCurrentLayout(db, u"Model"), eOk);
  EXPECT_EQ(model->getCategory(), 0);
  EXPECT_EQ(shown(), detail()->getCategoryList(0));
  // The tree selects the layers node again.
  EXPECT_EQ(tree()->tree().GetSelectedItem(), categoryNode(rootOf(100), 0));

  // Other categories are left alone by the switch; the tree's layers node shown on a layout gives 9.
  model->setCategory(2);
  // Category 2 has no counterpart for sheets, so the same switch that turned 0 into 9 above must
  // leave it as it is.
  ASSERT_EQ(layouts()->setCurrentLayout(db, u"Layout1"), eOk);
  EXPECT_EQ(model->getCategory(), 2);
  // The tree holds a single layers node, found under 0. Selecting it while Layout1 is current has
  // to end at 9, so the space is taken into account on selection too.
  tree()->tree().SelectItem(categoryNode(rootOf(100), 0));
  EXPECT_EQ(model->getCategory(), 9);
  EXPECT_EQ(shown(), detail()->getCategoryList(9));
}

// Opened on layers while a sheet is current, the pane shows the sheet's layer list, and that list carries
// the current layer's mark (not the hidden model-space list).
TEST_F(DetailPane, OpenedOnLayersTheShownListMarksTheCurrentLayerInEitherSpace) {
  const OdDbObjectId walls = addLayer(db, u"Walls");
  // Making Walls current moves the mark away from the layer a new drawing starts with, so a list
  // that marks that layer by default would not pass.
  db->setCLAYER(walls);
  for (const char16_t* layout : {u"Layout1", u"Model"}) {
    ASSERT_EQ(layouts()->setCurrentLayout(db, layout), eOk);
    // Category 0 is asked for in both passes. On Layout1 the pane has to answer with list 9, on
    // Model with list 0.
    open(0);
    OEXP_CListCtrl* list = shown();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, detail()->getCategoryList(std::u16string(layout) == u"Model" ? 0 : 9));
    // Checked in both directions: the Walls row must carry image 0 and no other row may, so a
    // second mark fails as surely as a missing one.
    for (int row = 0; row < list->GetItemCount(); ++row) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      ASSERT_TRUE(list->GetItem(&item));
      const bool marked = item.iImage == 0;
      EXPECT_EQ(marked, std::u16string(list->GetItemText(row, 0)) == u"Walls")
          << win::utf16ToUtf8(layout) << " row " << row;
    }
  }
}

// A viewport change has no visible result of its own here, so a cell is spoiled beforehand: it
// gets its colour back if the list is rewritten and stays spoiled if not. List 9 must recover,
// list 0 must not.
TEST_F(DetailPane, ViewportChangeRewritesOnlyTheLayoutLayerList) {
  addLayer(db, u"Walls");
  for (int category : {9, 0}) {
    ASSERT_EQ(layouts()->setCurrentLayout(db, category == 9 ? u"Layout1" : u"Model"), eOk);
    open(category);
    OEXP_CListCtrl* list = detail()->getCategoryList(category);
    ASSERT_EQ(shown(), list);
    const int row = rowNamed(list, u"Walls");
    ASSERT_GE(row, 0);
    // The true colour is read before the cell is overwritten, since it is what the rewritten cell
    // is compared with.
    const std::u16string color(list->GetItemText(row, 1));
    list->SetItemText(row, 1, u"stale");
    sds_resbuf number{};
    // The value is passed as a short, so the type code has to be set to RTSHORT together with the
    // rint member.
    number.restype = RTSHORT;
    number.resval.rint = 1;
    ASSERT_EQ(sds_setvar(u"CVPORT", &number), RTNORM);
    EXPECT_EQ(std::u16string(list->GetItemText(row, 1)), category == 9 ? color : u"stale") << category;
  }
}

TEST_F(DetailPane, CaptionNamesCategoryAndDrawing) {
  struct Case {
    int category;
    std::u16string caption;
  } cases[] = {{2, u"Text Styles of " + std::u16string(curDoc()->docTitle())},
               {6, u"Blocks of " + std::u16string(curDoc()->docTitle())},
               {-1, u""}};
  // Each case opens the pane anew. Category -1 shows no records, so its caption is empty rather
  // than naming the drawing.
  for (const Case& c : cases) {
    open(c.category);
    EXPECT_EQ(textOf(detail()->caption()), c.caption) << c.category;
  }
  // The status bar counts the rows shown.
  addLayer(db, u"Walls");
  // Opened after the layer was added, so the count covers the layer the drawing came with and
  // Walls, two in all.
  open(0);
  EXPECT_EQ(std::u16string(frame->status.GetPaneText(0)), u"Items: 2");  // rows of any list: layers here
  // The caption follows the model.
  open(2);
  // Here the pane stays open and only the model changes: the caption empties, the summary appears
  // and no category list remains visible.
  model->setCategoryAndDatabase(-1, db);
  EXPECT_EQ(textOf(detail()->caption()), u"");
  EXPECT_TRUE(detail()->summaryList()->IsWindowVisible());
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(DetailPane, RecordEditorAnswersForTheCategoryList) {
  addLayer(db, u"A");
  addLayer(db, u"B");
  open(0);
  OEXP_CListCtrl* layers = detail()->getCategoryList(0);
  ASSERT_EQ(layers->GetItemCount(), 3);
  struct Case {
    std::initializer_list<int> rows;
    int index;
  } cases[] = {{{}, 0}, {{0}, 0}, {{1, 2}, 1}};
  // With nothing selected the index is 0, not -1, so it cannot tell an empty selection from the
  // first row; the id array can, being empty. For rows 1 and 2 the index is the first of them, 1,
  // and two ids come back.
  for (const Case& c : cases) {
    select(layers, c.rows);
    EXPECT_EQ(detail()->getSelectedIndex(0), c.index);
    OdDbObjectIdArray ids;
    detail()->getSelectedIds(0, ids);
    EXPECT_EQ(ids.size(), c.rows.size());
  }
  // Categories run from 0 to 9, so -1 and 10 lie just outside either end, and -1 is the answer for
  // both.
  EXPECT_EQ(detail()->getSelectedIndex(-1), -1);
  EXPECT_EQ(detail()->getSelectedIndex(10), -1);

  // The coordinate-system list's fixed rows carry no record.
  OdDbSymbolTablePtr systems = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
  OdDbSymbolTableRecordPtr ucs = CreateCategoryRecord(3);
  // The record is named before it is added, because a symbol table files its records by name.
  ucs->setName(u"Site");
  systems->add(ucs);
  model->setCategory(3);
  // Although everything in the list is selected, one id comes back, that of Site: rows without a
  // record contribute nothing, not even a null id.
  detail()->selectAll(3);
  OdDbObjectIdArray ids;
  detail()->getSelectedIds(3, ids);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], ucs->objectId());

  // Selecting all but one, and inverting.
  model->setCategory(0);
  const OdDbObjectId current = db->getCLAYER();
  // Of the three layers two end up selected and the current one does not. Inverting then turns
  // this around, leaving exactly the current layer, so the second check depends on the first
  // state.
  detail()->selectAllExcept(0, current);
  EXPECT_EQ(layers->GetSelectedCount(), 2u);
  EXPECT_FALSE(layers->GetItemState(FindItemByObjectId(layers, current), LVIS_SELECTED));
  detail()->invertSelection(0);
  EXPECT_EQ(layers->GetSelectedCount(), 1u);
  EXPECT_TRUE(layers->GetItemState(FindItemByObjectId(layers, current), LVIS_SELECTED));
}

// The frame hears only of the change between no selection and some selection. Selecting a second
// row adds no message, so two selections and a clearing give one message with 1 and one with 0.
TEST_F(DetailPane, SelectionAnnouncementsToTheFrame) {
  addBlock(db, u"Door");
  addBlock(db, u"Window");
  OdDbXRefManExt::addNewXRefDefBlock(db, u"site.dwg", u"Site", false);
  OdDbXRefManExt::addNewXRefDefBlock(db, u"road.dwg", u"Road", false);
  addLayer(db, u"Walls");
  struct Case {
    int category;
    // Zero marks a category that announces nothing, as layers do; the expected record is then
    // empty.
    UINT message;
  } cases[] = {{6, WM_BLOCKSELCHANGE}, {8, WM_XREFSELCHANGE}, {5, WM_LAYOUTSELCHANGE}, {0, 0}};
  for (const Case& c : cases) {
    open(c.category);
    detail()->showCategoryList(true);  // the frame's first refresh
    OEXP_CListCtrl* list = detail()->getCategoryList(c.category);
    // Two rows are needed, since the point is that the second selection stays silent.
    ASSERT_GE(list->GetItemCount(), 2) << c.category;
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    select(list, {});
    using Told = std::vector<std::pair<UINT, LPARAM>>;
    EXPECT_EQ(frame->announcements, c.message ? (Told{{c.message, 1}, {c.message, 0}}) : Told{}) << c.category;
  }
}

TEST_F(DetailPane, ContextMenuByCategory) {
  addBlock(db, u"Door");
  struct Case {
    int category;
    std::vector<UINT> appended;
    std::vector<std::pair<UINT, int>> texts;  // command, its text's number
  } cases[] = {
      {0, {1158, 0, 1159, 1160, 1157, 1153, 0, 1154, 1155, 1156, 0, 1161}, {{1158, 2717}, {1153, 2713}, {1161, 2721}}},
      {6, {}, {{9527, 10170}}},
      {7, {0, 1143}, {{1143, 10130}}},
      {8, {0, 1149, 1150, 1151, 1152}, {{9529, 10073}, {9527, 10170}, {1149, 10175}, {1152, 10174}}},
      {1, {}, {}},
  };
  for (const Case& c : cases) {
    open(c.category);
    // The answer is queued before the right click because the menu is put up and answered within
    // the notification. Zero stands for a menu closed without a choice.
    ui::menuPushAnswer(0);
    notify(detail()->getCategoryList(c.category), NM_RCLICK);
    const std::vector<PanesHost::MenuItem>& items = frame->menu;
    ASSERT_GE(items.size(), 7u);
    EXPECT_EQ(items[0].text, std::u16string(ExplorerText(2711).c_str()));
    if (c.category != 8) EXPECT_EQ(items[6].text, std::u16string(ExplorerText(2722).c_str()));
    // Two texts that both failed to load would compare equal, so the comparisons above count only
    // if the resource text is not empty.
    EXPECT_FALSE(ExplorerText(2722).isEmpty());
    std::vector<UINT> tail;
    // Only the end of the menu is compared, as many entries as the case appends. For category 7
    // these are the last two, 0 and 1143.
    for (size_t i = items.size() - c.appended.size(); i < items.size(); ++i) tail.push_back(items[i].id);
    EXPECT_EQ(tail, c.appended) << c.category;
    for (const auto& [id, text] : c.texts) {
      auto it = std::find_if(items.begin(), items.end(), [&](const PanesHost::MenuItem& item) { return item.id == id; });
      // Has to stop the test here: the iterator is dereferenced on the next line.
      ASSERT_NE(it, items.end()) << id;
      EXPECT_EQ(it->text, std::u16string(ExplorerText(text).c_str())) << c.category << " " << id;
      EXPECT_FALSE(ExplorerText(text).isEmpty()) << text;
    }
  }
  // A chosen command goes to the frame.
  open(0);
  ui::menuPushAnswer(1158);
  notify(detail()->getCategoryList(0), NM_RCLICK);
  // Messages are run before the check so that a command posted to the frame has arrived.
  pump();
  EXPECT_EQ(frame->commands, (std::vector<UINT>{1158}));
}

TEST_F(DetailPane, CtrlDragOfLayersOntoAnotherDrawingMovesAllButTheCurrentLayer) {
  // With Control the layers move, without it they are copied. Both passes make their own source
  // and target, so layers left by the first cannot satisfy the second.
  for (bool ctrl : {true, false}) {
    OdDbDatabase* source = newDrawing()->database();
    const OdDbObjectId walls = addLayer(source, u"Walls");
    addLayer(source, u"Doors");
    // Walls is both dragged and current. A drawing cannot lose its current layer, so even the move
    // leaves Walls in the source while Doors goes.
    source->setCLAYER(walls);
    OdDbDatabase* target = newDrawing()->database();
    open(0, source);
    OEXP_CListCtrl* layers = detail()->getCategoryList(0);
    select(layers, {rowNamed(layers, u"Walls"), rowNamed(layers, u"Doors")});
    ui::clearImageDragLog();
    notify(layers, LVN_BEGINDRAG, rowNamed(layers, u"Walls"));
    ASSERT_TRUE(detail()->isDragging());
    EXPECT_TRUE(ui::imageDragging());
    HTREEITEM targetNode = nullptr;
    // The node is found by its database rather than by position, because the tree also lists the
    // drawings made before.
    for (const auto& entry : tree()->drawings())
      if (entry.database == target) targetNode = entry.item;
    ASSERT_NE(targetNode, nullptr);
    const CPoint over = overNode(targetNode);
    // A move without a release, so that the highlight can be seen while the drag is still on; the
    // drop below clears it.
    detail()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(tree()->tree().GetDropHilightItem(), targetNode);
    dragTo(over, ctrl ? MK_CONTROL : 0);
    EXPECT_FALSE(detail()->isDragging());
    EXPECT_FALSE(ui::imageDragging());
    EXPECT_EQ(tree()->tree().GetDropHilightItem(), nullptr);
    // The ids gathered for the drag must not outlive a completed drop.
    EXPECT_TRUE(model->dragTransferBuffer().ids.isEmpty());
    EXPECT_TRUE(hasLayer(target, u"Walls")) << ctrl;
    EXPECT_TRUE(hasLayer(target, u"Doors")) << ctrl;
    EXPECT_TRUE(hasLayer(source, u"Walls")) << ctrl;  // current: it stays
    EXPECT_EQ(hasLayer(source, u"Doors"), !ctrl);
  }
}

TEST_F(DetailPane, DropOutsideTheTreeCopiesNothing) {
  OdDbDatabase* source = db;
  addLayer(source, u"Walls");
  OdDbDatabase* target = newDrawing()->database();
  open(0, source);
  OEXP_CListCtrl* layers = detail()->getCategoryList(0);
  select(layers, {rowNamed(layers, u"Walls")});
  notify(layers, LVN_BEGINDRAG, rowNamed(layers, u"Walls"));
  // Over the other drawing's node, then back over the list: the node loses its highlight.
  HTREEITEM node = rootOf(101);
  ASSERT_NE(node, nullptr);
  const CPoint over = overNode(node);
  detail()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
  EXPECT_TRUE(tree()->tree().GetItemState(node, TVIS_DROPHILITED) & TVIS_DROPHILITED);
  // This point lies in the view's own area. Leaving the tree has to take the highlight off both as
  // the tree's drop target and as the state of the node itself.
  detail()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 200));
  EXPECT_EQ(tree()->tree().GetDropHilightItem(), nullptr);
  EXPECT_FALSE(tree()->tree().GetItemState(node, TVIS_DROPHILITED) & TVIS_DROPHILITED);
  // Control is held, which over a drawing would mean a move. Walls must nevertheless stay in the
  // source, so nothing is removed unless it was dropped somewhere.
  dragTo(CPoint(300, 200), MK_CONTROL);  // released over the list itself
  EXPECT_FALSE(detail()->isDragging());
  EXPECT_FALSE(ui::imageDragging());
  EXPECT_EQ(model->dragTransferBuffer().ids.size(), 1u);  // kept: nothing was dropped
  EXPECT_FALSE(hasLayer(target, u"Walls"));
  EXPECT_TRUE(hasLayer(source, u"Walls"));
}

TEST_F(DetailPane, DragImageOfBlocks) {
  addBlock(db, u"Door");
  addBlock(db, u"Window");
  open(6);
  detail()->showCategoryList(true);
  OEXP_CListCtrl* blocks = detail()->getCategoryList(6);
  struct Case {
    std::initializer_list<int> rows;
    // One dragged block gives an image of 36 pixels, several give one of 16. The list holds a
    // single image either way, not one for each row.
    int size;
  } cases[] = {{{0}, 36}, {{0, 1}, 16}};
  for (const Case& c : cases) {
    select(blocks, c.rows);
    notify(blocks, LVN_BEGINDRAG, 0);
    // Read while the drag is under way; the release at the end of the loop finishes it before the
    // next case begins another.
    auto images = ui::imageList(detail()->dragImages().GetSafeHandle());
    ASSERT_TRUE(images);
    EXPECT_EQ(images->cx, c.size);
    EXPECT_EQ(images->cy, c.size);
    EXPECT_EQ(images->images.size(), 1u);
    dragTo(CPoint(300, 200), 0);
  }
}

}  // namespace

namespace {

TEST_F(DetailPane, HelpTopicOfEachCategory) {
  // This library exports its own count and data of the help calls made, which is how the test
  // learns the topic without a help window.
  HMODULE hhctrl = LoadLibraryW(u"" ORVA_BIN_DIR "/hhctrl.ocx");
  ASSERT_NE(hhctrl, nullptr);
  auto count = reinterpret_cast<size_t (*)()>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_Count")));
  auto data = reinterpret_cast<DWORD_PTR (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(hhctrl, "HtmlHelp_Data")));
  ASSERT_TRUE(count && data);
  open(0);
  const std::pair<int, DWORD_PTR> topics[] = {{0, 110}, {1, 129}, {2, 128}, {3, 130}, {4, 131}, {5, 132},
                                              {6, 127}, {7, 136}, {8, 207}, {-1, 132}};
  for (const auto& [category, topic] : topics) {
    model->setCategory(category);
    // Counted after the category is set, so that only the help call itself may raise it. The old
    // count is also the index of the new call: with 3 calls recorded, the next one is number 3
    // counting from zero.
    const size_t before = count();
    detail()->showHelp();
    ASSERT_EQ(count(), before + 1) << category;
    EXPECT_EQ(data(before), topic) << category;
  }
  // Gives back the reference taken by LoadLibraryW above.
  FreeLibrary(hhctrl);
}

}  // namespace

namespace {

// The user's own drag: a press on a row of the list and a move with the button held start it; the moves
// and the release then reach the view, which holds the capture.
TEST_F(DetailPane, MouseDragOfALayerOntoTheTree) {
  // A release on a category node serves its drawing as well as one on the drawing node. Empty tree
  // space takes nothing, and although Control is held there the source keeps its layer.
  struct Case {
    const char* where;
    bool ctrl;
    bool copied, keptInSource;
  } cases[] = {{"category node", true, true, false}, {"drawing node", false, true, true}, {"empty tree", true, false, true}};
  for (const Case& c : cases) {
    OdDbDatabase* source = newDrawing()->database();
    addLayer(source, u"Walls");
    OdDbDatabase* target = newDrawing()->database();
    open(0, source);
    OEXP_CListCtrl* layers = detail()->getCategoryList(0);
    const int row = rowNamed(layers, u"Walls");
    CRect cell;
    ASSERT_TRUE(layers->GetItemRect(row, &cell, LVIR_LABEL));
    const CPoint press = cell.CenterPoint();
    layers->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // Ten pixels each way is meant to exceed the distance at which a list takes a press for a
    // drag, so the list itself sends the notification that other tests forge.
    layers->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 10, press.y + 10));
    ASSERT_TRUE(detail()->isDragging()) << c.where;
    // The capture must be with the view and not with the list that was pressed, since the
    // remaining moves and the release are sent to the view.
    EXPECT_EQ(GetCapture(), detail()->m_hWnd);
    HTREEITEM node = nullptr;
    for (const auto& entry : tree()->drawings())
      if (entry.database == target) node = entry.item;
    ASSERT_NE(node, nullptr);
    CPoint over;
    if (std::string(c.where) == "category node") {
      // The child of a collapsed node has no rectangle, so the drawing node is opened before the
      // position is asked for.
      tree()->tree().Expand(node, TVE_EXPAND);
      over = overNode(categoryNode(node, 0));
    } else if (std::string(c.where) == "drawing node") {
      over = overNode(node);
    } else {
      CRect client;
      tree()->tree().GetClientRect(&client);
      // Five pixels in from the lower right corner, away from the rows at the top, then converted
      // to the view's coordinates as for a node.
      over = CPoint(client.right - 5, client.bottom - 5);
      tree()->tree().ClientToScreen(&over);
      detail()->ScreenToClient(&over);
    }
    dragTo(over, c.ctrl ? MK_CONTROL : 0);
    EXPECT_FALSE(detail()->isDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(hasLayer(target, u"Walls"), c.copied) << c.where;
    EXPECT_EQ(hasLayer(source, u"Walls"), c.keptInSource) << c.where;
    EXPECT_TRUE(model->dragTransferBuffer().ids.isEmpty()) << c.where;  // a drop on the tree empties it
  }
}

}  // namespace

namespace {

TEST_F(DetailPane, RecordEditorStartsTheEdits) {
  addLayer(db, u"Walls");
  open(2);
  // A new record: its category becomes current and its name is edited.
  const OdDbObjectId doors = addLayer(db, u"Doors");
  // The pane shows category 2 at this point, so the call has to bring up the layer list before it
  // can edit the name there.
  detail()->showNewRecord(doors);
  EXPECT_EQ(model->getCategory(), 0);
  OEXP_CListCtrl* layers = detail()->getCategoryList(0);
  ASSERT_NE(layers->GetEditControl(), nullptr);
  EXPECT_EQ(layers->GetSelectionMark(), rowNamed(layers, u"Doors"));
  // Escape abandons the edit. The control must be gone and no message box may have appeared, since
  // keeping the given name is no error.
  layers->GetEditControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_EQ(layers->GetEditControl(), nullptr);
  EXPECT_TRUE(win::msgBoxLog().empty());

  // The description of the first selected layer, column 12 of the model-space list.
  select(layers, {rowNamed(layers, u"Walls")});
  detail()->editDescription(0);
  // The description is edited in a child control of the list with its own number, not in the
  // list's label editor used for names.
  CWnd* edit = layers->GetDlgItem(2422);
  ASSERT_NE(edit, nullptr);
  CRect cell, box;
  layers->GetSubItemRect(rowNamed(layers, u"Walls"), 12, LVIR_BOUNDS, cell);  // the column scrolled into view
  edit->GetWindowRect(&box);
  layers->ScreenToClient(&box);
  // The box need not sit exactly on the cell's edge: its left side may be up to nine pixels
  // inside, but not before the cell.
  EXPECT_TRUE(box.left >= cell.left && box.left < cell.left + 10) << box.left << " " << cell.left;
  detail()->editDescription(2);  // not a layer category: nothing
  select(layers, {});
  detail()->startRename(0);  // no selection: nothing to rename
}

TEST_F(DetailPane, ThumbnailDisplaysFollowTheModel) {
  addBlock(db, u"Door");
  open(6);
  auto* blocks = static_cast<OEXP_CBlockListCtrl*>(detail()->getCategoryList(6));
  auto* references = static_cast<OEXP_CExternalReferencesListCtrl*>(detail()->getCategoryList(8));
  // At creation: blocks as thumbnails, references as details without tool tips.
  EXPECT_EQ(blocks->GetStyle() & LVS_TYPEMASK, UINT(LVS_ICON));
  EXPECT_EQ(references->GetStyle() & LVS_TYPEMASK, UINT(LVS_REPORT));
  EXPECT_FALSE(ui::toolTipsEnabled(references->m_hWnd));

  // Pixels go by the size number, 36 for each step from 72 at size 1: 108 at 2 and 144 at 3. The
  // mode changes only the list style, so details keep the same image width as thumbnails.
  struct Case {
    bool blocksList;
    int mode, size;
    UINT style;
    int pixels;
  } cases[] = {{true, 0, 2, LVS_ICON, 108}, {true, 1, 2, LVS_REPORT, 108}, {true, 1, 3, LVS_REPORT, 144},
               {false, 0, 1, LVS_ICON, 72}, {false, 1, 1, LVS_REPORT, 72}};
  for (const Case& c : cases) {
    // The cast gives both branches one type; the two list classes are otherwise unrelated pointers
    // to the conditional operator.
    CListCtrl* list = c.blocksList ? static_cast<CListCtrl*>(blocks) : references;
    if (c.blocksList) model->setBlocksDisplay(c.mode, c.size);
    else model->setReferencesDisplay(c.mode, c.size);
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, c.style) << c.blocksList << c.mode << c.size;
    EXPECT_EQ(c.blocksList ? blocks->m_thumbnailWidth : references->m_previewWidth, c.pixels);
    CImageList* normal = list->GetImageList(LVSIL_NORMAL);
    auto images = ui::imageList(normal ? normal->GetSafeHandle() : nullptr);
    ASSERT_TRUE(images);
    EXPECT_EQ(images->cx, c.pixels);
    // Tool tips belong to the thumbnail mode of the references, mode 0, and go off again with
    // details.
    if (!c.blocksList) EXPECT_EQ(ui::toolTipsEnabled(references->m_hWnd), c.mode == 0);
  }
}

// A list made when its category is first shown looks and answers as the one made with the view: the
// widths kept for it, its columns, rows, styles and place, and the pane's picture.
TEST_F(DetailPane, EachListShownTheFirstTimeIsTheListMadeWithTheView) {
  addLayer(db, u"Walls");
  addBlock(db, u"Door");
  // Snapshots are written to the test's own directory. The variable is removed at the end so that
  // later tests do not take them too.
  setenv("ORVA_UI_SNAPSHOTS", dir.string().c_str(), 1);
  struct Seen {
    DWORD style = 0, exStyle = 0;
    CRect rect;
    bool visible = false;
    std::vector<int> widths;
    std::vector<std::u16string> cells;
    std::vector<UINT> states;
    // Compares every member, so a field added to the structure becomes part of the check by
    // itself.
    bool operator==(const Seen&) const = default;
  };
  // A null list gives an empty record. Two of these would be equal, which is why the widths are
  // later required not to be empty.
  auto see = [](CListCtrl* list) {
    Seen seen;
    if (!list) return seen;
    seen.style = list->GetStyle();
    seen.exStyle = list->GetExtendedStyle();
    list->GetWindowRect(&seen.rect);
    seen.visible = list->IsWindowVisible() != FALSE;
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    while (list->GetColumn(static_cast<int>(seen.widths.size()), &column)) seen.widths.push_back(column.cx);
    const int columns = static_cast<int>(seen.widths.size());
    for (int row = 0; row < list->GetItemCount(); ++row) {
      // The mask asks for all state bits, so focus and state images count along with the
      // selection.
      seen.states.push_back(list->GetItemState(row, 0xFFFF));
      for (int col = 0; col < columns; ++col) seen.cells.emplace_back(list->GetItemText(row, col));
    }
    return seen;
  };
  auto picture = [&](const std::string& name) {
    // The pane alone: the tree's selection follows the way the category was reached.
    EXPECT_TRUE(ui::transcript::snapshot(detail()->m_hWnd, name));
    std::ifstream in(ui::transcript::snapshotPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Counts the list controls that are direct children of the view, visible or not, the summary
  // among them. This shows whether a list was made too early.
  auto lists = [&] {
    int count = 0;
    for (CWnd* child = detail()->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
      count += dynamic_cast<CListCtrl*>(child) != nullptr;
    return count;
  };
  // The sheet's layers (9) are shown while a sheet is current.
  auto space = [&](int category) { ASSERT_EQ(layouts()->setCurrentLayout(db, category == 9 ? u"Layout1" : u"Model"), eOk); };
  // Widths kept by each list as it goes with its view.
  for (int category = 0; category < 10; ++category) {
    space(category);
    open(category);
    CListCtrl* list = detail()->getCategoryList(category);
    ASSERT_NE(list, nullptr);
    // A width of its own for each category, 63 for category 3, so that widths stored under the
    // wrong list would show. Closing then destroys the list, which is when they are kept.
    list->SetColumnWidth(0, 60 + category);
    close();
  }
  for (int category = 0; category < 10; ++category) {
    SCOPED_TRACE(category);
    space(category);
    open(category);
    // The blocks list fills when its window shows, as the explorer frame tells it.
    if (category == 6) model->notifyCurrentChanged(true);
    // Taken from a view opened directly on the category; it is the pattern for the list reached
    // through the model below.
    const Seen made = see(detail()->getCategoryList(category));
    const std::string madePicture = picture("made-" + std::to_string(category));

    open(-1);
    EXPECT_EQ(lists(), 1) << "only the summary is made with the view on a drawing";
    model->setCategory(category);
    EXPECT_EQ(model->getCategory(), category);
    const Seen shown = see(detail()->getCategoryList(category));
    // The summary and the one list just asked for; no other category may have been made along the
    // way.
    EXPECT_EQ(lists(), 2);
    EXPECT_TRUE(shown == made);
    ASSERT_FALSE(shown.widths.empty());
    // Layouts and blocks keep no widths.
    if (category != 5 && category != 6) EXPECT_EQ(shown.widths[0], 60 + category);
    EXPECT_TRUE(shown.visible);
    EXPECT_TRUE(picture("shown-" + std::to_string(category)) == madePicture) << "the pictures differ";
  }
  // Returns the drawing to model space, since the last category need not have left it in the state
  // the test began with.
  space(0);
  unsetenv("ORVA_UI_SNAPSHOTS");
}

}  // namespace
