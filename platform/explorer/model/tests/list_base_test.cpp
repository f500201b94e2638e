// The base of the explorer's category lists: columns from the category table, rows from the storage kept in
// step with the drawing, the current record's mark, the selection to delete, names, rename messages and
// the saved sort order.
#include <map>

#include "ExplorerCategoryTable.h"
#include "OEXP_CListCtrl.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "storage_fixture.h"
#include "win/msgbox.h"
#include "ui/listdrag.h"
#include "win/registry.h"

namespace {

// CLAYER of the drawing asked about.
class CurrentLayer final : public IOrvaSysvarManager {
public:
  // Every call but getObjectId fails, so a current record can reach the list through this manager
  // only as an object id.
  int32_t getVar(const char16_t*, sds_resbuf*) override { return RTERROR; }
  int32_t setVar(const char16_t*, const sds_resbuf*) override { return RTERROR; }
  int32_t getInt(const char16_t*, int32_t&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getReal(const char16_t*, double&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getPoint2d(const char16_t*, OdGePoint2d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getPoint3d(const char16_t*, OdGePoint3d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getVector3d(const char16_t*, OdGeVector3d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getObjectId(const char16_t* name, OdDbObjectId& value, const OdDbDatabase* database) override {
    // The null test comes first because the drawing is used just below. The name is compared as a
    // string, not as a pointer, and the case must match; it must not be null itself.
    if (!database || std::u16string(name) != u"CLAYER") return RTERROR;
    value = database->getCLAYER();
    return RTNORM;
  }
  int32_t getString(const char16_t*, std::u16string&, const OdDbDatabase*) override { return RTERROR; }
  int32_t setPoint3d(const char16_t*, const OdGePoint3d&, bool) override { return RTERROR; }
};

class ListBase : public StorageTest {
protected:
  // The context is filled before the list window is created, and the columns are there right after
  // Create with no further call. The two layers are added while the list has no drawing yet, so
  // they appear only once a test calls setDatabase.
  void SetUp() override {
    StorageTest::SetUp();
    win::msgBoxClear();
    model = std::make_unique<COrvaExplorerModel>(nullptr, &settings, nullptr);
    list.context.model = model.get();
    list.context.sysvarManager = &settings;
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 600, 300), &owner, 1001));
    walls = addLayer(a, u"Walls");
    doors = addLayer(a, u"Doors");
  }
  // The list window goes before its parent, and the model after both, since the list's context
  // holds just a raw pointer to it.
  void TearDown() override {
    if (list.m_hWnd) list.DestroyWindow();
    owner.DestroyWindow();
    model.reset();
    win::msgBoxClear();
    StorageTest::TearDown();
  }
  std::vector<std::u16string> names() const {
    std::vector<std::u16string> all;
    for (int row = 0; row < list.GetItemCount(); ++row) all.push_back(std::u16string(list.GetItemText(row, 0)));
    return all;
  }
  int imageOf(int row) const {
    LVITEMW item{};
    // The list view fills in only the fields named in the mask; without this flag iImage would not
    // be read.
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list.GetItem(&item);
    return item.iImage;
  }
  std::vector<std::u16string> messages() const {
    std::vector<std::u16string> texts;
    for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
    return texts;
  }

  // Members are destroyed in reverse order, so the list goes first and the settings last. The
  // model and the list's context point to the settings and must not outlive them.
  CurrentLayer settings;
  std::unique_ptr<COrvaExplorerModel> model;
  CWnd owner;
  OEXP_CListCtrl list{0};
  OdDbObjectId walls, doors;
};

}  // namespace

TEST_F(ListBase, ColumnsComeFromTheCategoryTable) {
  // Entry 0 is the category the fixture's list was constructed with; both numbers have to agree.
  const ExplorerCategoryInfo& layers = ExplorerCategoryTable[0];
  ASSERT_NE(list.headerWindow(), nullptr);
  ASSERT_EQ(static_cast<int>(list.headerWindow()->SendMessage(HDM_GETITEMCOUNT)), layers.columnCount);
  EXPECT_EQ(list.highlightMode(), 1);
  for (int i = 0; i < layers.columnCount; ++i) {
    char16_t title[64] = {};
    LVCOLUMNW column{};
    // Each field compared below needs its flag here, and the title also needs the buffer and its
    // length.
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = title;
    column.cchTextMax = 64;
    ASSERT_TRUE(list.GetColumn(i, &column));
    EXPECT_EQ(OvString(title), model->getColumnHeader(0, i)) << i;
    EXPECT_EQ(column.cx, layers.columns[i].width) << i;
    EXPECT_EQ(column.fmt, layers.columns[i].alignment == 2 ? LVCFMT_CENTER : layers.columns[i].alignment == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT);
    EXPECT_EQ(list.columnDescriptor(i), nullptr) << "no in-place control";
  }
}

TEST_F(ListBase, RowsFollowTheirDrawing) {
  list.setDatabase(a, false);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Walls", u"Doors"}));
  // The row carries the record's id as a stub pointer, so a row can be matched to its record
  // whatever text it shows.
  EXPECT_EQ(list.GetItemData(1), reinterpret_cast<DWORD_PTR>(static_cast<OdDbStub*>(walls)));
  EXPECT_EQ(imageOf(1), OEXP_CListCtrl::kNoImage);
  // The same drawing again keeps the rows as they are; forced, they are read anew.
  list.SetItemText(2, 0, u"changed");
  // The altered text serves as a probe: it survives if the rows were left alone and turns back
  // into Doors if they were read again.
  list.setDatabase(a, false);
  EXPECT_EQ(names()[2], u"changed");
  list.setDatabase(a, true);
  EXPECT_EQ(names()[2], u"Doors");

  // Records made, changed and erased in the drawing come and go with their rows.
  const OdDbObjectId roof = addLayer(a, u"Roof");
  EXPECT_EQ(names().back(), u"Roof");
  // Three rows were there, so the new record lands at index 3, the end of the list, without
  // another setDatabase.
  EXPECT_EQ(FindItemByObjectId(&list, roof), 3);
  // Puts a record of this drawing on the clipboard beforehand, so that the erasure below has
  // something to clear.
  model->clipboardBuffer().ids.push_back(walls);
  model->clipboardBuffer().database = a;
  walls.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(FindItemByObjectId(&list, walls), -1);
  EXPECT_EQ(model->clipboardBuffer().ids.size(), 0u) << "records of this drawing on the clipboard are gone";
  // Another drawing's records are not this list's.
  addLayer(b, u"Elsewhere");
  // Four rows less the erased Walls make three; Elsewhere would have made it four.
  EXPECT_EQ(list.GetItemCount(), 3);

  // Detached (the drawing going away): the rows stay, the drawing's changes no longer reach the list.
  list.setDatabase(nullptr, false);
  addLayer(a, u"Late");
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Doors", u"Roof"}));
  // After a detach the list can take up another drawing, and none of the old rows may remain.
  list.setDatabase(b, false);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"0", u"Elsewhere"}));

  // A list no storage holds a drawing for: the drawing's goodbye detaches it.
  OEXP_CListCtrl bare(0);
  ASSERT_TRUE(bare.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &owner, 1002));
  OdDbDatabasePtr closing = OdDbDatabase::create();
  bare.setDatabase(closing, false);
  EXPECT_EQ(bare.database(), closing.get());
  // Gives up the test's reference to the drawing. The list must then answer null and not keep a
  // pointer to a destroyed database.
  closing.release();
  EXPECT_EQ(bare.database(), nullptr);
  bare.DestroyWindow();
}

TEST_F(ListBase, TheCurrentRecordIsMarkedAndMovesWithItsVariable) {
  list.setDatabase(a, false);
  // Called once to set the first mark; after that the change of CLAYER alone has to move it, with
  // no second call.
  list.refreshCurrentMark(a);
  EXPECT_EQ(imageOf(0), 0) << "layer 0 is current";
  a->setCLAYER(doors);
  // Both rows are checked, because the mark must leave layer 0 as well as arrive at Doors, row 2.
  EXPECT_EQ(imageOf(0), OEXP_CListCtrl::kNoImage);
  EXPECT_EQ(imageOf(2), 0);
  EXPECT_EQ(list.currentRecord(), doors);
}

TEST_F(ListBase, TheCurrentRecordIsNeverCollectedForDeletion) {
  list.setDatabase(a, false);
  a->setCLAYER(walls);
  // Selects row 0, an ordinary layer here, and row 1, Walls, which has just been made current.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  OdDbObjectIdArray ids;
  DeleteSelectedRecords(&list, ids);
  ASSERT_EQ(ids.size(), 1u);
  // The current record is left out with one message, and the rest of the selection is still
  // collected.
  EXPECT_EQ(ids[0], a->getLayerZeroId());
  EXPECT_EQ(messages(), std::vector<std::u16string>{u"Walls is current and cannot be deleted."});

  list.selectAll();
  // All three rows are still there, so collecting the ids has not removed any.
  EXPECT_EQ(list.GetSelectedCount(), 3u);
  list.selectNone();
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  // A null id stands for no record and must be refused.
  EXPECT_FALSE(list.canDelete(OdDbObjectId()));
}

TEST_F(ListBase, NamesAndRenameFailuresAreToldInWords) {
  struct Name {
    const char16_t* name;
    bool valid;
    const char16_t* told;
  } names[] = {
      {u"Walls 2", true, nullptr},
      {u"", false, u"The name cannot be empty."},
      {u"   ", false, u"A name cannot contain any of these characters: <>/\\\":;?*|,=`"},
      {u"a<b", false, u"A name cannot contain any of these characters: <>/\\\":;?*|,=`"},
  };
  // The log is cleared for each case, so a valid name must produce no message at all and a bad one
  // exactly one. A name of blanks gets the text about characters, not the one about an empty name.
  for (const Name& n : names) {
    win::msgBoxClear();
    EXPECT_EQ(ValidateNewRecordName(OvString(n.name)), n.valid) << "case " << (&n - names);
    EXPECT_EQ(messages(), n.told ? std::vector<std::u16string>{n.told} : std::vector<std::u16string>{});
  }
  const std::pair<int, const char16_t*> errors[] = {
      {104, u"A record of that name already exists."},
      {27, u"A record of that name already exists."},
      {37, u"The name is not valid."},
      {106, u"The name cannot be empty."},
      {5, u"Cannot rename record. Unknown reason."},
  };
  // Two codes, 104 and 27, share one text, while 5 has none of its own and falls through to the
  // general one.
  for (const auto& [code, text] : errors) {
    win::msgBoxClear();
    ShowRenameError(&list, code);
    EXPECT_EQ(messages(), std::vector<std::u16string>{text}) << code;
  }
}

TEST_F(ListBase, TheSortOrderIsKeptUnderTheHostsKey) {
  // Points the registry at a file in the test's own directory; this has to precede the first load,
  // which expects to find nothing.
  win::registrySetPath((dir / "registry.db").string());
  int column = -1, type = -1;
  EXPECT_FALSE(LoadSortState(u"Explorer\\Layers", column, type)) << "nothing saved yet";
  EXPECT_TRUE(SaveSortState(u"Explorer\\Layers", 3, 1));
  EXPECT_TRUE(LoadSortState(u"Explorer\\Layers", column, type));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(type, 1);
  // A value that is no 32-bit number is not taken.
  HKEY key = nullptr;
  // The save above took a path relative to the host's key, while the raw call needs the full one.
  // Opening does not create a key, so the save has to come first.
  const std::u16string path = ovhost::hostUserKey() + u"\\Explorer\\Layers";
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const uint16_t shortValue = 2;
  // Overwrites the saved type with two bytes where four are needed. The column is still intact,
  // yet the whole load must fail.
  RegSetValueExW(key, u"SortType", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&shortValue), sizeof(shortValue));
  RegCloseKey(key);
  column = type = -1;
  EXPECT_FALSE(LoadSortState(u"Explorer\\Layers", column, type));
  win::registrySetPath("");
}

TEST_F(ListBase, AStubListShowsNoRows) {
  OEXP_CStubListCtrl stub(8);
  // Shares the fixture's model and settings, so the empty list cannot be put down to a lacking
  // context.
  stub.context = list.context;
  ASSERT_TRUE(stub.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &owner, 1002));
  stub.setDatabase(a, false);
  // The drawing does have layers, but the stub must not show them or anything else.
  EXPECT_EQ(stub.GetItemCount(), 0);
  stub.DestroyWindow();
}
