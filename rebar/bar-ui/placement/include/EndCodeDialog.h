// The base of the placement and level dialogs: each is shown modally and ends with the code of the button
// pressed; their picks are where the drawing is asked between two showings.
#pragma once

#include <initializer_list>
#include <vector>

#include "ui/afx.h"

// The text database translates the dialog's controls (project 9, its template) when it is loaded.
void TranslateBarDialog(CWnd& dialog, UINT templateId);

// A dialog whose buttons of the listed ids end it with their id as the code.
class CEndCodeDialog : public CDialog {
public:
    CEndCodeDialog(UINT templateId, CWnd* parent, std::initializer_list<int> endCodes);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT templateId;
    std::vector<int> endCodes;
};
