// The concrete cover of a bar and the distance of its axis from the same surface, as two texts of a dialog
// that always differ by half the bar diameter: whichever the user entered, the other follows. The flag and
// the two strings belong to the dialog, which exchanges them with its edits.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CCoverAxisPair {
public:
    // The dialog's flag (non-zero: the cover is the entered value) and its two texts.
    CCoverAxisPair(int32_t* coverEntered, CString* axisText, CString* coverText);

    // The number each text starts with; 0 when it starts with none.
    double axisFromText() const;
    double coverFromText() const;
    // With update, the text that follows is recomputed at once.
    void setDiameter(double value, bool update);
    // Both texts from one value (the cover or the axis distance); the value then becomes what its text shows.
    void setValue(double* value, bool coverGiven);
    // Both texts again from the one the flag names as entered.
    void update();
    // The minimum cover of the diameter under the current design code.
    void setMinimumCover();

    double diameter = 0.0;  // in the units of the texts
    int32_t* coverEntered;
    CString* axisText;
    CString* coverText;

private:
    void write(double axis, double cover);
};
