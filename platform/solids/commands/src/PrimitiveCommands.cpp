// The primitive commands: BOX, CONE, CYLINDER, DISH, DOME, PYRAMID, SPHERE, TORUS and WEDGE. Each asks
// its first point on the command line, drags the rest with its jig and adds one solid (or body).
#include <cmath>

#include "Db3dSolid.h"
#include "DbBody.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidCommandClasses.h"
#include "SolidJigs.h"
#include "sds.h"

namespace {
// Tolerance below which a box side or a dome or dish radius counts as zero; the ellipse axis check
// uses it too. SPHERE and TORUS compare their radii with plain 0 instead.
constexpr double kZero = 1e-11;

// The fallback is loaded before the read, and the result code of the read is not looked at.
OdGeVector3d readVector(const OdChar* name, const OdGeVector3d& fallback) {
  OdGeVector3d v = fallback;
  ovedGetVar(name, v);
  return v;
}

// UCS to world. Z is derived as X cross Y and not read from a variable, so the frame is
// right-handed by construction.
OdGeMatrix3d ucsMatrix() {
  OdGePoint3d origin;
  ovedGetVar(u"UCSORG", origin);
  const OdGeVector3d x = readVector(u"UCSXDIR", OdGeVector3d::kXAxis), y = readVector(u"UCSYDIR", OdGeVector3d::kYAxis);
  OdGeMatrix3d m;
  m.setCoordSystem(origin, x, y, x.crossProduct(y));
  return m;
}

// The final false asks for a point conversion, so the UCS origin is applied; a direction would
// have to leave it out.
OdGePoint3d ucsToWorld(const OdGePoint3d& p) {
  sds_point in = {p.x, p.y, p.z}, out;
  ovdbUcs2Wcs(in, out, false);
  return OdGePoint3d(out[0], out[1], out[2]);
}

// Signed distance of a world point from the UCS XY plane, found by taking the point back into the
// UCS. The jigs get it as their elevation.
double ucsElevation(const OdGePoint3d& world) {
  OdGePoint3d u = world;
  u.transformBy(OvUcsToWcsTransform().inverse());
  return u.z;
}

// The solid has the database's defaults but is not in the drawing yet. Callers build its geometry
// first and call ovCommitToDB last, so returning early after a failed create adds nothing.
OdDb3dSolidPtr newSolid(OdDbDatabase* database) {
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setDatabaseDefaults(database);
  return solid;
}

// The placement turned: X and Y exchanged, Z reversed, the origin kept.
OdGeMatrix3d turned(const OdGeMatrix3d& m) {
  // Exchanging X and Y alone would mirror the frame, so Z becomes Y cross X, the reverse of the
  // old Z. With X (1,0,0) and Y (0,1,0) the result is X (0,1,0), Y (1,0,0), Z (0,0,-1). A caller
  // with unequal sides must exchange its length and width as well.
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  OdGeMatrix3d t;
  t.setCoordSystem(o, y, x, y.crossProduct(x));
  return t;
}

// The kit centres a box or wedge on the origin; the commands place one with a corner there.
OdGeMatrix3d cornerAtOrigin(double x, double y, double z) {
  // Half of each size is added: a 4 by 2 by 6 box moves by (2,1,3) and then fills 0 to 4, 0 to 2
  // and 0 to 6. The sizes must be the positive ones the solid was built with.
  return OdGeMatrix3d::translation(OdGeVector3d(x / 2, y / 2, z / 2));
}

// A frustum along the axis through its base centre, of the height given (a negative height lies on the
// other side of the base, as the preview showed it).
OdGeMatrix3d frustumPlacement(const OdGePoint3d& base, const OdGeVector3d& x, const OdGeVector3d& y,
                              const OdGeVector3d& axis, double height) {
  OdGeMatrix3d m;
  // The frustum is built centred, so its origin goes halfway up. For height -10 the origin lies 5
  // below the base and Z points down, which brings the wide end, at local z -5, back onto the
  // base. Y is negated along with the axis to keep the frame right-handed. The solid itself must
  // be built with the absolute height.
  if (height >= 0) m.setCoordSystem(base + axis * (height / 2), x, y, axis);
  else m.setCoordSystem(base + axis * (height / 2), x, -y, -axis);
  return m;
}
// The first prompt of BOX and WEDGE: the first corner, or with the keyword Center the centre (centre set).
// False when the command ends quietly. BOX asks the centre again on Enter and cancels on an error; WEDGE
// takes neither (OdError 5).
bool askCornerOrCentre(bool box, OdGePoint3d& point, bool& centre) {
  // Cleared at the start, so the caller can rely on the flag whichever way the function returns.
  centre = false;
  for (;;) {
    ovSetKeywords(box ? solidText(4014, u"Center ~_Center").c_str() : solidText(4274, u"Center ~_Center").c_str());
    const int32_t rc = ovedGetPoint(nullptr,
                                    box ? solidText(4011, u"\nSpecify first corner of [Center]: ").c_str()
                                        : solidText(4271, u"\nSpecify first corner of [Center]: ").c_str(),
                                    point);
    if (rc == RTNORM) return true;
    // Enter at the first prompt repeats it for both commands; the difference between BOX and WEDGE
    // on Enter starts at the centre prompt.
    if (rc == RTNONE) continue;
    if (rc == RTCAN) return false;
    if (rc == RTERROR && box) throw OdEdCancel();
    // Past this line the answer can only be the keyword. An RTERROR from WEDGE ends here as an
    // exception, while BOX has already left as a cancel.
    if (rc != RTKWORD) throw OdError(eInvalidInput);
    for (;;) {
      const int32_t c = ovedGetPoint(
          nullptr, box ? solidText(4012, u"\nSpecify center: ").c_str() : solidText(4272, u"\nSpecify center: ").c_str(),
          point);
      if (c == RTNORM) break;
      if (c == RTNONE && box) continue;
      if (c == RTCAN) return false;
      throw OdError(eInvalidInput);
    }
    // Set after a centre has really been given, so a cancelled centre prompt leaves it false.
    centre = true;
    return true;
  }
}

// The placement of a radius-only shape about a centre given in the UCS: its origin the centre in world
// coordinates, its axes those of the UCS; the cone jig set up about it.
OdGeMatrix3d placeRadiusJig(ConeJig& jig, const OdGePoint3d& ucsCentre) {
  // Set before the callers drag the jig. DISH, DOME and TORUS read m_radius from it afterwards and
  // take the position from the returned placement.
  jig.m_radiusOnly = true;
  const OdGePoint3d world = ucsToWorld(ucsCentre);
  const OdGeVector3d x = readVector(u"UCSXDIR", OdGeVector3d::kXAxis), y = readVector(u"UCSYDIR", OdGeVector3d::kYAxis);
  OdGeMatrix3d placement;
  placement.setCoordSystem(world, x, y, x.crossProduct(y));
  // The normal comes from the placement's own Z axis, so the circle that is dragged and the solid
  // built later share one plane.
  jig.setCentre(world, placement.getCsZAxis().normal());
  return placement;
}
}  // namespace

// ---- BOX

void BoxCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  ovSetKeywords(nullptr);
  BoxJig jig(database);
  AskPointCursor cursor;
  OdGePoint3d first;
  bool centre = false;
  if (!askCornerOrCentre(true, first, centre)) return;
  // The mode is set before setBasePoint and dragBase, so the jig already knows that the point is a
  // centre. A retry sets it in the same order.
  if (centre) jig.m_mode = 1;
  // Read once and shared by the first jig, the retries and the orientation tests below, so they
  // agree on what counts as up.
  const OdGeMatrix3d ucs = ucsMatrix();
  jig.setBasePoint(first, ucs);
  OdGePoint3d lastPoint;
  // Remembered so that a retry can put it back: the failed drag may have moved LASTPOINT, and
  // relative input has to start from the same place again.
  ovedGetVar(u"LASTPOINT", lastPoint);
  // Suspended for the whole of the dragging, retries included, and restored once after the loop,
  // before any return that depends on the status.
  jig.m_orthoSaver.suspend();
  int32_t status = jig.dragBase();
  // Runs while a drag succeeds but leaves a side within 1e-11 of zero. A length of 0 is reported
  // ahead of a width of 0 when both are.
  while (status == 0 && (std::fabs(jig.m_length) <= kZero || std::fabs(jig.m_width) <= kZero)) {
    ovPrintf(u"%s", std::fabs(jig.m_length) <= kZero ? solidText(4025, u"\nBox of zero length is not permitted").c_str()
                                                      : solidText(4024, u"\nBox of zero width is not permitted").c_str());
    // Each retry drags a fresh jig from the same first point, so nothing of the failed base
    // remains in it. Its results are then copied into the first jig, which the rest of the command
    // reads.
    BoxJig retry(database);
    retry.m_orthoSaver = jig.m_orthoSaver;
    // The starting mode is rebuilt from m_centred, because m_mode by now holds the outcome of the
    // drag.
    retry.m_mode = jig.m_centred ? 1 : 0;
    retry.setBasePoint(first, ucs);
    ovedSetVar(u"LASTPOINT", lastPoint);
    status = retry.dragBase();
    // Leaves before the results are copied. The status stays -4, so the check after the loop ends
    // the command without a solid.
    if (status == -4) break;
    const std::vector<OdGePoint3d> corners = retry.baseCorners();
    jig.takeResults(retry.m_mode, retry.m_sign, retry.m_current, retry.m_raw, retry.m_length, retry.m_width,
                    retry.m_cubeSize, corners.data());
  }
  jig.m_orthoSaver.restore();
  // Both 0 and 1 carry a usable base; any other status ends the command quietly.
  if (status != 0 && status != 1) return;
  OdGeMatrix3d placement = jig.placement();
  const OdGeVector3d ucsZ = ucs.getCsZAxis().normal();
  OdGePoint3d o;
  OdGeVector3d px, py, pz;
  placement.getCoordSystem(o, px, py, pz);
  OdDb3dSolidPtr solid = newSolid(database);
  double lx = 0, ly = 0, lz = 0;
  const int32_t mode = jig.m_mode;
  // A cube: one size serves all three sides, so turning the placement needs no exchange of length
  // and width. The sign of m_cubeSize decides the side of the base, and its absolute value the
  // size.
  if (mode == 2 || mode == 7) {
    lx = ly = lz = std::fabs(jig.m_cubeSize);
    if (!pz.isCodirectionalTo(ucsZ) || jig.m_cubeSize < 0) placement = turned(placement);
  } else if (mode == 6) {
    // A negative m_sign turns the placement, which exchanges X and Y, so length and width change
    // places to keep the same footprint. Here m_cubeSize is the height.
    if (jig.m_sign < 0) {
      lx = jig.m_width, ly = jig.m_length, lz = jig.m_cubeSize;
      placement = turned(placement);
    } else {
      lx = jig.m_length, ly = jig.m_width, lz = jig.m_cubeSize;
    }
  } else {
    // A box dragged below its base is built upwards on the base turned over, as the preview shows it.
    const double h = jig.m_height;
    // True when just one of two things holds: the placement's Z opposes the UCS Z, or the height
    // is negative. If both hold they cancel out and the frame is used as it is.
    const bool turn = pz.isCodirectionalTo(ucsZ) != (h >= 0);
    // For length 4, width 2 and height -3 on a frame that agrees with the UCS, the box is built 2
    // by 4 by 3. The turned frame has its X along the old Y and its Z downwards, so the footprint
    // is still 4 by 2 and the box hangs 3 below it.
    lx = turn ? jig.m_width : jig.m_length;
    ly = turn ? jig.m_length : jig.m_width;
    lz = std::fabs(h);
    if (turn) placement = turned(placement);
  }
  const OdResult made = solid->createBox(lx, ly, lz);
  if (made != eOk) return;
  // The right-hand matrix acts first: the corner goes to the origin while the box is still in its
  // own axes, then the placement carries it to the base.
  solid->transformBy(placement * cornerAtOrigin(lx, ly, lz));
  ovCommitToDB(solid.get(), database);
}

// ---- CONE and CYLINDER

namespace {
// Selects more than the wording. In the elliptical form a cone leaves a cancelled request by
// throwing OdEdCancel, which runRound catches, while a cylinder returns quietly.
enum class RoundKind { Cone, Cylinder };

// The elliptical base: the centre and the first axis (UCS), validated as the Part's messages say.
bool askEllipse(RoundKind kind, OdGePoint3d& centre, OdGeVector3d& firstAxis) {
  const bool cone = kind == RoundKind::Cone;
  // Picks the message number by shape; the fallback text is the same for both.
  auto t = [&](uint32_t coneId, uint32_t cylId, const OdChar* text) { return solidText(cone ? coneId : cylId, text); };
  // A point against the other one: refused when equal or on a line perpendicular to the UCS plane.
  auto accepted = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    // Tested first, since the next check normalises the difference and a zero vector has no
    // direction.
    if (a.isEqualTo(b)) {
      ovPrintError(t(4215, 4096, u"\nInput of zero length axis is not permitted.").c_str());
      return false;
    }
    // Both points are in UCS coordinates, so z is the part along the UCS normal. From (1,2,0) to
    // (1,2,5) the unit direction is (0,0,1), and the pair is refused.
    if (std::fabs(std::fabs((a - b).normal().z) - 1.0) <= kZero) {
      ovPrintError(t(4226, 4097, u"\nThe perpendicular axis to the UCS plane is not permitted.").c_str());
      return false;
    }
    return true;
  };
  // Repeats until the point passes the check against its base. Enter and keyword answers ask
  // again; on cancel the cone throws and the cylinder returns RTCAN to its caller.
  auto ask = [&](const OdGePoint3d* base, const OvString& prompt, OdGePoint3d& p) -> int32_t {
    for (;;) {
      int32_t rc = ovedGetPoint(base, prompt.c_str(), p);
      if (rc == RTCAN) {
        if (cone) throw OdEdCancel();
        return rc;
      }
      if (rc == RTERROR && cone) throw OdEdCancel();
      if (rc != RTNORM && rc != RTERROR && rc != RTNONE) continue;
      if (rc == RTNONE) continue;
      if (!base || accepted(p, *base)) return RTNORM;
    }
  };
  ovSetKeywords(t(4225, 4090, u"Center ~_Center").c_str());
  OdGePoint3d first;
  const int32_t rc = ovedGetPoint(nullptr, t(4217, 4098, u"\nCenter/<First end of ellipse axis>: ").c_str(), first);
  if (rc == RTCAN) {
    if (cone) throw OdEdCancel();
    return false;
  }
  if (rc == RTKWORD) {
    const int32_t c = ovedGetPoint(nullptr, t(4218, 4099, u"\nCenter of ellipse: ").c_str(), centre);
    if (c == RTCAN || (c == RTERROR && !cone)) return false;
    if (c == RTERROR) throw OdEdCancel();
    OdGePoint3d end;
    if (ask(&centre, t(4219, 4100, u"\nEndpoint of axis: "), end) != RTNORM) return false;
    // A cylinder's axis is flattened to the elevation of the centre; a cone keeps the slope of the
    // picked points.
    if (!cone) end.z = centre.z;
    firstAxis = end - centre;
  } else if (rc == RTNORM) {
    OdGePoint3d second;
    if (ask(&first, t(4220, 4101, u"\nSecond end of ellipse axis>: "), second) != RTNORM) return false;
    // The centre is the middle of the two ends and the axis passed on is half the picked length.
    // From (0,0,0) to (6,0,2) the centre is (3,0,1); the cone's axis is (3,0,1), the cylinder's
    // (3,0,0) after flattening.
    centre = first + (second - first) / 2;
    OdGePoint3d end = first;
    if (!cone) end.z = centre.z;
    firstAxis = (centre - end);
  } else {
    centre = OdGePoint3d::kOrigin;
    firstAxis = OdGeVector3d::kIdentity;
  }
  return true;
}

void runEllipticalForm(RoundKind kind, OdDbDatabase* database) {
  const bool cone = kind == RoundKind::Cone;
  OdGePoint3d centre;
  OdGeVector3d firstAxis;
  if (!askEllipse(kind, centre, firstAxis)) return;
  // Both jigs are driven through their common base type, so everything after the choice is shared
  // by cone and cylinder.
  std::unique_ptr<EllipticalJig> jig;
  if (cone) jig.reset(new ConeEllipticalJig(database));
  else jig.reset(new PvCylinderEllipticalJig(database));
  const OdGeMatrix3d ucs = ucsMatrix();
  // The axis is converted as two points and subtracted afterwards. The UCS origin drops out in the
  // difference, which leaves a pure world direction.
  OdGePoint3d wc = centre, we = centre + firstAxis;
  wc.transformBy(ucs);
  we.transformBy(ucs);
  jig->m_normal = ucs.getCsZAxis().normal();
  // The centre is still in UCS coordinates here, so its z is the elevation directly.
  jig->setElevation(centre.z);
  jig->m_centre = wc;
  jig->m_firstAxis = we - wc;
  const int32_t status = jig->drag();
  if (status != 0) {
    // Caught in runRound, which aborts the cone's transaction.
    if (cone) throw OdEdCancel();
    return;
  }
  const OdGeVector3d other = jig->m_otherAxis, first = jig->m_firstAxis;
  const double h = jig->m_height;
  OdDb3dSolidPtr solid = newSolid(database);
  // Top radius along X: 0 closes the frustum to a cone's point, the base radius keeps a cylinder
  // straight.
  const double top = cone ? 0.0 : other.length();
  OdGeMatrix3d placement;
  double height = std::fabs(h);
  if (jig->m_mode == 2) {
    // In mode 2 the cursor is the far end of the axis, so the height is its distance from the
    // centre, and the solid, being centred, is placed halfway along.
    OdGeVector3d axis = jig->m_cursor - wc;
    height = axis.length();
    const OdGePoint3d mid = wc + axis / 2;
    if (axis.length() > 0) axis = axis.normal();
    const OdGeVector3d y = axis.crossProduct(other).normal();
    placement.setCoordSystem(mid, axis.crossProduct(y), y, axis);
  } else {
    const OdGeVector3d d = other.crossProduct(first).normal();
    // X runs along the second axis and Y along the first, the order in which createFrustum gets
    // their lengths. The signed height goes in here and its absolute value into the solid.
    placement = frustumPlacement(wc, other.normal(), first.normal(), d, h);
  }
  if (solid->createFrustum(height, other.length(), first.length(), top) != eOk) return;
  solid->transformBy(placement);
  ovCommitToDB(solid.get(), database);
}

void runCircularForm(RoundKind kind, const OdGePoint3d& ucsCentre, OdDbDatabase* database) {
  const bool cone = kind == RoundKind::Cone;
  const OdGeVector3d x = readVector(u"UCSXDIR", OdGeVector3d::kXAxis), y = readVector(u"UCSYDIR", OdGeVector3d::kYAxis);
  const OdGeVector3d n = x.crossProduct(y).normal();
  OdGePoint3d centre = ucsCentre;
  // Either way the centre goes from the UCS to the world; the jigs and the placement below work in
  // world coordinates.
  if (cone) centre = ucsToWorld(ucsCentre);
  else centre.transformBy(ucsMatrix());
  double radius = 0, height = 0;
  int32_t mode = 0, status = 0;
  OdGePoint3d last;
  if (cone) {
    ConeJig jig(database);
    jig.m_centre = centre;
    jig.m_circle->setCenter(centre);
    jig.m_circle->setNormal(n);
    jig.setElevation(ucsElevation(centre));
    jig.m_keywords = solidText(4202, u"Diameter ~_Diameter");
    jig.m_prompt = solidText(4203, u"\nDiameter/<Radius of base>: ");
    jig.m_diameterPrompt = solidText(4206, u"\nDiameter of base: ");
    status = jig.drag();
    radius = jig.m_radius, height = jig.m_height, mode = jig.m_mode, last = jig.m_lastPoint;
    // These two end the command quietly, and runRound then closes its transaction normally with
    // nothing added. Any other failure throws and makes it abort.
    if (status == -6 || status == -1) return;
    if (status != 0) throw OdEdCancel();
  } else {
    PvCylinderJig jig(database);
    jig.m_centre = centre;
    jig.m_bottom->setCenter(centre);
    jig.m_top->setCenter(centre);
    jig.m_bottom->setNormal(n);
    jig.m_top->setNormal(n);
    jig.setElevation(ucsElevation(centre));
    jig.m_keywords = solidText(4082, u"Diameter ~_Diameter");
    jig.m_prompt = solidText(4083, u"\nDiameter/<Radius of cylinder>: ");
    jig.m_diameterPrompt = solidText(4087, u"\nDiameter of cylinder: ");
    status = jig.drag();
    // The end point comes from m_cursor here and from m_lastPoint for the cone; below, both are
    // used as the same value.
    radius = jig.m_radius, height = jig.m_height, mode = jig.m_mode, last = jig.m_cursor;
    if (status != 0) return;
  }
  OdDb3dSolidPtr solid = newSolid(database);
  OdGeMatrix3d placement;
  if (mode == 3) {
    OdGeVector3d axis = last - centre;
    // A typed height along the picked direction: the solid is as long as the height.
    if (axis.length() > 0) axis = axis.normal() * std::fabs(height);
    const OdGePoint3d mid = centre + axis / 2;
    // Scaled for the middle point above, now reduced to a unit vector for the frame. The length
    // tests keep a zero axis from being normalised.
    if (axis.length() > 0) axis = axis.normal();
    // A helper that is never committed. Its start point supplies a direction at right angles to
    // the axis, however the axis is tilted, which serves as X.
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(centre);
    circle->setNormal(axis.length() > 0 ? axis : n);
    circle->setRadius(radius);
    OdGePoint3d s;
    circle->getStartPoint(s);
    const OdGeVector3d px = (centre - s).normal();
    placement.setCoordSystem(mid, px, axis.crossProduct(px).normal(), axis);
  } else {
    // The height keeps its sign, which chooses the side of the base.
    placement = frustumPlacement(centre, x.normal(), y.normal(), n, height);
  }
  if (solid->createFrustum(std::fabs(height), radius, radius, cone ? 0.0 : radius) != eOk) return;
  if (!cone) {
    // Done for cylinders alone: the current colour is set on the solid, provided the variable can
    // be read.
    OdCmColor color;
    if (ovedGetVar(u"CECOLOR", color, database) == RTNORM) solid->setColor(color);
  }
  solid->transformBy(placement);
  ovCommitToDB(solid.get(), database);
}

void runRound(RoundKind kind, OdDbDatabase* database) {
  const bool cone = kind == RoundKind::Cone;
  AskPointCursor cursor;
  ovSetKeywords(cone ? solidText(4207, u"Elliptical ~_Elliptical").c_str()
                     : solidText(4088, u"Elliptical ~_Elliptical").c_str());
  // The origin is the default shown in the prompt. The value is a UCS point until runCircularForm
  // converts it.
  OdGePoint3d centre = OdGePoint3d::kOrigin;
  const int32_t rc = ovedGetPoint(
      nullptr,
      cone ? solidText(4208, u"\nElliptical/<Center of base of cone> <0,0,0>: ").c_str()
           : solidText(4089, u"\nElliptical/<Center of base of cylinder> <0,0,0>: ").c_str(),
      centre);
  if (rc == RTCAN || rc == RTERROR) return;
  if (!cone) {
    if (rc == RTKWORD) runEllipticalForm(kind, database);
    else runCircularForm(kind, centre, database);
    return;
  }
  // The cone's changes are one transaction; whatever escapes the form leaves the drawing as it was.
  database->startTransaction();
  try {
    if (rc == RTKWORD) runEllipticalForm(kind, database);
    else runCircularForm(kind, centre, database);
    database->endTransaction();
  } catch (...) {
    // The exception stops here, so a cancelled or failed cone ends the command without an error to
    // the caller. Exceptions from the cylinder branch above are not caught.
    database->abortTransaction();
  }
}
}  // namespace

void ConeCommand::run(OdDbCommandContext*, OdDbDatabase* database) { runRound(RoundKind::Cone, database); }
void CylinderCommand::run(OdDbCommandContext*, OdDbDatabase* database) { runRound(RoundKind::Cylinder, database); }

// ---- DISH and DOME

namespace {
void runHalfSphere(bool dome, OdDbDatabase* database) {
  AskPointCursor cursor;
  const OdChar* context = dome ? kSolidContext : kMeshContext;
  ovSetKeywords(nullptr);
  OdGePoint3d centre;
  const int32_t rc = ovedGetPoint(nullptr,
                                  dome ? solidText(4401, u"\nCenter of dome: ").c_str()
                                       : solidText(4071, u"\nCenter of dish: ", kMeshContext).c_str(),
                                  centre);
  if (rc == RTCAN) return;
  // Enter is refused as well, since this prompt offers no default.
  if (rc != RTNORM) throw OdError(eInvalidInput);
  ConeJig jig(database);
  const OdGeMatrix3d placement = placeRadiusJig(jig, centre);
  jig.m_keywords = solidText(dome ? 4402 : 4072, u"Diameter ~_Diameter", context);
  jig.m_prompt = dome ? solidText(4403, u"\nDiameter/<Radius of dome>: ")
                      : solidText(4073, u"\nDiameter/<Radius of dish>: ", kMeshContext);
  jig.m_diameterPrompt = dome ? solidText(4404, u"\nDiameter of dome: ")
                              : solidText(4074, u"\nDiameter of dish: ", kMeshContext);
  // The same jig is dragged again after a zero radius, so its centre, prompts and keywords stay in
  // force.
  for (;;) {
    const int32_t status = jig.drag();
    if (status == -4) return;
    if (status != 0) throw OdEdCancel();
    if (std::fabs(jig.m_radius) > kZero) break;
    ovPrintError(solidText(4004, u"Value must be positive and nonzero.", kMeshContext).c_str());
  }
  OdDbBodyPtr body = OdDbBody::createObject();
  body->setDatabaseDefaults(database);
  // The body is built through a protocol extension. A null one is turned into an error code, so it
  // fails along with a non-zero result from dome or dish, before anything reaches the drawing.
  OvDbBodyPEPtr pe = OvDbBodyPE::cast(body);
  const int32_t made = pe.isNull() ? int32_t(eNotApplicable)
                                   : dome ? pe->dome(body, jig.m_radius) : pe->dish(body, jig.m_radius);
  if (made != 0) throw OdError(static_cast<OdResult>(144));
  // The body was made without a position; the placement found before the drag takes it to the
  // centre and into the UCS axes.
  body->transformBy(placement);
  ovCommitToDB(body.get(), database);
}
}  // namespace

void DishCommand::run(OdDbCommandContext*, OdDbDatabase* database) { runHalfSphere(false, database); }
void DomeCommand::run(OdDbCommandContext*, OdDbDatabase* database) { runHalfSphere(true, database); }

// ---- PYRAMID

void PyramidCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  AskPointCursor cursor;
  // Used when PYRASIDES cannot be read.
  int32_t sides = 4;
  ovedGetVar(u"PYRASIDES", sides);
  OdString info;
  info.format(solidText(4371, u" %d sides  Circumscribed").c_str(), sides);
  // The manager may be null, so its messages are guarded; the prompts themselves do not depend on
  // it.
  if (io) io->printMessage(info.c_str());
  PyramidJig jig(database);
  jig.m_mode = 13;
  OdGePoint3d point;
  // Two ways out with a point: a break when the centre is given, or the flag cleared after Edge
  // has asked its own first point. Sides falls through and asks the first prompt again.
  for (bool asking = true; asking;) {
    ovSetKeywords(solidText(4374, u"Edge Sides ~_Edge ~_Sides").c_str());
    const int32_t rc =
        ovedGetPoint(nullptr, solidText(4373, u"\nSpecify center point of base or [Edge/Sides]: ").c_str(), point);
    if (rc == RTNORM) break;
    if (rc == RTNONE) continue;
    if (rc == RTCAN) return;
    if (rc != RTKWORD) throw OdEdCancel();
    OvString keyword;
    ovGetKeyword(keyword);
    if (keyword.iCompare(u"Edge") == 0) {
      ovSetKeywords(nullptr);
      const int32_t e = ovedGetPoint(nullptr, solidText(4372, u"\nFirst point for base of pyramid: ").c_str(), point);
      if (e == RTCAN) return;
      if (e != RTNORM) throw OdEdCancel();
      // Must be set before setBasePoint, which files the point as the start of an edge in mode 14
      // and as the centre otherwise.
      jig.m_mode = 14;
      asking = false;
    } else if (keyword.iCompare(u"Sides") == 0) {
      for (;;) {
        ovSetKeywords(nullptr);
        OdString prompt;
        prompt.format(solidText(4375, u"\nEnter number of sides <%d>: ").c_str(), sides);
        // Starts from the current count, so Enter keeps it; with 4 sides and Enter, the value 4
        // passes the test and is stored again.
        int32_t value = sides;
        const int32_t s = ovedGetInt(prompt.c_str(), value);
        if (s == RTCAN) return;
        if (s != RTNORM && s != RTNONE) throw OdEdCancel();
        // The same range to which setBasePoint limits its count. A value such as 2 or 33 gets the
        // message and the question is repeated.
        if (value >= 3 && value <= 32) {
          ovedSetVar(u"PYRASIDES", value);
          sides = value;
          break;
        }
        if (io) io->printMessage(solidText(4376, u"\nRequires an integer between 3 and 32.").c_str());
      }
    }
  }
  // Called after the loop, when both the mode and the number of sides are final.
  jig.setBasePoint(ucsToWorld(point), uint32_t(sides));
  const int32_t status = jig.drag();
  if (status == -4) return;
  if (status != 0 && status != -6) throw OdEdCancel();
  database->startTransaction();
  try {
    OdDb3dSolidPtr solid = newSolid(database);
    // The radius passed is the one to the corners; the jig's drag has converted a radius given to
    // the edges. A top radius of 0 makes the pyramid pointed.
    if (solid->createPyramid(std::fabs(jig.m_height), sides, jig.m_radius, 0.0) != eOk) {
      // The abort has to come before the throw, because the handler for OdEdCancel below merely
      // passes the exception on.
      database->abortTransaction();
      throw OdEdCancel();
    }
    // The kit puts a corner on +X; the jig's placement has an edge's middle there.
    solid->transformBy(jig.placement() * OdGeMatrix3d::rotation(-3.141592653589793 / sides, OdGeVector3d::kZAxis));
    ovCommitToDB(solid.get(), database);
    database->endTransaction();
  } catch (const OdEdCancel&) {
    throw;
  } catch (...) {
    // Other exceptions leave the drawing unchanged and reach the caller as a plain cancel.
    database->abortTransaction();
    throw OdEdCancel();
  }
}

// ---- SPHERE and TORUS

void SphereCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  AskPointCursor cursor;
  ovSetKeywords(nullptr);
  OdGePoint3d centre;
  const int32_t rc = ovedGetPoint(nullptr, solidText(4001, u"\nCenter of sphere: ", kMeshContext).c_str(), centre);
  if (rc == RTCAN) return;
  if (rc != RTNORM) throw OdError(eInvalidInput);
  const OdGeVector3d x = readVector(u"UCSXDIR", OdGeVector3d::kXAxis), y = readVector(u"UCSYDIR", OdGeVector3d::kYAxis);
  SphereJig jig(database);
  const OdGePoint3d world = ucsToWorld(centre);
  jig.m_centre = world;
  jig.m_circle->setCenter(world);
  jig.m_circle->setNormal(x.crossProduct(y).normal());
  // Worked out from the world point, so the jig's elevation and its centre describe the same
  // position.
  jig.setElevation(ucsElevation(world));
  jig.m_keywords = solidText(4002, u"Diameter ~_Diameter", kMeshContext);
  jig.m_prompt = solidText(4003, u"\nDiameter/<Radius of sphere>: ", kMeshContext);
  jig.m_diameterPrompt = solidText(4005, u"\nDiameter of sphere: ", kMeshContext);
  // Refused input prints its message and drags the same jig again; the loop is left by a positive
  // radius or a quiet end.
  for (;;) {
    const int32_t status = jig.dragRadius();
    if (status == -4 || status == -1) return;
    if (status == -10) {
      ovPrintError(solidText(4742, u"Enter a distance, pick two points, or choose an option").c_str());
      continue;
    }
    if (status != 0) {
      ovPrintError(solidText(4743, u"Invalid input. Please try again:").c_str());
      continue;
    }
    if (jig.m_radius <= 0) {
      ovPrintError(solidText(4004, u"Value must be positive and nonzero.", kMeshContext).c_str());
      continue;
    }
    break;
  }
  OdDb3dSolidPtr solid = newSolid(database);
  if (solid->createSphere(jig.m_radius) != eOk) return;
  // A move is enough: a sphere looks the same in any orientation, so the UCS axes matter for the
  // preview circle but not here.
  solid->transformBy(OdGeMatrix3d::translation(world - OdGePoint3d::kOrigin));
  ovCommitToDB(solid.get(), database);
}

void TorusCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  AskPointCursor cursor;
  // The default shown in the prompt. Any answer but RTCAN goes on with whatever this point then
  // holds.
  OdGePoint3d centre = OdGePoint3d::kOrigin;
  ovSetKeywords(nullptr);
  if (ovedGetPoint(nullptr, solidText(4051, u"\nCenter of whole torus <0,0,0>: ", kMeshContext).c_str(), centre) ==
      RTCAN)
    return;
  const OvString message = solidText(4057, u"Value must be positive and nonzero.", kMeshContext);
  ConeJig jig(database);
  const OdGeMatrix3d placement = placeRadiusJig(jig, centre);
  // Kept in a variable because the jig and the later tube prompt offer the same keyword.
  const OvString diameter = solidText(4052, u"Diameter ~_Diameter", kMeshContext);
  jig.m_keywords = diameter;
  jig.m_prompt = solidText(4053, u"\nDiameter/<Radius of whole torus>: ", kMeshContext);
  jig.m_diameterPrompt = solidText(4054, u"\nDiameter of whole torus: ", kMeshContext);
  for (;;) {
    const int32_t status = jig.drag();
    if (status == -4) return;
    if (status != 0) throw OdEdCancel();
    if (jig.m_radius > 0) break;
    ovPrintError(message.c_str());
  }
  const double major = jig.m_radius;
  double minor = 0.0;
  for (bool done = false; !done;) {
    // Set again on each pass: the diameter question below clears the keywords.
    ovSetKeywords(diameter.c_str());
    const int32_t rc = ovedGetDist(nullptr, solidText(4055, u"\nDiameter/<Radius of body of torus>: ", kMeshContext).c_str(), &minor);
    if (rc == RTCAN) return;
    if (rc == RTERROR) throw OdEdCancel();
    if (rc == RTKWORD) {
      for (;;) {
        ovSetKeywords(nullptr);
        double d = 0.0;
        const int32_t k = ovedGetDist(nullptr, solidText(4056, u"\nDiameter of body of torus: ", kMeshContext).c_str(), &d);
        if (k == RTCAN) return;
        if (k == RTERROR) throw OdEdCancel();
        if (k == RTNORM && d > 0) {
          // A diameter of 3 gives a tube radius of 1.5. Setting done ends the outer loop at the
          // continue that follows, past the check of a directly entered radius.
          minor = d * 0.5;
          done = true;
          break;
        }
        ovPrintError(message.c_str());
      }
      continue;
    }
    // An Enter with nothing entered leaves 0 here, so it gets the message and the prompt again, as
    // a negative value does.
    if (minor > 0) done = true;
    else ovPrintError(message.c_str());
  }
  OdDb3dSolidPtr solid = newSolid(database);
  // The kit refuses a tube as wide as the whole torus or wider: nothing is added then.
  if (solid->createTorus(major, minor) != eOk) {
    ovPrintError(solidText(4058, u"\nThe radius of the tube must be smaller than the radius of the torus.").c_str());
    return;
  }
  solid->transformBy(placement);
  ovCommitToDB(solid.get(), database);
}

// ---- WEDGE

void WedgeCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  ovSetKeywords(nullptr);
  WedgeJig jig(database);
  AskPointCursor cursor;
  OdGePoint3d point;
  bool centre = false;
  if (!askCornerOrCentre(false, point, centre)) return;
  if (centre) jig.m_mode = 1;
  const OdGeMatrix3d M = OvUcsToWcsTransform();
  OdGePoint3d world = point;
  // The wedge's jig takes its base point in world coordinates, whereas the box's jig is handed the
  // UCS point together with the matrix.
  world.transformBy(M);
  jig.setBasePoint(world);
  const int32_t status = jig.dragBase();
  if (status != 0 && status != 1) return;
  OdDb3dSolidPtr solid = newSolid(database);
  const OdDb3dPolylinePtr base = jig.basePolyline();
  OdGePoint3dArray c = base->points();
  // The code below reads corners up to c[3], so fewer than four cannot be placed.
  if (c.size() < 4) throw OdError(eInvalidIndex);
  const int32_t mode = jig.m_mode;
  double L = jig.m_length, W = jig.m_width, H = jig.m_height;
  // In mode 2 a single size stands for length, width and height, sign included.
  if (mode == 2) L = W = H = jig.m_cubeSize;
  // The kit's wedge is centred on the origin; its high side at -X. A negative height is built upwards and
  // turned over about the base's X axis, so that it hangs below the base as the preview shows it.
  const bool below = H < 0;
  const double lx = std::fabs(L), ly = std::fabs(W), lz = std::fabs(H);
  if (solid->createWedge(lx, ly, lz) != eOk) return;
  OdGeMatrix3d local = cornerAtOrigin(lx, ly, lz);
  // Applied after the shift to the corner: with a height of 5 the solid goes from z 0 to 5 to z -5
  // to 0, while its footprint and the X direction of its slope stay as they are.
  if (below) local = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis)) * local;
  solid->transformBy(M * local);
  OdGeMatrix3d R, T;
  if (mode == 5 || mode == 6 || mode == 7) {
    const OdGeVector3d X = M.getCsXAxis().normal(), Y = M.getCsYAxis().normal(), Z = X.crossProduct(Y);
    // The diagonal of the base, split along the UCS axes; the signs of a and b tell into which
    // quarter the base was dragged.
    const OdGeVector3d d = c[2] - c[0];
    const double a = d.dotProduct(X), b = d.dotProduct(Y);
    // The half turn about c[0] depends on a being negative; the shift is used when the signs of a
    // and b differ, zero counting as positive. For a = 4, b = -2 there is a shift and no turn; for
    // a = -4, b = -2 a turn and no shift.
    if (a >= 0 && b < 0) T = OdGeMatrix3d::translation(c[3] - c[0]);
    else if (a < 0 && b < 0) R = OdGeMatrix3d::rotation(3.141592653589793, Z, c[0]);
    else if (a < 0 && b >= 0) {
      R = OdGeMatrix3d::rotation(3.141592653589793, Z, c[0]);
      T = OdGeMatrix3d::translation(c[3] - c[0]);
    }
    // T * R turns first and shifts afterwards; the same product is used for the middle point below
    // and must match it.
    solid->transformBy(T * R);
  }
  // The middle of the footprint is taken through the same matrices as the solid. It lies at z 0,
  // which the mirroring leaves in place, so it holds for wedges below the base too.
  OdGePoint3d mid(lx * 0.5, ly * 0.5, 0.0);
  mid.transformBy((T * R) * M);
  const OdGePoint3d target = c[0] + (c[2] - c[0]) / 2;
  // Brings the middle of the footprint onto the middle of the dragged base. This settles the final
  // position whatever shift came before, so of the earlier steps it is the orientation that lasts.
  solid->transformBy(OdGeMatrix3d::translation(target - mid));
  ovCommitToDB(solid.get(), database);
}
