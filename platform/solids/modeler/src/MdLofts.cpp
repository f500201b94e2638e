// Lofts, ruled surfaces and planar surfaces from curves: the curves' wire bodies skinned or covered by
// the kernel.
#include "DbLoftOptions.h"
#include "MdModeler.h"

namespace md {

namespace {

// The wire bodies of the curves, in order; deleted with the holder.
void wiresOf(const std::vector<MdCurvePtr>& curves, TAsDeleteEntityVector& wires) {
  // The order of wires matches the order of curves, and loft depends on that because it skins the
  // sections in sequence. Each body goes into the holder as soon as it exists, so a failure on a
  // later curve still releases the earlier ones.
  for (const MdCurvePtr& c : curves) {
    BODY* w = makeWireFromCurve(*c);
    if (!w) fail();
    wires.push_back(w);
  }
}

// Fills a working list that the caller can reorder without touching the input array. A single
// empty curve pointer turns down the whole set, and out then holds only the curves before it, so
// it must not be used after false.
bool copySections(const OdArray<MdCurvePtr>& in, std::vector<MdCurvePtr>& out) {
  for (const MdCurvePtr& c : in) {
    if (!c.get()) return false;
    out.push_back(c);
  }
  return true;
}

// Shared body of the three loft methods. The path has two empty forms: a null pointer picks the
// skinning call without a path, while a pointer to an empty curve picks the path call with a null
// wire. A null options pointer leaves everything but the solid setting at the kernel's defaults.
int32_t loft(const OdArray<MdCurvePtr>& sections, const MdCurvePtr* path, const OdDbLoftOptions* options, bool solid,
             int32_t colour, ENTITY*& out) {
  lastError = 0;
  out = nullptr;
  std::vector<MdCurvePtr> local;
  if (!copySections(sections, local)) return 0;
  TAsDeleteEntityVector wires;
  wiresOf(local, wires);
  skin_options o;
  o.set_solid(solid);
  if (options) {
    o.set_closed(options->closed());
    o.set_simplify(options->simplify());
    o.set_virtualGuides(options->virtualGuide());
    // One option drives both arc length settings, so they cannot differ here.
    o.set_arc_length(options->arcLengthParam());
    o.set_arc_length_u(options->arcLengthParam());
    o.set_no_twist(options->noTwist());
  }
  // The kernel wants a plain array of bodies. This one only borrows them: the holder above keeps
  // ownership and must outlive the skinning call.
  std::vector<BODY*> array;
  for (ENTITY* w : wires) array.push_back(static_cast<BODY*>(w));
  BODY* made = nullptr;
  if (path) {
    TAutoPtr<BODY> pathWire(path->get() ? makeWireFromCurve(**path) : nullptr);
    setLastError(api_skin_wires((int)array.size(), array.data(), pathWire.get(), made, &o));
  } else {
    setLastError(api_skin_wires((int)array.size(), array.data(), made, &o));
  }
  // Taken into a holder before the check and the colouring, so that a throw or an early return
  // there deletes the new body. Ownership passes to the caller only at release, and until then out
  // stays null.
  TAutoPtr<BODY> body(made);
  checkEntityOrThrow(body.get());
  if (!setEntityColor(body.get(), colour)) return 0;
  out = body.release();
  return 1;
}

// The ruled surface between two wire bodies (the older skinning form), two-sided, checked and coloured.
int32_t ruled(BODY* first, BODY* second, int32_t colour, BODY*& out) {
  // The two wires are only borrowed: both callers keep them in their own holders and delete them
  // after this returns.
  BODY* wires[2] = {first, second};
  BODY* made = nullptr;
  setLastError(api_skin_wires(2, wires, made, false, true, true, false, false, true));
  TAutoPtr<BODY> body(made);
  if (!body.get()) return 0;
  setLastError(api_body_to_2d(body.get()));
  checkEntityOrThrow(body.get());
  if (!setEntityColor(body.get(), colour)) return 0;
  out = body.release();
  return 1;
}

// Orders the curves into a chain in place (the curves themselves keep their direction): true when the
// chain closes.
bool chainCurves(std::vector<MdCurvePtr>& c) {
  // Fewer than two curves are not a chain, so a lone curve gives false even when it is closed in
  // itself.
  if (c.size() < 2) return false;
  const OdGeTol& tol = OdGeContext::gTol;
  OdGePoint3d p;
  if (!c[0]->hasEndPoint(p)) return false;
  // Records which way the latest curve is travelled: true when it was joined at its start, false
  // when joined at its end. The closing test needs this to know which end of the last curve is
  // still free.
  bool forward = true;
  // Before each pass the curves ahead of i are in order and p is the free end of the chain. For
  // P-Q, R-P, Q-R, p starts at Q, the third curve matches and is swapped into second place, p
  // becomes R, then R-P brings it back to P and the chain closes.
  for (std::size_t i = 1; i < c.size(); ++i) {
    bool found = false;
    for (std::size_t k = i; k < c.size() && !found; ++k) {
      OdGePoint3d s, e;
      const bool hs = c[k]->hasStartPoint(s), he = c[k]->hasEndPoint(e);
      if (hs && s.isEqualTo(p, tol)) {
        p = he ? e : s;
        forward = true;
        found = true;
      } else if (he && e.isEqualTo(p, tol)) {
        p = hs ? s : e;
        forward = false;
        found = true;
      }
      if (found && k != i) std::swap(c[i], c[k]);
    }
    if (!found) return false;
  }
  OdGePoint3d start, lastEnd;
  if (!c.front()->hasStartPoint(start)) return false;
  // If the last curve was joined at its end, its start is the free end, and that is the point
  // compared with the start of the first curve.
  const bool hasEnd = forward ? c.back()->hasEndPoint(lastEnd) : c.back()->hasStartPoint(lastEnd);
  return hasEnd && start.isEqualTo(lastEnd, tol);
}

}  // namespace

int32_t CMdModeler::loftSolid(const OdArray<MdCurvePtr>& sections, int32_t, MdCurvePtr path, OdDbLoftOptions* options,
                              int32_t colour, ENTITY*& out) {
  return locked([&] { return loft(sections, path.get() ? &path : nullptr, options, true, colour, out); });
}

int32_t CMdModeler::loftSurface(const OdArray<MdCurvePtr>& sections, int32_t, int32_t colour, ENTITY*& out,
                                OdDbLoftOptions* options) {
  return locked([&] { return loft(sections, nullptr, options, false, colour, out); });
}

int32_t CMdModeler::loftSurfaceAlongPath(const OdArray<MdCurvePtr>& sections, MdCurvePtr path, int32_t colour,
                                         ENTITY*& out, OdDbLoftOptions* options) {
  return locked([&] { return loft(sections, &path, options, false, colour, out); });
}

int32_t CMdModeler::createRuledSurfaceToPoint(const SPAposition& point, MdCurvePtr curve, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!curve.get()) return 0;
    BODY* made = nullptr;
    // A wire made from a single point stands in for the first curve, so the same ruled step serves
    // both methods.
    setLastError(api_make_wire(nullptr, 1, &point, made));
    TAutoPtr<BODY> first(made);
    if (!first.get()) return 0;
    checkEntityOrThrow(first.get());
    TAutoPtr<BODY> second(makeWireFromCurve(*curve));
    if (!second.get()) return 0;
    return ruled(first.get(), second.get(), colour, out);
  });
}

int32_t CMdModeler::createRuledSurface(MdCurvePtr firstCurve, MdCurvePtr secondCurve, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!firstCurve.get() || !secondCurve.get()) return 0;
    TAutoPtr<BODY> first(makeWireFromCurve(*firstCurve));
    TAutoPtr<BODY> second(makeWireFromCurve(*secondCurve));
    if (!first.get() || !second.get()) return 0;
    return ruled(first.get(), second.get(), colour, out);
  });
}

int32_t CMdModeler::createPlanarSurface(const OdArray<MdCurvePtr>& curves, int32_t colour, BODY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    std::vector<MdCurvePtr> local;
    if (!copySections(curves, local)) return 0;
    // Reorders only the local list, so the caller's array keeps its order. An open or broken chain
    // ends here, before any kernel body is made.
    if (!chainCurves(local)) return 0;
    TAsDeleteEntityVector wires;
    wiresOf(local, wires);
    // One wire of all the curves' edges, in chain order: what uniting the wire bodies one by one gives.
    std::vector<EDGE*> edges;
    // The edges gathered are copies, separate from the wire bodies, which the holder still deletes
    // at the end.
    for (ENTITY* w : wires) copyEdgesSingly(w, edges);
    BODY* made = nullptr;
    // On success the edges belong to the new body. Without a body nobody owns them, which is why
    // they are deleted one by one below.
    setLastError(api_make_ewire((int)edges.size(), edges.data(), made));
    if (!made)
      for (EDGE* e : edges) api_del_entity(e);
    TAutoPtr<BODY> body(made);
    WIRE* wire = singleLumpWire(body.get());
    if (!wire) return 0;
    FACE* face = nullptr;
    setLastError(api_cover_wire(wire, nullptr, face));
    // The face is used only as proof that covering worked. It is the body that is checked,
    // coloured and handed out.
    if (!face) return 0;
    setLastError(api_body_to_2d(body.get()));
    checkEntityOrThrow(body.get());
    if (!setEntityColor(body.get(), colour)) return 0;
    out = body.release();
    return 1;
  });
}

}  // namespace md
