/*
 * Drags a bar description under the cursor and, once it is placed, appends it to the drawing. The
 * constructors prepare the description with its texts and leaders, or take one that exists. run()
 * gives it layers and starts drag(), in which sampler() reads the input into currentPoint or angle
 * and update() puts that value on the description; angleMode tells both which of the two is being
 * asked. run() ends in append() or cancel(), and both ways release the description, so a jig
 * object serves one run.
 */
#include "YlShBarDescriptionJig.h"

#include "BarGeometry.h"
#include "CRowDescCreator.h"
#include "PvReoBarMessages.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "YlRcKeywordArray.h"
#include "YlShBarArcDescription.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShBarSideDescription.h"
#include "YlShRefLine.h"
#include "OvHost.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int kJigInputControls = 0x202;
constexpr int kPointCursor = 0;
constexpr int kAngleCursor = 7;
constexpr int32_t kTextAnglePrompt = 5597;

// The library is loaded for this one call and its reference given back afterwards. Two failures
// are told apart for the user: message 5068 when the library does not load, 5024 when it loads but
// lacks the export.
void callDialogExport(const char* name) {
  HMODULE library = LoadLibraryW(u"PvReoDescription.dll");
  if (!library) {
    ShowMessageById(5068, 16);
    return;
  }
  auto call = reinterpret_cast<void (*)()>(GetProcAddress(library, name));
  if (call)
    call();
  else
    ShowMessageById(5024, 16);
  FreeLibrary(library);
}

}  // namespace

void CallOnModelessMaskButton() { callDialogExport("OnModelessMaskButton"); }
// run() compares keywordCallback with the address of this function to decide whether to reload the
// row masks, so a wrapper around it used as callback would open the dialog but leave the old masks
// on the description.
void CallOnRowDescParams() { callDialogExport("OnRowDescParams"); }

// A null text is skipped and takes no slot, while an empty string is still added.
void YlShBarDescriptionJig::addTexts(const char16_t* inner1, const char16_t* inner2, const char16_t* outer1,
                                     const char16_t* outer2) {
  for (const char16_t* text : {inner1, inner2})
    if (text) description->addInnerText(text);
  for (const char16_t* text : {outer1, outer2})
    if (text) description->addOuterText(text);
}

// Both points start equal, but only currentPoint follows the cursor. basePoint stays where the
// drag began, and update() offers it as the leader's last point.
void YlShBarDescriptionJig::startAt(const OdGePoint3d& point) { currentPoint = basePoint = point; }

// One leader with a single point, tied to the described object. The selector, direction and
// altLast pointers are kept and read again during the drag, so what they point to must outlive
// run().
YlShBarDescriptionJig::YlShBarDescriptionJig(const OdGePoint3d& point, const char16_t* inner1,
                                             const char16_t* inner2, const char16_t* outer1,
                                             const char16_t* outer2, const OdDbObjectId& object,
                                             const uint8_t* selector, const OdGeVector3d* direction,
                                             const OdGePoint3d* altLast)
    : description(YlShBarDescription::createObject()),
      promptSelector(selector),
      constraintDirection(direction),
      altLastPoint(altLast) {
  description->setDescObjectId(object);
  description->setAutoMode(true);
  addTexts(inner1, inner2, outer1, outer2);
  auto* line = new YlShRefLine();
  line->appendPoint(point);
  line->setObjectId(object);
  auto* node = new YlShRefLineNode();
  node->append(line);
  description->appendNode(node);
  description->setInsertPoint(point);
  startAt(point);
}

// No leader is built here, and the description waits at the origin until the first update moves
// it.
YlShBarDescriptionJig::YlShBarDescriptionJig(double value, const char16_t* inner1, const char16_t* inner2,
                                             const char16_t* outer1, const char16_t* outer2,
                                             const OdDbObjectId& object, const uint8_t* selector, bool arc)
    : promptSelector(selector) {
  if (arc) {
    YlShBarArcDescriptionPtr made = YlShBarArcDescription::createObject();
    made->setDescOrientation();
    description = made;
  } else {
    description = YlShBarDescription::createObject();
  }
  description->setDescObjectId(object);
  description->setAngle(value);
  addTexts(inner1, inner2, outer1, outer2);
  description->setInsertPoint(OdGePoint3d::kOrigin);
}

// One node carries a leader for each point. The objects and bars run parallel to the points and
// may be shorter: with three points, two objects and one bar, the first leader gets object and
// marker, the second only an object, the third neither. With no points the node stays empty and
// the drag starts at the origin.
YlShBarDescriptionJig::YlShBarDescriptionJig(const OdArray<OdGePoint3d>& points, const char16_t* inner1,
                                             const char16_t* inner2, const char16_t* outer1,
                                             const char16_t* outer2, const OdDbObjectIdArray& objects,
                                             const OdArray<int32_t>& bars, const uint8_t* selector)
    : description(YlShBarDescription::createObject()), promptSelector(selector) {
  description->setDescObjectId(objects.empty() ? OdDbObjectId() : objects[0]);
  description->setAutoMode(true);
  addTexts(inner1, inner2, outer1, outer2);
  auto* node = new YlShRefLineNode();
  for (unsigned i = 0; i < points.size(); ++i) {
    auto* line = new YlShRefLine();
    line->appendPoint(points[i]);
    if (i < objects.size()) line->setObjectId(objects[i]);
    if (i < bars.size()) line->setMarker(bars[i]);
    node->append(line);
  }
  description->appendNode(node);
  const OdGePoint3d first = points.empty() ? OdGePoint3d::kOrigin : points[0];
  description->setInsertPoint(first);
  startAt(first);
}

YlShBarDescriptionJig::YlShBarDescriptionJig(const OdGePoint3d& point, const OdGeVector3d& side1,
                                             const OdGeVector3d& leg1, const OdGeVector3d& side2,
                                             const OdGeVector3d& leg2, const char16_t* inner1,
                                             const char16_t* inner2, const char16_t* outer1,
                                             const char16_t* outer2, const OdDbObjectId& object,
                                             const uint8_t* selector)
    : promptSelector(selector) {
  // Attaching takes over the reference that new created; a plain assignment would add a second one
  // and the entity would never be freed.
  description = YlShBarDescriptionPtr(new YlShBarSideDescription(point, side1, leg1, side2, leg2), kOdRxObjAttach);
  addTexts(inner1, inner2, outer1, outer2);
  description->setDescObjectId(object);
  startAt(point);
}

YlShBarDescriptionJig::YlShBarDescriptionJig(const OdGePoint3d& point, const OdGeVector3d& offset,
                                             const OdGeVector3d& parallel, const char16_t* inner1,
                                             const char16_t* inner2, const char16_t* outer1,
                                             const char16_t* outer2, const OdDbObjectId& object,
                                             const uint8_t* selector, bool showDimText, const OdGePoint3d* start,
                                             const OdGeVector3d* direction)
    : promptSelector(selector), constraintDirection(direction) {
  const double length = offset.length();
  // A zero offset has no direction, so the unit vector stays zero instead of being divided by
  // zero. An offset of (3, 4, 0) gives length 5 and unit (0.6, 0.8, 0).
  const OdGeVector3d unit = length > 0 ? offset / length : OdGeVector3d();
  description = YlShBarDescriptionPtr(
      new YlShBarLineDescription(point, parallel, unit, length, OdGeVector3d(), showDimText), kOdRxObjAttach);
  addTexts(inner1, inner2, outer1, outer2);
  description->setDescObjectId(object);
  startAt(start ? *start : point);
}

YlShBarDescriptionJig::YlShBarDescriptionJig(YlShBarDescription* existing, const OdGePoint3d& point)
    : description(existing) {
  startAt(point);
}

YlShBarDescriptionJig::~YlShBarDescriptionJig() = default;

OdDbEntity* YlShBarDescriptionJig::entity() const { return description.get(); }

void YlShBarDescriptionJig::setPrompts(const char16_t* first, const char16_t* second) {
  pointPrompt = first;
  secondPrompt = second;
}

// Does nothing once run() or cancel() has released the description. For a description that
// update() moves by its insertion point, the angle set here lasts only until the first point
// update, which writes textAngleA or textAngleB.
void YlShBarDescriptionJig::setAngle(double value) {
  if (description.get()) description->setAngle(value);
}

void YlShBarDescriptionJig::setFirstLastBar(int32_t first, int32_t last) {
  if (description.get()) description->setFirstLastBar(first, last);
}

OvEdJig::DragStatus YlShBarDescriptionJig::sampler() {
  setUserInputControls(UserInputControls(ConvertJigInputControls(kJigInputControls)));
  if (angleMode == 0) {
    // The selector is read at every sample, so a keyword callback that changes the byte behind it
    // switches the prompt while the drag goes on.
    const char16_t* prompt = promptSelector && *promptSelector == 0 ? altPrompt : pointPrompt;
    if (prompt) setDispPrompt(prompt);
    if (keywordList) OvEdJig::setKeywordList(keywordList);
    setSpecialCursorType(ConvertJigCursorType(kPointCursor));
    OdGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // Only the part of the movement along the constraint counts. From (10, 0, 0) with the X axis
    // as direction, a cursor at (14, 3, 0) gives (14, 0, 0). As each step starts from the last
    // accepted point, the result stays on one line.
    if (constraintDirection)
      point = currentPoint + ProjectVectorOnDirection(point - currentPoint, *constraintDirection);
    // An unchanged point is reported as no change, which spares a needless update and redraw.
    // currentPoint is written on kNormal alone, so a keyword or a cancel leaves the last good
    // point in place.
    if (status == kNormal && point.isEqualTo(currentPoint)) return kNoChange;
    if (status == kNormal) currentPoint = point;
    return status;
  }
  setSpecialCursorType(ConvertJigCursorType(kAngleCursor));
  double value = 0;
  // The angle is measured from currentPoint, where the first drag left the description.
  const DragStatus status = acquireAngle(value, currentPoint);
  if (status == kNormal && value == angle) return kNoChange;
  if (status == kNormal) angle = value;
  return status;
}

bool YlShBarDescriptionJig::update() {
  if (angleMode == 1) {
    description->setAngle(angle);
    return true;
  }
  // The side and line descriptions are derived from the general one and place themselves by their
  // own rules, so they must be recognised before the general code below sets angle and insertion
  // point.
  if (auto* side = YlShBarSideDescription::cast(description.get()).get()) {
    side->setInsertPointKeepSides(currentPoint);
    return true;
  }
  if (auto* line = YlShBarLineDescription::cast(description.get()).get()) {
    line->setDimLineOrigin(currentPoint);
    return true;
  }
  const TZDataBarDraw* settings = getDataBarDraw();
  // Without settings the first angle applies, just as when DescParallel is zero.
  description->setAngle(settings && settings->DescParallel != 0 ? textAngleB : textAngleA);
  description->setInsertPoint(currentPoint);
  // The leader ends at whichever of the two candidates lies nearer the cursor. With basePoint at x
  // = 0, altLastPoint at x = 100 and the cursor at x = 70, the distances are 70 and 30, so
  // altLastPoint is taken; a tie goes to basePoint.
  if (altLastPoint)
    description->setLastPoint(altLastPoint->distanceTo(currentPoint) < basePoint.distanceTo(currentPoint)
                                  ? *altLastPoint
                                  : basePoint);
  return true;
}

bool YlShBarDescriptionJig::cancel(OdDbObjectId* id) {
  if (id) *id = OdDbObjectId();
  description.release();
  return false;
}

// Returns true when the input was completed and false when it was cancelled or there is no
// description; what append() produced is told by the id alone. The fifth layer and the colours
// reach only a line description.
bool YlShBarDescriptionJig::run(OdDbObjectId* id, const OdDbObjectId& layer1, const OdDbObjectId& layer2,
                                const OdDbObjectId& layer3, const OdDbObjectId& layer4, const OdDbObjectId& layer5,
                                bool solve, bool askAngle, int16_t color1, int16_t color2, int16_t color3,
                                int16_t color4, double angleA, double angleB) {
  if (id) *id = OdDbObjectId();
  if (description.isNull()) return false;
  textAngleA = angleA;
  textAngleB = angleB;
  keywordList = u"YLRC";
  if (auto* line = YlShBarLineDescription::cast(description.get()).get()) {
    line->setLayers(&layer1, &layer2, &layer3, &layer4, &layer5);
    line->setColors(color1, color2, color3, color4);
  } else {
    description->setLayers(layer1, layer2, layer3, layer4);
  }
  // Enter is an empty input in both drags, although the controls take no null response.
  setEnterAnswersNull(true);
  angleMode = 0;
  // Only a point ends this loop. The first keyword runs the callback and drags on, a status below
  // kNull cancels, and anything else, such as Enter's kNull, asks for the point again.
  for (;;) {
    const DragStatus status = drag();
    if (status == kNormal) break;
    if (status == kKW1) {
      if (keywordCallback) keywordCallback();
      // The row parameters may have changed the row mask: the description takes it again.
      if (keywordCallback == CallOnRowDescParams) {
        if (CRowDescCreator* creator = CRowDescCreator::running()) {
          creator->loadRowMask();
          description->setMaskStrings(creator->upperMask, creator->lowerMask[0] ? creator->lowerMask : nullptr);
        }
      }
      continue;
    }
    if (status < kNull) return cancel(id);
  }
  if (askAngle) {
    // The same jig is dragged a second time; the mode makes sampler() and update() work on the
    // angle while the point stays fixed.
    angleMode = 1;
    angle = 0;
    ovPrintf(u"\n");
    OdString prompt;
    GetTextById(prompt, kTextAnglePrompt);
    setDispPrompt(prompt.c_str());
    const DragStatus status = drag();
    if (status == kNull) {
      // The drag may already have turned the description, say to 0.7, before Enter came, so zero
      // is written back explicitly.
      description->setAngle(0);
      angle = 0;
    } else if (status != kNormal) {
      // Cancelling the angle gives up the placed point as well, and nothing is appended.
      return cancel(id);
    }
  }
  // The leaders are solved against the final position and angle, and this has to come before the
  // description is released below.
  if (solve) description->solveIntersections();
  const OdDbObjectId appended = append();
  if (id) *id = appended;
  description.release();
  return true;
}
