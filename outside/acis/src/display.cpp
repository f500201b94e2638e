// Display services: face kinds, isolines cut to their faces, silhouettes from a faceting of the body.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BRepBuilderAPI_MakeEdge.hxx>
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
const int kBisections = 30;

TopoDS_Face faceShape(const FACE* face) {
  TopoDS_Shape s = shapeOf(const_cast<FACE*>(face));
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) return TopoDS::Face(ex.Current());
  sys_error(ACIS_BAD_TOPOLOGY);
}

// The parameters of count lines over [low, high]: from low on a closed direction, else inside it.
std::vector<double> lineParams(int count, double low, double high, bool closed) {
  std::vector<double> out;
  if (count <= 0) return out;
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
    return st == TopAbs_IN || st == TopAbs_ON;
  };
  // The boundary between an outside and an inside parameter.
  auto edgeBetween = [&](double out, double in) {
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
    double t = i == kSamples ? high : low + i * step;
    bool now = inside(t);
    if (now && !was) start = edgeBetween(t - step, t);
    if (!now && was) {
      double end = edgeBetween(t, t - step);
      if (end - start > 1e-9 * (high - low)) runs.emplace_back(start, end);
    }
    was = now;
  }
  if (was && high - start > 1e-9 * (high - low)) runs.emplace_back(start, high);
}

}  // namespace

outcome api_face_nu_nv_isolines(int nu, int nv, const FACE* face, const SPAtransf& t, ENTITY_LIST* edges) {
  if (!face) return outcome(ACIS_NULL_ENTITY);
  if (!is_FACE(face)) return outcome(ACIS_WRONG_TYPE);
  if (!edges || !face->geometry()) return outcome(ACIS_BAD_ARGUMENT);
  std::vector<EDGE*> made;
  outcome r = api_block([&] {
    TopoDS_Face tf = faceShape(face);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(tf, u0, u1, v0, v1);
    Handle(Geom_Surface) s = BRep_Tool::Surface(tf);
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = trimmed->BasisSurface();
    if (s.IsNull()) sys_error(ACIS_DEGENERATE);
    // A face bounded in one direction by points alone (a cone's apex) spans the surface there.
    double su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
    s->Bounds(su0, su1, sv0, sv1);
    // Its boundary then encloses nothing in the parameter plane: the lines are not cut.
    bool whole = !face->loop();
    if (!(u1 > u0) && !Precision::IsInfinite(su0) && !Precision::IsInfinite(su1)) u0 = su0, u1 = su1, whole = true;
    if (!(v1 > v0) && !Precision::IsInfinite(sv0) && !Precision::IsInfinite(sv1)) v0 = sv0, v1 = sv1, whole = true;
    if (!(u1 > u0) || !(v1 > v0)) sys_error(ACIS_DEGENERATE);
    BRepTopAdaptor_FClass2d classifier(tf, 1e-9);
    gp_Trsf move = trsf(t);
    auto lines = [&](bool alongV, int count) {
      bool closed = alongV ? s->IsUPeriodic() && std::fabs(u1 - u0 - s->UPeriod()) < 1e-9
                           : s->IsVPeriodic() && std::fabs(v1 - v0 - s->VPeriod()) < 1e-9;
      double low = alongV ? u0 : v0, high = alongV ? u1 : v1;
      for (double p : lineParams(count, low, high, closed)) {
        Handle(Geom_Curve) c = alongV ? s->UIso(p) : s->VIso(p);
        if (c.IsNull()) continue;
        c = Handle(Geom_Curve)::DownCast(c->Transformed(move));
        std::vector<std::pair<double, double>> runs;
        if (whole) runs.emplace_back(alongV ? v0 : u0, alongV ? v1 : u1);
        else insideRuns(classifier, alongV, p, alongV ? v0 : u0, alongV ? v1 : u1, runs);
        for (const auto& run : runs) {
          BRepBuilderAPI_MakeEdge mk(c, run.first, run.second);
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
  if (r.ok()) list.clear();
  return r;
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
  std::size_t operator()(const Cell& c) const {
    return std::hash<long long>()(c.x * 73856093LL ^ c.y * 19349663LL ^ c.z * 83492791LL);
  }
};
struct SideHash {
  std::size_t operator()(const std::pair<int, int>& s) const { return std::hash<long long>()((long long)s.first << 32 ^ s.second); }
};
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
  gp_Vec toEye = vec(eye - target);
  if (toEye.Magnitude() < SPAresabs) return outcome(ACIS_BAD_ARGUMENT);
  std::vector<ihl_segment> out;
  outcome r = api_block([&] {
    const Form& form = formOf(static_cast<BODY*>(entity));
    BRepMesh_IncrementalMesh mesher(form.shape, 0.002, true, 0.1);
    Bnd_Box box;
    BRepBndLib::Add(form.shape, box);
    double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
    double cell = 1e-7 * (size > 0 ? size : 1.0);
    std::unordered_map<Cell, int, CellHash> nodes;
    std::vector<gp_Pnt> points;
    std::unordered_map<std::pair<int, int>, Side, SideHash> sides;
    auto node = [&](const gp_Pnt& p) {
      Cell c{std::llround(p.X() / cell), std::llround(p.Y() / cell), std::llround(p.Z() / cell)};
      auto it = nodes.emplace(c, (int)points.size());
      if (it.second) points.push_back(p);
      return it.first->second;
    };
    ShapeMap<FACE*> faceOf;
    for (const auto& pair : form.faces) faceOf.emplace(pair.first, static_cast<FACE*>(pair.second));
    // Each face as it sits in the body (its orientation there turns its facets outwards).
    for (TopExp_Explorer ex(form.shape, TopAbs_FACE); ex.More(); ex.Next()) {
      TopoDS_Face tf = TopoDS::Face(ex.Current());
      auto found = faceOf.find(tf);
      FACE* face = found == faceOf.end() ? nullptr : found->second;
      TopLoc_Location loc;
      Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(tf, loc);
      if (tri.IsNull()) continue;
      bool reversed = tf.Orientation() == TopAbs_REVERSED;
      std::vector<int> ids(tri->NbNodes() + 1);
      for (int i = 1; i <= tri->NbNodes(); ++i) ids[i] = node(tri->Node(i).Transformed(loc.Transformation()));
      for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        if (reversed) std::swap(b, c);
        int n[3] = {ids[a], ids[b], ids[c]};
        gp_Vec normal = gp_Vec(points[n[0]], points[n[1]]).Crossed(gp_Vec(points[n[0]], points[n[2]]));
        if (normal.Magnitude() < 1e-300) continue;
        bool facing = normal.Dot(toEye) > 1e-12 * normal.Magnitude() * toEye.Magnitude();
        for (int k = 0; k < 3; ++k) {
          int p = n[k], q = n[(k + 1) % 3];
          if (p == q) continue;
          Side& s = sides[{std::min(p, q), std::max(p, q)}];
          (facing ? s.front : s.back)++;
          if (facing && !s.frontFace) s.frontFace = face;
          if (!s.anyFace) s.anyFace = face;
        }
      }
    }
    std::vector<std::pair<int, int>> outline;
    for (const auto& entry : sides) {
      const Side& s = entry.second;
      if ((s.front > 0 && s.back > 0) || s.front + s.back == 1) outline.push_back(entry.first);
    }
    std::sort(outline.begin(), outline.end());
    for (const auto& key : outline) {
      const Side& s = sides[key];
      ihl_segment seg;
      seg.start = pos(points[key.first]);
      seg.end = pos(points[key.second]);
      seg.face = s.frontFace ? s.frontFace : s.anyFace;
      out.push_back(seg);
    }
    return outcome();
  });
  if (r.ok()) segments.insert(segments.end(), out.begin(), out.end());
  return r;
}
