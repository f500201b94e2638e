// What the tabbed edit sheets (formwork, mark bubbles, row descriptions) share: the pages on tab control
// 1037, the current tab that survives a reopening, their pages' translation and the pointer test of the
// name checks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ui/afx.h"

// Texts of group 17 under the template id, when the text database is loaded; no icon (pages are children).
void TranslateEditTemplate(CWnd& window, UINT templateId);
// Whether the mouse pointer is over one of the dialog's controls of these ids.
bool PointerOverControls(CWnd& dialog, std::initializer_list<int> ids);

class CEditTabSheet : public CDialog {
public:
    static constexpr int kTabs = 1037;
    CEditTabSheet(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // The tab shown when the sheet shows; a tab change sets it.
    int32_t currentTab = 0;
    CTabCtrl tabs;

protected:
    // The library's icon, then the pages (in tab order, owned by the sheet) on tabs 0, 1, ... with their
    // captions off; false when one cannot be placed.
    bool placePages(std::initializer_list<CPropertyPage*> pages);
    // The sheet's start: its texts, then the pages placed when the sheet is usable; otherwise text 5156
    // and the sheet ends with -1 (false).
    bool openPages(UINT templateId, bool usable, std::initializer_list<CPropertyPage*> pages);
    void showTab(int tab);

    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void onTabChanged(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CPropertyPage*> m_pages;
};
