// The tree of profiles, groups, sizes and views, filled as the user opens it; the control asks the
// document for every text, image and child count.
#pragma once

#include "YlSDocument.h"
#include "YlSPane.h"
#include "ui/afxviews.h"

class YlSTree : public CTreeView, public tzMFC::tzPaneUpdate {
    DECLARE_DYNCREATE(YlSTree)
public:
    struct enumInsert : YlSDocument::enumFunctor {
        enumInsert(CTreeCtrl& tree, HTREEITEM parent) : tree(tree), parent(parent) {}
        bool visit(YlSHandle* handle) override;
        CTreeCtrl& tree;
        HTREEITEM parent;
    };

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Opens the path down to the handle and answers its item; at depth 0 the item is selected.
    HTREEITEM selectHandle(YlSHandle* handle, int depth);
    YlSHandle* currentHandle() const { return m_currentHandle; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnItemExpanded(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnDblClk(NMHDR* header, LRESULT* result);
    void selectionChanged(HTREEITEM item);
    YlSHandle* handleOf(HTREEITEM item) const;
    DECLARE_MESSAGE_MAP()

    YlSHandle* m_currentHandle = nullptr;
    int32_t m_updating = 0;
    YlSPaneLink m_host;
};
