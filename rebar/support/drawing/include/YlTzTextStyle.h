// A text style that can be changed through a pointer (virtual setters) and measures texts drawn in it.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "GiTextStyle.h"

class YlTzTextStyle : public OdGiTextStyle {
public:
    YlTzTextStyle();
    // The flags are passed to OdGiTextStyle::set in this order; `unused` has no meaning.
    YlTzTextStyle(const OdChar* fontName, const OdChar* bigFontName, double textSize, double xScale,
                  double obliquingAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical,
                  bool overlined, bool underlined, int unused, const OdChar* styleName);
    virtual ~YlTzTextStyle();

    virtual void setTextSize(double size);
    virtual void setXScale(double xScale);
    virtual void setObliquingAngle(double angle);
    virtual void setTrackingPercent(double percent);
    virtual void setBackward(bool value);
    virtual void setUpsideDown(bool value);
    virtual void setVertical(bool value);
    virtual void setUnderlined(bool value);
    virtual void setOverlined(bool value);
    virtual void setFileName(const OdChar* fontName);
    virtual void setBigFontFileName(const OdChar* bigFontName);
    // Width (x) and height (y) of the text in this style: the sum of the box widths of its characters
    // ("%%" control sequences measured as one piece), the tallest character plus the deepest descent.
    // (0, 0) for a null or empty text. `unused` has no meaning.
    virtual void measureText(OdGePoint2d& size, const OdChar* text, bool keepBlanks, int unused, bool raw) const;
    // How far letters with descenders reach below the base line in this style: the height of "ABCDjqgp"
    // less the height of "ABCD".
    double descentHeight() const;

private:
    uint8_t m_flag = 1;
};

// Fills the style from the drawing's text style record of that id.
void GiTextStyleFromId(OdGiTextStyle& style, const OdDbObjectId& textStyleId);
