// The length and angle steps of a segment edit: the prompts (typed values, points, the dialog's requests)
// and the changes of the placed bar they make at once.
#include <algorithm>
#include <cmath>
#include <string>

#include "EditEngine.h"
#include "SegmentShared.h"
#include "Ge/GeCircArc3d.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "win/text.h"

namespace segsteps {

// The definition keeps its vertices in storage units and in the bar's own coordinates. They are
// brought to drawing units here before a matrix places them, since the world points, the prompts'
// answers and the shown lengths they are compared with are in drawing units.
OdGePoint3d ToDrawing(const OdGePoint3d& p) {
  return OdGePoint3d(ToDrawingUnits(p.x), ToDrawingUnits(p.y), ToDrawingUnits(p.z));
}

OdGeVector3d ToDrawing(const OdGeVector3d& v) {
  return OdGeVector3d(ToDrawingUnits(v.x), ToDrawingUnits(v.y), ToDrawingUnits(v.z));
}

std::u16string TextOf(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return std::u16string(text.c_str());
}

// The false flag converts a place, so the origin of the UCS counts; a direction needs true, as in
// vectorToWorld. Prompts take and give UCS points, while the edit context holds world ones.
OdGePoint3d ToUcs(const OdGePoint3d& world) {
  const sds_point from = {world.x, world.y, world.z};
  sds_point to = {0, 0, 0};
  ovdbWcs2Ucs(from, to, false);
  return OdGePoint3d(to[0], to[1], to[2]);
}

OdGePoint3d ToWorld(const double ucs[3]) {
  sds_point to = {0, 0, 0};
  ovdbUcs2Wcs(ucs, to, false);
  return OdGePoint3d(to[0], to[1], to[2]);
}

// The callback is optional: a context without one runs the same steps with nothing refreshed.
void CallRefresh(const SegmentEditContext& data) {
  if (data.refresh) data.refresh();
}

// Reads the definition that DefinitionOfEditTarget names. The points come in storage units without
// the reference's matrix, so callers convert and place them. On false the array has not been
// filled.
bool ReadEditedVertices(const SegmentEditContext& data, YlRcBarVertexArray& vertices) {
  OdDbObjectId definitionId;
  if (!DefinitionOfEditTarget(definitionId, data)) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  return true;
}

// The stretch of the listed vertices by a world vector, kept in the bar plane. A shape the definition cannot
// solve (a segment brought to nothing) throws from the solver: false, the stretch normal cleared all the same.
bool Stretch(YlRcBarReference* reference, const OdArray<int32_t>& indices, const OdGeVector3d& move,
             const OdGeVector3d& planeNormal) {
  // A row seen edge-on numbers its path's two ends first: the bar's vertices come after them.
  const YlRcBarRowReference* row = YlRcBarRowReference::cast(reference).get();
  // With the two path ends in front, vertex 1 is stretch point 3; without them it stays 1. Callers
  // pass plain vertex numbers and leave the shift to this function.
  const int32_t first = row && row->stretchPointsStartWithPath() ? 2 : 0;
  OdIntArray list;
  for (int32_t i : indices) list.append(i + first);
  reference->setStretchNormal(planeNormal);
  bool done = true;
  try {
    // A refusal by status and a throw end in the same false, so callers need no handler of their
    // own.
    done = reference->moveStretchPointsAt(list, move) == eOk;
  } catch (...) {
    done = false;
  }
  // Reached after a throw too, because the handler above swallows it. Otherwise the normal of this
  // stretch would still be set on the reference at the next one.
  reference->setStretchNormal(OdGeVector3d());
  return done;
}

}  // namespace segsteps

using namespace segsteps;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

OdGeVector3d vectorToWorld(const OdGeVector3d& ucs) {
  const sds_point from = {ucs.x, ucs.y, ucs.z};
  sds_point to = {0, 0, 0};
  // The true flag turns the vector without adding the UCS origin, which would spoil a
  // displacement.
  ovdbUcs2Wcs(from, to, true);
  return OdGeVector3d(to[0], to[1], to[2]);
}

// Counterclockwise about Z from the X axis, in [0, 2 pi).
double angleOf(double x, double y) {
  // atan2 answers from -pi to pi, so the lower half is lifted by a full turn: x = 0, y = -1 gives
  // -pi/2 and comes back as 3 pi/2.
  double a = std::atan2(y, x);
  if (a < 0.0) a += kTwoPi;
  return a;
}

std::u16string formatted(double value) {
  // The largest double printed with %f takes 309 digits, a point, six decimals and perhaps a sign,
  // so 400 characters hold it. The result is plain ASCII, which is why copying it character by
  // character into UTF-16 is enough.
  char number[400];
  std::snprintf(number, sizeof number, "%f", value);
  return std::u16string(number, number + std::strlen(number));
}

// Lets the bar cuts follow a reference whose geometry changed; a cut that does not open for write: false.
bool notifyCut(const SegmentEditContext& data) {
  {
    // The inner block closes the cut before the reference is opened and asked to adapt its cuts,
    // so the cut is no longer held for write at that moment.
    PvReoDbObjectPointer<YlRcBarCut> cut(data.cutId, OdDb::kForWrite);
    if (cut.openStatus() != eOk) return false;
    cut.object()->notifyChange(nullptr, nullptr);
  }
  // The answer speaks for the cut alone: a reference that does not open skips the adapting and
  // still gives true.
  PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForRead);
  if (reference.openStatus() == eOk) reference.object()->adaptBarCutFromRef(OdDbObjectId());
  return true;
}

// A row keeps its bars centred on its path, so a stretch of its bars can carry the fixed end away: the row
// goes back until the vertex is where it was (world, drawing units). Any other bar has kept it already.
void keepVertexAt(YlRcBarReference* bar, int32_t index, const OdGePoint3d& was) {
  // Call it after the stretch, with the bar still open: it reads the definition afresh and
  // compares the vertex with the place the caller worked out from the old vertices and the old
  // matrix.
  YlRcBarVertexArray now;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(bar->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return;
    definition.object()->getVertices(now, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // A stretch can leave fewer vertices than before; an index that no longer exists moves nothing.
  if (index < 0 || index >= now.length()) return;
  OdGeMatrix3d matrix;
  bar->getMatrix(0, matrix);
  // The whole bar is shifted by the error of this one vertex. If it was at x = 100 and now stands
  // at x = 90, the bar goes 10 along X.
  const OdGeVector3d back = was - ToDrawing(now[index]->point).transformBy(matrix);
  if (!back.isZeroLength()) bar->transformBy(OdGeMatrix3d::translation(back));
}

// Where the ray from p along v meets the line through a and b (2D, parallel within the tolerance: none).
bool rayMeetsLine(const OdGePoint3d& p, const OdGeVector3d& v, const OdGePoint3d& a, const OdGePoint3d& b,
                  OdGePoint3d& x) {
  // Solves p + v t = a + w s by cross products. From (0,0) along (1,1) against the line
  // (10,0)-(10,5): w = (0,5), cross = 5, t = 10 * 5 / 5 = 10, so x = (10,10). That lies beyond b,
  // which is allowed: a and b give a line, not a limit.
  const OdGeVector3d w = b - a;
  const double cross = v.x * w.y - v.y * w.x;
  // The cross product grows with both lengths, so the tolerance grows with them and the test stays
  // one of angle. For short vectors it does not drop below 0.00001.
  if (std::fabs(cross) <= 0.00001 * std::max(1.0, v.length() * w.length())) return false;
  const OdGeVector3d d = a - p;
  const double t = (d.x * w.y - d.y * w.x) / cross;
  // A negative t puts the meeting behind p, where the turned segment does not go. x is left as it
  // was.
  if (t < 0.0) return false;
  x = p + v * t;
  return true;
}

// Esc at a step's prompt: the dialog is told the step ended.
int32_t cancelled(SegmentDialogParams& params, const SegmentEditContext& data) {
  params.dialogState = SegmentDialogParams::kClosed;
  CallRefresh(data);
  return 0;
}

// An empty answer while the dialog asks: its value applied (or 2 for another kind of edit), 1 after OK, 0
// after Cancel; -1 to ask again.
template <typename Apply>
int32_t dialogRequest(const SegmentDialogParams& params, int32_t kind, Apply apply) {
  switch (params.dialogState) {
    case SegmentDialogParams::kRequest:
      // The state stays at kRequest when 2 is returned, so whoever runs the step for the other
      // kind still finds the request waiting.
      if (params.editKind != kind) return 2;
      apply();
      return -1;
    case SegmentDialogParams::kFinished: return 1;
    case SegmentDialogParams::kClosed: return 0;
    default: return -1;
  }
}

// A value the bar could not take is said, not passed over: the step ends with nothing for the edit to write.
int32_t cannotTake(int32_t textId) {
  ShowMessageById(textId, 48);
  return 0;
}

// Reads the text of a keyword or typed answer into text.
std::u16string answerText(int32_t capacity) {
  // One place more than the capacity leaves room for the terminator; the string is then cut at the
  // first null, so its size is that of the answer. A failed read gives an empty string.
  std::u16string text(static_cast<size_t>(capacity) + 1, u'\0');
  if (sds_getinput(text.data(), capacity) != RTNORM) return std::u16string();
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

}  // namespace

// ---- length

bool ApplySegmentLength(SegmentEditContext& data, OdGePoint3d point, SegmentDialogParams& params, bool byValue,
                        double oldLength) {
  // By value, data.lengthValue is the wanted length; by point, the length is worked out from the
  // point and written there. Both ways end in move, the world vector for the end that is not
  // fixed. These vertices are the bar before the stretch and serve below to judge and correct the
  // result, so they must be read first.
  YlRcBarVertexArray vertices;
  if (!ReadEditedVertices(data, vertices)) return false;
  const int32_t n = vertices.length(), v = data.segmentStartVertex;
  // An arc takes three vertices (start, a middle one, end) and a straight segment two. With 4
  // vertices an arc may start at vertex 1 but not at 2.
  if (v < 0 || v + (data.isArc ? 2 : 1) >= n) return false;
  const OdGeMatrix3d& picked = data.pickedInScheme ? data.schemeMatrix : data.pickedInCut ? data.cutMatrix
                                                                                           : data.refMatrix;
  // The point comes in world coordinates and goes back through the matrix of the object it was
  // picked on, since a cut or scheme shows the bar elsewhere than the reference does. Dropping z
  // puts it in the bar plane.
  OdGePoint3d q = point;
  q.transformBy(InverseOrSelf(picked));
  q.z = 0.0;
  OdGeVector3d move;
  if (data.isArc) {
    // A point sets no length on an arc: the cut and the matrices are brought up to date and the
    // bar stays as it is.
    if (!byValue) {
      if (!data.cutId.isNull() && (data.pickedInCut || data.pickedInScheme)) notifyCut(data);
      RefreshMatrices(data);
      return true;
    }
    const double length = data.lengthValue;
    if (length == 0.0) return false;
    const OdGeCircArc3d arc(ToDrawing(vertices[v]->point), ToDrawing(vertices[v + 1]->point),
                            ToDrawing(vertices[v + 2]->point));
    if (arc.radius() <= 0.0) return false;
    // The radius stays and the sweep carries the length: 314.16 on a radius of 200 is 1.5708
    // radians, a quarter turn. A full turn or more is refused, because start and end would meet or
    // pass each other.
    const double sweep = length / arc.radius();
    if (sweep >= kTwoPi) return false;
    // ApplySegmentAngle takes the sweep from the context, not from an argument, so it is set
    // before the call.
    data.angleValue = sweep;
    return ApplySegmentAngle(params, data, false);
  }
  const int32_t fixedIndex = data.fixedEndIsEnd ? v + 1 : v, movingIndex = data.fixedEndIsEnd ? v : v + 1;
  const OdGePoint3d fixed = ToDrawing(vertices[fixedIndex]->point), moving = ToDrawing(vertices[movingIndex]->point);
  if (byValue) {
    const double length = data.lengthValue;
    if (length == 0.0 || data.direction.isZeroLength()) return false;
    // data.direction runs from the fixed end to the moving one in the world, as ReadSegmentValues
    // left it, so wanted is the new segment seen from the fixed end.
    const OdGeVector3d wanted = data.direction.normal() * length;
    OdGeVector3d old = vertices[movingIndex]->point - vertices[fixedIndex]->point;
    // The old vector is given the length the step showed, so the end moves by the difference of
    // the two lengths even when the vertices lie at another distance. Shown 500, typed 600,
    // vertices 480 apart: the end moves 100, not 120. Storage units are needed here because the
    // next line converts the whole vector.
    if (oldLength > 0.0 && !old.isZeroLength()) old = old.normal() * ToStorageUnits(oldLength);
    old = ToDrawing(old);
    old.transformBy(data.refMatrix);
    if (data.scaleCorrected) {
      // The scale is read from the image of the X axis. Dividing it out makes the old vector
      // comparable with a length given at full size.
      const double scale = OdGeVector3d(1, 0, 0).transformBy(data.refMatrix).length();
      if (scale > 0.0) old /= scale;
    }
    move = wanted - old;
  } else {
    const OdGeVector3d along = ToDrawing(vertices[v + 1]->point) - ToDrawing(vertices[v]->point);
    if (along.isZeroLength()) return false;
    const OdGeVector3d unit = along.normal();
    // The foot of the point on the segment's line: where the line across through the point meets it.
    const OdGePoint3d x = fixed + unit * (q - fixed).dotProduct(unit);
    OdGeVector3d d = x - fixed;
    d.transformBy(data.refMatrix);
    if (data.direction.isZeroLength()) return false;
    const OdGeVector3d dir = data.direction.normal();
    // Only the part along the segment's world direction counts as length. A point on the fixed end
    // leaves nothing and is refused before the bar is touched.
    d = dir * d.dotProduct(dir);
    if (d.isZeroLength()) return false;
    data.lengthValue = d.length();
    // Move is taken from the old place of the moving end and turned into a world vector, as
    // Stretch expects; the fixed end has no share in it.
    move = x - moving;
    move.transformBy(data.refMatrix);
  }
  bool failed = false;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
    failed = reference.openStatus() != eOk;
    if (!failed) {
      YlRcBarReference* bar = reference.object();
      const int32_t endIndex = v + 1;
      // data.refMatrix is still the matrix from before the stretch. It must stay so until
      // RefreshMatrices at the end, since the old places below are built from it.
      const OdGePoint3d oldStart = ToDrawing(vertices[v]->point).transformBy(data.refMatrix);
      const OdGePoint3d oldEnd = ToDrawing(vertices[endIndex]->point).transformBy(data.refMatrix);
      OdArray<int32_t> indices;
      const bool stretched =
          SegmentStretchIndices(bar->getBarDefinitionId(), data.segmentNumber, data.fixedEndIsEnd == 0, data.closed,
                                indices) &&
          Stretch(bar, indices, move, data.planeNormal);
      const double p = data.pickParameter;
      // The bar as the stretch left it.
      YlRcBarVertexArray now;
      bool read = false;
      {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(bar->getBarDefinitionId(), OdDb::kForRead);
        if (definition.openStatus() == eOk) {
          definition.object()->getVertices(now, nullptr, nullptr, nullptr, nullptr, nullptr);
          read = now.length() > endIndex;
        }
      }
      OdGeMatrix3d matrix;
      // The stretch may move the reference as well as reshape its definition, so the new points
      // are placed with a matrix read after it.
      bar->getMatrix(0, matrix);
      // A stretch that left the segment as it was changed nothing, whatever it answered.
      const auto placedAt = [](const YlRcBarVertexArray& list, int32_t i, const OdGeMatrix3d& m) {
        return ToDrawing(list[i]->point).transformBy(m);
      };
      // The vector between the two ends is compared, not their places, so a bar that merely
      // shifted as a whole still counts as unchanged.
      const OdGeVector3d was =
          placedAt(vertices, movingIndex, data.refMatrix) - placedAt(vertices, fixedIndex, data.refMatrix);
      const auto unchanged = [&] {
        const OdGeVector3d is = placedAt(now, movingIndex, matrix) - placedAt(now, fixedIndex, matrix);
        // The tolerance follows the segment: a length of 5000 allows 0.005, and lengths of 1 or
        // less allow 0.000001.
        return (is - was).isZeroLength(OdGeTol(1e-6 * std::max(1.0, was.length())));
      };
      // A zero move may leave the segment as it was: giving the length it already has is no
      // failure.
      if (!stretched || !read || (!move.isZeroLength() && unchanged())) {
        failed = true;
      } else if (p > 0.00001 && p < 0.99999) {
        // The pointed spot of the segment stays where it was.
        if (read) {
          const OdGePoint3d newStart = ToDrawing(now[v]->point).transformBy(matrix);
          const OdGePoint3d newEnd = ToDrawing(now[endIndex]->point).transformBy(matrix);
          const OdGeVector3d o = oldEnd - oldStart, m = newEnd - newStart;
          // A spot at p = 0.25 on a segment from 0 to 100 stood at 25. Stretched to 200 from the
          // same start it stands at 50, so the bar goes back by 25 and grows on both sides of the
          // spot.
          OdGeVector3d t = (oldStart + o * p) - (newStart + m * p);
          // Only the part along the old segment is used, so the correction does not push the bar
          // sideways.
          if (!o.isZeroLength()) t = o.normal() * t.dotProduct(o.normal());
          bar->transformBy(OdGeMatrix3d::translation(t));
        }
      } else if (data.fixedEndIsEnd == 1 &&
                 std::fabs(OdGeVector3d(1, 0, 0).transformBy(data.refMatrix).length() - 1.0) > 0.001) {
        // A scaled drawing (a scheme) keeps its fixed end: the bar moves back, the scheme's bubble with it.
        bar->transformBy(OdGeMatrix3d::translation(move));
        const auto moveBubble = [&](YlRcBarSummary* scheme) {
          if (YlShBarDescription* bubble = scheme->getBubblePtr()) bubble->setInsertPoint(bubble->insertPoint() - move);
        };
        // The scheme is the one the running edit holds in its state, not data.schemeId.
        const OdDbObjectId schemeId = EditState().currentScheme;
        PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
        if (scheme.openStatus() == eOk) {
          moveBubble(scheme.object());
        } else if (scheme.openStatus() == 91) {
          PvReoDbObjectPointer<YlRcBarSummary> notified(schemeId, OdDb::kForNotify);
          // With any other status the bubble stays where it is and the edit goes on.
          if (notified.openStatus() == eOk) moveBubble(notified.object());
        }
      } else {
        // The target is the fixed end before the stretch, built from the old vertices and the old
        // matrix.
        keepVertexAt(bar, fixedIndex, placedAt(vertices, fixedIndex, data.refMatrix));
      }
    }
  }
  // The block above has closed the reference, so the cuts can follow it now. They come before
  // RefreshMatrices because a cut's matrix is read from the cut itself. Both run after a failed
  // stretch too, and their answers do not change the result.
  if (data.pickedInCut || data.pickedInScheme) notifyCut(data);
  RefreshMatrices(data);
  return !failed;
}

bool AskSegmentDistance(SegmentEditContext data) {
  const std::u16string prompt = FormatSegmentPrompt(TextOf(6034).c_str(), data.lengthValue);
  sds_real distance = 0.0;
  return sds_getdist(nullptr, prompt.c_str(), &distance) == RTNORM;
}

// Returns 0 when the step ends without a result, 1 when it is done and 2 when the dialog asks for
// another kind of edit. Single use offers no keywords and ends with the first usable answer;
// otherwise the loop applies answer after answer until the dialog or Esc ends it.
int32_t RunSegmentLengthStep(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse) {
  const std::u16string text = TextOf(singleUse ? 6034 : 6021);
  const std::u16string keywordList = singleUse ? std::u16string() : TextOf(70);
  const char16_t* keywords = singleUse ? nullptr : keywordList.c_str();
  data.lengthValue = params.segmentLength;
  for (;;) {
    const std::u16string prompt = FormatSegmentPrompt(text.c_str(), data.lengthValue);
    // Worked out anew for each prompt, since picking or locating a segment inside the loop can
    // change the fixed point.
    const OdGePoint3d baseUcs = ToUcs(data.fixedPoint);
    const sds_point base = {baseUcs.x, baseUcs.y, baseUcs.z};
    sds_point answer = {0, 0, 0};
    // RSG_OTHER lets free text through as RTKWORD, which is how a typed number reaches the keyword
    // branch. The setting holds for the next input call only, so it is repeated on each pass.
    sds_initget(RSG_OTHER, keywords);
    int32_t result = sds_getpoint(base, prompt.c_str(), answer);
    std::u16string typed;
    bool haveText = false;
    if (!keywords && result == RTNORM) {
      // Single use: a point gives its distance from the fixed end, as if typed.
      typed = formatted(OdGePoint3d(answer[0], answer[1], answer[2]).distanceTo(baseUcs));
      haveText = true;
      result = RTKWORD;
    }
    if (result == RTCAN) return cancelled(params, data);
    if (result == RTNONE) {
      const int32_t ended = dialogRequest(params, SegmentDialogParams::kLength, [&] {
        // The old length is kept before the new one overwrites it: ApplySegmentLength takes the
        // new one from data and the old one as an argument.
        const double old = data.lengthValue;
        data.lengthValue = params.segmentLength;
        ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, old);
      });
      if (ended >= 0) return ended;
      // In single use an empty answer ends the step unless the dialog had a request; after a
      // request has been applied, the prompt comes again.
      if (singleUse && params.dialogState != SegmentDialogParams::kRequest) return 0;
    } else if (result == RTNORM) {
      // The point is laid on the UCS plane before it goes to the world, so the height of a snapped
      // point does not count.
      answer[2] = 0.0;
      if (ApplySegmentLength(data, ToWorld(answer), params, false, -1.0)) {
        params.segmentLength = data.lengthValue;
        CallRefresh(data);
      }
    } else if (result == RTKWORD) {
      if (!haveText) typed = answerText(123);
      switch (KeywordIndex(keywords, typed.c_str())) {
        case 0:
          // The order matters: the pick names the bar and segment, LocateSegment finds its first
          // vertex and fixed end, and ReadSegmentValues needs both to fill in length and
          // direction.
          PickSegment(data);
          LocateSegment(data, false);
          ReadSegmentValues(params, data);
          CallRefresh(data);
          break;
        case 1:
          LocateSegment(data, false);
          ReadSegmentValues(params, data);
          break;
        case 2:
          if (AskSegmentDistance(data)) CallRefresh(data);
          break;
        // Text that is none of the three keywords is read as a number. In single use there are no
        // keywords, so typed lengths and the distance of a point both come this way.
        default: {
          const double old = data.lengthValue;
          const double value = ReadTypedNumber(typed.c_str());
          // A length of zero or below cannot make a bar: refused, as the length field refuses it, and asked again.
          if (!(value > 0.0)) {
            // Nothing has been stored yet, so the next prompt still shows the old length. The
            // break leaves the switch, not the loop.
            sds_printf(u"%s", (u"\n" + TextOf(5120)).c_str());
            break;
          }
          data.lengthValue = value;
          params.segmentLength = value;
          const bool applied = ApplySegmentLength(data, OdGePoint3d::kOrigin, params, true, old);
          CallRefresh(data);
          if (singleUse) return value != 0.0 && !applied ? cannotTake(6055) : 1;
        }
      }
    } else {
      return 0;  // the prompt failed: asking again would fail the same way
    }
    // A request is marked as handled once it has been applied; left standing, the next empty
    // answer would apply it a second time.
    params.dialogState = SegmentDialogParams::kNone;
  }
}

// ---- angle

int32_t GetAngleInput(const OdGePoint3d* basePoint, double baseAngle, const char16_t* prompt, double* angle,
                      const char16_t* keywords, char16_t* keywordText, int32_t keywordCapacity) {
  // Without a base point the answer is an angle from sds_getangle, in radians, and baseAngle plays
  // no part. With one, the answer is a point or typed text, handled further down.
  if (!basePoint) {
    sds_initget(0, keywords);
    // The three variables make the prompt count counterclockwise from the X axis in decimal
    // degrees, whatever the user has set. There is no return before restoreAll, so Esc puts the
    // settings back too.
    AcadVarSetting variables;
    variables.setShort(u"ANGDIR", 0);
    variables.setShort(u"AUNITS", 0);
    variables.setReal(u"ANGBASE", 0.0);
    sds_real value = 0.0;
    const int32_t result = sds_getangle(nullptr, prompt, &value);
    if (result == RTNORM && angle) *angle = value;
    if (result == RTKWORD && keywordText) {
      const std::u16string text = answerText(260);
      CopyTextOrEmpty(keywordText, keywordCapacity, text.c_str());
    }
    variables.restoreAll();
    return result;
  }
  const sds_point base = {basePoint->x, basePoint->y, basePoint->z};
  sds_point answer = {0, 0, 0};
  sds_initget(RSG_OTHER, keywords);
  int32_t result = sds_getpoint(base, prompt, answer);
  std::u16string typed;
  bool haveText = false;
  if (!keywords && result == RTNORM) {
    // Written in degrees because the branch below reads typed text as degrees and turns it into
    // radians.
    typed = formatted(angleOf(answer[0] - base[0], answer[1] - base[1]) * 180.0 / kPi);
    haveText = true;
    result = RTKWORD;
  }
  if (result == RTKWORD) {
    if (!haveText) typed = answerText(132);
    // Text that is no keyword is an angle in degrees, reported as RTNORM like a pointed one, so
    // the caller sees one kind of numeric answer.
    if (KeywordIndex(keywords, typed.c_str()) == -1) {
      if (angle) *angle = ReadTypedNumber(typed.c_str()) * kPi / 180.0;
      return RTNORM;
    }
    if (keywordText) CopyTextOrEmpty(keywordText, keywordCapacity, typed.c_str());
    return RTKWORD;
  }
  // A pointed direction is made relative to the base angle: 75 degrees with a base of 30 gives 45,
  // and 10 degrees gives -20.
  if (result == RTNORM && angle) *angle = angleOf(answer[0] - base[0], answer[1] - base[1]) - baseAngle;
  return result;
}

bool AskBaseAngle(SegmentEditContext& data) {
  char16_t shown[64] = {};
  UnitsAndInputs units;
  units.bindFormatFunctions();
  // Without a bound format function the prompt falls back to the plain six-decimal number.
  if (units.FormatujDouble) units.formatujDouble(shown, data.baseAngle * 180.0 / kPi, 3);
  else CopyTextOrEmpty(shown, 64, formatted(data.baseAngle * 180.0 / kPi).c_str());
  shown[63] = 0;
  const std::u16string prompt = FormatSegmentPrompt(TextOf(6043).c_str(), std::u16string(shown));
  double answer = 0.0;
  if (GetAngleInput(nullptr, 0.0, prompt.c_str(), &answer, nullptr, nullptr, 0) != RTNORM) return false;
  // The sum of base and segment angle stays the same, so the segment keeps its direction and just
  // its number changes: 90 degrees from a base of 0 becomes 60 from a base of 30.
  data.angleValue -= answer - data.baseAngle;
  data.baseAngle = answer;
  return true;
}

// Both points are UCS points, and the angle is taken relative to the base angle, as in
// GetAngleInput. This sets data.angleValue and nothing else; the caller turns the bar. If either
// point is refused, the old angle stays.
bool AngleFromTwoPoints(SegmentEditContext& data) {
  const std::u16string first = u"\n" + TextOf(6047), second = u"\n" + TextOf(6048);
  sds_point a = {0, 0, 0}, b = {0, 0, 0};
  if (sds_getpoint(nullptr, first.c_str(), a) != RTNORM) return false;
  if (sds_getpoint(a, second.c_str(), b) != RTNORM) return false;
  data.angleValue = angleOf(b[0] - a[0], b[1] - a[1]) - data.baseAngle;
  return true;
}

// Turns the segment about its fixed end to data.angleValue. An arc keeps circle and radius and
// changes its sweep; a straight segment swings its moving end. ApplySegmentLength also comes here
// for arcs. Unless keepValues is set, the values are read back from the bar at the end, even after
// a refused stretch, so they show the bar as it is.
bool ApplySegmentAngle(SegmentDialogParams& params, SegmentEditContext& data, bool keepValues) {
  YlRcBarVertexArray vertices;
  OdDbObjectId definitionId;
  {
    // The reference is opened for write here to learn early whether it can be. The block closes it
    // again, because the branches below open it themselves.
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
    if (reference.openStatus() != eOk) return false;
    definitionId = reference.object()->getBarDefinitionId();
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  const int32_t n = vertices.length(), v = data.segmentStartVertex;
  if (v < 0 || v + (data.isArc ? 2 : 1) >= n) return false;
  const OdGePoint3d start = ToDrawing(vertices[v]->point);
  bool stretched = true;
  if (data.isArc) {
    OdGeCircArc3d arc(start, ToDrawing(vertices[v + 1]->point), ToDrawing(vertices[v + 2]->point));
    // The kit's arc turns counterclockwise about its own normal: a sweep is a size.
    const double sweep = std::fabs(data.angleValue);
    if (sweep <= 0.0 || sweep >= kTwoPi) return false;
    OdGePoint3d before, after;
    int32_t k = 0;
    if (!data.fixedEndIsEnd) {
      before = arc.endPoint();
      // The start angle stays and the end runs along the same circle: a sweep going from 90 to 120
      // degrees takes the end 30 degrees further. The other branch does the same backwards from a
      // fixed end.
      arc.setAngles(arc.startAng(), arc.startAng() + sweep);
      after = arc.endPoint();
      if (!SegmentVertexIndex(data.segmentNumber, true, definitionId, &k, nullptr)) return false;
    } else {
      before = arc.startPoint();
      arc.setAngles(arc.endAng() - sweep, arc.endAng());
      after = arc.startPoint();
      if (!SegmentVertexIndex(data.segmentNumber, false, definitionId, &k, nullptr)) return false;
    }
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
    if (reference.openStatus() != eOk) return false;
    // Both places are turned into world points so that their difference is the world vector
    // Stretch wants.
    before.transformBy(data.refMatrix);
    after.transformBy(data.refMatrix);
    OdArray<int32_t> indices;
    indices.append(k);
    stretched = Stretch(reference.object(), indices, after - before, OdGeVector3d());
    // The end of an arc is two vertices on; v + 1 is its middle point.
    const int32_t fixedIndex = data.fixedEndIsEnd ? v + 2 : v;
    if (stretched)
      keepVertexAt(reference.object(), fixedIndex, ToDrawing(vertices[fixedIndex]->point).transformBy(data.refMatrix));
  } else {
    const OdGePoint3d end = ToDrawing(vertices[v + 1]->point);
    const double g = start.distanceTo(end);
    // A vector of the old length along the UCS X axis is turned by segment and base angle
    // together: length 1000, base 30 and angle 60 degrees give (0, 1000, 0). It then goes to the
    // world and back into the bar plane.
    OdGeVector3d turned = OdGeVector3d(g, 0, 0).rotateBy(data.angleValue + data.baseAngle, OdGeVector3d::kZAxis);
    turned = vectorToWorld(turned);
    turned.transformBy(InverseOrSelf(data.pickedInCut ? data.cutMatrix : data.refMatrix));
    turned.z = 0.0;
    OdGePoint3d from = start, moved = end, x;
    if (!data.fixedEndIsEnd) {
      // With a neighbour at the moving end, the new corner is put on the neighbour's line, so the
      // neighbour keeps its direction and this segment changes length. From (0,0) to (100,0) with
      // the next vertex at (100,200), a turn to 45 degrees meets at (100,100) and the segment
      // grows to 141.4. If the ray misses the line, the old length stays.
      if (v + 2 < n && rayMeetsLine(from, turned, end, ToDrawing(vertices[v + 2]->point), x)) turned = x - from;
    } else {
      from = end;
      moved = start;
      if (v > 0 && rayMeetsLine(from, turned, start, ToDrawing(vertices[v - 1]->point), x)) turned = x - from;
    }
    // From the old place of the moving end to its new one, in bar coordinates until the next line.
    OdGeVector3d move = from + turned - moved;
    move.transformBy(data.refMatrix);
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
      // Stays false when the reference does not open or no stretch point is found, so these cases
      // are reported like a refused stretch.
      stretched = false;
      if (reference.openStatus() == eOk) {
        int32_t k = 0;
        if (SegmentVertexIndex(data.segmentNumber, data.fixedEndIsEnd == 0, reference.object()->getBarDefinitionId(),
                               &k, nullptr)) {
          OdArray<int32_t> indices;
          indices.append(k);
          stretched = Stretch(reference.object(), indices, move, data.planeNormal);
          const int32_t fixedIndex = data.fixedEndIsEnd ? v + 1 : v;
          if (stretched)
            keepVertexAt(reference.object(), fixedIndex,
                         ToDrawing(vertices[fixedIndex]->point).transformBy(data.refMatrix));
        }
      }
    }
    if (data.pickedInCut && !notifyCut(data)) return false;
    // Must come after the cut was told and before the direction is set, which uses the new
    // reference matrix.
    RefreshMatrices(data);
    // From the fixed end to the moving one, in the world.
    data.direction = turned.transformBy(data.refMatrix);
    CallRefresh(data);
  }
  if (!keepValues) ReadSegmentValues(params, data);
  return stretched;
}

// Angles are held in radians, and the prompt shows degrees. The return values are those of
// RunSegmentLengthStep.
int32_t RunSegmentAngleStep(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse) {
  const std::u16string text = TextOf(singleUse ? 6027 : 6022);
  const std::u16string keywordList = singleUse ? std::u16string() : TextOf(72);
  const char16_t* keywords = singleUse ? nullptr : keywordList.c_str();
  data.angleValue = params.segmentAngle;
  for (;;) {
    const std::u16string prompt = FormatSegmentPrompt(text.c_str(), data.angleValue * 180.0 / kPi);
    const OdGePoint3d base = ToUcs(data.fixedPoint);
    double angle = 0.0;
    char16_t keyword[133] = {};
    const int32_t result = GetAngleInput(&base, data.baseAngle, prompt.c_str(), &angle, keywords, keyword, 133);
    if (result == RTCAN) return cancelled(params, data);
    if (result == RTNONE) {
      const int32_t ended = dialogRequest(params, SegmentDialogParams::kAngle, [&] {
        data.angleValue = params.segmentAngle;
        ApplySegmentAngle(params, data, false);
      });
      if (ended >= 0) return ended;
      params.dialogState = SegmentDialogParams::kNone;
    } else if (result == RTNORM) {
      data.angleValue = angle;
      const bool applied = ApplySegmentAngle(params, data, false);
      // Reading the values back can put the segment's full direction into params; this restores
      // the angle counted from the base angle.
      params.segmentAngle = data.angleValue;
      CallRefresh(data);
      if (singleUse) return applied ? 1 : cannotTake(6036);
    } else if (result == RTKWORD) {
      switch (KeywordIndex(keywords, keyword)) {
        case 0:
          // No ApplySegmentAngle here: a new base renumbers the angle and the bar does not turn.
          if (AskBaseAngle(data)) {
            params.secondAngle = data.baseAngle;
            params.segmentAngle = data.angleValue;
            CallRefresh(data);
          }
          break;
        case 1:
          PickSegment(data);
          LocateSegment(data, false);
          ReadSegmentValues(params, data);
          break;
        case 2:
          LocateSegment(data, false);
          ReadSegmentValues(params, data);
          break;
        case 3:
          // Two points settle the angle for good: the step ends after them, applied or refused,
          // even when it is not single use. If a point is not given, the prompt comes again.
          if (AngleFromTwoPoints(data)) {
            const bool applied = ApplySegmentAngle(params, data, false);
            params.segmentAngle = data.angleValue;
            CallRefresh(data);
            return applied ? 1 : cannotTake(6036);
          }
          break;
        default: break;
      }
    } else {
      return 0;  // the prompt failed: asking again would fail the same way
    }
  }
}
