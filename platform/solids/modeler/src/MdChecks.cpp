// Profile checks before lofts, sweeps and revolutions: temporary wires of the curves asked about the
// kernel's queries and trial operations; nothing they make outlives the call.
#include "MdModeler.h"

namespace md {

namespace {

// One kernel API block around a check; its end decides the answer.
class CheckBlock {
public:
  CheckBlock() { api_bb_begin(); }
  // Every early return and every exception leaves the block unended, so it is closed here as
  // failed and the kernel can take back what the check made.
  ~CheckBlock() {
    if (!m_ended) api_bb_end(outcome(ACIS_EXCEPTION));
  }
  int32_t end(int32_t answer) {
    m_ended = true;
    outcome o = api_bb_end(outcome());
    // A 1 survives only when the kernel also ended the block well; a 0 stays 0 either way.
    return answer && o.ok() ? answer : 0;
  }

private:
  bool m_ended = false;
};

// Looks for the wire on the body itself first, then in the first shell of its first lump; null
// when the body is null or has neither.
WIRE* wireOfBody(BODY* b) {
  if (!b) return nullptr;
  if (b->wire()) return b->wire();
  return b->lump() && b->lump()->shell() ? b->lump()->shell()->wire() : nullptr;
}

}  // namespace

int32_t CMdModeler::checkLoftSections(const OdArray<MdCurvePtr>& sections, bool& allClosed, bool& allOpen,
                                      bool& nonePlanar) {
  return locked([&] {
    // All three start true and a section can only clear them, so one closed and one open section
    // leave allClosed and allOpen both false.
    allClosed = allOpen = nonePlanar = true;
    CheckBlock block;
    TAsDeleteEntityVector wires;
    try {
      for (const MdCurvePtr& c : sections) {
        if (!c.get()) return 0;
        BODY* w = makeWireFromCurve(*c);
        if (!w) return 0;
        wires.push_back(w);
      }
    } catch (const std::exception&) {
      return 0;
    }
    for (const MdCurvePtr& c : sections) {
      // A second wire of the same section, used for the queries of this turn alone; the ones in
      // wires stay untouched for the skin below.
      TAutoPtr<BODY> w(makeWireFromCurve(*c));
      if (!w.get()) return 0;
      if (api_closed_wire(w.get()).ok()) allOpen = false;
      else allClosed = false;
      SPAposition root;
      SPAunit_vector normal;
      if (get_plane_from_entity(w.get(), true, true, root, normal)) nonePlanar = false;
    }
    std::vector<BODY*> array;
    for (ENTITY* w : wires) array.push_back(static_cast<BODY*>(w));
    BODY* lofted = nullptr;
    // The skin is a trial: only its outcome matters, and the body it makes is deleted at once. The
    // flags are already set by then, so they hold even when the skin fails and the answer is 0.
    outcome r = api_skin_wires((int)array.size(), array.data(), lofted, false, true, true, true, false, true);
    setLastError(r);
    if (!r.ok()) return 0;
    if (lofted) api_del_entity(lofted);
    return block.end(1);
  });
}

// Answers 1 only when each curve gives a wire, so an empty array answers 1 too. Each wire goes
// before the next is made.
int32_t CMdModeler::checkCurvesConvertible(const OdArray<MdCurvePtr>& curves, bool) {
  return locked([&] {
    CheckBlock block;
    for (const MdCurvePtr& c : curves) {
      if (!c.get()) return 0;
      TAutoPtr<BODY> w(makeWireFromCurve(*c));
      if (!w.get()) return 0;
    }
    return block.end(1);
  });
}

int32_t CMdModeler::analyzeCurve(MdCurvePtr& curve, int32_t& kind, OdGePoint3d& point, OdGeVector3d& direction,
                                 bool& closed, double& length) {
  return locked([&] {
    kind = 0;
    CheckBlock block;
    TAutoPtr<BODY> wire(curve.get() ? makeWireFromCurve(*curve) : nullptr);
    // A curve that gives no wire is still a success, with kind 0; point, direction, closed and
    // length are then left as the caller had them.
    if (!wire.get()) return block.end(1);
    TAutoPtr<EDGE> edge(makeEdgeFromCurve(*curve));
    if (!edge.get()) return 0;
    closed = api_closed_wire(wire.get()).ok();
    setLastError(api_wire_len(wire.get(), length));
    length = edge->length(false);
    SPAposition root;
    SPAunit_vector dir;
    // The kinds are 2 for a line, 1 for a curve with a plane and 0 for neither.
    if (is_curve_linear(edge.get(), root, dir)) {
      kind = 2;
      point = ge(root);
      direction = gev(dir);
    }
    // This query runs for lines as well, so kind 2 stands only when the kernel finds no plane
    // here. The list query below is a second try, for curves that are neither linear nor planar so
    // far.
    if (get_plane_from_entity(edge.get(), true, true, root, dir)) {
      kind = 1;
      OdGeInterval range;
      curve->getInterval(range);
      range.setTolerance(1e-12);
      point = curve->evalPoint((range.upperBound() - range.lowerBound()) * 0.5);
      direction = gev(dir);
    } else if (kind == 0) {
      ENTITY_LIST one;
      one.add(edge.get());
      if (get_plane_from_list_of_entities(one, true, true, root, dir)) {
        kind = 1;
        point = ge(root);
        direction = gev(dir);
      }
    }
    return block.end(1);
  });
}

int32_t CMdModeler::checkRevolveProfile(OdGeCurve3d*& curve, const SPAposition& axisPoint,
                                        const SPAunit_vector& axisDir, bool& closed, bool& endsOnAxis, bool& planar) {
  return locked([&] {
    endsOnAxis = false;
    if (!curve) return 0;
    CheckBlock block;
    TAutoPtr<BODY> wire(makeWireFromCurve(*curve));
    if (!wire.get()) return 0;
    closed = api_closed_wire(wire.get()).ok();
    ENTITY_LIST edges;
    setLastError(api_get_edges(wire.get(), edges));
    if (edges.count() > 0) {
      auto* e = static_cast<EDGE*>(edges[0]);
      endsOnAxis = is_on_line(e->start_pos(), axisPoint, axisDir) && is_on_line(e->end_pos(), axisPoint, axisDir);
    }
    SPAposition centroid;
    SPAunit_vector normal;
    // The planarity query takes a WIRE, not the BODY around it, hence the lookup.
    planar = is_planar_wire(wireOfBody(wire.get()), centroid, normal, true, true);
    sweep_options o;
    BODY* newBody = nullptr;
    outcome r = api_sweep_with_options(wire.get(), axisPoint, axisDir, &o, newBody);
    setLastError(r);
    // Deleted before the outcome is looked at, so a body left by a failed sweep goes too. The
    // three answers above stay set even when the sweep fails.
    if (newBody) api_del_entity(newBody);
    if (!r.ok()) return 0;
    return block.end(1);
  });
}

}  // namespace md
