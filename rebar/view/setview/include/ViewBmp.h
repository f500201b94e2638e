// A static control that draws one of the library's small pictures with a transparent background, centred.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CViewBmp : public CStatic {
public:
    // Kinds 0 to 7 (3 and any other load nothing), from the current resource library.
    explicit CViewBmp(uint32_t kind);

    // The mask and image bitmap of a kind; 0 for none.
    static int maskOf(uint32_t kind);
    static int imageOf(uint32_t kind);

    uint32_t kind;
    CBitmap mask;
    CBitmap image;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
