// The end treatment dialog as AnchorDlg runs it.
#pragma once

#include <memory>

#include "ExportLoops.h"
#include "win/types.h"

struct BarAnchorParams;

class EndTreatmentSession : public AnchorLoopDialog {
public:
    // Without a parent window: the stored state loaded for the diameter and the record filled for its kind.
    virtual void fillWithoutShowing() = 0;
};

// Null when the dialog cannot be created.
std::unique_ptr<EndTreatmentSession> MakeEndTreatmentSession(HWND parent, BarAnchorParams& params, double diameter,
                                                             bool kindLocked, double pickScale, bool picksAllowed);
