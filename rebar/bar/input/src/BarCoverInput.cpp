/*
 * Asks, segment by segment of the picked path, for the side of the cover and its amount, and turns
 * the answers into offsets for the bar axis. GetCovering reads points and arcs from
 * TheGlobalStruct(), so these must be filled before it runs. For each segment it takes a side
 * point, shows an arrow on that side while the cover is typed, and collects the results in local
 * lists. These replace the shared ones after the last answer; an early return leaves the shared
 * lists as they were.
 */
#include "BarAxis.h"
#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarInputJigs.h"
#include "BarModelSpace.h"
#include "BarViewServices.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "PvReoBarMessages.h"
#include "UnitsAndInputs.h"
#include "YlTzMarkers.h"
#include "sds.h"

using namespace barinput;

namespace barinput {

OdString coverPrompt() {
  OdString text = Text(5329);
  const int at = text.find(u'<');
  // The character in front of "<" goes too: in "Cover <20>:" the "<" is at 6 and left(5) keeps
  // "Cover". Without a "<", or with one at the very start, the text stays whole.
  if (at > 0) text = text.left(at - 1);
  OdString prompt(u"\n");
  prompt += text;
  return prompt;
}

OdDbObjectId showArrow(const OdGePoint3d& at, const OdGeVector3d& direction, double size) {
  const OdGeVector3d normal = UcsZAxis();
  const OdGeVector3d along = UcsToWcs(direction * size);
  const double angle = along.isZeroLength() ? 0.0 : SignedAngleTo(UcsXAxis(), along, normal);
  const int16_t colour = 1;
  const int32_t style = 1;
  YlTzArrowPtr arrow;
  MakeBarMarker(arrow, UcsToWcs(at), normal, &angle, &colour, &style);
  OdDbObjectId id;
  if (arrow.isNull() || AppendEntityToSpace(arrow.get(), id, u"*Model_Space", 1) != 0) return OdDbObjectId();
  return id;
}

void eraseArrow(const OdDbObjectId& id) {
  if (id.isNull() || EraseObjectById(id, true) != 0) DebugTrace(u"The arrow cannot be erased");
}

}  // namespace barinput

bool GetCovering(BarDialogParams* r) {
  if (!r) return false;
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.pickedPoints;
  const int n = static_cast<int>(p.length());
  OdArray<double> offsets, typed;
  // The sides answered so far; the work area takes them only when every question was answered.
  OdGeVector3dArray directions = g.pointDirections;
  const double arrowSize = SaveTempView();
  const OdString sidePrompt = Prompt(5327), coverText = coverPrompt();
  EntityToDraw path;
  path.drawPolyline(p, g.arcStarts, false);
  unsigned int k = 0;
  int32_t segment = 0;
  for (int i = 0; i < n - 1; ++i) {
    const bool arc = Listed(g.arcStarts, i) && i + 2 < n;
    ++segment;
    const OdGePoint3d a = p[i], b = p[i + 1];
    OdGeVector3d tangent;
    OdGePoint3d centre;
    OdGeCircArc3d circle;
    if (i < n - 2 && ArcThrough(a, b, p[i + 2], circle)) {
      centre = circle.center();
      tangent = Unit(circle.normal().crossProduct(b - centre));
    }
    const OdGeVector3d along = arc ? tangent : b - a;
    // A line is asked about at its midpoint, an arc at its middle point, where the tangent stands
    // in for the segment's direction.
    const OdGePoint3d base = arc ? b : a + (b - a) * 0.5;

    OdGePoint3d side;
    for (;;) {
      if (sds_initget(1, nullptr) != RTNORM) return false;
      sds_point bp = {base.x, base.y, base.z}, answer;
      if (sds_getpoint(bp, sidePrompt.c_str(), answer) != RTNORM) return false;
      side = FromSds(answer);
      if (!OnLine(base - side, along)) break;
      ShowMessageById(5328, 48);
    }

    // A segment without a side yet (its side point lay on its line) takes its perpendicular.
    const OdGeVector3d across = Unit(TurnLeft(along));
    // Turns one stored direction to the picked side. It returns v towards the side point but
    // stores -v: for a line from (0,0) to (10,0) with the side point (5,3), v is (0,1) and the
    // entry (0,-1).
    auto turned = [&](int index) {
      OdGeVector3d onto = index < static_cast<int>(directions.length()) ? directions[index] : OdGeVector3d();
      if (onto.isZeroLength()) onto = across;
      const OdGeVector3d v = Unit(ProjectVectorOnto(side - base, onto));
      if (index < static_cast<int>(directions.length())) directions[index] = -v;
      return v;
    };
    const OdGeVector3d v = turned(i);
    if (arc) turned(i + 1);

    const OdDbObjectId arrow = showArrow(base, v, arrowSize);
    const OdString prompt = FormatTextNumber(coverText, segment);
    if (sds_initget(6, nullptr) != RTNORM) {
      eraseArrow(arrow);
      return false;
    }
    // enteredCovers holds one cover per segment, an arc counting once, so it has its own index k,
    // while i counts points.
    const double fallback = k < g.enteredCovers.length() ? g.enteredCovers[k++] : r->cover;
    double value = 0.0;
    UnitsAndInputs units;
    const int32_t rc = units.tzGetDistScale(&value, &g.scaleFactor, prompt.c_str(), nullptr, fallback);
    eraseArrow(arrow);
    double cover;
    if (rc == RTNONE)
      cover = fallback;
    else if (rc == RTNORM)
      cover = value;
    else
      return false;
    typed.append(cover);
    // The offset reaches to the middle of the bar: cover 25 and diameter 10 at factor 1 give 30.
    const double offset = (cover + r->diameter / 2.0) * g.scaleFactor;
    offsets.append(offset);
    // An arc fills two entries, as in the directions, and the extra ++i steps past its middle
    // point.
    if (arc) {
      offsets.append(offset);
      ++i;
    }
    path.drawPolyline(p, g.arcStarts, false);
  }
  g.pointDirections = directions;
  g.segmentOffsets = offsets;
  r->perSegmentOffsets = true;
  path.drawPolyline(OdGePoint3dArray(), OdArray<int32_t>(), false);
  RecalcDialogSegments(r, nullptr, true, 1.0);
  g.enteredCovers = typed;
  return true;
}
