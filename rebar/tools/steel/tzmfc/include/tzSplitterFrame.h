// A frame window that builds its panes from a tree of layout nodes: inner nodes become static splitters
// (rows or columns), leaves the views of their run-time class. Panes reach the object the frame shows
// through their node's owner; they talk to each other only through the frame's update of all views.
#pragma once

#include "ui/afx.h"

namespace tzMFC {

// The object a frame shows. A frame that owns it deletes it through this base.
class tzSplitterFrameDoc {
public:
    virtual ~tzSplitterFrameDoc() = default;
};

// Our views have no update notification of their own: a pane that follows the frame's update of all views
// implements this.
class tzPaneUpdate {
public:
    virtual ~tzPaneUpdate() = default;
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) = 0;
};

class tzSplitterFrame;

// One node of the layout tree. A node owns its first child and the chain of its following siblings.
class tzSplitterLayout {
public:
    // A leaf: the pane's class and the parameter kept for it.
    tzSplitterLayout(CRuntimeClass* paneClass, LPARAM createParam);
    // An inner node: 1 stacks the children as rows, 0 puts them side by side; the children end with null.
    tzSplitterLayout(BYTE orientation, tzSplitterLayout* first, ...);
    virtual ~tzSplitterLayout();
    tzSplitterLayout(const tzSplitterLayout&) = delete;
    tzSplitterLayout& operator=(const tzSplitterLayout&) = delete;

    // Each pane calls it with null when its window goes.
    void setPaneObject(CWnd* pane) { m_pane = pane; }
    bool isInner() const { return m_firstChild != nullptr; }
    int visibleChildren() const;

    CRuntimeClass* m_paneClass = nullptr;
    LPARAM m_createParam = 0;
    tzSplitterLayout* m_next = nullptr;
    tzSplitterLayout* m_firstChild = nullptr;
    BYTE m_orientation = 0;
    CSize m_initialSize{0, 0};
    int m_size = 50;
    int m_minSize = 0;
    bool m_hidden = false;
    tzSplitterFrame* m_owner = nullptr;
    CWnd* m_pane = nullptr;
};

// The view creation context with the node being created. Panes take their node from it when their window
// is made (nodeOf).
struct tzCreateContext : CCreateContext {
    tzSplitterLayout* m_node = nullptr;
    unsigned m_magic = kMagic;
    static constexpr unsigned kMagic = 0x747a4d46u;
};

// The node of the context a pane's window is created with; null for any other context.
tzSplitterLayout* nodeOf(LPCREATESTRUCT cs);
// The owner data a pane's node leads to (node, frame, owner data); null anywhere along the way.
tzSplitterFrameDoc* ownerDataOf(const tzSplitterLayout* node);

// The pane of an inner node: one static splitter over its whole client area.
class tzSplitterView : public CView, public tzPaneUpdate {
    DECLARE_DYNCREATE(tzSplitterView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {}
    void OnUpdate(CView*, LPARAM, CObject*) override {}

    tzSplitterLayout* m_node = nullptr;
    CSplitterWnd m_splitter;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class tzSplitterFrame : public CFrameWnd {
    DECLARE_DYNAMIC(tzSplitterFrame)
public:
    tzSplitterFrame() = default;
    ~tzSplitterFrame() override;

    // Builds the window (a hidden child of the parent) and every pane; takes the root over in every case.
    bool create(tzSplitterLayout* root, CWnd* parent);

    virtual void updateAllViews(CView* sender);
    virtual bool createToolBars() { return true; }
    virtual void onRootViewCreated() {}
    virtual void getFrameRect(CRect& rect);
    virtual void onFrameDestroying() {}

    tzSplitterFrameDoc* getOwnerData() const { return m_ownerData; }
    // Keeps the object and lets every visible pane fill itself from it.
    void setOwnerData(tzSplitterFrameDoc* data);
    void setOwnsOwnerData(bool owns) { m_ownsOwnerData = owns; }
    CWnd* getParentWindow() const { return m_parent; }
    tzSplitterLayout* getRoot() const { return m_root; }

    // The static splitter of an inner node and its visible children's panes; false when it has none or
    // the splitter cannot be made. A child whose view fails is skipped.
    bool CreateSplitterPanes(tzSplitterView* view, tzSplitterLayout* node, tzCreateContext* context);
    static void readPaneSizes(tzSplitterLayout* node);
    static void applyPaneSizes(tzSplitterLayout* node);
    static void applyLayout(tzSplitterLayout* node);
    static CWnd* findPane(tzSplitterLayout* node, CRuntimeClass* paneClass);
    static void initialUpdateAll(tzSplitterLayout* node);
    static tzSplitterView* splitterOf(const tzSplitterLayout* node);

protected:
    void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CWnd* m_parent = nullptr;
    tzSplitterLayout* m_root = nullptr;
    tzSplitterFrameDoc* m_ownerData = nullptr;
    bool m_ownsOwnerData = true;
};

}  // namespace tzMFC
