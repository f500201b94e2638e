// The layer file dialog: the key words of the loaded layer standard, and another standard file or drawing
// loaded into the manager at once; and the one-column layer list of the conversion dialog.
#pragma once

#include <cstdint>
#include <string>

#include "LayerLists.h"
#include "ui/afx.h"

class YlRcLayerManager;

// Whether a file reference names a drawing: the extension after the last "." of its file name is DWG,
// regardless of case.
bool IsDrawingReference(const std::u16string& reference);

class CListBDT : public CDialog {
public:
    static constexpr UINT IDD = 86;
    explicit CListBDT(CWnd* parent = nullptr);

    YlRcLayerManager* manager = nullptr;
    std::u16string fileReference;
    std::u16string chosenPath;
    CListCtrl keyWords;
    CString shownFile;

    void fillList();
    void saveColumnWidths();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse();
    void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

class CListConv : public CListCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};
