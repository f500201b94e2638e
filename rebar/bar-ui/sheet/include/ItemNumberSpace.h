// The mark choice of the bar definition sheet: a free number from a gap of the drawing's mark numbering,
// walked gap by gap through the bar plug-in, or a typed number.
#pragma once

#include <cstdint>

#include "win/types.h"

class CString;

class ItemNumberSpace {
public:
    ItemNumberSpace() = default;

    void setTypedMark(int32_t mark) { typedMark = mark; }
    // With the free mark the typed mark becomes the bar plug-in's first free mark as well.
    bool initFirstSpace(bool withFreeMark = false);
    bool prevSpace(CString& range, CString& mark);
    bool nextSpace(CString& range, CString& mark);
    bool parseItem(HWND owner, const CString& text);
    bool parseItemInSpace(HWND owner, const CString& text);
    void formatRange(CString& text) const;
    void formatChosenMark(CString& text) const;
    void formatTypedMark(CString& text) const;
    int32_t markToUse() const { return choice == 1 ? typedMark : chosenMark; }
    int32_t gapSize() const { return gapLast - gapFirst + 1; }

    // 0 no gap known, 1 the only gap, 2 the last of several, 3 the first of several, 4 between others.
    int32_t mode = 0;
    int32_t choice = 1;  // 0: the mark of the current gap; 1: the typed mark
    int32_t chosenMark = 0;
    int32_t typedMark = 0;
    int32_t gapFirst = 0;
    int32_t gapLast = 0;

private:
    bool stepSpace(bool forward, CString& range, CString& mark);
};

// The gap callbacks of the bar plug-in: first and last free number, and whether a further gap follows.
using BarSpaceCallback = bool (*)(int32_t* first, int32_t* last, bool* more);
// The bar plug-in's last used mark + 1.
using BarFreeItemCallback = bool (*)(int32_t* mark);
