// EXTRUDE: closed curves and regions into solids by a height, along the line of two points, or along a
// path, with a taper angle. One transaction over all profiles: a kit error undoes the whole run.
#include <cmath>

#include "Db3dPolyline.h"
#include "Db3dSolid.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbVertex.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"
#include "SolidCommon.h"
#include "sds.h"

using namespace solidcmd;

namespace {
// The largest taper accepted: just below a right angle.
constexpr double kMaxTaper = 1.570796326794722;

OdGePoint3d ucsOf(const OdGePoint3d& world) {
  OdGePoint3d p = world;
  p.transformBy(OvUcsToWcsTransform().inverse());
  return p;
}

OdGePoint3d lastPoint() {
  OdGePoint3d p;
  ovedGetVar(u"LASTPOINT", p);
  return p;
}

// The empty box the extents are united into.
OdGeExtents3d emptyBox() { return OdGeExtents3d(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20)); }

// The centre of a region: the middle of the extents of its exploded parts.
// Where the region's pieces give no box: the centroid of its area in a frame of its plane.
bool regionCentroid(const OdDbEntity* entity, OdGePoint3d& centre) {
  OdDbRegionPtr region = OdDbRegion::cast(entity);
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (region.isNull() || region->getPlane(plane, planarity) != eOk) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  if (x.isZeroLength() || y.isZeroLength()) return false;
  x.normalize();
  y = plane.normal().crossProduct(x).normalize();
  double perimeter, area, moments[2], product, principal[2], radii[2];
  OdGePoint2d centroid, low, high;
  OdGeVector2d axes[2];
  if (region->getAreaProp(origin, x, y, perimeter, area, centroid, moments, product, principal, axes, radii, low,
                          high) != eOk)
    return false;
  centre = origin + x * centroid.x + y * centroid.y;
  return true;
}

bool regionCentre(const OdDbEntity* region, OdGePoint3d& centre) {
  OdRxObjectPtrArray parts;
  if (region->explode(parts) != eOk || parts.empty()) return regionCentroid(region, centre);
  OdGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  for (const OdRxObjectPtr& part : parts) {
    OdDbEntityPtr e = OdDbEntity::cast(part);
    OdGeExtents3d ext;
    if (e.isNull() || e->getGeomExtents(ext) != eOk) continue;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], ext.minPoint()[k]);
      hi[k] = std::max(hi[k], ext.maxPoint()[k]);
    }
  }
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z || (hi - lo).length() >= 1e15) return regionCentroid(region, centre);
  centre = lo + (hi - lo) / 2.0;
  return true;
}

OvString formatted(uint32_t id, const OdChar* text, const std::u16string& value) {
  OvString prompt;
  prompt.format(solidText(id, text).c_str(), value.c_str());
  return prompt;
}
}  // namespace

ExtrudeCommand::~ExtrudeCommand() {
  m_context.release();
  m_selection.release();
  m_path.release();
}

int32_t ExtrudeCommand::selectProfiles() {
  ovSetKeywords(nullptr);
  selectObjects(solidText(4461, u"\nSelect entities: "), nullptr,
                u"ELLIPSE,ARC,CIRCLE,POLYLINE,LINE,LWPOLYLINE,SPLINE,REGION", m_selection);
  return !m_selection.isNull() && m_selection->numEntities() > 0 ? kNorm : kError;
}

bool ExtrudeCommand::computeBasePoint() {
  m_hasBasePoint = false;
  if (m_selection.isNull() || m_selection->numEntities() != 1) return false;
  OdDbEntityPtr entity = OdDbEntity::cast(idsOf(m_selection.get()).front().openObject());
  if (entity.isNull()) return false;
  OdGePoint3d centre;
  bool found = false;
  if (entity->isKindOf(OdDbRegion::desc())) {
    found = regionCentre(entity, centre);
  } else if (OdDbCurvePtr curve = OdDbCurve::cast(entity); !curve.isNull()) {
    if (curve->isClosed()) {
      if (OdDbCirclePtr circle = OdDbCircle::cast(curve); !circle.isNull()) {
        centre = circle->center(), found = true;
      } else if (OdDbEllipsePtr ellipse = OdDbEllipse::cast(curve); !ellipse.isNull()) {
        centre = ellipse->center(), found = true;
      } else if (OdDbPolylinePtr pline = OdDbPolyline::cast(curve); !pline.isNull()) {
        const unsigned n = pline->numVerts();
        OdGeVector3d sum;
        for (unsigned i = 0; i < n; ++i) {
          OdGePoint3d p;
          pline->getPointAt(i, p);
          sum += p.asVector();
        }
        if (n) centre = OdGePoint3d::kOrigin + sum / double(n), found = true;
      } else if (OdDb3dPolylinePtr poly = OdDb3dPolyline::cast(curve); !poly.isNull()) {
        OdGeVector3d sum;
        int n = 0;
        for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
          OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(it->objectId().openObject());
          if (v.isNull()) continue;
          sum += v->position().asVector();
          ++n;
        }
        centre = OdGePoint3d::kOrigin + (n ? sum / double(n) : sum), found = true;
      }
    } else {
      double s = 0, e = 0;
      found = curve->getStartParam(s) == eOk && curve->getEndParam(e) == eOk &&
              curve->getPointAtParam((s + e) / 2, centre) == eOk;
    }
  }
  if (found) m_basePoint = centre;
  m_hasBasePoint = found;
  return found;
}

int32_t ExtrudeCommand::promptTaperAngle() {
  IOrvaServicesManager* services = getServicesManagerInterface(m_context.get());
  if (!services || !getIOManagerInterface(m_context.get())) return kError;
  const OvString prompt = formatted(4518, u"\nSpecify angle of taper for extrusion <%s>: ",
                                    services->angleToString(m_taperAngle, -1, -1));
  for (;;) {
    ovSetKeywords(nullptr);
    double angle = m_taperAngle;
    const int32_t rc = ovedGetOrient(nullptr, prompt.c_str(), angle);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
    if (rc == kNone) return kNorm;
    if (rc != kNorm) throw OdEdCancel();
    if (angle > kMaxTaper || angle < -kMaxTaper) {
      ovPrintError(solidText(4523, u"\nAngle must be greater than -90 degrees and less than 90 degrees.").c_str());
      continue;
    }
    m_taperAngle = angle;
    return kNorm;
  }
}

int32_t ExtrudeCommand::selectPath() {
  const OvString prompt = solidText(4516, u"\nSelect extrusion path or [Taper angle]: ");
  ovSetKeywords(solidText(4517, u"Taper_angle|Taper ~_Taper").c_str());
  for (;;) {
    OvEdSelectionSetPtr pick = OvEdSelectionSet::createObject(m_selection->database());
    const int32_t rc = selectObjects(prompt, u"#", nullptr, pick);
    if (rc == kNone || rc == kError) throw OdEdCancel();
    if (rc == kCancel) return kCancel;
    if (rc == kKeyword) {
      if (promptTaperAngle() == kError) throw OdEdCancel();
      continue;
    }
    if (pick.isNull() || pick->numEntities() == 0) continue;
    OdDbCurvePtr curve = OdDbCurve::cast(idsOf(pick.get()).front().openObject());
    if (!curve.isNull()) {
      m_path = curve;
      return kNorm;
    }
    ovPrintError(solidText(4515, u"\nCannot extrude along this path. Please pick again.").c_str());
  }
}

int32_t ExtrudeCommand::promptDirection() {
  ovSetKeywords(nullptr);
  OdGePoint3d start, end;
  int32_t rc = ovedGetPoint(nullptr, solidText(4519, u"\nSpecify start point of direction: ").c_str(), start);
  if (rc == kCancel) return kCancel;
  if (rc != kNorm) throw OdEdCancel();
  for (;;) {
    end = start;
    rc = ovedGetPoint(&start, solidText(4520, u"\nSpecify end point of direction: ").c_str(), end);
    if (rc == kCancel) return kCancel;
    if (rc != kNorm) throw OdEdCancel();
    if (!end.isEqualTo(start)) break;
    ovPrintError(solidText(4521, u"\nPoints are coincident. Please pick again.").c_str());
  }
  // The prompt answers in the UCS; the path is world geometry.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(toWorld(start));
  line->setEndPoint(toWorld(end));
  m_path = line;
  return kNorm;
}

int32_t ExtrudeCommand::promptHeight() {
  IOrvaServicesManager* services = getServicesManagerInterface(m_context.get());
  if (!services) return kError;
  const OvString prompt =
      formatted(4511, u"\nSpecify height of extrusion or [Direction/Path/Taper angle] <%s>: ",
                services->realToString(m_height, -1, -1));
  const OvString keywords = solidText(4512, u"Direction Path Taper_angle|Taper ~_Direction ~_Path ~_Taper");
  computeBasePoint();
  m_basePointUcs = ucsOf(m_basePoint);
  bool tapered = false;
  for (;;) {
    ovSetKeywords(keywords.c_str());
    m_lastPointBefore = lastPoint();
    const sds_point base = {m_basePointUcs.x, m_basePointUcs.y, m_basePointUcs.z};
    double height = m_height;
    const int32_t rc = ovedGetDist(m_hasBasePoint && !tapered ? base : nullptr, prompt.c_str(), &height);
    ovSetKeywords(nullptr);
    if (rc == kNorm || rc == kNone) {
      if (rc == kNorm) m_height = height;
      m_lastPointAfter = lastPoint();
      return kNorm;
    }
    if (rc == kCancel) return kCancel;
    if (rc != kKeyword) throw OdEdCancel();
    const std::u16string word = keywordAnswer();
    if (word == u"PATH") return selectPath();
    if (word == u"DIRECTION") return promptDirection();
    // A cancelled taper prompt keeps the angle and asks the height again; only a missing interface ends
    // the command there.
    if (promptTaperAngle() == kError) throw OdEdCancel();
    tapered = true;
  }
}

void ExtrudeCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_selection = OvEdSelectionSet::createObject(database);
  m_path.release();
  // The context and the selection belong to this run's drawing: neither is held past the run.
  struct EndOfRun {
    ExtrudeCommand& c;
    ~EndOfRun() {
      c.m_path.release();
      c.m_selection.release();
      c.m_context.release();
    }
  } endOfRun{*this};
  if (selectProfiles() != kNorm) throw OdEdCancel();
  const int32_t asked = promptHeight();
  if (asked == kCancel) return;
  if (asked != kNorm) throw OdEdCancel();
  int32_t delobj = 0;
  ovedGetVar(u"DELOBJ", delobj, database);

  const std::vector<OdDbObjectId> ids = idsOf(m_selection.get());
  // Only a point picked for the height in this run, away from the base point, says on which side.
  const bool picked = m_hasBasePoint && !m_lastPointAfter.isEqualTo(m_lastPointBefore) &&
                      !m_lastPointAfter.isEqualTo(m_basePointUcs);
  int failures = 0;
  {
    BatchFrame frame(ids.size());
    database->startTransaction();
    try {
      for (size_t i = 0; i < ids.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(ids[i].openObject(OdDb::kForWrite));
        if (entity.isNull()) throw OdError_NotThatKindOfClass(ids[i].openObject()->isA(), OdDbEntity::desc());
        OdDbRegionPtr region = OdDbRegion::cast(entity);
        if (region.isNull()) {
          OdRxObjectPtrArray curves, regions, used;
          curves.push_back(entity);
          if (OdDbRegion::createFromCurves(curves, regions, used) != eOk || regions.empty()) {
            ++failures;
            continue;
          }
          region = OdDbRegion::cast(regions[0]);
        }
        if (!enclosesArea(region)) {
          ++failures;
          continue;
        }
        OdGeVector3d normal;
        region->getNormal(normal);
        if (picked) {
          const OdGeVector3d d = m_lastPointAfter - m_basePointUcs;
          OdGePoint3d view(0, 0, 1);
          if (IOrvaSysvarManager* vars = getSysvarManagerInterface(m_context.get())) vars->getPoint3d(u"VIEWDIR", view);
          const OdGeVector3d v = view.asVector();
          OdGeVector3d n = normal;
          n.transformBy(OvUcsToWcsTransform().inverse());
          const OdGeVector3d p = n.orthoProject(v);
          if (p.length() > 1e-11 && p.dotProduct(d.orthoProject(v)) < 0) normal = -normal;
        }
        OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
        solid->setDatabaseDefaults(database);
        OdResult made;
        if (!m_path.isNull()) {
          OdGePlane plane;
          OdDb::Planarity planarity;
          OdGePoint3d start, end;
          if (region->getPlane(plane, planarity) == eOk && m_path->getStartPoint(start) == eOk &&
              m_path->getEndPoint(end) == eOk) {
            const OdGePoint3d nearer = plane.distanceTo(start) < plane.distanceTo(end) ? start : end;
            OdGeVector3d t;
            const OdGeVector3d planeNormal = plane.normal();
            if (m_path->getFirstDeriv(nearer, t) == eOk &&
                t.crossProduct(planeNormal).crossProduct(t).isParallelTo(planeNormal)) {
              ovPrintError(
                  solidText(4509, u"\nPath curve is coplanar with or tangent to the plane of the profile curve.")
                      .c_str());
              ++failures;
              continue;
            }
          }
          made = solid->extrudeAlongPath(region, m_path, m_taperAngle);
        } else {
          made = solid->extrude(region, m_height, m_taperAngle);
          if (made == eOk && picked) {
            double volume = 0, moments[3], products[3], principal[3], gyration[3];
            OdGePoint3d centroid;
            OdGeVector3d axes[3];
            OdGeExtents3d extents = emptyBox();
            if (solid->getMassProp(volume, centroid, moments, products, principal, axes, gyration, extents) == eOk &&
                (centroid - m_basePoint).dotProduct(normal) < 0)
              solid->extrude(region, -m_height, m_taperAngle);
          }
        }
        if (made != eOk) {
          ++failures;
          continue;
        }
        ovCommitToDB(solid.get(), database);
        if (delobj != 0) {
          entity->erase(true);
          entity->downgradeOpen();
        }
        frame.step(i);
      }
      database->endTransaction();
    } catch (const OdError&) {
      database->abortTransaction();
    }
  }
  m_path.release();
  if (failures > 0) {
    OvString report;
    report.format(solidText(4522, u"\nUnable to extrude %d curve(s)").c_str(), failures);
    ovPrintError(report.c_str());
  }
}
