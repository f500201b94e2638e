// Shaded drawing: the body faceted through a linked mesh manager, each face one shell with vertex
// normals, its material, mapper and colour on the traits.
#include <algorithm>
#include <map>

#include "GiCommonDraw.h"
#include "GiContext.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "MdDraw.h"
#include "MdModeler.h"
#include "acis_render.h"

namespace md {

std::vector<OdUInt8> facetEdgeVisibility(const OdInt32* faceList, int polygons, int sides) {
  // Sides in face-list order as (from, to), and where each directed pair occurs.
  std::vector<std::pair<OdInt32, OdInt32>> list;
  list.reserve(sides);
  for (int p = 0, at = 0; p < polygons; ++p) {
    int k = faceList[at];
    const OdInt32* nodes = faceList + at + 1;
    for (int j = 0; j < k; ++j) list.emplace_back(nodes[j], nodes[(j + 1) % k]);
    at += 1 + k;
  }
  std::map<std::pair<OdInt32, OdInt32>, std::vector<int>> where;
  for (int i = 0; i < (int)list.size(); ++i) where[list[i]].push_back(i);
  // A side still undecided pairs with the first later side running the other way: both inner.
  std::vector<OdUInt8> out(list.size(), 1);
  std::vector<bool> decided(list.size(), false);
  for (int i = 0; i < (int)list.size(); ++i) {
    if (decided[i]) continue;
    decided[i] = true;
    auto found = where.find({list[i].second, list[i].first});
    if (found == where.end()) continue;
    auto later = std::upper_bound(found->second.begin(), found->second.end(), i);
    if (later == found->second.end()) continue;
    out[i] = 0;
    out[*later] = 0;
    decided[*later] = true;
  }
  return out;
}

void copyFacetEdgeVisibility(const std::vector<OdUInt8>& visibility, OdUInt8* out) {
  std::copy(visibility.begin(), visibility.end(), out);
}

namespace {

// The kit's mapper of a face: its material-mapper attribute's projection, tiling (both directions),
// automatic transform and matrix, else the default.
bool faceMapper(FACE* face, OdGiMapper& mapper) {
  mapper.setProjection(OdGiMapper::kBox);
  mapper.setAutoTransform(OdGiMapper::kNone);
  mapper.setUTiling(OdGiMapper::kCrop);
  mapper.setVTiling(OdGiMapper::kCrop);
  mapper.setTransform(OdGeMatrix3d());
  ATTRIB* a = find_attrib(face, CMdAcadAttrib_TYPE, CMdAcadMaterialMapperAttrib_TYPE);
  auto* m = dynamic_cast<CMdAcadMaterialMapperAttrib*>(a);
  if (!m) return false;
  mapper.setProjection((OdGiMapper::Projection)m->a());
  mapper.setUTiling((OdGiMapper::Tiling)m->b());
  mapper.setVTiling((OdGiMapper::Tiling)m->b());
  mapper.setAutoTransform((OdGiMapper::AutoTransform)m->c());
  mapper.setTransform(m->transform());
  return true;
}

// One face's mesh as a shell; false when the face has no facets.
bool drawFaceShell(FACE* face, OdGiCommonDraw* draw, bool hideFacetEdges) {
  bool planar = is_PLANE(face->geometry());
  SEQUENTIAL_MESH* mesh = GetSequentialMesh(face);
  MESH_NODE node;
  MESH_POLYGON polygon;
  if (!mesh || !mesh->get_first_node(node) || !mesh->get_first_polygon(polygon)) return false;
  OdGePoint3dArray points;
  OdGeVector3dArray normals;
  points.reserve(mesh->get_num_node());
  normals.reserve(mesh->get_num_node());
  do {
    points.append(ge(mesh->get_position(node)));
    normals.append(gev(mesh->get_normal(node)));
  } while (mesh->get_next_node(node));
  OdInt32Array faceList;
  int polygons = 0, sides = 0;
  do {
    int k = mesh->get_num_polynode(polygon);
    faceList.append(k);
    for (int i = 0; i < k; ++i) faceList.append(mesh->get_node_index(polygon, i));
    sides += k;
    ++polygons;
  } while (mesh->get_next_polygon(polygon));
  std::vector<OdUInt8> visibility = hideFacetEdges ? std::vector<OdUInt8>(sides, 0)
                                    : planar       ? facetEdgeVisibility(faceList.getPtr(), polygons, sides)
                                                   : std::vector<OdUInt8>(sides, 1);
  OdArray<OdUInt8> edgeVisibility;
  edgeVisibility.resize(sides);
  copyFacetEdgeVisibility(visibility, edgeVisibility.asArrayPtr());

  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setSelectionMarker((OdGsMarker)(intptr_t)face);
  ATTRIB* material = find_attrib(face, CMdAcadAttrib_TYPE, CMdAcadMaterialAttrib_TYPE);
  if (auto* m = dynamic_cast<CMdAcadMaterialAttrib*>(material))
    if (OdGiContext* context = draw->context()) traits.setMaterial(context->getStubByID((OdUInt64)(uint32_t)m->material()));
  OdGiMapper mapper;
  if (faceMapper(face, mapper)) traits.setMapper(&mapper);
  int32_t c = getEntityColor(face, false);
  bool coloured = c != 256 && c != 257;
  OdCmEntityColor saved;
  if (coloured) {
    saved = traits.trueColor();
    traits.setColor((OdUInt16)c);
  }
  OdGiEdgeData edges;
  edges.setVisibility(edgeVisibility.getPtr());
  OdGiVertexData vertices;
  vertices.setNormals(normals.isEmpty() ? nullptr : normals.getPtr());
  vertices.setOrientationFlag(kOdGiNoOrientation);
  draw->rawGeometry().shell((OdInt32)points.size(), points.isEmpty() ? nullptr : points.getPtr(),
                            (OdInt32)faceList.size(), faceList.isEmpty() ? nullptr : faceList.getPtr(), &edges,
                            nullptr, &vertices);
  if (coloured) traits.setTrueColor(saved);
  return true;
}

// The kernel's mesh manager made current for the drawing and the previous one back on every way out,
// before the linked one is deleted.
class LinkedMeshes {
public:
  LinkedMeshes() : m_linked(new LINKED_MESH_MANAGER) {
    api_get_mesh_manager(m_previous);
    api_set_mesh_manager(m_linked.get());
  }
  ~LinkedMeshes() { api_set_mesh_manager(m_previous); }

private:
  TAutoPtr<MESH_MANAGER, TDelete<MESH_MANAGER>> m_linked;
  MESH_MANAGER* m_previous = nullptr;
};

}  // namespace

int32_t CMdBaseModeler::drawShaded(BODY* body, double resolution, OdGiCommonDraw* draw, bool hideFacetEdges) {
  return locked([&] {
    if (!body || !draw) return 0;
    PlacementPush placed(body, draw->rawGeometry(), false);
    api_bb_begin();
    outcome r;
    try {
      LinkedMeshes linked;
      facet_options_visualization options;
      options.set_face_quality(resolution < 1.0 ? 0 : 1);
      options.set_edge_quality(0);
      setLastError(api_facet_entity(body, &options));
      // A body whose transform was left on it (the identity) draws under it as well.
      PlacementPush kept(body, draw->rawGeometry(), true);
      ENTITY_LIST faces;
      md::getFaces(body, faces);
      for (int i = 0; i < faces.count(); ++i) drawFaceShell(static_cast<FACE*>(faces[i]), draw, hideFacetEdges);
    } catch (...) {
      api_bb_end(outcome(ACIS_EXCEPTION));
      throw;
    }
    r = api_bb_end(r);
    if (!r.ok()) setLastError(r);
    return r.ok() ? 1 : 0;
  });
}

}  // namespace md
