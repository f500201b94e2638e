// The interactive placement of a new bar description: a point drag moves the description (or the
// reference point of a side or line description), an optional angle drag turns its text; on success the
// description is appended to the drawing. The caller keeps the prompts, the keyword list, the prompt
// selector byte, the constraint direction and the alternative last point alive until `run` returns.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OvEd.h"
#include "PvReoDescriptionApi.h"
#include "YlShBarDescription.h"

// The dialog library's mask button and row parameters, called by name; 5068 when the library is
// missing, 5024 when the export is.
PVREODESCRIPTION_API void CallOnModelessMaskButton();
PVREODESCRIPTION_API void CallOnRowDescParams();

class PVREODESCRIPTION_API YlShBarDescriptionJig : public OvEdJig {
public:
  using KeywordCallback = void (*)();

  // One reference line from the point to the described object.
  YlShBarDescriptionJig(const OdGePoint3d& point, const char16_t* inner1, const char16_t* inner2,
                        const char16_t* outer1, const char16_t* outer2, const OdDbObjectId& object,
                        const uint8_t* promptSelector, const OdGeVector3d* constraintDirection,
                        const OdGePoint3d* altLastPoint);
  // A free bubble at the angle; an arc description when asked.
  YlShBarDescriptionJig(double angle, const char16_t* inner1, const char16_t* inner2, const char16_t* outer1,
                        const char16_t* outer2, const OdDbObjectId& object, const uint8_t* promptSelector,
                        bool arc);
  // One node with a reference line per point, to the cut and bar of the same index.
  YlShBarDescriptionJig(const OdArray<OdGePoint3d>& points, const char16_t* inner1, const char16_t* inner2,
                        const char16_t* outer1, const char16_t* outer2, const OdDbObjectIdArray& objects,
                        const OdArray<int32_t>& bars, const uint8_t* promptSelector);
  // A side description from its point and four construction vectors.
  YlShBarDescriptionJig(const OdGePoint3d& point, const OdGeVector3d& side1, const OdGeVector3d& leg1,
                        const OdGeVector3d& side2, const OdGeVector3d& leg2, const char16_t* inner1,
                        const char16_t* inner2, const char16_t* outer1, const char16_t* outer2,
                        const OdDbObjectId& object, const uint8_t* promptSelector);
  // A line description; the drag starts at `start` when given.
  YlShBarDescriptionJig(const OdGePoint3d& point, const OdGeVector3d& offset, const OdGeVector3d& parallel,
                        const char16_t* inner1, const char16_t* inner2, const char16_t* outer1,
                        const char16_t* outer2, const OdDbObjectId& object, const uint8_t* promptSelector,
                        bool showDimText, const OdGePoint3d* start, const OdGeVector3d* constraintDirection);
  // An existing description dragged as it is.
  YlShBarDescriptionJig(YlShBarDescription* existing, const OdGePoint3d& point);
  ~YlShBarDescriptionJig() override;

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  // Layer 5 and the colours matter for line descriptions only. False, with a null id, when cancelled.
  bool run(OdDbObjectId* id, const OdDbObjectId& layer1, const OdDbObjectId& layer2, const OdDbObjectId& layer3,
           const OdDbObjectId& layer4, const OdDbObjectId& layer5, bool solveIntersections, bool askAngle,
           int16_t color1, int16_t color2, int16_t color3, int16_t color4, double textAngleA, double textAngleB);

  // The second prompt is kept and not shown.
  void setPrompts(const char16_t* pointPrompt, const char16_t* secondPrompt);
  void setAltPrompt(const char16_t* text) { altPrompt = text; }
  void setKeywordList(const char16_t* text) { keywordList = text; }
  void setKeywordCallback(KeywordCallback callback) { keywordCallback = callback; }
  void setAngle(double value);
  void setFirstLastBar(int32_t first, int32_t last);

  YlShBarDescriptionPtr description;
  OdGePoint3d currentPoint;
  OdGePoint3d basePoint;
  const char16_t* pointPrompt = nullptr;
  const char16_t* altPrompt = nullptr;
  const char16_t* keywordList = nullptr;
  int32_t angleMode = 0;
  double angle = 0.0;
  const uint8_t* promptSelector = nullptr;
  const OdGeVector3d* constraintDirection = nullptr;
  const OdGePoint3d* altLastPoint = nullptr;
  KeywordCallback keywordCallback = CallOnModelessMaskButton;
  double textAngleA = 0.0;
  double textAngleB = 0.0;
  const char16_t* secondPrompt = nullptr;

private:
  void addTexts(const char16_t* inner1, const char16_t* inner2, const char16_t* outer1, const char16_t* outer2);
  void startAt(const OdGePoint3d& point);
  bool cancel(OdDbObjectId* id);
};
