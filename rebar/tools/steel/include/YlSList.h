// The children of the current tree position, as large icons or as a report of three columns; the control
// asks the document for every text and image.
#pragma once

#include <memory>
#include <vector>

#include "YlSDocument.h"
#include "YlSPane.h"
#include "ui/afxviews.h"

class YlSList : public CListView, public tzMFC::tzPaneUpdate {
    DECLARE_DYNCREATE(YlSList)
public:
    struct Column {
        std::u16string title;
        int32_t order = 0;
        int32_t subItem = 0;
        int32_t width = 0;
    };
    struct Mode {
        int32_t mode = 0;       // 0 icons, 1 report
        int32_t imageKind = 2;  // the document's image list: 1 small, 2 large
        std::vector<std::unique_ptr<Column>> columns;
    };
    struct enumInsert : YlSDocument::enumFunctor {
        explicit enumInsert(CListCtrl& list) : list(list) {}
        bool visit(YlSHandle* handle) override;
        CListCtrl& list;
    };

    YlSList();
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    bool setViewMode(int32_t mode);
    void storeViewMode();
    int32_t viewMode() const { return m_currentMode ? m_currentMode->mode : 0; }
    YlSHandle* shownParent() const { return m_shownParent; }
    YlSHandle* selectedHandle() const { return m_selectedHandle; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnItemActivate(NMHDR* header, LRESULT* result);
    void OnDblClk(NMHDR* header, LRESULT* result);
    YlSHandle* handleOf(int row) const;
    DECLARE_MESSAGE_MAP()

    YlSPaneLink m_host;
    std::vector<std::unique_ptr<Mode>> m_modes;
    Mode* m_currentMode = nullptr;
    YlSHandle* m_shownParent = nullptr;
    YlSHandle* m_selectedHandle = nullptr;
    int32_t m_updating = 0;
};
