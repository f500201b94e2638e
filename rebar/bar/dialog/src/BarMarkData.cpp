/*
 * Answers the dialog's questions about stored bars by mark number: diameter, insert point, view
 * names, free numbers and pairs. Most calls resolve the mark to a definition id, open it for one
 * short visit and copy values in or out. The walk over free number runs keeps its position in the
 * shared CurrentBarItems, so FirstSpace has to come before NextSpace or PrevSpace. Pair queries
 * read the pair kind and, for certain shape codes, derive an offset from the solved vertices.
 */
#include <cwctype>
#include <memory>
#include <string>

#include "BarDialogExports.h"
#include "BarGeometry.h"
#include "BarQueries.h"
#include "BarSelection.h"
#include "YlRcKeywordArray.h"
#include "BarViewServices.h"
#include "DefinitionFactory.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

namespace {

// The definition of the mark, or a null id after the trace.
OdDbObjectId DefinitionOfMark(int32_t mark) {
  OdDbObjectId id;
  // A successful lookup may still deliver a null id, so both are tested.
  if (GetBarDefinitionIdByName(win::format(u"%d", mark).c_str(), id) != 0 || id.isNull()) {
    DebugTrace(u"Cannot obtain definition id");
    return OdDbObjectId();
  }
  return id;
}

// Runs the visitor on the mark's definition opened in the mode; false when it cannot be found or opened.
template <class Visit>
bool WithDefinition(int32_t mark, OdDb::OpenMode mode, Visit visit) {
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, mode);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open an object");
    return false;
  }
  // The object is open only while the visitor runs, so the visitor must copy what it needs and
  // keep no pointer.
  visit(definition.object());
  return true;
}

void CopyStoredName(const OdChar* name, char16_t** buffer) {
  // The caller provides the buffer; when it or the stored name is null, nothing is written.
  if (name && buffer && *buffer) CopyCutName(name, *buffer);
}

}  // namespace

bool SaveViewUcs() {
  SaveCurrentView();
  SaveCurrentUcs();
  return true;
}

// Counterpart of SaveViewUcs: it restores what that call saved, after emptying the work arrays.
bool CancelDialog() {
  ClearDialogWorkArrays();
  RestoreSavedUcsAndView();
  return true;
}

bool GetBarDiameter(int32_t mark, double* diameter) {
  if (!diameter) return false;
  // The value goes out as stored, while GetDiameter converts it for display.
  return WithDefinition(mark, OdDb::kForRead, [&](YlRcBarDefinition* d) { *diameter = d->getBarDiameter(); });
}

// Lets the user pick a bar reference or a bar cut and reads diameter and material from its
// definition. Each failing return lies before the first write, so a false result leaves both
// outputs untouched.
bool GetDiameter(double* diameter, char16_t* material) {
  if (!diameter || !material) return false;
  OdString text;
  GetTextById(text, 5207);
  const OdString prompt = OdString(u"\n") + text;
  OdDbObjectIdArray ids;
  OdArray<OdRxClass*> further;
  further.append(YlRcBarCut::desc());
  if (CallSelectByCrossing(prompt.c_str(), &ids, nullptr, nullptr, nullptr, 1, YlRcBarReference::desc(), 1, 0,
                           &further, nullptr, nullptr, nullptr, 0, nullptr, 0) != 0 ||
      ids.isEmpty())
    return false;
  OdDbObjectId definitionId;
  if (!DefinitionOfPickedBar(ids[0], definitionId)) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  double value = definition.object()->getBarDiameter();
  // The dialog's material buffer holds 256 characters.
  const OdChar* grade = definition.object()->getBarMaterial();
  int n = 0;
  // Stopping at 255 leaves room for the terminator. A missing grade gives an empty string.
  for (; grade && n < 255 && grade[n]; ++n) material[n] = grade[n];
  material[n] = 0;
  UnitsAndInputs units;
  units.bindSizeFunctions();
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  *diameter = value;
  return true;
}

void SetBarInsertPoint(int32_t mark, const double* point) {
  if (!point) return;
  // The result is dropped, so a mark that cannot be found or opened shows up in the debug trace
  // alone.
  WithDefinition(mark, OdDb::kForWrite,
                 [&](YlRcBarDefinition* d) { d->setBarInsertPoint(OdGePoint3d(point[0], point[1], point[2])); });
}

void GetBarInsertPoint(int32_t mark, double* point) {
  if (!point) return;
  WithDefinition(mark, OdDb::kForRead, [&](YlRcBarDefinition* d) {
    // On failure the visitor does not run and the caller's three numbers keep their old values.
    const OdGePoint3d p = d->getBarInsertPoint();
    point[0] = p.x;
    point[1] = p.y;
    point[2] = p.z;
  });
}

void SetBarCut(int32_t mark, const char16_t* name) {
  WithDefinition(mark, OdDb::kForWrite, [&](YlRcBarDefinition* d) { d->setBarViewCut(name); });
}

void SetBarPlane(int32_t mark, const char16_t* name) {
  WithDefinition(mark, OdDb::kForWrite, [&](YlRcBarDefinition* d) { d->setBarViewPlane(name); });
}

void GetBarCut(int32_t mark, char16_t** buffer) {
  WithDefinition(mark, OdDb::kForRead, [&](YlRcBarDefinition* d) { CopyStoredName(d->getBarViewCut(), buffer); });
}

void GetBarPlane(int32_t mark, char16_t** buffer) {
  WithDefinition(mark, OdDb::kForRead,
                 [&](YlRcBarDefinition* d) { CopyStoredName(d->getBarViewPlane(), buffer); });
}

OdGeVector2d& ArrayToVector2d(OdGeVector2d& out, const double* values) {
  out.set(values[0], values[1]);
  return out;
}

OdGePoint3d& MidPoint(OdGePoint3d& out, const OdGePoint3d& a, const OdGePoint3d& b) {
  // The coordinates are computed before set runs, so out may be the same object as a or b. Points
  // (2,4,0) and (6,8,0) give (4,6,0).
  out.set((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  return out;
}

// ---- numbering

YlRcBarItems* CurrentBarItems = nullptr;

namespace {

// Rebuilds the numbering from scratch and deletes the previous object, so a reference kept from an
// earlier call becomes invalid. It also replaces the object that NextSpace and PrevSpace walk: a
// call to IsFreeNumber or IsDoubleItem in between discards the position reached by FirstSpace.
YlRcBarItems& RefreshBarItems() {
  delete CurrentBarItems;
  CurrentBarItems = new YlRcBarItems();
  return *CurrentBarItems;
}

// One run in the direction, a look-ahead for a further one, and a step back onto the run reported.
using SpaceStep = Orva::ErrorStatus (YlRcBarItems::*)(int32_t&, int32_t&);
// Turns a first number and a count into an inclusive range: first 4 with count 3 gives 4 to 6.
bool ReportRun(YlRcBarItems& items, int32_t first, int32_t count, SpaceStep ahead, SpaceStep back,
               const char16_t* backError, int32_t* start, int32_t* end, bool* more) {
  *start = first;
  *end = first + count - 1;
  int32_t nextFirst = -1, nextCount = 0;
  *more = (items.*ahead)(nextFirst, nextCount) == 0;
  // Looking ahead moves the walk, so it is stepped back when a further run was found. Otherwise
  // the next call would skip that run.
  if (*more && (items.*back)(nextFirst, nextCount) != 0) DebugTrace(backError);
  return true;
}

}  // namespace

bool IsFreeNumber(int32_t mark) {
  // Numbers start at 1, so zero and negative marks are never reported as free.
  if (mark < 1) return false;
  return !RefreshBarItems().isItem(mark);
}

bool FirstSpace(int32_t* start, int32_t* end, bool* more) {
  if (!start || !end || !more) return false;
  YlRcBarItems& items = RefreshBarItems();
  int32_t first = -1, count = 0;
  // A first run without a single number counts as no run.
  if (items.getFirstSpace(first, count) != 0 || count < 1) return false;
  return ReportRun(items, first, count, &YlRcBarItems::getNextSpace, &YlRcBarItems::getPrevSpace,
                   u"Error in getPrevSpace", start, end, more);
}

bool NextSpace(int32_t* start, int32_t* end, bool* more) {
  // The walk continues on the object left by FirstSpace; rebuilding it here would lose the
  // position.
  if (!CurrentBarItems) {
    DebugTrace(u"Error in getnextspace");
    return false;
  }
  if (!start || !end || !more) return false;
  int32_t first = -1, count = 0;
  if (CurrentBarItems->getNextSpace(first, count) != 0) return false;
  return ReportRun(*CurrentBarItems, first, count, &YlRcBarItems::getNextSpace, &YlRcBarItems::getPrevSpace,
                   u"Error in getnextspace", start, end, more);
}

bool PrevSpace(int32_t* start, int32_t* end, bool* more) {
  if (!CurrentBarItems) {
    DebugTrace(u"Error in items");
    return false;
  }
  if (!start || !end || !more) return false;
  int32_t first = -1, count = 0;
  if (CurrentBarItems->getPrevSpace(first, count) != 0) return false;
  // The two step functions swap roles here, so more tells whether a run exists before the one
  // reported.
  return ReportRun(*CurrentBarItems, first, count, &YlRcBarItems::getPrevSpace, &YlRcBarItems::getNextSpace,
                   u"Error in getnextspace", start, end, more);
}

namespace {

// Looks the number up without a trace, since a used number without a definition is an expected
// case in GetBarNumbers.
bool MarkHasDefinition(int32_t mark) {
  OdDbObjectId id;
  return GetBarDefinitionIdByNumber(mark, id) == 0 && !id.isNull();
}

bool IsFreeLengthMark(int32_t mark) {
  bool freeLength = false;
  // The open must succeed as well: a definition that cannot be read counts as not free length.
  return WithDefinition(mark, OdDb::kForRead, [&](YlRcBarDefinition* d) { freeLength = d->isFreeLengthItem(); }) &&
         freeLength;
}

bool IsBaseDefinitionMark(const char16_t* mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(mark, id) != 0 || id.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  return definition.openStatus() == eOk && definition.object()->isKindOf(YlRcBarBaseDefinition::desc());
}

}  // namespace

// Sends each listed mark to the callback as text. The text pointer belongs to a temporary string,
// so the callback must copy it if it is needed later.
bool GetBarNumbers(void (*onText)(const char16_t*), bool planarOnly) {
  if (!onText) return false;
  int32_t last = 0;
  const Orva::ErrorStatus status = RefreshBarItems().getLastItem(last);
  // Status 145 ends the call successfully without any text; other nonzero states are failures.
  if (status == 145) return true;
  if (status != 0) return false;
  // The marks in use are the numbers outside the free runs; a mark is listed once, its pair right after it.
  OdArray<int32_t> marks;
  if (!CollectUsedMarks(marks)) return false;
  for (int32_t i : marks) {
    // The cheap range test comes first, and MarkHasDefinition guards the calls after it, which
    // would trace an unknown mark.
    if (i < 1 || i > last || !MarkHasDefinition(i) || IsFreeLengthMark(i)) continue;
    const std::u16string text = win::format(u"%d", i);
    if (IsBaseDefinitionMark(text.c_str()) || (planarOnly && !IsPlanarBar(text.c_str()))) continue;
    onText(text.c_str());
    int32_t partner = 0;
    // For marks 5 and 6 stored as a pair in that order, the callback gets "5", then "5,6", and
    // later "6" alone. IsDoubleItem rebuilds CurrentBarItems, which does no harm here because last
    // and marks are already copies.
    if (IsDoubleItem(i, &partner)) onText(win::format(u"%d,%d", i, partner).c_str());
  }
  return true;
}

// ---- pairs

bool IsDoubleItem(int32_t mark, int32_t* partner) {
  if (!RefreshBarItems().isItem(mark)) {
    DebugTrace(u"Error in IsDoubleItem");
    return false;
  }
  bool paired = false;
  WithDefinition(mark, OdDb::kForRead, [&](YlRcBarDefinition* d) {
    switch (d->getPairKind()) {
      // Kind 2 pairs a mark with itself, so GetBarNumbers reports mark 5 as "5,5".
      case 2:
        if (partner) *partner = mark;
        paired = true;
        break;
      case 3: {
        int32_t first = 0, second = 0;
        // The second mark of a pair gives false without a trace, which keeps the pair from being
        // reported twice.
        if (!d->getPairedMarks(first, second) || mark == second) break;
        if (mark == first) {
          if (partner) *partner = second;
          paired = true;
        } else {
          DebugTrace(u"Invalid supplement information");
        }
        break;
      }
      default:
        break;
    }
  });
  return paired;
}

void ConvertPointFromStorage(UnitsAndInputs& units, OdGePoint3d& point) {
  double xyz[3] = {point.x, point.y, point.z};
  units.ConvertPointFromStorage(xyz);
  point.set(xyz[0], xyz[1], xyz[2]);
}

namespace {

// The solved vertices in display units; false when the definition cannot give them.
bool SolvedPoints(YlRcBarDefinition* d, OdGePoint3dArray& points) {
  // The array is reached through the definition and is not freed here; the converted points are
  // copies that outlive the open object.
  const YlRcBarVertexArray* vertices = nullptr;
  if (d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr) != 0 || !vertices) return false;
  UnitsAndInputs units;
  for (int i = 0; i < vertices->length(); ++i) {
    OdGePoint3d p = (*vertices)[i]->axisPoint;
    ConvertPointFromStorage(units, p);
    points.append(p);
  }
  return true;
}

bool CodeIs(const OdChar* code, const char16_t* wanted) {
  if (!code) return false;
  const std::u16string a(code), b(wanted);
  // Comparing lengths first rules out a mere prefix and keeps the loop within both strings. Case
  // is ignored, so "tt2" equals "TT2".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

}  // namespace

// Gives the shift between the two bars of a pair; equal marks mean a bar paired with itself. True
// is returned only when a shift was found.
bool GetPairedBarMatrix(int32_t first, int32_t second, OdGeMatrix3d* matrix) {
  if (!matrix) return false;
  const OdDbObjectId firstId = DefinitionOfMark(first);
  if (firstId.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> a(firstId, OdDb::kForRead);
  if (a.openStatus() != eOk) {
    DebugTrace(u"Cannot open an object");
    return false;
  }
  // The code arrives as an array this function owns, and the holder deletes it on every return.
  std::unique_ptr<OdChar[]> code(a.object()->getShapeCode());
  const bool named = code && code[0];
  bool done = false;
  OdGeVector3d offset;
  if (named) {
    OdGePoint3dArray points;
    if (first != second) {
      const OdDbObjectId secondId = DefinitionOfMark(second);
      PvReoDbObjectPointer<YlRcBarDefinition> b(secondId, OdDb::kForRead);
      if (secondId.isNull() || b.openStatus() != eOk) return false;
      std::unique_ptr<OdChar[]> secondCode(b.object()->getShapeCode());
      // A definition from a drawing may have fewer vertices than its code promises.
      if (CodeIs(code.get(), u"TT2") && CodeIs(secondCode.get(), u"TT2") && SolvedPoints(a.object(), points) &&
          points.length() >= 2) {
        // Two TT2 bars are shifted by the first segment of the first bar: from (0,0) to (0,200)
        // gives (0,200,0).
        offset = points[1] - points[0];
        done = true;
      }
    } else if ((CodeIs(code.get(), u"TT3") || CodeIs(code.get(), u"TT4")) && SolvedPoints(a.object(), points) &&
               points.length() >= 3) {
      // A bar paired with itself is shifted by half its second segment: points 1 and 2 at (0,0)
      // and (300,0) give (150,0,0).
      offset = (points[2] - points[1]) / 2;
      done = true;
    }
  }
  // Without a shape code the matrix stays untouched, whereas a named shape with no matching rule
  // receives the identity along with false.
  if (!named) return false;
  *matrix = done ? OdGeMatrix3d::translation(offset) : OdGeMatrix3d::kIdentity;
  return done;
}
