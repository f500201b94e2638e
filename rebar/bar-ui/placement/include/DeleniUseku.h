// The segment division dialog: no division, two, three or four equal parts, or a length from either end.
// It answers nobody: the choice is remembered in its registry key and found there at the next opening.
#pragma once

#include <cstdint>
#include <vector>

#include "ComboControls.h"
#include "Obraz.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

// A bar with cross marks at its ends and at the points that divide it into 1 to 4 equal parts (type 0 to 3).
// It does not react to clicks.
class CDuObr : public CButton {
public:
    explicit CDuObr(int32_t type) : divisionType(type) {}

    // The x of the inner marks for a picture `width` pixels wide.
    static std::vector<int> innerMarks(int32_t type, int width);

    void OnPaint();
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}

    int32_t divisionType;
    int32_t centreX = 0, centreY = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

class CDeleniUseku : public CDialog {
public:
    static constexpr UINT IDD = 142;
    // The number of lengths each history keeps.
    static constexpr int kHistory = 5;

    explicit CDeleniUseku(CWnd* parent);

    CComboBoxNew length2Combo, length1Combo;  // 1186 and 1184
    CObraz fromEndPicture{7}, fromStartPicture{6};
    CDuObr quarters{3}, thirds{2}, halves{1}, whole{0};
    CString length1Text, length2Text;
    int divisionType = -1;
    bool checkFailed = false;
    bool warningShown = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    void OnDivisionType();
    void OnLength1Left() { validateLength(length1Combo, length1Text); }
    void OnLength2Left() { validateLength(length2Combo, length2Text); }
    void OnLength1Chosen() { takeChosen(length1Combo, length1Text); }
    void OnLength2Chosen() { takeChosen(length2Combo, length2Text); }
    void OnHelpCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    void enableLengths(int type);
    void loadSettings();
    void saveSettings();
    void validateLength(CComboBoxNew& combo, CString& text);
    void takeChosen(CComboBoxNew& combo, CString& text);
    // A stored length as the drawing shows it.
    CString shownLength(double stored);

    UnitsAndInputs units;
};
