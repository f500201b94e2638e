// The application object of the bar dialog library: its binding to the bar plug-in, the resource library
// PvReoBar.tzr, the concrete settings whose rounding the sheet edits, and the shape catalogue.
#pragma once

#include <memory>

#include "CModule.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "ui/afx.h"

class CComboBox;
class CListCtrl;
class CSeznam;
class CString;
class CTtData;
class CWnd;
class UnitsAndInputs;

class CBarApp : public CWinApp {
public:
    CBarApp();
    ~CBarApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Loads PvReoBar.tzr once (every failed attempt shows text 5102 and is tried again next time).
    bool ensureResources();
    bool loadShapeCatalogue();
    bool saveShapeCatalogue();
    CTtData* findShapeType(int32_t shapeType) const;
    // The existing marks ("%d" or "%d,%d") into the combo, each with its position as item data; what the
    // plug-in's GetBarNumbers answers.
    bool fillBarNumberCombo(CComboBox& combo, bool planarOnly);

    // The rounding dialog and the rounding combos of the rebar settings dialog library, bound for the call
    // (a missing library or export has shown text 5102: false). The dialog is true only for its answer 1.
    static bool runRoundingDialog(CWnd* parent, UnitsAndInputs& units, double& lineSeg, double& arcSeg,
                                  double& overall, uint8_t& divideSame, uint8_t& firstLonger, int32_t& roundingType);
    static bool fillRoundingCombos(UnitsAndInputs& units, CComboBox& segmentCombo, CComboBox& overallCombo,
                                   int32_t& segmentSel, int32_t& overallSel, double* lineSeg, double* arcSeg,
                                   double* overall);

    // Group 13 text into the caller's buffer (left as prepared without the text database); its length.
    static int LoadDbTextToBuffer(int32_t textId, char16_t* buffer, int32_t size);
    // The sum of the column widths of a report list.
    static int GetListColumnsWidth(CListCtrl& list);
    // The pair of an axis distance (first) and a cover (second), half a diameter apart: the edited one is
    // normalised and the other rewritten from it.
    static void SyncCoverAxisTexts(CString& first, CString& second, bool firstEdited, double diameter);
    // A distance asked in the drawing at the text of `promptId` with the number in `text` as the default and
    // the scale; the answer (the default when the input gives none) into `result` and, formatted, `text`.
    static void PromptDistanceForText(UnitsAndInputs& units, CString& text, double* result, int32_t promptId,
                                      double scale);

    HICON dialogIcon = nullptr;
    TZDataConcrete concreteSettings;
    MBarArx bar;
    double registryVersion = 0.1;
    std::unique_ptr<CSeznam> catalogue;
    std::unique_ptr<CResourceTzr> resources;
};

// The library's one application object.
CBarApp& BarApp();

// The application name: the section of the library's registry state.
inline constexpr const char16_t* kBarAppName = u"PvReoBar";
