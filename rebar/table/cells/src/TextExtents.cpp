#include "TextExtents.h"

#include <string>

#include "Excel.h"
#include "MeasureTextSize.h"
#include "win/text.h"

std::pair<double, double> MeasureTextExtents(OdGiTextStyle style, const char16_t* text, bool keepBlanks,
                                             int32_t count, bool raw, OdGePoint2d* minPoint,
                                             OdGePoint2d* maxPoint) {
    // The support library measures the same way: the working drawing's context, and a text with blanks
    // at its ends measured between two stars less the width of "**".
    OdGePoint2d size(0.0, 0.0);
    OdGePoint3d low(OdGePoint3d::kOrigin), high(OdGePoint3d::kOrigin);
    const OdGePoint3d untouched(1e300, 1e300, 1e300);
    low = high = untouched;
    MeasureTextSize(size, style, text, keepBlanks, count, raw, &low, &high);
    if (low != untouched) {
        if (minPoint) minPoint->set(low.x, low.y);
        if (maxPoint) maxPoint->set(high.x, high.y);
    }
    return {size.x, size.y};
}

char16_t* ConvertToWide(char16_t* buffer, const char* text, int32_t size, UINT codePage) {
    if (!buffer || !text || size < 1) return nullptr;
    buffer[0] = 0;
    if (MultiByteToWideChar(codePage, 0, text, -1, buffer, size) == 0) {
        buffer[0] = 0;
        return nullptr;
    }
    return buffer;
}

char* ConvertToMultiByte(char* buffer, const char16_t* text, int32_t size, UINT codePage) {
    if (!buffer || !text || size < 1) return nullptr;
    buffer[0] = 0;
    if (WideCharToMultiByte(codePage, 0, text, -1, buffer, size, nullptr, nullptr) == 0) {
        buffer[0] = 0;
        return nullptr;
    }
    return buffer;
}

void WriteNarrowText(std::ostream& out, const char16_t* text, int32_t count) {
    if (!text || count <= 0) return;
    std::string narrow = win::wideToNarrow(std::u16string_view(text, win::length(text)), CP_ACP);
    narrow.push_back('\0');
    // A count beyond the converted text is filled with zero bytes rather than read past it.
    if (narrow.size() < static_cast<size_t>(count)) narrow.resize(static_cast<size_t>(count), '\0');
    out.write(narrow.data(), count);
}

void SetShownText(Excel* sheet, const char16_t* text, bool asIs) {
    if (!sheet || !text) return;
    const OdString shown = odgiShownText(text, -1);
    if (asIs)
        SetTextAsIs(sheet, shown.c_str());
    else
        sheet->SetText(shown.c_str());
}
