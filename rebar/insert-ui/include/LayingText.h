// What the laying dialogs share: their numbers as texts, Enter in their edits, pages over a tab control.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

// A tab whose text is group 13 text `textId`, inserted at `index`.
void InsertTextTab(CTabCtrl& tabs, int index, int32_t textId);
// Creates the page from its template as a child of the dialog and puts it over the tab control's display
// area, above the tab control; false when its window cannot be made.
bool PlacePageInTab(CWnd& dialog, CTabCtrl& tabs, CPropertyPage& page);
