/*
 * Finds the document and the profile dialog for a pane, giving null where the cast fails, and
 * copies text into fixed buffers.
 */
#include "YlSPane.h"

#include <algorithm>

#include "YlSDocument.h"
#include "YlSFrame.h"

YlSDocument* YlSPaneLink::document() const { return dynamic_cast<YlSDocument*>(tzMFC::ownerDataOf(node)); }

YlSDlg* YlSPaneLink::profileDialog() const
{
    auto* browser = dynamic_cast<YlSFrame*>(frame());
    return browser ? browser->getProfileDialog() : nullptr;
}

// Cuts the text to size - 1 characters, so the terminator fits.
void copyToBuffer(const std::u16string& text, char16_t* buffer, int size)
{
    if (!buffer || size <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}
