// The item manager's filter sheet (template 2002) with its page of the marks' filter (template 2003).
#pragma once

#include <string>
#include <vector>

#include "ItemManagerDlg.h"

class CPageBars : public CPropertyPage {
public:
    enum { IDD = 2003 };
    CPageBars();

    // The page's settings, as kept under "CPageBars".
    int element = 0, placement = 0, placed = 0, notPlaced = 0, diameter = 0, diameterChoice = 0, material = 0, name = 0;
    CString diameterHigh, diameterSmall;
    CString placeholder;  // text 5826: a chosen list with nothing chosen

    void LoadSettings();
    void SaveSettings();
    // The filter record of the settings and the chosen lists to the plug-in. Without the page's window
    // (the saved filter) a category that is on takes the lists kept in the drawing.
    void ApplyFilter();

    struct Category {
        int available, chosen, add, remove, label1, label2;
    };
    static const Category kCategories[3];  // elements, materials, shape names
    static void onFilterData(int32_t kind, const char16_t* text, bool chosen);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    std::vector<std::u16string> chosen(int category) const;
    void applyEnabling();
    void add(int category);
    void remove(int category);
    void onSwitches();
    void onAddElement();
    void onAddMaterial();
    void onAddName();
    void onRemoveElement();
    void onRemoveMaterial();
    void onRemoveName();
    void onDiameterEdited();
    DECLARE_MESSAGE_MAP()
};

class CSheetFilter : public CDialog {
public:
    enum { IDD = 2002, kTabs = 2133, kHelpTopic = 38 };
    explicit CSheetFilter(CWnd* parent);
    // The stored settings applied without showing anything.
    bool ApplySavedFilter();

    CPageBars page;
    CTabCtrl tabs;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void onHelp();
    DECLARE_MESSAGE_MAP()
};
