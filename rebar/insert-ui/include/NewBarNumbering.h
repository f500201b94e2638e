// The numbering of the new bars of a row placed relative to existing bars: a number inside a free range
// of marks (a gap in the drawing's mark list, stepped through with the bar plug-in) or the user's own
// start number, optionally as sub-marks (number, separator, index). The indirect row and the row between
// bars share the controls and texts; each has its own rule for enabling the number controls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "ui/afx.h"

class CComboBox;
class MBarArx;
class MCommonDll;
class TzRegistry;
class UnitsAndInputs;
struct EditCommandData;

class NewBarNumbering {
public:
    // The option members under their registry names.
    int32_t ToSpace = 0;
    int32_t ItemsTo = 0;
    int32_t NumToSelBar = 0;
    int32_t Seperator = 0;
    int32_t Separation = 0;

    CString rangeNumberText;  // 1099
    CString ownNumberText;    // 1097
    CString rangeText;        // 1098
    CString exampleText;      // 1131
    int32_t first = 0, last = 0;
    int32_t state = 0;        // -1 no free range; else bit 0 a previous, bit 1 a next range

    void exchange(CDataExchange* dx);
    // The separator and index style lists, set to the options.
    void fillLists(CComboBox& separators, CComboBox& styles) const;
    // The first free range of the drawing (no range forces the own number and disables 1095) and the own
    // number from the record; false when the plug-in failed.
    void lookUpFirstRange(MBarArx& bar, HWND dialog, int32_t number);
    void buildRangeText();
    void buildExample();
    // 1057 and 1055: the previous or next free range into the texts and the buttons.
    void stepRange(MBarArx& bar, HWND dialog, bool next);
    // The free-range check: more new bars than numbers in the range shows 5367 and switches to the own
    // number. Compared in doubles, so a tiny distance cannot overflow a count.
    bool rangeTooSmall(double count, HWND dialog);
    // The checks of 1099 (inside the range, 5130) and 1097 (at least 1, 5120); true when it passed.
    bool checkRangeNumber(HWND dialog);
    bool checkOwnNumber(HWND dialog);
    // The table of the indirect row for a mode: ToSpace, or 2 when no number is entered.
    void enableNumbers(HWND dialog, int32_t mode);
    // The sub-mark rule of the indirect row.
    void enableSubMarks(HWND dialog);
    int32_t chosenNumber() const;
    int32_t rangeSize() const { return last - first + 1; }

    static void enable(HWND dialog, int id, bool on);
    // A message of a check, with the focus back in the edit; `guard` is set while it shows.
    static void refuse(HWND dialog, int32_t textId, int editId, bool& guard, const char16_t* argument = nullptr);
    bool guard = false;
};

// Whole numbers as the numbering reads them: leading decimal digits after blanks and a sign, else 0.
int32_t LeadingWholeNumber(const CString& text);

// The other steps both rows take alike.
namespace row_steps {

// A stored option outside 0..last keeps the value it has: foreign registry data must not leave a radio
// group or a list without a choice.
void readOption(TzRegistry& registry, const char16_t* name, int32_t& value, int32_t last);

using Distances = std::initializer_list<std::pair<const char16_t*, CString*>>;
// Stored distances (0.15 when missing) into their texts in display units, and back as typed.
void readDistances(TzRegistry& registry, UnitsAndInputs& units, Distances distances);
void writeDistances(TzRegistry& registry, UnitsAndInputs& units, Distances distances);

// The layer sets of the rows' key word into the box (the first chosen when none is), the chosen one made
// current, or one deleted from the box (the first chosen after either); false when the standards library
// fails, and the dialog ends.
bool fillLayers(MCommonDll& common, CComboBox& box, int32_t& index);
bool setLayer(MCommonDll& common, CComboBox& box, int32_t& index);
bool deleteLayer(MCommonDll& common, CComboBox& box, int32_t at, int32_t& index);

// The separator, separation and layer of the row into the record: the chosen layer's name ("0" outside
// the list) for layer mode 0.
void writeLayer(EditCommandData& record, const NewBarNumbering& numbering, int32_t layerMode, CComboBox& box,
                int32_t index);

}  // namespace row_steps
