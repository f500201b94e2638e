// Text styles and the one font table every text is measured with.
//
// The table gives each character an advance, a top and a descent in units of the text height, so text
// sizes are fixed numbers that tests can compute by hand:
//   advance 0.3  i j l I ! | . , : ; ' `
//   advance 0.5  f t r ( ) [ ] { } and the blank
//   advance 0.6  the digits 0-9
//   advance 1.0  m w M W @
//   advance 0.7  everything else
// Every character but the blank reaches 1.0 above the baseline; g j p q y , ; reach 0.3 below it.
#include <algorithm>
#include <string>
#include <cmath>

#include "GiTextStyle.h"

OdGiTextStyle::OdGiTextStyle() = default;

void OdGiTextStyle::set(const OdString& fontName, const OdString& bigFontName, double textSize, double xScale,
                        double obliquingAngle, double trackingPercent, bool isBackward, bool isUpsideDown,
                        bool isVertical, bool isOverlined, bool isUnderlined) {
  m_fileName = fontName;
  m_bigFontFileName = bigFontName;
  m_textSize = textSize;
  m_xScale = xScale;
  m_obliquingAngle = obliquingAngle;
  m_trackingPercent = trackingPercent;
  m_backward = isBackward;
  m_upsideDown = isUpsideDown;
  m_vertical = isVertical;
  m_overlined = isOverlined;
  m_underlined = isUnderlined;
}

void OdGiTextStyle::setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily) {
  m_typeface = typeface;
  m_bold = bold;
  m_italic = italic;
  m_charset = charset;
  m_pitchAndFamily = pitchAndFamily;
}

void OdGiTextStyle::font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const {
  typeface = m_typeface;
  bold = m_bold;
  italic = m_italic;
  charset = m_charset;
  pitchAndFamily = m_pitchAndFamily;
}

void OdGiTextStyle::loadStyleRec(OdDbDatabase*) const {}

namespace {

bool isBlank(OdChar c) { return c == u' ' || c == u'\t'; }

double advanceOf(OdChar c) {
  switch (c) {
    case u'i': case u'j': case u'l': case u'I': case u'!': case u'|':
    case u'.': case u',': case u':': case u';': case u'\'': case u'`':
      return 0.3;
    case u'f': case u't': case u'r': case u'(': case u')': case u'[':
    case u']': case u'{': case u'}': case u' ': case u'\t':
      return 0.5;
    case u'm': case u'w': case u'M': case u'W': case u'@':
      return 1.0;
    default:
      return (c >= u'0' && c <= u'9') ? 0.6 : 0.7;
  }
}

double descentOf(OdChar c) {
  switch (c) {
    case u'g': case u'j': case u'p': case u'q': case u'y': case u',': case u';':
      return 0.3;
    default:
      return 0.0;
  }
}

// The character a "%%" sequence at text[i] stands for, and how many characters it takes; 0 for a
// sequence that draws nothing (underline and overline switches).
OdChar controlChar(const OdChar* text, int end, int i, int& used) {
  used = 3;
  const OdChar code = text[i + 2];
  switch (code) {
    case u'c': case u'C': return u'\u2300';  // diameter
    case u'd': case u'D': return u'\u00B0';  // degree
    case u'p': case u'P': return u'\u00B1';  // plus-minus
    case u'%': return u'%';
    case u'u': case u'U': case u'o': case u'O': case u'k': case u'K': return 0;
    default: break;
  }
  if (code >= u'0' && code <= u'9') {
    int value = 0;
    int j = i + 2;
    while (j < end && j < i + 5 && text[j] >= u'0' && text[j] <= u'9') value = value * 10 + (text[j++] - u'0');
    used = j - i;
    return static_cast<OdChar>(value);
  }
  return code;
}

}  // namespace

OdString odgiShownText(const OdChar* text, int length, bool raw) {
  int end = 0;
  if (text)
    while ((length < 0 || end < length) && text[end] != 0) ++end;
  std::u16string shown;
  shown.reserve(static_cast<size_t>(end));
  for (int i = 0; i < end;) {
    OdChar c = text[i];
    int used = 1;
    if (!raw && c == u'%' && i + 2 < end && text[i + 1] == u'%') c = controlChar(text, end, i, used);
    i += used;
    if (c != 0) shown.push_back(static_cast<char16_t>(c));
  }
  return OdString(shown.c_str());
}

void odgiTextExtents(const OdGiTextStyle& style, const OdChar* text, int length, OdUInt32 flags,
                     OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* lastPos) {
  const double height = style.textSize() > 0.0 ? style.textSize() : 1.0;
  const double step = height * style.xScale() * style.trackingPercent();
  int end = 0;
  if (text) {
    while ((length < 0 || end < length) && text[end] != 0) ++end;
  }
  double x = 0.0, inkEnd = 0.0, top = 0.0, bottom = 0.0;
  for (int i = 0; i < end;) {
    OdChar c = text[i];
    int used = 1;
    if (!(flags & kOdGiRawText) && c == u'%' && i + 2 < end && text[i + 1] == u'%') {
      c = controlChar(text, end, i, used);
    }
    i += used;
    if (c == 0) continue;
    x += advanceOf(c) * step;
    if (isBlank(c)) continue;
    inkEnd = x;
    top = std::max(top, height);
    bottom = std::min(bottom, -descentOf(c) * height);
  }
  const double right = (flags & kOdGiIncludePenups) ? x : inkEnd;
  // Obliquing slants the box: x moves by y * tan(angle).
  const double t = std::tan(style.obliquingAngle());
  minPoint.set(std::min(bottom * t, top * t), bottom, 0.0);
  maxPoint.set(right + std::max(bottom * t, top * t), top, 0.0);
  if (lastPos) lastPos->set(x, 0.0, 0.0);
}
