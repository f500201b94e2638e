// What the mesh commands build with: the commit sequence with its view bracket, the shared prompts, and
// the vertex generators of the rings and the revolved profiles.
#include <cmath>
#include <optional>
#include <vector>

#include "EdExceptions.h"
#include "MeshCommands.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvViewState.h"
#include "sds.h"

namespace {
// Builds polygon meshes from rings and revolved profiles and puts finished entities into the
// drawing. Ring and profile points are worked out in UCS coordinates, where the axis is parallel
// to Z, and turned into world points just before appendMeshVertex stores them. The profile
// functions make one line of n points and hand it to revolveProfile, which turns it through m
// rows. The mesh must come from newPolygonMesh with matching sizes, as vertices are appended in
// row order without a check. commitMeshEntity runs such a build inside a transaction and turns an
// exception into false.
constexpr double kTwoPi = 6.283185307179586;
// Relative to the radius, not a fixed length: with a radius of 100, a coordinate closer to zero
// than 1e-9 becomes 0. With a radius of 0 nothing is cleared, because the comparison is strict.
constexpr double kTiny = 1e-11;

// A coordinate within the band of the UCS axis is cleared.
double cleared(double value, double radius) { return std::fabs(value) < radius * kTiny ? 0.0 : value; }
}  // namespace

// ---- prompts

namespace meshio {
OdGePoint3d toWorld(const OdGePoint3d& ucs) {
  sds_point in = {ucs.x, ucs.y, ucs.z}, out;
  // The false marks the triple as a point rather than a direction, so the UCS origin is taken into
  // account.
  ovdbUcs2Wcs(in, out, false);
  return OdGePoint3d(out[0], out[1], out[2]);
}

OdGePoint3d toUcs(const OdGePoint3d& world) {
  sds_point in = {world.x, world.y, world.z}, out;
  ovdbWcs2Ucs(in, out, false);
  return OdGePoint3d(out[0], out[1], out[2]);
}

// Asks until the number lies between low and high. It writes count on success alone, so a cancel
// leaves the caller's value as it was. The flag chooses which exception stands for a prompt that
// ended neither normally, by Enter nor by cancel.
bool askCount(uint32_t promptId, const OdChar* prompt, int32_t fallback, int32_t low, uint32_t lowId,
              const OdChar* lowText, int32_t high, int32_t& count, bool errorIsInvalidInput) {
  const OvString text = meshText(promptId, prompt);
  for (;;) {
    ovSetKeywords(nullptr);
    int32_t value = fallback;
    const int32_t rc = ovedGetInt(text.c_str(), value);
    if (rc == kCancel) return false;
    if (rc != kNorm && rc != kNone) {
      if (errorIsInvalidInput) throw OdError(eInvalidInput);
      throw OdEdCancel();
    }
    // Enter means the fallback, whatever the prompt left in value. The fallback goes through the
    // same range check as a typed number.
    if (rc == kNone) value = fallback;
    if (value < low) {
      ovPrintError(meshText(lowId, lowText).c_str());
    } else if (value > high) {
      // The mesh sizes are 16-bit.
      ovPrintError(meshText(4109, u"The valid range is 2 to 32767 divisions:").c_str());
    } else {
      count = value;
      return true;
    }
  }
}
}  // namespace meshio

// ---- the commit sequence

MeshViewBracket::MeshViewBracket() : m_saved(ovedViewDisplayEnabled()) { ovedSetViewDisplayEnabled(false); }

// Puts back the display state found at the start instead of simply switching it on, so a bracket
// inside another one leaves the display off for the outer one. The redraw comes after that.
MeshViewBracket::~MeshViewBracket() {
  ovedSetViewDisplayEnabled(m_saved);
  if (IOrvaInterfaces* interfaces = getOrvaInterfaces())
    if (IOrvaViewInternal* view = interfaces->getViewInternalInterface()) view->redraw(false);
}

// Makes an empty mesh that is not yet in the database. The sizes are cut to 16 bits, so callers
// have to keep m and n within 32767, and must then append m * n vertices, row by row.
OdDbPolygonMeshPtr newPolygonMesh(OdDbDatabase* database, int32_t m, int32_t n, bool mClosed, bool nClosed) {
  OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
  mesh->setDatabaseDefaults(database);
  if (mClosed) mesh->makeMClosed();
  if (nClosed) mesh->makeNClosed();
  mesh->setMSize(static_cast<OdInt16>(m));
  mesh->setNSize(static_cast<OdInt16>(n));
  return mesh;
}

void appendMeshVertex(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& world) {
  OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
  vertex->setDatabaseDefaults(database);
  vertex->setPosition(world);
  vertex->setVertexType(OdDb::k3dSimpleVertex);
  mesh->appendVertex(vertex.get());
}

bool commitMeshEntity(OdDbDatabase* database, const std::function<OdDbEntityPtr()>& build, bool withoutView) {
  // Declared before the transaction starts, so the display comes back and is redrawn after the
  // transaction has ended or been aborted.
  std::optional<MeshViewBracket> bracket;
  if (!withoutView) bracket.emplace();
  database->startTransaction();
  try {
    OdDbEntityPtr entity = build();
    bool added = false;
    // A null entity from build is no error: the transaction ends normally and the result is false.
    if (!entity.isNull()) added = !ovCommitToDB(entity.get(), database).isNull();
    // The reference is let go while the transaction is still open, so none is held here when it
    // ends.
    entity.release();
    database->endTransaction();
    return added;
  } catch (...) {
    // Whatever build throws stops here, a cancel included; the caller sees just false and an
    // undone transaction.
    database->abortTransaction();
    return false;
  }
}

// ---- the rings of cones and cylinders

namespace {
// n points of a ring about the centre, each turned from the previous stored one, cleared near the axes.
void ring(const OdGePoint3d& c, double r, double z, int32_t n, double s, double co, std::vector<OdGePoint3d>& out) {
  OdGePoint3d p(c.x + r, c.y, z);
  out.push_back(p);
  // One step is a counter-clockwise turn by the angle whose sine and cosine are passed in. With
  // centre (0,0), r = 1 and n = 4 the points are (1,0), (0,1), (-1,0), (0,-1); the tiny remainder
  // that cos(90 degrees) leaves is cleared to 0, and the next step starts from that cleared point.
  for (int32_t k = 1; k < n; ++k) {
    const double x = (p.x - c.x) * co - (p.y - c.y) * s + c.x;
    const double y = (p.y - c.y) * co + (p.x - c.x) * s + c.y;
    p = OdGePoint3d(cleared(x, r), cleared(y, r), z);
    out.push_back(p);
  }
}

void appendAll(OdDbPolygonMesh* mesh, OdDbDatabase* database, const std::vector<OdGePoint3d>& ucsPoints) {
  for (const OdGePoint3d& p : ucsPoints) appendMeshVertex(mesh, database, meshio::toWorld(p));
}
}  // namespace

// Appends the lower ring with radius r0 at the centre's z, then the upper one with radius r1 at h
// above it, for a mesh of 2 rows by n. A radius of 0 still gives n vertices, all at the apex, so
// the rows stay equally long.
int32_t coneRings(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r0, double r1,
                  double h, int32_t n) {
  if (!mesh) return kMeshRefused;
  const double theta = kTwoPi / n, s = std::sin(theta), co = std::cos(theta);
  std::vector<OdGePoint3d> points;
  points.reserve(2 * size_t(n > 0 ? n : 0));
  ring(c, r0, c.z, n, s, co, points);
  ring(c, r1, h + c.z, n, s, co, points);
  appendAll(mesh, database, points);
  return kMeshOk;
}

int32_t cylinderRings(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r, double h,
                      int32_t n) {
  if (!mesh) return kMeshRefused;
  const double theta = kTwoPi / n, s = std::sin(theta), co = std::cos(theta);
  std::vector<OdGePoint3d> points;
  points.reserve(2 * size_t(n > 0 ? n : 0));
  ring(c, r, c.z, n, s, co, points);
  // The upper ring is the lower one shifted by h, not worked out again, so both share the same x
  // and y to the last bit.
  for (int32_t k = 0; k < n; ++k) points.push_back(points[k] + OdGeVector3d(0, 0, h));
  appendAll(mesh, database, points);
  return kMeshOk;
}

// ---- the profile revolver and its profiles

int32_t revolveProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, OdGePoint3d* profile,
                       int32_t n, int32_t m) {
  if (!mesh || m < 2) return kMeshRefused;
  const double theta = kTwoPi / m, s = std::sin(theta), co = std::cos(theta);
  const int64_t total = int64_t(n) * m;
  // A value of -1 means no meter; at most 1,000 vertices go without one. With n = 40 and m = 50
  // the first move comes at point 100 of 2,000, which is 5 percent.
  int64_t progress = -1;
  if (total > 1000) {
    ovedSetStatusBarProgressMeter(u"", 0, 100);
    progress = 0;
  }
  // The UCS of the whole build, read once: the host's conversions read it (and invert it) per point.
  OdGeMatrix3d ucsToWorld;
  ovedGetCurrentUCS(ucsToWorld);
  const OdGeMatrix3d worldToUcs = ucsToWorld.inverse();
  for (int32_t i = 0; i < m; ++i) {
    if (i > 0)
      for (int32_t j = 0; j < n; ++j) {
        if (progress >= 0) {
          const int64_t p = (int64_t(i) * n + j) * 100 / total;
          if (p - progress >= 5) {
            progress = p;
            ovedSetStatusBarProgressMeterPos(static_cast<int32_t>(p));
          }
        }
        OdGePoint3d& q = profile[j];
        const double x = (q.x - c.x) * co - (q.y - c.y) * s + c.x;
        const double y = (q.y - c.y) * co + (q.x - c.x) * s + c.y;
        // Both new values are worked out before either is stored, since y needs the old x.
        q.x = x;
        q.y = y;
      }
    // Each row is turned from the world-and-back image of the previous one.
    for (int32_t j = 0; j < n; ++j) {
      const OdGePoint3d world = ucsToWorld * profile[j];
      appendMeshVertex(mesh, database, world);
      profile[j] = worldToUcs * world;
    }
  }
  if (total > 1000) ovedRestoreStatusBar();
  return kMeshOk;
}

namespace {
// The quarter circle from the pole (below the centre for the dish, above for the dome) to the rim.
int32_t quarterProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r, int32_t m,
                       int32_t n, bool dome) {
  // At least two points are needed, the pole and the rim; with one, the step angle below would
  // divide by zero.
  if (!mesh || r < 0 || n < 2 || m < 2) return kMeshRefused;
  const double phi = 1.5707963267948966 / (n - 1), s = std::sin(phi), co = std::cos(phi);
  // The sign makes both profiles move out towards positive x: the dome starts above the centre and
  // comes down, the dish starts below it and rises.
  const double turn = dome ? s : -s;
  std::vector<OdGePoint3d> profile;
  profile.reserve(size_t(n));
  OdGePoint3d p(c.x, c.y, dome ? r + c.z : c.z - r);
  profile.push_back(p);
  // Makes the n - 2 points between pole and rim. For a dome with n = 3 the step is 45 degrees, and
  // the single middle point lies about 0.707 r out from the centre and as far above it.
  for (int32_t k = 1; k <= n - 2; ++k) {
    const double dx = p.x - c.x, dz = p.z - c.z;
    const double x = dz * turn + dx * co + c.x;
    const double z = dz * co - dx * turn + c.z;
    p = OdGePoint3d(cleared(x, r), c.y, cleared(z, r));
    profile.push_back(p);
  }
  // The rim is set directly, so it lies exactly at the radius and at the centre's height, free of
  // the rounding of the steps.
  profile.push_back(OdGePoint3d(r + c.x, c.y, c.z));
  revolveProfile(mesh, database, c, profile.data(), n, m);
  return kMeshOk;
}

// The previous point turned by theta about the axis through `about` parallel to the UCS Y axis.
OdGePoint3d turnedInXZ(const OdGePoint3d& p, const OdGePoint3d& about, double s, double co, double r) {
  const double x = (p.x - about.x) * co - (p.z - about.z) * s + about.x;
  const double z = (p.z - about.z) * co + (p.x - about.x) * s + about.z;
  return OdGePoint3d(cleared(x, r), about.y, cleared(z, r));
}
}  // namespace

int32_t dishProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r, int32_t m,
                    int32_t n) {
  return quarterProfile(mesh, database, c, r, m, n, false);
}

int32_t domeProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r, int32_t m,
                    int32_t n) {
  return quarterProfile(mesh, database, c, r, m, n, true);
}

int32_t sphereProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double r, int32_t m,
                      int32_t n) {
  // Refuses fewer than two profile points because the half circle is divided by n - 1.
  if (!mesh || r < 0 || m < 2 || n < 2) return kMeshRefused;
  const double theta = 3.141592653589793 / (n - 1), s = std::sin(theta), co = std::cos(theta);
  std::vector<OdGePoint3d> profile;
  profile.reserve(size_t(n));
  OdGePoint3d p(c.x, c.y, c.z + r);
  profile.push_back(p);
  // The steps run down the negative x side: with n = 3 the middle point is at c.x - r. Both poles
  // are set directly, so they lie exactly on the axis.
  for (int32_t k = 1; k <= n - 2; ++k) profile.push_back(p = turnedInXZ(p, c, s, co, r));
  profile.push_back(OdGePoint3d(c.x, c.y, c.z - r));
  return revolveProfile(mesh, database, c, profile.data(), n, m);
}

// Here n, the points round the tube, comes before m, the rows round the axis, the reverse of the
// order in the sphere, dish and dome functions.
int32_t torusProfile(OdDbPolygonMesh* mesh, OdDbDatabase* database, const OdGePoint3d& c, double wholeRadius,
                     double bodyRadius, int32_t n, int32_t m) {
  if (!mesh || wholeRadius == 0 || bodyRadius == 0 || n < 2 || m < 2) return kMeshRefused;
  const double theta = kTwoPi / n, s = std::sin(theta), co = std::cos(theta);
  // The whole radius reaches to the outside of the tube. With 10 and 2 the tube's centre lies 8
  // from the axis, and the profile spans 6 to 10.
  const OdGePoint3d tube(c.x + wholeRadius - bodyRadius, c.y, c.z);
  std::vector<OdGePoint3d> profile;
  profile.reserve(size_t(n));
  OdGePoint3d p(c.x + wholeRadius, c.y, c.z);
  profile.push_back(p);
  // The full circle is divided by n and the first point is not repeated at the end, so the mesh
  // has to be closed in N to join the tube.
  for (int32_t k = 1; k <= n - 1; ++k) profile.push_back(p = turnedInXZ(p, tube, s, co, bodyRadius));
  return revolveProfile(mesh, database, c, profile.data(), n, m);
}
