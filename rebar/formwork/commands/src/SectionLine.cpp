// GetPoints: the section line the user lays across the current element for a new cut: two points, points
// added and picked away again, the element's temporary cut made along the line, and the depth dragged.
#include <cmath>
#include <cstdio>

#include "DepthJig.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "Ge/GeMatrix3d.h"
#include "LayerLocks.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "UnitsAndInputs.h"
#include "YlShPoint.h"

namespace Formwork {

namespace {

// Prompts ask for the leading newline so that they start on a fresh command line; keyword lists
// and layer names are fetched without it, as it would become part of the word.
OdString dbText(int id, bool newline) {
  char16_t buffer[512] = {};
  DbText(id, buffer, 512);
  return newline ? OdString(u"\n") + OdString(buffer) : OdString(buffer);
}

// The false flag converts p as a point, so the UCS origin counts; ucsZ and ucsX pass true to
// convert a direction, which only turns.
OdGePoint3d toWorld(const sds_point p) {
  sds_point w = {p[0], p[1], p[2]};
  ovdbUcs2Wcs(p, w, false);
  return OdGePoint3d(w[0], w[1], w[2]);
}

OdGeVector3d ucsZ() {
  sds_point z = {0, 0, 1}, w = {0, 0, 1};
  ovdbUcs2Wcs(z, w, true);
  return OdGeVector3d(w[0], w[1], w[2]);
}

OdGeVector3d ucsX() {
  sds_point x = {1, 0, 0}, w = {1, 0, 0};
  ovdbUcs2Wcs(x, w, true);
  return OdGeVector3d(w[0], w[1], w[2]);
}

// The index of the typed keyword in the blank-separated list of the text; -1 when it is none of them.
int keywordIndex(int listId) {
  // Reads the word that the last input call left behind, so call it straight after RTKWORD and
  // with the same list id that was given to sds_initget.
  char16_t input[512] = {};
  if (sds_getinput(input, 512) != RTNORM) return -1;
  return IndexOfKeyword(dbText(listId, false).c_str(), input);
}

struct Input {
  FormworkElementData* record;
  IdList visible;       // the element and the cuts of the reference type
  IdList points;        // temporary points
  unsigned m = 0;       // points made by the intersection step
  OdDbObjectId reference;
  // True only for a cut that MakeCutForView made during this run; eraseMadeReference then removes
  // it, while a cut the element already had stays.
  bool referenceMade = false;
  OdGePoint3d first, second;
};

// Picks the cut that the temporary one refers to and collects what stays visible. By type, the cut
// lying lowest along its own normal wins and a tie goes to the later one: with normals up and
// origins at heights 0, 300 and -300, the first is taken, the second passed over and the third
// taken. The reference stays null when nothing matches.
void findReference(Input& in) {
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  in.visible.append(CurrentElement());
  // Bits 4 to 7 of cutTypes hold the reference type: 0x11 gives 1. The value 8 means that the cut
  // is looked up by its name instead.
  const uint32_t r = (static_cast<uint32_t>(in.record->cutTypes) >> 4) & 0xF;
  const int type = CutTypeOfBit(r);
  OdGePoint3d refOrigin;
  for (OdUInt32 i = 0; i < element.object()->lengthCut(); ++i) {
    const OdDbObjectId id = (*element.object())[i];
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk || cut.object()->getType() != type) continue;
    if (r != 8) {
      in.visible.append(id);
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      cut.object()->getCoordSystem(o, x, y, z);
      // The offset from the best cut so far, measured along this cut's normal; it points against z
      // when this cut lies lower.
      const OdGeVector3d along = z.isZeroLength() ? OdGeVector3d() : z * (o - refOrigin).dotProduct(z.normal());
      if (in.reference.isNull() || along.isZeroLength() || !along.isCodirectionalTo(z)) {
        in.reference = id;
        refOrigin = o;
      }
    } else if (cut.object()->getName() && OdString(cut.object()->getName()) == OdString(in.record->referenceCutName)) {
      in.reference = id;
      in.visible.append(id);
    }
  }
}

// The temporary cut along the line, drawn in the direction of the UCS X axis; false when it is not made.
bool makeTempCut(Input& in) {
  GlobalStruct& g = Global();
  const OdDbObjectId elementId = CurrentElement();
  OdDbObjectId layer;
  // The layer has to be unlocked before the element is opened for write. The inner block closes
  // the element and the cut again before the layer is locked at the end.
  UnlockEntityLayer(elementId, layer);
  bool made = false;
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() == eOk) {
      const OdGeVector3d line = in.second - in.first;
      const double a = ucsX().angleTo(line, ucsZ());
      OdDbObjectId reference = in.reference;
      Orva::ErrorStatus res = 0;
      try {
        // The ends are swapped when the line runs against the UCS X axis, so both drawing
        // directions give the same cut. From (1100,200) to (-100,200) the angle is pi and the ends
        // are swapped. Straight up, at pi/2, they are kept; straight down, at 3pi/2, they are
        // swapped, so a vertical line also has one direction.
        res = a > OdaPI / 2 && a <= 3 * OdaPI / 2 ? element.object()->makeTempCut(reference, in.second, in.first)
                                                  : element.object()->makeTempCut(reference, in.first, in.second);
      } catch (...) {
        sds_alert(u"Exception in 'YlRcFormwork::makeTempCut'");
        // Any value other than 0 skips the steps on the new cut, and control still reaches the
        // relocking of the layer.
        res = 5;
      }
      if (res == 0) {
        OdDbObjectId tempId;
        element.object()->getTempCut(tempId);
        PvReoDbObjectPointer<YlRcFormworkCut> cut(tempId, OdDb::kForWrite);
        if (cut.openStatus() == eOk) {
          cut.object()->setColorIndex(static_cast<OdUInt16>(in.record->tempCutColour));
          const OdDbObjectId cutLayer = PrepareConcreteLayer(dbText(5205, false).c_str(), 0, 0);
          if (!cutLayer.isNull()) cut.object()->setLayer(cutLayer);
          // The cut's frame goes into the shared state, where askDepth takes cutNormal as its
          // fallback direction.
          cut.object()->getCoordSystem(g.cutOrigin, g.cutXAxis, g.cutYAxis, g.cutNormal);
          g.tempCutMade = true;
          made = true;
        }
      }
    }
  }
  if (!layer.isNull()) LockLayer(layer);
  return made;
}

// Drops each temporary point perpendicularly onto the upright plane through the first point and
// adds the result to the temporary cut. It reads the point entities, so it must run after
// makeTempCut and before sectionInput erases them.
void projectPoints(Input& in) {
  GlobalStruct& g = Global();
  const OdDbObjectId elementId = CurrentElement();
  OdDbObjectId layer;
  UnlockEntityLayer(elementId, layer);
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    // A zero direction, or one parallel to the UCS Z axis, cannot span a plane together with that
    // axis, so no points are added then.
    if (element.openStatus() == eOk && !g.lineDirection.isZeroLength() && !g.lineDirection.isParallelTo(ucsZ())) {
      const OdGePlane plane(in.first, g.lineDirection, ucsZ());
      for (const OdDbObjectId& id : in.points) {
        PvReoDbObjectPointer<YlShPoint> point(id, OdDb::kForRead);
        if (point.openStatus() != eOk) continue;
        const OdGePoint3d p = point.object()->position().orthoProject(plane);
        element.object()->appendLineToTempCut(p);
      }
    }
  }
  if (!layer.isNull()) LockLayer(layer);
}

// The depth dragged from the temporary cut: 1 answered (Enter gives 1), 0 otherwise.
int askDepth() {
  GlobalStruct& g = Global();
  double one = 1.0;
  char16_t shown[64] = {};
  UnitsAndInputs units;
  units.rozmerProNacteni(&one, shown, -1, 0);
  char16_t prompt[600] = {};
  const OdString format = dbText(5059, true);
  // The format has one text argument: the default depth.
  {
    // Each %s is replaced by the default depth and everything else is copied as it stands. At most
    // 599 characters are written, so the last zero of the cleared buffer always ends the text.
    const OdString f = format;
    size_t out = 0;
    for (int i = 0; i < f.getLength() && out + 1 < 600; ++i) {
      if (f[i] == u'%' && i + 1 < f.getLength() && f[i + 1] == u's') {
        for (size_t k = 0; shown[k] && out + 1 < 600; ++k) prompt[out++] = shown[k];
        ++i;
      } else {
        prompt[out++] = f[i];
      }
    }
  }
  sds_initget(6, nullptr);
  OdGePoint3d low, high;
  OdGeVector3d normal = g.cutNormal;
  {
    YlRcFormworkCutPtr cut = OpenTempCut();
    if (!cut.isNull()) {
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      cut->getCoordSystem(o, x, y, z);
      normal = z;
      OdGeMatrix3d toCut;
      // The extents are measured in the cut's own axes and their corners carried back to world
      // coordinates, so low and high are opposite corners of a box aligned with the cut, however
      // it is turned.
      toCut.setToAlignCoordSys(o, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                               OdGeVector3d::kZAxis);
      const OdGeExtents3d extents = ShapeExtents(cut.get(), toCut);
      if (extents.isValidExtents()) {
        // A matrix with a determinant this close to zero is not inverted but used as it is.
        const OdGeMatrix3d back = std::fabs(toCut.det()) < 1e-10 ? toCut : toCut.inverse();
        low = back * extents.minPoint();
        high = back * extents.maxPoint();
      }
    }
  }
  // Moves a point along the UCS Z axis onto the UCS XY plane, so that both corners handed to the
  // jig lie in the drawing plane.
  auto flatten = [](OdGePoint3d& p) {
    sds_point w = {p.x, p.y, p.z}, u = {0, 0, 0};
    ovdbWcs2Ucs(w, u, false);
    u[2] = 0;
    ovdbUcs2Wcs(u, w, false);
    p.set(w[0], w[1], w[2]);
  };
  flatten(low);
  flatten(high);
  DepthJig jig(low, high);
  // Enter takes the default depth.
  jig.setUserInputControls(OvEdJig::kNullResponseAccepted);
  OdGePoint3d picked;
  const int rc = DragCutDepth(jig, prompt, picked);
  if (rc == RTNORM) {
    const OdGeVector3d unit = normal.isZeroLength() ? normal : normal.normal();
    // Only the part of the drag along the normal counts, and a depth toward the normal is
    // negative. With low at y 200 and a normal along +Y, a pick at y 700 gives -500 and one at y
    // -300 gives 500.
    const OdGeVector3d v = unit * (picked - low).dotProduct(unit);
    g.cutDepth = !v.isZeroLength() && v.isCodirectionalTo(unit) ? -v.length() : v.length();
    return 1;
  }
  if (rc == RTNONE) {
    g.cutDepth = 1.0;
    return 1;
  }
  return 0;
}

void eraseMadeReference(Input& in) {
  if (!in.referenceMade) return;
  OdDbObjectPtr object;
  if (in.reference.openObject(object, OdDb::kForWrite) == eOk) object->erase(true);
}

// Runs the whole input: a reference cut is found or made, a state loop asks for the line and its
// points, and then the temporary cut is built and the depth asked. The answer is 1 only when
// askDepth returns 1; a cancelled loop leaves it 0. Both ends of the loop pass through the
// clean-up at the bottom, so leave the loop through its states and not by a return.
uint8_t sectionInput(FormworkElementData* record) {
  GlobalStruct& g = Global();
  Input in;
  in.record = record;
  findReference(in);
  if (!in.reference.isNull()) {
    {
      PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForWrite);
      if (element.openStatus() == eOk) element.object()->setActualCut(in.reference, kViewCut);
    }
    HideOtherEntities(in.visible);
  } else {
    OdDbObjectId made;
    // Returning here needs no clean-up, because nothing has been hidden or drawn by this function
    // yet.
    if (!FormworkHasCutEntities(CurrentElement()) || !MakeCutForView(*record, made)) return 0;
    in.reference = made;
    in.referenceMade = true;
  }
  enum State { kFirst, kSecond, kAdded, kPointMode, kPickMode, kFinish, kCancel } state = kFirst;
  while (state != kFinish && state != kCancel) {
    sds_point p = {0, 0, 0};
    switch (state) {
      case kFirst: {
        // The flags refuse a plain Enter, so the line's two ends must be given. The later point
        // prompts pass 2 and accept Enter, which finishes the input.
        sds_initget(3, nullptr);
        if (sds_getpoint(nullptr, dbText(5001, true).c_str(), p) != RTNORM) {
          state = kCancel;
          break;
        }
        // A snapped point may have a height; clearing it puts the line's end on the UCS XY plane.
        p[2] = 0;
        in.first = toWorld(p);
        state = kSecond;
        break;
      }
      case kSecond: {
        sds_initget(3, dbText(2, false).c_str());
        sds_point base = {0, 0, 0};
        const sds_point from = {in.first.x, in.first.y, in.first.z};
        // sds_getpoint expects its base point in UCS coordinates, while the first point is stored
        // in world coordinates.
        ovdbWcs2Ucs(from, base, false);
        const int32_t rc = sds_getpoint(base, dbText(5002, true).c_str(), p);
        if (rc == RTNORM) {
          p[2] = 0;
          const OdGePoint3d second = toWorld(p);
          // A line without length has no direction. The state stays kSecond, so the second point
          // is asked again.
          if (second.isEqualTo(in.first)) break;
          in.second = second;
          OdDbObjectId line;
          int count = 0;
          if (AppendTempLine(in.first, in.second, line)) IntersectLineWithCuts(line, in.points, count, in.visible);
          // With fewer than two crossings, the section's end points are used in place of those
          // found by intersection.
          if (in.points.size() < 2 && FormworkHasCutEntities(CurrentElement())) {
            EraseEntities(in.points);
            GetSectionEndPoints(in.first, in.second, in.points);
          }
          // Marks how many points came from the line itself; points that the user adds are
          // appended after them.
          in.m = in.points.size();
          state = kAdded;
        } else if (rc == RTKWORD) {
          if (keywordIndex(2) == 0) state = kFirst;
        } else {
          state = kCancel;
        }
        break;
      }
      case kAdded:
      case kPointMode: {
        // Both states ask for a point but differ in prompt and keywords. The first keyword goes
        // back to the second point after the line is laid, and switches to picking points away
        // once one has been added.
        const bool added = state == kAdded;
        sds_initget(2, dbText(added ? 2 : 3, false).c_str());
        const int32_t rc = sds_getpoint(nullptr, dbText(added ? 5003 : 5004, true).c_str(), p);
        if (rc == RTNORM) {
          OdDbObjectId id;
          if (AppendTempPoint(toWorld(p), id)) in.points.append(id);
          state = kPointMode;
        } else if (rc == RTKWORD) {
          const int k = keywordIndex(added ? 2 : 3);
          if (k == 0 && added) {
            // The crossings belong to the line being given up, so they go along with any points
            // added since.
            EraseEntities(in.points);
            in.points.clear();
            in.m = 0;
            state = kSecond;
          } else if (k == 0) {
            state = kPickMode;
          }
        } else if (rc == RTNONE) {
          state = kFinish;
        } else if (rc == RTCAN) {
          state = kCancel;
        }
        break;
      }
      case kPickMode: {
        sds_initget(0, dbText(5, false).c_str());
        sds_name picked = {0, 0};
        const int32_t rc = sds_entsel(dbText(5005, true).c_str(), picked, p);
        if (rc == RTNORM) {
          RemovePickedEntity(picked, in.points, in.m);
          // Once no more points are left than the line itself gave, there is nothing added to
          // pick: with m at 2, going from three points to two returns to kAdded.
          if (in.points.size() <= in.m) state = kAdded;
        } else if (rc == RTKWORD) {
          if (keywordIndex(5) == 0) state = kPointMode;
        } else if (rc == RTNONE || rc == RTERROR) {
          state = kFinish;
        } else if (rc == RTCAN) {
          state = kCancel;
        }
        break;
      }
      default:
        break;
    }
  }
  uint8_t answer = 0;
  ovPrintf(u"\n");
  if (state == kFinish) {
    EraseEntities(OwnedList(g.tempEntities));
    g.tempEntities->clear();
    const bool made = makeTempCut(in);
    // The reference that was made can go only now, since makeTempCut has just used it.
    eraseMadeReference(in);
    if (made) {
      projectPoints(in);
      g.pickedPoint = in.first;
    }
    answer = static_cast<uint8_t>(askDepth());
  } else {
    eraseMadeReference(in);
  }
  // Set after a cancel too, so the caller's record agrees with the shared state either way.
  record->fromSolids = g.fromSolids ? 1 : 0;
  EraseEntities(in.points);
  ShowHiddenEntities();
  ovedUpdateDisplay();
  return answer;
}

}  // namespace

// Compares whole words without regard to case, and runs of blanks count as one separator: "end" in
// "Back  End" gives 1, while "B" gives -1. An empty answer also gives -1, and the first of two
// equal words wins.
int IndexOfKeyword(const char16_t* keywords, const char16_t* answer) {
  if (!keywords || !answer) return -1;
  const OdString wanted(answer);
  int index = 0;
  const char16_t* p = keywords;
  while (*p) {
    while (*p == u' ') ++p;
    if (!*p) break;
    const char16_t* start = p;
    while (*p && *p != u' ') ++p;
    if (OdString(start, static_cast<int>(p - start)).iCompare(wanted) == 0) return index;
    ++index;
  }
  return -1;
}

}  // namespace Formwork

// The C entry point: a null record gives 0, and no exception gets past it to the caller.
extern "C" uint8_t GetPoints(FormworkElementData* record) {
  if (!record) return 0;
  try {
    return Formwork::sectionInput(record);
  } catch (...) {
    // An exception skips the clean-up in sectionInput, so the entities it hid are shown again
    // here; otherwise they would stay hidden in the user's drawing.
    Formwork::ShowHiddenEntities();
    return 0;
  }
}
