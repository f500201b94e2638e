// The placement dialogs that the library's exports run: placement definition, insert to plane, insert
// into an element, placement in a cut, mark position, and the level definition dialog.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "EndCodeDialog.h"
#include "InsertToPlane.h"
#include "SelectLMPos.h"
#include "Umisteni.h"

// Placement definition: 1, 2, 10 to 18; modal, or modeless in a window of its own.
class CDefinePlace : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 146;
    // Without the modal flag the window is created at once (check `GetSafeHwnd`).
    CDefinePlace(bool modal, BarPlacementData* record, CWnd* parent);

    void pickPlacement(int32_t first, int32_t second);
    // The pick of laying kind 12.
    void pickPlacementAlt(int32_t first, int32_t second);
    // False when the placement does not hold.
    bool checkPlacement();

    bool modal;
    BarPlacementData* record;
};

// Insert into an element (running-metre bars): 2, 14 and the pick codes 115, 116, 137, 138, 141.
class CInsertToBm : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 152;
    // The record starts with its parent window.
    CInsertToBm(void* record, CWnd* parent);

    void pick(int32_t code);
    void pickWithParent(int32_t code, CWnd* parent);
    // The steps of codes 137 and 138; false on failure.
    bool step(int32_t code);

    void* record;
};

// The level definition dialog: 1, 2, and 116 to pick a reference point. While its window is open the module
// knows it as the open level dialog.
class CDefLevelDlg : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 183;
    CDefLevelDlg(double cover, double* level, bool spatial, bool planePicked, CWnd* parent);
    ~CDefLevelDlg() override;

    // Hands each level row of its list to the callback.
    void forEachLevel(void (*callback)(void*));
    void pickLevelDistance();

    double cover;
    double* level;
    bool spatial;
    bool planePicked;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The level dialog whose window is open, or null.
CDefLevelDlg* OpenLevelDialog();
