// Services around the definition factory: the dialog work area, the ring of the last definitions'
// matrices, vertex clean-up and end frames, dialog mappings, shape codes kept in a definition's name, the
// marks in use and the calls by name into the dialog library and the item plug-ins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DefinitionFactory.h"
#include "DefinitionInternal.h"
#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "PvReoBarMessages.h"
#include "TZDataBar.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

using namespace bardef;

// ---- the dialog work area

GlobalStructRecord::~GlobalStructRecord() = default;

GlobalStruct::GlobalStruct() = default;
GlobalStruct::~GlobalStruct() = default;

// One work area shared by every caller. The function-local static is built on the first call, so
// it is ready even when another static initialiser asks for it.
GlobalStruct& TheGlobalStruct() {
  static GlobalStruct work;
  return work;
}

// Empties the lists named here and touches nothing else of the work area, so a value that must be
// reset for the next dialog run needs its own reset.
void ClearDialogWorkArrays() {
  GlobalStruct& g = TheGlobalStruct();
  g.pickedPoints.clear();
  g.barPoints.clear();
  g.vertices.clear();
  g.pointDirections.clear();
  g.coverDirs.clear();
  g.segmentOffsets.clear();
  g.coverDists.clear();
  g.enteredCovers.clear();
  g.arcStarts.clear();
  g.arcIndices.clear();
}

TZPointList::~TZPointList() {
  while (m_first) {
    // The next pointer is read before the node goes, since the node cannot be read after delete.
    Node* next = m_first->next;
    delete m_first;
    m_first = next;
  }
}

void TZPointList::append(int32_t first, int32_t second) {
  Node* node = new Node;
  node->pair = {first, second};
  if (m_last)
    m_last->next = node;
  else
    m_first = node;
  m_last = node;
  ++m_count;
}

// Walks from the head, so the cost grows with the index. A negative index or one past the end
// gives the shared empty pair, and the reference to a real pair holds only as long as the list
// lives.
const TZPointList::Pair& TZPointList::getAt(int32_t index) const {
  static const Pair empty;
  if (index < 0) return empty;
  const Node* node = m_first;
  for (int32_t i = 0; node && i < index; ++i) node = node->next;
  return node ? node->pair : empty;
}

// ---- the matrices of the last definitions

namespace {
OdGeMatrix3d zeroMatrix() {
  // The default constructor gives the identity matrix, so all entries have to be cleared by hand.
  OdGeMatrix3d m;
  for (auto& row : m.entry)
    for (double& e : row) e = 0.0;
  return m;
}
}  // namespace

StoredMarkTransformRing StoredMarkTransforms;
// All zero until a definition sets it. A real placement cannot look like this, because its last
// entry is 1.
OdGeMatrix3d LastDefinitionMatrix = zeroMatrix();

// Fills the slots in order and, once all are taken, writes over the oldest, which is the one after
// the newest. With the newest in slot kSize - 1, the next record goes to slot 0.
void StoredMarkTransformRing::push(const OdGeMatrix3d& matrix, int32_t mark) {
  if (m_count < kSize) {
    m_newest = m_count++;
  } else {
    m_newest = (m_newest + 1) % kSize;
  }
  m_records[m_newest] = StoredMarkTransform{matrix, mark};
}

// The index is a slot number, not an age: after the ring has wrapped, slot 0 need not hold the
// oldest record.
const StoredMarkTransform* StoredTransformAt(const StoredMarkTransformRing& ring, int32_t index) {
  if (index < 0 || index >= ring.count()) return nullptr;
  return &ring.at(index);
}

bool FindStoredMarkTransform(const StoredMarkTransformRing& ring, int32_t mark, OdGeMatrix3d* out) {
  const int32_t n = ring.count();
  if (n == 0) return false;
  // The search runs from the newest record backwards, so a mark stored more than once gives its
  // latest matrix. In a full ring with the newest in slot 1 the order is 1, 0, n - 1, n - 2 and so
  // on; n steps visit each slot once.
  int32_t i = ring.newest();
  for (int32_t step = 0; step < n; ++step) {
    if (ring.at(i).mark == mark) {
      if (out) *out = ring.at(i).matrix;
      return true;
    }
    i = i == 0 ? n - 1 : i - 1;
  }
  return false;
}

// ---- vertices and frames

namespace {
const OdGeTol kDefaultTol;
const double kMaxJoinedSweep = 6.2517693806436885;  // a full turn less one two-hundredth

// Turns x and y a quarter counter-clockwise about Z and carries z over: (3, 4, 0) becomes (-4, 3,
// 0).
OdGeVector3d turnQuarter(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, v.z); }

double sweepOf(const OdGeCircArc3d& arc) { return std::fabs(arc.endAng() - arc.startAng()); }

bool isFinite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The arc through three points; false when they make none (a repeated point, or all on one line).
bool arcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGeCircArc3d& arc) {
  try {
    arc.set(a, b, c);
    return true;
  } catch (const OdError&) {
    return false;
  }
}
}  // namespace

// Drops end vertices that lie too close to their neighbour, then joins arcs and removes needless
// corners in one pass, all in the caller's array. False means a bad coordinate or fewer than two
// vertices left; in the second case the array may already be shortened.
bool CleanUpBarVertices(YlRcBarVertexArray& v, double d) {
  // A point that is not a number gives no bar: refused before anything is dropped.
  for (int i = 0; i < static_cast<int>(v.length()); ++i)
    if (!isFinite(v.getAt(i)->point)) return false;
  // An end leg of length d or less loses its outer vertex, once at each end. With d = 0.5 and
  // points at 0, 0.3 and 10 along a line, the bar then starts at 0.3.
  if (v.length() >= 2 && d >= v.getAt(0)->point.distanceTo(v.getAt(1)->point)) v.removeAt(0);
  // The length is read again here because the first vertex may just have gone.
  const int n = v.length();
  if (n >= 2 && d >= v.getAt(n - 2)->point.distanceTo(v.getAt(n - 1)->point)) v.removeAt(n - 1);
  if (v.length() < 2) return false;

  // In the loop a, b and c are the vertices i - 1, i and i + 1. Each branch has to leave a and b
  // right for the next round, as only c is read afresh at the top.
  OdGePoint3d a = v.getAt(0)->point, b = v.getAt(1)->point, c;
  bool previousArc = false;
  for (int i = 1; i < static_cast<int>(v.length()) - 1; ++i) {
    c = v.getAt(i + 1)->point;
    // An arc takes three vertices: its start, which carries the flag, a point on it, and its end.
    // Here i is the middle one.
    if (v.getAt(i - 1)->arcStart) {
      OdGeCircArc3d before, current;
      if (previousArc && i >= 3 &&
          arcThrough(v.getAt(i - 3)->point, v.getAt(i - 2)->point, v.getAt(i - 1)->point, before) &&
          arcThrough(a, b, c, current)) {
        // Two arcs in a row are joined when they lie on the same circle. The sweep limit keeps the
        // start and end of the joined arc apart, since three points with equal ends fix no circle.
        if (before.center().isEqualTo(current.center(), kDefaultTol) &&
            std::fabs(before.radius() - current.radius()) <= 1e-10 &&
            sweepOf(before) + sweepOf(current) < kMaxJoinedSweep) {
          // Removes the middle of the first arc and the joint; the second removal uses the same
          // index because the array has moved up. Of vertices 0 to 4 with i = 3, vertices 0, 3 and
          // 4 stay, and i becomes 1, again the middle of an arc.
          v.removeAt(i - 2);
          v.removeAt(i - 2);
          v.getAt(i - 2)->arcStart = false;
          i -= 2;
        }
      }
      previousArc = true;
      // Together with the loop's own increment this steps over the arc's end, which is the start
      // of the next segment and becomes a.
      ++i;
      a = c;
      if (i + 1 < static_cast<int>(v.length())) b = v.getAt(i + 1)->point;
      if (i < static_cast<int>(v.length()) - 2) c = v.getAt(i + 2)->point;
    } else {
      // A corner repeated, on the line of its neighbours or turning back is no corner.
      const bool repeated = b.isEqualTo(a, kDefaultTol) || b.isEqualTo(c, kDefaultTol);
      // The parallel test covers both a straight run and a turn back. A vertex that starts an arc
      // stays even on a straight line, because the arc needs it.
      if (!v.getAt(i)->arcStart && (repeated || (a - b).isParallelTo(c - b, kDefaultTol))) {
        v.removeAt(i);
        // The next vertex has moved into slot i, so the index steps back to meet it, and a stays
        // the last corner kept.
        --i;
      } else {
        a = b;
      }
      b = c;
      previousArc = false;
    }
  }
  return true;
}

// Gives a straight bar a point off its line, so that a plane can be laid through it. From (0, 0,
// 0) to (10, 0, 0) the result is (5, 10, 0). A vertical bar has no sideways direction in plan, so
// it gets the fixed point, as do coinciding ends and other vertex counts.
OdGePoint3d StraightBarSpacePoint(const YlRcBarVertexArray& v) {
  if (v.length() == 2) {
    const OdGePoint3d p0 = v.getAt(0)->point, p1 = v.getAt(1)->point;
    const OdGeVector3d d = p1 - p0;
    if (!p0.isEqualTo(p1, kDefaultTol) && !d.isParallelTo(OdGeVector3d::kZAxis, kDefaultTol))
      return p0 + d / 2.0 + turnQuarter(d);
  }
  return OdGePoint3d(1, 1, 0);
}

namespace {
OdGeVector3d unit(OdGeVector3d v) {
  OdGeVector3d out;
  return SafeUnitVector(out, v);
}

// The vector expressed in the frame with the axes x, y, z (a near-singular frame is used as it is).
OdGeVector3d intoFrame(const OdGeVector3d& v, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  OdGeMatrix3d frame;
  frame.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
  OdGeMatrix3d inverse = frame;
  if (std::fabs(frame.det()) >= 1e-10) inverse = frame.inverse();
  OdGeVector3d out = v;
  out.transformBy(inverse);
  return unit(out);
}

// The part of w that lies along the quarter turn of x, so the result points to the side w leans
// to. For x = (1, 0, 0) and w = (5, -7, 0) it is (0, -7, 0). When x has no length the division is
// skipped.
OdGeVector3d sideOf(const OdGeVector3d& x, const OdGeVector3d& w) {
  const OdGeVector3d r = turnQuarter(x);
  const double rr = r.dotProduct(r);
  return rr > 0.0 ? r * (w.dotProduct(r) / rr) : OdGeVector3d();
}

OdGeVector3d ucsAxis(double x, double y, double z) {
  sds_point from = {x, y, z}, to = {0, 0, 0};
  ovdbUcs2Wcs(from, to, true);
  return OdGeVector3d(to[0], to[1], to[2]);
}
}  // namespace

// Rewrites both vectors in place, each in the frame of its own bar end. With a null argument or
// fewer than two vertices they stay as they were.
void AnchorVectorsToEndFrames(OdGeVector3d* start, OdGeVector3d* end, const YlRcBarVertexArray* vertices,
                              OdDbObjectId id, bool flag) {
  if (!start || !end || !vertices || vertices->length() < 2) return;
  const YlRcBarVertexArray& v = *vertices;
  const int n = v.length();
  const OdGePoint3d space = StraightBarSpacePoint(v);
  // With an id and the flag off, the vectors are first taken through the inverse of the current
  // UCS axes; otherwise they go into the end frames as given.
  if (!id.isNull() && !flag) {
    OdGeMatrix3d ucs;
    ucs.setCoordSystem(OdGePoint3d::kOrigin, ucsAxis(1, 0, 0), ucsAxis(0, 1, 0), ucsAxis(0, 0, 1));
    OdGeMatrix3d inverse = ucs;
    if (std::fabs(ucs.det()) >= 1e-10) inverse = ucs.inverse();
    start->transformBy(inverse);
    end->transformBy(inverse);
  }
  {
    // The start frame has x along the first leg and y towards the side the bar bends to. Points
    // (0, 0, 0), (10, 0, 0), (10, 5, 0) give y = (0, 1, 0); with the last at (10, -5, 0), y and z
    // both change sign. A straight bar takes the side from the space point.
    OdGeVector3d x = v.getAt(1)->point - v.getAt(0)->point;
    x = unit(x);
    const OdGeVector3d w = n >= 3 ? v.getAt(2)->point - v.getAt(1)->point : space - v.getAt(1)->point;
    OdGeVector3d y = sideOf(x, w);
    y = unit(y);
    OdGeVector3d z = x.crossProduct(y);
    z = unit(z);
    *start = intoFrame(*start, x, y, z);
  }
  {
    // The end frame mirrors this: x runs from the last vertex back into the bar, and the leg
    // before it decides the side.
    const OdGeVector3d x = v.getAt(n - 2)->point - v.getAt(n - 1)->point;
    const OdGeVector3d w = n >= 3 ? v.getAt(n - 3)->point - v.getAt(n - 2)->point : space - v.getAt(n - 2)->point;
    const OdGeVector3d y = sideOf(x, w);
    *end = intoFrame(*end, x, y, x.crossProduct(y));
  }
}

// ---- mappings

int32_t AnchorTypeFromDialog(int32_t choice) {
  // Choice 4 and an unknown choice both give 0, but only the unknown one is traced.
  switch (choice) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 6;
    case 3: return 7;
    case 4: return 0;
    default:
      DebugTrace(u"Invalid parameter");
      return 0;
  }
}

TZBar::TzOpenTypes CloseStatusFromShapeType(int32_t shapeType) {
  switch (shapeType) {
    case 17: case 19: case 20: case 22: case 24: case 26: case 27: case 34:
      return 0;
    case 35: case 36:
      return 1;
    default:
      return -1;
  }
}

TZBar::TzRoundTypes DefaultRoundType() {
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) return 0;
  const int32_t t = settings->RoundingType;
  // Any stored value other than -1 and 1 is read as 0, so 2 gives 0, the same as missing settings.
  return t == -1 ? -1 : t == 1 ? 1 : 0;
}

TZBar::TzRoundAnchorTypes DefaultRoundAnchorType() {
  // The same reading of the settings as the definition's settings constructor.
  const TZDataBar* settings = CallGetDataBar();
  if (!settings) return 0;
  // DivideSame wins: FirstLonger counts only when it is off.
  return settings->DivideSame ? 0 : (settings->FirstLonger ? 3 : 1);
}

// ---- shape codes and paired marks in the name

namespace {
const OdChar* findSemicolon(const OdChar* text) {
  for (; text && *text; ++text)
    if (*text == u';') return text;
  return nullptr;
}
size_t textLength(const OdChar* t) {
  size_t n = 0;
  while (t && t[n]) ++n;
  return n;
}
bool sameCode(const OdChar* code, const OdChar* wanted) {
  return code && OdString(code).iCompare(OdString(wanted)) == 0;
}
}  // namespace

// The part of the name before the first semicolon, or the whole name without one: "TT2;12,14"
// gives "TT2". The caller owns the copy and releases it with delete[]; an empty name gives null.
OdChar* YlRcBarDefinition::getShapeCode() const {
  if (!name || !name[0]) return nullptr;
  const OdChar* semicolon = findSemicolon(name);
  return dupText(name, semicolon ? static_cast<size_t>(semicolon - name) : textLength(name));
}

// The part after the first semicolon, "12,14" in the example above. On true the caller owns the
// text; on false it is null and there is nothing to release.
bool YlRcBarDefinition::getNameSuffix(OdChar*& suffix) const {
  suffix = nullptr;
  const OdChar* semicolon = findSemicolon(name);
  if (!semicolon || !semicolon[1]) return false;
  suffix = dupText(semicolon + 1);
  return true;
}

bool YlRcBarDefinition::getPairedMarks(int32_t& first, int32_t& second) const {
  OdChar* suffix = nullptr;
  if (!getNameSuffix(suffix)) return false;
  const std::string text = win::utf16ToUtf8(suffix);
  delete[] suffix;
  int a = 0, b = 0;
  // Both numbers must be there and positive. The outputs are written only after this test, so a
  // failed call leaves the caller's values alone.
  if (std::sscanf(text.c_str(), "%d,%d", &a, &b) != 2 || a <= 0 || b <= 0) return false;
  first = a;
  second = b;
  return true;
}

int32_t YlRcBarDefinition::getPairKind() const {
  if (!name || !name[0]) return 0;
  std::unique_ptr<OdChar[]> code(getShapeCode());
  // This code counts as a pair only when two valid marks follow it: "TT2;12,14" gives 3, a bare
  // "TT2" gives 0.
  if (sameCode(code.get(), u"TT2")) {
    int32_t a = 0, b = 0;
    return getPairedMarks(a, b) ? 3 : 0;
  }
  if (sameCode(code.get(), u"TT3") || sameCode(code.get(), u"TT4")) return 2;
  return 1;
}

Orva::ErrorStatus YlRcBarDefinition::getCodedShapeType(TypeShapeId* type) const {
  if (!name || !name[0]) return 21;
  if (type) *type = typeShape;
  return 0;
}

bool YlRcBarDefinition::getPairedMarkText(OdChar*& text) const {
  text = nullptr;
  OdChar* suffix = nullptr;
  // A suffix decides alone: when it holds no valid pair the call fails and does not fall back to
  // the item's own mark. Without a suffix that mark is used, written twice for shape types 26 and
  // 27, so 7 becomes "7,7".
  if (getNameSuffix(suffix)) {
    int32_t a = 0, b = 0;
    const bool paired = getPairedMarks(a, b);
    if (paired)
      text = suffix;
    else
      delete[] suffix;
    return paired;
  }
  const OdChar* mark = nrItem ? nrItem : u"";
  const std::u16string label =
      typeShape == 26 || typeShape == 27 ? win::format(u"%s,%s", mark, mark) : win::format(u"%s", mark);
  text = dupText(label.c_str());
  return true;
}

// ---- marks

bool CollectUsedMarks(OdArray<int32_t>& marks) {
  YlRcBarItems items;
  int32_t last = 0;
  const Orva::ErrorStatus s = items.getLastItem(last);
  // This status counts as success with nothing to add, and the caller's list stays as it is.
  if (s == 145) return true;
  if (s != 0) return false;
  // The marks come ascending, each once, so only the caller's own entries can hold one already; those
  // are searched sorted, not the growing list (a list search per mark made many marks quadratic).
  std::vector<int32_t> given(marks.begin(), marks.end());
  std::sort(given.begin(), given.end());
  int32_t gapStart = 0, gapLength = 0;
  bool gap = items.getFirstSpace(gapStart, gapLength) == 0;
  for (int32_t m = 1; m <= last; ++m) {
    while (gap && m >= gapStart + gapLength) gap = items.getNextSpace(gapStart, gapLength) == 0;
    // Marks inside the current gap are unused. With last = 7 and a gap of 2 starting at 3, the
    // marks 1, 2, 5, 6 and 7 are taken.
    if (gap && m >= gapStart) continue;
    if (!std::binary_search(given.begin(), given.end(), m)) marks.append(m);
  }
  return true;
}

// Looks through model space for a live reference to the mark's definition. A missing definition,
// drawing or model space also gives false, so false alone does not prove the mark is unplaced.
bool IsMarkPlaced(int32_t mark) {
  OdDbObjectId definitionId;
  if (GetBarDefinitionIdByNumber(mark, definitionId) != 0) return false;
  OdDbDatabase* db = workingDatabase();
  if (!db) {
    DebugTrace(u"NULL database");
    return false;
  }
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  if (space.isNull()) return false;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object;
    if (it->objectId().openObject(object, OdDb::kForRead) != eOk || object.isNull() || object->isErased()) continue;
    // The raw pointer stays valid after the temporary smart pointer has gone, because object still
    // holds the entity.
    const YlRcBarReference* reference = YlRcBarReference::cast(object.get()).get();
    if (reference && reference->getBarDefinitionId() == definitionId) return true;
  }
  return false;
}

bool RemoveDefinitionOfMark(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) {
    DebugTrace(u"Cannot get definition id");
    return false;
  }
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForWrite) != eOk || object.isNull()) {
    DebugTrace(u"Cannot open an object");
    return false;
  }
  if (YlRcBarBaseDefinition* base = dynamic_cast<YlRcBarBaseDefinition*>(object.get())) {
    // The filed entries only: lists out of step give none here, and the base's own erase below takes every
    // listed yard along.
    const OdArray<YlRcDefToYard> members = base->getDefArray();
    // The base is let go while its members are removed and opened again afterwards. The loop
    // therefore works on its own copy of the list.
    object.release();
    for (const YlRcDefToYard& entry : members) {
      OdDbObjectPtr member;
      // A member that does not open ends the call with false; members before it are already
      // removed and the base stays.
      if (entry.yardId.openObject(member, OdDb::kForWrite) != eOk || member.isNull()) return false;
      if (YlRcBarDefinition* d = dynamic_cast<YlRcBarDefinition*>(member.get())) d->removeBar(false);
    }
    if (id.openObject(object, OdDb::kForWrite) != eOk || object.isNull()) return false;
  }
  YlRcBarDefinition* definition = dynamic_cast<YlRcBarDefinition*>(object.get());
  if (!definition) return false;
  definition->removeBar(false);
  return true;
}

// Gives the last mark plus one and does not fill gaps: with 1, 2 and 5 in use the result is 6.
bool FirstFreeItem(int32_t* mark) {
  if (!mark) return false;
  YlRcBarItems items;
  int32_t last = 0;
  const Orva::ErrorStatus s = items.getLastItem(last);
  if (s == 0) {
    *mark = last + 1;
    return true;
  }
  // Both statuses start the numbering at 1. Any other status fails and leaves the caller's value
  // untouched.
  if (s == 21 || s == 145) {
    *mark = 1;
    return true;
  }
  return false;
}

// The buffer needs room for 100 characters, terminator included; a longer name is cut at 99. A
// null name gives an empty text and length 0.
size_t CopyCutName(const OdChar* name, OdChar* buffer) {
  constexpr size_t kMaxName = 99;  // callers pass 100 or 256 characters
  size_t n = 0;
  for (; name && name[n] && n < kMaxName; ++n) buffer[n] = name[n];
  buffer[n] = 0;
  return n;
}

// ---- calls by name

namespace {
HWND mainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

std::u16string markText(int32_t mark) { return mark < 1 ? std::u16string(u"0") : win::format(u"%d", mark); }

// Loads the file, finds the export and calls it; the library is freed again at once.
template <class Fn, class Call, class R>
R callByName(const char16_t* file, const char* exportName, int32_t missingText, const char16_t* missingTrace,
             R fallback, Call call) {
  HMODULE library = LoadLibraryW(file);
  if (!library) {
    ShowMessageById(missingText, MB_OK | MB_ICONERROR);
    return fallback;
  }
  // A missing export leaves the fallback as the result and shows no message; it is traced when a
  // trace text was given.
  R result = fallback;
  if (Fn fn = GetProcAs<Fn>(library, exportName))
    result = call(fn);
  else if (missingTrace)
    DebugTrace(missingTrace);
  // Releases the reference taken by the load above, so a module that was loaded before stays
  // loaded. The result has to be a plain value, as library memory may be gone after this.
  FreeLibrary(library);
  return result;
}

typedef int32_t (*MarkDialogFn)(HWND, const char16_t*);
// The text is a local that lives until the dialog returns. A result of -1 can mean that the
// library or the export was not found.
int32_t callMarkDialog(const char* exportName, int32_t mark) {
  const std::u16string text = markText(mark);
  return callByName<MarkDialogFn>(u"PvReoBar.dll", exportName, 5316, u"Cannot get proc address", int32_t(-1),
                                  [&](MarkDialogFn fn) { return fn(mainWindow(), text.c_str()); });
}
}  // namespace

int32_t CallWarningDlg(int32_t mark) { return callMarkDialog("WarningDlg", mark); }
int32_t CallBarWarningDlg(int32_t mark) { return callMarkDialog("BarWarningDlg", mark); }

bool CallFirstFreeItem(int32_t* mark) {
  // The type has to match the export exactly, since the lookup by name checks neither arguments
  // nor result.
  typedef bool (*Fn)(int32_t*);
  return callByName<Fn>(u"PvReoBar.orx", "FirstFreeItem", 5068, nullptr, false, [&](Fn fn) { return fn(mark); });
}

bool CallRenameItem(int32_t oldMark, int32_t newMark) {
  typedef int32_t (*Fn)(int32_t, int32_t);
  return callByName<Fn>(u"PvReoItemManager.orx", "RenameItem", 5068, nullptr, false,
                        [&](Fn fn) { return fn(oldMark, newMark) != 0; });
}

bool CallReplaceAllItems(OdDbObjectId newId, OdDbObjectId oldId) {
  typedef int32_t (*Fn)(const OdDbObjectId*, const OdDbObjectId*);
  return callByName<Fn>(u"PvReoBarSummary.orx", "replaceAllItems", 5068, nullptr, false,
                        // The dialog's answer; -1 (not shown, or a definition without a mark) is a failure.
                        [&](Fn fn) { return fn(&newId, &oldId) > 0; });
}

// ---- the current cut

namespace {
// The actual cut of the formwork element; none when the element does not open as a formwork.
OdDbObjectId ActualCutOf(const OdDbObjectId& formworkId) {
  PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
  return formwork.openStatus() == 0 ? formwork.object()->getActualCut() : OdDbObjectId();
}
}  // namespace

bool FormworkCutName(const OdDbObjectId& cutId, OdChar* buffer) {
  if (!buffer) return false;
  // Emptied before the cut is opened, so after a failure the caller reads an empty text and not an
  // old name. A cut with an empty name also gives false.
  buffer[0] = 0;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != 0 || !cut.object()) return false;
  return CopyCutName(cut.object()->getName(), buffer) > 0;
}

// Goes from the actual formwork to its actual cut and then to the cut's name; a missing link gives
// false and an empty buffer.
bool GetCurrentCutName(OdChar* buffer) {
  if (!buffer) return false;
  buffer[0] = 0;
  const OdDbObjectId formworkId = CallGetActualFormwork();
  if (formworkId.isNull()) return false;
  return FormworkCutName(ActualCutOf(formworkId), buffer);
}
