// Display services: face kinds, isolines cut to their faces, faceting into meshes kept with the faces,
// silhouettes from the facets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "acis_render.h"
#include "internal.h"

using namespace acis_internal;

// Face kinds ---------------------------------------------------------------------------------------------

namespace {
// A null face and a face without geometry both give null, which makes each of the kind tests below
// answer false.
const surface* faceSurface(const FACE* f) { return f && f->geometry() ? &f->geometry()->equation() : nullptr; }
}  // namespace

bool is_planar_face(const FACE* f) {
  const surface* s = faceSurface(f);
  return s && is_plane(*s);
}
bool is_cylindrical_face(const FACE* f) {
  const surface* s = faceSurface(f);
  return s && is_cylinder(*s);
}
bool is_conical_face(const FACE* f) {
  const surface* s = faceSurface(f);
  return s && is_cone(*s);
}
bool is_spherical_face(const FACE* f) {
  const surface* s = faceSurface(f);
  return s && is_sphere(*s);
}
bool is_toroidal_face(const FACE* f) {
  const surface* s = faceSurface(f);
  return s && is_torus(*s);
}

// Isolines -----------------------------------------------------------------------------------------------

namespace {

// Samples along one isoline; a run inside the face is then bounded to this part of the step.
const int kSamples = 64;
// Thirty halvings narrow a crossing to about a billionth of one sampling step.
const int kBisections = 30;

TopoDS_Face faceShape(const FACE* face) {
  TopoDS_Shape s = shapeOf(const_cast<FACE*>(face));
  // The loop serves to fetch the first face; falling out of it means the shape holds none, which
  // is raised as an error.
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) return TopoDS::Face(ex.Current());
  sys_error(ACIS_BAD_TOPOLOGY);
}

// The parameters of count lines over [low, high]: from low on a closed direction, else inside it.
std::vector<double> lineParams(int count, double low, double high, bool closed) {
  std::vector<double> out;
  if (count <= 0) return out;
  // Three lines over 0 to 8 lie at 2, 4 and 6 when open. Over a closed 0 to 6 they lie at 0, 2 and
  // 4, and 6 is left out because it is the same line as 0.
  double step = closed ? (high - low) / count : (high - low) / (count + 1);
  for (int i = 0; i < count; ++i) out.push_back(low + (closed ? i : i + 1) * step);
  return out;
}

// The pieces of the isoline at fixed (u when alongV, else v) that lie on the face, as parameter runs
// of the free parameter.
void insideRuns(BRepTopAdaptor_FClass2d& classifier, bool alongV, double fixed, double low, double high,
                std::vector<std::pair<double, double>>& runs) {
  auto inside = [&](double t) {
    gp_Pnt2d uv = alongV ? gp_Pnt2d(fixed, t) : gp_Pnt2d(t, fixed);
    TopAbs_State st = classifier.Perform(uv, false);
    // Points on the boundary count as inside, so an isoline running along an edge of the face is
    // kept.
    return st == TopAbs_IN || st == TopAbs_ON;
  };
  // The boundary between an outside and an inside parameter.
  auto edgeBetween = [&](double out, double in) {
    // Each pass keeps out outside and in inside the face. Returning in therefore puts the end of a
    // run on the face and not just beyond it.
    for (int i = 0; i < kBisections; ++i) {
      double mid = 0.5 * (out + in);
      (inside(mid) ? in : out) = mid;
    }
    return in;
  };
  double step = (high - low) / kSamples;
  bool was = inside(low);
  double start = low;
  for (int i = 1; i <= kSamples; ++i) {
    // The last sample takes high itself, so rounding in low + i * step cannot move the end of the
    // range.
    double t = i == kSamples ? high : low + i * step;
    bool now = inside(t);
    // The change lies between the previous sample, t - step, and this one. A gap or a piece that
    // fits between two samples goes unnoticed.
    if (now && !was) start = edgeBetween(t - step, t);
    if (!now && was) {
      double end = edgeBetween(t, t - step);
      // Runs shorter than a billionth of the range, as where the line merely grazes the boundary,
      // are dropped.
      if (end - start > 1e-9 * (high - low)) runs.emplace_back(start, end);
    }
    was = now;
  }
  // A run still open at the last sample ends at high.
  if (was && high - start > 1e-9 * (high - low)) runs.emplace_back(start, high);
}

}  // namespace

outcome api_face_nu_nv_isolines(int nu, int nv, const FACE* face, const SPAtransf& t, ENTITY_LIST* edges) {
  if (!face) return outcome(ACIS_NULL_ENTITY);
  if (!is_FACE(face)) return outcome(ACIS_WRONG_TYPE);
  if (!edges || !face->geometry()) return outcome(ACIS_BAD_ARGUMENT);
  // New edges are gathered here and reach the caller's list only after the whole block succeeds,
  // so a failure leaves that list as it was.
  std::vector<EDGE*> made;
  outcome r = api_block([&] {
    TopoDS_Face tf = faceShape(face);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(tf, u0, u1, v0, v1);
    // Trimmed wrappers are peeled off next, so that the bounds and periods below are those of the
    // basis surface.
    Handle(Geom_Surface) s = BRep_Tool::Surface(tf);
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = trimmed->BasisSurface();
    if (s.IsNull()) sys_error(ACIS_DEGENERATE);
    // A face bounded in one direction by points alone (a cone's apex) spans the surface there.
    double su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
    s->Bounds(su0, su1, sv0, sv1);
    // Its boundary then encloses nothing in the parameter plane: the lines are not cut.
    bool whole = !face->loop();
    // An empty extent is replaced by the surface's own when that is finite; an infinite one is
    // left, and the check after these two lines rejects the face.
    if (!(u1 > u0) && !Precision::IsInfinite(su0) && !Precision::IsInfinite(su1)) u0 = su0, u1 = su1, whole = true;
    if (!(v1 > v0) && !Precision::IsInfinite(sv0) && !Precision::IsInfinite(sv1)) v0 = sv0, v1 = sv1, whole = true;
    if (!(u1 > u0) || !(v1 > v0)) sys_error(ACIS_DEGENERATE);
    BRepTopAdaptor_FClass2d classifier(tf, 1e-9);
    gp_Trsf move = trsf(t);
    auto lines = [&](bool alongV, int count) {
      // A direction counts as closed only if the face covers the full period; a half cylinder gets
      // its lines spaced as on an open range.
      bool closed = alongV ? s->IsUPeriodic() && std::fabs(u1 - u0 - s->UPeriod()) < 1e-9
                           : s->IsVPeriodic() && std::fabs(v1 - v0 - s->VPeriod()) < 1e-9;
      double low = alongV ? u0 : v0, high = alongV ? u1 : v1;
      for (double p : lineParams(count, low, high, closed)) {
        Handle(Geom_Curve) c = alongV ? s->UIso(p) : s->VIso(p);
        if (c.IsNull()) continue;
        // Transformed returns a moved copy, so the curve obtained from the surface stays as it is.
        c = Handle(Geom_Curve)::DownCast(c->Transformed(move));
        std::vector<std::pair<double, double>> runs;
        if (whole) runs.emplace_back(alongV ? v0 : u0, alongV ? v1 : u1);
        else insideRuns(classifier, alongV, p, alongV ? v0 : u0, alongV ? v1 : u1, runs);
        for (const auto& run : runs) {
          BRepBuilderAPI_MakeEdge mk(c, run.first, run.second);
          // A run from which no edge can be built is skipped without failing the call.
          if (!mk.IsDone()) continue;
          made.push_back(edgeFromShape(mk.Edge()));
        }
      }
    };
    lines(true, nu);
    lines(false, nv);
    return outcome();
  });
  if (r.ok())
    for (EDGE* e : made) edges->add(e);
  return r;
}

outcome api_del_entity_list(ENTITY_LIST& list) {
  outcome r = api_block([&] {
    for (int i = 0; i < list.count(); ++i) check_outcome(api_del_entity(list[i]));
    return outcome();
  });
  // The list is emptied only after success; on failure it keeps its entries, and the caller must
  // not assume that they are all still alive.
  if (r.ok()) list.clear();
  return r;
}

// Facets of a body ----------------------------------------------------------------------------------

namespace {

struct Quality {
  double deflection, angle;  // relative to the size of each edge, radians
};
const Quality kCoarse{0.01, 0.5}, kFine{0.002, 0.1};

// Meshes the body's form afresh and visits each face that has facets, as it sits in the body (its
// orientation there turns the facets outwards), with its graph face (null when the form lost it).
template <class F>
void eachFacetedFace(const Form& form, const Quality& q, F&& visit) {
  // The old triangulation has to go first: the mesher may keep one that is already fine enough,
  // and a coarse request after a fine one would then return the fine facets. This changes the mesh
  // stored in the form's shape even though form is const.
  BRepTools::Clean(form.shape);
  BRepMesh_IncrementalMesh mesher(form.shape, q.deflection, true, q.angle);
  ShapeMap<FACE*> faceOf;
  for (const auto& pair : form.faces) faceOf.emplace(pair.first, static_cast<FACE*>(pair.second));
  for (TopExp_Explorer ex(form.shape, TopAbs_FACE); ex.More(); ex.Next()) {
    TopoDS_Face tf = TopoDS::Face(ex.Current());
    auto found = faceOf.find(tf);
    // Triangulation nodes are stored without the face's location; loc carries them to where the
    // face sits in the shape.
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(tf, loc);
    if (tri.IsNull()) continue;
    visit(tf, found == faceOf.end() ? nullptr : found->second, *tri, loc.Transformation());
  }
}

// A triangle's nodes in the order that turns it outwards.
void outwardTriangle(const Poly_Triangulation& tri, int i, bool reversed, int n[3]) {
  tri.Triangle(i).Get(n[0], n[1], n[2]);
  // Exchanging two nodes reverses the winding, so 1, 2, 3 becomes 1, 3, 2 and the cross product of
  // its sides changes sign.
  if (reversed) std::swap(n[1], n[2]);
}

// This store owns the meshes and is keyed by face address. An entry must be removed when its face
// goes, or a later face at the same address would find the old mesh.
std::unordered_map<const FACE*, std::unique_ptr<SEQUENTIAL_MESH>>& meshes() {
  static std::unordered_map<const FACE*, std::unique_ptr<SEQUENTIAL_MESH>> m;
  return m;
}
// The manager is not owned here: setting another one does not delete it.
MESH_MANAGER* g_meshManager = nullptr;

}  // namespace

void acis_internal::forgetMesh(const ENTITY* face) {
  auto& m = meshes();
  // The face serves only as a key and its contents are not read.
  if (!m.empty()) m.erase(static_cast<const FACE*>(face));
  forgetHiddenLineSettings(face);
}

MESH_MANAGER::~MESH_MANAGER() {
  // A manager that is destroyed while registered withdraws itself, so that api_facet_entity does
  // not call through a dangling pointer. A manager that has already been replaced leaves its
  // successor in place.
  if (g_meshManager == this) g_meshManager = nullptr;
}
facet_options::~facet_options() = default;

outcome api_get_mesh_manager(MESH_MANAGER*& manager) {
  manager = g_meshManager;
  return outcome();
}
outcome api_set_mesh_manager(MESH_MANAGER* manager) {
  g_meshManager = manager;
  return outcome();
}

outcome api_facet_entity(ENTITY* entity, facet_options* options) {
  if (!entity) return outcome(ACIS_NULL_ENTITY);
  if (!is_BODY(entity)) return outcome(ACIS_WRONG_TYPE);
  auto* vis = dynamic_cast<facet_options_visualization*>(options);
  // Null options, options of another type and a face quality below 1 all get the coarse setting.
  const Quality& q = vis && vis->face_quality() >= 1 ? kFine : kCoarse;
  // Without a manager that links meshes the body is still triangulated, but no mesh is kept for
  // GetSequentialMesh to find.
  bool link = g_meshManager && g_meshManager->links_meshes();
  // Finished meshes wait here until the block succeeds, so a failure halfway leaves the earlier
  // meshes of all faces in place.
  std::vector<std::pair<FACE*, std::unique_ptr<SEQUENTIAL_MESH>>> made;
  outcome r = api_block([&] {
    const Form& form = formOf(static_cast<BODY*>(entity));
    // Nodes back into the body's own coordinates.
    gp_Trsf own = trsf(form.placed).Inverted();
    eachFacetedFace(form, q, [&](const TopoDS_Face& tf, FACE* face, const Poly_Triangulation& tri, const gp_Trsf& loc) {
      if (!face || !link) return;
      bool reversed = tf.Orientation() == TopAbs_REVERSED;
      gp_Trsf toOwn = own * loc;
      int nodes = tri.NbNodes();
      // Normals: the surface's where it has one, else the mean of the node's triangles.
      std::vector<gp_Vec> normals(nodes + 1, gp_Vec(0, 0, 0));
      for (int i = 1; i <= tri.NbTriangles(); ++i) {
        int n[3];
        outwardTriangle(tri, i, reversed, n);
        gp_Vec a(tri.Node(n[0]), tri.Node(n[1])), b(tri.Node(n[0]), tri.Node(n[2]));
        gp_Vec w = a.Crossed(b);
        // The cross product is not normalised. Its length is twice the triangle's area, so large
        // triangles weigh more in the mean than slivers.
        for (int k : n) normals[k] += w;
      }
      BRepAdaptor_Surface adaptor(tf, false);
      std::unique_ptr<SEQUENTIAL_MESH> mesh(new SEQUENTIAL_MESH);
      for (int i = 1; i <= nodes; ++i) {
        gp_Vec nv = normals[i];
        if (tri.HasUVNodes()) {
          gp_Pnt2d uv = tri.UVNode(i);
          BRepLProp_SLProps props(adaptor, uv.X(), uv.Y(), 1, 1e-9);
          // At a singular point such as a cone's apex the surface may have no normal, and the mean
          // of the triangles then stands.
          if (props.IsNormalDefined()) {
            gp_Vec sn(props.Normal());
            sn.Transform(loc);
            if (reversed) sn.Reverse();
            nv = sn;
          }
        }
        // A direction cannot be made from a zero vector, so a node left without a normal gets the
        // z axis.
        if (nv.Magnitude() < 1e-300) nv = gp_Vec(0, 0, 1);
        nv.Transform(own);
        gp_Pnt p = tri.Node(i).Transformed(toOwn);
        mesh->add_node(pos(p), unit(gp_Dir(nv)));
      }
      for (int i = 1; i <= tri.NbTriangles(); ++i) {
        int n[3];
        outwardTriangle(tri, i, reversed, n);
        // The mesh counts nodes from 0 in the order they were added: triangulation node 1 is mesh
        // node 0.
        for (int& k : n) --k;
        mesh->add_polygon(n, 3);
      }
      made.emplace_back(face, std::move(mesh));
    });
    return outcome();
  });
  // Storing a mesh deletes the one its face had before, and with it the target of pointers handed
  // out earlier.
  if (r.ok())
    for (auto& m : made) meshes()[m.first] = std::move(m.second);
  return r;
}

// The pointer stays owned by the store. It ends when the face is faceted again with linking on, or
// when forgetMesh is called for it; a face without a mesh gives null.
SEQUENTIAL_MESH* GetSequentialMesh(const FACE* face) {
  auto& m = meshes();
  auto it = m.find(face);
  return it == m.end() ? nullptr : it->second.get();
}

bool SEQUENTIAL_MESH::get_first_node(MESH_NODE& node) const {
  // An empty mesh sets the index to -1, which get_next_node and the getters also refuse.
  node.index = m_positions.empty() ? -1 : 0;
  return node.index >= 0;
}
bool SEQUENTIAL_MESH::get_next_node(MESH_NODE& node) const {
  // At the last node the index stays where it is, so the node remains usable after the walk ends.
  if (node.index < 0 || node.index + 1 >= (int)m_positions.size()) return false;
  ++node.index;
  return true;
}
SPAposition SEQUENTIAL_MESH::get_position(const MESH_NODE& node) const {
  return node.index >= 0 && node.index < (int)m_positions.size() ? m_positions[node.index] : SPAposition();
}
SPAunit_vector SEQUENTIAL_MESH::get_normal(const MESH_NODE& node) const {
  return node.index >= 0 && node.index < (int)m_normals.size() ? m_normals[node.index] : SPAunit_vector(0, 0, 1);
}
bool SEQUENTIAL_MESH::get_first_polygon(MESH_POLYGON& polygon) const {
  polygon.index = m_starts.empty() ? -1 : 0;
  return polygon.index >= 0;
}
bool SEQUENTIAL_MESH::get_next_polygon(MESH_POLYGON& polygon) const {
  if (polygon.index < 0 || polygon.index + 1 >= (int)m_starts.size()) return false;
  ++polygon.index;
  return true;
}
int SEQUENTIAL_MESH::get_num_polynode(const MESH_POLYGON& polygon) const {
  if (polygon.index < 0 || polygon.index >= (int)m_starts.size()) return 0;
  // A polygon ends where the next one starts, and the last one at the end of m_nodes. Two
  // triangles give starts 0 and 3 with six nodes, so the second has 6 - 3 = 3.
  int end = polygon.index + 1 < (int)m_starts.size() ? m_starts[polygon.index + 1] : (int)m_nodes.size();
  return end - m_starts[polygon.index];
}
int SEQUENTIAL_MESH::get_node_index(const MESH_POLYGON& polygon, int i) const {
  // A bad polygon has a node count of 0, so this test also turns it away before m_starts is read.
  if (i < 0 || i >= get_num_polynode(polygon)) return -1;
  return m_nodes[m_starts[polygon.index] + i];
}
void SEQUENTIAL_MESH::add_node(const SPAposition& p, const SPAunit_vector& n) {
  m_positions.push_back(p);
  m_normals.push_back(n);
}
void SEQUENTIAL_MESH::add_polygon(const int* nodes, int count) {
  // The start must be recorded before the nodes are appended, while the size of m_nodes is still
  // the index of the first of them.
  m_starts.push_back((int)m_nodes.size());
  m_nodes.insert(m_nodes.end(), nodes, nodes + count);
}

// Silhouettes ----------------------------------------------------------------------------------------

namespace {

// Positions of the facets' nodes as integer cells, so that the nodes faces share on their common edges
// meet.
struct Cell {
  long long x, y, z;
  bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash {
  // Different cells may share a hash value; operator== on all three coordinates decides whether
  // they are the same.
  std::size_t operator()(const Cell& c) const {
    return std::hash<long long>()(c.x * 73856093LL ^ c.y * 19349663LL ^ c.z * 83492791LL);
  }
};
struct SideHash {
  std::size_t operator()(const std::pair<int, int>& s) const { return std::hash<long long>()((long long)s.first << 32 ^ s.second); }
};
// Tallies, for one side of the facets, the triangles using it that face the eye and those that do
// not, with the first face met of each sort wanted later.
struct Side {
  int front = 0, back = 0;
  FACE* frontFace = nullptr;
  FACE* anyFace = nullptr;
};

}  // namespace

outcome api_ihl_compute_entity_silhouette(ENTITY* entity, const SPAposition& eye, const SPAposition& target,
                                          bool perspective, std::vector<ihl_segment>& segments) {
  if (!entity) return outcome(ACIS_NULL_ENTITY);
  if (!is_BODY(entity)) return outcome(ACIS_WRONG_TYPE);
  if (perspective) return outcome(ACIS_NOT_IMPLEMENTED);
  // Without perspective one direction serves the whole body; only the difference of eye and target
  // matters, and it must not vanish.
  gp_Vec toEye = vec(eye - target);
  if (toEye.Magnitude() < SPAresabs) return outcome(ACIS_BAD_ARGUMENT);
  std::vector<ihl_segment> out;
  outcome r = api_block([&] {
    const Form& form = formOf(static_cast<BODY*>(entity));
    Bnd_Box box;
    BRepBndLib::Add(form.shape, box);
    double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
    // The cell follows the size of the body: a diagonal of about 100 gives cells of about 1e-5. An
    // empty box falls back to size 1, which avoids a division by zero.
    double cell = 1e-7 * (size > 0 ? size : 1.0);
    std::unordered_map<Cell, int, CellHash> nodes;
    std::vector<gp_Pnt> points;
    std::unordered_map<std::pair<int, int>, Side, SideHash> sides;
    auto node = [&](const gp_Pnt& p) {
      Cell c{std::llround(p.X() / cell), std::llround(p.Y() / cell), std::llround(p.Z() / cell)};
      auto it = nodes.emplace(c, (int)points.size());
      // The first point to fall in a cell stands for all later ones, so neighbouring faces get the
      // same index for a shared node.
      if (it.second) points.push_back(p);
      return it.first->second;
    };
    eachFacetedFace(form, kFine, [&](const TopoDS_Face& tf, FACE* face, const Poly_Triangulation& tri, const gp_Trsf& loc) {
      bool reversed = tf.Orientation() == TopAbs_REVERSED;
      std::vector<int> ids(tri.NbNodes() + 1);
      for (int i = 1; i <= tri.NbNodes(); ++i) ids[i] = node(tri.Node(i).Transformed(loc));
      for (int i = 1; i <= tri.NbTriangles(); ++i) {
        int t[3];
        outwardTriangle(tri, i, reversed, t);
        int n[3] = {ids[t[0]], ids[t[1]], ids[t[2]]};
        gp_Vec normal = gp_Vec(points[n[0]], points[n[1]]).Crossed(gp_Vec(points[n[0]], points[n[2]]));
        // Triangles without area, including those whose nodes fell into one cell, have no
        // direction and must not add to the tallies.
        if (normal.Magnitude() < 1e-300) continue;
        // Scaling the limit by both lengths makes this a test of the angle alone. A triangle seen
        // edge-on counts as turned away.
        bool facing = normal.Dot(toEye) > 1e-12 * normal.Magnitude() * toEye.Magnitude();
        for (int k = 0; k < 3; ++k) {
          int p = n[k], q = n[(k + 1) % 3];
          if (p == q) continue;
          // Neighbours run along a common side in opposite directions; putting the smaller index
          // first makes 7 to 4 and 4 to 7 the same key.
          Side& s = sides[{std::min(p, q), std::max(p, q)}];
          (facing ? s.front : s.back)++;
          if (facing && !s.frontFace) s.frontFace = face;
          if (!s.anyFace) s.anyFace = face;
        }
      }
    });
    std::vector<std::pair<int, int>> outline;
    for (const auto& entry : sides) {
      const Side& s = entry.second;
      // A side is drawn where front meets back, or where a single triangle uses it, as on the rim
      // of an open sheet. For a box seen straight from above the walls count as back, so the four
      // top edges are drawn, while the top's diagonal, with front 2 and back 0, is not.
      if ((s.front > 0 && s.back > 0) || s.front + s.back == 1) outline.push_back(entry.first);
    }
    // The order of a hash map is unspecified; sorting by node index makes the order of the
    // segments depend on the mesh alone.
    std::sort(outline.begin(), outline.end());
    for (const auto& key : outline) {
      const Side& s = sides[key];
      ihl_segment seg;
      seg.start = pos(points[key.first]);
      seg.end = pos(points[key.second]);
      // The face turned to the eye is preferred; the other choice serves rims whose only triangle
      // is turned away. It can be null when the form has no graph face for it.
      seg.face = s.frontFace ? s.frontFace : s.anyFace;
      out.push_back(seg);
    }
    return outcome();
  });
  // Segments are appended to what the caller already holds, and on failure nothing is added.
  if (r.ok()) segments.insert(segments.end(), out.begin(), out.end());
  return r;
}
