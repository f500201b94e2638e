// The layout tree, the frame that builds its panes from it, the sizes read back from and given to the
// splitters, the update of all views and the order in which the frame lets go of everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tzSplitterFrame.h"

using namespace tzMFC;

namespace {

// One list shared by all panes. SetUp empties it, and a test clears it again between steps to look
// at one step alone.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Data : tzSplitterFrameDoc {
    // Counts live objects, so a test can tell whether the frame deleted the data or left it alone.
    static inline int alive = 0;
    Data() { ++alive; }
    ~Data() override { --alive; }
};

// A pane that notes what it is told, under the name its node's parameter gives it.
class Pane : public CView, public tzPaneUpdate {
    // A node holds only the runtime class of its pane, so the class must support dynamic creation
    // to be made from it.
    DECLARE_DYNCREATE(Pane)
public:
    static inline int alive = 0;
    Pane() { ++alive; }
    ~Pane() override { --alive; }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        // The suffix records whether the pane could reach owner data through its node at that very
        // moment.
        journal().push_back(name() + (ownerDataOf(m_node) ? " init" : " init-empty"));
    }
    void OnUpdate(CView*, LPARAM, CObject*) override { journal().push_back(name() + " update"); }
    // These tests pass a single character as the creation parameter. A pane that has not yet been
    // given its node is called "?".
    std::string name() const { return m_node ? std::string(1, static_cast<char>(m_node->m_createParam)) : "?"; }
    tzSplitterLayout* m_node = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // Taken before the base handler runs, so the pane has its name from there on.
        m_node = nodeOf(cs);
        return CView::OnCreate(cs);
    }
    void OnDestroy() {
        // Clears the node's pointer to this pane, since the node can outlive the pane's window.
        if (m_node) m_node->setPaneObject(nullptr);
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(Pane, CView)
BEGIN_MESSAGE_MAP(Pane, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// A second class, so that finding a pane by its exact class can be told apart.
class OtherPane : public Pane {
    DECLARE_DYNCREATE(OtherPane)
};
IMPLEMENT_DYNCREATE(OtherPane, Pane)

// A node that counts its destruction.
struct Counted : tzSplitterLayout {
    static inline int alive = 0;
    Counted(char name) : tzSplitterLayout(RUNTIME_CLASS(Pane), name) { ++alive; }
    ~Counted() override { --alive; }
};

class Host : public CWnd {};

class SteelSplitterFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // A function-local static runs this once per process. Registering the same class name for
        // every test would fail from the second one on.
        static const bool registered = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = DefWindowProcW;
            c.lpszClassName = u"SteelFrameHost";
            return RegisterClassExW(&c) != 0;
        }();
        ASSERT_TRUE(registered);
        // A popup without border or caption has a client area as large as the window, so the tests
        // can reckon with exactly 600 by 400.
        ASSERT_TRUE(host.CreateEx(0, u"SteelFrameHost", u"Host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    }
    void TearDown() override {
        // Destroying the host takes its child windows along, so a pane still counted afterwards
        // has leaked.
        host.DestroyWindow();
        EXPECT_EQ(Pane::alive, 0);
    }
    // Both corners go from screen to parent coordinates, which leaves width and height as they
    // were.
    static CRect placeIn(CWnd* w, CWnd* parent) {
        CRect r;
        w->GetWindowRect(&r);
        parent->ScreenToClient(&r);
        return r;
    }
    Host host;
};

// Columns of a, then rows of b, c (hidden), d.
struct Tree {
    // Plain pointers, with no destructor here: the frame that is given the root deletes all the
    // nodes.
    tzSplitterLayout* a = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'a');
    tzSplitterLayout* b = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'b');
    tzSplitterLayout* c = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'c');
    tzSplitterLayout* d = new tzSplitterLayout(RUNTIME_CLASS(OtherPane), 'd');
    tzSplitterLayout* right = new tzSplitterLayout(1, b, c, d, nullptr);
    // Orientation 0 places the children side by side and 1 stacks them; a null ends the children.
    tzSplitterLayout* root = new tzSplitterLayout(0, a, right, nullptr);
    Tree() {
        // c gets no size of its own and keeps the default of 50, which the test of reading sizes
        // back looks for.
        c->m_hidden = true;
        a->m_size = 150;
        b->m_size = 120;
        d->m_size = 100;
    }
};

}  // namespace

TEST(SteelSplitterLayout, InnerNodesChainTheirChildrenAndTheRootDeletesTheWholeTree) {
    auto* x = new Counted('x');
    auto* y = new Counted('y');
    auto* z = new Counted('z');
    auto* inner = new tzSplitterLayout(1, y, z, nullptr);
    auto* root = new tzSplitterLayout(0, x, inner, nullptr);
    // A parent points only to its first child; the others hang on that child's m_next. The inner
    // node is thus x's sibling, and y and z are reached through it.
    EXPECT_EQ(root->m_firstChild, x);
    EXPECT_EQ(x->m_next, inner);
    EXPECT_EQ(inner->m_next, nullptr);
    EXPECT_EQ(inner->m_paneClass, RUNTIME_CLASS(tzSplitterView));
    EXPECT_EQ(inner->m_orientation, 1);
    EXPECT_EQ(y->m_next, z);
    EXPECT_EQ(x->m_size, 50);
    EXPECT_EQ(x->m_minSize, 0);
    EXPECT_EQ(x->m_initialSize.cx, 0);
    EXPECT_EQ(x->m_initialSize.cy, 0);
    EXPECT_FALSE(x->m_hidden);
    EXPECT_EQ(inner->visibleChildren(), 2);
    // Only the root is deleted by hand; x is its child, y and z lie one level deeper.
    delete root;
    EXPECT_EQ(Counted::alive, 0);

    // A chain far longer than the stack is deep goes one sibling after the other.
    auto* first = new Counted('0');
    auto* parent = new tzSplitterLayout(1, first, nullptr);
    tzSplitterLayout* last = first;
    // The new node is stored in the old last node's m_next and then becomes last itself. With the
    // first child that makes 200001 siblings; a destructor calling itself for each of them could
    // use up the stack.
    for (int i = 0; i < 200000; ++i) last = last->m_next = new Counted('1');
    delete parent;
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SteelSplitterFrameTest, TheFrameBuildsItsPanesFromTheLayoutAndFindsThemByClass) {
    Tree t;
    auto* frame = new tzSplitterFrame;
    ASSERT_TRUE(frame->create(t.root, &host));
    EXPECT_TRUE(frame->GetStyle() & WS_CHILD);
    EXPECT_FALSE(frame->GetStyle() & WS_VISIBLE) << "the caller shows it once filled";
    EXPECT_EQ(placeIn(frame, &host), CRect(0, 0, 600, 400));

    tzSplitterView* rootView = tzSplitterFrame::splitterOf(t.root);
    ASSERT_NE(rootView, nullptr);
    // This is the id under which an MFC frame looks for the view that fills its client area.
    EXPECT_EQ(rootView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(rootView->m_splitter.GetColumnCount(), 2);
    tzSplitterView* rightView = tzSplitterFrame::splitterOf(t.right);
    ASSERT_NE(rightView, nullptr);
    EXPECT_EQ(rightView->m_splitter.GetRowCount(), 2) << "the hidden node has no row";
    // Hidden nodes get no pane at all, so b and d take rows 0 and 1.
    EXPECT_EQ(t.c->m_pane, nullptr);
    for (tzSplitterLayout* n : {t.a, t.b, t.d, t.right}) EXPECT_EQ(n->m_owner, frame);
    EXPECT_EQ(static_cast<Pane*>(t.b->m_pane)->m_node, t.b);
    EXPECT_EQ(static_cast<Pane*>(t.d->m_pane)->m_node, t.d);

    // The sizes of the nodes: a 150 wide, b 120 high, d the rest.
    EXPECT_EQ(placeIn(t.a->m_pane, rootView).Width(), 150);
    EXPECT_EQ(placeIn(t.b->m_pane, rightView).Height(), 120);
    // The last row takes what is left, 280 less the bar, and not the 100 set in its node.
    EXPECT_EQ(placeIn(t.d->m_pane, rightView).Height(), 400 - 120 - CSplitterWnd::kSplitterBar);
    EXPECT_EQ(placeIn(rightView, rootView).Width(), 600 - 150 - CSplitterWnd::kSplitterBar);

    // OtherPane derives from Pane and every pane from CView, so a search that accepted base
    // classes would give other answers here. CView itself is the exact class of no pane.
    EXPECT_EQ(tzSplitterFrame::findPane(t.root, RUNTIME_CLASS(OtherPane)), t.d->m_pane);
    EXPECT_EQ(tzSplitterFrame::findPane(t.root, RUNTIME_CLASS(Pane)), t.a->m_pane) << "the exact class, first found";
    EXPECT_EQ(tzSplitterFrame::findPane(t.root, RUNTIME_CLASS(tzSplitterView)), rootView);
    EXPECT_EQ(tzSplitterFrame::findPane(t.root, RUNTIME_CLASS(CView)), nullptr);
    frame->DestroyWindow();
}

TEST_F(SteelSplitterFrameTest, OwnerDataReachesThePanesChildrenFirstAndUpdatesSkipTheSender) {
    Tree t;
    auto* frame = new tzSplitterFrame;
    ASSERT_TRUE(frame->create(t.root, &host));
    // Creating the frame gives the panes no data yet.
    EXPECT_EQ(ownerDataOf(t.b), nullptr);
    Data data;
    // The data lies on the stack, so ownership has to be off before the frame gets it.
    frame->setOwnsOwnerData(false);
    frame->setOwnerData(&data);
    EXPECT_EQ(ownerDataOf(t.b), &data);
    // Only setOwnerData brings the initial updates; creation left the journal empty. c is absent
    // because it has no pane.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a init", "b init", "d init"}));

    journal().clear();
    frame->updateAllViews(static_cast<CView*>(t.b->m_pane));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a update", "d update"}));
    journal().clear();
    frame->updateAllViews(nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a update", "b update", "d update"}));

    // Going, the frame lets the panes see no data, keeps data it does not own, and deletes the layout.
    journal().clear();
    frame->DestroyWindow();
    // The panes get one more initial update while the frame goes, now without data, so they can
    // drop what they hold of it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a init-empty", "b init-empty", "d init-empty"}));
    EXPECT_EQ(Data::alive, 1);
    EXPECT_EQ(Pane::alive, 0);
}

TEST_F(SteelSplitterFrameTest, AFrameDeletesOwnerDataItOwns) {
    auto* frame = new tzSplitterFrame;
    ASSERT_TRUE(frame->create(new tzSplitterLayout(1, new tzSplitterLayout(RUNTIME_CLASS(Pane), 'a'), nullptr), &host));
    // Ownership is not set here: owning the data is the default.
    frame->setOwnerData(new Data);
    frame->DestroyWindow();
    EXPECT_EQ(Data::alive, 0);
}

TEST_F(SteelSplitterFrameTest, SizesAreReadBackFromTheSplittersAndGivenToThemAgain) {
    Tree t;
    auto* frame = new tzSplitterFrame;
    ASSERT_TRUE(frame->create(t.root, &host));
    tzSplitterView* rightView = tzSplitterFrame::splitterOf(t.right);
    // The arguments are the wanted and the least size, which come back as m_size and m_minSize.
    rightView->m_splitter.SetRowInfo(0, 90, 10);
    tzSplitterView* rootView = tzSplitterFrame::splitterOf(t.root);
    rootView->m_splitter.SetColumnInfo(0, 200, 20);
    // The new sizes take effect only with the layout. The outer splitter goes first, since it
    // sizes the view that holds the inner one.
    rootView->m_splitter.RecalcLayout();
    rightView->m_splitter.RecalcLayout();
    tzSplitterFrame::readPaneSizes(t.root);
    EXPECT_EQ(t.a->m_size, 200);
    EXPECT_EQ(t.a->m_minSize, 20);
    EXPECT_EQ(t.b->m_size, 90);
    EXPECT_EQ(t.b->m_minSize, 10);
    // The last row is read back as it really is, 310 less the bar, so its node no longer holds
    // 100.
    EXPECT_EQ(t.d->m_size, 400 - 90 - CSplitterWnd::kSplitterBar);
    EXPECT_EQ(t.c->m_size, 50) << "a hidden node keeps its size";

    // New sizes through the whole tree.
    t.a->m_size = 100;
    t.b->m_size = 300;
    // One call on the root reaches both levels: a belongs to the outer splitter, b to the inner.
    tzSplitterFrame::applyLayout(t.root);
    EXPECT_EQ(placeIn(t.a->m_pane, rootView).Width(), 100);
    EXPECT_EQ(placeIn(t.b->m_pane, rightView).Height(), 300);
    frame->DestroyWindow();
}

TEST_F(SteelSplitterFrameTest, APaneThatCannotBeMadeLeavesItsRowEmptyAndTheOthersCome) {
    auto* a = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'a');
    auto* broken = new tzSplitterLayout(RUNTIME_CLASS(CObject), 'x');  // no dynamic creation
    auto* c = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'c');
    auto* root = new tzSplitterLayout(1, a, broken, c, nullptr);
    auto* frame = new tzSplitterFrame;
    ASSERT_TRUE(frame->create(root, &host));
    EXPECT_NE(a->m_pane, nullptr);
    // The failure shows only as a null pane; create itself still succeeds.
    EXPECT_EQ(broken->m_pane, nullptr);
    ASSERT_NE(c->m_pane, nullptr);
    // c stays in row 2, so the failed pane's row was kept and the later ones did not move up.
    EXPECT_EQ(tzSplitterFrame::splitterOf(root)->m_splitter.GetPane(2, 0), c->m_pane);
    frame->DestroyWindow();
}

TEST_F(SteelSplitterFrameTest, CreationFailsCleanlyWithoutParentOrRoot) {
    auto* frame = new tzSplitterFrame;
    EXPECT_FALSE(frame->create(new tzSplitterLayout(RUNTIME_CLASS(Pane), 'a'), nullptr));
    EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
    delete frame;  // never had a window; deletes the root it took over
    frame = new tzSplitterFrame;
    EXPECT_FALSE(frame->create(nullptr, &host));
    delete frame;
    // An inner node whose children are all hidden is an empty view, not a broken frame.
    auto* hidden = new tzSplitterLayout(RUNTIME_CLASS(Pane), 'h');
    hidden->m_hidden = true;
    frame = new tzSplitterFrame;
    auto* root = new tzSplitterLayout(1, hidden, nullptr);
    ASSERT_TRUE(frame->create(root, &host));
    // Without a visible child no splitter is made for the node, although create succeeds.
    EXPECT_EQ(tzSplitterFrame::splitterOf(root), nullptr);
    frame->DestroyWindow();
}
