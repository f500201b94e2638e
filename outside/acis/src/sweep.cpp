// Sweeping, skinning, thickening and the plane and line queries of entities: Open CASCADE's prisms,
// revolutions, pipes, lofts and offsets on the profiles' forms, the results put in place of the profile.
#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <LocOpe_DPrism.hxx>
#include <Law_Linear.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include "internal.h"

using namespace acis_internal;

// Builds swept, lofted and thickened bodies from profiles, and finds the plane or line that
// entities lie in. The api_sweep_with_options overloads share one path: profileShape gets the
// shape, a prism, revolution or pipe is made from it, and placeResult puts the result into the
// owning solid, the profile body or a new body. sweepBlock wraps that work, so a failure comes
// back as an outcome. skin and api_sheet_thicken run in the same block but place their own
// results. A sweep_options owns its scale law and deletes it at the end.
sweep_options::~sweep_options() { delete m_scale; }
// Takes ownership of l: the caller must not delete it or give it to a second sweep_options. A null
// l just drops the law held so far.
void sweep_options::set_scale_law(law* l) {
  // Setting the law already held must do nothing, or the delete below would leave m_scale pointing
  // at a dead object.
  if (l == m_scale) return;
  delete m_scale;
  m_scale = l;
}

namespace {

bool hasFaces(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_FACE).More(); }

// The profile's shape: a body's form (its transform applied), a free edge's or face's own.
TopoDS_Shape profileShape(ENTITY* profile) {
  if (!profile) sys_error(ACIS_NULL_ENTITY);
  if (!is_BODY(profile) && !is_EDGE(profile) && !is_FACE(profile) && !is_WIRE(profile)) sys_error(ACIS_WRONG_TYPE);
  TopoDS_Shape s = shapeOf(profile);
  if (s.IsNull()) sys_error(ACIS_NO_RESULT);
  return s;
}

// The profile swept: a body takes the result in place of its contents (in world coordinates), anything
// else gets a new body.
void placeResult(ENTITY* profile, const TopoDS_Shape& result, const sweep_options* opts, BODY*& new_body,
                 bool grow = true) {
  if (result.IsNull()) sys_error(ACIS_GEOMETRY_FAILED);
  // A face of a solid: the solid itself is extended.
  if (is_FACE(profile) && static_cast<FACE*>(profile)->shell() && static_cast<FACE*>(profile)->sides() == SINGLE_SIDED &&
      (!opts || opts->solid())) {
    // No body comes back here: new_body stays null and the face's own solid carries the change.
    // grow tells whether the sweep adds to it.
    sweepIntoOwner(static_cast<FACE*>(profile), result, grow);
    new_body = nullptr;
    return;
  }
  BODY* out = bodyFromShape(result);
  // Without a solid the faces bound no material, so they are made double-sided.
  if (opts && !opts->solid()) api_body_to_2d(out);
  if (is_BODY(profile)) {
    auto* b = static_cast<BODY*>(profile);
    replaceContents(b, out);
    // The result is already in world coordinates. Keeping the transform would apply it twice: a
    // body moved by 10 would end up at 20.
    if (b->transform()) b->set_transform(nullptr);
    new_body = nullptr;
  } else {
    new_body = out;
  }
}

// Runs f inside an API block and turns Open CASCADE's exceptions into ACIS_GEOMETRY_FAILED. Other
// exceptions pass on to api_block.
template <class F>
outcome sweepBlock(F&& f) {
  return api_block([&] {
    try {
      f();
    } catch (const Standard_Failure&) {
      sys_error(ACIS_GEOMETRY_FAILED);
    }
    return outcome();
  });
}

// A prism along v; with a draft angle each planar face is drafted along its own normal.
TopoDS_Shape prism(const TopoDS_Shape& s, const gp_Vec& v, const sweep_options* opts) {
  // Also catches a sweep by distance 0, whose vector has no length.
  if (v.Magnitude() < SPAresabs) sys_error(ACIS_DEGENERATE);
  const double draft = opts ? opts->draft_angle() : 0.0;
  // Draft acts on faces only: a profile of bare wires or edges goes on to the plain prism below.
  if (draft != 0.0 && hasFaces(s)) {
    BRep_Builder b;
    TopoDS_Compound all;
    b.MakeCompound(all);
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
      const TopoDS_Face& face = TopoDS::Face(f.Current());
      BRepAdaptor_Surface surf(face);
      if (surf.GetType() != GeomAbs_Plane) sys_error(ACIS_GEOMETRY_FAILED);
      gp_Dir n = surf.Plane().Axis().Direction();
      // The surface's axis ignores the face's orientation, so a reversed face needs the opposite
      // normal.
      if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
      // Signed height: negative when v runs against the face's normal.
      const double h = v.Dot(gp_Vec(n));
      // The drafted prism is built along the normal, so v must be parallel to it, either way
      // round. The cross product is compared relative to v's length, which makes this a test of
      // angle alone.
      if (gp_Vec(n).CrossMagnitude(v) > SPAresnor * v.Magnitude()) sys_error(ACIS_NOT_IMPLEMENTED);
      // The prism's height is measured along its drafted sides: h is the distance between its ends.
      LocOpe_DPrism dp(face, h / std::cos(draft), draft);
      if (!dp.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      b.Add(all, dp.Shape());
    }
    return all;
  }
  // The True asks for a copy of the profile, so the prism shares no topology with it.
  BRepPrimAPI_MakePrism mk(s, v, Standard_True);
  if (!mk.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
  return mk.Shape();
}

// Gives the path as one wire: the shape itself if it is a wire, else the first wire found in it,
// else its loose edges joined in the order they are explored.
TopoDS_Wire spineOf(ENTITY* path) {
  TopoDS_Shape s = profileShape(path);
  if (s.ShapeType() == TopAbs_WIRE) return TopoDS::Wire(s);
  TopExp_Explorer w(s, TopAbs_WIRE);
  if (w.More()) return TopoDS::Wire(w.Current());
  BRepBuilderAPI_MakeWire mk;
  for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next()) mk.Add(TopoDS::Edge(e.Current()));
  if (!mk.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
  return mk.Wire();
}

// The outward normal of the first face, which must be planar. A profile without faces has no
// normal and gives ACIS_WRONG_TYPE, so wires and edges need an overload that takes a direction,
// axis or path.
gp_Dir faceNormalOf(const TopoDS_Shape& s) {
  TopExp_Explorer f(s, TopAbs_FACE);
  if (!f.More()) sys_error(ACIS_WRONG_TYPE);
  const TopoDS_Face& face = TopoDS::Face(f.Current());
  BRepAdaptor_Surface surf(face);
  if (surf.GetType() != GeomAbs_Plane) sys_error(ACIS_WRONG_TYPE);
  gp_Dir n = surf.Plane().Axis().Direction();
  if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
  return n;
}

}  // namespace

outcome api_sweep_with_options(ENTITY* profile, double distance, sweep_options* opts, BODY*& new_body) {
  new_body = nullptr;
  return sweepBlock([&] {
    TopoDS_Shape s = profileShape(profile);
    // The sign of distance picks the side: with normal +z, -3 gives (0, 0, -3), and grow is then
    // false in placeResult. For several faces the first one's normal sets the vector for all.
    gp_Vec v = gp_Vec(faceNormalOf(s)) * distance;
    placeResult(profile, prism(s, v, opts), opts, new_body, distance >= 0);
  });
}

outcome api_sweep_with_options(ENTITY* profile, const SPAvector& direction, sweep_options* opts, BODY*& new_body) {
  new_body = nullptr;
  return sweepBlock([&] {
    TopoDS_Shape s = profileShape(profile);
    // The length of direction is the sweep's height, and no normal is needed, so wires and edges
    // work too.
    placeResult(profile, prism(s, vec(direction), opts), opts, new_body);
  });
}

outcome api_sweep_with_options(ENTITY* profile, const SPAposition& root, const SPAvector& axis, sweep_options* opts,
                               BODY*& new_body) {
  new_body = nullptr;
  return sweepBlock([&] {
    // A zero axis has no direction, so it is refused before dir is called on it.
    if (axis.len() < SPAresabs) sys_error(ACIS_DEGENERATE);
    TopoDS_Shape s = profileShape(profile);
    const double angle = opts ? opts->sweep_angle() : 2 * M_PI;
    if (std::fabs(angle) < SPAresnor) sys_error(ACIS_DEGENERATE);
    gp_Ax1 ax(pnt(root), dir(axis));
    // A full turn either way, 2 pi or -2 pi, uses the constructor without an angle, which closes
    // the revolution on itself. Other angles keep their sign and leave two ends.
    BRepPrimAPI_MakeRevol mk = std::fabs(std::fabs(angle) - 2 * M_PI) < SPAresnor
                                   ? BRepPrimAPI_MakeRevol(s, ax, Standard_True)
                                   : BRepPrimAPI_MakeRevol(s, ax, angle, Standard_True);
    if (!mk.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    placeResult(profile, mk.Shape(), opts, new_body);
  });
}

outcome api_sweep_with_options(ENTITY* profile, ENTITY* path, sweep_options* opts, BODY*& new_body) {
  new_body = nullptr;
  return sweepBlock([&] {
    TopoDS_Shape s = profileShape(profile);
    TopoDS_Wire spine = spineOf(path);
    const law* scale = opts ? opts->scale_law() : nullptr;
    // The law is read once, as a single number: the scale at the path's end. Without a law it is
    // 1, which leads to the plain pipe.
    const double factor = scale ? scale->value().x() : 1.0;
    TopoDS_Shape result;
    if (std::fabs(factor - 1.0) > SPAresnor) {
      // Scaled along the path: one profile wire at a time (a face's outer wire), then closed into a solid.
      BRep_Builder b;
      TopoDS_Compound all;
      b.MakeCompound(all);
      const bool faces = hasFaces(s);
      for (TopExp_Explorer w(s, TopAbs_WIRE); w.More(); w.Next()) {
        BRepOffsetAPI_MakePipeShell pipe(spine);
        Handle(Law_Linear) l = new Law_Linear();
        // The scale runs linearly from 1 at the start to factor at the end: with factor 0.5 it is
        // 0.75 at the middle of the law's range.
        l->Set(0.0, 1.0, 1.0, factor);
        pipe.SetLaw(TopoDS::Wire(w.Current()), l, Standard_False, Standard_True);
        pipe.Build();
        if (!pipe.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
        // opts can't be null here: a factor other than 1 comes only from its scale law. Profiles
        // of bare wires stay open shells.
        if (faces && opts->solid() && !pipe.MakeSolid()) sys_error(ACIS_GEOMETRY_FAILED);
        b.Add(all, pipe.Shape());
        if (faces) break;  // the outer wire
      }
      result = all;
    } else {
      BRepOffsetAPI_MakePipe pipe(spine, s);
      pipe.Build();
      if (!pipe.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      result = pipe.Shape();
    }
    placeResult(profile, result, opts, new_body);
  });
}

// Skinning -------------------------------------------------------------------------------------------

namespace {

// A wire body's wire, or its single point.
struct Section {
  TopoDS_Wire wire;
  // When true, at holds the point and wire stays null; when false, only wire is meaningful.
  bool point = false;
  gp_Pnt at;
};

Section sectionOf(BODY* b) {
  if (!b) sys_error(ACIS_NULL_ENTITY);
  Section s;
  ENTITY_LIST edges;
  api_get_edges(b, edges);
  if (edges.count() == 1) {
    auto* e = static_cast<EDGE*>(edges[0]);
    // A point is stored as one edge without geometry whose start and end are the same vertex.
    // Other bodies are read as a wire through spineOf.
    if (!e->geometry() && e->start() == e->end()) {
      s.point = true;
      s.at = pnt(e->start()->geometry()->coords());
      return s;
    }
  }
  s.wire = spineOf(b);
  return s;
}

// Shared by the api_skin_wires overloads: lofts through the sections in array order, or sweeps
// them along path when there is one. The input bodies are only read, and the result is a new body.
outcome skin(int n, BODY* wires[], BODY* path, BODY*& body, bool solid, bool ruled, bool closed) {
  body = nullptr;
  if (n < 2 || !wires) return outcome(ACIS_BAD_ARGUMENT);
  BODY* made = nullptr;
  outcome r = sweepBlock([&] {
    std::vector<Section> sections;
    for (int i = 0; i < n; ++i) sections.push_back(sectionOf(wires[i]));
    TopoDS_Shape result;
    if (path) {
      BRepOffsetAPI_MakePipeShell pipe(spineOf(path));
      for (const Section& s : sections) {
        // Along a path each section must be a wire; a single point is refused.
        if (s.point) sys_error(ACIS_NOT_IMPLEMENTED);
        pipe.Add(s.wire);
      }
      pipe.Build();
      if (!pipe.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      if (solid && !pipe.MakeSolid()) sys_error(ACIS_GEOMETRY_FAILED);
      result = pipe.Shape();
    } else {
      BRepOffsetAPI_ThruSections loft(solid, ruled);
      for (const Section& s : sections) {
        if (s.point) loft.AddVertex(BRepBuilderAPI_MakeVertex(s.at));
        else loft.AddWire(s.wire);
      }
      // Closing repeats the first wire as the last section: A, B, C becomes A, B, C, A. A loft
      // that starts at a point stays open.
      if (closed && !sections.front().point) loft.AddWire(sections.front().wire);
      loft.Build();
      if (!loft.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      result = loft.Shape();
    }
    made = bodyFromShape(result);
    if (!solid) api_body_to_2d(made);
  });
  // made may already be set when a later step in the block fails, so it is handed out only on
  // success. Otherwise body stays null.
  if (r.ok()) body = made;
  return r;
}

}  // namespace

outcome api_skin_wires(int n, BODY* wires[], BODY*& body, skin_options* o) {
  // Without options the result is solid and not closed.
  return skin(n, wires, nullptr, body, o ? o->solid() : true, false, o && o->closed());
}
outcome api_skin_wires(int n, BODY* wires[], BODY* path, BODY*& body, skin_options* o) {
  return skin(n, wires, path, body, o ? o->solid() : true, false, o && o->closed());
}
// The unnamed flags are ignored and the result is a sheet, never a solid. With n = 3 and closed
// set, the loft is smooth and returns to the first wire.
outcome api_skin_wires(int n, BODY* wires[], BODY*& body, bool, bool, bool, bool, bool, bool closed) {
  // Two sections of the older form make the ruled surface between them (closed only means more).
  return skin(n, wires, nullptr, body, false, n == 2, closed && n > 2);
}

// Thickening, sheets, planes --------------------------------------------------------------------------

outcome api_sheet_thicken(BODY* sheet, double thickness, bool both, SPAposition&, SPAposition&, bool) {
  if (!sheet) return outcome(ACIS_NULL_ENTITY);
  // The sign of thickness is allowed, since it picks the side to thicken. NaN and infinity are
  // refused here.
  if (!std::isfinite(thickness) || std::fabs(thickness) < SPAresabs) return outcome(ACIS_BAD_ARGUMENT);
  return sweepBlock([&] {
    TopoDS_Shape s = formOf(sheet).shape;
    if (!hasFaces(s)) sys_error(ACIS_WRONG_TYPE);
    // To thicken both ways, the sheet is first moved back by half, then thickened by the full
    // amount: 4 moves it to -2 and fills up to +2.
    if (both) {
      BRepOffsetAPI_MakeOffsetShape half;
      half.PerformBySimple(s, -thickness / 2);
      if (!half.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      s = half.Shape();
    }
    BRepOffsetAPI_MakeThickSolid thick;
    thick.MakeThickSolidBySimple(s, thickness);
    if (!thick.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    TopoDS_Shape solid = thick.Shape();
    // The volume is signed: it comes out negative when the solid's faces look inward.
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (props.Mass() < 0) solid.Reverse();  // outward, whichever side the sheet's faces looked to
    BODY* out = bodyFromShape(solid);
    replaceContents(sheet, out);
    if (sheet->transform()) sheet->set_transform(nullptr);
  });
}

// Marks every face double-sided with outside on both sides, which makes the body a sheet. An empty
// body is no error.
outcome api_body_to_2d(BODY* body) {
  if (!body) return outcome(ACIS_NULL_ENTITY);
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  Building building;  // the shape stays: only the sides change
  for (int i = 0; i < faces.count(); ++i) {
    auto* f = static_cast<FACE*>(faces[i]);
    f->set_sides(DOUBLE_SIDED, false);
    f->set_cont(BOTH_OUTSIDE, false);
  }
  return outcome();
}

outcome api_face_plane(FACE* face, SPAposition& root, SPAunit_vector& normal) {
  if (!face) return outcome(ACIS_NULL_ENTITY);
  if (!is_PLANE(face->geometry())) return outcome(ACIS_WRONG_TYPE);
  const plane& p = static_cast<PLANE*>(face->geometry())->def();
  root = p.root_point * get_owner_transf(face);
  SPAvector n = p.normal * get_owner_transf(face);
  // The face's sense can be opposite to its plane's. The transform may scale, so the normal is
  // brought back to unit length.
  normal = normalise(face->sense() == REVERSED ? -n : n);
  return outcome();
}

namespace {
// Points along the entities' edges (a few a curve), in world coordinates when asked.
void samplePoints(ENTITY_LIST& list, bool apply, std::vector<SPAposition>& pts, int& straightEdges, EDGE*& line) {
  // The counters are reset, but pts is only added to.
  straightEdges = 0;
  line = nullptr;
  for (int i = 0; i < list.count(); ++i) {
    ENTITY_LIST edges;
    if (is_EDGE(list[i])) edges.add(list[i]);
    else api_get_edges(list[i], edges);
    for (int k = 0; k < edges.count(); ++k) {
      auto* e = static_cast<EDGE*>(edges[k]);
      // An edge without geometry has no curve to sample.
      if (!e->geometry()) continue;
      SPAtransf t = apply ? get_owner_transf(e) : SPAtransf();
      const SPAinterval& r = e->curve_range();
      // Two ends fix a straight edge; other curves get 17 points, evenly spaced in parameter.
      const int n = e->geometry()->identity(2) == STRAIGHT_TYPE ? 1 : 16;
      // line ends up as the last straight edge met.
      if (n == 1) ++straightEdges, line = e;
      for (int j = 0; j <= n; ++j) pts.push_back(e->geometry()->equation().eval_position(r.start_pt() + r.length() * j / n) * t);
    }
  }
}
// Finds the plane through all points, or returns false if they are too few, collinear or not flat.
// For (0,0,0), (3,0,0), (0,2,0) the farthest point is (3,0,0) and the cross product (0,0,6), so
// the normal is +z. The order of the points decides its sign. root and normal count only when true
// is returned.
bool planeOfPoints(const std::vector<SPAposition>& pts, SPAposition& root, SPAunit_vector& normal) {
  if (pts.size() < 3) return false;
  // The normal of the widest triangle from the first point.
  std::size_t far = 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    if ((pts[i] - pts[0]).len() > (pts[far] - pts[0]).len()) far = i;
  SPAvector n;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    SPAvector x = (pts[far] - pts[0]) * (pts[i] - pts[0]);
    if (x.len() > n.len()) n = x;
  }
  // The length is twice the triangle's area, hence the squared tolerance. Coincident or collinear
  // points end here.
  if (n.len() < SPAresabs * SPAresabs) return false;
  normal = normalise(n);
  for (const SPAposition& p : pts)
    if (std::fabs((p - pts[0]) % normal) > SPAresabs) return false;
  root = pts[0];
  return true;
}
}  // namespace

bool get_plane_from_list_of_entities(ENTITY_LIST& list, bool apply, bool use_line, SPAposition& root,
                                     SPAunit_vector& normal) {
  std::vector<SPAposition> pts;
  int straight = 0;
  EDGE* line = nullptr;
  samplePoints(list, apply, pts, straight, line);
  if (planeOfPoints(pts, root, normal)) return true;
  if (use_line && line && pts.size() >= 2) {
    // A straight edge alone: a plane through it (its normal any perpendicular).
    SPAvector d = pts.back() - pts.front();
    // Crosses d with an axis it isn't nearly parallel to, so the product can't vanish: d = (0,0,5)
    // uses x and gives +y, while d = (5,0,0) uses y and gives +z.
    SPAvector n = std::fabs(d.x()) < 0.9 * d.len() ? d * SPAvector(1, 0, 0) : d * SPAvector(0, 1, 0);
    if (n.len() < SPAresabs) return false;
    normal = normalise(n);
    root = pts.front();
    return false;  // a line lies in many planes: none is the entity's
  }
  return false;
}

bool get_plane_from_entity(ENTITY* e, bool apply, bool use_line, SPAposition& root, SPAunit_vector& normal) {
  if (!e) return false;
  ENTITY_LIST list;
  list.add(e);
  return get_plane_from_list_of_entities(list, apply, use_line, root, normal);
}

bool is_curve_linear(EDGE* e, SPAposition& root, SPAunit_vector& direction) {
  if (!e || !e->geometry()) return false;
  if (e->geometry()->identity(2) == STRAIGHT_TYPE) {
    const straight& s = static_cast<STRAIGHT*>(e->geometry())->def();
    root = e->start_pos();
    // The direction follows the edge, so it is turned round when the edge runs against its curve.
    direction = e->sense() == REVERSED ? normalise(-s.direction) : s.direction;
    return true;
  }
  // A curve whose points all lie on the chord.
  const curve& c = e->geometry()->equation();
  const SPAinterval& r = e->curve_range();
  SPAposition a = c.eval_position(r.start_pt()), b = c.eval_position(r.end_pt());
  SPAvector d = b - a;
  // A closed curve starts and ends at one point: it has no chord and isn't linear.
  if (d.len() < SPAresabs) return false;
  SPAunit_vector u = normalise(d);
  // Tests the 15 inner sixteenths of the range; the ends lie on the chord by construction.
  for (int j = 1; j < 16; ++j)
    if (!is_on_line(c.eval_position(r.start_pt() + r.length() * j / 16), a, u)) return false;
  root = a;
  direction = u;
  return true;
}

bool is_on_line(const SPAposition& p, const SPAposition& root, const SPAunit_vector& d, double tol) {
  // As d has unit length, the cross product's length is the distance from the line: (3,4,0) is 4
  // from the x axis. The line is endless, so points beyond an edge's ends count too.
  return ((p - root) * d).len() <= tol;
}

outcome api_wire_len(BODY* wire, double& length) {
  // Set first, so a null body or one without edges leaves 0.
  length = 0.0;
  if (!wire) return outcome(ACIS_NULL_ENTITY);
  ENTITY_LIST edges;
  api_get_edges(wire, edges);
  for (int i = 0; i < edges.count(); ++i) length += static_cast<EDGE*>(edges[i])->length(false);
  return outcome();
}
