// The edit record of one cut view: a new view's geometry and a view's settings, passed by pointer between
// the cut plug-in, its dialog library and the formwork plug-in. All three are built from this one
// declaration, so the order of the fields and their widths are fixed (checked below). Texts are buffers of
// 100 UTF-16 units, the terminator included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "win/types.h"

struct CCutViewData {
  static constexpr int kTextLength = 100;
  // One flag per field the common edit of several views can leave undecided.
  static constexpr int kSameValueCount = 33;

  CCutViewData();

  HWND mainWindow;            // the host's main window, owner of the dialogs
  int32_t insertPoints;       // TZCut::TzInsertPoints: the point of a new view's content at the cursor
  OdGePlane cutPlane;         // the plane of a new cut
  OdGeVector3d depthVector;   // its depth, in model coordinates
  OdGeVector3d pickedDepthVector;  // the depth as picked, in world coordinates
  OdGePoint3d cutStart;       // the cut line, in model coordinates
  OdGePoint3d cutEnd;
  OdGePoint3d pickedCutStart;  // the cut line as picked, in world coordinates
  OdGePoint3d pickedCutEnd;
  OdDbObjectId formworkId;
  OdDbObjectId formworkCutId;    // the formwork cut the cut line belongs to
  OdDbObjectId sourceCutViewId;  // the view the cut line was drawn in
  bool sameValue[kSameValueCount];  // set while the field holds one value for every edited view
  double dragStart;           // start of the placing drag, in radians
  double scale;
  bool showScale;
  char16_t scaleText[kTextLength];
  char16_t cutName[kTextLength];
  int32_t barDrawNotPerPar;   // 1 when the view does not draw its bars per pair
  int32_t barDrawSwitch;      // the negation of the view's second bar drawing switch
  bool showName;
  char16_t description[kTextLength];
  char16_t descriptionLayer[kTextLength];  // layer key word of the name text
  int32_t descFormat;
  // The cut line mark: the line shown, continuous, its line type and layer key word, thickness and stroke
  // length, the symbol shown, which and how long, the text shown and its angle.
  bool markVisible;
  bool markLineContinuous;
  char16_t markLineType[kTextLength];
  char16_t markLayer[kTextLength];
  double markLineThickness;
  double markLineLength;
  bool markVisible2;
  int32_t markSymbol;         // TZMark::MarkSymbol
  double markSymbolLength;
  bool markVisible3;
  int32_t markTextAngle;      // TZMark::TextAngle
  char16_t textStyle[kTextLength];  // of the name text, the scale label and the element text
  char16_t markTextStyle[kTextLength];
  double textHeight;
  double markTextHeight;
  double textWidthFactor;
  double markTextWidth;
  int32_t barDrawDiameter;    // Mobrel::TzDrawCutDiameter
  int32_t barDrawChoice1;     // Mobrel::TzDrawCutChoice
  int32_t barDrawChoice2;
  int32_t barDrawType;        // Mobrel::TzDrawCutType
  char16_t descriptionName[kTextLength];  // the name text is the description, a blank and this
  bool showElement;
  char16_t elementName[kTextLength];
  char16_t elementCount[kTextLength];  // formatted by the plug-in, read only for the dialogs
};

inline CCutViewData::CCutViewData()
    : mainWindow(nullptr), insertPoints(0), dragStart(0.0), scale(1.0), showScale(false), scaleText{}, cutName{},
      barDrawNotPerPar(0), barDrawSwitch(0), showName(false), description{}, descriptionLayer{}, descFormat(0),
      markVisible(false), markLineContinuous(false), markLineType{}, markLayer{}, markLineThickness(0.0),
      markLineLength(0.0), markVisible2(false), markSymbol(0), markSymbolLength(0.0), markVisible3(false),
      markTextAngle(0), textStyle{u"STANDARD"}, markTextStyle{u"STANDARD"}, textHeight(0.25), markTextHeight(0.25),
      textWidthFactor(1.0), markTextWidth(1.0), barDrawDiameter(0), barDrawChoice1(0), barDrawChoice2(0),
      barDrawType(0), descriptionName{}, showElement(false), elementName{}, elementCount{} {
  for (bool& same : sameValue) same = true;
}

// The widths both sides rely on, and the order of the fields. The plane makes the record a class with a
// virtual table, for which offsetof is only conditionally supported; the compilers we build with give it.
static_assert(sizeof(bool) == 1 && sizeof(char16_t) == 2, "CCutViewData widths");
static_assert(sizeof(CCutViewData::scaleText) == 200 && sizeof(CCutViewData::elementCount) == 200,
              "CCutViewData texts");
static_assert(sizeof(CCutViewData::sameValue) == 33, "CCutViewData flags");
static_assert(sizeof(CCutViewData::insertPoints) == 4 && sizeof(CCutViewData::markSymbol) == 4 &&
                  sizeof(CCutViewData::barDrawType) == 4 && sizeof(CCutViewData::scale) == 8,
              "CCutViewData numbers");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define CCUTVIEWDATA_BEFORE(a, b) static_assert(offsetof(CCutViewData, a) < offsetof(CCutViewData, b), #a " before " #b)
CCUTVIEWDATA_BEFORE(mainWindow, insertPoints);
CCUTVIEWDATA_BEFORE(insertPoints, cutPlane);
CCUTVIEWDATA_BEFORE(cutPlane, depthVector);
CCUTVIEWDATA_BEFORE(depthVector, pickedDepthVector);
CCUTVIEWDATA_BEFORE(pickedDepthVector, cutStart);
CCUTVIEWDATA_BEFORE(cutStart, cutEnd);
CCUTVIEWDATA_BEFORE(cutEnd, pickedCutStart);
CCUTVIEWDATA_BEFORE(pickedCutStart, pickedCutEnd);
CCUTVIEWDATA_BEFORE(pickedCutEnd, formworkId);
CCUTVIEWDATA_BEFORE(formworkId, formworkCutId);
CCUTVIEWDATA_BEFORE(formworkCutId, sourceCutViewId);
CCUTVIEWDATA_BEFORE(sourceCutViewId, sameValue);
CCUTVIEWDATA_BEFORE(sameValue, dragStart);
CCUTVIEWDATA_BEFORE(dragStart, scale);
CCUTVIEWDATA_BEFORE(scale, showScale);
CCUTVIEWDATA_BEFORE(showScale, scaleText);
CCUTVIEWDATA_BEFORE(scaleText, cutName);
CCUTVIEWDATA_BEFORE(cutName, barDrawNotPerPar);
CCUTVIEWDATA_BEFORE(barDrawNotPerPar, barDrawSwitch);
CCUTVIEWDATA_BEFORE(barDrawSwitch, showName);
CCUTVIEWDATA_BEFORE(showName, description);
CCUTVIEWDATA_BEFORE(description, descriptionLayer);
CCUTVIEWDATA_BEFORE(descriptionLayer, descFormat);
CCUTVIEWDATA_BEFORE(descFormat, markVisible);
CCUTVIEWDATA_BEFORE(markVisible, markLineContinuous);
CCUTVIEWDATA_BEFORE(markLineContinuous, markLineType);
CCUTVIEWDATA_BEFORE(markLineType, markLayer);
CCUTVIEWDATA_BEFORE(markLayer, markLineThickness);
CCUTVIEWDATA_BEFORE(markLineThickness, markLineLength);
CCUTVIEWDATA_BEFORE(markLineLength, markVisible2);
CCUTVIEWDATA_BEFORE(markVisible2, markSymbol);
CCUTVIEWDATA_BEFORE(markSymbol, markSymbolLength);
CCUTVIEWDATA_BEFORE(markSymbolLength, markVisible3);
CCUTVIEWDATA_BEFORE(markVisible3, markTextAngle);
CCUTVIEWDATA_BEFORE(markTextAngle, textStyle);
CCUTVIEWDATA_BEFORE(textStyle, markTextStyle);
CCUTVIEWDATA_BEFORE(markTextStyle, textHeight);
CCUTVIEWDATA_BEFORE(textHeight, markTextHeight);
CCUTVIEWDATA_BEFORE(markTextHeight, textWidthFactor);
CCUTVIEWDATA_BEFORE(textWidthFactor, markTextWidth);
CCUTVIEWDATA_BEFORE(markTextWidth, barDrawDiameter);
CCUTVIEWDATA_BEFORE(barDrawDiameter, barDrawChoice1);
CCUTVIEWDATA_BEFORE(barDrawChoice1, barDrawChoice2);
CCUTVIEWDATA_BEFORE(barDrawChoice2, barDrawType);
CCUTVIEWDATA_BEFORE(barDrawType, descriptionName);
CCUTVIEWDATA_BEFORE(descriptionName, showElement);
CCUTVIEWDATA_BEFORE(showElement, elementName);
CCUTVIEWDATA_BEFORE(elementName, elementCount);
#undef CCUTVIEWDATA_BEFORE
#pragma GCC diagnostic pop
