// PvReoInfo.dll: the column dialog of the bar information list. Its one export, DlgDetails, runs the
// dialog over the caller's column table.
#pragma once

#include <cstdint>

#include "InfoColumnTable.h"
#include "ui/afx.h"

class CResourceTzr;

// The library's application object; nothing of its own.
class CInfoDllApp : public CWinApp {
public:
    CInfoDllApp() : CWinApp(nullptr) {}
};

namespace info {

// The width field's edit. Bit 1 of the input kind accepts only digits and backspace, bit 2 only digits,
// "." and backspace (both bits: both tests); a refused character beeps. Enter becomes 0x8032 for the
// dialog. Apart from the UI kit's edit of the same name, whose kinds are numbers, not bits.
class CEditNew : public CEdit {
public:
    explicit CEditNew(int32_t kind = 0) : inputKind(kind) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    static bool accepts(int32_t kind, char16_t c);

    int32_t inputKind;
};

}  // namespace info

inline constexpr UINT kInfoMsgEditEnter = 0x8032;

class CDlgDetails : public CDialog {
public:
    enum { IDD = 100 };
    enum : int { kList = 3, kUp = 4, kDown = 5, kShow = 6, kHide = 7, kWidth = 8 };

    CDlgDetails(CResourceTzr* resources, CWnd* parent);

    InfoColumnTable table;
    info::CEditNew widthEdit{0};
    CButton okButton;
    CButton hideButton;
    CButton showButton;
    CButton upButton;
    CButton downButton;
    CCheckListBox columnList;
    CString widthText;
    int currentSlot = 0;
    CResourceTzr* resources;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void onSelectSlot();
    void onMoveUp();
    void onMoveDown();
    void onShowSlot();
    void onHideSlot();
    void onWidthFocus();
    void commitWidth();

    DECLARE_MESSAGE_MAP()

private:
    void moveSelected(int step);
    void setSelectedVisible(bool shown);
};

#define PVREOINFO_DLL_API extern "C" __attribute__((visibility("default")))
// 1 OK (the table holds the new layout), 2 cancelled (the table unchanged), -1 no resource library, no
// dialog or no table.
PVREOINFO_DLL_API int64_t DlgDetails(HWND owner, InfoColumnTable* table);
using DlgDetailsFunction = int64_t (*)(HWND, InfoColumnTable*);
