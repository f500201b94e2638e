// Primitive solids and hemisphere sheets: each built by one kernel call (the wedge by the mesh builder),
// reduced by a power of ten when its size exceeds the kernel's limit, placed, coloured and handed out.
#include <cmath>
#include <initializer_list>

#include "MdModeler.h"

namespace md {

namespace {

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
bool finite(const SPAposition& p) { return finite({p.x(), p.y(), p.z()}); }
bool finite(const OdGePoint3d& p) { return finite({p.x, p.y, p.z}); }
bool finite(const SPAvector& v) { return finite({v.x(), v.y(), v.z()}); }
bool finite(const OdGeVector3d& v) { return finite({v.x, v.y, v.z}); }

double reduction(double measure) { return reductionFactor(measure); }

// Steps 5 to 8 of every primitive: check, place, colour, hand out, tell when reduced.
int32_t finish(BODY* made, const OdGeMatrix3d* placement, int32_t colour, double factor, ENTITY*& out,
               const SPAvector* translation = nullptr) {
  // Takes over the body at once, so each failure below deletes it. A standard exception ends here
  // as a plain 0, with out left at the null the callers have set.
  TAutoPtr<BODY> body(made);
  try {
    if (!body.get()) return 0;
    // The translation belongs to the construction and must come before the placement. Applied the
    // other way round, a rotating placement would turn the body about the wrong point.
    if (translation) setLastError(api_transform_entity(body.get(), translate_transf(*translation)));
    checkEntityOrThrow(body.get());
    if (placement) setLastError(api_transform_entity(body.get(), transfFromMatrix(*placement)));
    if (!setEntityColor(body.get(), colour)) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  out = body.release();
  if (factor > 1.0) reportScaledResult();
  return 1;
}

// The cones and cylinders of operations 29 to 32.
int32_t coneLike(const SPAposition& base, const SPAposition& top, double major, double minor, double topMajor,
                 const SPAvector* majorAxis, double measure, const OdGeMatrix3d* placement, int32_t colour,
                 ENTITY*& out) {
  double f = reduction(measure);
  BODY* body = nullptr;
  if (f == 1.0) {
    SPAposition xpt = majorAxis ? base + *majorAxis : SPAposition();
    setLastError(api_solid_cylinder_cone(base, top, major, minor, topMajor, majorAxis ? &xpt : nullptr, body));
    return finish(body, placement, colour, f, out);
  }
  SPAvector axis = top - base;
  SPAposition o(0, 0, 0);
  // The reduced body is built from the origin and moved to its base by finish, so the base centre
  // keeps its full coordinates. With f = 10, a base (5,0,0) and a top (5,0,20000) give an axis
  // from the origin to (0,0,2000), then a move by (5,0,0).
  SPAposition t = o + normalise(axis) * (axis.len() / f);
  // The kernel takes the major axis as a point and not as a vector, so the axis is added to the
  // base centre, which is the origin here. For circular sections no point is passed, and the value
  // stays unused.
  SPAposition xpt = majorAxis ? o + *majorAxis / f : SPAposition();
  setLastError(api_solid_cylinder_cone(o, t, major / f, minor / f, topMajor / f, majorAxis ? &xpt : nullptr, body));
  SPAvector move(base.x(), base.y(), base.z());
  return finish(body, placement, colour, f, out, &move);
}

// Dish and dome: a free half-sphere face, both sides outside, made a sheet.
int32_t halfSphere(const OdGePoint3d& centre, double radius, double pole, const OdGeMatrix3d* placement, int32_t colour,
                   ENTITY*& out) {
  if (!finite(centre) || !finite({radius})) return 0;
  // Both tests work with a tolerance, so a tiny positive radius is refused along with zero and
  // negative ones.
  if (is_zero(radius) || is_negative(radius)) return 0;
  double f = reduction(2.0 * radius);
  FACE* face = nullptr;
  // The latitude runs from 0 at the equator to a quarter turn at the pole and the longitude goes
  // all the way round, which leaves the half towards the pole. A pole of 1 gives the upper half,
  // -1 the lower. Only the radius is reduced; the centre stays.
  setLastError(api_make_spface(spa(centre), radius / f, SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, pole), 0.0,
                               M_PI / 2, 0.0, 2 * M_PI, face));
  if (!face) return 0;
  face->set_sides(DOUBLE_SIDED, true);
  face->set_cont(BOTH_OUTSIDE, true);
  BODY* sheet = nullptr;
  setLastError(api_sheet_from_ff(1, &face, sheet));
  api_del_entity(face);
  return finish(sheet, placement, colour, f, out);
}

}  // namespace

// The reduction factor for a size measure: 1, or the least power of ten (at least 10) that brings it
// to the kernel's limit. Only finite measures come here.
double reductionFactor(double measure) {
  const double limit = resabsOverResnor();
  // Written as a negation so that a measure equal to the limit, or one that is not a number, gives
  // 1. An infinite measure would keep the loop below running for ever, since dividing it by ten
  // changes nothing.
  if (!(measure > limit)) return 1.0;
  double f = 10.0;
  measure /= 10.0;
  // With a limit of 10000, a measure of 250000 becomes 25000 and then 2500, so the factor is 100.
  // The sizes are divided by this factor, and a factor above 1 is what makes the callers report a
  // scaled result.
  while (measure > limit) {
    measure /= 10.0;
    f *= 10.0;
  }
  return f;
}

int32_t CMdModeler::createBox(const SPAposition& a, const OdGePoint3d& b, const OdGeMatrix3d* placement, int32_t colour,
                              ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(a) || !finite(b)) return 0;
    OdGePoint3d ga(a.x(), a.y(), a.z());
    if (is_zero(a.z() - b.z) || ga.isEqualTo(b)) return 0;
    SPAvector d = spa(b) - a;
    double f = reduction(d.len());
    // The corner a stays fixed and the opposite one is drawn towards it along the diagonal, which
    // keeps the proportions of the box. A diagonal of 20000 with f = 10 ends 2000 away from a.
    SPAposition far = f == 1.0 ? spa(b) : a + normalise(d) * (d.len() / f);
    BODY* body = nullptr;
    setLastError(api_solid_block(a, far, body));
    return finish(body, placement, colour, f, out);
  });
}

int32_t CMdModeler::createSphere(const SPAposition& c, double r, const OdGeMatrix3d* placement, int32_t colour,
                                 ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(c) || !finite({r}) || is_zero(r) || is_negative(r)) return 0;
    double f = reduction(2.0 * r);
    BODY* body = nullptr;
    // The centre is passed on unreduced, so a reduced sphere is smaller but stays in its place
    // until the placement is applied.
    setLastError(api_solid_sphere(c, r / f, body));
    return finish(body, placement, colour, f, out);
  });
}

int32_t CMdModeler::createTorus(const SPAposition& c, double major, double minor, const OdGeMatrix3d* placement,
                                int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(c) || !finite({major, minor})) return 0;
    // A torus with a zero or negative major radius is refused here, before the kernel sees it. A
    // minor radius larger than the major one is not refused here and is left to the kernel.
    if (is_zero(major) || is_negative(major) || is_zero(minor) || is_negative(minor)) return 0;
    double f = reduction(2.0 * minor);
    BODY* body = nullptr;
    setLastError(api_solid_torus(c, major / f, minor / f, body));
    return finish(body, placement, colour, f, out);
  });
}

int32_t CMdModeler::createWedge(const OdGePoint3d& p, const OdGePoint3d& q0, double h0, const OdGeMatrix3d* placement,
                                int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(p) || !finite(q0) || !finite({h0})) return 0;
    if (is_zero(h0) || is_zero(p.distanceTo(q0))) return 0;
    double f = reduction(h0);
    // p stays fixed, and q is drawn towards it by the same factor that divides the height, so the
    // wedge keeps its shape.
    OdGePoint3d q = f == 1.0 ? q0 : p + (q0 - p).normal() * (p.distanceTo(q0) / f);
    double h = h0 / f;
    double dx = q.x - p.x, dy = q.y - p.y;
    OdGeVector3d up(0, 0, h);
    OdGePoint3dArray v;
    // The face table below is fixed, so the base corners must run counterclockwise seen from the
    // side the height points to. That depends on the signs of dx, dy and h together; in the other
    // case the same four corners are listed in reverse. Both orders put the first and the fourth
    // corner at the x of p, and these two carry the upright side.
    if ((h > 0 && dx * dy > 0) || (h < 0 && dx * dy < 0)) {
      v.append(p);
      v.append(p + OdGeVector3d(dx, 0, 0));
      v.append(q);
      v.append(p + OdGeVector3d(0, dy, 0));
    } else {
      v.append(p + OdGeVector3d(0, dy, 0));
      v.append(q);
      v.append(p + OdGeVector3d(dx, 0, 0));
      v.append(p);
    }
    v.append(v[0] + up);
    v.append(v[3] + up);
    // For p = (0,0,0), q = (4,2,0) and h = 3 the base is (0,0), (4,0), (4,2), (0,2), and vertices
    // 5 and 6 are (0,0,3) and (0,2,3). The faces are the base, the upright side at x = 0, the two
    // triangles, and the slope down to x = 4.
    std::vector<AsMeshFace> faces = {{{1, 4, 3, 2}}, {{1, 5, 6, 4}}, {{1, 2, 5, 0}}, {{4, 6, 3, 0}}, {{2, 3, 6, 5}}};
    return finish(makeBodyFromMesh(v, faces), placement, colour, f, out);
  });
}

int32_t CMdModeler::createEllipticCone(const SPAposition& base, const SPAvector& major, double ratio,
                                       const OdGePoint3d& apex, const OdGeMatrix3d* placement, int32_t colour,
                                       ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(base) || !finite(major) || !finite({ratio}) || !finite(apex)) return 0;
    double h = (spa(apex) - base).len();
    // The squared length is compared with the squared tolerance, which spares a square root. A
    // major axis shorter than SPAresabs has no usable direction and is refused.
    if (is_zero(ratio) || is_negative(ratio) || is_zero(h) || major.len_sq() < SPAresabs * SPAresabs) return 0;
    double r = major.len();
    // The ratio is minor to major: an axis (3,0,0) with ratio 0.5 gives radii 3 and 1.5. A top
    // radius of 0 brings the sides together in the apex.
    return coneLike(base, spa(apex), r, ratio * r, 0.0, &major, std::max(h, 2 * ratio * r), placement, colour, out);
  });
}

int32_t CMdModeler::createCone(const OdGePoint3d& base, double br, const OdGePoint3d& top, double tr,
                               const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(base) || !finite(top) || !finite({br, tr})) return 0;
    double h = base.distanceTo(top);
    // Only the base radius must be positive. A top radius of 0 is allowed and gives a pointed
    // cone.
    if (is_zero(br) || is_negative(br) || is_negative(tr) || is_zero(h)) return 0;
    return coneLike(spa(base), spa(top), br, br, tr, nullptr, std::max(h, 2 * tr), placement, colour, out);
  });
}

int32_t CMdModeler::createEllipticCylinder(const OdGePoint3d& base, const OdGeVector3d& majorAxis, double ratio,
                                           const OdGePoint3d& top, const OdGeMatrix3d* placement, int32_t colour,
                                           ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(base) || !finite(majorAxis) || !finite({ratio}) || !finite(top)) return 0;
    SPAvector major(majorAxis.x, majorAxis.y, majorAxis.z);
    double h = base.distanceTo(top);
    if (is_zero(ratio) || is_negative(ratio) || is_zero(h) || major.len_sq() < SPAresabs * SPAresabs) return 0;
    double r = major.len();
    // Passing the major radius again as the top radius makes the sides parallel, so the cone call
    // yields a cylinder.
    return coneLike(spa(base), spa(top), r, ratio * r, r, &major, std::max(h, 2 * ratio * r), placement, colour, out);
  });
}

int32_t CMdModeler::createCylinder(const OdGePoint3d& base, double r, const OdGePoint3d& top,
                                   const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite(base) || !finite(top) || !finite({r})) return 0;
    double h = base.distanceTo(top);
    if (is_zero(r) || is_negative(r) || is_zero(h)) return 0;
    return coneLike(spa(base), spa(top), r, r, r, nullptr, h, placement, colour, out);
  });
}

int32_t CMdModeler::createDish(const OdGePoint3d& c, double r, const OdGeMatrix3d* placement, int32_t colour,
                               ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    // The pole points down, so the dish is the lower half of the sphere and opens upwards;
    // createDome passes 1.0 for the upper half.
    return halfSphere(c, r, -1.0, placement, colour, out);
  });
}

int32_t CMdModeler::createDome(const OdGePoint3d& c, double r, const OdGeMatrix3d* placement, int32_t colour,
                               ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    return halfSphere(c, r, 1.0, placement, colour, out);
  });
}

int32_t CMdModeler::createPyramid(double h, int32_t sides, double r, double top, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite({h, r, top})) return 0;
    double f = reduction(std::max(h, 2 * std::max(r, top)));
    BODY* body = nullptr;
    api_bb_begin();
    // The base radius is passed twice, as both radii of the base, which makes it regular and not
    // stretched. The outcome is kept in a variable because api_bb_end needs it to close the
    // bulletin board opened above.
    outcome res = api_make_pyramid(h / f, r / f, r / f, top / f, sides, body);
    setLastError(res);
    api_bb_end(res);
    if (!body) return 0;
    // This body does not go through finish, which would also check it, so no holder owns it and it
    // has to be deleted by hand when colouring fails.
    if (!setEntityColor(body, colour)) {
      api_del_entity(body);
      return 0;
    }
    out = body;
    if (f > 1.0) reportScaledResult();
    return 1;
  });
}

int32_t CMdModeler::createFrustum(double h, double r1, double r2, double top, const OdGeMatrix3d* placement,
                                  int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!finite({h, r1, r2, top})) return 0;
    if (is_zero(h) || is_negative(h) || is_negative(top)) return 0;
    // Radii count as diameters, so the largest extent decides: h = 5, r1 = 10, r2 = 8 and top = 3
    // give a measure of 20. All four sizes are then divided by the same factor, which keeps the
    // shape.
    double f = reduction(std::max({h, 2 * r1, 2 * r2, 2 * top}));
    BODY* body = nullptr;
    setLastError(api_make_frustum(h / f, r1 / f, r2 / f, top / f, body));
    return finish(body, placement, colour, f, out);
  });
}

}  // namespace md
