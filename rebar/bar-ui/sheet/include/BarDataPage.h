// The block of bar data controls that the pages of the bar definition sheet share: mark, shape group,
// steel class and diameter, mandrel diameter, end treatment, rounding, dimension reference, the buttons that
// end the sheet with a pick code, and the 3D preview with its pop-up menu. Each page derives from it and
// overrides the operations where it behaves differently; the control ids and handlers are the same on all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "BarApp.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "GlSheetView.h"
#include "SteelObject.h"
#include "TzRegistry.h"
#include "ui/afx.h"

struct BarDialogParams;
class CSheetBar;

class CBarDataPage : public CPropertyPage {
public:
    static constexpr UINT kPopupMenu = 0x8079;  // the preview's pop-up menu is about to open

    CBarDataPage(UINT templateId, CSheetBar* sheet);

    // The page operations the shared handlers call.
    virtual void loadGroupSettings() = 0;
    virtual void saveGroupSettings(int group) = 0;
    virtual void rebuildPreview() = 0;
    virtual void updateEndDisplay();
    virtual void updateMarkControls(int choice);
    // The mark controls updateMarkControls works on: the gap text, the chosen and the typed mark, the radio
    // of a mark from the gap.
    struct MarkControlIds {
        int gap, chosen, typed, fromGap;
    };
    virtual MarkControlIds markControlIds() const { return {1054, 1063, 1052, 1045}; }
    virtual void updateEndTreatmentControls(int index);
    // The window's values into the page's group before the sheet closes; false when the exchange failed.
    // Without a window there is nothing to take.
    bool takeWindowState();

    // The shape group the page shows (the radio group 1035, 1038, 1188).
    virtual int& shapeGroup() { return ownGroup; }
    CSheetBar* sheet = nullptr;
    bool returningFromPick = false;  // set by the sheet when it ends with a pick code
    bool geometryReady = false;

    // Page variables of the block.
    int atStart = 0, atEnd = 0;
    int endTreatment = -1;
    int diameterIndex = -1, steelIndex = -1, steelIndex2 = -1;
    int rounding1 = -1, rounding2 = -1;
    int markChoice = -1;
    int dimensionReference = -1;
    CString mandrelText, chosenMarkText, typedMarkText, gapText;

    CSteelObject steel;
    GlSheetView preview;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The data exchange into the variables; false when it failed (the handler then stops).
    bool takeControls() { return UpdateData(TRUE) != FALSE; }
    void show() { UpdateData(FALSE); }
    void enable(int id, bool on);
    void postToSheet(UINT message, WPARAM wParam, LPARAM lParam);
    // The sheet is asked to end with -1: the page cannot be shown. TRUE, as an initialisation answers.
    BOOL failPage();
    // The preview's pop-up menu and cursors of the resource library.
    void setUpPreview();
    // What every page's initialisation starts with: its texts translated, the end treatment kinds, the
    // dimension reference icons.
    void initCommonControls(int templateId);
    // The steel classes (false when they cannot be filled) and the rounding combos; the groups without a
    // steel class or rounding of their own take what the filling chose.
    bool fillSteelAndRounding();
    // The value of an item of a rounding combo in storage units; false without such an item.
    bool roundingValue(CComboBox& combo, int index, double& value);
    void refillRoundingCombos(double arcSegment);
    // The two rounding selections into the group's settings, and their steps into the sheet.
    void takeRoundingSteps(int group);
    // The steps (display units) of the items the two rounding selections name; a target whose selection
    // names no item keeps its value.
    void readRoundingSteps(double& segment, double& overall);

    // What the point, curve and transverse pages share. Their initialisation: the common controls, the
    // page's stored state (unless returning from a pick), the steel and rounding lists and the preview;
    // without a GL preview or steel classes the sheet ends with -1.
    BOOL initGeometryPage(int templateId, const std::function<void()>& loadState);
    // A number as the drawing shows it (display units, drawing precision).
    std::u16string formatted(double value) const;
    // The view of the current group exists (always in a cut view); restoring it before a pick may fail.
    bool viewAvailable();
    bool restoreView();
    // A pick in the view of the page's shape group: the view is restored first unless the sheet works in a
    // cut view; when it cannot be, the sheet stays open.
    void pickInView(int code);
    // A button that ends the sheet with a pick code.
    void postPick(int code);
    // The mark texts and choice of the sheet's mark state into the page; showMarkState also sets the mark
    // controls for that choice.
    void readMarkState();
    void showMarkState();
    // The call's cut view and second object, which every record for the bar plug-in carries.
    void fillCallIds(BarDialogParams& params) const;
    // "Ohyby" of the page's open key: the shape group, read once per page (a value outside 0-2 is ignored).
    void readStoredGroup(TzRegistry& registry);
    // "Ohyby" and the page's record under the page's key of the library's section; true also when the key
    // cannot be opened.
    template <typename Record>
    bool loadGroupAndRecord(TzRegistry& registry, const char16_t* key, Record& record, UnitsAndInputs& units);
    // The group's dimension reference (-1: the bar settings' SectionMeasure).
    void loadDimensionReference(int group);
    // The group's steel class and diameter selected and the sheet's diameter set; a group without a stored
    // diameter takes `diameterWhenNone`. False when the class cannot be selected.
    bool loadGroupSteel(int group, int diameterWhenNone = -1);
    // The group's stored mandrel diameter, or the default for the bar's diameter when it is 0.
    void loadMandrelText(int group, double stored);
    // The group's end flags and end treatment (none stored: 2 for stirrups, else 0).
    void loadGroupEnds(int group);
    // Steel class, diameter, steel texts, dimension reference and end settings into the group's settings.
    void saveGroupShared(int group);
    // The shape group radios: the values shown go to the group selected until now, then the new group's
    // are loaded and the caption follows; false when the exchange failed.
    bool switchGroup();
    // What a page takes from its window before its group's values are saved: on a group switch and when the
    // window state is taken.
    virtual void beforeGroupLeft() {}

    // Where the pages differ.
    virtual bool beforePickButton(int id) { (void)id; return true; }
    virtual int mandrelPickCode() const = 0;
    virtual void afterSteelChanged();
    virtual void storeMandrelDiameter(double) {}
    virtual bool checkGapFirst() { return true; }
    virtual void onShapeGroupChanged() = 0;
    virtual void onEndTreatmentChanged();
    virtual void onEndFlagsChanged() { updateEndDisplay(); }
    virtual void onDimensionReferenceChanged() { rebuildPreview(); }
    // After the rounding dialog has refilled the combos, before they are shown.
    virtual void afterRoundingDialog() {}
    virtual void onShown() = 0;
    // Leaving the page stores its values for its group.
    virtual void onHidden();
    // Enter in one of the page's own edits (the block's 1063, 1052, 1190 are handled here).
    virtual bool enterInOwnEdit(int id) { (void)id; return false; }

    void OnMarkFromGap();
    void OnMarkTyped();
    void OnPrevGap();
    void OnNextGap();
    void OnChosenMarkDone();
    void OnTypedMarkDone();
    void OnMandrelDone();
    void OnShapeGroup();
    void OnSteel1094();
    void OnSteel1096();
    void OnDiameter();
    void OnEndTreatment();
    void OnEndFlags();
    void OnDimensionReference();
    void OnRoundingDialog();
    void OnRoundingSegment();
    void OnPickSteel() { pickButton(1092, 103); }
    void OnViewSettings() { pickButton(1006, 107); }
    void OnPickDiameter() { pickButton(1312, 108); }
    void OnEndTreatmentDialog() { pickButton(1115, 105); }
    void OnMandrelDialog() { pickButton(1189, mandrelPickCode()); }
    void OnMouseMode(UINT command);
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

    CEditNew chosenMarkEdit{1}, typedMarkEdit{1}, mandrelEdit{2};
    CComboBoxNew steelCombo, steelCombo2, diameterCombo, endCombo, roundingCombo1, roundingCombo2;
    CStatic gapStatic;
    bool reentry = false;

private:
    void pickButton(int id, int code);
    void afterEdit(HWND edit);
    void steelChanged(int which);
    int ownGroup = -1;
    bool groupRead = false;
};

// The end display mode of the point, curve and transverse pages: none for end treatment 4, else 1 for an
// end treatment at the start plus 2 for one at the end.
int32_t FlagEndDisplayMode(int32_t endTreatment, int32_t atStart, int32_t atEnd);
// The decimal number of a text (0 for none).
double DecimalOf(const CString& text);
// A page's registry key: its name followed by the suffix of the concrete standard in force.
std::u16string PageKey(const char16_t* name);
// "Ohyby" (the shape group) and the page's record under the page's key of the library's section; true also
// when the key cannot be opened.
template <typename Record>
bool StoreGroupAndRecord(TzRegistry& registry, const char16_t* key, int group, const Record& record,
                         UnitsAndInputs& units)
{
    if (!registry.openTzKey(kBarAppName, PageKey(key).c_str())) return true;
    const uint32_t value = uint32_t(group);
    registry.SetTzDword(u"Ohyby", &value);
    record.store(registry, units);
    registry.CloseTzKey();
    return true;
}
template <typename Record>
bool CBarDataPage::loadGroupAndRecord(TzRegistry& registry, const char16_t* key, Record& record,
                                      UnitsAndInputs& units)
{
    if (!registry.openTzKey(kBarAppName, PageKey(key).c_str())) return true;
    readStoredGroup(registry);
    record.load(registry, units);
    registry.CloseTzKey();
    return true;
}
// A pick callback of the bar plug-in that takes the record; false when it is not bound or answers 0.
bool CallBarPick(void* slot, BarDialogParams& record);
