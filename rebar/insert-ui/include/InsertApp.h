// The application object of the placing dialogs library: its resource library PvReoInsert.tzr, the
// bar info format and the variable-spacing store that outlives one dialog run, and the small operations
// the placing dialogs share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "UiKit.h"
#include "ui/afx.h"

class CComboBox;
class CString;
class UnitsAndInputs;

// The section of the library's registry state: the library's file base name.
inline constexpr const char16_t* kInsertAppName = u"PvReoInsert";

class CInsertApp : public CWinApp {
public:
    CInsertApp();
    ~CInsertApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Loads PvReoInsert.tzr at the first call and keeps the loader whether it loaded or not, so a missing
    // library shows text 5102 once; whether the library is loaded.
    bool loadResourceLibrary();

    // A distance asked in the drawing for an edit: the text's number is the default and the offered value;
    // whatever the input answers, the value lands formatted in the text and in `value`.
    static void pickDistance(UnitsAndInputs& units, CString& text, double* value, int32_t promptId,
                             int32_t inputFlags, double scale);
    // The axis distance of a bar end is its cover plus half the diameter: the entered one (the axis when
    // `fromAxis`) is normalised and the other rewritten. Clamping keeps the axis at 0 or more, the cover at
    // -diameter/2 or more.
    static void syncCoverAndAxis(CString& axisText, CString& coverText, uint8_t fromAxis, double diameter,
                                 uint8_t clamp);
    // False for an empty list (or one that answers an error); else true, with the index of the first item
    // whose data is `data` (the index untouched when none is).
    static bool findComboItemByData(int32_t data, int32_t* index, CComboBox& combo);
    // Makes the chosen cut of the list the current one in the drawing and stores its data; index -1 only
    // clears the data.
    static void switchToCut(int32_t index, int32_t* itemData, CComboBox& cutList);
    // The bar info line of the mark: format 5161 with the mark, the diameter sign and the diameter; the
    // text is left as it was when the mark's diameter cannot be had.
    void formatBarInfo(int32_t mark, CString& text) const;

    // The last variable spacing: the store's own arrays, valid until the next set.
    void getVarDistances(int32_t* count, double** distances, int32_t** counts);
    void setVarDistances(int32_t count, const double* distances, const int32_t* counts);

    std::u16string barInfoFormat;
    std::unique_ptr<CResourceTzr> resourceLibrary;
    std::unique_ptr<double[]> varDistances;
    std::unique_ptr<int32_t[]> varCounts;
    int32_t varDistanceCount = 0;
};

// The bar info line as format 5161 fills it, or the format as it stands when its conversions do not take
// a text, a character and a text in that order.
std::u16string FormatBarInfoLine(const char16_t* format, int32_t mark, double diameter);

// The dialogs' icon and their texts from the text database (project 20, the template).
void PrepareInsertDialog(CDialog& dialog, UINT templateId);
// Group 13 text as a buffer of `capacity` characters holds it (empty without the text database).
std::u16string InsertDbText(int32_t textId, int32_t capacity);
