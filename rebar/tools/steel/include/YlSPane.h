// What every pane of the profile browser shares: its layout node, the document it reaches through the
// node's frame, and the profile dialog that hosts the frame, if any.
#pragma once

#include "tzSplitterFrame.h"

class YlSDocument;
class YlSDlg;

struct YlSPaneLink {
    tzMFC::tzSplitterLayout* node = nullptr;

    YlSDocument* document() const;
    tzMFC::tzSplitterFrame* frame() const { return node ? node->m_owner : nullptr; }
    // The frame's parent when it is the profile dialog.
    YlSDlg* profileDialog() const;
    void updateAllViews(CView* sender) const
    {
        if (tzMFC::tzSplitterFrame* f = frame()) f->updateAllViews(sender);
    }
    // The node's pane goes with the window.
    void release() const
    {
        if (node) node->setPaneObject(nullptr);
    }
};

// Copies the text into a control's buffer of that many characters, cut to fit with its terminator.
void copyToBuffer(const std::u16string& text, char16_t* buffer, int size);
