/*
 * Steps through the gaps of item numbers that the plug-in reports and keeps a mark chosen from the
 * current gap beside a freely typed one. stepSpace starts from the stored gap, so initFirstSpace
 * has to supply one first. Entered text replaces a mark only after its check, and the format
 * methods turn the state into text.
 */
#include "ItemNumberSpace.h"

#include "CModule.h"
#include "DbTextFormat.h"
#include "ui/afx.h"
#include "win/text.h"

namespace {

// A base-10 integer read as wcstol reads it; 0 when there is none.
int32_t readMark(const CString& text)
{
    // "12a" gives 12, and "abc" gives 0, which parseItem rejects.
    return win::parseLong(text.GetString(), nullptr, 10);
}

// Empty when there is no gap: marks start at 1.
CString formatGap(int32_t first, int32_t last)
{
    if (first <= 0 || last < first) return CString();
    return CString(win::intToText(first) + u" - " + win::intToText(last));
}

}  // namespace

bool ItemNumberSpace::initFirstSpace(bool withFreeMark)
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    int32_t first = gapFirst, last = gapLast;
    bool more = false;
    try {
        if (withFreeMark) {
            int32_t free = typedMark;
            if (CModule::slotAs<BarFreeItemCallback>(bar.FirstFreeItem)(&free)) typedMark = free;
        }
        // Finding no gap is not an error: the result is true, and gap, chosen mark and mode stay
        // as they were.
        if (!CModule::slotAs<BarSpaceCallback>(bar.FirstSpace)(&first, &last, &more)) return true;
    } catch (...) {
        return false;
    }
    gapFirst = first;
    gapLast = last;
    mode = more ? 3 : 1;
    chosenMark = gapFirst;
    return true;
}

// The plug-in writes -1 into its first output when there is no such gap: the current gap is handed over
// as temporaries and taken back only when a gap was found.
bool ItemNumberSpace::stepSpace(bool forward, CString& range, CString& mark)
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    int32_t first = gapFirst, last = gapLast;
    bool more = false;
    void* slot = forward ? bar.NextSpace : bar.PrevSpace;
    try {
        if (!CModule::slotAs<BarSpaceCallback>(slot)(&first, &last, &more)) return false;
    } catch (...) {
        return false;
    }
    gapFirst = first;
    gapLast = last;
    chosenMark = gapFirst;
    formatRange(range);
    formatChosenMark(mark);
    // After a forward step the old gap lies behind, giving 2, or 4 when more follow. A backward
    // step gives 3 or 4 in the same way.
    mode = more ? 4 : (forward ? 2 : 3);
    return true;
}

bool ItemNumberSpace::prevSpace(CString& range, CString& mark) { return stepSpace(false, range, mark); }
bool ItemNumberSpace::nextSpace(CString& range, CString& mark) { return stepSpace(true, range, mark); }

bool ItemNumberSpace::parseItem(HWND owner, const CString& text)
{
    const int32_t n = readMark(text);
    if (n > 0) {
        typedMark = n;
        return true;
    }
    ShowDbText(owner, 5120, MB_ICONEXCLAMATION);
    return false;
}

bool ItemNumberSpace::parseItemInSpace(HWND owner, const CString& text)
{
    const int32_t n = readMark(text);
    // With the gap 5 - 9, entering 7 makes it the chosen mark; 12 leaves the old mark and shows
    // the message with the gap in it.
    if (n >= gapFirst && n <= gapLast) {
        chosenMark = n;
        return true;
    }
    CString gap;
    formatRange(gap);
    ShowDbTextWith(owner, 5130, MB_ICONEXCLAMATION, DbTextArgument::text(gap.GetString()));
    return false;
}

void ItemNumberSpace::formatRange(CString& text) const { text = formatGap(gapFirst, gapLast); }
void ItemNumberSpace::formatChosenMark(CString& text) const { text = CString(win::intToText(chosenMark)); }
void ItemNumberSpace::formatTypedMark(CString& text) const { text = CString(win::intToText(typedMark)); }
