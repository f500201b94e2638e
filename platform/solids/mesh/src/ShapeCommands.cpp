// AI_PYRAMID (a polyface mesh of triangles from the pyramid jig's base and top) and AI_WEDGE.
#include <array>
#include <cstdlib>
#include <vector>

#include "DbPolyFaceMesh.h"
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "MeshJigs.h"
#include "OvEdServices.h"
#include "sds.h"

// ---- AI_PYRAMID

namespace {
// base and top are the vertex counts by which the pyramid command finds its list. A shape with
// other counts needs a new entry here.
struct FaceList {
  int base, top;
  std::vector<std::array<OdInt16, 3>> faces;
};
// Numbers from 1: the base, then the top; a negative number hides the edge that starts there. The
// quadrilaterals are split along an invisible diagonal.
const FaceList kFaceLists[] = {
    {3, 1, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}},
    {3, 3, {{1, 3, 2}, {4, 5, 6}, {1, 2, -5}, {5, 4, -1}, {2, 3, -6}, {6, 5, -2}, {3, 1, -4}, {4, 6, -3}}},
    {4, 1, {{1, 2, -3}, {3, 4, -1}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}},
    {4, 2, {{1, 2, -3}, {3, 4, -1}, {2, 3, 6}, {1, 4, 5}, {1, 2, -6}, {6, 5, -1}, {3, 4, -5}, {5, 6, -3}}},
    {4, 4, {{1, 2, -3}, {3, 4, -1}, {5, 6, -7}, {7, 8, -5}, {1, 2, -6}, {6, 5, -1}, {2, 3, -7}, {7, 6, -2},
            {3, 4, -8}, {8, 7, -3}, {4, 1, -5}, {5, 8, -4}}},
};

// Copies the live vertices of one jig polyline into the mesh. Face lists refer to vertices by
// their place in the mesh, so the base must be appended before the top, and count must grow only
// with a vertex really appended; skipped ones leave no gap in the numbers.
void appendPositions(OdDbPolyFaceMesh* mesh, OdDbDatabase* database, OdDb3dPolyline* polyline, int& count) {
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
    OdDb3dPolylineVertexPtr from = OdDb3dPolylineVertex::cast(it->entity());
    if (from.isNull() || from->isErased()) continue;
    OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
    vertex->setDatabaseDefaults(database);
    vertex->setPosition(from->position());
    mesh->appendVertex(vertex.get());
    ++count;
  }
}
}  // namespace

void PyramidMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  ovSetKeywords(nullptr);
  OdGePoint3d first, second;
  int32_t rc = ovedGetPoint(nullptr, meshText(4171, u"\nFirst point for base of pyramid: ").c_str(), first);
  if (rc == meshio::kCancel) return;
  if (rc != meshio::kNorm) throw OdEdCancel();
  // The second point starts as the first, which also serves as the base point of the prompt.
  second = first;
  rc = ovedGetPoint(&first, meshText(4172, u"\nSecond point: ").c_str(), second);
  if (rc == meshio::kCancel) return;
  if (rc != meshio::kNorm) throw OdEdCancel();

  PyramidMeshJig jig(database);
  // The jig gets world points, so the positions read back from its polylines below need no further
  // conversion here.
  jig.setBasePoints(meshio::toWorld(first), meshio::toWorld(second));
  const int32_t result = jig.dragShape();
  if (result == OvEdJig::kCancel) return;
  // A cancelled drag returns quietly; any other status than 0 ends as OdEdCancel, before a mesh
  // exists.
  if (result != 0) throw OdEdCancel();

  commitMeshEntity(
      database,
      [&]() -> OdDbEntityPtr {
        OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
        mesh->setDatabaseDefaults(database);
        int b = 0, t = 0;
        appendPositions(mesh.get(), database, jig.base.get(), b);
        appendPositions(mesh.get(), database, jig.top.get(), t);
        // Each pair of counts occurs once in the table, so the search needs no early exit. A
        // square base with a ridge gives b = 4 and t = 2 and finds the fourth list.
        const FaceList* list = nullptr;
        for (const FaceList& candidate : kFaceLists)
          if (candidate.base == b && candidate.top == t) list = &candidate;
        // The jig gives no other shape; one it did would be no pyramid.
        if (list == nullptr) return OdDbEntityPtr();
        // The vertices are already in the mesh at this point, which the records rely on because
        // they name them by number.
        for (const auto& corners : list->faces) {
          OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
          face->setDatabaseDefaults(database, true);
          OdCmColor color;
          ovedGetVar(u"CECOLOR", color, database);
          face->setColor(color, true);
          for (OdUInt16 slot = 0; slot < 3; ++slot) {
            face->setVertexAt(slot, static_cast<OdInt16>(std::abs(corners[slot])));
            // The sign carries visibility only, so the vertex is set from the absolute value. For
            // {1, 2, -5} slot 2 gets vertex 5 and the edge from 5 back to 1 is hidden; its partner
            // {5, 4, -1} hides the same diagonal from the other side, and the quadrilateral 1, 2,
            // 5, 4 shows only its outline.
            if (corners[slot] < 0) face->makeEdgeInvisibleAt(slot);
          }
          mesh->appendFaceRecord(face.get());
        }
        return mesh;
      },
      true);
}

// ---- AI_WEDGE

void WedgeMeshCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  startOutline(database);
  ovSetKeywords(nullptr);
  WedgeMeshJig jig(database);

  int32_t rc = ovedGetPoint(nullptr, meshText(4151, u"\nSpecify corner point of wedge: ").c_str(), corner);
  if (rc == meshio::kCancel) return;
  if (rc != meshio::kNorm) throw OdError(eInvalidInput);
  sds_point base = {corner.x, corner.y, corner.z};
  // Enter keeps the value held from before.
  if (ovedGetDist(base, meshText(4152, u"\nSpecify length of wedge: ").c_str(), &length) == meshio::kCancel) return;
  ovSetKeywords(meshText(4156, u"Cube ~Cube").c_str());
  rc = ovedGetDist(base, meshText(4154, u"\nSpecify width of box or [Cube]: ").c_str(), &width);
  ovSetKeywords(nullptr);
  if (rc == meshio::kCancel) return;
  if (rc == meshio::kNorm) {
    if (ovedGetDist(base, meshText(4153, u"\nSpecify height of box: ").c_str(), &height) == meshio::kCancel) return;
  } else if (rc == meshio::kKeyword) {
    // Cube is the only keyword set for this prompt, so the answer need not be read. The height
    // prompt is skipped.
    width = height = length;
  } else {
    throw OdError(eInvalidInput);
  }
  // A negative height ends the command without a message and before the jig starts; zero goes on.
  if (height < 0) return;

  jig.setUp(corner, rectangle.get(), height, placeOutline(database));
  // A cancel during the wedge's drag leaves dragRotation as an OdError with eInvalidInput, so it
  // passes through here as an exception and not as a status.
  if (jig.dragRotation() != 0) return;

  commitMeshEntity(
      database,
      [&]() -> OdDbEntityPtr {
        // Row 0 the section through the corner, row 1 the one across the width.
        OdDbPolygonMeshPtr mesh = newPolygonMesh(database, 2, 3, false, true);
        // Corners 0 to 3 are the base, 4 stands over 0 and 5 over 1. For a base (1,1), (1,3),
        // (5,3), (5,1) and height 2, row 0 is (1,1,0), (1,1,2), (5,1,0) and row 1 the same at y =
        // 3. The closed N direction joins the third point to the first and so makes the underside.
        // The loop variable is an index and hides the command's corner point.
        for (int corner : {0, 4, 3, 1, 5, 2}) appendMeshVertex(mesh.get(), database, jig.corners[corner]);
        return mesh;
      },
      true);
}
