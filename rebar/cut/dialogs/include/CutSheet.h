// The cut view sheet: the cut, description and cut mark pages in one tabbed dialog. Modeless beside the
// new cut view command (mode 0, values copied to the record as the user works), modal over selected views
// (mode 1 all settings, mode 2 the descriptions only; values reach the record's flagged fields on OK).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CCutViewData.h"
#include "ComboControls.h"
#include "CutControls.h"
#include "EditControls.h"
#include "MCutArx.h"
#include "ui/afx.h"

class HostApiLink;
class TZDataConcrete;
class CMCutSheet;

// The record's apply flags by field.
namespace CutFlag {
enum : int {
    kMeasure = 1, kScaleShown = 2, kScaleText = 3, kCutName = 4, kDescriptionShown = 5, kDescription = 6,
    kDescriptionLayer = 7, kDescriptionFormat = 8, kPlaneShown = 9, kRunningLine = 10, kLineType = 11,
    kCutLineLayer = 12, kThickness = 13, kLineLength = 14, kSymbolShown = 15, kSymbol = 16, kSymbolLength = 17,
    kMarkTextShown = 18, kAngle = 19, kDescriptionTextStyle = 20, kMarkTextStyle = 21,
    kDescriptionTextHeight = 22, kMarkTextHeight = 23, kDescriptionWidthFactor = 24, kMarkWidthFactor = 25,
    kBarDrawInDia = 26, kBarDrawInCutView = 27, kBarDrawInCutSheme = 28, kTypeProjection = 29, kLabel = 30,
    kElementShown = 31, kElement = 32,
};
}

// The name proposed after `last`: a number counts on (exactly, at any length), a trailing z or Z gets an a
// or A after it, a trailing run of digits counts on, any other last character steps to the next. At most
// capacity - 1 characters: a result that would be longer keeps `last` cut to fit.
std::u16string NextCutName(const std::u16string& last, size_t capacity = 64);
// The label of the cut's name in the format (1 "A - A", 2 "A-A", 3 "A", 0 and -1 none); other formats
// give `unchanged`.
std::u16string BuildCutLabel(int format, const std::u16string& name, const std::u16string& unchanged);

class TzRegistry;

// What the sheet and its pages keep in the registry between uses, read from their open key whole into
// these records. A value that is missing, or not of its field's kind and size, leaves the field as given;
// a text is cut to 100 characters (a line type to 256).
struct CutSheetStored {
    int selectedPage = 0;   // "Select", taken only from 0 to 2
    bool positioned = false;  // "Pos": the sheet's top left corner
    int32_t position[2] = {};
};
void ReadCutSheetStored(TzRegistry& registry, CutSheetStored& stored);
struct CutPage1Stored {
    double measure = 1.0;
    int insertPoint = 0;
};
void ReadCutPage1Stored(TzRegistry& registry, CutPage1Stored& stored);
struct CutPage2Stored {
    double textHeight = 0.005, widthFactor = 1.0;  // the height in stored units
    std::u16string textStyle = u"STANDARD", description, scale, element;  // an empty style is "STANDARD"
    int format = 2, descriptionShown = 1, scaleShown = 0;
    int32_t elementShown = 0;
};
void ReadCutPage2Stored(TzRegistry& registry, CutPage2Stored& stored);
struct CutPage3Stored {
    int planeShown = 1, runningLine = 0, symbolShown = 1, markTextShown = 1, angle = 2, symbol = 1;
    double textHeight = 0.005, widthFactor = 1.0;  // the height in stored units
    std::u16string textStyle = u"STANDARD", lineType;  // an empty style is "STANDARD"
    double lengths[3] = {0.001, 0.01, 0.005};  // thickness, line length, symbol length, stored units
};
void ReadCutPage3Stored(TzRegistry& registry, CutPage3Stored& stored);

// What every page shares: the owning sheet, the mouse that makes the sheet take the focus, Enter and
// Escape handed to the sheet.
class CCutSheetPage : public CPropertyPage {
public:
    CCutSheetPage(UINT templateId, CMCutSheet* owner) : CPropertyPage(templateId), sheet(owner) {}
    CMCutSheet* sheet;

protected:
    void OnOK() override {}
    void OnCancel() override;
    void OnMouseMove(UINT flags, CPoint point);
    // The whole text of the edit chosen.
    void selectAll(UINT id);
    // The page's controls read; false when a value cannot be taken.
    bool readControls() { return m_hWnd ? UpdateData(TRUE) != FALSE : true; }
    void enable(std::initializer_list<UINT> ids, bool on);
    // A check box made two-state (BS_AUTOCHECKBOX) or three-state (BS_AUTO3STATE).
    void twoState(UINT id);
    void threeState(UINT id);
    // A first click on an undecided check: its field decided (flag set, two-state, undecided becomes
    // off); false when it was decided already.
    bool decide(int flagIndex, UINT id, int& value);
    // The text parameters dialog of registry key `key` over a height (display units), width factor and
    // style; `preset` shows them with their known flags, and in the edit modes the flags are taken back.
    // False when the dialog was cancelled.
    struct TextFlags {
        int height, width, style;
    };
    bool runTextParameters(int key, bool preset, const TextFlags& flags, double& height, double& widthFactor,
                           std::u16string& style);
    DECLARE_MESSAGE_MAP()
};

// The cut: its name, enlargement, insertion point of a new view and the bar drawing in the cut.
class CMCutPage1 : public CCutSheetPage {
public:
    enum { IDD = 135 };
    explicit CMCutPage1(CMCutSheet* owner);

    void loadFromRegistry();
    void saveToRegistry();
    void writeToRecord(CCutViewData& record);
    void copyBarStyleToSettings(TZDataConcrete& settings);
    BOOL PreTranslateMessage(MSG* msg) override;

    CEditNew nameEdit{0}, measureEdit{2};
    CDrawCutPoints insertPoints;
    CBarInCutSlide barStyle;
    CString measureText;
    CString nameText = u"1";
    int insertPoint = 0;
    bool validating = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onNameKillFocus();
    void onMeasureKillFocus();
    void onBarDrawSettings();
    void onFormworkSettings();
    void onNetDrawSettings();
    DECLARE_MESSAGE_MAP()

private:
    void nameCheck();
    void measureCheck();
    void barStyleFromSettings();
};

// The description under the view: its text and label, layer, text parameters, scale line, element line.
class CMCutPage2 : public CCutSheetPage {
public:
    enum { IDD = 137 };
    explicit CMCutPage2(CMCutSheet* owner);

    void loadFromRegistry();
    void loadFromRecord();
    void saveToRegistry();
    void writeToRecord(CCutViewData& record);
    void buildLabel(const CString& name);
    void updateScaleDisplay(const CString& measure);
    void enableDescription(int on);
    void enableScale(int on);
    BOOL PreTranslateMessage(MSG* msg) override;

    CButton descriptionCheck, scaleCheck;
    CEditNew scaleEdit{0}, descriptionEdit{0}, elementEdit{0};
    CComboBoxNew formatCombo{0, 0}, layerCombo{1, 0};
    CString description, element, label, scaleText, scaleDisplay, elementValue;
    int scaleShown = 0, descriptionShown = 1, elementShown = 0, layerIndex = 0, format = 2;
    double widthFactor = 1.0;
    double textHeight = 0.005;
    std::u16string textStyle = u"STANDARD";
    std::u16string defaultDescription;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onDescriptionCheck();
    void onScaleCheck();
    void onElementCheck();
    void onDescriptionKillFocus();
    void onScaleKillFocus();
    void onDescriptionTyped();
    void onScaleTyped();
    void onElementTyped();
    void onFormatChanged();
    void onLayerChosen();
    void onLayerDialog();
    void onTextParameters();
    DECLARE_MESSAGE_MAP()

private:
    bool refillLayers();
    void layerFailed();
    void takeTyped(CEdit& edit);
};

// The cut line mark in the plan: line, its type, layer, thickness and length, end symbols, mark texts.
class CMCutPage3 : public CCutSheetPage {
public:
    enum { IDD = 139 };
    explicit CMCutPage3(CMCutSheet* owner);

    void loadFromRegistry();
    void loadFromRecord();
    void saveToRegistry();
    void writeToRecord(CCutViewData& record);
    void enablePlane(int v);
    void enableRunning(int v);
    void enableSymbol(int v);
    void enableMarkText(int v);
    BOOL PreTranslateMessage(MSG* msg) override;

    CEditNew thicknessPaperEdit{2}, thicknessModelEdit{2}, lengthPaperEdit{2}, lengthModelEdit{2},
        symbolLengthModelEdit{2}, symbolLengthPaperEdit{2};
    CComboBoxNew layerCombo{1, 0}, lineTypeCombo{0, 0};
    CIconView symbolView;
    CString symbolLengthModel, symbolLengthPaper, lengthModel, lengthPaper, thicknessModel, thicknessPaper;
    int symbolShown = 1, angle = 2, markTextShown = 1, planeShown = 1, lineTypeIndex = 0, layerIndex = 0,
        runningLine = 0;
    int symbol = 1;
    bool validating = false;
    bool sizeOnPaper = false;
    std::u16string defaultLineType, lineType;
    double widthFactor = 1.0;
    double textHeight = 0.005;
    std::u16string textStyle = u"STANDARD";

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void onPlane();
    void onRunning();
    void onSymbolCheck();
    void onMarkText();
    void onAngle();
    void onLineType();
    void onLayerChosen();
    void onLayerDialog();
    void onTextParameters();
    void onLengthKillFocus(UINT id);
    void onThicknessModel() { onLengthKillFocus(1021); }
    void onThicknessPaper() { onLengthKillFocus(1022); }
    void onLengthModel() { onLengthKillFocus(1024); }
    void onLengthPaper() { onLengthKillFocus(1025); }
    void onSymbolLengthModel() { onLengthKillFocus(1029); }
    void onSymbolLengthPaper() { onLengthKillFocus(1031); }
    DECLARE_MESSAGE_MAP()

private:
    void setPair(int pair, double stored);
    bool refillLayers();
    void layerFailed();
    void symbolClicked();
};

class CMCutSheet : public CDialog {
public:
    enum { IDD = 133 };
    CMCutSheet(int mode, CCutViewData* record, CWnd* parent);
    ~CMCutSheet() override;

    void collectValues();
    uint8_t applyValues();
    void closeSheet();
    void saveState();
    void loadState();
    void savePageStates();
    void setLabelFromName(const CString& name);
    CString currentCutName() const;
    int chooseLayer(int kind);
    // A mouse move over the sheet or a page: the sheet takes the focus once per entry (mode 0).
    void mouseEntered();
    // The values taken where the page wants them, then the sheet ends with the pick code and opens again
    // with what the user chose.
    void endWithPick(int code, bool collect);
    // The sheet gone from its own page: mode 0 closes, the edit modes end with -1.
    void fail();
    BOOL PreTranslateMessage(MSG* msg) override;
    bool flag(int index) const { return record && record->sameValue[index]; }
    void setFlag(int index, bool on) { if (record) record->sameValue[index] = on; }

    int selectedPage = 0;
    bool tracking = false;
    bool created = true;
    bool reopened = false;
    int mode;
    CString placeholder;
    CCutViewData* record;
    HostApiLink* filterBinding = nullptr;
    CMCutPage1* cutPage = nullptr;
    CMCutPage2* descriptionPage = nullptr;
    CMCutPage3* markPage = nullptr;
    CTabCtrl tabs;
    int timerActive = 0;
    MCutArx cutBinding;
    RECT windowRect{};
    HICON icon = nullptr;
    bool filterRegistered = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    void OnKillFocus(CWnd* next);
    void OnMouseMove(UINT flags, CPoint point);
    void onTabChange(NMHDR* header, LRESULT* result);
    void onHelp();
    LRESULT onQueryOpen(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool createPage(CDialog* page, int index);
    void insertTabs();
    void showSelectedPage();
    CDialog* page(int index) const;
    void stopTracking();
};
