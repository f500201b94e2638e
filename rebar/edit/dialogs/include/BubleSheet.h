// The mark bubble sheet: for each kind of bar description in the selection, a sample of its mark bubble and
// its description mask, each mask chosen in the settings dialog library (page 1); the layers of the
// descriptions' parts (page 2). The mask, layer group and numbering settings steps end the sheet with a
// code; the entry point does the step and shows the same object again. No registry state.
#pragma once

#include <cstdint>
#include <memory>

#include "ComboControls.h"
#include "CModule.h"
#include "DescEditRecord.h"
#include "EditSheets.h"
#include "MaskSlide.h"
#include "SldPosition.h"
#include "ui/afx.h"

class CBubleSheet;

class CBublePage1 : public CPropertyPage {
public:
    static constexpr UINT IDD = 158;
    CBublePage1(DescEditRecord* record, CBubleSheet* sheet);

    // Into the record at OK: the five masks and the four numbers.
    void store();
    // The mask step (139) for the kind of the last button pressed, with the sheet closed.
    void chooseMask(HWND owner);

    DescEditRecord* record;
    CBubleSheet* sheet;
    SldPosition samples[5];
    MaskSlide masks[5];
    // Kinds 1 and 4's two numbers: option and suppression, in the record's order.
    int32_t numbers[4];
    int32_t lastKind = 0;  // kind - 1 of the last mask button pressed
    CString lastCaption;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CBublePage2 : public CPropertyPage {
public:
    static constexpr UINT IDD = 159;
    CBublePage2(DescEditRecord* record, CBubleSheet* sheet);

    // Into the record at OK: the four layer names, empty for "various" or no choice.
    void store();
    // The layer dialog step (107) of the last layer button, with the sheet closed; -1 when it cannot run.
    int32_t layerDialog();

    DescEditRecord* record;
    CBubleSheet* sheet;
    // 1199 and 1200 (key word 8), 1201 (key word 7), 1204 (key word 11), in the record's layer order.
    CComboBoxNew boxes[4];
    int indices[4] = {-1, -1, -1, -1};
    int lastBox = -1;
    bool variousChosen = false;
    // Whether the box ends with the record's own layer, one the layer manager does not list.
    bool ownAppended[4] = {false, false, false, false};
    CString rememberedText;
    CString various;
    MCommonDll common;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    bool isVarious(int box, int index);
    void appendVarious(int box);
    CString storedLayer(int box) const;
    void appendOwn(int box);
    bool isOwn(int box, int index);
    void selectionEnded(int box);
    void layerButton(int box, bool remember);
};

class CBubleSheet : public CEditTabSheet {
public:
    static constexpr UINT IDD = 152;
    CBubleSheet(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag, CWnd* parent);
    ~CBubleSheet() override;

    // Marks the sheet reopened and ends it with the request code.
    void endWith(int code);
    // The numbering settings step (140), with the sheet closed.
    void itemizingSettings();

    bool usable = true;
    bool reopened = false;
    DescEditRecord* record;
    TZDataItemingBar* itemingBar;
    TZDataItemingNet* itemingNet;
    int32_t flag;
    std::unique_ptr<CBublePage1> page1;
    std::unique_ptr<CBublePage2> page2;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void onSettings();
    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()
};

// The entry point's loop: -1 for a sheet that cannot be made or used, 107 when the layer dialog cannot run.
int32_t RunBubleDlg(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag);
