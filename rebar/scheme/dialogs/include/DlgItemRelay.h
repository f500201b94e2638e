// The relaying dialog (template 130): the changed bar's page and, once a point of it is picked, the new
// bar's page in a tab control. Only the current page exists as a window; the pages keep their state, so a
// page made again shows what it showed. OK needs a chosen new mark.
#pragma once

#include <memory>
#include <string>

#include "RelayPages.h"
#include "ui/afx.h"

class DlgItemRelay : public CDialog {
public:
    static constexpr UINT kTemplate = 130;
    static constexpr int kTabs = 1143;
    static constexpr int32_t kHelpTopic = 90;

    explicit DlgItemRelay(CWnd* parent = nullptr);

    // Both pages made and tied to the dialog; the entry point loads their bars next.
    bool createPages();
    void rebuildTabs();

    bool secondTabEnabled = false;
    int currentTab = 0;
    std::unique_ptr<CPageRelayOld> oldPage;
    std::unique_ptr<CPageRelayNew> newPage;

protected:
    BOOL OnInitDialog() override;
    // The current page takes the scale typed into it first: Enter reaches OK without leaving the edit.
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onTabChanged(NMHDR* header, LRESULT* result);
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void showCurrentPage();
    void updateOk();

    CTabCtrl m_tabs;
};
