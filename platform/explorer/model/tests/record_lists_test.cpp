// The dimension-style, block, layout, reference and summary lists in a host started in the test's
// process: the rows each shows of a drawing, the edits and refusals, sorting, the pictures and the
// notifications that keep them in step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "record_editor_stub.h"
#include "BlockListCtrl.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbXRefMan.h"
#include "DbSymbolTable.h"
#include "DimStyleListCtrl.h"
#include "ExternalReferencesListCtrl.h"
#include "HostScript.h"
#include "LayoutListCtrl.h"
#include "SummaryListCtrl.h"
#include "ExplorerCategoryTable.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvPreferenceKey.h"
#include "sds.h"
#include "ui/bitmap.h"
#include "ui/script.h"
#include "ui/tooltips.h"
#include "win/text.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace {

// The detail view's selection as the lists ask for it: the shown list's selected rows.
class Selection final : public RecordEditorStub {
public:
  // Borrowed from the fixture and null until show() sets it. The methods below use it unchecked,
  // so nothing may ask for the selection before a list is shown.
  CListCtrl* list = nullptr;
  void getSelectedId(OdDbObjectId& id, int) override {
    // The first selected row in list order stands for the selection, and a null id means nothing
    // is selected. The category argument is ignored, since one list is shown at a time.
    OdDbObjectIdArray ids;
    getSelectedIds(0, ids);
    id = ids.isEmpty() ? OdDbObjectId() : ids[0];
  }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override {
    ids.clear();
    // Starting at -1 includes row 0 in the search, and GetNextItem answers -1 after the last
    // selected row. A selected row without a record, such as the overrides row of a dimension
    // style, adds a null id.
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
      ids.append(RecordIdOfRow(list, row));
  }
  int getSelectedIndex(int) override { return list->GetNextItem(-1, LVNI_SELECTED); }
};

class RecordLists : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of tests that run at the same time
    // apart.
    dir = std::filesystem::temp_directory_path() /
          ("explorer_records_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The registry path is set before the host starts, so settings go to a file of this test. Sort
    // states saved by one test therefore do not reach another, while a list shown twice in one
    // test does find them.
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options));
    resources = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(resources, nullptr);
    // The database belongs to the host's current document. The fixture just borrows it, so the
    // pointer is of no use once the host has been stopped.
    db = curDoc()->database();
    model = std::make_unique<COrvaExplorerModel>(nullptr, getSysvarManagerInterface(nullptr), nullptr);
    model->setRecordEditor(&selection);
    // The lists are children of this window. The helpers below send their notifications to it, as
    // a list view does with its parent.
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 900, 400, nullptr, nullptr));
    // Messages and scripted answers left by the start are dropped, so a test can compare the whole
    // log with what it expects.
    win::msgBoxClear();
    ui::script::clear();
  }
  void TearDown() override {
    // The list goes before its parent window and before the model, because its context holds a
    // plain pointer to the model. The checks let this run after a SetUp that stopped at a failed
    // ASSERT, when list or host may not exist.
    if (list && list->m_hWnd) list->DestroyWindow();
    list.reset();
    owner.DestroyWindow();
    model.reset();
    ui::script::clear();
    win::msgBoxClear();
    if (ovhost::isRunning()) ovhost::stop();
    // The registry is turned away from the folder before the folder is removed. The error code
    // keeps a failed removal from throwing.
    win::registrySetPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The list of the category over the drawing, as the detail view makes it.
  template <class List>
  List* show(int category, DWORD style = LVS_REPORT | LVS_OWNERDRAWFIXED) {
    // The window of the previous list is destroyed first. The object itself goes when the new one
    // is stored below, so a pointer from an earlier show() must not be used after the next call.
    if (list && list->m_hWnd) list->DestroyWindow();
    auto made = std::make_unique<List>();
    List* shown = made.get();
    list = std::move(made);
    // The context is filled before the window is created and before the database is set, so the
    // list has its model and resources from its first message on.
    list->context.model = model.get();
    list->context.sysvarManager = getSysvarManagerInterface(nullptr);
    list->context.resources = resources;
    EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_EDITLABELS | LVS_SHOWSELALWAYS | style, CRect(0, 0, 900, 400), &owner, 1001));
    // The selection follows the new list before the model and the list are told of the category.
    // Rows are then filled by setDatabase.
    selection.list = list.get();
    model->setCategoryAndDatabase(category, db);
    list->setDatabase(db, true);
    return shown;
  }
  std::vector<std::u16string> texts(int col = 0) const {
    std::vector<std::u16string> all;
    for (int row = 0; row < list->GetItemCount(); ++row) all.push_back(std::u16string(list->GetItemText(row, col)));
    return all;
  }
  std::vector<std::u16string> messages() const {
    std::vector<std::u16string> all;
    for (const auto& box : win::msgBoxLog()) all.push_back(box.text);
    return all;
  }
  // Answers -1 when the record has no row, which the tests use to see that a deleted record has
  // left the list.
  int rowOf(const OdDbObjectId& id) const { return FindItemByObjectId(list.get(), id); }
  void select(std::initializer_list<int> rows) {
    // Rows selected earlier are cleared first, so the selection is exactly the rows given; an
    // empty list selects nothing.
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Plays the end of a label edit without opening an edit box. Null text means the edit was
  // cancelled, as in a real list view. SendMessage returns after the handling is done, so the
  // local structure lives long enough and the result can be checked at once.
  void endEdit(int row, int sub, const char16_t* text) {
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.iItem = row;
    info.item.iSubItem = sub;
    info.item.pszText = const_cast<char16_t*>(text);
    owner.SendMessage(WM_NOTIFY, list->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
  }
  LRESULT beginEdit(int row) {
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.code = LVN_BEGINLABELEDITW;
    info.item.iItem = row;
    // For this notification a nonzero answer forbids the edit, so 1 means refused and 0 means the
    // name may be edited.
    return owner.SendMessage(WM_NOTIFY, list->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
  }
  void clickHeader(int column) {
    NMLISTVIEW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.code = LVN_COLUMNCLICK;
    info.iSubItem = column;
    owner.SendMessage(WM_NOTIFY, list->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
  }
  // Reading is not passive: in a list that makes its thumbnails on demand, asking for a row's
  // picture can create it.
  int rowImage(int row) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list->GetItem(&item);
    return item.iImage;
  }
  void fillAllRows() {
    // Columns such as the reference count are brought up to date by updateRecordRow, so tests call
    // this before they read them.
    for (int row = 0; row < list->GetItemCount(); ++row) list->updateRecordRow(row, RecordIdOfRow(list.get(), row));
  }
  void setShortVariable(const char16_t* name, int value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = short(value);
    // An ASSERT in a helper ends the helper but not the test that called it; the test goes on with
    // the variable unset.
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM) << std::u16string(name).size();
  }

  OdDbObjectId addDimStyle(const char16_t* name) {
    // The table and the new record are closed when their pointers go out of scope, so the addition
    // is finished when the caller gets the id.
    OdDbSymbolTablePtr table = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(name);
    return table->add(style);
  }
  // A block of one line from the origin to (size, size).
  OdDbObjectId addBlock(const char16_t* name, double size = 10) {
    // The block is added to the table first, which gives it its id, and gets its line while still
    // open. The line gives thumbnails something to draw.
    OdDbSymbolTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    const OdDbObjectId id = table->add(block);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(size, size, 0));
    block->appendOdDbEntity(line);
    return id;
  }
  // Appends a reference to the first block into the second one. The id lets a test erase that
  // single reference later.
  OdDbObjectId insert(const OdDbObjectId& block, const OdDbObjectId& into) {
    OdDbBlockTableRecordPtr space = into.safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    return space->appendOdDbEntity(reference);
  }

  std::filesystem::path dir;
  HINSTANCE resources = nullptr;
  OdDbDatabase* db = nullptr;
  std::unique_ptr<COrvaExplorerModel> model;
  Selection selection;
  CWnd owner;
  std::unique_ptr<OEXP_CListCtrl> list;
};

// ---------------------------------------------------------------- dimension styles

class DimStyleList : public RecordLists {
protected:
  void SetUp() override {
    RecordLists::SetUp();
    alpha = addDimStyle(u"Alpha");
    beta = addDimStyle(u"Beta");
    // The digit after '$' tells the kind of a child style: 0 is shown as Linear, 7 as Leader and 3
    // as Diameter. The part before it names the parent, here Alpha.
    leader = addDimStyle(u"Alpha$7");  // before the linear child: children come in table order
    linear = addDimStyle(u"Alpha$0");
    addDimStyle(u"Ghost$2");  // no parent: a style of its own
    temporary = addDimStyle(u"dddimSTYLETMP");
    // The style's values are put into the drawing and the style is made current before one value
    // is changed. In the other order, copying the style's data would wipe out the override and its
    // row would not appear.
    db->setDimstyleData(alpha);
    db->setDIMSTYLE(alpha);
    db->setDIMSCALE(2.5);  // the drawing overrides Alpha
    styles = show<OEXP_CDimStyleListCtrl>(7);
    win::msgBoxClear();
  }
  OdDbObjectId alpha, beta, leader, linear, temporary;
  OEXP_CDimStyleListCtrl* styles = nullptr;
};

TEST_F(DimStyleList, TopLevelStylesSortedEachWithItsOverridesAndChildren) {
  // Top-level names are sorted; under Alpha come its overrides row and then its children, in table
  // order and without the parent's name. Ghost$2 stays at top level because no style is called
  // Ghost.
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Alpha", u"     <Style Overrides>", u"     Leader", u"     Linear", u"Beta",
                                                   u"Ghost$2", u"Standard"}));
  // The overrides row stands for no record, so its id is null. It can be addressed by its row
  // number but not through an id of its own.
  EXPECT_EQ(RecordIdOfRow(list.get(), 1), OdDbObjectId());
  EXPECT_EQ(RecordIdOfRow(list.get(), 2), leader);
  // The branches: continuing, then the last under its style; top-level rows have none.
  std::vector<int> branches;
  for (int row = 0; row < list->GetItemCount(); ++row) branches.push_back(styles->branchPicture(row));
  // -1 is no branch, 0 a branch that continues and 1 the last one. Rows 1 and 2 have further rows
  // under Alpha, while row 3 closes the group.
  EXPECT_EQ(branches, (std::vector<int>{-1, 0, 0, 1, -1, -1, -1}));
  EXPECT_EQ(rowImage(0), 0);  // the current style's mark
  list->RedrawWindow();
  // Without overrides the row goes; the children stay under their parent whatever the direction. The
  // temporary style is left out by its exact name only.
  OdDbDimStyleTableRecordPtr(temporary.safeOpenObject(OdDb::kForWrite))->setName(u"DDDIMSTYLETMP");
  // 1.0 is the scale Alpha itself has, so nothing differs from the style any more and the
  // overrides row disappears.
  db->setDIMSCALE(1.0);
  // The first click turns the top-level styles to descending order. Leader still comes before
  // Linear, as the children are not sorted.
  clickHeader(0);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Standard", u"Ghost$2", u"DDDIMSTYLETMP", u"Beta", u"Alpha", u"     Leader",
                                                   u"     Linear"}));
  clickHeader(1);  // the Edit header changes nothing
  EXPECT_EQ(texts()[0], u"Standard");
  int column = -1, type = -1;
  ASSERT_TRUE(LoadSortState(u"Explorer\\DimStyles", column, type));
  // Here 0 is stored while the rows are descending. The reference list stores 0 after a click that
  // sorts ascending, so the number cannot be read the same way for both lists.
  EXPECT_EQ(type, 0);
  // A new style is listed at once.
  addDimStyle(u"Beta$3");
  // Beta is at row 3 after Standard, Ghost$2 and DDDIMSTYLETMP, so its new child lands at row 4
  // without the list being filled by hand.
  EXPECT_EQ(texts()[4], u"     Diameter");
}

TEST_F(DimStyleList, DeletingTheOverridesRowPutsTheStyleBackAndParentsStay) {
  // Row 1 is the overrides row. Deleting it erases no record: the drawing's value goes back from
  // 2.5 to the style's 1.0, and the Leader row moves up to take its place.
  select({1});
  styles->deleteSelected();
  EXPECT_DOUBLE_EQ(db->getDIMSCALE(), 1.0);
  EXPECT_EQ(texts()[1], u"     Leader");
  EXPECT_TRUE(messages().empty());
  // A style with children is refused; a child itself may go.
  EXPECT_FALSE(styles->canDelete(alpha));
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"A dimension style that has child styles cannot be deleted."});
  EXPECT_TRUE(styles->canDelete(leader));
  EXPECT_TRUE(styles->canDelete(beta));
}

TEST_F(DimStyleList, RenamesAreCheckedAndOnlyTopLevelNamesTakeThem) {
  struct Case {
    const char16_t* typed;
    const char16_t* told;
  } refused[] = {{u"Gamma$0", u"A name with '$' and a kind digit is kept for child styles."},
                 {u"Alpha", u"A record of that name already exists."},
                 {u"a<b", u"A name cannot contain any of these characters: <>/\\\":;?*|,=`"}};
  for (const Case& c : refused) {
    win::msgBoxClear();
    // The row is looked up again for each case, since an edit may reorder the list. After a
    // refusal the record must still be called Beta, which is checked after the loop.
    endEdit(rowOf(beta), 0, c.typed);
    EXPECT_EQ(messages(), std::vector<std::u16string>{c.told}) << std::u16string(c.typed).size();
  }
  EXPECT_EQ(OdDbDimStyleTableRecordPtr(beta.safeOpenObject())->getName(), OdString(u"Beta"));
  win::msgBoxClear();
  endEdit(rowOf(beta), 0, u"Gamma");
  EXPECT_EQ(OdDbDimStyleTableRecordPtr(beta.safeOpenObject())->getName(), OdString(u"Gamma"));
  EXPECT_NE(std::find(texts().begin(), texts().end(), u"Gamma"), texts().end());
  EXPECT_TRUE(messages().empty());
  // Children and the overrides row keep their names, and a release over them changes nothing.
  EXPECT_EQ(beginEdit(rowOf(leader)), 1);
  // The overrides row is given by number because it has no id to look up.
  EXPECT_EQ(beginEdit(1), 1);
  // Having children stops Alpha from being deleted but not from being renamed.
  EXPECT_EQ(beginEdit(rowOf(alpha)), 0);
  select({rowOf(leader)});
  // The click is answered with TRUE whether or not it changes the current style, so the check of
  // DIMSTYLE is what tells the two cases apart.
  EXPECT_TRUE(styles->onCellClick(rowOf(leader), 0));
  EXPECT_EQ(db->getDIMSTYLE(), alpha);
  // A release over a top-level name makes it current.
  model->setCategoryAndDatabase(7, db);
  select({rowOf(beta)});
  EXPECT_TRUE(styles->onCellClick(rowOf(beta), 0));
  EXPECT_EQ(db->getDIMSTYLE(), beta);
  // Picture 0 is the mark of the current style, so it has to move to Beta's row together with
  // DIMSTYLE.
  EXPECT_EQ(rowImage(rowOf(beta)), 0);
}

TEST_F(DimStyleList, WhileTheDialogDisplayIsOnNothingIsEditedHere) {
  setShortVariable(u"DIMDIALOGDISPLAY", 1);
  EXPECT_TRUE(styles->beginCellEdit(rowOf(beta), 1));
  EXPECT_FALSE(styles->canDelete(beta));
  // The press on the Edit column and the deletion are refused with one message apiece. The rename
  // below is refused too, yet the log must stay at two.
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0], u"Dimension styles are changed in the dimension style dialog while DIMDIALOGDISPLAY is 1.");
  EXPECT_EQ(beginEdit(rowOf(beta)), 1);  // silently
  EXPECT_EQ(messages().size(), 2u);
}

// ---------------------------------------------------------------- blocks

class BlockList : public RecordLists {
protected:
  // Sets up the counts the tests expect. Door is inserted four times, but one reference is erased
  // and one lies in the erased block Gone, so 2 are left. Frame has one insert, while "a" and "B"
  // have none.
  void SetUp() override {
    RecordLists::SetUp();
    door = addBlock(u"Door");
    frame = addBlock(u"Frame");
    gone = addBlock(u"Gone");
    lower = addBlock(u"a");
    upper = addBlock(u"B");
    addBlock(u"*U7");  // anonymous, not dynamic
    insert(door, db->getModelSpaceId());
    insert(door, frame);
    insert(door, gone);
    OdDbEntityPtr(insert(door, db->getModelSpaceId()).safeOpenObject(OdDb::kForWrite))->erase(true);
    // Gone is erased after the door was put into it, so a reference remains whose owner is erased.
    // It must not be counted, and Gone itself must not get a row.
    OdDbObjectPtr(gone.safeOpenObject(OdDb::kForWrite))->erase(true);
    insert(frame, db->getModelSpaceId());
    // The list is shown last and so starts with the finished drawing. Until a header is clicked,
    // its rows are in the order in which the blocks were added.
    blocks = show<OEXP_CBlockListCtrl>(6);
  }
  OdDbObjectId door, frame, gone, lower, upper;
  OEXP_CBlockListCtrl* blocks = nullptr;
};

TEST_F(BlockList, NamedBlocksWithTheirLiveReferencesAndBasePoints) {
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Door", u"Frame", u"a", u"B"}));
  fillAllRows();
  // Door: in model space and in Frame; not the erased insert nor the one in the erased block.
  EXPECT_EQ(texts(1), (std::vector<std::u16string>{u"2", u"1", u"0", u"0"}));
  EXPECT_EQ(texts(2)[0], u"0.0000,0.0000,0.0000");
  // A new reference is counted when the row is filled again.
  insert(frame, db->getModelSpaceId());
  blocks->updateRecordRow(rowOf(frame), frame);
  EXPECT_EQ(std::u16string(list->GetItemText(rowOf(frame), 1)), u"2");
}

// A row leaves its picture to the list until it is first shown: that first read (as a paint asks) answers
// the thumbnail it makes, so the paint that asked shows it; later reads make none again.
TEST_F(BlockList, TheFirstReadOfARowsPictureAnswersTheThumbnailItMakes) {
  ASSERT_EQ(list->GetItemCount(), 4);
  // Thumbnails are numbered as they are made, so reading the rows from the top gives row n picture
  // n.
  for (int row = 0; row < list->GetItemCount(); ++row) EXPECT_EQ(rowImage(row), row);
  EXPECT_EQ(blocks->m_thumbnails.GetImageCount(), 4);
  // A second read must answer the same index and leave the number of pictures at 4.
  EXPECT_EQ(rowImage(1), 1);
  EXPECT_EQ(blocks->m_thumbnails.GetImageCount(), 4);
}

TEST_F(BlockList, SortingIsCaseSensitiveStartsDescendingAndIsKept) {
  clickHeader(0);
  // Capitals sort before small letters by character code (B is 66, D 68, F 70, a 97), so
  // descending order puts "a" first. A comparison that ignored case would put Frame first.
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"a", u"Frame", u"Door", u"B"}));
  clickHeader(0);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"B", u"Door", u"Frame", u"a"}));
  clickHeader(1);  // references as the kit lists them, most first
  EXPECT_EQ(texts()[0], u"Door");
  // A row without a record compares as equal, so the sort does not try to open a null id.
  EXPECT_EQ(CompareBlockRows(door, OdDbObjectId(), 0), 0);
  // Attached again: the stored column and direction come back, and the next click reverses them.
  show<OEXP_CBlockListCtrl>(6);
  EXPECT_EQ(texts()[0], u"Door");
  clickHeader(1);
  EXPECT_EQ(texts().back(), u"Door");
}

TEST_F(BlockList, RenamesKeepTheTextAndBasePointsGoToEverySelectedBlock) {
  endEdit(rowOf(frame), 0, u"Big  Frame");
  EXPECT_EQ(OdDbBlockTableRecordPtr(frame.safeOpenObject())->getName(), OdString(u"Big  Frame"));
  EXPECT_EQ(std::u16string(list->GetItemText(rowOf(frame), 0)), u"Big  Frame");
  // A refused name shows one message and leaves the record as it was, so the name from the first
  // edit must still be there.
  endEdit(rowOf(frame), 0, u"Door");  // the drawing refuses a name taken
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(OdDbBlockTableRecordPtr(frame.safeOpenObject())->getName(), OdString(u"Big  Frame"));
  win::msgBoxClear();
  select({rowOf(door), rowOf(lower), rowOf(upper)});
  // One edit in Door's row is applied to the three selected blocks. Frame is not selected and has
  // to keep its origin.
  endEdit(rowOf(door), 2, u"1,2,3");
  for (const OdDbObjectId& id : {door, lower, upper})
    EXPECT_EQ(OdDbBlockTableRecordPtr(id.safeOpenObject())->origin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(OdDbBlockTableRecordPtr(frame.safeOpenObject())->origin(), OdGePoint3d::kOrigin);
  EXPECT_EQ(std::u16string(list->GetItemText(rowOf(door), 2)), u"1.0000,2.0000,3.0000");
  select({rowOf(frame)});
  // The text is no point, so it is refused with a message and the base point is not touched.
  endEdit(rowOf(frame), 2, u"nowhere");
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"The explorer cannot do this now."});
  EXPECT_EQ(OdDbBlockTableRecordPtr(frame.safeOpenObject())->origin(), OdGePoint3d::kOrigin);
  // Presses other than on the name are taken; every release is.
  EXPECT_FALSE(blocks->beginCellEdit(rowOf(door), 0));
  EXPECT_TRUE(blocks->beginCellEdit(rowOf(door), 1));
  EXPECT_TRUE(blocks->onCellClick(rowOf(door), 1));
}

// The rule judges a new name: one an old file gave and the user confirms unchanged says nothing.
TEST_F(BlockList, RenamesTheNameRuleForbidsAreRefusedButAnUnchangedNameSaysNothing) {
  // The name is set directly on the record, past the explorer's own check, which would refuse the
  // '='. The list is then shown again to take it up.
  OdDbBlockTableRecordPtr(upper.safeOpenObject(OdDb::kForWrite))->setName(u"B=1");
  blocks = show<OEXP_CBlockListCtrl>(6);
  const std::pair<OdDbObjectId, const char16_t*> cases[] = {
      {frame, u"Door|Frame"}, {frame, u"a<b"}, {frame, u" lead"}, {frame, u"x=y"}, {upper, u"B=1"}, {upper, u"b=1"}};
  for (const auto& [id, typed] : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(typed));
    // The name is read before the edit, as none of these cases may change it. It also decides the
    // expected message: typing exactly this name is silent, whereas "b=1" differs from "B=1" in
    // case and is judged like a new name.
    const OdString before = OdDbBlockTableRecordPtr(id.safeOpenObject())->getName();
    win::msgBoxClear();
    endEdit(rowOf(id), 0, typed);
    EXPECT_EQ(OdDbBlockTableRecordPtr(id.safeOpenObject())->getName(), before);
    EXPECT_EQ(std::u16string(list->GetItemText(rowOf(id), 0)), before.c_str());
    EXPECT_EQ(messages().size(), before == OdString(typed) ? 0u : 1u);
  }
}

TEST_F(BlockList, ThumbnailsAreTheRenderersPictureOfTheBlock) {
  blocks->m_thumbnailWidth = blocks->m_thumbnailHeight = 72;
  // The image list is made again for the new size, which drops pictures of the old size. Filling
  // the rows from the top then makes four new ones, and Frame in row 1 gets number 1.
  blocks->recreateImageList();
  fillAllRows();
  EXPECT_EQ(blocks->m_thumbnails.GetImageCount(), 4);
  EXPECT_EQ(rowImage(rowOf(frame)), 1);
  // The returned bitmap belongs to the caller. The block is kept open by the temporary pointer
  // until the call is over.
  std::unique_ptr<CBitmap> picture(
      RenderBlockListThumbnail(blocks, OdDbBlockTableRecordPtr(door.safeOpenObject()).get(), 72, 72));
  ASSERT_TRUE(picture);
  CDC memory;
  ASSERT_TRUE(memory.Attach(::CreateCompatibleDC(nullptr)));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 72;
  // The top row comes first, so the index 36 * 72 + 2 below means row 36, column 2.
  info.bmiHeader.biHeight = -72;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(72 * 72);
  ASSERT_EQ(GetDIBits(memory.m_hDC, *picture, 0, 72, pixels.data(), &info, DIB_RGB_COLORS), 72);
  // The line from the origin to (10, 10), zoomed to the picture: its ends at the lower left and upper right.
  int lit = 0;
  for (uint32_t p : pixels) lit += (p & 0xFFFFFF) != 0;
  // A diagonal across 72 rows lights about 72 pixels. The limit of 30 leaves room for margins and
  // for the way the line is drawn.
  EXPECT_GT(lit, 30);
  // Halfway up the picture the diagonal is near the middle column, so a point close to the left
  // edge must be background.
  EXPECT_EQ(pixels[size_t(36) * 72 + 2] & 0xFFFFFF, 0u);  // off the line: black
  // Thumbnails in icon view.
  list->ModifyStyle(LVS_TYPEMASK | LVS_OWNERDRAWFIXED, LVS_ICON);
  list->RedrawWindow();
}

// ---------------------------------------------------------------- layouts

class LayoutList : public RecordLists {
protected:
  void SetUp() override {
    RecordLists::SetUp();
    manager()->createLayout(db, u"Sheet A", &sheetA);
    manager()->createLayout(db, u"Sheet B", &sheetB);
    layouts = show<OEXP_CLayoutListCtrl>(5);
    // Creating layouts may leave entries in the log. Clearing it last lets notices() report just
    // what the test itself causes.
    ovhost::clearHostCommandLog();
  }
  OdDbLayoutManager* manager() { return oddbHostAppServices()->layoutManager(); }
  OdDbObjectId modelLayout() { return manager()->findLayoutNamed(db, u"Model"); }
  std::vector<int> notices() const {
    std::vector<int> codes;
    for (const auto& record : ovhost::hostCommandLog()) codes.push_back(record.command);
    return codes;
  }
  OdString layoutName(const OdDbObjectId& id) { return OdDbLayoutPtr(id.safeOpenObject())->getLayoutName(); }

  OdDbObjectId sheetA, sheetB;
  OEXP_CLayoutListCtrl* layouts = nullptr;
};

TEST_F(LayoutList, RenamesAreTrimmedCheckedAndNotified) {
  // Without this check a missing row would go on as -1, and the refusals below would say nothing
  // about the model layout.
  ASSERT_GE(rowOf(modelLayout()), 0);
  EXPECT_EQ(beginEdit(rowOf(modelLayout())), 1);
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"The model layout cannot be renamed."});
  win::msgBoxClear();
  EXPECT_EQ(beginEdit(rowOf(sheetA)), 0);
  // Null text is a cancelled edit: no message, no notice and no change. The two edits after it are
  // refused with a message apiece.
  endEdit(rowOf(sheetA), 0, nullptr);  // cancelled
  endEdit(rowOf(sheetA), 0, u"Sheet B");
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"A layout of that name already exists."});
  endEdit(rowOf(sheetA), 0, u"a<b");
  EXPECT_EQ(messages().size(), 2u);
  EXPECT_TRUE(notices().empty());  // neither a cancelled nor a refused edit is told
  win::msgBoxClear();
  // The check for a name already in use must leave out the layout itself, or changing the case of
  // its own name would be refused.
  endEdit(rowOf(sheetA), 0, u"sheet a");  // the layout's own name under another case
  EXPECT_EQ(layoutName(sheetA), OdString(u"sheet a"));
  // Leading and trailing blanks are dropped before the name is stored, so the row shows "Plan" as
  // well.
  endEdit(rowOf(sheetA), 0, u"  Plan  ");
  EXPECT_EQ(layoutName(sheetA), OdString(u"Plan"));
  EXPECT_EQ(std::u16string(list->GetItemText(rowOf(sheetA), 0)), u"Plan");
  EXPECT_TRUE(messages().empty());
  const std::vector<int> told = notices();
  // Two renames went through, to "sheet a" and to "Plan", so the code appears twice.
  EXPECT_EQ(std::count(told.begin(), told.end(), 4108), 2);
}

TEST_F(LayoutList, TheModelTheCurrentAndTheLastPaperLayoutStay) {
  manager()->setCurrentLayout(db, u"Sheet A");
  select({rowOf(modelLayout()), rowOf(sheetA), rowOf(sheetB)});
  // Refusing one row does not stop the others: the model layout and the current sheet give a
  // message apiece, and Sheet B is still deleted.
  layouts->deleteSelected();
  EXPECT_EQ(messages(), (std::vector<std::u16string>{u"The model layout cannot be deleted.", u"Sheet A is current and cannot be deleted."}));
  EXPECT_TRUE(sheetB.isErased());
  EXPECT_EQ(rowOf(sheetB), -1);
  // The count is taken once, and a deletion makes the list shorter. The loop therefore stops after
  // its first deletion instead of going on with old row numbers.
  const int rows = list->GetItemCount();
  // Left with the model and one paper layout: that one stays, whichever is current.
  for (int row = 0; row < rows; ++row)
    if (RecordIdOfRow(list.get(), row) != modelLayout() && RecordIdOfRow(list.get(), row) != sheetA) {
      manager()->deleteLayout(db, layoutName(RecordIdOfRow(list.get(), row)));
      break;
    }
  // With Model current, Sheet A can no longer be refused for being current. The message must then
  // come from the rule about the last paper layout.
  manager()->setCurrentLayout(db, u"Model");
  win::msgBoxClear();
  EXPECT_FALSE(layouts->canDelete(sheetA));
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"A drawing keeps at least one paper-space layout."});
}

TEST_F(LayoutList, SortingStartsAscendingAndAReleaseOverANameMakesCurrent) {
  // The first click sorts ascending here, while the block list starts descending. Layout1, Model,
  // Sheet A and Sheet B come out in that order.
  clickHeader(0);
  EXPECT_EQ(texts().front(), u"Layout1");
  EXPECT_EQ(texts().back(), u"Sheet B");
  clickHeader(0);
  EXPECT_EQ(texts().front(), u"Sheet B");
  clickHeader(2);  // all equal, but the direction flips for the next click
  clickHeader(1);
  // Ids that are null or belong to no layout compare as equal; the second one below is a block
  // record.
  EXPECT_EQ(CompareLayoutRows(sheetA, OdDbObjectId(), 0), 0);
  EXPECT_EQ(CompareLayoutRows(sheetA, db->getModelSpaceId(), 0), 0);  // no layout
  EXPECT_TRUE(layouts->beginCellEdit(rowOf(sheetA), 2));  // the page setup opens nothing
  EXPECT_TRUE(layouts->onCellClick(rowOf(sheetA), 1));
  model->setCategoryAndDatabase(5, db);
  select({rowOf(sheetB)});
  // Making a layout current answers FALSE, while the same click in the dimension style list
  // answers TRUE.
  EXPECT_FALSE(layouts->onCellClick(rowOf(sheetB), 0));
  EXPECT_EQ(db->currentLayoutId(), sheetB);
  EXPECT_EQ(rowImage(rowOf(sheetB)), 0);  // the current mark in details
  EXPECT_EQ(std::u16string(list->GetItemText(rowOf(sheetB), 1)), u"*Paper_Space");  // it owns paper space now
}

TEST_F(LayoutList, ThumbnailsReuseAStoredPreviewOfTheirSizeOnly) {
  OdDbBlockTableRecordPtr block = OdDbLayoutPtr(sheetA.safeOpenObject())->getBlockTableRecordId().safeOpenObject(OdDb::kForWrite);
  OdUInt8Array grey;
  // 36 * 36 pixels of 4 bytes are exactly one 32-bit picture of that size. Every byte is 0x80, so
  // a masked pixel reads 0x808080 when the stored picture is used.
  grey.resize(36 * 36 * 4, 0x80);
  block->setPreviewIcon(grey);
  // The block was opened for writing and has to be closed before the thumbnails open it again.
  block.release();
  model->setLayoutsDisplay(0, 0);
  layouts->recreateImageList();
  fillAllRows();
  EXPECT_EQ(layouts->m_thumbnails.GetImageCount(), list->GetItemCount());
  EXPECT_EQ(rowImage(rowOf(sheetA)), rowOf(sheetA));
  auto firstPixel = [&](const OdDbObjectId& layout, int size) {
    OdDbBlockTableRecordPtr record = OdDbLayoutPtr(layout.safeOpenObject())->getBlockTableRecordId().safeOpenObject();
    std::unique_ptr<CBitmap> picture(layouts->makeThumbnail(record.get(), size, size));
    // A pixel is masked to 24 bits below, so this value cannot be mistaken for a colour.
    if (!picture) return 0xFFFFFFFFu;
    CDC memory;
    memory.Attach(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // With a positive height the bottom row comes first, so pixels[0] is the lower left corner.
    info.bmiHeader.biHeight = size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    GetDIBits(memory.m_hDC, *picture, 0, UINT(size), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels[0] & 0xFFFFFFu;
  };
  EXPECT_EQ(firstPixel(sheetA, 36), 0x808080u);  // the stored one, not rendered
  // Another size renders and keeps the new picture with the block.
  EXPECT_EQ(firstPixel(sheetA, 72), 0u);
  OdUInt8Array stored;
  OdDbBlockTableRecordPtr(OdDbLayoutPtr(sheetA.safeOpenObject())->getBlockTableRecordId().safeOpenObject())->getPreviewIcon(stored);
  // 72 * 72 * 4 = 20736 bytes: the rendered picture has replaced the 36 by 36 one.
  EXPECT_EQ(stored.size(), 72u * 72u * 4u);
  // Assigning with 1 takes the pictures off the rows. Once the thumbnails are built, assigning
  // with 0 gives row n picture n again.
  layouts->assignItemImages(1);
  EXPECT_EQ(rowImage(rowOf(sheetA)), OEXP_CListCtrl::kNoImage);
  layouts->buildThumbnails();
  layouts->assignItemImages(0);
  EXPECT_EQ(rowImage(2), 2);
  list->ModifyStyle(LVS_TYPEMASK | LVS_OWNERDRAWFIXED, LVS_ICON);
  list->RedrawWindow();
}

// ---------------------------------------------------------------- references

class ReferenceList : public RecordLists {
protected:
  void SetUp() override {
    RecordLists::SetUp();
    OdDbDatabasePtr plan = OdDbDatabase::create();
    // Three of the references share this one file, so the differences in their status come from
    // how they are used and not from the file.
    odDbWriteFile(plan, file("plan.dwg"));
    // The content is no real picture; what counts is the length, as 512 / 1024 gives the 0.5 Kb
    // expected later.
    std::ofstream(dir / "site.png", std::ios::binary) << std::string(512, 'x');
    planRef = xref(u"PLAN", file("plan.dwg"));
    idle = xref(u"IDLE", file("plan.dwg"));
    missing = xref(u"OLD", file("missing.dwg"));
    off = xref(u"OFF", file("plan.dwg"));
    OdDbBlockTableRecordPtr(off.safeOpenObject(OdDb::kForWrite))->setIsUnloaded(true);
    const OdDbObjectId frame = addBlock(u"Frame"), gone = addBlock(u"Gone");
    // PLAN gets three inserts, one of them in a block that is erased next, so 2 uses are left.
    // IDLE gets none, which makes it unreferenced though its file exists.
    insert(planRef, db->getModelSpaceId());
    insert(planRef, frame);
    insert(planRef, gone);
    OdDbObjectPtr(gone.safeOpenObject(OdDb::kForWrite))->erase(true);
    insert(missing, db->getModelSpaceId());
    insert(off, db->getModelSpaceId());
    site = imageDef(u"Site", file("site.png"));
    // Three images use the definition and the last one is erased, so it starts with 2 uses.
    for (int i = 0; i < 3; ++i) pictures[i] = image(site);
    OdDbEntityPtr(pictures[2].safeOpenObject(OdDb::kForWrite))->erase(true);
    sheet = pdfDef(u"Sheet", u"sheet");  // no dot, no file
    references = show<OEXP_CExternalReferencesListCtrl>(8);
  }
  OdString file(const char* name) const { return OdString(win::utf8ToUtf16((dir / name).string()).c_str()); }
  OdDbObjectId xref(const char16_t* name, const OdString& path) {
    return OdDbXRefManExt::addNewXRefDefBlock(db, path, name, false)->objectId();
  }
  OdDbObjectId imageDef(const char16_t* name, const OdString& path) {
    OdDbDictionaryPtr dict = OdDbRasterImageDef::createImageDictionary(db).safeOpenObject(OdDb::kForWrite);
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(path);
    return dict->setAt(name, def);
  }
  OdDbObjectId image(const OdDbObjectId& def) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbRasterImagePtr picture = OdDbRasterImage::createObject();
    picture->setImageDefId(def);
    // The picture has to be in the drawing before the reactor is added, because its id is the
    // reactor's owner. The picture then learns the reactor's id and the definition gets it as a
    // persistent reactor, which links the two both ways.
    const OdDbObjectId id = ms->appendOdDbEntity(picture);
    OdDbRasterImageDefReactorPtr reactor = OdDbRasterImageDefReactor::createObject();
    const OdDbObjectId reactorId = db->addOdDbObject(reactor, id);
    picture->setReactorId(reactorId);
    OdDbObjectPtr(def.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(reactorId);
    return id;
  }
  OdDbObjectId pdfDef(const char16_t* name, const OdString& path) {
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    const OdString key = OdDbUnderlayDefinition::dictionaryKey(OdDbPdfDefinition::desc());
    OdDbObjectId dictId = named->getAt(key);
    // The dictionary for PDF definitions is made on first use, and later calls add to the same
    // one.
    if (dictId.isNull()) dictId = named->setAt(key, OdDbDictionary::createObject());
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    OdDbPdfDefinitionPtr def = OdDbPdfDefinition::createObject();
    def->setSourceFileName(path);
    return dict->setAt(name, def);
  }
  std::u16string cell(const OdDbObjectId& id, int col) { return std::u16string(list->GetItemText(rowOf(id), col)); }

  OdDbObjectId planRef, idle, missing, off, site, sheet;
  OdDbObjectId pictures[3];
  OEXP_CExternalReferencesListCtrl* references = nullptr;
};

using R = OEXP_CExternalReferencesListCtrl;

TEST_F(ReferenceList, EachRowsStatusUsesAndFile) {
  // Drawings come first, then images, then underlays, and within a kind in the order they were
  // added.
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"PLAN", u"IDLE", u"OLD", u"OFF", u"Site", u"Sheet"}));
  fillAllRows();
  struct Row {
    OdDbObjectId id;
    // The expected texts. A missing file gives "Not found" even when the reference is inserted,
    // and an unloaded drawing stays "Unloaded" although its file exists.
    const char16_t *status, *uses, *type;
  } rows[] = {{planRef, u"Loaded", u"2", u"DWG"},   {idle, u"Unreferenced", u"0", u"DWG"}, {missing, u"Not found", u"1", u"DWG"},
              {off, u"Unloaded", u"1", u"DWG"},     {site, u"Unloaded", u"2", u"PNG"},      {sheet, u"Not found", u"0", u"SHEET"}};
  for (const Row& r : rows) {
    EXPECT_EQ(cell(r.id, R::kStatus), r.status) << rowOf(r.id);
    EXPECT_EQ(cell(r.id, R::kReferences), r.uses) << rowOf(r.id);
    EXPECT_EQ(cell(r.id, R::kType), r.type) << rowOf(r.id);
  }
  EXPECT_EQ(cell(site, R::kSize), u"0.5 Kb");
  EXPECT_EQ(cell(missing, R::kSize), u"0.0 Kb");
  EXPECT_EQ(cell(missing, R::kDate), u"");
  struct stat facts {};
  // The expected date is made from the file's own time in the local zone and the locale's format,
  // so the test does not depend on where it runs.
  ASSERT_EQ(::stat((dir / "site.png").c_str(), &facts), 0);
  const std::time_t seconds = facts.st_mtime;
  std::tm local{};
  localtime_r(&seconds, &local);
  EXPECT_EQ(cell(site, R::kDate), win::formatTime(u"%x", local));
  EXPECT_EQ(cell(site, R::kSavedPath), std::u16string(file("site.png").c_str()));
  // The kinds' pictures by the type; a path without a dot is its own type, in capitals.
  EXPECT_EQ(references->referenceKindOfRow(rowOf(planRef)), R::kDrawingKind);
  EXPECT_EQ(references->referenceKindOfRow(rowOf(site)), R::kImageKind);
  // Row 99 does not exist, so it has to be answered as unknown rather than read.
  EXPECT_EQ(references->referenceKindOfRow(99), R::kUnknownKind);
  // The last dot lies in the folder name. What follows it is taken as the type, folder separator
  // included, which gives V2/SHEET.
  OdDbPdfDefinitionPtr(sheet.safeOpenObject(OdDb::kForWrite))->setSourceFileName(u"plans.v2/SHEET");
  EXPECT_EQ(cell(sheet, R::kType), u"V2/SHEET");  // refilled through the change
  // The image's tip: type and name.
  list->RedrawWindow();
  CRect box;
  list->GetItemRect(rowOf(site), &box, LVIR_LABEL);
  // The point is just inside the label of the Site row. The second point is below the last row,
  // where no tip is shown.
  EXPECT_EQ(ui::listItemToolTip(list->m_hWnd, POINT{box.left + 2, box.top + 2}), u"PNG: Site");
  EXPECT_EQ(ui::listItemToolTip(list->m_hWnd, POINT{2, 390}), u"");
  // Erasing an insert of a drawing counts it one less.
  OdDbEntityPtr(pictures[0].safeOpenObject(OdDb::kForWrite))->erase(true);
  // The row is filled again by hand after the erase. One of the three images is left, as another
  // was erased in SetUp.
  references->updateRecordRow(rowOf(site), site);
  EXPECT_EQ(cell(site, R::kReferences), u"1");
}

TEST_F(ReferenceList, SizesSortingAndARowsOwnPreview) {
  // The unit changes just above 1048576 bytes: that size is still 1024.0 Kb, and one byte more is
  // 1.0 Mb. Nothing larger than Mb is used, so 5 GB reads 5120.0 Mb. The shift is made in 64 bits
  // because the result does not fit in 32.
  for (auto [bytes, shown] : {std::pair<int64_t, const char16_t*>{0, u"0.0 Kb"}, {512, u"0.5 Kb"}, {1048576, u"1024.0 Kb"},
                              {1048577, u"1.0 Mb"}, {int64_t(5) << 30, u"5120.0 Mb"}})
    EXPECT_EQ(std::u16string(ReferenceSizeText(bytes).c_str()), shown) << bytes;
  std::ofstream(dir / "big.png", std::ios::binary).close();
  // Extending the file gives it the length without 5 GB being written, where the file system
  // supports holes.
  std::filesystem::resize_file(dir / "big.png", std::uintmax_t(5) << 30);  // sparse: over 4 GB
  const OdDbObjectId big = imageDef(u"Big", file("big.png"));
  clickHeader(R::kSize);  // the first click: descending
  EXPECT_EQ(texts().front(), u"Big");
  EXPECT_EQ(texts().back(), u"Sheet");  // no file
  clickHeader(R::kName);  // another column, ascending
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Big", u"IDLE", u"OFF", u"OLD", u"PLAN", u"Sheet", u"Site"}));
  int column = -1, type = -1;
  ASSERT_TRUE(LoadSortState(u"Explorer\\Xrefs", column, type));
  EXPECT_EQ(column, R::kName);
  EXPECT_EQ(type, 0);
  // As in the other lists, a row without a record compares as equal.
  EXPECT_EQ(CompareReferenceRows(big, OdDbObjectId(), 3), 0);
  // A row filled again keeps its one picture.
  fillAllRows();
  const int pictures = references->m_previews.GetImageCount();
  EXPECT_EQ(pictures, list->GetItemCount());
  fillAllRows();
  // Filling a second time must not add to the image list, or it would grow with each change of a
  // row.
  EXPECT_EQ(references->m_previews.GetImageCount(), pictures);
  list->ModifyStyle(LVS_TYPEMASK | LVS_OWNERDRAWFIXED, LVS_ICON);
  list->RedrawWindow();
}

TEST_F(ReferenceList, RenamesAndNewPaths) {
  // PLAN belongs to a drawing reference, not to an image, and is still refused for an image.
  // Unlike the clash between blocks tested below, this one is silent.
  endEdit(rowOf(site), 0, u"PLAN");  // another kind's name: let go without a word
  EXPECT_EQ(cell(site, 0), u"Site");
  EXPECT_TRUE(messages().empty());
  endEdit(rowOf(site), 0, u"Yard");
  EXPECT_EQ(cell(site, 0), u"Yard");
  OdDbDictionaryPtr images = OdDbRasterImageDef::imageDictionary(db).safeOpenObject();
  // The rename moves the dictionary entry to the new key; the definition keeps its id, so its
  // images still find it.
  EXPECT_EQ(images->getAt(u"Yard"), site);
  // A press on the saved path asks for a file; one the host cannot find changes nothing.
  std::ofstream(dir / "yard.png", std::ios::binary) << "y";
  ovhost::scriptClear();
  // The line is queued as the answer to the file dialog that the press opens. The first answer
  // names a file that does not exist, and the stored path has to stay as it was.
  ovhost::scriptAppend(win::utf8ToUtf16((dir / "nowhere.png").string() + "\n"), u"test");
  EXPECT_TRUE(references->beginCellEdit(rowOf(site), R::kSavedPath));
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"The file cannot be found."});
  EXPECT_EQ(OdDbRasterImageDefPtr(site.safeOpenObject())->sourceFileName(), file("site.png"));
  ovhost::scriptAppend(win::utf8ToUtf16((dir / "yard.png").string() + "\n"), u"test");
  EXPECT_TRUE(references->beginCellEdit(rowOf(site), R::kSavedPath));
  const std::u16string stored(OdDbRasterImageDefPtr(site.safeOpenObject())->sourceFileName().c_str());
  // Just the file name is looked for, because the path may be stored in another form than the one
  // typed.
  EXPECT_NE(stored.find(u"yard.png"), std::u16string::npos) << stored.size();
  // The new file has 1 byte, which rounds to 0.0 Kb. The row showed 0.5 Kb before, so the change
  // proves that it was filled again.
  EXPECT_EQ(cell(site, R::kSize), u"0.0 Kb");  // the row follows the change
  // Other presses are taken without effect; the name's is left to the list view.
  EXPECT_TRUE(references->beginCellEdit(rowOf(site), R::kSize));
  EXPECT_FALSE(references->beginCellEdit(rowOf(site), R::kName));
  EXPECT_TRUE(references->onCellClick(rowOf(site), R::kStatus));
}

// A drawing reference is a block and takes only a block's name; an image or underlay name is a dictionary
// key, which holds what the block rule forbids. What is refused leaves the drawing and the row as they were.
TEST_F(ReferenceList, RenamesFollowTheRuleOfEachKind) {
  addBlock(u"Frame2");
  OdDbBlockTableRecordPtr(idle.safeOpenObject(OdDb::kForWrite))->setName(u"IDLE=1");  // as an old file has it
  references->updateRecordRow(rowOf(idle), idle);
  // The cases run in order on one drawing and build on each other. "Site, rev=2" renames the image
  // the first time and is an unchanged name the second time, so it then does nothing.
  struct Case {
    OdDbObjectId id;
    const char16_t* typed;
    bool renamed;
    const char16_t* told;  // null: nothing told
  } cases[] = {
      {planRef, u"Frame2", false, u"A record of that name already exists."},
      {planRef, u"A|B", false, u"A name cannot contain any of these characters: <>/\\\":;?*|,=`"},
      {planRef, u"a<b", false, u"A name cannot contain any of these characters: <>/\\\":;?*|,=`"},
      {idle, u"IDLE=1", false, nullptr},  // confirmed unchanged
      {site, u"", false, nullptr},
      {site, u"Site, rev=2", true, nullptr},
      {site, u"Site, rev=2", false, nullptr},
      {site, u"x|y", true, nullptr},
      {sheet, u" lead;<2>", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.typed));
    const OdDbObjectId id = c.id;
    // The expected name is fixed before the edit. Afterwards it would be read from the very row
    // that is being tested.
    const std::u16string after = c.renamed ? std::u16string(c.typed) : cell(id, 0);
    win::msgBoxClear();
    endEdit(rowOf(id), 0, c.typed);
    EXPECT_EQ(cell(id, 0), after);
    OdDbObjectPtr record = id.safeOpenObject();
    // The name is also read back through the model's storage for category 8, so a row that shows a
    // name the drawing does not have is caught.
    EXPECT_EQ(std::u16string(model->getStorage(db, 8)->getRecordName(record).c_str()), after);
    // ASSERT, because the next line reads messages()[0] and an empty log must stop the test first.
    ASSERT_EQ(messages().size(), c.told ? 1u : 0u);
    if (c.told) EXPECT_EQ(messages()[0], c.told);
  }
}

TEST_F(ReferenceList, DeletingDetachesImagesWithTheirUses) {
  select({rowOf(site), rowOf(sheet)});
  references->deleteSelected();
  EXPECT_TRUE(site.isErased());
  EXPECT_TRUE(sheet.isErased());
  // The image that was still in the drawing is erased along with its definition, so no picture is
  // left without one.
  EXPECT_TRUE(pictures[1].isErased());
  EXPECT_EQ(rowOf(site), -1);
  EXPECT_EQ(rowOf(sheet), -1);
  // Of the six rows from SetUp, the four drawing references remain.
  EXPECT_EQ(list->GetItemCount(), 4);
  // A definition appended later gets its row.
  const OdDbObjectId later = pdfDef(u"Later", u"later.pdf");
  // The row comes from the notification about the new definition; the test does not fill the list
  // itself.
  EXPECT_GE(rowOf(later), 0);
}

// ---------------------------------------------------------------- the summary

class SummaryList : public RecordLists {
protected:
  void SetUp() override {
    RecordLists::SetUp();
    // The summary is a control of its own beside the fixture's list, which stays empty in these
    // tests. show() is not used, so the context is filled here, again before the window is
    // created.
    summary = std::make_unique<OEXP_CSummaryListCtrl>();
    summary->context.model = model.get();
    summary->context.resources = resources;
    ASSERT_TRUE(summary->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 400),
                                &owner, 1001));
    FillSummaryList(summary.get(), db);
  }
  void TearDown() override {
    // The summary goes before the base class destroys its parent window and the model it points
    // to.
    if (summary && summary->m_hWnd) summary->DestroyWindow();
    summary.reset();
    RecordLists::TearDown();
  }
  std::vector<std::u16string> counts() const {
    std::vector<std::u16string> all;
    for (int row = 0; row < summary->GetItemCount(); ++row) all.push_back(std::u16string(summary->GetItemText(row, 1)));
    return all;
  }
  std::u16string count(int row) const { return std::u16string(summary->GetItemText(row, 1)); }
  OdDbObjectId addLayer(const char16_t* name) {
    OdDbSymbolTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer);
  }
  int tableCount(const OdDbObjectId& table) {
    int n = 0;
    // The expected counts are taken from the tables themselves, so the tests do not depend on how
    // many records a new drawing starts with.
    for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTablePtr(table.safeOpenObject())->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }

  std::unique_ptr<OEXP_CSummaryListCtrl> summary;
};

TEST_F(SummaryList, ANewDrawingsCountsWithTheKindsIndentedUnderTheReferences) {
  // Rows 0 to 8 are the categories and rows 9 to 13 the five kinds of references, 14 in all.
  ASSERT_EQ(summary->GetItemCount(), 14);
  std::vector<std::u16string> names;
  for (int row = 9; row < 14; ++row) names.push_back(std::u16string(summary->GetItemText(row, 0)));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"DWG", u"Images", u"DWF", u"DGN", u"PDF"}));
  EXPECT_EQ(std::u16string(summary->GetItemText(0, 0)), std::u16string(model->getCategoryName(0).c_str()));
  EXPECT_EQ(count(0), win::format(u"%d", tableCount(db->getLayerTableId())));
  EXPECT_EQ(count(2), win::format(u"%d", tableCount(db->getTextStyleTableId())));
  EXPECT_EQ(count(7), win::format(u"%d", tableCount(db->getDimStyleTableId())));
  // A new drawing already has records in these four tables. The check keeps the comparisons above
  // from passing with 0 on both sides.
  for (int row : {0, 1, 2, 7}) EXPECT_NE(count(row), u"0") << row;
  for (int row : {3, 4, 6, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(count(row), u"0") << row;
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
  EXPECT_EQ(count(5), win::format(u"%d", int(layouts->numEntries())));
  std::vector<int> indents;
  for (int row = 0; row < 14; ++row) indents.push_back(summary->rowIndent(row));
  // The kinds are set in by 16 under the references; the categories are not indented.
  EXPECT_EQ(indents, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 16, 16, 16, 16}));
  LVITEMW item{};
  item.mask = LVIF_IMAGE | LVIF_PARAM;
  item.iItem = 11;
  summary->GetItem(&item);
  EXPECT_EQ(item.iImage, 11);
  // The DWF row has a picture of its own, number 11, but carries 8, the category of the references
  // it belongs to.
  EXPECT_EQ(item.lParam, 8);
  summary->RedrawWindow();
}

TEST_F(SummaryList, AChangedOrErasedRecordCountsItsCategoryAgain) {
  // The starting count is kept as text, since it depends on the layers a new drawing has. Adding
  // must change it, renaming must not, and erasing must bring it back.
  const std::u16string layers = count(0);
  const OdDbObjectId walls = addLayer(u"Walls");
  EXPECT_NE(count(0), layers);
  const std::u16string withWalls = count(0);
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setName(u"Wall");
  EXPECT_EQ(count(0), withWalls);
  OdDbObjectPtr(walls.safeOpenObject(OdDb::kForWrite))->erase(true);
  EXPECT_EQ(count(0), layers);
  // The first DWF definition brings its dictionary: found before the count.
  {
    // The inner block closes the dictionaries and the definition before the counts are read.
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    const OdString key = OdDbUnderlayDefinition::dictionaryKey(OdDbDwfDefinition::desc());
    OdDbDictionaryPtr dict = named->setAt(key, OdDbDictionary::createObject()).safeOpenObject(OdDb::kForWrite);
    OdDbDwfDefinitionPtr def = OdDbDwfDefinition::createObject();
    def->setSourceFileName(u"a.dwf");
    dict->setAt(u"A", def);
    def->setSourceFileName(u"b.dwf");  // told as a change once it is listed
  }
  EXPECT_EQ(count(11), u"1");
  // Row 8 is the sum over the kinds: 1 with the DWF definition alone, and 2 once the external
  // drawing is added below.
  EXPECT_EQ(count(8), u"1");
  // An external drawing counts as a reference, not as a block.
  OdDbXRefManExt::addNewXRefDefBlock(db, u"plan.dwg", u"PLAN", false);
  addBlock(u"Door");
  EXPECT_EQ(count(9), u"1");
  EXPECT_EQ(count(8), u"2");
  EXPECT_EQ(count(6), u"1");
  // The same drawing again keeps the rows; another and back refills.
  summary->SetItemText(0, 1, u"x");
  FillSummaryList(summary.get(), db);
  EXPECT_EQ(count(0), u"x");
  OdDbDatabasePtr other = OdDbDatabase::create();
  FillSummaryList(summary.get(), other.get());
  FillSummaryList(summary.get(), db);
  EXPECT_EQ(count(0), layers);
  // Without a drawing the rows keep what they show; they are neither cleared nor set to 0.
  FillSummaryList(summary.get(), nullptr);
  EXPECT_EQ(count(0), layers);
}

}  // namespace
