// SLICE: 3D solids cut by a plane or a surface inside one transaction; a solid the cut misses rolls back
// the run.
#include <algorithm>
#include <cmath>

#include "Db3dSolid.h"
#include "DbSurface.h"
#include "OvEdServices.h"
#include "SectionPlanes.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

SliceCommand::~SliceCommand() { m_context.release(); }

int32_t SliceCommand::askSlicePlaneByZAxis(OdGePlane& plane) { return askPlaneByZAxisPoints(false, plane); }
int32_t SliceCommand::askSlicePlaneXY(OdGePlane& plane) { return askUcsPlane(m_context.get(), 0, false, plane); }
int32_t SliceCommand::askSlicePlaneYZ(OdGePlane& plane) { return askUcsPlane(m_context.get(), 1, false, plane); }
int32_t SliceCommand::askSlicePlaneZX(OdGePlane& plane) { return askUcsPlane(m_context.get(), 2, false, plane); }
int32_t SliceCommand::askSlicePlaneBy3Points(const OdGePoint3d& first, OdGePlane& plane) {
  return askPlaneByThreePoints(first, false, plane);
}

int32_t SliceCommand::askSurface(OdDbSurfacePtr& surface, bool& surfaceMode) {
  const OvString prompt = solidText(4656, u"\nSelect a surface: ");
  OvEdSelectionSetPtr pick;
  for (;;) {
    ovSetKeywords(nullptr);
    pick = OvEdSelectionSet::createObject(m_context.isNull() ? nullptr : m_context->database());
    const int32_t rc = selectObjects(prompt, u"#", u"AcDbSurface", pick);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
    if (!pick.isNull() && pick->numEntities() > 0) break;
  }
  OdDbObjectPtr object = idsOf(pick.get()).front().openObject();
  if (OdDbEntity::cast(object).isNull())
    throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDbEntity::desc());
  surfaceMode = true;
  surface = OdDbSurface::cast(object);
  if (surface.isNull()) throw OdError_NotThatKindOfClass(object->isA(), OdDbSurface::desc());
  return kNorm;
}

namespace {
// Whether the side point lies on the side of the surface where the solid's part is: a thin bar from the
// part's centroid to the point must not cross the surface (made a thin solid). False with `failed` set
// when the part cannot be measured or the bar or the thin solid cannot be made.
bool barClearOfSurface(const OdDb3dSolid* part, const OdDbSurface* surface, const OdGePoint3d& sidePoint,
                       bool& failed) {
  failed = true;
  // The centroid, not the middle of the extents: a part cut off on a slant has the middle of its extents
  // on the cut. Twice the volume over the area is the part's thickness (a plate's, a beam's depth, at any
  // tilt): no more than a convex part's width, so its centroid lies a quarter of it or more from a plane.
  double volume = 0.0, area = 0.0, mom[3], prod[3], prin[3], gyr[3];
  OdGePoint3d c;
  OdGeVector3d axes[3];
  OdGeExtents3d ext;
  if (part->getMassProp(volume, c, mom, prod, prin, axes, gyr, ext) != eOk || part->getArea(area) != eOk)
    return false;
  const double thickness = 2.0 * volume / area;
  if (!(thickness > 0.0) || !std::isfinite(thickness) || !std::isfinite(c.x + c.y + c.z)) return false;
  // The bar's width and the surface's thickness: a thousandth of that, so that with the slab's reach to
  // both sides they stay inside the part (from its diagonal they swallowed a long thin part's centre) and a
  // point near the cut is still told; at least five times the kernel's resolution of 1e-7 (the edges'
  // tolerance grows with an enlarged part), at most a twentieth of the thickness. A part thinner than 1 is
  // asked about at unit thickness (only enlarged: the kernel's resolution is a fixed length), about
  // the centroid, so that a part far from the origin keeps its digits.
  const double k = thickness < 1.0 ? 1.0 / thickness : 1.0;
  const double thin = std::min(std::max(1e-3 * thickness, 5e-7), 0.05 * thickness) * k;
  const OdGeMatrix3d toQuestion = OdGeMatrix3d::scaling(k) * OdGeMatrix3d::translation(-c.asVector());
  const OdGeVector3d v = (sidePoint - c) * k;
  // A point at the centroid gives no bar (and no direction to turn one into).
  if (v.isZeroLength()) return false;
  const OdGeVector3d u = v.normal(), w = v.perpVector().normal();
  OdDb3dSolidPtr bar = OdDb3dSolid::createObject();
  if (bar->createBox(v.length(), thin, thin) != eOk) return false;
  // The kit's box is centred on the origin: its middle goes halfway along, so that it spans the way from
  // the centroid to the point.
  OdGeMatrix3d align;
  align.setToAlignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                           OdGePoint3d::kOrigin + v * 0.5, u, w, u.crossProduct(w));
  if (bar->transformBy(align) != eOk) return false;
  OdDbSurfacePtr moved = OdDbSurface::cast(surface->clone());
  if (moved.isNull() || moved->transformBy(toQuestion) != eOk) return false;
  OdDb3dSolidPtr slab;
  if (moved->thicken(thin, true, slab) != eOk || slab.isNull()) return false;
  failed = false;
  bool crosses = true;
  OdDb3dSolidPtr common;
  return slab->checkInterference(bar, false, crosses, common) == eOk && !crosses;
}
}  // namespace

bool SliceCommand::isOnNegativeSide(const OdGePlane& plane, const OdGePoint3d& point) {
  const OdGeVector3d d = (point - plane.closestPointTo(point)).normal();
  return !plane.normal().isCodirectionalTo(d);
}

int32_t SliceCommand::askKeptSide(const OdGePlane& plane, OdGePoint3d& sidePoint, bool& bothSides, bool surfaceMode) {
  for (;;) {
    ovSetKeywords(solidText(4655, u"Both ~_Both").c_str());
    OdGePoint3d point;
    bothSides = false;
    const int32_t rc =
        ovedGetPoint(nullptr, solidText(4654, u"\nSpecify a point on desired side or [keep Both sides] <Both>: ").c_str(),
                     point);
    std::u16string word;
    if (rc == kKeyword) word = keywordAnswer();
    ovSetKeywords(nullptr);
    if (rc == kNone || (rc == kKeyword && word == u"BOTH")) {
      bothSides = true;
      return rc;
    }
    if (rc == kNorm) {
      // The prompt answers in the UCS; the plane is in the world.
      sidePoint = toWorld(point);
      if (surfaceMode || !plane.isOn(sidePoint)) return kNorm;
      ovPrintError(solidText(4657, u"\nThe point should not be on the slicing plane.").c_str());
      continue;
    }
    if (rc == kCancel) return kCancel;
    raiseOnError(rc);
    return rc;
  }
}

void SliceCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  struct EndOfRun {
    SliceCommand& c;
    ~EndOfRun() { c.m_context.release(); }
  } endOfRun{*this};
  OvEdSelectionSetPtr selection = OvEdSelectionSet::createObject(database);
  if (selectObjectsToCut(solidText(4651, u"\nSelect objects to slice: "), selection) != kNorm) return;
  int32_t rc;

  OdGePlane plane;
  OdDbSurfacePtr surface;
  bool surfaceMode = false;
  OdGePoint3d first;
  ovSetKeywords(solidText(4653, u"planar_Object|Object Surface Zaxis View XY YZ ZX 3points ~_Object ~_Surface ~_Zaxis "
                                u"~_View ~_XY ~_YZ ~_ZX ~_3points")
                    .c_str());
  rc = ovedGetPoint(nullptr,
                    solidText(4652, u"\nSpecify start point of slicing plane or [planar "
                                    u"Object/Surface/Zaxis/View/XY/YZ/ZX/3points] <3points>: ")
                        .c_str(),
                    first);
  std::u16string word;
  if (rc == kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == kNone || (rc == kKeyword && word == u"3POINTS")) {
    ovSetKeywords(nullptr);
    rc = ovedGetPoint(nullptr, solidText(4671, u"\nSpecify first point on plane: ").c_str(), first);
    if (rc == kCancel) return;
    if (rc != kNorm) throw OdError(eInvalidInput);
    rc = askSlicePlaneBy3Points(first, plane);
  } else if (rc == kNorm) {
    rc = askSlicePlaneBy3Points(first, plane);
  } else if (rc == kKeyword) {
    if (word == u"OBJECT") rc = askPlaneByObject(context, plane);
    else if (word == u"SURFACE") rc = askSurface(surface, surfaceMode);
    else if (word == u"ZAXIS") rc = askSlicePlaneByZAxis(plane);
    else if (word == u"VIEW") rc = askPlaneByView(context, plane);
    else if (word == u"XY") rc = askSlicePlaneXY(plane);
    else if (word == u"YZ") rc = askSlicePlaneYZ(plane);
    else rc = askSlicePlaneZX(plane);
  } else if (rc == kCancel) {
    return;
  } else {
    throw OdError(eInvalidInput);
  }
  if (rc == kError) throw OdEdCancel();
  if (rc == kCancel) return;

  OdGePoint3d sidePoint;
  bool bothSides = false;
  if (askKeptSide(plane, sidePoint, bothSides, surfaceMode) == kCancel) return;

  BatchFrame frame(0);
  PvCommonUtils::startUndoRecording(database);
  database->startTransaction();
  bool abort = false;
  try {
    for (const OdDbObjectId& id : idsOf(selection.get())) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
      if (solid.isNull())
        throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDb3dSolid::desc());
      OdDb3dSolidPtr other;
      const OdResult sliced = surfaceMode ? solid->getSlice(surface.get(), true, other) : solid->getSlice(plane, true, other);
      if (sliced != eOk) continue;
      // A cut that misses leaves one of the two parts empty: the other one, or the solid's own when the
      // solid lies wholly on the normal's side.
      if (other.isNull() || solid->isNull()) {
        ovPrintError(solidText(4663, u"\nSectioning plane does not intersect the selected solid.").c_str());
        abort = true;
        continue;
      }
      bool keepOwnPart = false;
      if (!bothSides) {
        if (surfaceMode) {
          bool failed = false;
          keepOwnPart = barClearOfSurface(solid, surface, sidePoint, failed);
          if (failed) {
            // Which part is on the point's side is not known: both stay, as for Both, so no volume is lost,
            // and the user is told that the point did not choose.
            ovPrintError(solidText(4744, u"\nThe point's side could not be told: both parts are kept.").c_str());
            ovCommitToDB(other.get(), database);
            continue;
          }
        } else {
          keepOwnPart = isOnNegativeSide(plane, sidePoint);
        }
      }
      if (bothSides) {
        ovCommitToDB(other.get(), database);
      } else if (!keepOwnPart) {
        // The point is on the other part's side: that part is kept, the solid's own part goes.
        ovCommitToDB(other.get(), database);
        solid->erase(true);
      }
    }
  } catch (const OdError&) {
    abort = true;
  }
  if (abort) database->abortTransaction();
  else database->endTransaction();
}
