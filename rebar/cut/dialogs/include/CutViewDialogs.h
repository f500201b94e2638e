// The dialogs of the cut view dialog library: the bar cut visibility dialog (modeless, beside the bar
// cut visibility command), the drawing dialog of cut views of the element's formwork cuts (modal, opened
// again after each pick) with its list of cuts, and the text parameters dialog the others open.
#pragma once

#include <cstdint>
#include <string>

#include "BarCutVisibility.h"
#include "CCutViewData.h"
#include "CModule.h"
#include "CSeznam.h"
#include "ComboControls.h"
#include "CutControls.h"
#include "EditControls.h"
#include "Ge/GeVector3d.h"
#include "MCutArx.h"
#include "StaticControls.h"
#include "ui/afx.h"

// The visibility and drawing style of the bar cuts the command has selected. Makes its own window; the
// window's end deletes the object and clears the library's pointer and open flag.
class CVisibilityInCut : public CDialog {
public:
    enum { IDD = 143 };
    CVisibilityInCut(BarCutVisibilityData* record, CWnd* parent);

    // Every control from the record again.
    void loadFromRecord();

    int typeIndex = 0;
    int flagIndex = 0;
    bool created = true;
    BarCutVisibilityData* record;
    HICON icon = nullptr;
    int focusDelay = 200;
    MCutArx cutBinding;

    CStaticNew text;
    CBarInCutSlide symbolSlide, plainSlide, viewSlide, schemeSlide;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void onHide();
    void onShow();
    void onShowAll();
    void onHideOthers();
    void onApply();
    void onSymbol();
    void onType();
    void onFlag();
    void onHelp();
    LRESULT onQueryOpen(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void visibility(UINT button, bool show, bool wholeView);
    void enableStyleGroup();
    void returnFocus();
    void storePosition();
};

// One formwork cut of the drawing dialog's list.
class CCutData : public CSeznam {
public:
    ~CCutData() override;
    // A copy of the name; false (nothing changed) for null.
    bool setName(const char16_t* text);

    bool marked = false;
    OdGeVector3d direction;
    char16_t* name = nullptr;
};

class CListCtrl;

// The formwork cuts behind the list: the first item is the special row (all cuts), then the cuts.
class CSezCuts : public CSeznam {
public:
    bool addCut(const char16_t* name, const OdGeVector3d& direction, bool marked);
    void clearMarks();
    void fillAll(CListCtrl& list);
    // The first row, then the cuts parallel to `direction`.
    void fillParallel(CListCtrl& list);
    // Unmarks the first item and marks every cut of exactly that name.
    void markByName(const char16_t* text);
    // The direction of the first marked cut into `direction`; false when none is marked.
    bool takeFirstMarkedDirection();
    template <class Fn>
    void forEachMarked(Fn&& fn) const
    {
        for (CSeznam* item = CSeznam::getNext(getHead()); item; item = CSeznam::getNext(item)) {
            const CCutData* cut = static_cast<const CCutData*>(item);
            if (cut->marked && cut->name) fn(cut->name);
        }
    }

    OdGeVector3d direction;

private:
    static void insertRow(CListCtrl& list, CCutData* cut);
};

// The owner-drawn list of the formwork cuts: all of them with one choice, or (parallel mode) the first
// row and the cuts parallel to the chosen one, several choosable.
class CCutList : public CListCtrl {
public:
    // The list emptied and refilled for the mode.
    void refill();
    // Every selected row's cut marked, the others not.
    void markSelection();
    void setParallelMode(bool on);

    CSezCuts* rowOwner = nullptr;
    std::u16string firstRowText;
    bool parallelMode = false;

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    // The switch between the modes that a row's choice makes; false when the row leaves them as they are.
    bool chooseRow(int row);
};

// The drawing settings of the cut views of the element's formwork cuts. Ends with IDOK, IDCANCEL, -1 or
// a pick code; DrawCutDlg performs the pick and runs it again, which keeps what the user chose.
class CDrawCutDlg : public CDialog {
public:
    enum { IDD = 140 };
    explicit CDrawCutDlg(CWnd* parent);
    ~CDrawCutDlg() override;

    // A cut plane was picked in the drawing: the list back to all cuts, none chosen.
    void pickedCutPlane();
    // The chosen cuts handed to the plug-in, then its pick of formwork cuts in the drawing; false when
    // that fails.
    bool pickFormworkCuts();
    BOOL PreTranslateMessage(MSG* msg) override;

    CCutViewData* record = nullptr;
    CString measureText;
    CString descriptionText;
    int layerIndex = 0;
    int cutIndex = 0;
    int cutShown = 0;
    CString scaleText;
    int scaleShown = 0;
    bool reopened = false;
    bool measureGuard = false;
    bool cutListLoaded = false;
    bool listReady = true;
    bool descriptionModified = false;
    bool slideLoaded = false;
    bool formworkCutsChosen = false;
    bool cutPlanePicked = false;
    bool closing = false;  // the dialog is ending: its edits' focus losses are not checked
    double width = 1.0;
    double textHeightHost = 0.0;
    double textHeightDisplay = 0.005;
    std::u16string textStyle = u"STANDARD";
    std::u16string firstRowText;
    CSezCuts* cuts = nullptr;
    MBarArx barBinding;
    MCutArx cutBinding;
    CString templateTitle;
    HICON icon = nullptr;

    CDrawCutPoints insertPoint;
    CCutList cutList;
    CEditNew description{0}, measure{2}, scaleLabel{0};
    CComboBoxNew layer{1, 0}, cutNames{0, 0};
    CBarInCutSlide slide;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void onLayerPick();
    void onViewSettings();
    void onFormworkSettings();
    void onCutPlane();
    void onBarDrawSettings();
    void onNetDrawSettings();
    void onFormworkCuts();
    void onTextParameters();
    void onHelp();
    void onDescriptionSwitch();
    void onMeasureKillFocus();
    void onLayerChosen();
    void onCutChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool opening();
    bool loadCutList();
    void readRegistry();
    void saveRegistry();
    void measureCheck();
    void updateRatio();
    void applyEnabling();
    // The values taken, the list's choice marked, the state kept for the next opening, then the end.
    void endWithPick(int code);
};

// The settings of the drawing dialog as the registry keeps them.
struct DrawCutSettings {
    std::u16string description, scale;
    uint32_t selPoint = 0, cut = 0, scaleShown = 0;
    double measure = 1.0, height = 0.005, width = 1.0;
    std::u16string textStyle = u"STANDARD";
};
class TzRegistry;
// What the open key holds over the defaults; a value that is missing or of another size is left out.
DrawCutSettings ReadDrawCutSettings(TzRegistry& registry);

// A text's height (in the host's drawing units and in display units, kept in step), width factor and
// style; the last values under "CParamText" (key index -1) or "CParamText<n>".
class CParamText : public CDialog {
public:
    enum { IDD = 130 };
    CParamText(CWnd* parent, bool showStyleButton, int keyIndex);

    void setKnownFlags(uint8_t height, uint8_t width, uint8_t style);
    void getKnownFlags(uint8_t* height, uint8_t* width, uint8_t* style) const;
    // The caller's values (height in display units) in place of the registry's.
    void presetValues(bool given, double height, double widthFactor, const char16_t* style);
    void getResults(double* heightHost, double* heightDisplay, double* widthFactor, char16_t* style) const;
    BOOL PreTranslateMessage(MSG* msg) override;

    double drawingScale = 1.0;
    CString scaleText, heightHostText, heightDisplayText, widthText;
    int sizeTextScale = 0;
    int styleIndex = 0;
    bool guard = false;
    bool showStyleButton;
    bool heightKnown = true, widthKnown = true, styleKnown = true;
    bool preset = false;
    double resultHeightHost = 0.0, resultHeightDisplay = 0.0, resultWidth = 0.0;
    int keyIndex;
    char16_t styleName[CCutViewData::kTextLength] = u"STANDARD";
    HICON icon = nullptr;

    CEditNew heightHost{2}, heightDisplay{2}, widthEdit{2};
    CComboBoxNew styles{0, 0};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void onHeightKillFocus();
    void onWidthKillFocus();
    void onStyleChosen();
    void onStyleDialog();
    void onSizeTextScale();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::u16string key() const;
    void readRegistry();
    void enableHeights();
    void heightCheck(UINT id);
    void widthCheck();
    void showHeights(double stored);
};

// The text parameters as the registry keeps them.
struct ParamTextSettings {
    double height = 0.005, width = 1.0;
    bool styleGiven = false;
    std::u16string style;
};
ParamTextSettings ReadParamTextSettings(TzRegistry& registry);
