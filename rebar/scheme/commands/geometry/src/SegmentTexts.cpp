/*
 * Builds the length texts of a bar outline, placing each beside its segment on the outer side and
 * turning it to suit the reading direction. A value is formatted into a fixed buffer, copied to
 * the heap and appended together with its position, direction, colour and style, so one index
 * addresses the same text in all these lists. Oblique segments get two texts, one for each leg of
 * the right triangle that has the segment as its hypotenuse. While a reuse scope is open on the
 * thread, copies are written into the strings of the previous build before new ones are allocated.
 */
#include "SegmentTexts.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "FreeLenData.h"
#include "MeasureTextSize.h"
#include "SchemeAngles.h"
#include "SchemeSubRecords.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

namespace {
constexpr double kPi = 3.141592653589793;
// What the base plug-in's dimension text may write, terminator included.
constexpr int kValueChars = 260;
// In radians, about one degree.
constexpr double kAligned = 0.0175;

// The unit vector, or +X for a vector shorter than 1e-6.
OdGeVector3d UnitOrX(const OdGeVector3d& v) { return v.length() < 1e-6 ? OdGeVector3d::kXAxis : v.normal(); }

void FormatValue(UnitsAndInputs& units, double value, char16_t (&text)[kValueChars]) {
  // Emptied first and closed at the last place afterwards, so the buffer ends within its bounds
  // whatever the call writes.
  text[0] = u'\0';
  units.rozmerTextuKotyProNacteni(&value, text);
  text[kValueChars - 1] = u'\0';
}

// Places and appends one text of the line through `middle` along v (a the neighbouring line, n outward):
// centred on the middle, its baseline at the offset outside, lifted by its height when its upper side
// would face the line.
void AppendPlacedText(const char16_t* text, const OdGePoint3d& middle, const OdGeVector3d& v, const OdGeVector3d& a,
                      const OdGeVector3d& n, const OdGeVector3d& readingDirection, const OdGiTextStyle& style,
                      double offset, int32_t colour, SchemeTextList& texts, OdGePoint3dArray& positions,
                      OdGeVector3dArray& directions, SchemeColourList& colours, SchemeStyleList& styles,
                      SchemeFlagList* flags) {
  char16_t* copy = CopySchemeText(text, win::length(text));
  // Leaving before the first append keeps the parallel lists at equal length when memory runs out.
  if (!copy) return;
  OdGePoint2d size;
  MeasureTextSize(size, style, copy, true, -1, false);
  // Positive when the neighbouring line turns left of v. The outside is then on the right, where
  // text running along v has its upper side towards the line.
  const double turn = v.crossProduct(a).dotProduct(OdGeVector3d::kZAxis);
  const bool backward = ReadsBackwardFrom(readingDirection, v);
  const OdGeVector3d baseline = backward ? -v : v;
  const bool lift = backward ? turn < 0.0 : turn > 0.0;
  // With v = +X, the neighbour along +Y, an offset of 2 and a text height of 3, the baseline goes
  // 5 below the line, so the text's top is 2 away from it.
  if (lift) offset += size.y;
  texts.append(copy);
  positions.append(middle - baseline * (size.x / 2.0) + n * offset);
  directions.append(baseline);
  colours.append(colour);
  // The list keeps the address, so the style must outlive it.
  styles.append(&style);
  if (flags) flags->append(lift ? 1 : 0);
}
}  // namespace

namespace {
// The innermost open scope on this thread. Scopes link through m_outer and so must close in
// reverse order, on the thread that opened them.
thread_local SchemeTextReuse* g_reuse = nullptr;
}  // namespace

// Takes over the strings in texts and leaves the list empty for the new build. From here until the
// scope closes, the strings not yet handed out belong to it.
SchemeTextReuse::SchemeTextReuse(SchemeTextList& texts) : m_outer(g_reuse) {
  std::swap(m_spare, texts);
  texts.clear();
  // Room for as many texts as the build before made, at once, rather than grown to it append by append.
  texts.reserve(m_spare.size());
  g_reuse = this;
}

SchemeTextReuse::~SchemeTextReuse() {
  g_reuse = m_outer;
  // Entries before m_next were handed out or freed by CopySchemeText; the rest found no use and
  // are freed here.
  for (unsigned i = m_next; i < m_spare.size(); ++i) delete[] m_spare[i];
}

// Returns a terminated copy that the caller owns and frees with delete[], or null when memory runs
// out.
char16_t* CopySchemeText(const char16_t* text, size_t length) {
  if (SchemeTextReuse* reuse = g_reuse; reuse && reuse->m_next < reuse->m_spare.size()) {
    // A spare holds its old text, so it has room for as many characters as that text's: it is read and
    // written in one walk, which stops at its end. Mostly it holds this very text, and is left as it is.
    char16_t* spare = std::exchange(reuse->m_spare[reuse->m_next++], nullptr);
    if (spare) {
      size_t i = 0;
      for (; i < length && spare[i]; ++i)
        if (spare[i] != text[i]) spare[i] = text[i];
      // Reaching length means the spare had that many characters, so there is room for the
      // terminator. "980" fits over "1250"; "12500" does not, as the walk stops at index 4, and
      // the spare is freed for a new buffer.
      if (i == length) {
        spare[length] = u'\0';
        return spare;
      }
      delete[] spare;
    }
  }
  char16_t* copy = new (std::nothrow) char16_t[length + 1];
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, text, length * sizeof(char16_t));
  copy[length] = u'\0';
  return copy;
}

// The strings must come from new[], as CopySchemeText makes them; null entries do no harm.
void FreeSchemeTexts(SchemeTextList& texts) {
  for (char16_t* text : texts) delete[] text;
  texts.clear();
}

void PlaceSegmentText(UnitsAndInputs& units, const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2,
                      const OdGeVector3d& readingDirection, double value, const OdGiTextStyle& style, double offset,
                      int32_t colour, SchemeTextList& texts, OdGePoint3dArray& positions,
                      OdGeVector3dArray& directions, SchemeColourList& colours, SchemeStyleList& styles,
                      SchemeFlagList* flags) {
  const OdGeVector3d segment = p1 - p0;
  const OdGePoint3d middle = p0 + segment / 2.0;
  const OdGeVector3d v = UnitOrX(segment);
  const OdGeVector3d a = UnitOrX(p2 - p1);
  char16_t text[kValueChars];
  FormatValue(units, value, text);
  // Away from the next segment.
  OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(v);
  // n starts on the left of v and flips when the next segment turns left. Where the two are in
  // line the product is zero and the text stays on the left.
  if (n.dotProduct(a) > 0.0) n.negate();
  AppendPlacedText(text, middle, v, a, n, readingDirection, style, offset, colour, texts, positions, directions,
                   colours, styles, flags);
}

void ObliqueTextRecord::placeTexts(const char16_t* first, const char16_t* second, const OdGeVector3d& readingDirection,
                                   const OdGiTextStyle& style, double offset, int32_t colour, SchemeTextList& texts,
                                   OdGePoint3dArray& positions, OdGeVector3dArray& directions,
                                   SchemeColourList& colours, SchemeStyleList& styles, SchemeFlagList* flags) const {
  // The legs meet at a right angle in cornerPoint, so the reverse of one leg's direction is the
  // outward normal of the other. A null text skips its leg.
  const OdGeVector3d toStart = UnitOrZero(startPoint - cornerPoint);
  const OdGeVector3d toEnd = UnitOrZero(endPoint - cornerPoint);
  if (first)
    AppendPlacedText(first, cornerPoint + (startPoint - cornerPoint) / 2.0, toStart, toEnd, -toEnd, readingDirection,
                     style, offset, colour, texts, positions, directions, colours, styles, flags);
  if (second)
    AppendPlacedText(second, cornerPoint + (endPoint - cornerPoint) / 2.0, toEnd, toStart, -toStart,
                     readingDirection, style, offset, colour, texts, positions, directions, colours, styles, flags);
}

// Angle between u and the line along v, whichever way v points, so at most pi / 2: 150 degrees
// gives 30.
double AxisAngle(const OdGeVector3d& u, const OdGeVector3d& v) {
  return u.angleTo(u.dotProduct(v) > 0.0 ? v : -v);
}

void BuildObliqueTexts(UnitsAndInputs& units, const OdArray<double>& values, const OdGePoint3dArray& points,
                       const OdArray<ObliqueSegmentData*>& obliques, OdArray<ObliqueTextRecord*>& records,
                       const OdGeVector3d& readingDirection, const OdGiTextStyle& style, double offset,
                       int32_t colour, SchemeTextList& texts, OdGePoint3dArray& positions,
                       OdGeVector3dArray& directions, SchemeColourList& colours, SchemeStyleList& styles,
                       bool measuredToAxis, double barDiameter, SchemeFlagList* flags, const freeLenData* freeLengths) {
  const unsigned count = obliques.size();
  // Segment i runs from point i to point i + 1, so there must be one more point than segments. The
  // look at points[i + 2] below relies on this too.
  if (points.size() <= count) return;
  for (unsigned i = 0; i < count; ++i) {
    const ObliqueSegmentData* oblique = obliques[i];
    // A segment without its value has nothing to split.
    if (!oblique || !(oblique->flags & 1) || i >= values.size()) continue;
    ObliqueTextRecord* record = new (std::nothrow) ObliqueTextRecord;
    if (!record) continue;
    const OdGeVector3d u = oblique->direction;
    const OdGeVector3d v = points[i + 1] - points[i];
    record->startPoint = points[i];
    record->endPoint = points[i + 1];
    // The foot of the end point on the line through the start along u, which needs u to be of unit
    // length. From (0,0) to (30,40) with u = +X the corner is (30,0), and a length of 50 splits
    // into x = 30 and y = 40.
    record->cornerPoint = points[i] + u * v.dotProduct(u);
    const double theta = AxisAngle(u, v);
    const double length = values[i];
    double x = length * std::cos(theta), y = length * std::sin(theta);
    if (!measuredToAxis) {
      // The outer faces: the neighbours that run along or across the reference direction.
      OdGeVector3d l;
      if (count > 1 && i > 0 && i + 1 < count) {
        const OdGeVector3d previous = points[i] - points[i - 1];
        OdGeVector3d next = points[i + 2] - points[i + 1];
        // Neighbours running in opposite senses still count as parallel; without the flip their
        // sum would cancel out.
        if (previous.dotProduct(next) < 0.0) next.negate();
        if (previous.angleTo(next) < kAligned) l = UnitOrZero(previous + next);
      } else if (count > 1 && i == 0) {
        l = UnitOrZero(points[2] - points[1]);
      } else if (count > 1) {
        l = UnitOrZero(points[i] - points[i - 1]);
      }
      if (!l.isZeroLength()) {
        const double o = AxisAngle(l, u);
        const double e = barDiameter;
        // The neighbours run along u. With length 50, cosine 0.6, sine 0.8 and a bar of 10, x
        // becomes 24 and y becomes 46; in the branch for neighbours across u they become 38 and
        // 32. At any other angle the axis values stand.
        if (std::fabs(o) < kAligned) {
          x = (length - e) * std::cos(theta);
          y = length * std::sin(theta) + e * std::cos(theta);
        } else if (std::fabs(o - kPi / 2.0) < kAligned) {
          x = length * std::cos(theta) + e * std::sin(theta);
          y = (length - e) * std::sin(theta);
        }
      }
    }
    char16_t first[kValueChars], second[kValueChars];
    static_assert(kValueChars >= freeLenData::kLabelChars, "labels fit the text buffers");
    // Labels supplied with the free lengths take the place of the computed values.
    if (!freeLengths || !freeLengths->obliqueLabels(static_cast<int>(i), first, second)) {
      FormatValue(units, x, first);
      FormatValue(units, y, second);
    }
    // Read before placeTexts appends, as the first text lands at the current end of the list and
    // the second right after it.
    record->firstText = static_cast<int32_t>(texts.size());
    record->secondText = record->firstText + 1;
    record->segment = static_cast<int32_t>(i);
    record->placeTexts(first, second, readingDirection, style, offset, colour, texts, positions, directions, colours,
                       styles, flags);
    records.append(record);
  }
}
