// Extrusions, sweeps, revolutions and thickening: a copy of the profile (or the wire of a curve) swept
// by the kernel with the options of the drawing side carried over.
#include <cmath>

#include "DbSweepOptions.h"
#include "Ge/GeLinearEnt3d.h"
#include "MdModeler.h"

namespace md {

namespace {

double reduced(double angle) { return reduce_to_range(SPAinterval(-M_PI, M_PI), 2 * M_PI, angle); }

// The copy of a body profile, swept in place by f; a failed sweep hands out nothing (its copy goes).
template <class F>
int32_t sweepCopy(BODY* profile, int32_t colour, ENTITY*& out, F&& sweep) {
  // The sweep turns the body it is given into the result, so it works on a copy and the caller's
  // profile keeps its shape. Since out is written only on success, the callers set it to null
  // beforehand.
  if (!profile) return 0;
  BODY* made = nullptr;
  setLastError(api_copy_body(profile, made));
  // From here on the copy has an owner, so each early return deletes it; release() below ends that
  // ownership.
  TAutoPtr<BODY> copy(made);
  if (!copy.get()) return 0;
  BODY* newBody = nullptr;
  const outcome r = sweep(copy.get(), newBody);
  setLastError(r);
  // The result is the copy itself. A body handed back in newBody is a by-product and goes, whether
  // or not the sweep succeeded.
  if (newBody) api_del_entity(newBody);
  if (!r.ok()) return 0;
  if (!setEntityColor(copy.get(), colour)) return 0;
  out = copy.release();
  return 1;
}

// Steps of the surfaces made from curves: two-sided sheets, checked and coloured.
int32_t finishSurface(TAutoPtr<BODY>& body, int32_t colour, BODY*& out) {
  // The body stays with the caller's TAutoPtr until release(), so a throwing check or a refused
  // colour frees it and leaves out as it was.
  setLastError(api_body_to_2d(body.get()));
  checkEntityOrThrow(body.get());
  if (!setEntityColor(body.get(), colour)) return 0;
  out = body.release();
  return 1;
}

int32_t revolveProfile(BODY* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle,
                       double start, const OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) {
  out = nullptr;
  // Also catches the null wire that revolveCurve passes on when its curve gives none.
  if (!profile || !allFacesCoplanar(profile)) return 0;
  return sweepCopy(profile, colour, out, [&](BODY* copy, BODY*& newBody) {
    sweep_options o;
    o.set_solid(true);
    o.set_two_sided(false);
    o.set_sweep_angle(angle);
    if (options) o.set_draft_angle(options->draftAngle());
    // A start above zero turns the copy about the axis before the sweep: with start 0.5 and angle
    // 1.0 the solid covers 0.5 to 1.5 radians. It must come first, since the sweep begins wherever
    // the profile lies.
    if (start > 0.0)
      setLastError(api_transform_entity(copy, transfFromMatrix(OdGeMatrix3d::rotation(start, axisDir, axisPoint))));
    return api_sweep_with_options(copy, spa(axisPoint), spav(axisDir), &o, newBody);
  });
}

// Operations 46 and 81.
int32_t sweepProfileAlongPath(BODY* profile, const OdGeEntity3d* path, const OdDbSweepOptions* options, int32_t colour,
                              ENTITY*& out) {
  out = nullptr;
  if (!profile || !path) return 0;
  // The wire is built for this call alone, so it can be transformed below without touching the
  // caller's curve. It must outlive the sweep, which may use it as the path.
  TAutoPtr<BODY> wire(makeWireFromCurve(*path));
  if (!wire.get()) return 0;
  ENTITY_LIST faceList;
  getFaces(profile, faceList);
  std::vector<ENTITY*> faces;
  for (int i = 0; i < faceList.count(); ++i) faces.push_back(faceList[i]);
  if (!takeLastMarkOthers(faces)) return 0;
  return sweepCopy(profile, colour, out, [&](BODY* copy, BODY*& newBody) {
    sweep_options o;
    o.set_solid(true);
    o.set_two_sided(false);
    // Declared outside the options block because the sweep at the end still needs it. While it
    // stays empty, the wire itself is the path.
    TAutoPtr<BODY> pathCopy;
    if (options) {
      o.set_draft_angle(options->draftAngle());
      // The two draft distances reach the kernel only with a draft angle of exactly zero; with an
      // angle of 0.1 they are not passed on.
      if (options->draftAngle() == 0.0) {
        o.set_start_draft_dist(options->startDraftDist());
        o.set_end_draft_dist(options->endDraftDist());
      }
      o.set_twist_angle(options->twistAngle());
      o.set_self_int_test(options->checkIntersections());
      // The factor applies to the first two components and the third stays 1.0, so a scale of 2.0
      // gives (2, 2, 1).
      o.set_scale_law(new vector_law(SPAvector(options->scaleFactor(), options->scaleFactor(), 1.0)));
      o.set_miter((miter_type)options->miterOption());
      OdGeMatrix3d m;
      if (options->getSweepEntityTransform(m)) setLastError(api_transform_entity(wire.get(), transfFromMatrix(m)));
      if (options->getPathEntityTransform(m)) setLastError(api_transform_entity(copy, transfFromMatrix(m)));
      SPAposition ends;
      const SPAposition base = spa(options->basePoint());
      // Alignment measures the ends of the wire, so the wire's own transform has to be applied
      // before this point. Measured earlier, the ends would belong to the untransformed path.
      switch (options->align()) {
        case OdDbSweepOptions::kNoAlignment: {
          BODY* c = nullptr;
          setLastError(api_copy_body(wire.get(), c));
          pathCopy.reset(c);
          break;
        }
        case OdDbSweepOptions::kTranslateSweepEntityToPath:
          // Moves the profile copy so that the base point lands on the chosen end of the path.
          // With base (1, 0, 0) and path start (5, 2, 0) the shift is (4, 2, 0).
          options->alignStart() ? wireBodyStartPoint(ends, wire.get()) : wireBodyEndPoint(ends, wire.get());
          setLastError(api_transform_entity(copy, translate_transf(ends - base)));
          break;
        case OdDbSweepOptions::kTranslatePathToSweepEntity: {
          BODY* c = nullptr;
          setLastError(api_copy_body(wire.get(), c));
          pathCopy.reset(c);
          // The opposite move: the profile stays and a copy of the path comes to the base point.
          // With the same numbers the shift is (-4, -2, 0).
          options->alignStart() ? wireBodyStartPoint(ends, wire.get()) : wireBodyEndPoint(ends, wire.get());
          if (c) setLastError(api_transform_entity(c, translate_transf(base - ends)));
          break;
        }
        // Any other alignment moves neither body and sweeps along the wire itself.
        default: break;
      }
    }
    return api_sweep_with_options(copy, pathCopy.get() ? pathCopy.get() : wire.get(), &o, newBody);
  });
}

}  // namespace

// Of the options only the draft angle is read here, brought into -pi to pi; null options mean no
// draft.
int32_t CMdModeler::extrudeAlongVector(BODY* profile, const SPAvector& direction, OdDbSweepOptions* options,
                                       int32_t colour, ENTITY*& out) {
  return locked([&] {
    // Reset inside the lock, so that what lastError holds afterwards stems from this call and not
    // from an earlier one.
    lastError = 0;
    out = nullptr;
    return sweepCopy(profile, colour, out, [&](BODY* copy, BODY*& newBody) {
      sweep_options o;
      o.set_solid(true);
      o.set_two_sided(false);
      o.set_draft_angle(reduced(options ? options->draftAngle() : 0.0));
      return api_sweep_with_options(copy, direction, &o, newBody);
    });
  });
}

// With a distance instead of a vector, the kernel takes the direction from the profile's own
// plane, so the orientation of the profile decides which way a positive height goes.
int32_t CMdModeler::extrude(BODY* profile, double height, double taper, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    return sweepCopy(profile, colour, out, [&](BODY* copy, BODY*& newBody) {
      sweep_options o;
      o.set_solid(true);
      o.set_two_sided(false);
      o.set_draft_angle(reduced(taper));
      return api_sweep_with_options(copy, height, &o, newBody);
    });
  });
}

int32_t CMdModeler::revolveCurve(const OdGeEntity3d* curve, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                                 double angle, double start, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!curve) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*curve));
    return revolveProfile(wire.get(), axisPoint, axisDir, angle, start, options, colour, out);
  });
}

int32_t CMdModeler::revolveBody(BODY* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle,
                                double start, OdDbRevolveOptions* options, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    return revolveProfile(profile, axisPoint, axisDir, angle, start, options, colour, out);
  });
}

// A start of 0.0 skips the turn before the sweep, and without options no draft angle is set.
int32_t CMdModeler::revolve(BODY* profile, const OdGeLinearEnt3d& axis, double angle, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    return revolveProfile(profile, axis.pointOnLine(), axis.direction(), angle, 0.0, nullptr, colour, out);
  });
}

int32_t CMdModeler::sweepAlongPath(BODY* profile, MdCurvePtr path, OdDbSweepOptions* options, int32_t colour,
                                   ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    return sweepProfileAlongPath(profile, path.get(), options, colour, out);
  });
}

// Shares the path sweep with sweepAlongPath by way of local options. Only the draft angle is set,
// so alignment, scale, twist and miter follow the defaults of OdDbSweepOptions.
int32_t CMdModeler::extrudeAlongPath(BODY* profile, const OdGeEntity3d* path, double taper, int32_t colour,
                                     ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    OdDbSweepOptions options;
    options.setDraftAngle(reduced(taper));
    return sweepProfileAlongPath(profile, path, &options, colour, out);
  });
}

int32_t CMdModeler::thicken(BODY* sheet, double thickness, bool bothSides, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    // A thickness of zero would give no volume, so it ends here, before a copy exists.
    if (thickness == 0.0 || !sheet) return 0;
    // The copy is made before the bracket, so that a failed thickening rolls back to the copy itself,
    // which the caller owns either way.
    BODY* copy = nullptr;
    setLastError(api_copy_body(sheet, copy));
    if (!copy) return 0;
    // Each begin needs its matching end. That is why an exception below becomes an outcome instead
    // of leaving the function with the bracket still open.
    api_bb_begin();
    SPAposition low, high;
    outcome r;
    try {
      r = api_sheet_thicken(copy, thickness, bothSides, low, high, true);
    } catch (...) {
      r = outcome(ACIS_EXCEPTION);
    }
    // A failed outcome makes the end of the bracket undo what was changed since its begin. Its own
    // result replaces r, so a failure while closing counts as well.
    r = api_bb_end(r);
    setLastError(r);
    // Set on failure too, so a return of 0 does not imply a null out; a caller that looks only at
    // the return value would leak the copy.
    out = copy;
    return r.ok() ? 1 : 0;
  });
}

int32_t CMdModeler::createRevolvedSurface(MdCurvePtr profile, const OdGeLinearEnt3d& axis, double start, double angle,
                                          int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!profile.get()) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*profile));
    if (!wire.get()) return 0;
    const SPAposition p = spa(axis.pointOnLine());
    const SPAvector d = spav(axis.direction());
    // Rejects an axis without a usable direction. Written as a negated comparison, it turns away a
    // NaN length as well.
    if (!(d.len_sq() > SPAresabs * SPAresabs)) return 0;
    // The rotation turns about the origin, so the axis point is moved there and back again. With
    // axis point (5, 0, 0), direction z and start pi/2, the point (6, 0, 0) goes to (1, 0, 0), (0,
    // 1, 0) and finally (5, 1, 0).
    if (!is_zero(start)) {
      setLastError(api_transform_entity(wire.get(), translate_transf(SPAvector(-p.x(), -p.y(), -p.z()))));
      setLastError(api_transform_entity(wire.get(), rotate_transf(start, d)));
      setLastError(api_transform_entity(wire.get(), translate_transf(SPAvector(p.x(), p.y(), p.z()))));
    }
    sweep_options o;
    // Not solid but two-sided: the wire sweeps out a sheet, which finishSurface then expects in
    // wire, since the sweep changes that body in place.
    o.set_solid(false);
    o.set_two_sided(true);
    o.set_sweep_angle(angle);
    BODY* newBody = nullptr;
    setLastError(api_sweep_with_options(wire.get(), p, d, &o, newBody));
    if (newBody) api_del_entity(newBody);
    return finishSurface(wire, colour, out);
  });
}

int32_t CMdModeler::extrudeCurve(MdCurvePtr profile, const SPAvector& direction, int32_t colour, BODY*& out,
                                 OdDbSweepOptions* options) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!profile.get()) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*profile));
    if (!wire.get()) return 0;
    sweep_options o;
    o.set_solid(false);
    o.set_two_sided(true);
    // Null options leave the kernel's defaults. Unlike the path sweep, this passes the draft
    // distances whatever the draft angle is.
    if (options) {
      o.set_start_draft_dist(options->startDraftDist());
      o.set_end_draft_dist(options->endDraftDist());
      o.set_draft_angle(options->draftAngle());
      o.set_twist_angle(options->twistAngle());
      o.set_miter((miter_type)options->miterOption());
    }
    BODY* newBody = nullptr;
    setLastError(api_sweep_with_options(wire.get(), direction, &o, newBody));
    if (newBody) api_del_entity(newBody);
    return finishSurface(wire, colour, out);
  });
}

int32_t CMdModeler::createTabulatedSurface(MdCurvePtr profile, MdCurvePtr direction, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!profile.get() || !direction.get()) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*profile));
    TAutoPtr<BODY> path(makeWireFromCurve(*direction));
    if (!wire.get() || !path.get()) return 0;
    SPAposition from, to;
    wireBodyStartPoint(from, path.get());
    wireBodyStartPoint(to, wire.get());
    // Brings the start of the path to the start of the profile. A path starting at (1, 1, 0) and a
    // profile starting at (4, 0, 0) give the shift (3, -1, 0).
    setLastError(api_transform_entity(path.get(), translate_transf(to - from)));
    sweep_options o;
    o.set_solid(false);
    o.set_two_sided(true);
    BODY* newBody = nullptr;
    setLastError(api_sweep_with_options(wire.get(), path.get(), &o, newBody));
    if (newBody) api_del_entity(newBody);
    path.reset();
    return finishSurface(wire, colour, out);
  });
}

int32_t CMdModeler::extrudeCurveByHeight(const OdGeEntity3d* curve, double height, double taper, int32_t colour,
                                         BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!curve) return 0;
    TAutoPtr<EDGE> edge(makeEdgeFromCurve(*curve));
    if (!edge.get()) return 0;
    sweep_options o;
    o.set_solid(false);
    o.set_two_sided(true);
    o.set_draft_angle(reduced(taper));
    BODY* made = nullptr;
    // The direction is the z axis whatever plane the curve lies in, so a negative height goes
    // down. Sweeping a bare edge gives a separate body in made; the edge keeps its own owner and
    // is deleted on return.
    setLastError(api_sweep_with_options(edge.get(), SPAvector(0, 0, height), &o, made));
    TAutoPtr<BODY> body(made);
    if (!body.get() || !setEntityColor(body.get(), colour)) return 0;
    out = body.release();
    return 1;
  });
}

}  // namespace md
