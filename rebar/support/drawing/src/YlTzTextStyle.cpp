#include "YlTzTextStyle.h"

#include <algorithm>

#include "DbTextStyleTableRecord.h"
#include "MeasureTextSize.h"

YlTzTextStyle::YlTzTextStyle() = default;

YlTzTextStyle::YlTzTextStyle(const OdChar* fontName, const OdChar* bigFontName, double textSize, double xScale,
                             double obliquingAngle, double trackingPercent, bool backward, bool upsideDown,
                             bool vertical, bool overlined, bool underlined, int, const OdChar* styleName) {
    set(OdString(fontName), OdString(bigFontName), textSize, xScale, obliquingAngle, trackingPercent, backward,
        upsideDown, vertical, overlined, underlined);
    setStyleName(OdString(styleName));
}

YlTzTextStyle::~YlTzTextStyle() = default;

void YlTzTextStyle::setTextSize(double size) { OdGiTextStyle::setTextSize(size); }
void YlTzTextStyle::setXScale(double xScale) { OdGiTextStyle::setXScale(xScale); }
void YlTzTextStyle::setObliquingAngle(double angle) { OdGiTextStyle::setObliquingAngle(angle); }
void YlTzTextStyle::setTrackingPercent(double percent) { OdGiTextStyle::setTrackingPercent(percent); }
void YlTzTextStyle::setBackward(bool value) { OdGiTextStyle::setBackward(value); }
void YlTzTextStyle::setUpsideDown(bool value) { OdGiTextStyle::setUpsideDown(value); }
void YlTzTextStyle::setVertical(bool value) { OdGiTextStyle::setVertical(value); }
void YlTzTextStyle::setUnderlined(bool value) { OdGiTextStyle::setUnderlined(value); }
void YlTzTextStyle::setOverlined(bool value) { OdGiTextStyle::setOverlined(value); }
void YlTzTextStyle::setFileName(const OdChar* fontName) { OdGiTextStyle::setFileName(OdString(fontName)); }
void YlTzTextStyle::setBigFontFileName(const OdChar* bigFontName) {
    OdGiTextStyle::setBigFontFileName(OdString(bigFontName));
}

void YlTzTextStyle::measureText(OdGePoint2d& size, const OdChar* text, bool keepBlanks, int, bool raw) const {
    double width = 0.0, height = 0.0, depth = 0.0;
    const OdGiTextStyle& style = *this;
    for (const OdChar* p = text; p && *p;) {
        if (p[0] == u'%' && p[1] == u'%') {
            // A control sequence is three characters; one cut short by the end of the text is what is left.
            int pieceLength = p[2] ? 3 : 2;
            OdGePoint2d piece;
            MeasureTextSize(piece, style, p, keepBlanks, pieceLength, raw);
            width += piece.x;
            height = std::max(height, piece.y);
            p += pieceLength;
            continue;
        }
        OdGePoint2d piece;
        OdGePoint3d lower, upper;
        MeasureTextSize(piece, style, p, keepBlanks, 1, raw, &lower, &upper);
        width += upper.x - lower.x;
        height = std::max(height, upper.y);
        if (lower.y < 0.0) depth = std::max(depth, -lower.y);
        ++p;
    }
    size.set(width, height + depth);
}

double YlTzTextStyle::descentHeight() const {
    OdGePoint2d withDescenders, capitals;
    measureText(withDescenders, u"ABCDjqgp", false, 0, false);
    measureText(capitals, u"ABCD", false, 0, false);
    return withDescenders.y - capitals.y;
}

void GiTextStyleFromId(OdGiTextStyle& style, const OdDbObjectId& textStyleId) {
    giFromDbTextStyle(textStyleId, style);
}
