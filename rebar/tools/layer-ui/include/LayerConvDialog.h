// The layer conversion dialog: the drawing's layers of each key word's group, each with its old user and
// the user it is to be moved to; OK has the layer manager plug-in move them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LayerFileDialog.h"
#include "LayerKeyWordLists.h"
#include "LayerLists.h"
#include "TZConcreteLayer.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class YlRcLayerManager;

// The conversion list's column widths shared by every conversion dialog: old user, new user.
extern int32_t layerConvUserWidths[2];

class CLayerConv : public CDialog {
public:
    static constexpr UINT IDD = 87;
    explicit CLayerConv(CWnd* parent = nullptr);
    ~CLayerConv() override;

    YlRcLayerManager* manager = nullptr;
    void* records = nullptr;
    TZConcreteLayer layers;
    std::vector<int32_t> rowMarks;
    CListKeyWordConv keyWords;
    CListConv users;
    CListUserConv conversions;
    CButton assignButton, unchangedButton, okButton;
    std::u16string currentPrompt;
    HICON assignIcon = nullptr, unchangedIcon = nullptr;
    CToolTipCtrl keyWordsTip, assignTip, unchangedTip;

    // The conversion rows and the users of the key word of `prompt`.
    void showKeyWord(const std::u16string& prompt);
    void updateButtons();
    void saveColumnWidths();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnClickKeyWords(NMHDR* header, LRESULT* result);
    void OnClickList(NMHDR* header, LRESULT* result);
    void OnAssign();
    void OnUnchanged();
    void OnHelpButton();
    LRESULT onHelpRequest(WPARAM, LPARAM);
    LRESULT onMenuClosed(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
