// The choice of the straight pieces of a field's or row's bar whose length the command changes: the
// element's section in a cut with the bar's pieces, picked in the section preview, an option of two,
// the cut and the view. The dialog keeps nothing in the registry.
#pragma once

#include <cstdint>

#include "BarPreviews.h"
#include "ComboControls.h"
#include "ui/afx.h"

class CChangeLength : public CDialog {
public:
    static constexpr UINT IDD = 147;
    // keepCut 1: the section in the cut the command keeps; any other value: the element's current cut.
    CChangeLength(int32_t mode, int32_t allowPick, int32_t selectionMode, uint8_t keepCut, CWnd* parent);

    // The name callback of the section load: the cut list of the dialog that is loading its section.
    static void addCutName(const char16_t* name, bool current);
    // Request 117: the view settings along the preview's view axis.
    void showViewSettings(HWND owner);
    // 0 after the cut or the view changed in the dialog (or when the command's cut was not kept), else 1.
    uint8_t keptCut() const { return preview.getUseCurrentCut() ? 0 : 1; }

    int32_t mode;
    uint8_t allowPick;
    int32_t choice = 0;
    int32_t cutIndex = -1;
    CString currentCut;
    CBarSectionGL preview;
    CComboBoxNew cutList{0, 0};
    CColorBtn pickableColour, pickedColour, otherColour;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void onCutChosen();
    void onRead() { UpdateData(TRUE); }
    void onHelp();
    void onEnd1090() { endWith(13); }
    void onEnd1051() { endWith(28); }
    void onEnd1154() { endWith(117); }
    void onMouseMode(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool loadSection();
    void endWith(int32_t code);
    void layout();
    void moveControl(int id, int left, int top);
    RECT controlRect(int id);
};
