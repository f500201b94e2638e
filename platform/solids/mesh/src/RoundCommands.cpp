// AI_CONE, AI_CYLINDER, AI_DISH, AI_DOME, AI_SPHERE and AI_TORUS: a centre, a radius dragged with the cone
// mesh jig (the sphere asks it on the command line), counts, and one mesh built in the commit sequence.
#include <climits>
#include <cmath>
#include <vector>

#include "DbResBuf.h"
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "MeshJigs.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "sds.h"

namespace {
// One tolerance serves two kinds of test. AI_CONE uses it for the relative difference between the
// centre's height and ELEVATION; the cylinder and the torus use it as an absolute distance from
// zero, so a radius of 1e-12 is asked again while -2 passes.
constexpr double kTiny = 1e-11;
const OdChar* const kTwoDivisions = u"At least two divisions are needed to create this entity.";

// The centre prompt, preset to the UCS origin: false on cancel, OdEdCancel on an error; any other answer
// goes on with the point held.
bool askCentre(uint32_t id, const OdChar* prompt, OdGePoint3d& centre, bool onlyAPoint = false) {
  // Keywords set by an earlier prompt would otherwise still be accepted at this one.
  ovSetKeywords(nullptr);
  centre = OdGePoint3d::kOrigin;
  const int32_t rc = ovedGetPoint(nullptr, meshText(id, prompt).c_str(), centre);
  if (rc == meshio::kCancel) return false;
  // With onlyAPoint each status but kNorm ends the command, an empty answer or a keyword included.
  // AI_CONE passes it; the other callers leave it off, and Enter on their prompt can then stand
  // for the preset origin.
  if (rc == meshio::kError || (onlyAPoint && rc != meshio::kNorm)) throw OdEdCancel();
  return true;
}

// One radius drag: the jig about the centre; false when it was cancelled, OdEdCancel on another status
// than 0 (and -1 where an empty answer is taken as `emptyRadius`).
bool dragRadius(ConeMeshJig& jig, double& radius, const double* emptyRadius = nullptr) {
  const int32_t status = jig.dragRadius();
  if (status == OvEdJig::kCancel) return false;
  // An empty answer is a value only where the caller supplies one. AI_CONE does so for its top
  // radius, so Enter there gives 0 and the cone ends in a point; with a null emptyRadius the same
  // status falls through to the throw below.
  if (status == OvEdJig::kNull && emptyRadius) {
    radius = *emptyRadius;
    return true;
  }
  if (status != OvEdJig::kNormal) throw OdEdCancel();
  // The jig's radius is taken only after a normal end. On a cancel or a throw the caller's
  // variable keeps what it held.
  radius = jig.radius;
  return true;
}

// Sets the jig up for dragRadius and must run before it. Each text comes from meshText by its id,
// with the literal passed along beside it.
void prepareJig(ConeMeshJig& jig, const OdGePoint3d& ucsCentre, uint32_t keywordsId, uint32_t promptId,
                const OdChar* prompt, uint32_t diameterId, const OdChar* diameterPrompt) {
  // The jig works in world coordinates while the prompts answer in the UCS. Only the jig gets the
  // converted point: the callers keep their UCS centre and hand that one to the functions that
  // fill the mesh.
  jig.setCentre(meshio::toWorld(ucsCentre));
  jig.setPrompts(meshText(keywordsId, u"Diameter ~_Diameter"), meshText(promptId, prompt),
                 meshText(diameterId, diameterPrompt));
}
}  // namespace

// ---- AI_CONE

void ConeMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  OdGePoint3d c;
  if (!askCentre(4102, u"\nCenter of base of cone: ", c, true)) return;
  double elevation = 0.0;
  ovedGetVar(u"ELEVATION", elevation, database);
  // The difference is relative, except that an elevation near zero cannot be a divisor and the
  // height itself is tested instead. With ELEVATION 10 and a centre at z = 12 the test is |12 / 10
  // - 1| = 0.2, which differs; with ELEVATION 0 it is |12|, which differs too.
  const bool differs = std::fabs(elevation) > kTiny ? std::fabs(c.z / elevation - 1.0) > kTiny : std::fabs(c.z) > kTiny;
  // This happens before the radii are asked, and a cancel further down does not put the old
  // elevation back.
  if (differs) ovedSetVar(u"ELEVATION", c.z, database);

  ConeMeshJig base(database);
  prepareJig(base, c, 4103, 4104, u"\nDiameter/<Radius of base>: ", 4105, u"\nDiameter of base: ");
  double r0 = 0.0, r1 = 0.0;
  if (!dragRadius(base, r0)) return;
  // The top gets a jig of its own with the same centre, so nothing of the base drag carries over
  // into it. Its prompts offer <0>, which the address of none below makes good for an empty
  // answer.
  ConeMeshJig top(database);
  prepareJig(top, c, 4103, 4107, u"\nDiameter/<Radius of top surface> <0>: ", 4106, u"\nDiameter <0>: ");
  const double none = 0.0;
  if (!dragRadius(top, r1, &none)) return;

  ovSetKeywords(nullptr);
  sds_point basePoint = {c.x, c.y, c.z};
  double d = 0.0;
  const int32_t rc = ovedGetDist(basePoint, meshText(4108, u"\nHeight of cone: ").c_str(), &d);
  if (rc == meshio::kCancel) return;
  if (rc != meshio::kNorm) throw OdEdCancel();
  // Only the size of the distance counts: with c.z = 5 and d = -3 the top would lie at 2 and h is
  // 3, so coneRings gets a height that is not negative. AI_CYLINDER passes its height on with the
  // sign it was given.
  const double topZ = d + c.z, h = std::fabs(c.z - topZ);

  int32_t n = 16;
  if (!meshio::askCount(4101, u"\nNumber of divisions around cone <16>: ", 16, 2, 4109,
                        u"The valid range is 2 to 32767 divisions:", kMaxMeshSize, n))
    return;
  // The callback holds the local variables by reference, so it is valid only while this run is on
  // the stack and must not be kept for later.
  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    // Two rings of n points, open from base to top and closed around. Closing joins the last point
    // of a ring to its first, so n divisions need n points and not n + 1.
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, 2, n, false, true);
    coneRings(mesh.get(), database, c, r0, r1, h, n);
    return mesh;
  });
}

// ---- AI_CYLINDER

void CylinderMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  OdGePoint3d c;
  if (!askCentre(4081, u"\nCenter of base of cylinder: ", c)) return;
  ConeMeshJig jig(database);
  prepareJig(jig, c, 4082, 4083, u"\nDiameter/<Radius of cylinder>: ", 4087, u"\nDiameter of cylinder: ");
  double r = 0.0;
  // The same jig is dragged again until the radius is clear of zero; a cancel is the way out
  // without one, and another status leaves as OdEdCancel. The sign is not tested.
  for (;;) {
    if (!dragRadius(jig, r)) return;
    if (std::fabs(r) > kTiny) break;
    ovPrintError(meshText(4084, kTwoDivisions).c_str());
  }
  ovSetKeywords(nullptr);
  double h = 0.0;
  // No base point is passed here, unlike in AI_CONE, where the height is measured from the centre.
  const int32_t rc = ovedGetDist(nullptr, meshText(4085, u"\nHeight of cylinder: ").c_str(), &h);
  if (rc == meshio::kCancel) return;
  if (rc != meshio::kNorm) throw OdEdCancel();
  int32_t n = 16;
  // The limits are 2 and kMaxMeshSize because n becomes a size of the mesh directly, without the
  // extra point that the dishes need.
  if (!meshio::askCount(4086, u"\nNumber of divisions around cylinder <16>: ", 16, 2, 4084, kTwoDivisions,
                        kMaxMeshSize, n))
    return;
  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, 2, n, false, true);
    cylinderRings(mesh.get(), database, c, r, h, n);
    return mesh;
  });
}

// ---- AI_DISH and AI_DOME

namespace {
// Filled by position from the braces in the dish and dome commands, so a member added or moved
// here must be moved in both lists as well. messageId serves both counts.
struct HalfSphereTexts {
  uint32_t centreId;
  const OdChar* centre;
  uint32_t keywordsId, radiusId;
  const OdChar* radius;
  uint32_t diameterId;
  const OdChar* diameter;
  uint32_t aroundId;
  const OdChar* around;
  uint32_t downId, messageId;
};

// The common run of dish and dome. They differ in their texts and in the function that fills the
// mesh; prompts, limits and mesh sizes are the same for both.
void halfSphere(OdDbDatabase* database, const HalfSphereTexts& t, bool dome) {
  OdGePoint3d c;
  if (!askCentre(t.centreId, t.centre, c)) return;
  ConeMeshJig jig(database);
  prepareJig(jig, c, t.keywordsId, t.radiusId, t.radius, t.diameterId, t.diameter);
  double r = 0.0;
  if (!dragRadius(jig, r)) return;
  int32_t m = 16, v = 8;
  if (!meshio::askCount(t.aroundId, t.around, 16, 2, t.messageId, kTwoDivisions, kMaxMeshSize, m)) return;
  // N = v + 1 is the 16-bit size.
  if (!meshio::askCount(t.downId, u"\nNumber of top-to-bottom divisions <8>: ", 8, 2, t.messageId, kTwoDivisions,
                        kMaxMeshSize - 1, v))
    return;
  // The profile is open, so v divisions need v + 1 points: the default 8 gives 9. The limit of
  // kMaxMeshSize - 1 on v keeps this sum within kMaxMeshSize. Around the axis the mesh is closed
  // and m points are enough.
  const int32_t n = v + 1;
  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, true, false);
    if (dome) domeProfile(mesh.get(), database, c, r, m, n);
    else dishProfile(mesh.get(), database, c, r, m, n);
    return mesh;
  });
}
}  // namespace

void DishMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  halfSphere(database,
             {4071, u"\nCenter of dish: ", 4072, 4073, u"\nDiameter/<Radius of dish>: ", 4074,
              u"\nDiameter of dish: ", 4075, u"\nNumber of divisions around dish <16>: ", 4076, 4077},
             false);
}

void DomeMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  halfSphere(database,
             {4201, u"\nCenter of dome: ", 4202, 4203, u"\nDiameter/<Radius of dome>: ", 4204,
              u"\nDiameter of dome: ", 4205, u"\nNumber of divisions around dome <16>: ", 4206, 4207},
             true);
}

// ---- AI_SPHERE

namespace {
// The sphere record of the command context: centre, radius and the two counts. False when there is none.
bool sphereRecord(OdDbCommandContext* context, OdGePoint3d& centre, double& radius, int32_t& m, int32_t& n) {
  // A missing record is the normal interactive case. An object of another class is an error and
  // throws before any transaction has been started.
  OdRxObjectPtr data = context->arbitraryData(u"SPHERE-DATA");
  if (data.isNull()) return false;
  OdResBufPtr rb = OdResBuf::cast(data);
  if (rb.isNull()) throw OdError_NotThatKindOfClass(data->isA(), OdResBuf::desc());
  // A chain shorter than four elements keeps the defaults for what it lacks.
  if (!rb.isNull()) centre = rb->getPoint3d(), rb = rb->next();
  // The chain is read by position: point, radius, then the two counts. Each step moves rb on, so
  // the order of these lines is the layout of the record.
  if (!rb.isNull()) radius = rb->getDouble(), rb = rb->next();
  if (!rb.isNull()) m = rb->getInt16(), rb = rb->next();
  if (!rb.isNull()) n = rb->getInt16();
  return true;
}

// The radius prompts of the sphere; false on cancel.
bool askSphereRadius(const OdGePoint3d& centre, double& radius) {
  const OvString refused = meshText(4004, u"Value must be positive and nonzero.");
  sds_point base = {centre.x, centre.y, centre.z};
  for (;;) {
    ovSetKeywords(meshText(4002, u"Diameter ~_Diameter").c_str());
    const int32_t rc = ovedGetDist(base, meshText(4003, u"\nDiameter/<Radius of sphere>: ").c_str(), &radius);
    // Cleared as soon as the answer is in, so that neither the diameter prompt nor any later one
    // takes the Diameter keyword. The loop sets it again for the next round.
    ovSetKeywords(nullptr);
    if (rc == meshio::kCancel) return false;
    if (rc == meshio::kKeyword) {
      if (radius <= 0) {
        ovPrintError(refused.c_str());
        continue;
      }
      // Once the diameter is asked there is no way back to the radius prompt: the loop ends with a
      // positive value, a cancel or eInvalidInput. A diameter of 5 stores a radius of 2.5.
      for (;;) {
        double diameter = 0.0;
        const int32_t d = ovedGetDist(base, meshText(4005, u"\nDiameter of sphere: ").c_str(), &diameter);
        if (d == meshio::kCancel) return false;
        if (d != meshio::kNorm) throw OdError(eInvalidInput);
        if (diameter > 0) {
          radius = diameter / 2;
          return true;
        }
        ovPrintError(refused.c_str());
      }
    }
    if (rc != meshio::kNorm) throw OdError(eInvalidInput);
    if (radius > 0) return true;
    ovPrintError(refused.c_str());
  }
}
}  // namespace

void SphereMeshCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  OdGePoint3d c = OdGePoint3d::kOrigin;
  // These values are the defaults for a short record as well as the starting values of the
  // prompts.
  double r = 1.0;
  int32_t m = 16, lat = 16;
  const bool fromRecord = sphereRecord(context, c, r, m, lat);
  if (!fromRecord) {
    ovSetKeywords(nullptr);
    const int32_t rc = ovedGetPoint(nullptr, meshText(4001, u"\nCenter of sphere: ").c_str(), c);
    if (rc == meshio::kCancel) return;
    if (rc != meshio::kNorm) throw OdError(eInvalidInput);
    if (!askSphereRadius(c, r)) return;
  }
  // The counts are asked inside the transaction and the view bracket; an exception from them on aborts.
  MeshViewBracket bracket;
  // Each path from here on must end or abort the transaction exactly once. The bracket is declared
  // before it and therefore outlives it.
  database->startTransaction();
  bool aborted = false;
  try {
    if (!fromRecord) {
      // Enter keeps the count; a count the 16-bit sizes cannot hold is asked again.
      if (!meshio::askCount(4006, u"\nNumber of longitudinal sections <16>: ", m, INT_MIN, 0, nullptr, kMaxMeshSize,
                            m, true) ||
          !meshio::askCount(4007, u"\nNumber of latitudinal sections <16>: ", lat, INT_MIN, 0, nullptr,
                            kMaxMeshSize - 1, lat, true)) {
        // A cancel is no failure: nothing has been added yet, so the transaction is ended normally
        // and the command returns without an exception.
        database->endTransaction();
        return;
      }
    }
    const int32_t n = lat + 1;
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, true, false);
    // When the profile is refused nothing is committed, yet the transaction still ends normally
    // and no error is raised.
    if (sphereProfile(mesh.get(), database, c, r, m, n) == kMeshOk) ovCommitToDB(mesh.get(), database);
    database->endTransaction();
  } catch (...) {
    database->abortTransaction();
    aborted = true;
  }
  // Whatever was thrown inside the try reaches the caller as OdEdCancel, and only after the abort
  // is done.
  if (aborted) throw OdEdCancel();
}

// ---- AI_TORUS

void TorusMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  OdGePoint3d c;
  if (!askCentre(4051, u"\nCenter of whole torus <0,0,0>: ", c)) return;
  const OvString refused = meshText(4059, u"Value must be positive and nonzero.");
  // One radius: the jig again while the radius is (near) zero.
  auto radius = [&](uint32_t promptId, const OdChar* prompt, uint32_t diameterId, const OdChar* diameterPrompt,
                    double& value) {
    // A new jig for each radius, but the same one for the repeats after a refused value.
    ConeMeshJig jig(database);
    prepareJig(jig, c, 4052, promptId, prompt, diameterId, diameterPrompt);
    for (;;) {
      if (!dragRadius(jig, value)) return false;
      // Only the band around zero is refused, so a negative radius goes through to torusProfile.
      if (value < -kTiny || value > kTiny) return true;
      ovPrintError(refused.c_str());
    }
  };
  double whole = 0.0, body = 0.0;
  if (!radius(4053, u"\nDiameter/<Radius of whole torus>: ", 4054, u"\nDiameter of whole torus: ", whole)) return;
  if (!radius(4055, u"\nDiameter/<Radius of body of torus>: ", 4056, u"\nDiameter of body of torus: ", body)) return;
  int32_t n = 16, m = 16;
  if (!meshio::askCount(4057, u"\nDivisions around body of torus <16>: ", 16, INT_MIN, 0, nullptr, kMaxMeshSize, n))
    return;
  if (!meshio::askCount(4058, u"\nDivisions around whole torus <16>: ", 16, INT_MIN, 0, nullptr, kMaxMeshSize, m))
    return;
  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    // Both directions are closed, so the division counts are the mesh sizes without an extra
    // point. Mind the order: the mesh takes m, around the whole torus, first, while torusProfile
    // takes n, around the body, first.
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, true, true);
    if (torusProfile(mesh.get(), database, c, whole, body, n, m) != kMeshOk) return OdDbEntityPtr();
    return mesh;
  });
}
