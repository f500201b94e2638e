// Interactive hidden lines over facets: the visible pieces of edges and outlines in a parallel view;
// and one face unhooked into a body of its own.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <Bnd_Box.hxx>

#include "acis_render.h"
#include "internal.h"

using namespace acis_internal;

// Computes which pieces of a set of bodies' edges and outlines can be seen from a direction, and
// also wraps the unhooking of faces for the case of a single face. Per-face settings are stored
// first in one shared map, and the compute step later reads the tolerance from it when a face
// still has to be meshed. The compute step gathers triangles and candidate lines from the bodies,
// hands the triangles to a grid that answers whether a point is covered, and joins the uncovered
// pieces into segments. The start flag must be set before computing, or the call is refused.
outcome api_unhook_face(FACE* face, BODY*& body) {
  body = nullptr;
  if (!face) return outcome(ACIS_NULL_ENTITY);
  ENTITY_LIST faces, bodies;
  faces.add(face);
  outcome r = api_unhook_faces(faces, false, bodies);
  // The output stays null unless exactly one body came back, so a caller must test the pointer as
  // well as the outcome.
  if (r.ok() && bodies.count() == 1) body = static_cast<BODY*>(bodies[0]);
  return r;
}

namespace {

struct FaceSettings {
  // A negative value means no tolerance was set. An entry made just for a vertex template
  // therefore still gets the default when the face is meshed.
  double tol = -1.0;
  int tokens = 0;
};
std::unordered_map<const ENTITY*, FaceSettings>& settings() {
  static std::unordered_map<const ENTITY*, FaceSettings> s;
  return s;
}
bool g_hiddenLinesStarted = false;
IHL_OUTPUT_MANAGER* g_output = nullptr;

// Applies a setting to a face directly, or to the faces found under any other entity when
// descendants is true. Without that flag a non-face is a wrong type. If the face query fails, the
// loop does not run and its outcome is returned.
template <class F>
outcome eachFaceOf(ENTITY* e, bool descendants, F&& apply) {
  if (!e) return outcome(ACIS_NULL_ENTITY);
  if (is_FACE(e)) {
    apply(e);
    return outcome();
  }
  if (!descendants) return outcome(ACIS_WRONG_TYPE);
  ENTITY_LIST faces;
  outcome r = api_get_faces(e, faces);
  for (int i = 0; r.ok() && i < faces.count(); ++i) apply(faces[i]);
  return r;
}

// A triangle in the view: its corners, and its box in the view plane.
struct Triangle {
  gp_Pnt a, b, c;
};

// The triangles of every body binned by a grid over the view plane: a point is hidden when a triangle
// lies between it and the eye.
class Occluders {
public:
  Occluders(std::vector<Triangle> triangles, const gp_Dir& toEye, double size)
      : m_tris(std::move(triangles)), m_d(toEye), m_eps(1e-9 * std::max(size, 1.0)) {
    // The view direction is crossed with an axis it is not nearly parallel to, because a cross
    // product close to zero gives no usable direction. A view along X, for example, takes the Y
    // axis.
    m_u = gp_Dir(std::fabs(m_d.X()) < 0.9 ? gp_Vec(m_d).Crossed(gp_Vec(1, 0, 0)) : gp_Vec(m_d).Crossed(gp_Vec(0, 1, 0)));
    m_v = m_d.Crossed(m_u);
    m_lo[0] = m_lo[1] = 1e300;
    double hi[2] = {-1e300, -1e300};
    for (const Triangle& t : m_tris)
      for (const gp_Pnt* p : {&t.a, &t.b, &t.c}) {
        double uv[2];
        plan(*p, uv);
        for (int k = 0; k < 2; ++k) m_lo[k] = std::min(m_lo[k], uv[k]), hi[k] = std::max(hi[k], uv[k]);
      }
    // About as many cells as triangles: 10,000 triangles give a 100 by 100 grid. The cap of 512
    // bounds the memory.
    m_n = std::max(1, std::min(512, (int)std::sqrt((double)m_tris.size())));
    for (int k = 0; k < 2; ++k) m_cell[k] = std::max((hi[k] - m_lo[k]) / m_n, 1e-12);
    m_bins.assign((std::size_t)m_n * m_n, {});
    for (std::size_t i = 0; i < m_tris.size(); ++i) {
      const Triangle& t = m_tris[i];
      double lo[2] = {1e300, 1e300}, up[2] = {-1e300, -1e300};
      for (const gp_Pnt* p : {&t.a, &t.b, &t.c}) {
        double uv[2];
        plan(*p, uv);
        for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], uv[k]), up[k] = std::max(up[k], uv[k]);
      }
      // A triangle goes into each cell its box touches, so a query needs to look in just one cell.
      int i0 = cellOf(lo[0], 0), i1 = cellOf(up[0], 0), j0 = cellOf(lo[1], 1), j1 = cellOf(up[1], 1);
      for (int x = i0; x <= i1; ++x)
        for (int y = j0; y <= j1; ++y) m_bins[(std::size_t)x * m_n + y].push_back((int)i);
    }
  }

  bool hidden(const gp_Pnt& p) const {
    double uv[2];
    plan(p, uv);
    int x = cellOf(uv[0], 0), y = cellOf(uv[1], 1);
    for (int i : m_bins[(std::size_t)x * m_n + y])
      if (crosses(m_tris[i], p)) return true;
    return false;
  }

private:
  void plan(const gp_Pnt& p, double uv[2]) const {
    gp_Vec w(p.XYZ());
    uv[0] = w.Dot(gp_Vec(m_u));
    uv[1] = w.Dot(gp_Vec(m_v));
  }
  // Clamping puts a value on the upper border, which would compute as index m_n, into the last
  // cell. Points slightly outside the triangles' range use a border cell.
  int cellOf(double value, int k) const { return std::max(0, std::min(m_n - 1, (int)((value - m_lo[k]) / m_cell[k]))); }
  // The half-line from p towards the eye meets the triangle beyond p (Moller-Trumbore).
  bool crosses(const Triangle& t, const gp_Pnt& p) const {
    gp_Vec e1(t.a, t.b), e2(t.a, t.c), d(m_d);
    gp_Vec h = d.Crossed(e2);
    double det = e1.Dot(h);
    if (std::fabs(det) < 1e-14 * e1.Magnitude() * e2.Magnitude()) return false;  // seen edge-on
    double inv = 1.0 / det;
    gp_Vec s(t.a, p);
    double u = s.Dot(h) * inv;
    // The small slack lets neighbouring triangles overlap a little, so a point exactly behind
    // their common side does not slip between them.
    if (u < -1e-9 || u > 1 + 1e-9) return false;
    gp_Vec q = s.Crossed(e1);
    double v = d.Dot(q) * inv;
    if (v < -1e-9 || u + v > 1 + 1e-9) return false;
    // The direction has unit length, so this is the distance from p to the triangle. Requiring
    // more than m_eps keeps a triangle that contains p from hiding it.
    return e2.Dot(q) * inv > m_eps;
  }

  std::vector<Triangle> m_tris;
  gp_Dir m_d, m_u, m_v;
  double m_eps;
  double m_lo[2], m_cell[2];
  int m_n = 1;
  std::vector<std::vector<int>> m_bins;
};

}  // namespace

void acis_internal::forgetHiddenLineSettings(const ENTITY* face) {
  auto& s = settings();
  // The map is keyed by address, so an entry left behind would apply to a later face created at
  // the same address.
  if (!s.empty()) s.erase(face);
}

IHL_OUTPUT_MANAGER::~IHL_OUTPUT_MANAGER() {
  // Clears the global pointer if it refers to this object, so it does not dangle.
  if (g_output == this) g_output = nullptr;
}

outcome api_initialize_interactive_hidden_line() {
  g_hiddenLinesStarted = true;
  return outcome();
}

outcome api_create_refinement(REFINEMENT*& refinement) {
  refinement = new REFINEMENT;
  return outcome();
}

outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, bool descendants) {
  if (!refinement) return outcome(ACIS_BAD_ARGUMENT);
  // The tolerance is copied here, so changing the refinement afterwards does not affect faces
  // already set.
  const double tol = refinement->surface_tol();
  return eachFaceOf(entity, descendants, [&](ENTITY* f) { settings()[f].tol = tol; });
}

outcome api_set_entity_vertex_template(ENTITY* entity, VERTEX_TEMPLATE* templ, bool descendants) {
  if (!templ || templ->num_tokens() == 0) return outcome(ACIS_BAD_ARGUMENT);
  const int tokens = templ->num_tokens();
  return eachFaceOf(entity, descendants, [&](ENTITY* f) { settings()[f].tokens = tokens; });
}

outcome api_ihl_set_output_manager(IHL_OUTPUT_MANAGER* manager) {
  g_output = manager;
  return outcome();
}

outcome api_ihl_compute(ENTITY_LIST& bodies, int, const SPAposition& eye, const SPAposition& target, int, int, int,
                        int, int, std::vector<ihl_segment>& segments) {
  if (!g_hiddenLinesStarted) return outcome(ACIS_NOT_STARTED);
  SPAvector view = eye - target;
  // Just the direction from target to eye matters, not the distance, but coinciding points give no
  // direction.
  if (view.len() < SPAresabs) return outcome(ACIS_BAD_ARGUMENT);
  for (int i = 0; i < bodies.count(); ++i)
    if (!is_BODY(bodies[i])) return outcome(ACIS_WRONG_TYPE);
  // Results collect here and are appended at the end on success, so a failure leaves the caller's
  // list as it was. Existing segments are kept.
  std::vector<ihl_segment> found;
  outcome r = api_block([&] {
    const gp_Dir toEye = dir(view);
    std::vector<Triangle> triangles;
    struct Line {
      gp_Pnt a, b;
      FACE* face;
    };
    std::vector<Line> lines;
    Bnd_Box all;
    for (int i = 0; i < bodies.count(); ++i) {
      const Form& form = formOf(static_cast<BODY*>(bodies[i]));
      ShapeMap<FACE*> faceOf;
      for (const auto& pair : form.faces) faceOf.emplace(pair.first, static_cast<FACE*>(pair.second));
      for (TopExp_Explorer ex(form.shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopoDS_Face tf = TopoDS::Face(ex.Current());
        auto known = faceOf.find(tf);
        FACE* face = known == faceOf.end() ? nullptr : known->second;
        TopLoc_Location loc;
        Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(tf, loc);
        // An existing triangulation is used as it is. The face's tolerance counts only when there
        // is none.
        if (tri.IsNull()) {
          // Not faceted yet: by the face's refinement (else a fine default).
          auto s = face ? settings().find(face) : settings().end();
          double tol = s != settings().end() && s->second.tol > 0 ? s->second.tol : 0.01;
          BRepMesh_IncrementalMesh(tf, tol, false, 0.26);
          tri = BRep_Tool::Triangulation(tf, loc);
          if (tri.IsNull()) continue;
        }
        // Triangulation nodes are in the face's own frame and must be moved by its location before
        // they can be compared with other faces.
        const gp_Trsf t = loc.Transformation();
        // Outline sides: a side shared by a triangle facing the eye and one facing away.
        std::unordered_map<long long, int> sides;  // side (node pair) -> its first triangle's facing
        const int nodes = tri->NbNodes();
        for (int k = 1; k <= tri->NbTriangles(); ++k) {
          int n[3];
          tri->Triangle(k).Get(n[0], n[1], n[2]);
          Triangle tr{tri->Node(n[0]).Transformed(t), tri->Node(n[1]).Transformed(t), tri->Node(n[2]).Transformed(t)};
          triangles.push_back(tr);
          for (const gp_Pnt* p : {&tr.a, &tr.b, &tr.c}) all.Add(*p);
          double facing = gp_Vec(tr.a, tr.b).Crossed(gp_Vec(tr.a, tr.c)).Dot(gp_Vec(toEye));
          // Face orientation is not needed: reversing the face would flip both signs at a side and
          // leave their product unchanged. An edge-on triangle gets 0 and so never makes an
          // outline.
          int sign = facing > 0 ? 1 : facing < 0 ? -1 : 0;
          for (int j = 0; j < 3; ++j) {
            int p = std::min(n[j], n[(j + 1) % 3]), q = std::max(n[j], n[(j + 1) % 3]);
            // Sorting the nodes gives both triangles the same key for a shared side. With 100
            // nodes, side 7-12 becomes 7 * 101 + 12 = 719, and no other pair gives that number.
            long long key = (long long)p * (nodes + 1) + q;
            auto it = sides.find(key);
            if (it == sides.end()) sides.emplace(key, sign);
            else if (it->second * sign < 0) lines.push_back({tri->Node(p).Transformed(t), tri->Node(q).Transformed(t), face});
          }
        }
      }
      // The edges, as polylines within the facets' accuracy.
      // Seams (an edge closing one face on itself) are no edges of the body's outline.
      TopTools_IndexedDataMapOfShapeListOfShape edges;
      // The map holds an edge shared by two faces once, so it is not drawn twice.
      TopExp::MapShapesAndAncestors(form.shape, TopAbs_EDGE, TopAbs_FACE, edges);
      for (int k = 1; k <= edges.Extent(); ++k) {
        const TopoDS_Edge& e = TopoDS::Edge(edges.FindKey(k));
        if (BRep_Tool::Degenerated(e)) continue;
        bool seam = false;
        for (const TopoDS_Shape& f : edges(k)) seam = seam || BRep_Tool::IsClosed(e, TopoDS::Face(f));
        if (seam) continue;
        BRepAdaptor_Curve c(e);
        GCPnts_TangentialDeflection points(c, 0.26, 1e-3);
        // Points count from 1, so n points give n - 1 lines. These carry no face, unlike outline
        // sides.
        for (int j = 1; j < points.NbPoints(); ++j) lines.push_back({points.Value(j), points.Value(j + 1), nullptr});
      }
    }
    if (triangles.empty() && lines.empty()) return outcome();
    const double size = all.IsVoid() ? 1.0 : std::sqrt(all.SquareExtent());
    // The triangles are moved out here, so the local list must not be used below.
    Occluders occluders(std::move(triangles), toEye, size);
    // Each line in pieces of at most a hundredth of the scene, a piece visible when its middle is.
    const double step = size / 100;
    for (const Line& l : lines) {
      const double length = l.a.Distance(l.b);
      if (length < SPAresabs) continue;
      // A line a tenth of the scene's diagonal long gets about 10 pieces. The cap of 64 bounds the
      // work for long lines.
      const int pieces = std::max(1, std::min(64, (int)std::ceil(length / step)));
      int runStart = -1;
      auto at = [&](int j) { return gp_Pnt(l.a.XYZ() + (l.b.XYZ() - l.a.XYZ()) * ((double)j / pieces)); };
      // The extra pass at j == pieces counts as not visible and closes a run that reaches the end
      // of the line. With 4 pieces of which only the third is hidden, the segments run from 0 to 2
      // and from 3 to 4.
      for (int j = 0; j <= pieces; ++j) {
        bool visible = j < pieces && !occluders.hidden(gp_Pnt((at(j).XYZ() + at(j + 1).XYZ()) / 2));
        if (visible && runStart < 0) runStart = j;
        if (!visible && runStart >= 0) {
          ihl_segment s;
          s.start = pos(at(runStart));
          s.end = pos(at(j));
          s.face = l.face;
          found.push_back(s);
          runStart = -1;
        }
      }
    }
    return outcome();
  });
  if (r.ok()) segments.insert(segments.end(), found.begin(), found.end());
  return r;
}
