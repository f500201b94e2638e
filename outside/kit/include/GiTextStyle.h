// OdGiTextStyle: the font and proportions a text is drawn with, a plain value.
//
// There are no font files here: every font measures with one fixed table (GiTextStyle.cpp), so text
// sizes are the same on every machine. The file names are kept for whoever reads them back.
#pragma once

#include "Ge/GePoint3d.h"
#include "Gi.h"
#include "OdString.h"

class ORVA_KIT_API OdGiTextStyle {
public:
  OdGiTextStyle();

  // Everything at once; the flags in this order.
  void set(const OdString& fontName, const OdString& bigFontName, double textSize, double xScale,
           double obliquingAngle, double trackingPercent, bool isBackward, bool isUpsideDown, bool isVertical,
           bool isOverlined, bool isUnderlined);

  // A TrueType face (empty typeface: the font comes from the file name).
  void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  void font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;

  void setFileName(const OdString& fontName) { m_fileName = fontName; }
  const OdString& getFontFilePath() const { return m_fileName; }
  const OdString& fileName() const { return m_fileName; }
  void setBigFontFileName(const OdString& bigFontName) { m_bigFontFileName = bigFontName; }
  const OdString& bigFontFileName() const { return m_bigFontFileName; }
  void setStyleName(const OdString& name) { m_styleName = name; }
  const OdString& styleName() const { return m_styleName; }

  // The text height; 0 means "not fixed" in a style record, and the caller gives the height.
  void setTextSize(double size) { m_textSize = size; }
  double textSize() const { return m_textSize; }
  // Width factor.
  void setXScale(double xScale) { m_xScale = xScale; }
  double xScale() const { return m_xScale; }
  // Slant of the characters in radians, positive to the right.
  void setObliquingAngle(double angle) { m_obliquingAngle = angle; }
  double obliquingAngle() const { return m_obliquingAngle; }
  // Character spacing as a factor of the normal advance (1.0).
  void setTrackingPercent(double percent) { m_trackingPercent = percent; }
  double trackingPercent() const { return m_trackingPercent; }

  void setBackward(bool value) { m_backward = value; }
  bool isBackward() const { return m_backward; }
  void setUpsideDown(bool value) { m_upsideDown = value; }
  bool isUpsideDown() const { return m_upsideDown; }
  void setVertical(bool value) { m_vertical = value; }
  bool isVertical() const { return m_vertical; }
  void setUnderlined(bool value) { m_underlined = value; }
  bool isUnderlined() const { return m_underlined; }
  void setOverlined(bool value) { m_overlined = value; }
  bool isOverlined() const { return m_overlined; }

  // Loads the fonts of the style for a database. Every font is the fixed table, so nothing is read.
  void loadStyleRec(OdDbDatabase* database) const;

private:
  OdString m_fileName;
  OdString m_bigFontFileName;
  OdString m_styleName;
  OdString m_typeface;
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_obliquingAngle = 0.0;
  double m_trackingPercent = 1.0;
  int m_charset = 0;
  int m_pitchAndFamily = 0;
  bool m_bold = false;
  bool m_italic = false;
  bool m_backward = false;
  bool m_upsideDown = false;
  bool m_vertical = false;
  bool m_underlined = false;
  bool m_overlined = false;
};

// The box of a text drawn with the style at the origin along X (height: the style's text size, 1.0 when
// it is 0). length -1 measures up to the terminating 0. flags: OdGiTextExtentsFlags. The box starts at
// the origin; lastPos receives where the next character would start.
ORVA_KIT_API void odgiTextExtents(const OdGiTextStyle& style, const OdChar* text, int length, OdUInt32 flags,
                                  OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* lastPos = nullptr);
// The characters a text shows: each "%%" sequence as the character it stands for (%%c the diameter sign,
// %%d degree, %%p plus-minus, %%% a percent sign, %%nnn the character of that code), the underline and
// overline switches left out. A raw text shows as it is.
ORVA_KIT_API OdString odgiShownText(const OdChar* text, int length, bool raw = false);
