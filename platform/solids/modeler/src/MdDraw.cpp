// Line drawings of bodies: wireframes, isolines, edges in the body's placement, face loops with their
// edge colours, silhouettes. One kernel edge at a time through drawEdgeCurve.
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "GiViewport.h"
#include "GiViewportDraw.h"
#include "MdDraw.h"
#include "MdModeler.h"
#include "acis_render.h"

namespace md {

namespace {
// Turns kernel edges, isolines and silhouettes into drawing primitives, setting colour and
// selection marker on the traits first. Each operation takes the lock, answers 0 for a null
// argument and runs its work through inBlock, which gives the 1 or 0 it returns. Edges and
// isolines go through drawEdgeCurve, silhouette segments straight out as two-point polylines.
// drawEdges and drawSilhouette put the body's placement on the geometry with a PlacementPush,
// while drawFaceIsolines hands the transform to the kernel. The traits are shared state, so a
// marker has to be set before the primitive it belongs to.
const double kTurn = 6.283185307179586;

OdGsMarker markerOf(const ENTITY* e) { return (OdGsMarker)(intptr_t)e; }

// Draws with the colour index c set on the traits, and the true colour they had put back afterwards;
// 256 (no colour of its own) draws with the traits as they are.
template <class F>
bool withColour(OdGiSubEntityTraits& traits, int32_t c, F&& draw) {
  if (c == 256) return draw();
  OdCmEntityColor saved = traits.trueColor();
  traits.setColor((OdUInt16)c);
  bool drawn = draw();
  traits.setTrueColor(saved);
  return drawn;
}

// Every edge of e marked by itself in its own colour; false at the first that failed to draw.
bool drawEntityEdges(ENTITY* e, OdGiCommonDraw* draw) {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  ENTITY_LIST edges;
  getEdges(e, edges);
  for (int i = 0; i < edges.count(); ++i) {
    EDGE* edge = static_cast<EDGE*>(edges[i]);
    traits.setSelectionMarker(markerOf(edge));
    if (!withColour(traits, getEntityColor(edge, true), [&] { return drawEdgeCurve(edge, draw->rawGeometry()); }))
      return false;
  }
  return true;
}

// The isolines of every curved face of e, moved by the entity's transform. markEdges gives each
// isoline its own edge as selection marker (0 otherwise); stopOnFailure ends the walk at the first edge
// that failed to draw (answering false).
bool drawFaceIsolines(ENTITY* e, int32_t n, int32_t m, OdGiCommonDraw* draw, bool markEdges, bool stopOnFailure) {
  // Stays the identity unless e is a body with a transform; a face or other entity passed in gets
  // its isolines in its own coordinates.
  SPAtransf t;
  if (is_BODY(e) && static_cast<BODY*>(e)->transform()) t = static_cast<BODY*>(e)->transform()->transform();
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  ENTITY_LIST faces;
  getFaces(e, faces);
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    int32_t c = getEntityColor(f, true);
    int nu = 0, nv = 0;
    if (!isolineCounts(f, n, m, nu, nv)) continue;
    lastError = 0;
    ENTITY_LIST lines;
    outcome r = api_face_nu_nv_isolines(nu, nv, f, t, &lines);
    setLastError(r);
    // A face the kernel gives no isolines for is passed over and does not fail the walk, even with
    // stopOnFailure.
    if (!r.ok()) continue;
    bool failed = false;
    // A failure leaves through the loop condition rather than a return, so the temporary isoline
    // edges are still deleted below before the function answers false.
    for (int k = 0; k < lines.count() && !failed; ++k) {
      EDGE* edge = static_cast<EDGE*>(lines[k]);
      traits.setSelectionMarker(markEdges ? markerOf(edge) : 0);
      bool drawn = withColour(traits, c, [&] { return drawEdgeCurve(edge, draw->rawGeometry()); });
      failed = !drawn && stopOnFailure;
    }
    if (lines.count()) api_del_entity_list(lines);
    if (failed) return false;
  }
  return true;
}

// Runs work in one kernel API block: 1 when it answered true and the block ended without error.
template <class F>
int32_t inBlock(F&& work) {
  // The block must be closed on both ways out. An exception closes it with an error outcome and
  // travels on to the caller; work that merely answers false closes it normally and only turns the
  // result into 0.
  api_bb_begin();
  bool done = false;
  try {
    done = work();
  } catch (...) {
    api_bb_end(outcome(ACIS_EXCEPTION));
    throw;
  }
  outcome r = api_bb_end(outcome());
  if (!r.ok()) setLastError(r);
  return done && r.ok() ? 1 : 0;
}

}  // namespace

// Isoline counts ----------------------------------------------------------------------------------

bool isolineCounts(FACE* f, int32_t n, int32_t m, int& nu, int& nv) {
  if (is_planar_face(f)) return false;
  // These faces are straight along one direction, so lines are asked for in u alone.
  if (is_cylindrical_face(f) || is_conical_face(f)) {
    nu = n;
    nv = 0;
  } else if (is_spherical_face(f)) {
    nu = n;
    if (n > 0) {
      // The v count follows from n and is kept odd: n = 4 gives 4 - 2 = 2, raised to 3; n = 5
      // gives 5 - 2 = 3, which stays. The caller's m counts here only when n is not positive.
      nv = n - (int)std::trunc(std::sqrt((double)n));
      if (nv % 2 == 0) nv += 1;
    } else {
      nv = m;
    }
  } else if (is_toroidal_face(f)) {
    nu = n;
    nv = m;
  } else {
    // Half of n, lowered to an odd number: n = 8 gives 4 and then 3, while n = 6 gives 3 and
    // stays.
    nu = n / 2;
    if (nu % 2 == 0) nu -= 1;
    nv = m;
  }
  return true;
}

// Placement ------------------------------------------------------------------------------------------

bool bodyTransformMatrix(BODY* body, OdGeMatrix3d& m) {
  // A null body also ends up with the identity, and the answer is true in that case too.
  m = OdGeMatrix3d();
  if (body && body->transform()) m = matrixFromTransf(body->transform()->transform());
  return true;
}

PlacementPush::PlacementPush(BODY* body, OdGiGeometry& geometry, bool evenIdentity) : m_body(body), m_geometry(geometry) {
  // m_pushed stays false on the early returns, which is what tells the destructor that there is
  // nothing to pop or give back.
  if (!body || !body->transform()) return;
  OdGeMatrix3d m;
  bodyTransformMatrix(body, m);
  if (!evenIdentity && m == OdGeMatrix3d()) return;
  geometry.pushModelTransform(m);
  m_pushed = true;
  m_transform = body->transform();
  // With the matrix on the geometry, a transform left on the body could be applied a second time
  // by code that reads it. While this object lives the body looks unplaced, so the body and the
  // geometry must both outlive it.
  body->set_transform(nullptr);
}

PlacementPush::~PlacementPush() {
  if (!m_pushed) return;
  // Pops exactly the one matrix the constructor pushed, then hands the same TRANSFORM object back;
  // it is not copied or freed in between.
  m_geometry.popModelTransform();
  m_body->set_transform(m_transform);
}

// One edge ---------------------------------------------------------------------------------------------

bool drawEdgeCurve(EDGE* edge, OdGiGeometry& geometry) {
  // Declared outside the try so that the handler can free it. The curve from edgeToCurve belongs
  // to this function and is freed on both ways out.
  OdGeCurve3d* curve = nullptr;
  try {
    curve = edgeToCurve(edge);
    // Counts as drawn, so a walk that stops at the first failure goes on past an edge without a
    // curve.
    if (!curve) return true;
    switch (curve->type()) {
      case OdGe::kCircArc3d: {
        const OdGeCircArc3d& arc = *static_cast<const OdGeCircArc3d*>(curve);
        double sweep = arc.endAng() - arc.startAng();
        // An arc from 0 to 6.2832 sweeps a full turn and goes out as a circle; one from 0 to
        // 1.5708 goes out as a quarter arc.
        if (std::fabs(sweep - kTurn) < OdGeContext::gTol.equalPoint()) {
          geometry.circle(arc.center(), arc.radius(), arc.normal());
        } else {
          // The arc primitive wants the direction from the centre to the first point. Evaluating
          // the arc at its start angle gives that also when the angles do not begin at zero.
          OdGeVector3d start = arc.evalPoint(arc.startAng()) - arc.center();
          start.normalize(OdGeContext::gTol);
          geometry.circularArc(arc.center(), arc.radius(), arc.normal(), start, sweep, kOdGiArcSimple);
        }
        break;
      }
      case OdGe::kEllipArc3d:
        geometry.ellipArc(*static_cast<const OdGeEllipArc3d*>(curve), nullptr, kOdGiArcSimple);
        break;
      case OdGe::kLineSeg3d: {
        const OdGeLineSeg3d& line = *static_cast<const OdGeLineSeg3d*>(curve);
        OdGePoint3d points[2] = {line.startPoint(), line.endPoint()};
        geometry.polyline(2, points, nullptr, -1);
        break;
      }
      case OdGe::kNurbCurve3d:
        geometry.nurbs(*static_cast<const OdGeNurbCurve3d*>(curve));
        break;
      // Other curve types draw nothing and are still reported as success.
      default:
        break;
    }
  } catch (...) {
    freeKit(curve);
    return false;
  }
  freeKit(curve);
  return true;
}

// Operations -------------------------------------------------------------------------------------------

int32_t CMdBaseModeler::drawWireframe(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) {
  return locked([&] {
    if (!e || !draw) return 0;
    return inBlock([&] {
      // Isolines are drawn only once all edges have succeeded; they carry marker 0, so they are
      // not selectable as edges of their own.
      return drawEntityEdges(e, draw) && drawFaceIsolines(e, uCount, vCount, draw, false, true);
    });
  });
}

int32_t CMdBaseModeler::drawIsolines(ENTITY* e, int32_t uCount, int32_t vCount, OdGiCommonDraw* draw) {
  return locked([&] {
    if (!e || !draw) return 0;
    return inBlock([&] {
      // The walk's answer is dropped on purpose of the true below: lines that fail to draw do not
      // turn the result into 0, a block that ends in error does.
      drawFaceIsolines(e, uCount, vCount, draw, true, false);
      return true;
    });
  });
}

int32_t CMdBaseModeler::drawEdges(BODY* body, OdGiCommonDraw* draw) {
  return locked([&] {
    if (!body || !draw) return 0;
    // Built before the block opens and destroyed after it has closed, so the transform is back on
    // the body whether the work succeeds, fails or throws.
    PlacementPush placed(body, draw->rawGeometry(), false);
    return inBlock([&] {
      return drawEntityEdges(body, draw);
    });
  });
}

int32_t CMdBaseModeler::drawLoops(ENTITY* e, OdGiCommonDraw* draw) {
  return locked([&] {
    if (!e || !draw) return 0;
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    // Kept because the loop below overwrites the colour: after an edge with colour 1, an edge with
    // 256 would otherwise be drawn in 1 as well.
    OdUInt16 start = traits.color();
    return inBlock([&] {
      ENTITY_LIST loops;
      setLastError(api_get_loops(e, loops));
      for (int i = 0; i < loops.count(); ++i) {
        COEDGE* first = static_cast<LOOP*>(loops[i])->start();
        COEDGE* c = first;
        // Ends at a null next for an open chain and back at the first coedge for a closed one. An
        // edge used by two loops is drawn once for each.
        while (c) {
          if (EDGE* edge = c->edge()) {
            int32_t colour = getEntityColor(edge, true);
            traits.setColor(colour != 256 ? (OdUInt16)colour : start);
            traits.setSelectionMarker(markerOf(edge));
            drawEdgeCurve(edge, draw->rawGeometry());
          }
          c = c->next();
          if (c == first) break;
        }
      }
      return true;
    });
  });
}

int32_t CMdBaseModeler::drawSilhouette(BODY* body, OdGiViewportDraw* draw) {
  return locked([&] {
    if (!body || !draw) return 0;
    const OdGiViewport& view = draw->viewport();
    SPAposition eye = spa(view.getCameraLocation()), target = spa(view.getCameraTarget());
    // The last argument makes even an identity transform come off the body before the kernel
    // computes the silhouette.
    PlacementPush placed(body, draw->rawGeometry(), true);
    return inBlock([&] {
      std::vector<ihl_segment> segments;
      outcome r = api_ihl_compute_entity_silhouette(body, eye, target, false, segments);
      setLastError(r);
      if (!r.ok()) return false;
      OdGiSubEntityTraits& traits = draw->subEntityTraits();
      for (const ihl_segment& s : segments) {
        traits.setColor((OdUInt16)getEntityColor(s.face, true));
        OdGePoint3d points[2] = {ge(s.start), ge(s.end)};
        draw->rawGeometry().polyline(2, points, nullptr, -1);
      }
      return true;
    });
  });
}

}  // namespace md
