// The extents of a text in a text style, measured in the working database.
#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "GiTextStyle.h"

// Width and height of the box of the text (length characters, -1 for all) drawn in the style at the
// origin along X; the corners of the box go to the optional outputs. With keepBlanks, a text with
// leading or trailing blanks is measured between two "*" less the width of "**", so the blanks count.
// The drawing context is the one the working database's OdDbBaseDatabasePE hands out; without a
// working database or that extension the result is (0, 0) and the corners are left as they were.
void MeasureTextSize(OdGePoint2d& size, OdGiTextStyle style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft = nullptr, OdGePoint3d* upperRight = nullptr);
