// The numbers of the laying dialogs as their texts show them, and Enter in their edits.
#pragma once

#include <functional>

#include "ui/afx.h"

// A length (precision kind 0) or an angle in degrees (kind 3) with the drawing's precisions.
CString LengthText(double value, int precision = 0);
// A count as a whole number ("%.0f").
CString CountText(double value);
// The text's leading number, 0 when there is none.
double TextNumber(const CString& text);
// The text's number in storage units.
double StoredLength(const CString& text);
// Enter reported by one of the dialog's edits: `commit` takes the edit's id and tells whether it was one of
// the dialog's; then the edit's text is selected and the key is kept from the dialog's default button.
bool EnterInEdit(MSG* msg, HWND dialog, const std::function<bool(int)>& commit);
