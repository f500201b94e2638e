// The 3D dispatcher, MESH (vertex by vertex), -MESH (four corners) and AI_BOX.
#include <string>

#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "MeshJigs.h"
#include "OvEdServices.h"
#include "sds.h"
#include "win/text.h"

// ---- 3D

void Orva3DCommand::run(OdDbCommandContext* context, OdDbDatabase*) {
  // The keyword list serves the prompt that follows it, so it has to be set before sds_getkword is
  // called.
  ovSetKeywords(meshText(4211, u"Wedge Pyramid Box ~ Cone Cylinder|cyLinder Sphere ~ Dish|DIsh Dome|DOme Torus ~ "
                               u"Mesh ~_Wedge ~_Pyramid ~_Box ~_ ~_Cone ~_cyLinder ~_Sphere ~_ ~_DIsh ~_DOme "
                               u"~_Torus ~_ ~_Mesh")
                    .c_str());
  char16_t answer[512] = {};
  if (sds_getkword(meshText(4212, u"\nWedge/Pyramid/Box/Cone/cyLinder/Sphere/DIsh/DOme/Torus/Mesh: ").c_str(),
                   answer, 512) != RTNORM)
    throw OdEdCancel();
  static const struct {
    const char16_t* word;
    const char16_t* command;
  } kChoices[] = {{u"BOX", u"_AI_BOX"},       {u"CONE", u"_AI_CONE"},       {u"CYLINDER", u"_AI_CYLINDER"},
                  {u"DISH", u"_AI_DISH"},     {u"DOME", u"_AI_DOME"},       {u"MESH", u"_-MESH"},
                  {u"PYRAMID", u"_AI_PYRAMID"}, {u"SPHERE", u"_AI_SPHERE"}, {u"TORUS", u"_AI_TORUS"},
                  {u"WEDGE", u"_AI_WEDGE"}};
  // Upper case lets one table serve the mixed-case keywords: "_cyLinder" becomes "_CYLINDER",
  // loses its underscore below and then matches "CYLINDER".
  std::u16string word = win::toUpper(std::u16string(answer));
  // The global form of a keyword comes with its underscore.
  if (!word.empty() && word[0] == u'_') word.erase(0, 1);
  // The first match runs its command and ends this one; a word that is not in the table ends it
  // without running anything. "MESH" leads to -MESH, the four-corner form, not to the
  // vertex-by-vertex MESH.
  for (const auto& choice : kChoices) {
    if (word != choice.word) continue;
    try {
      odedRegCmds()->executeCommand(choice.command, context, OdEdCommandStack::kGlobalNames, kMeshCommandsGroup);
    } catch (...) {
      // What ends the nested command, its cancel too, ends it alone.
    }
    return;
  }
}

// ---- MESH

namespace {
// A size of MESH: 2 to 256, asked again otherwise; false on cancel.
bool askMeshSize(uint32_t id, const OdChar* prompt, int32_t& size) {
  const OvString text = meshText(id, prompt);
  for (;;) {
    // Cleared on each round, so a refused number is not carried into the next prompt.
    size = 0;
    const int32_t rc = ovedGetInt(text.c_str(), size);
    if (rc == meshio::kCancel) return false;
    // Enter lands here too: it is neither kNorm nor kCancel, so it raises OdEdCancel instead of
    // asking again.
    if (rc != meshio::kNorm) throw OdEdCancel();
    if (size >= 2 && size <= 256) return true;
    ovPrintError(meshText(4234, u"The mesh size can be any integer between 2 and 256.").c_str());
  }
}
}  // namespace

// Asks for both sizes, then for m * n points, and commits once after the last of them. A cancel on
// the way returns before ovCommitToDB, so the half-filled mesh is dropped with its pointer and
// never reaches the drawing.
void Mesh3DCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  ovSetKeywords(nullptr);
  int32_t m = 0, n = 0;
  if (!askMeshSize(4232, u"\nNumber of vertices along primary mesh axis (between 2 and 256): ", m)) return;
  if (!askMeshSize(4231, u"\nVertices along secondary mesh axis (between 2 and 256): ", n)) return;
  OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, false, false);
  if (mesh.isNull()) throw OdEdCancel();
  const OvString format = meshText(4233, u"\nVertex (%d, %d): ");
  // The M index runs outside and the N index inside, which is the order a polygon mesh expects its
  // vertices in. The indices start at 1 because the prompt shows them.
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      OvString prompt;
      prompt.format(format.c_str(), i, j);
      OdGePoint3d point;
      const int32_t rc = ovedGetPoint(nullptr, prompt.c_str(), point);
      if (rc == meshio::kCancel) return;
      if (rc != meshio::kNorm) throw OdEdCancel();
      // The prompt answers in the UCS; the mesh keeps world points as every other primitive does.
      appendMeshVertex(mesh.get(), database, meshio::toWorld(point));
    }
  ovCommitToDB(mesh.get(), database);
}

// ---- -MESH

void MeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  MeshJig jig(database);
  if (jig.dragCorners() != 0) throw OdEdCancel();
  OdGePoint3d p[4];
  for (int i = 0; i < 4; ++i) jig.outline->getPointAt(i, p[i]);
  const int32_t m = jig.primaryCount, n = jig.secondaryCount;
  // Two points walk along opposite sides, a from p[0] to p[3] and b from p[1] to p[2], and each
  // row is divided evenly between them. With corners (0,0), (4,0), (4,2), (0,2), m = 3 and n = 5,
  // the middle row runs from (0,1) to (4,1) in steps of 1. The jig accepts counts from 2 up, which
  // keeps m - 1 and n - 1 from being zero.
  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, false, false);
    OdGePoint3d a = p[0], b = p[1];
    const OdGeVector3d stepA = (p[3] - p[0]) / (m - 1), stepB = (p[2] - p[1]) / (m - 1);
    for (int32_t i = 0; i < m; ++i) {
      const OdGeVector3d along = (b - a) / (n - 1);
      for (int32_t j = 0; j < n; ++j) appendMeshVertex(mesh.get(), database, a + along * j);
      a += stepA;
      b += stepB;
    }
    return mesh;
  });
}

// ---- AI_BOX

void CornerMeshCommand::startOutline(OdDbDatabase* database) {
  ovedGetVar(u"ELEVATION", elevation, database);
  // The world axes are the starting values that the two reads below replace with those of the
  // current UCS.
  xDir = OdGeVector3d::kXAxis;
  yDir = OdGeVector3d::kYAxis;
  ovedGetVar(u"UCSXDIR", xDir, database);
  ovedGetVar(u"UCSYDIR", yDir, database);
  rectangle = OdDbPolyline::createObject();
  rectangle->setDatabaseDefaults(database);
  rectangle->setElevation(elevation);
  rectangle->setThickness(0.0);
  rectangle->setConstantWidth(0.0);
  rectangle->setClosed(true);
}

// Adds the four corners to the rectangle and returns the matrix from the UCS to the world. It
// needs the rectangle and axes that startOutline set, and runs once for each startOutline, since
// it adds vertices rather than moving existing ones. Corner (1,2), length 5 and width 3 give
// (1,2), (1,5), (6,5), (6,2); the jigs rely on this order.
OdGeMatrix3d CornerMeshCommand::placeOutline(OdDbDatabase* database) {
  const double cx = corner.x, cy = corner.y;
  const OdGePoint2d rect[4] = {{cx, cy}, {cx, cy + width}, {cx + length, cy + width}, {cx + length, cy}};
  for (unsigned i = 0; i < 4; ++i) rectangle->addVertexAt(i, rect[i], 0.0, -1.0, -1.0);
  OdGePoint3d origin;
  ovedGetVar(u"UCSORG", origin, database);
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(origin, xDir, yDir, xDir.crossProduct(yDir));
  return ucs;
}

void BoxMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  startOutline(database);
  ovSetKeywords(nullptr);
  BoxMeshJig jig(database);

  for (;;) {
    const int32_t rc = ovedGetPoint(nullptr, meshText(4011, u"\nSpecify corner point of box: ").c_str(), corner);
    // Enter asks again, a cancel ends the command quietly, and other statuses except kNorm raise
    // an error.
    if (rc == meshio::kNone) continue;
    if (rc == meshio::kCancel) return;
    if (rc != meshio::kNorm) throw OdError(eInvalidInput);
    break;
  }
  sds_point base = {corner.x, corner.y, corner.z};
  // A distance prompt: Enter asks again; false on cancel; other statuses go on with the value held.
  auto askDistance = [&](uint32_t id, const OdChar* text, double& value) {
    for (;;) {
      const int32_t rc = ovedGetDist(base, meshText(id, text).c_str(), &value);
      if (rc == meshio::kNone) continue;
      return rc != meshio::kCancel;
    }
  };
  if (!askDistance(4012, u"\nSpecify length of box: ", length)) return;
  for (bool asked = false; !asked;) {
    // The Cube keyword is set anew on each round, because the line after the prompt clears it so
    // that the height prompt does not offer it.
    ovSetKeywords(meshText(4016, u"Cube ~Cube").c_str());
    const int32_t rc = ovedGetDist(base, meshText(4013, u"\nSpecify width of box or [Cube]: ").c_str(), &width);
    ovSetKeywords(nullptr);
    if (rc == meshio::kNone) continue;
    if (rc == meshio::kCancel) return;
    if (rc == meshio::kNorm) {
      if (!askDistance(4014, u"\nSpecify height of box: ", height)) return;
    } else if (rc == meshio::kKeyword) {
      // A cube takes the length for both other sides, so the height is not asked for.
      width = height = length;
    } else {
      throw OdError(eInvalidInput);
    }
    asked = true;
  }
  // A negative height ends the command without a message or a box; zero goes on.
  if (height < 0) return;

  // placeOutline runs while the arguments are evaluated, so the rectangle already has its four
  // vertices when setUp reads them. setUp has to come before the drag, which turns the corners it
  // places.
  jig.setUp(corner, rectangle.get(), placeOutline(database), height);
  if (jig.dragRotation() != 0) return;

  commitMeshEntity(
      database,
      [&]() -> OdDbEntityPtr {
        OdDbPolygonMeshPtr mesh = newPolygonMesh(database, 2, 4, true, true);
        // The corners are in world coordinates after the drag and stand in mesh order: the lower
        // four fill the first row, the upper four the second.
        for (const OdGePoint3d& c : jig.corners) appendMeshVertex(mesh.get(), database, c);
        return mesh;
      },
      true);
}
