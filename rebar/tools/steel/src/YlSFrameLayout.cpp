/*
 * Shares the height of a client area among a list, a preview, a details pane and a form, and works
 * out such an area without its band of controls. Pane sizes and hidden flags are the only state:
 * distributePaneSizes reads them, moves height between panes for each toggle, and writes them
 * back. Sizes are handed out from the top down, so each pane depends on what the ones above it
 * left.
 */
#include "YlSFrameLayout.h"

#include <algorithm>

using tzMFC::tzSplitterLayout;

namespace {

bool shown(const tzSplitterLayout* node) { return node && !node->m_hidden; }

}  // namespace

void distributePaneSizes(const YlSFrameNodes& nodes, bool toggleList, bool togglePreview, bool toggleDetails,
                         bool useDefaults, const CRect& rootClient, const CSize& formTemplate) {
    tzSplitterLayout* list = nodes.list;
    tzSplitterLayout* preview = nodes.preview;
    tzSplitterLayout* details = nodes.details;
    tzSplitterLayout* form = nodes.form;
    if (!list || !preview || !details) return;
    int l = 0, p = 0, d = 0, f = 0;
    if (!useDefaults) {
        l = shown(list) ? list->m_size : 0;
        p = shown(preview) ? preview->m_size : 0;
        d = shown(details) ? details->m_size : 0;
        f = form ? form->m_size : 0;
    }
    // The toggles run in turn on the same four numbers, so a later one sees the heights an earlier
    // one left. With l = 100 and p = 200, hiding the list makes p 300; showing it again splits
    // that into 150 and 150.
    if (toggleList) {
        if (shown(list)) {
            if (p >= 1)
                p += l;
            else if (f > 0)
                f += l;
            l = 0;
        } else if (p >= 1) {
            l = p / 2;
            p -= l;
        } else if (f > 0) {
            l = f / 2;
            f -= l;
        }
        list->m_hidden = !list->m_hidden;
    }
    if (togglePreview) {
        if (shown(preview)) {
            if (l >= 1)
                l += p;
            else if (f > 0)
                f += p;
            p = 0;
        } else if (l >= 1) {
            p = l / 2;
            l -= p;
        } else if (f > 0) {
            p = f / 2;
            f -= p;
        }
        preview->m_hidden = !preview->m_hidden;
    }
    if (toggleDetails) {
        if (shown(details)) {
            if (p >= 1)
                p += d;
            else if (l < 1 && f > 0)
                f += d;
            d = 0;
        } else if (p >= 1) {
            d = p / 2;
            p -= d;
        } else if (l >= 1) {
            d = l / 2;  // the list keeps its height: it takes what the others leave below
        } else if (f > 0) {
            d = f / 2;
            f -= d;
        }
        details->m_hidden = !details->m_hidden;
    }
    const int panes = int(shown(list)) + int(shown(preview)) + int(shown(details));
    int available = rootClient.Height() - (8 + 7 * panes);
    if (useDefaults) {
        f = formTemplate.cy;
        // With available = 500 and a form of 300, p is 200 * 2 / 5 = 80 and d is 500 - 160 - 300 =
        // 40, which leaves the list 80 as well. A form that does not fit leaves p and d at 0.
        if (formTemplate.cy < available) {
            p = (available - formTemplate.cy) * 2 / 5;
            d = available - 2 * p - formTemplate.cy;
        }
    }
    const int pShown = shown(preview) ? p : 0;
    const int dShown = shown(details) ? d : 0;
    if (shown(list)) {
        // The topmost visible pane absorbs the slack of a resized window. The lower bound of 0
        // applies when the panes below ask for more than there is.
        list->m_size = std::max(0, available - (f + pShown + dShown));
        available -= list->m_size;
    }
    if (shown(preview)) {
        preview->m_size = std::max(0, available - (f + dShown));
        available -= preview->m_size;
    }
    if (shown(details)) {
        details->m_size = std::max(0, available - f);
        available -= details->m_size;
    }
    if (form) form->m_size = available;
    if (useDefaults && nodes.tree) nodes.tree->m_size = rootClient.Width() - formTemplate.cx - 15;
}

CRect browserFrameRect(CWnd* dialog) {
    CRect client(0, 0, 0, 0);
    if (!dialog || !dialog->GetSafeHwnd()) return client;
    dialog->GetClientRect(&client);
    CRect window;
    dialog->GetWindowRect(&window);
    int band = 20;
    if (CWnd* controls = dialog->GetDlgItem(116)) {
        CRect r;
        controls->GetWindowRect(&r);
        // Both rectangles are in screen coordinates, so this is the distance from the top of the
        // controls to the window's lower edge.
        band = window.bottom - r.top;
    }
    if (band > 0 && band < client.bottom) client.bottom -= band;
    return client;
}
