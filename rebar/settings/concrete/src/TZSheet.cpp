/*
 * Builds a tab sheet of up to two pages, bars before mesh, and hands result codes on to the pages
 * it holds.
 */
#include "TZSheet.h"

#include "NumberingPages.h"
#include "TZDataIteming.h"

TZSheet::TZSheet(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode, int32_t flags,
                 const char16_t* caption, int32_t edgeDistance, CWnd* parent)
    : ConcreteTabSheet(IDD, kHelpTopic, parent)
{
    setCaption(caption);
    // A null record leaves its page out just as its flag does.
    if (!(flags & kNoBarPage) && bar) addPage(new BarIteming(bar, sizeMode, edgeDistance));
    if (!(flags & kNoMeshPage) && net) addPage(new NetIteming(net, sizeMode, edgeDistance));
}

void TZSheet::dispatchResultCode(int32_t code)
{
    for (ComPage* page : m_pages) page->onResultCode(code);
}
