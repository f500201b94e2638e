// The numbering sheet (template 126): the bar and mesh numbering pages on the tabs of one tab control, as
// child dialogs of the sheet. A page that needs a length from the drawing closes the sheet with its pick
// code; the entry point's pick loop hands the code to dispatchResultCode and runs the same sheet again,
// which reopens on the tab that was current. OK applies every page; Cancel writes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ConcreteFrame.h"
#include "ui/afx.h"

class ComPage;
class TZDataItemingBar;
class TZDataItemingNet;

class TZSheet : public CDialog, public ConcreteLoopDialog {
public:
    static constexpr UINT IDD = 126;
    static constexpr UINT kTabs = 1063;
    static constexpr int kHelpTopic = 94;
    // Bits of the flags: leave out the bar page, leave out the mesh page.
    static constexpr int32_t kNoBarPage = 1, kNoMeshPage = 2;

    TZSheet(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode, int32_t flags, const char16_t* caption,
            int32_t edgeDistance, CWnd* parent);
    ~TZSheet() override;

    // Every page in tab order gets the code; the page that asked performs its pick.
    void dispatchResultCode(int32_t code);
    int32_t showModal() override { return static_cast<int32_t>(DoModal()); }
    void pick(int32_t code) override { dispatchResultCode(code); }

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    ComPage* page(int i) const { return m_pages[static_cast<size_t>(i)]; }
    int currentPage() const { return m_current; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnShowWindow(BOOL show, UINT status);

private:
    bool placePage(int index);
    LRESULT onPosChanging(WPARAM, LPARAM);
    void onTabChanging(NMHDR*, LRESULT* result);
    void onTabChanged(NMHDR*, LRESULT* result);
    void onHelp();
    void showPage(int index, bool show);

    CButton m_okButton;
    CTabCtrl m_tabs;
    std::vector<ComPage*> m_pages;
    HICON m_icon;
    int m_current = 0;
    const char16_t* m_caption;

    DECLARE_MESSAGE_MAP()
};
