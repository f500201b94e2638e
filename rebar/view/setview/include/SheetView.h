// The view settings sheet: a dialog with two tabs over one view page. As the view sheet it chooses the view
// that becomes current and the cuts that are visible; as the element sheet the actual element and the
// properties of every element. OK writes the choices back through the bar and formwork plug-ins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CModule.h"
#include "MFormworkArx.h"
#include "ui/afx.h"

class CPageView;

class CSheetView : public CDialog {
public:
    enum { IDD = 129 };
    static constexpr int kHelpButton = 1034, kTabs = 1033;
    static constexpr int kPickRequest = 100;

    CSheetView(int32_t viewKind, bool elementMode, double* viewVector, CWnd* parent);
    ~CSheetView() override;

    bool createPage();
    void OnOK() override;
    // The caption of the sheet as it is composed at initialisation.
    std::u16string composeCaption() const;

    int32_t currentTab = 0;
    bool visibilityOnly = false;
    bool settingsRestored = false;
    std::unique_ptr<CPageView> page;
    double* viewVector;
    MBarArx barModule;
    MFormworkArx formworkModule;
    CButton okButton;
    CTabCtrl tabs;
    bool elementMode;
    int32_t viewKind;
    std::u16string baseTitle;
    HICON icon;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
