// The drawing tree: a node per open drawing with its categories, the model following the selection and
// the selection following the model, and the host's drawings opened, made current and closed.
#include "panes_fixture.h"

namespace {

class TreePane : public PanesTest {};

class CharRecorder final : public IOrvaExplorerCharHandler {
public:
  std::vector<UINT> chars;
  int onChar(UINT ch, UINT, UINT) override {
    chars.push_back(ch);
    return 1;
  }
};

TEST_F(TreePane, ShowsEveryDrawingWithItsWindowsAndNineCategories) {
  // The program gives every window of a drawing a frame; a second window of the first drawing is opened
  // before the explorer starts.
  static std::vector<std::unique_ptr<int>> frames;
  ovhost::FrameHooks hooks;
  hooks.open = [](const std::u16string&) -> void* { return frames.emplace_back(std::make_unique<int>(0)).get(); };
  ovhost::setFrameHooks(hooks);
  OvApDocument* first = curDoc();
  ASSERT_TRUE(ovhost::newFrameForCurrent());
  OvApDocument* second = newDrawing();
  open(-1, second->database(), false);

  const std::vector<Root> all = roots();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].text, std::u16string(first->docTitle()) + u"(2)");
  EXPECT_EQ(all[1].text, std::u16string(second->docTitle()));
  EXPECT_EQ(all[0].data, 100u);
  EXPECT_EQ(all[1].data, 101u);
  EXPECT_FALSE(all[0].bold);
  EXPECT_TRUE(all[1].bold);  // the host's current drawing

  CTreeCtrl& t = tree()->tree();
  std::vector<std::pair<std::u16string, DWORD_PTR>> categories;
  for (HTREEITEM child = t.GetChildItem(rootOf(100)); child; child = t.GetNextSiblingItem(child))
    categories.emplace_back(std::u16string(t.GetItemText(child)), t.GetItemData(child));
  ASSERT_EQ(categories.size(), 9u);  // no node for the layers of a layout
  for (int category = 0; category < 9; ++category) {
    EXPECT_EQ(categories[size_t(category)].second, DWORD_PTR(category));
    EXPECT_EQ(categories[size_t(category)].first, std::u16string(model->getCategoryName(category).c_str()));
  }
  CWnd* caption = tree()->GetDlgItem(OEXP_CItemListView::kCaptionId);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(textOf(*caption), u"Drawings");
  // The drawing node's picture and the categories' are the tree's own.
  CImageList* normal = t.GetImageList(TVSIL_NORMAL);
  auto images = ui::imageList(normal ? normal->GetSafeHandle() : nullptr);
  ASSERT_TRUE(images);
  EXPECT_EQ(images->cx, 15);
  EXPECT_EQ(images->images.size(), 11u);
}

TEST_F(TreePane, SelectionAndModelFollowEachOther) {
  OdDbDatabase* first = db;
  OdDbDatabase* second = newDrawing()->database();
  open(0, second, false);
  CTreeCtrl& t = tree()->tree();
  EXPECT_EQ(t.GetSelectedItem(), categoryNode(rootOf(101), 0));

  // Layouts of the drawing that is not the host's current one.
  t.SelectItem(categoryNode(rootOf(100), 5));
  EXPECT_EQ(model->getCategory(), 5);
  EXPECT_EQ(model->getDatabase().get(), first);
  // A drawing node: no category.
  t.SelectItem(rootOf(101));
  EXPECT_EQ(model->getCategory(), -1);
  EXPECT_EQ(model->getDatabase().get(), second);

  // The model moves the selection: a category of the other drawing, then that drawing alone.
  model->setCategoryAndDatabase(2, first);
  EXPECT_EQ(t.GetSelectedItem(), categoryNode(rootOf(100), 2));
  model->setCategoryAndDatabase(-1, first);
  EXPECT_EQ(t.GetSelectedItem(), rootOf(100));
  // The layers of a layout have no node: the drawing node opens and keeps the selection.
  t.Expand(rootOf(101), TVE_COLLAPSE);
  model->setCategoryAndDatabase(9, second);
  EXPECT_TRUE(t.GetItemState(rootOf(101), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_EQ(t.GetSelectedItem(), rootOf(100));
  EXPECT_EQ(model->getCategory(), 9);
}

TEST_F(TreePane, RefreshMessageSwitchesBetweenTheTwoLayerCategories) {
  open(0, db, false);
  struct Case {
    WPARAM parameter;
    int before, after;
  } cases[] = {{200, 0, 9}, {100, 9, 0}, {200, 9, 9}, {300, 0, 0}, {100, 5, 0}};
  for (const Case& c : cases) {
    model->setCategory(c.before);
    tree()->SendMessage(WM_ORVAEXPLREFRESH, c.parameter);
    EXPECT_EQ(model->getCategory(), c.after) << c.parameter << " from " << c.before;
  }
}

TEST_F(TreePane, DrawingNumbersAreNeverReused) {
  open(-1, db, false);
  OvApDocument* made = newDrawing();
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(made), eOk);
  newDrawing();
  std::vector<DWORD_PTR> numbers;
  for (const Root& root : roots()) numbers.push_back(root.data);
  EXPECT_EQ(numbers, (std::vector<DWORD_PTR>{100, 102}));
}

TEST_F(TreePane, ClosedDrawingTakesItsEntryAlong) {
  newDrawing();
  open(-1, db, false);
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  ASSERT_EQ(tree()->drawings().size(), 1u);
  EXPECT_EQ(tree()->drawings().front().number, 100);

  // The next drawing has an entry and a node of its own, which the bold mark and the selection follow.
  OdDbDatabase* next = newDrawing()->database();
  ASSERT_EQ(tree()->drawings().size(), 2u);
  EXPECT_EQ(tree()->drawings().back().number, 102);
  EXPECT_EQ(tree()->drawings().back().database, next);
  const std::vector<Root> all = roots();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FALSE(all[0].bold);
  EXPECT_TRUE(all[1].bold);
  tree()->tree().SelectItem(categoryNode(rootOf(102), 0));
  EXPECT_EQ(model->getDatabase().get(), next);
  EXPECT_EQ(model->getCategory(), 0);
  model->setCategoryAndDatabase(1, next);
  EXPECT_EQ(tree()->tree().GetSelectedItem(), categoryNode(rootOf(102), 1));
}

TEST_F(TreePane, LastDrawingClosedClosesTheExplorer) {
  newDrawing();
  open(-1, db, false);
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  pump();
  ASSERT_TRUE(frameAlive());  // one drawing left
  EXPECT_EQ(frame->closeRequests, 0);
  ASSERT_EQ(ovDocManagerPtr()->closeDocument(curDoc()), eOk);
  EXPECT_EQ(tree()->tree().GetCount(), 0u);
  pump();
  EXPECT_FALSE(frameAlive());
}

TEST_F(TreePane, EscapeAndControlKeysGoToTheFrameHandler) {
  CharRecorder recorder;
  charHandler = &recorder;
  open(-1, db, false);
  HWND t = tree()->tree().m_hWnd;
  ::SendMessageW(t, WM_KEYDOWN, VK_ESCAPE, 0);
  ::SendMessageW(t, WM_KEYDOWN, 'C', 0);  // a plain key stays the tree's
  EXPECT_EQ(recorder.chars, (std::vector<UINT>{VK_ESCAPE}));
  ::PostMessageW(t, WM_KEYDOWN, VK_CONTROL, 0);
  ::PostMessageW(t, WM_KEYDOWN, 'C', 0);
  pump();
  ::PostMessageW(t, WM_KEYUP, VK_CONTROL, 0);
  pump();
  ASSERT_GE(recorder.chars.size(), 2u);
  EXPECT_EQ(recorder.chars.back(), UINT('C'));
}

}  // namespace
