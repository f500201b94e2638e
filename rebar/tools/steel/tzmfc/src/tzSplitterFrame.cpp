/*
 * Turns a tree of layout nodes into nested static splitters with views in their cells. Creation
 * runs top-down through one shared context: the frame creates the root view, a splitter view's
 * OnCreate calls back into CreateSplitterPanes, and that creates the children, which may be
 * splitter views themselves. Afterwards the tree is the map for everything else, since updates,
 * size changes and searches walk the nodes and reach the windows through m_pane. The frame owns
 * the tree and keeps it until its own window is gone, because panes still write to their nodes
 * while being destroyed.
 */
#include "tzSplitterFrame.h"

#include <cstdarg>
#include <utility>

namespace tzMFC {

// ---------------------------------------------------------------- layout nodes
tzSplitterLayout::tzSplitterLayout(CRuntimeClass* paneClass, LPARAM createParam)
    : m_paneClass(paneClass), m_createParam(createParam) {}

// Links the arguments into a sibling chain: (1, a, b, nullptr) gives a->m_next = b and b->m_next =
// null. The terminating null is what stops the reading of arguments. With a null first child no
// further argument is read and the node does not count as inner.
tzSplitterLayout::tzSplitterLayout(BYTE orientation, tzSplitterLayout* first, ...)
    : m_paneClass(RUNTIME_CLASS(tzSplitterView)), m_firstChild(first), m_orientation(orientation) {
    va_list args;
    va_start(args, first);
    tzSplitterLayout* last = first;
    while (last) {
        auto* next = va_arg(args, tzSplitterLayout*);
        last->m_next = next;
        last = next;
    }
    va_end(args);
}

// Deleting a node also deletes the siblings after it, so a single node must be unlinked before it
// is deleted alone.
tzSplitterLayout::~tzSplitterLayout() {
    // The siblings one after the other: a long chain must not recurse as deep as it is long.
    tzSplitterLayout* next = m_next;
    m_next = nullptr;
    while (next) {
        tzSplitterLayout* after = next->m_next;
        // Cut off first, so that the sibling's own destructor finds no chain to delete and the
        // loop stays the only one freeing it.
        next->m_next = nullptr;
        delete next;
        next = after;
    }
    delete m_firstChild;
}

int tzSplitterLayout::visibleChildren() const {
    int n = 0;
    for (const tzSplitterLayout* c = m_firstChild; c; c = c->m_next)
        if (!c->m_hidden) ++n;
    return n;
}

tzSplitterLayout* nodeOf(LPCREATESTRUCT cs) {
    if (!cs || !cs->lpCreateParams) return nullptr;
    // Every context we create views with is ours; the magic keeps a plain one from being read as ours.
    auto* context = static_cast<tzCreateContext*>(static_cast<CCreateContext*>(cs->lpCreateParams));
    // The frame is tested through a base-class field, so the magic is read only when the context
    // names one of our frames.
    if (context->m_pCurrentFrame == nullptr || !context->m_pCurrentFrame->IsKindOf(RUNTIME_CLASS(tzSplitterFrame)))
        return nullptr;
    return context->m_magic == tzCreateContext::kMagic ? context->m_node : nullptr;
}

tzSplitterFrameDoc* ownerDataOf(const tzSplitterLayout* node) {
    return node && node->m_owner ? node->m_owner->getOwnerData() : nullptr;
}

// ---------------------------------------------------------------- splitter view
IMPLEMENT_DYNCREATE(tzSplitterView, CView)
BEGIN_MESSAGE_MAP(tzSplitterView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int tzSplitterView::OnCreate(LPCREATESTRUCT cs) {
    ModifyStyle(WS_BORDER, 0);
    // The panes inside are the dialog's controls too: keyboard and the scripted user reach them.
    ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_CONTROLPARENT);
    if (CView::OnCreate(cs) == -1) return -1;
    tzSplitterLayout* node = nodeOf(cs);
    // Returning -1 makes the window creation fail, so the owner has to be in the node before its
    // view is created.
    if (!node || !node->m_owner) return -1;
    auto* context = static_cast<tzCreateContext*>(static_cast<CCreateContext*>(cs->lpCreateParams));
    // A splitter without panes is an empty view, not a failure of the whole frame.
    node->m_owner->CreateSplitterPanes(this, node, context);
    return 0;
}

void tzSplitterView::OnSize(UINT, int cx, int cy) {
    Default();
    // Size messages can come before the splitter exists, or when the node has no visible children.
    if (m_splitter.GetSafeHwnd()) {
        m_splitter.MoveWindow(0, 0, cx, cy);
        m_splitter.RecalcLayout();
    }
}

void tzSplitterView::OnDestroy() {
    // m_node is set in CreateSplitterPanes; clearing the node's pane keeps later tree walks from
    // using a destroyed view.
    if (m_node) m_node->setPaneObject(nullptr);
    Default();
}

// ---------------------------------------------------------------- frame
IMPLEMENT_DYNAMIC(tzSplitterFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(tzSplitterFrame, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const char16_t* frameClass() {
    // The static initializer registers the window class once, on the first call; later frames
    // reuse the name.
    static const char16_t* name = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.style = 0x0001u | 0x0002u;  // redrawn whole when it changes width or height
        c.lpfnWndProc = DefWindowProcW;
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        c.lpszClassName = u"tzSplitterFrame";
        RegisterClassExW(&c);
        return u"tzSplitterFrame";
    }();
    return name;
}

}  // namespace

tzSplitterFrame::~tzSplitterFrame() { delete m_root; }

// The tree belongs to the frame from the second statement on, so the caller must not delete it
// even when false is returned.
bool tzSplitterFrame::create(tzSplitterLayout* root, CWnd* parent) {
    delete m_root;
    m_root = root;
    m_parent = parent;
    if (!root || !parent || !parent->GetSafeHwnd()) return false;
    CRect rect;
    getFrameRect(rect);
    if (!CFrameWnd::Create(frameClass(), u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, nullptr, 0, nullptr))
        return false;
    ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_CONTROLPARENT);
    if (!createToolBars()) return false;

    // The context lives on the stack: panes must take their node from it while their window is
    // being made and must not keep a pointer to it.
    tzCreateContext context;
    context.m_pNewViewClass = root->m_paneClass;
    context.m_pCurrentFrame = this;
    context.m_node = root;
    root->m_owner = this;
    root->m_pane = CreateView(&context, AFX_IDW_PANE_FIRST);
    if (!root->m_pane) return false;
    onRootViewCreated();
    if (tzSplitterView* view = splitterOf(root)) {
        // Applied again after the hook, so sizes that onRootViewCreated changes in the root's
        // children take effect.
        applyPaneSizes(root);
        view->m_splitter.RecalcLayout();
    }
    RecalcLayout();
    return true;
}

void tzSplitterFrame::getFrameRect(CRect& rect) {
    rect = CRect(0, 0, 0, 0);
    if (m_parent && m_parent->GetSafeHwnd()) m_parent->GetClientRect(&rect);
}

namespace {

template <class F>
void forEachPane(tzSplitterLayout* node, F&& f) {
    // Visits a node before its children, then goes on to its siblings. A hidden node drops its
    // whole subtree, but not the siblings after it.
    for (; node; node = node->m_next) {
        if (node->m_hidden) continue;
        if (node->m_pane && node->m_pane->GetSafeHwnd()) f(node);
        forEachPane(node->m_firstChild, f);
    }
}

}  // namespace

void tzSplitterFrame::updateAllViews(CView* sender) {
    forEachPane(m_root, [sender](tzSplitterLayout* node) {
        // The sender is skipped; with a null sender no pane is left out.
        if (node->m_pane == sender) return;
        if (auto* target = dynamic_cast<tzPaneUpdate*>(node->m_pane)) target->OnUpdate(sender, 0, nullptr);
    });
}

void tzSplitterFrame::setOwnerData(tzSplitterFrameDoc* data) {
    // Stored before the update, because panes fetch the object through ownerDataOf while they fill
    // themselves.
    m_ownerData = data;
    initialUpdateAll(m_root);
}

// Null for a leaf and also for a splitter view that got no panes, so callers use it to decide
// whether there is anything to lay out.
tzSplitterView* tzSplitterFrame::splitterOf(const tzSplitterLayout* node) {
    if (!node || !node->m_pane || !node->m_pane->IsKindOf(RUNTIME_CLASS(tzSplitterView))) return nullptr;
    auto* view = static_cast<tzSplitterView*>(node->m_pane);
    return view->m_splitter.GetSafeHwnd() ? view : nullptr;
}

bool tzSplitterFrame::CreateSplitterPanes(tzSplitterView* view, tzSplitterLayout* node, tzCreateContext* context) {
    if (!view || !node || !context) return false;
    view->m_node = node;
    const int n = node->visibleChildren();
    if (n < 1) return false;
    const bool rows = node->m_orientation == 1;
    CSplitterWnd& splitter = view->m_splitter;
    if (!splitter.CreateStatic(view, rows ? n : 1, rows ? 1 : n, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return false;
    // Counts visible children only. With three rows and the second hidden, n is 2 and the splitter
    // is 2 by 1: the first child gets row 0, the third row 1.
    int i = 0;
    for (tzSplitterLayout* child = node->m_firstChild; child; child = child->m_next) {
        if (child->m_hidden) continue;
        context->m_node = child;
        context->m_pNewViewClass = child->m_paneClass;
        // Must precede CreateView: a child that is itself a splitter view reads its owner in
        // OnCreate, which re-enters this function one level down.
        child->m_owner = node->m_owner;
        const int row = rows ? i : 0, column = rows ? 0 : i;
        if (splitter.CreateView(row, column, child->m_paneClass, child->m_initialSize, context)) {
            if (rows)
                splitter.SetRowInfo(i, child->m_size, child->m_minSize);
            else
                splitter.SetColumnInfo(i, child->m_size, child->m_minSize);
            child->m_pane = splitter.GetPane(row, column);
        } else {
            child->m_pane = nullptr;  // its row stays empty; the others still come
        }
        // Advances after a failed view too, so the index keeps matching the cell.
        ++i;
    }
    // The loop left the context at the last visible child; the caller gets its own node back.
    context->m_node = node;
    return true;
}

// Copies the current sizes into the nodes, down through nested splitters. Cells are matched by
// counting visible children, so the hidden flags must be the same as when the splitter was made.
// Hidden children keep their stored sizes.
void tzSplitterFrame::readPaneSizes(tzSplitterLayout* node) {
    tzSplitterView* view = splitterOf(node);
    if (!view) return;
    const bool rows = node->m_orientation == 1;
    int i = 0;
    for (tzSplitterLayout* child = node->m_firstChild; child; child = child->m_next) {
        if (child->m_hidden) continue;
        int current = 0, minimum = 0;
        if (rows ? i < view->m_splitter.GetRowCount() : i < view->m_splitter.GetColumnCount()) {
            if (rows)
                view->m_splitter.GetRowInfo(i, current, minimum);
            else
                view->m_splitter.GetColumnInfo(i, current, minimum);
            child->m_size = current;
            child->m_minSize = minimum;
        }
        readPaneSizes(child);
        ++i;
    }
}

// Sets one level only and moves nothing until RecalcLayout; applyLayout does both for the whole
// subtree.
void tzSplitterFrame::applyPaneSizes(tzSplitterLayout* node) {
    tzSplitterView* view = splitterOf(node);
    if (!view) return;
    const bool rows = node->m_orientation == 1;
    int i = 0;
    for (tzSplitterLayout* child = node->m_firstChild; child; child = child->m_next) {
        if (child->m_hidden) continue;
        if (rows && i < view->m_splitter.GetRowCount())
            view->m_splitter.SetRowInfo(i, child->m_size, child->m_minSize);
        else if (!rows && i < view->m_splitter.GetColumnCount())
            view->m_splitter.SetColumnInfo(i, child->m_size, child->m_minSize);
        ++i;
    }
}

void tzSplitterFrame::applyLayout(tzSplitterLayout* node) {
    tzSplitterView* view = splitterOf(node);
    if (!view) return;
    applyPaneSizes(node);
    view->m_splitter.RecalcLayout();
    // The inner splitters lay themselves out in the sizes the outer one gave them.
    for (tzSplitterLayout* child = node->m_firstChild; child; child = child->m_next)
        if (!child->m_hidden) applyLayout(child);
}

CWnd* tzSplitterFrame::findPane(tzSplitterLayout* node, CRuntimeClass* paneClass) {
    for (; node; node = node->m_next) {
        // Compares the exact class, so a pane of a derived class does not match. Hidden nodes are
        // searched too, and the first match in depth-first order wins.
        if (node->m_pane && node->m_pane->GetRuntimeClass() == paneClass) return node->m_pane;
        if (CWnd* found = findPane(node->m_firstChild, paneClass)) return found;
    }
    return nullptr;
}

// Children are updated before their parent. Unlike forEachPane it stays within the given node and
// leaves that node's siblings alone.
void tzSplitterFrame::initialUpdateAll(tzSplitterLayout* node) {
    if (!node || node->m_hidden) return;
    for (tzSplitterLayout* child = node->m_firstChild; child; child = child->m_next) initialUpdateAll(child);
    if (node->m_pane && node->m_pane->GetSafeHwnd() && node->m_pane->IsKindOf(RUNTIME_CLASS(CView)))
        static_cast<CView*>(node->m_pane)->OnInitialUpdate();
}

void tzSplitterFrame::OnDestroy() {
    // The hook runs first, while the panes and the owner data are still there.
    onFrameDestroying();
    if (tzSplitterFrameDoc* data = m_ownerData) {
        // Cleared before the panes update, so ownerDataOf gives them null; the object is deleted
        // only after they have dropped it.
        m_ownerData = nullptr;
        initialUpdateAll(m_root);  // the panes let go of what they showed
        if (m_ownsOwnerData) delete data;
    }
    if (m_root) {
        for (tzSplitterLayout* child = m_root->m_firstChild; child; child = child->m_next) {
            // Destroying the root's direct children takes the windows nested in them along, while
            // the nodes they report to still exist.
            if (child->m_pane && child->m_pane->GetSafeHwnd()) child->m_pane->DestroyWindow();
            child->m_pane = nullptr;
        }
    }
    CFrameWnd::OnDestroy();
}

void tzSplitterFrame::PostNcDestroy() {
    // No pane window is left by now, so the tree can go. The pointer is nulled first, so the
    // destructor, which frees the tree of a frame whose window was never made, does not delete it
    // twice.
    delete std::exchange(m_root, nullptr);
    CFrameWnd::PostNcDestroy();
}

}  // namespace tzMFC
