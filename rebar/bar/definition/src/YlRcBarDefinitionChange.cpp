// Property changes of a stored definition: each is tried on a working copy against the bar dictionary, then
// applied and resolved again; the solve warnings are asked once per change set. Also the placement of a bar
// onto curves of the drawing.
#include <cmath>
#include <functional>
#include <memory>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "Db2dPolyline.h"
#include "DbPolyline.h"
#include "DefinitionInternal.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcBarDefinition.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"

using namespace bardef;

namespace {

typedef std::unique_ptr<YlRcBarDefinition> WorkingCopy;

// A definition outside a drawing has no open state to check.
void assertWritable(YlRcBarDefinition* d) {
  if (!d->objectId().isNull()) d->assertWriteEnabled();
}

// False also when the class lookup finds nothing, so a program running without that class treats
// every definition as an ordinary one.
bool isBaseDefinition(const YlRcBarDefinition* d) {
  OdRxClass* base = classNamed(u"YlRcBarBaseDefinition");
  return base && d->isKindOf(base);
}

// Which extra status of the trial a property lets through: plain none, material 35 on a base
// definition, diameter 353.
enum class Allow { plain, material, diameter };

// Tries the change on a working copy; applies it to the definition when the copy's status allows it.
template <class Change>
Orva::ErrorStatus probeThenApply(YlRcBarDefinition* d, bool acceptWarnings, Allow allow, Change change) {
  // The change runs twice, first on the copy and then on the definition itself, so it must give
  // the same result both times and must not use up its arguments. The out parameters are filled by
  // the trial as well; after a refusal they hold what the trial left in them.
  assertWritable(d);
  Orva::ErrorStatus r;
  {
    // The copy lives only inside this block and is gone before the definition itself is touched,
    // so a refused change leaves nothing to undo.
    WorkingCopy copy(new YlRcBarDefinition(*d));
    r = change(*copy);
  }
  // Clearing 35 here only opens the way to the second run. What the caller gets is the status of
  // that run, not this 0.
  if (allow == Allow::material && r == 35 && isBaseDefinition(d)) r = 0;
  // Besides success and the solve warnings, 31 passes for a temporary bar. 353 is what
  // resolveDefinition returns for a definition without formwork cuts, so a diameter can still be
  // set on such a definition while the other properties are refused.
  const bool allowed = r == 0 || isSolveWarning(r) || (r == 31 && d->isThisBarTemp()) ||
                       (allow == Allow::diameter && r == 353);
  // With acceptWarnings false a warning comes back with the definition unchanged. That lets
  // changeDefinition ask the user first and apply the change in a later call.
  if (!allowed || (!acceptWarnings && isSolveWarning(r))) return r;
  return change(*d);
}

void replaceMaterialText(OdChar*& field, const OdChar* text) {
  freeText(field);
  if (!text) return;
  size_t n = 0;
  while (text[n]) ++n;
  // The parentheses zero the whole array, and that is what terminates the text: 5 characters get
  // 15 elements, of which the last 10 stay zero.
  field = new OdChar[n + 10]();
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
}

// Each solve warning has its own bit in the answered mask of askUser. Every status other than 354
// and 355 falls to 4, so this is to be called only after isSolveWarning has said yes.
int32_t warningBit(Orva::ErrorStatus status) { return status == 354 ? 1 : status == 355 ? 2 : 4; }

// Where the infinite line through a and b meets the segment p-q, in the XY plane; false when it misses.
bool lineMeetsSegment2d(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& p, const OdGePoint3d& q,
                        OdGePoint3d& at) {
  // Used both as a length in drawing units and, in the parallel test, as the sine of an angle.
  const double tol = 1e-5;
  const double dx = b.x - a.x, dy = b.y - a.y, ex = q.x - p.x, ey = q.y - p.y;
  const double lineLength = std::hypot(dx, dy), segLength = std::hypot(ex, ey);
  // Two points that coincide give no direction, so there is no line to follow.
  if (lineLength < tol) return false;
  // The cross product of the two directions. It is zero when they are parallel and is the divisor
  // for s below, so the parallel test has to come first.
  const double cross = ex * dy - ey * dx;
  if (segLength < tol) {
    // A degenerate segment meets the line when its point lies on it.
    if (std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / lineLength > tol) return false;
    at = OdGePoint3d(p.x, p.y, 0.0);
    return true;
  }
  // Divided by both lengths the cross product is the sine of the angle between the directions,
  // which makes the test independent of how long they are.
  if (std::fabs(cross) / (lineLength * segLength) < tol) return false;
  // s is the position along p-q, 0 at p and 1 at q. With a (0,0), b (1,0), p (5,-2) and q (5,2),
  // cross is -4 and s is -2 / -4 = 0.5, which gives the point (5,0). The position along a-b is not
  // limited, because that line counts as infinite.
  const double s = ((a.x - p.x) * dy - (a.y - p.y) * dx) / cross;
  // Turns the length tolerance into a share of the segment: on a segment 10 long the hit may lie
  // 0.000001 outside the range 0 to 1, which is 0.00001 in length.
  const double reach = tol / segLength;
  if (s < -reach || s > 1.0 + reach) return false;
  at = OdGePoint3d(p.x + s * ex, p.y + s * ey, 0.0);
  return true;
}

// The polyline points of curve i of the id form; the status of a failed open, 25 for another entity.
Orva::ErrorStatus curvePoints(const OdDbObjectId& id, OdGePoint3dArray& points) {
  // Points are appended and the array is not cleared, so the caller passes an empty one. Only
  // vertices are taken, so a curved piece of the polyline counts as its chord.
  OdDbObjectPtr object;
  const OdResult res = id.openObject(object, OdDb::kForRead);
  if (res != eOk || object.isNull()) return res != eOk ? res : eNullObjectPointer;
  OdDbPolylinePtr polyline = OdDbPolyline::cast(object);
  if (polyline.isNull()) {
    if (!object->isKindOf(OdDb2dPolyline::desc())) return 25;
    // An old-style 2D polyline is converted into a temporary polyline that is never added to the
    // drawing. The false keeps the object id with the drawing's own entity, which is open for read
    // only.
    polyline = OdDbPolyline::createObject();
    if (polyline->convertFrom(OdDbEntity::cast(object).get(), false) != eOk) return 25;
  }
  for (unsigned k = 0; k < polyline->numVerts(); ++k) {
    OdGePoint3d p;
    polyline->getPointAt(k, p);
    points.append(p);
  }
  return 0;
}

}  // namespace

// ---- the public setters

Orva::ErrorStatus YlRcBarDefinition::setBarFillet(OdArray<double> fillets, bool acceptWarnings, OdChar* markOut,
                                                  OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // The lambda captures by reference and runs up to twice within this call, so the same fillets
  // serve the trial and the real change.
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setBarFilletPrivate(fillets, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setCloseStatus(TZBar::TzOpenTypes kind, bool acceptWarnings, OdChar* markOut,
                                                    OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // Outside a drawing the kind is only stored: there is no trial and no solve, and the out
  // parameters stay untouched.
  if (objectId().isNull()) {
    closeStatus = kind;
    return 0;
  }
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setCloseStatusPrivate(kind, markOut, idOut, matrixOut);
  });
}

// pair points to two anchors, start then end. Null leaves the anchors alone and only resolves
// again.
Orva::ErrorStatus YlRcBarDefinition::setAnchors(const YlRcBarAnchor* pair, bool acceptWarnings, OdChar* markOut,
                                                OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setAnchorsPrivate(pair, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setCover(const OdGeVector3d* startVector, const OdGeVector3d* endVector,
                                              const double* start, const double* end, bool acceptWarnings,
                                              OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // Each of the four pointers may be null, which keeps that part of the cover as it is.
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setCoverPrivate(startVector, endVector, start, end, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarMaterial(const OdChar* material, bool acceptWarnings, OdChar* markOut,
                                                    OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::material, [&](YlRcBarDefinition& d) {
    return d.setBarMaterialPrivate(material, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarMaterialName(const OdChar* materialName, bool acceptWarnings,
                                                        OdChar* markOut, OdDbObjectId* idOut,
                                                        OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::material, [&](YlRcBarDefinition& d) {
    return d.setBarMaterialNamePrivate(materialName, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarDiameter(double diameter, bool acceptWarnings, OdChar* markOut,
                                                    OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::diameter, [&](YlRcBarDefinition& d) {
    return d.setBarDiameterPrivate(diameter, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarToAxe(bool toAxis, bool acceptWarnings, OdChar* markOut,
                                                 OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setBarToAxePrivate(toAxis, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarRounding(const double* total, const double* line, const double* arc,
                                                    bool acceptWarnings, OdChar* markOut, OdDbObjectId* idOut,
                                                    OdGeMatrix3d* matrixOut) {
  return probeThenApply(this, acceptWarnings, Allow::plain, [&](YlRcBarDefinition& d) {
    return d.setBarRoundingPrivate(total, line, arc, markOut, idOut, matrixOut);
  });
}

Orva::ErrorStatus YlRcBarDefinition::setBarRoundingType(TZBar::TzRoundTypes type,
                                                        TZBar::TzRoundAnchorTypes anchorType, OdChar* markOut,
                                                        OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // Unlike the setters above there is no trial copy. Both types are written directly and stay
  // written whatever status the resolve returns.
  roundType = type;
  roundAnchorType = anchorType;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

// ---- the private halves: write, then resolve

Orva::ErrorStatus YlRcBarDefinition::setBarFilletPrivate(OdArray<double> fillets, OdChar* markOut,
                                                         OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  // One fillet per vertex is required. The sizes are compared before the first write, so a wrong
  // count returns 5 with all fillets unchanged.
  if (static_cast<int>(fillets.size()) != vertices->length()) return 5;
  for (int i = 0; i < vertices->length(); ++i) vertices->getAt(i)->fillet = fillets[i];
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setCloseStatusPrivate(TZBar::TzOpenTypes kind, OdChar* markOut,
                                                           OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  closeStatus = kind;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setAnchorsPrivate(const YlRcBarAnchor* pair, OdChar* markOut,
                                                       OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  if (pair) {
    for (int k = 0; k < 2; ++k) {
      anchors[k] = pair[k];
      // The given lengths are set from the straight lengths of the pair, so given lengths that the
      // caller filled in are overwritten.
      anchors[k].givenLength = anchors[k].straightLength;
      anchors[k].givenLengthDiam = anchors[k].straightLengthDiam;
    }
  }
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setCoverPrivate(const OdGeVector3d* startVector, const OdGeVector3d* endVector,
                                                     const double* start, const double* end, OdChar* markOut,
                                                     OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  if (startVector) coverVectorStart = *startVector;
  if (endVector) coverVectorEnd = *endVector;
  if (start) coverStart = *start;
  if (end) coverEnd = *end;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setBarMaterialPrivate(const OdChar* material, OdChar* markOut,
                                                           OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  // A null material removes the old text and puts no new one in its place; the resolve then runs
  // without a material.
  replaceMaterialText(barMaterial, material);
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setBarMaterialNamePrivate(const OdChar* materialName, OdChar* markOut,
                                                               OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  replaceMaterialText(barMaterialName, materialName);
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setBarDiameterPrivate(double diameter, OdChar* markOut, OdDbObjectId* idOut,
                                                           OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  barDiameter = diameter;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setBarToAxePrivate(bool toAxis, OdChar* markOut, OdDbObjectId* idOut,
                                                        OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  barToAxe = toAxis;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setBarRoundingPrivate(const double* total, const double* line,
                                                           const double* arc, OdChar* markOut, OdDbObjectId* idOut,
                                                           OdGeMatrix3d* matrixOut) {
  assertWritable(this);
  // Slot 0 holds the total rounding, 1 that of the lines and 2 that of the arcs. A null pointer
  // keeps its slot.
  if (total) rounding[0] = *total;
  if (line) rounding[1] = *line;
  if (arc) rounding[2] = *arc;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::setOpenAngle(int32_t vertex, double angle, OdChar* markOut,
                                                  OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // Written straight to the definition with no trial before it. vertex must be an index into the
  // vertex array.
  assertWritable(this);
  vertices->getAt(vertex)->openAngle = angle;
  return resolveDefinition(markOut, idOut, matrixOut, nullptr);
}

Orva::ErrorStatus YlRcBarDefinition::resolveDefinition(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                                       const OdDbObject*) {
  assertWritable(this);
  // Only a real error stops here. A solve warning goes on, so the bar cuts are told of the change
  // as well, and the warning is returned at the end.
  const Orva::ErrorStatus s = testBarDefinition(markOut, idOut, matrixOut, false);
  if (s != 0 && !isSolveWarning(s)) return s;
  // Without formwork cuts 353 takes the place of a warning found above. The test also guards the
  // loop below, which dereferences the pointer.
  if (!formworkCutIds || formworkCutIds->isEmpty()) return 353;
  // The bar cuts of the mark in the cut views of its formworks are told, each with its formwork cut.
  if (objectId().isNull() || !YlRcBarCut::desc()) return s;
  for (const OdDbObjectId& cutId : *formworkCutIds) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    // Cuts and views that cannot be opened are passed over. They do not change the returned
    // status, which speaks of the solve alone.
    if (cut.openStatus() != eOk) continue;
    for (const OdDbObjectId& viewId : bardef::formworkCutViews(cutId)) {
      PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      OdArray<OdDbObjectId> barCutIds;
      view.object()->getBarCutsId(barCutIds);
      for (const OdDbObjectId& barCutId : barCutIds) {
        PvReoDbObjectPointer<YlRcBarCut> barCut(barCutId, OdDb::kForWrite);
        // A cut view also holds bar cuts of other marks; only those that refer to this definition
        // are told.
        if (barCut.openStatus() != eOk || barCut.object()->getDefId() != objectId()) continue;
        // The list carries a bare pointer to the formwork cut, which is held open by the smart
        // pointer of the outer loop. It is valid only during the notification and must not be
        // kept.
        OdArray<void*> data;
        data.append(cut.object());
        // An object open for write cannot be opened by others for read. The definition goes down
        // to read so that the notified cut can open it, and up again straight after, since callers
        // go on writing to it.
        downgradeOpen();
        barCut.object()->notifyChange(this, &data);
        upgradeOpen();
      }
    }
  }
  return s;
}

// ---- the user's answers to the solve warnings

int32_t AskSolveWarning(YlRcBarDefinition* definition, Orva::ErrorStatus status) {
  // Returns 1 to go on, 0 for a warning that was declined and -1 for a status that is no solve
  // warning. Callers compare with 1, so the last two both stop them.
  if (status == 0) return 1;
  const int32_t textId = status == 354 ? 5339 : status == 355 ? 5340 : status == 356 ? 5341 : 0;
  if (!textId) {
    CallMsgBoxById(5311, MB_OK | MB_ICONERROR);
    return -1;
  }
  // Stays -1 when the library or its function is not found. The code below then treats it like a
  // refusal, so a question that could not be shown never counts as consent.
  int32_t answer = -1;
  if (HMODULE library = LoadLibraryW(u"PvReoBar.dll")) {
    typedef int32_t (*ErrBarFn)(HWND, int32_t, BOOL);
    if (auto ask = reinterpret_cast<ErrBarFn>(GetProcAddress(library, "ErrBar"))) {
      void* window = nullptr;
      sds_getmainhwnd(&window);
      answer = ask(static_cast<HWND>(window), textId, TRUE);
    } else {
      DebugTrace(u"Cannot find proc ErBar");
    }
    // The function pointer is dead after this, so the answer has to be fetched before the library
    // is released.
    FreeLibrary(library);
  } else {
    CallMsgBoxById(5316, MB_OK | MB_ICONERROR);
  }
  // Only 6 is consent. Any other answer declines, and with a definition given also gives up the
  // mark offered for it.
  if (answer == 6) return 1;
  if (definition) declineOfferedMark(definition);
  return 0;
}

int32_t YlRcBarDefinition::defPrompt(YlRcBarDefinition* definition, Orva::ErrorStatus status, bool offerRemoval) {
  // With offerRemoval false the definition is withheld from the question, so declining has no
  // effect on its mark. It is still used below.
  const int32_t answer = AskSolveWarning(offerRemoval ? definition : nullptr, status);
  // Accepting 354 flips the lowest bit of barLengthTest rather than setting it, so accepting twice
  // would restore the old value. Within one change set the answered mask in askUser prevents a
  // second question.
  if (answer == 1 && status == 354 && definition) definition->barLengthTest ^= 1;
  return answer;
}

Orva::ErrorStatus YlRcBarDefinition::askUser(Orva::ErrorStatus status, int32_t& answered) {
  // Success and real errors pass through unasked, so the caller needs only one comparison with 0.
  if (!isSolveWarning(status)) return status;
  // A warning accepted once in this change set stays accepted.
  if (answered & warningBit(status)) return 0;
  // A refusal returns the warning itself and is not recorded in the mask.
  if (defPrompt(this, status, false) != 1) return status;
  answered |= warningBit(status);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::changeDefinition(
    const TZBar::TzOpenTypes* closing, const YlRcBarAnchor* anchorPair, const OdGeVector3d* cvStart,
    const OdGeVector3d* cvEnd, const double* cStart, const double* cEnd, const OdChar* material,
    const OdChar* materialName, const double* diameter, const bool* toAxis, const double* roundTotal,
    const double* roundLine, const double* roundArc, const OdArray<double>* fillets, OdChar* markOut,
    OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  // Shared by all steps of the change set. If the diameter raises 354 and the user accepts, the
  // mask becomes 1, and a 354 from the rounding afterwards is not asked again.
  int32_t answered = 0;
  // One pass applies each given property in a fixed order; the first stops at a declined warning.
  auto pass = [&](bool accept) -> Orva::ErrorStatus {
    // The four cover values, like the three roundings, go in as one step. One given value is
    // enough to run it, and the null ones are left alone by the private setter.
    const bool cover = cvStart || cvEnd || cStart || cEnd;
    const bool round = roundTotal || roundLine || roundArc;
    // A step whose property is not given returns -1, which the loop skips. The order matters
    // because in the first pass a step without a warning is applied at once, so later steps are
    // tried on a definition that already holds it.
    std::function<Orva::ErrorStatus()> steps[] = {
        [&] { return fillets ? setBarFillet(*fillets, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return closing ? setCloseStatus(*closing, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return anchorPair ? setAnchors(anchorPair, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return cover ? setCover(cvStart, cvEnd, cStart, cEnd, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return material ? setBarMaterial(material, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return materialName ? setBarMaterialName(materialName, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return diameter ? setBarDiameter(*diameter, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return toAxis ? setBarToAxe(*toAxis, accept, markOut, idOut, matrixOut) : -1; },
        [&] { return round ? setBarRounding(roundTotal, roundLine, roundArc, accept, markOut, idOut, matrixOut) : -1; },
    };
    for (auto& step : steps) {
      const Orva::ErrorStatus r = step();
      // In the accepting pass no status stops the loop, as the questions have been answered by
      // then.
      if (r == -1 || accept) continue;
      if (askUser(r, answered) != 0) return r;
    }
    return 0;
  };
  // The first pass writes the changes that raise no warning and asks about the others, which are
  // not written yet. The second pass runs all given steps again with warnings accepted, and so
  // writes those too.
  const Orva::ErrorStatus first = pass(false);
  if (first != 0) return first;
  pass(true);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::updateFormCuts() {
  const Orva::ErrorStatus solved = solveBar(true, false);
  // A declined warning is reported as 353, the same status as for a definition without formwork
  // cuts.
  if (isSolveWarning(solved) && defPrompt(this, solved, false) != 1) return 353;
  if (!formworkCutIds || formworkCutIds->isEmpty()) return 353;
  for (const OdDbObjectId& id : *formworkCutIds) {
    OdDbObjectPtr cut;
    const OdResult res = id.openObject(cut, OdDb::kForRead);
    // The first cut that cannot be opened ends the loop with its status; the cuts before it have
    // been told already.
    if (res != eOk) return res;
    // A cut may derive from either of two unrelated bases, each with its own notifyChange, so both
    // are tried. No data goes along here, unlike in resolveDefinition.
    if (YlTzObject* linked = dynamic_cast<YlTzObject*>(cut.get())) linked->notifyChange(this, nullptr);
    else if (YlTzEntity* entity = dynamic_cast<YlTzEntity*>(cut.get())) entity->notifyChange(this, nullptr);
  }
  return 0;
}

// ---- placement onto curves

void YlRcBarDefinition::setTransformMatrix(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis, double scale,
                                           OdGeMatrix3d& matrix) {
  // Maps the world axes onto the given ones, with the world origin going to the given origin.
  const OdGeMatrix3d align = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                         OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, origin, xAxis,
                                                         yAxis, zAxis);
  // The scaling stands on the right and so acts first, about the bar's own origin; the placement
  // follows unscaled. With a total factor of 2, parallel axes and origin (10,0,0), the bar point
  // (3,0,0) lands at (16,0,0).
  matrix = align * OdGeMatrix3d::scaling(scale * UnitScaleFactor(true), OdGePoint3d::kOrigin);
}

namespace {

// The shared walk of both forms: the vertices are moved on a copy in drawing coordinates, and only a walk
// that reaches its end writes them back.
template <class CurveAt>
Orva::ErrorStatus moveFreeVertices(YlRcBarDefinition* d, const OdGeMatrix3d& m, int curveCount, CurveAt curveAt) {
  // The curves are in drawing coordinates, so the copy is transformed to them. A curve that cannot
  // be read returns below with the definition untouched.
  YlRcBarVertexArray work(*d->vertices);
  const int n = work.length();
  for (int j = 0; j < n; ++j) work.getAt(j)->point.transformBy(m);
  int i = 0;
  // Vertex 0 has no vertex before it to give the line.
  for (int j = 1; j < n && curveCount > 0; ++j) {
    // Only vertices marked as free segments move by themselves, and each of them uses the curve
    // with the current number i.
    if (!work.getAt(j)->freeSegment) continue;
    OdGePoint3dArray points;
    const Orva::ErrorStatus s = curveAt(i, points);
    if (s != 0) return s;
    // The vertex before may already have been shifted by an earlier round, so the line is taken
    // from the current state of the copy.
    const OdGePoint3d before = work.getAt(j - 1)->point, vertex = work.getAt(j)->point;
    bool found = false;
    OdGePoint3d nearest;
    double best = 0.0;
    // Written as k + 1 < size because the size is unsigned: for an empty array, size - 1 would
    // wrap to a huge number.
    for (unsigned k = 0; k + 1 < points.size(); ++k) {
      OdGePoint3d at;
      if (!lineMeetsSegment2d(before, vertex, points[k], points[k + 1], at)) continue;
      const double dist = std::hypot(at.x - vertex.x, at.y - vertex.y);
      // The hit nearest to the vertex wins. With the vertex at x 5 on a line along X and hits at 4
      // and 8, the distances are 1 and 3, so it moves to 4.
      if (!found || dist < best) {
        found = true;
        best = dist;
        nearest = at;
      }
    }
    if (found) {
      const OdGeVector3d shift(nearest.x - vertex.x, nearest.y - vertex.y, 0.0);
      // All later vertices move by the same shift, so the rest of the bar keeps its shape and only
      // the segment ending at j changes length.
      for (int k = j; k < n; ++k) work.getAt(k)->point += shift;
    }
    // A curve is used up even when the line misses it, and the last one serves all remaining free
    // segments: with two curves, three free segments take 0, 1 and 1.
    if (i + 1 < curveCount) ++i;
  }
  OdGeMatrix3d back;
  SafeInverse(back, m, OdGeTol(1e-10, 1e-10));
  // The points go back into the definition's own coordinates, and the solve after it brings the
  // derived geometry in line with them. This also runs when no curves are given.
  for (int j = 0; j < n; ++j) d->vertices->getAt(j)->point = work.getAt(j)->point.transformBy(back);
  d->solveBar(true, false);
  return 0;
}

}  // namespace

Orva::ErrorStatus YlRcBarDefinition::changeBarGeometry(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                                       const OdGeVector3d& yAxis, const OdGeVector3d& zAxis,
                                                       double scale, const OdArray<OdDbObjectId>& curves) {
  OdGeMatrix3d m;
  setTransformMatrix(origin, xAxis, yAxis, zAxis, scale, m);
  // The curves are opened one at a time as the walk reaches them, so a bad id beyond the last free
  // segment is never noticed.
  return moveFreeVertices(this, m, static_cast<int>(curves.size()),
                          [&](int i, OdGePoint3dArray& points) { return curvePoints(curves[i], points); });
}

Orva::ErrorStatus YlRcBarDefinition::changeBarGeometry(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                                       const OdGeVector3d& yAxis, const OdGeVector3d& zAxis,
                                                       double scale, const OdArray<OdGeLineSeg3d*>& segments) {
  OdGeMatrix3d m;
  setTransformMatrix(origin, xAxis, yAxis, zAxis, scale, m);
  return moveFreeVertices(this, m, static_cast<int>(segments.size()), [&](int i, OdGePoint3dArray& points) {
    // A null segment ends the walk with 5 before anything is written back. The returns name the
    // type so that the lambda has a single return type.
    if (!segments[i]) return Orva::ErrorStatus(5);
    points.append(segments[i]->startPoint());
    points.append(segments[i]->endPoint());
    return Orva::ErrorStatus(0);
  });
}
