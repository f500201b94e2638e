// Object-snap and grip points of bodies, in world positions (the body's transform folded into its
// geometry first).
#include "MdModeler.h"

namespace md {

namespace {

const double kQuarter = 1.5707963267948966;
const double kTurn = 6.283185307179586;

// The mode passed on is the single bit that produced the point, not the caller's whole mask, so
// the receiver can tell a midpoint from a centre at the same place.
void append(OdArray<MdSnapPoint>& out, const SPAposition& p, int32_t mode) {
  out.append(MdSnapPoint{p.x(), p.y(), p.z(), mode});
}

// Adds every requested snap of one edge, so a single edge may give several points. The caller has
// checked that the edge has a curve; the type tests below rely on that.
void edgeSnaps(EDGE* edge, int32_t modes, const SPAposition& pick, const SPAposition& last, const SPAvector& view,
               OdArray<MdSnapPoint>& out) {
  if (modes & 0x2) append(out, edge_mid_pos(edge), 0x2);
  if (is_ELLIPSE(edge->geometry())) {
    const ellipse& el = static_cast<const ELLIPSE*>(edge->geometry())->def();
    if (modes & 0x4) append(out, el.centre, 0x4);
    // Only quadrants that lie on the arc count. For parameters 0.5 to 3.5 the candidates 0,
    // 1.5708, 3.1416 and 4.7124 leave the second and third.
    if (modes & 0x10)
      for (int k = 0; k < 4; ++k)
        if (isParamInPeriodicRange(edge->start_param(), edge->end_param(), k * kQuarter, kTurn))
          append(out, el.eval_position(k * kQuarter), 0x10);
  }
  // The bounded curve is built only for the modes that need it.
  if (!(modes & (0x200 | 0x80 | 0x100))) return;
  std::unique_ptr<bounded_curve> bounded(get_bounded_curve(edge, true));
  if (!bounded) return;
  const SPAinterval& range = bounded->range();
  // The tolerance at both ends keeps a point that rounding has pushed just past the end of the
  // edge.
  auto inRange = [&](double t) { return range.start_pt() - SPAresabs <= t && t <= range.end_pt() + SPAresabs; };
  double t = 0.0;
  // The order of the tests matters: a view of zero length cannot be normalised, and t holds a
  // result only once the nearest-point call has succeeded.
  if ((modes & 0x200) && view.len() > SPAresabs && bounded->param_nearest_to_ray(pick_ray(pick, normalise(view)), t) &&
      inRange(t))
    append(out, bounded->eval_position(t), 0x200);
  SPAposition foot;
  if ((modes & 0x80) && bounded->perpendicular_foot(last, foot, t) && (bounded->periodic() || inRange(t)))
    append(out, foot, 0x80);
  if (modes & 0x100) {
    if (is_ELLIPSE(edge->geometry())) addEllipseTangentPoints(edge, last, out);
    else if (is_INTCURVE(edge->geometry())) addSplineTangentPoints(edge, last, out);
  }
}

}  // namespace

int32_t CMdModeler::getOsnapPoints(BODY* body, int32_t modes, const OdGePoint3d& pick, const OdGePoint3d& last,
                                   const OdGeVector3d& viewDir, OdArray<MdSnapPoint>& points) {
  return locked([&] {
    lastError = 0;
    try {
      // This changes the caller's body, not a copy. The body keeps its place in space, but
      // coordinates read from its geometry earlier no longer apply.
      setLastError(api_change_body_trans(body, nullptr));
      points.clear();
      if (modes & 0x1) addVertexSnapPoints(body, points);
      // A whole sphere has no edges, so the edge loop below could never offer its centre.
      if (modes & 0x4) {
        ENTITY_LIST faces;
        md::getFaces(body, faces);
        for (int i = 0; i < faces.count(); ++i) {
          SURFACE* s = static_cast<FACE*>(faces[i])->geometry();
          if (s && s->equation().type() == SPHERE_TYPE && is_SPHERE(s))
            append(points, static_cast<SPHERE*>(s)->def().centre, 0x4);
        }
      }
      ENTITY_LIST edges;
      md::getEdges(body, edges);
      for (int i = 0; i < edges.count(); ++i) {
        EDGE* edge = static_cast<EDGE*>(edges[i]);
        // An edge without a curve, such as the apex of a cone, is passed over.
        if (edge->geometry()) edgeSnaps(edge, modes, spa(pick), spa(last), spav(viewDir), points);
      }
    } catch (...) {
      points.clear();
      throw;
    }
    return 1;
  });
}

// Grips are added behind whatever the array already holds, whereas a failure empties the array
// completely, earlier entries included.
int32_t CMdModeler::getGripPoints(BODY* body, OdGePoint3dArray& points) {
  return locked([&] {
    lastError = 0;
    try {
      setLastError(api_change_body_trans(body, nullptr));
      ENTITY_LIST vertices, faces;
      setLastError(api_get_vertices(body, vertices));
      for (int i = 0; i < vertices.count(); ++i)
        points.append(ge(static_cast<VERTEX*>(vertices[i])->geometry()->coords()));
      md::getFaces(body, faces);
      for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        SURFACE* s = f->geometry();
        if (!s) continue;
        LOOP* loop = f->loop();
        // Looks for a flat face bounded by one closed edge: a single loop whose only coedge
        // follows itself. The two caps of a cylinder qualify; the side of a box, with four
        // coedges, does not.
        if (is_PLANE(s) && loop && !loop->next() && loop->start() && loop->start()->next() == loop->start()) {
          EDGE* e = loop->start()->edge();
          if (e && e->start() == e->end() && is_ELLIPSE(e->geometry()))
            points.append(ge(static_cast<const ELLIPSE*>(e->geometry())->def().centre));
        } else if (is_SPHERE(s) && !loop) {
          // Without a loop the face is the complete sphere, which has no vertices, so the centre
          // is its only grip.
          points.append(ge(static_cast<SPHERE*>(s)->def().centre));
        } else if (is_TORUS(s) && !loop) {
          points.append(ge(static_cast<TORUS*>(s)->def().centre));
        }
      }
    } catch (...) {
      points.clear();
      throw;
    }
    return 1;
  });
}

}  // namespace md
