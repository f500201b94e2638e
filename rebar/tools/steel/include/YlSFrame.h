// The profile browser: the tree on the left and, stacked on the right, the list, the preview, the details
// and the insertion form, built from layout nodes over the command's document; list, preview and details
// are shown and hidden from the toolbar, and the sizes and switches go back into the document.
#pragma once

#include "YlSFrameLayout.h"
#include "tzSplitterFrame.h"
#include "tzToolBar.h"

class YlSDocument;
class YlSDlg;

class YlSFrame : public tzMFC::tzSplitterFrame {
    DECLARE_DYNAMIC(YlSFrame)
public:
    static constexpr UINT kHistoryId = 30000;
    static constexpr UINT kListIcons = 30001, kListReport = 30002;
    static constexpr UINT kToggleList = 30003, kTogglePreview = 30004, kToggleDetails = 30005;
    static constexpr UINT kToolBarId = 40000;

    void updateAllViews(CView* sender) override;
    bool createToolBars() override;
    void getFrameRect(CRect& rect) override;

    // Builds the layout from the document's switches and sizes and fills every pane.
    bool create(CWnd* dialog, YlSDocument* document);
    // History order, pane sizes and switches, list mode and form values into the document.
    void saveState();
    YlSDlg* getProfileDialog() const;
    YlSDocument* document() const;
    YlSFrameNodes nodes() const { return {m_tree, m_list, m_preview, m_details, m_form}; }
    tzMFC::tzSplitterLayout* rightColumn() const { return m_right; }
    tzMFC::tzToolBar& toolBar() { return m_toolBar; }
    CComboBox& historyBox() { return m_history; }

    // The toolbar's commands and the history box's notification.
    void onToggle(UINT command);
    void onListMode(UINT command);
    BOOL onHistory(WPARAM wParam, LPARAM lParam);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void distribute(bool list, bool preview, bool details, bool defaults);
    CSize formTemplateSize() const;
    void fillHistory();

    CComboBox m_history;
    tzMFC::tzToolBar m_toolBar;
    tzMFC::tzSplitterLayout* m_tree = nullptr;
    tzMFC::tzSplitterLayout* m_list = nullptr;
    tzMFC::tzSplitterLayout* m_preview = nullptr;
    tzMFC::tzSplitterLayout* m_details = nullptr;
    tzMFC::tzSplitterLayout* m_form = nullptr;
    tzMFC::tzSplitterLayout* m_right = nullptr;
};
