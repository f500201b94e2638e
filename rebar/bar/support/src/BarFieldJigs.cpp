/*
 * Lets the user drag a circle or an arc while its preview follows the cursor, and hands the final
 * centre, radius or end back. Each drag function sets the jig's mode, replaces its preview entity,
 * stores the prompt and runs RunFieldJigDrag. During the drag the sampler projects the cursor onto
 * the jig's plane and reshapes the preview according to the mode. Results are read from the
 * preview or the last sample only when the drag ends with 5100; otherwise the caller's output
 * values stay as they were.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarJigs.h"
#include "Ge/GeLine3d.h"
#include "YlQbBarPreviews.h"
#include "YlShArc.h"
#include "YlShCircle.h"

namespace {

// The common sample of the field jigs: projected onto the plane, -6 for the current point.
OvEdJig::DragStatus sampleInPlane(OvEdJig& jig, const OdGePlane& plane, OdGePoint3d& current) {
  // 0x202 converts to host flags 0: the 0x2 bit clears the default 1, and 0x200 has no counterpart
  // in ConvertJigInputControls.
  jig.setUserInputControls(OvEdJig::UserInputControls(ConvertJigInputControls(0x202)));
  OdGePoint3d p;
  const OvEdJig::DragStatus s = jig.acquirePoint(p);
  if (s != OvEdJig::kNormal) return s;
  p = p.orthoProject(plane);
  // The comparison follows the projection, so a cursor that moves only along the plane's normal
  // counts as no change and the samplers leave the preview alone.
  if (p.isEqualTo(current)) return OvEdJig::kNoChange;
  current = p;
  return OvEdJig::kNormal;
}

OdGeVector3d ucsNormal() {
  OdGeVector3d n;
  return CurrentUcsNormal(n);
}

void showHostArc(YlShArc* arc, const OvGeCircArc3d& hostArc) {
  arc->setCenter(GetOvArcCenter(hostArc));
  arc->setRadius(hostArc.radius());
  arc->setNormal(GetOvArcNormal(hostArc));
  arc->setRefVec(GetOvArcRefVec(hostArc));
  arc->setStartAngle(hostArc.startAng());
  arc->setEndAngle(hostArc.endAng());
}

// Ending without a further movement is a success too: kNormal and kNoChange both give 5100, any
// other status 5000.
int dragWithPrompt(OvEdJig& jig, const OdString& prompt) {
  jig.setDispPrompt(prompt.c_str());
  const OvEdJig::DragStatus s = jig.drag();
  return s == OvEdJig::kNormal || s == OvEdJig::kNoChange ? 5100 : 5000;
}

}  // namespace

// The direction is the chord from b to a, turned a quarter about the current UCS normal; it keeps
// the chord's length and is not a unit vector. Equal points give false and leave both outputs
// unset.
bool PerpendicularBisector(const OdGePoint3d& a, const OdGePoint3d& b, OdGeVector3d& direction,
                           OdGePoint3d& midpoint) {
  const OdGeVector3d d = a - b;
  if (d.length() == 0.0) return false;
  midpoint = b + d / 2.0;
  direction = d;
  direction.rotateBy(M_PI / 2.0, ucsNormal());
  return true;
}

// ---- the circle

TZBarFieldJigD::TZBarFieldJigD(const OdGePlane& plane) : m_plane(plane) {}

TZBarFieldJigD::~TZBarFieldJigD() {
  if (m_circle) m_circle->release();
}

OdDbEntity* TZBarFieldJigD::entity() const { return m_circle; }

// In mode 0 the cursor gives the radius about a fixed centre. In the other mode the circle passes
// through two fixed points and the cursor: its centre is where the bisector stored by the drag
// function meets the bisector of m_q and the cursor. With the three points in line the bisectors
// are parallel and the last circle stays.
OvEdJig::DragStatus TZBarFieldJigD::sampler() {
  const DragStatus s = sampleInPlane(*this, m_plane, m_current);
  if (s != kNormal || !m_circle) return s;
  if (m_mode == 0) {
    m_circle->setRadius(m_circle->center().distanceTo(m_current));
    return s;
  }
  OdGeVector3d d;
  OdGePoint3d m, x;
  if (!PerpendicularBisector(m_q, m_current, d, m) || m_firstDirection.isParallelTo(d)) return s;
  if (!OdGeLine3d(m_firstCentre, m_firstDirection).intersectWith(OdGeLine3d(m, d), x)) return s;
  m_circle->setCenter(x);
  m_circle->setRadius(x.distanceTo(m_current));
  return s;
}

// The prompt belongs to the concrete jig type, so the type is found first; a jig of another type
// is dragged with an empty prompt.
int RunFieldJigDrag(OvEdJig& jig) {
  if (auto* d = dynamic_cast<TZBarFieldJigD*>(&jig)) return dragWithPrompt(jig, d->m_prompt);
  if (auto* e = dynamic_cast<TZBarFieldJigE*>(&jig)) return dragWithPrompt(jig, e->m_prompt);
  return dragWithPrompt(jig, OdString());
}

int DragBarFieldCircle(TZBarFieldJigD& jig, const OdGePoint3d& centre, double startRadius, const char16_t* prompt,
                       OdDbObjectId layerId, double& radius) {
  jig.m_mode = 0;
  // The jig holds one reference to its circle. The one left from an earlier drag is released
  // before the pointer is overwritten, and the last one goes in the destructor.
  if (jig.m_circle) jig.m_circle->release();
  jig.m_circle = new YlShCircle(centre, ucsNormal(), startRadius);
  if (!layerId.isNull()) jig.m_circle->setLayer(layerId, true);
  jig.m_prompt = prompt ? OdString(prompt) : OdString();
  const int result = RunFieldJigDrag(jig);
  if (result == 5100) radius = jig.m_circle->radius();
  return result;
}

int DragBarFieldCircleThroughPoints(TZBarFieldJigD& jig, const OdGePoint3d& p, const OdGePoint3d& q,
                                    const char16_t* prompt, OdDbObjectId layerId, OdGePoint3d& centre,
                                    double& radius) {
  jig.m_mode = 1;
  jig.m_q = q;
  // Two equal points have no bisector: -5001 comes back before the old circle is touched.
  if (!PerpendicularBisector(p, q, jig.m_firstDirection, jig.m_firstCentre)) return -5001;
  if (jig.m_circle) jig.m_circle->release();
  // The preview starts as the smallest circle through both points: for (0,0) and (6,0) its centre
  // is (3,0) and its radius 3.
  jig.m_circle = new YlShCircle(jig.m_firstCentre, ucsNormal(), jig.m_firstCentre.distanceTo(p));
  if (!layerId.isNull()) jig.m_circle->setLayer(layerId, true);
  jig.m_prompt = prompt ? OdString(prompt) : OdString();
  const int result = RunFieldJigDrag(jig);
  if (result == 5100) {
    radius = jig.m_circle->radius();
    centre = jig.m_circle->center();
  }
  return result;
}

// ---- the arc

TZBarFieldJigE::TZBarFieldJigE(const OdGePlane& plane) : m_plane(plane) {}

TZBarFieldJigE::~TZBarFieldJigE() {
  if (m_arc) m_arc->release();
  if (m_halfCircle) m_halfCircle->release();
}

// Both previews can exist after drags in both modes; the mode tells which one is shown.
OdDbEntity* TZBarFieldJigE::entity() const {
  return m_mode == 1 ? static_cast<OdDbEntity*>(m_halfCircle) : static_cast<OdDbEntity*>(m_arc);
}

OvEdJig::DragStatus TZBarFieldJigE::sampler() {
  const DragStatus s = sampleInPlane(*this, m_plane, m_current);
  if (s != kNormal) return s;
  if (m_mode == 0 && m_arc) {
    try {
      showHostArc(m_arc, MakeOvArcThroughPoints(m_p1, m_p2, m_current));
    } catch (const OdError&) {
      // collinear: the previous arc stays
    }
  } else if (m_mode == 1 && m_halfCircle) {
    // In this mode only the radius follows the cursor; centre and angles stay those of the given
    // arc.
    m_halfCircle->m_arc.setRadius(m_halfCircle->center().distanceTo(m_current));
  }
  return s;
}

int DragBarFieldArc(TZBarFieldJigE& jig, const OdGePoint3d& start, const OdGePoint3d& second, const char16_t* prompt,
                    OdDbObjectId layerId, OdGePoint3d& centre, OdGePoint3d& end, double& radius) {
  jig.m_mode = 0;
  jig.m_p1 = start;
  jig.m_p2 = second;
  if (jig.m_arc) jig.m_arc->release();
  jig.m_arc = new YlShArc();
  try {
    // There is no third point before the first sample, so the second is passed twice.
    showHostArc(jig.m_arc, MakeOvArcThroughPoints(start, second, second));
  } catch (const OdError&) {
    // a repeated point makes no arc: the first sample gives it
  }
  if (!layerId.isNull()) jig.m_arc->setLayer(layerId, true);
  jig.m_prompt = prompt ? OdString(prompt) : OdString();
  const int result = RunFieldJigDrag(jig);
  if (result == 5100) {
    radius = jig.m_arc->radius();
    centre = jig.m_arc->center();
    // The end is the projected cursor point, which lies in the jig's plane.
    end = jig.m_current;
  }
  return result;
}

int DragBarFieldArcRadius(TZBarFieldJigE& jig, const OdGeCircArc3d& arc, const char16_t* prompt,
                          OdDbObjectId layerId, double& radius) {
  jig.m_mode = 1;
  if (jig.m_halfCircle) jig.m_halfCircle->release();
  jig.m_halfCircle = new YlQbBarHalfCircle(arc.center(), arc.radius(), arc.normal(), arc.refVec(), arc.startAng(),
                                           arc.endAng());
  // The whole arc is assigned over the one built from its parts, so the radius read after the drag
  // starts from exactly the caller's arc.
  jig.m_halfCircle->m_arc = arc;
  jig.m_startSample = arc.startPoint();
  jig.m_endSample = arc.endPoint();
  jig.m_halfCircle->setPoints(jig.m_startSample, jig.m_endSample);
  if (!layerId.isNull()) jig.m_halfCircle->setLayer(layerId, true);
  jig.m_prompt = prompt ? OdString(prompt) : OdString();
  const int result = RunFieldJigDrag(jig);
  if (result == 5100) radius = jig.m_halfCircle->m_arc.radius();
  return result;
}
