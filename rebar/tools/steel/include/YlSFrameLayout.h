// The arithmetic of the browser's layout: how the right column's heights are shared when a pane is shown
// or hidden, the default layout of a first run, and the frame's rectangle above the dialog's own controls.
#pragma once

#include "tzSplitterFrame.h"

// The five leaves of the browser's layout.
struct YlSFrameNodes {
    tzMFC::tzSplitterLayout* tree = nullptr;
    tzMFC::tzSplitterLayout* list = nullptr;
    tzMFC::tzSplitterLayout* preview = nullptr;
    tzMFC::tzSplitterLayout* details = nullptr;
    tzMFC::tzSplitterLayout* form = nullptr;
};

// Sets the heights of list, preview, details and form (and with defaults the tree's width) for the root
// pane's client rectangle and the form template's size; each toggle flips that pane's hidden flag.
void distributePaneSizes(const YlSFrameNodes& nodes, bool toggleList, bool togglePreview, bool toggleDetails,
                         bool useDefaults, const CRect& rootClient, const CSize& formTemplate);

// The dialog's client rectangle less the band from the top of its control 116 (20 pixels without it) to
// the bottom of the dialog, both on the screen.
CRect browserFrameRect(CWnd* dialog);
