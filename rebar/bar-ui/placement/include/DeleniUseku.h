// The segment division dialog; it runs modally also without a parent window.
#pragma once

#include "EndCodeDialog.h"

class CDeleniUseku : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 142;
    explicit CDeleniUseku(CWnd* parent);
};
