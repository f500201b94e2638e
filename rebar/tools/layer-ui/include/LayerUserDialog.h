// The user layer sets dialog of one key word: its users (names, colours, linetypes), the current user, the
// group, deleting users with their layers and picking a layer in the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "LayerLists.h"
#include "TZConcreteLayer.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class YlRcLayerManager;

// The group edit: Enter asks its dialog to check the group (WM_USER) instead of pressing the default button.
class EditBox : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* message) override;
};

// Carries the colour of the first user out of the dialog; never bound to a control.
class Barva1 : public CButton {
public:
    COLORREF rgb = 0;
    int16_t colour = 0;
};

// The colour text of a list row as a decimal number: the seven colour names by their index, any other
// text unchanged.
std::u16string ColorNameToNumberText(const std::u16string& text);

class CLayerUser : public CDialog {
public:
    static constexpr UINT IDD = 1024;
    explicit CLayerUser(CWnd* parent = nullptr);

    TZConcreteLayer layers;
    YlRcLayerManager* manager = nullptr;
    uint16_t keyWord = 0;
    std::u16string keyWordPrompt;
    std::u16string currentUser;
    std::u16string preselectedUser;
    std::u16string linetype;
    int16_t colour = 7;
    int32_t hidePick = 1;
    int32_t mode = 0;
    Barva1 swatch;
    CButton setCurrentButton, helpButton, cancelButton, okButton, pickButton;
    EditBox groupEdit;
    CButton deleteButton;
    CListUser users;
    CString group;
    CString label;
    CToolTipCtrl tooltip;

    // The column widths from the list into the shared widths and the registry.
    void saveColumnWidths();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void OnPickLayer();
    void OnSetCurrent();
    void OnNewUser();
    void OnDeleteUsers();
    void OnKillFocusPrefix();
    void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void selectRow(int row);
    void setLabel(const std::u16string& layerName);
};
