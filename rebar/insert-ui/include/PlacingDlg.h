// What the running-metre, radial and tangential bar dialogs share: the steel class, diameter and layer
// lists, the opening checks, the requests that end a dialog for a pick, the edits' Enter key and the
// anchorage length buttons.
#pragma once

#include <cstdint>
#include <string>

#include "ComboControls.h"
#include "SteelObject.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TzRegistry;

// The settings key of a dialog under the current concrete standard.
std::u16string PlacingSettingsKey(const char16_t* name);
// A stored REG_DWORD into an int; the value is kept when none is stored.
void ReadStoredInt(TzRegistry& registry, const char16_t* name, int32_t& value);
// A stored 8-byte double, or the default.
double ReadStoredDouble(TzRegistry& registry, const char16_t* name, double fallback);
void WriteStoredInt(TzRegistry& registry, const char16_t* name, int32_t value);
void WriteStoredDouble(TzRegistry& registry, const char16_t* name, double value);

class CPlacingDlg : public CDialog {
public:
    CPlacingDlg(UINT templateId, CWnd* parent);

    // Request 106: the steel class of a bar picked in the drawing replaces the text (50 characters).
    bool takeBarSteel(char16_t* steelClass);
    // Request 143: a picked bar's diameter (millimetres / 1000 into `diameter`); its own class replaces
    // the text when the diameter is not one of the wanted class.
    bool takeBarDiameter(char16_t* steelClass, double* diameter);
    // Request 107: the layer dialog; -1 ends the export.
    int32_t runLayerDialog();
    // Request 117: the view settings; 1 unless they could not be shown or were cancelled.
    static int32_t showViewSettings(HWND owner, double* viewAxis);

    CComboBoxNew layerCombo{1};
    CComboBoxNew diameterCombo;
    CComboBoxNew steelCombo;
    CComboBoxNew secondSteelCombo;
    int32_t layerIndex = 0;
    int32_t diameterIndex = -1;
    int32_t steelIndex = -1;
    int32_t secondSteelIndex = -1;
    CSteelObject steel;
    UnitsAndInputs units;
    bool standardsBound = false;
    bool picked = false;  // set by every request that ends the dialog, never cleared
    bool guard = false;   // a check's message is showing

protected:
    void exchangeLists(CDataExchange* dx);
    // Texts, icon, the layer and steel lists; false when the dialog must end with -1.
    bool openLists(UINT templateId);
    // The current cut made current, or OK disabled without one; a given cut only disables the view
    // settings. False when the bar plug-in cannot be bound.
    bool showCurrentCut(uint8_t cutGiven);
    // The stored class through the steel lists, which refill the diameters; the stored diameter position
    // kept within that list.
    void applyStoredSteel(int32_t storedClass, int32_t storedDiameter);
    // The steel class and diameter of the record after a pick.
    void applyPickedSteel(const char16_t* steelClass, double diameter);
    // Diameter (storage units) and both class texts into the record, then the dialog ends with the code.
    void endForPick(int32_t code, double& diameter, char16_t* steelClass, char16_t* secondSteelClass);
    // The record's layer text: "0" without a selected layer, else at most 99 characters.
    void layerName(char16_t* name);
    // The anchorage length dialog of the kind; its length into the text.
    void anchorLength(int32_t kind, CString& text);
    // A refused value: its message while the guard is set, then the focus back into the edit.
    void refuse(int32_t textId, int editId);
    CString lengthText(double value);
    void enable(int id, bool on);
    bool readControls() { return UpdateData(TRUE) != FALSE; }
    virtual void show() { UpdateData(FALSE); }
    // The diameter in the lists changed.
    virtual void diameterChanged() { show(); }
    // Enter in one of the dialog's checked edits: its check, then the whole text selected.
    virtual bool checkEdit(int) { return false; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void onLayerChosen();
    void onDiameterChosen();
    void onSteelChosen();
    void onSecondSteelChosen();
    DECLARE_MESSAGE_MAP()
};
