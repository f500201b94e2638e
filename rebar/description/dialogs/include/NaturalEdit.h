// An edit that takes a natural number only: digits and Backspace; any other character beeps and is
// dropped; Enter selects the whole number and goes no further (the dialog does not close).
#pragma once

#include "ui/afx.h"

class CNaturalEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    DECLARE_MESSAGE_MAP()
};
