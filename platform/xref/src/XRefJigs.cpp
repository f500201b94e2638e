/*
 * Runs the interactive drags for a reference's insertion point, scale and rotation. During a drag
 * the sampler reads the pointer or typed input into the jig's fields, update puts those fields on
 * the cloned block reference, and entity hands that clone out for display. The drag functions set
 * prompts, keywords and m_first before they call drag, so a jig can be used again. Scaling is the
 * involved one: its sampler changes m_mode when a number is typed, and dragScale reads m_mode and
 * m_rejected afterwards to decide what to ask next.
 */
#include "XRefJigs.h"

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "XRefOperation.h"
#include "win/text.h"

namespace {

// Takes the caller's pointer by reference and releases it once the clone exists, so the jig holds
// the clone and not the original. A clone that is no block reference throws eNotThatKindOfClass,
// and in that case the caller's pointer is left alone.
OdDbBlockReferencePtr cloneOf(OdDbBlockReferencePtr& reference) {
  OdRxObjectPtr clone = reference->clone();
  OdDbBlockReferencePtr copy = OdDbBlockReference::cast(clone);
  if (copy.isNull()) throw OdError(eNotThatKindOfClass);
  reference.release();
  return copy;
}

OvString text(uint32_t id) { return XRefOperation::hostText(id); }

const OvEdJig::UserInputControls kControls = OvEdJig::kAccept3dCoordinates;

// The angle-mode distance the sampler sets to 1 comes back on every way out.
class AngModeDistance {
public:
  AngModeDistance() : m_value(OrvaSharedGlobals::GetAngModeDistance()) { OrvaSharedGlobals::SetAngModeDistance(1.0); }
  ~AngModeDistance() { OrvaSharedGlobals::SetAngModeDistance(m_value); }

private:
  double m_value;
};

}  // namespace

OvEdXRefReferenceInsertJig::OvEdXRefReferenceInsertJig(OdDbBlockReferencePtr reference) {
  setActiveViewOnly(true);
  // Enter is an answer of its own (the default) whatever the input controls.
  setEnterAnswersNull(true);
  m_copy = cloneOf(reference);
}

OvEdJig::DragStatus OvEdXRefReferenceInsertJig::sampler() {
  OdGePoint3d point;
  const DragStatus status = acquirePoint(point);
  if (status != kNormal) return status;
  // An unmoved pointer reports no change and so needs no update. m_first lets the first sample
  // through even when it equals the point left in m_point.
  if (!m_first && point.isEqualTo(m_point)) return kNoChange;
  m_point = point;
  m_first = false;
  return kNormal;
}

bool OvEdXRefReferenceInsertJig::update() {
  m_copy->setPosition(m_point);
  return true;
}

OdDbEntity* OvEdXRefReferenceInsertJig::entity() const { return m_copy.get(); }

OvEdXRefReferenceRotationJig::OvEdXRefReferenceRotationJig(OdDbBlockReferencePtr reference) {
  setActiveViewOnly(true);
  // Enter is an answer of its own (the default) whatever the input controls.
  setEnterAnswersNull(true);
  m_copy = cloneOf(reference);
}

OvEdJig::DragStatus OvEdXRefReferenceRotationJig::sampler() {
  double angle = 0.0;
  const DragStatus status = acquireAngle(angle, m_base);
  if (status != kNormal) return status;
  if (!m_first && angle == m_angle) return kNoChange;
  m_angle = angle;
  m_first = false;
  return kNormal;
}

bool OvEdXRefReferenceRotationJig::update() {
  m_copy->setRotation(m_angle);
  return true;
}

OdDbEntity* OvEdXRefReferenceRotationJig::entity() const { return m_copy.get(); }

OvEdXRefReferenceScalingJig::OvEdXRefReferenceScalingJig(OdDbBlockReferencePtr reference) {
  setActiveViewOnly(true);
  // A number typed where a point is asked for is read as a distance.
  setTypedValueAnswers(true);
  setEnterAnswersNull(true);
  m_copy = cloneOf(reference);
}

OvEdJig::DragStatus OvEdXRefReferenceScalingJig::sampler() {
  AngModeDistance angMode;
  m_rejected = false;
  // The inverted matrix turns world coordinates into UCS coordinates, so the offsets below become
  // factors along the user's own axes.
  OdGeMatrix3d toUcs = OvUcsToWcsTransform();
  toUcs.invert();
  OdGePoint3d point;
  DragStatus status = acquirePoint(point, m_base);
  if (status == kNormal) {
    point.transformBy(toUcs);
    if (!m_first && point.isEqualTo(m_base)) return kNoChange;
    m_first = false;
    const OdGeVector3d d = point - m_base;
    switch (m_mode) {
      case kAll: m_x = d.x, m_y = d.y, m_z = d.z; break;
      case kYOnly: m_y = d.y; break;
      case kZOnly: m_z = d.z; break;
      case kCorner:
        // A corner has to lie in the XY plane of the UCS. The refusal is recorded in m_rejected,
        // since the drag itself may still end as a success; dragOnce reads the flag.
        if (point.z != 0.0) return m_rejected = true, kTypedValue;
        m_x = d.x, m_y = d.y, m_z = 0.0;
        break;
    }
  } else {
    double distance = 0.0;
    status = acquireDist(distance);
    if (status != kNormal) return status;
    if (distance <= 0.0) {
      ovPrintError(text(33905).c_str());
      m_rejected = true;
      return kTypedValue;
    }
    switch (m_mode) {
      case kAll:
      // A typed number stands for X alone. Typing 2.5 gives X 2.5 with Y and Z at 1, and the
      // switch to kYOnly tells dragScale that Y has still to be asked.
      case kCorner: m_x = distance, m_y = 1.0, m_z = 1.0, m_mode = kYOnly; break;
      case kYOnly: m_y = distance; break;
      case kZOnly: m_z = distance; break;
    }
  }
  // A factor of zero would flatten the block, so one within 1e-10 of zero becomes 1. A corner at
  // offset (4, 3) sets Z to 0 above and ends as 4, 3, 1.
  for (double* f : {&m_x, &m_y, &m_z})
    if (std::fabs(*f) <= 1e-10) *f = 1.0;
  return kNormal;
}

void OvEdXRefReferenceScalingJig::applyFactors() { m_copy->setScaleFactors(OdGeScale3d(m_x, m_y, m_z)); }

bool OvEdXRefReferenceScalingJig::update() {
  applyFactors();
  return true;
}

OdDbEntity* OvEdXRefReferenceScalingJig::entity() const { return m_copy.get(); }

OvEdJig::DragStatus dragInsertionPoint(OvEdXRefReferenceInsertJig& jig) {
  ovedSetVar(u"IGNOREOSNAPTANPER", -1);
  jig.setUserInputControls(kControls);
  // Without this reset a second drag with the same jig could report no change for a first point
  // equal to the last one.
  jig.m_first = true;
  jig.setDispPrompt(XRefOperation::hostText(36971).c_str());
  jig.setKeywordList(XRefOperation::hostText(40092).c_str());
  return jig.drag();
}

OvEdJig::DragStatus dragRotation(OvEdXRefReferenceRotationJig& jig) {
  jig.setKeywordList(u"");
  jig.setDispPrompt(win::format(text(36979).c_str(), u"0.0").c_str());
  jig.setRubberBand(true, 255);
  jig.setUserInputControls(kControls);
  jig.m_first = true;
  return jig.drag();
}

namespace {
// One drag; an answer the sampler refused counts as refused (ask again), whatever the drag ended with.
OvEdJig::DragStatus dragOnce(OvEdXRefReferenceScalingJig& jig) {
  const OvEdJig::DragStatus status = jig.drag();
  return jig.m_rejected && status >= OvEdJig::kNormal ? OvEdJig::kTypedValue : status;
}
}  // namespace

// Asks for the scale until it has an answer or a cancel. A picked point settles the factors; a
// typed number or Enter leaves m_mode at kYOnly and brings up a second prompt for Y, where Enter
// repeats X. CORNER and XYZ are keywords with prompts of their own. Where a prompt outside the
// sampler or an Enter changed a factor, applyFactors has to follow, because update ran before that
// change.
OvEdJig::DragStatus dragScale(OvEdXRefReferenceScalingJig& jig) {
  using S = OvEdJig::DragStatus;
  for (;;) {
    jig.setKeywordList(text(36960).c_str());
    jig.setDispPrompt(win::format(text(36968).c_str(), u"1.0").c_str());
    jig.setUserInputControls(kControls);
    jig.m_first = true;
    jig.setRubberBand(true, 255);
    S status;
    do {
      status = dragOnce(jig);
      if (status == OvEdJig::kNull) {
        jig.m_x = jig.m_y = jig.m_z = 1.0;
        // Enter takes the default of 1 for X and then goes the same way as a typed number, so Y is
        // still asked.
        jig.m_mode = OvEdXRefReferenceScalingJig::kYOnly;
        status = OvEdJig::kNormal;
      } else if (status == OvEdJig::kCancel) {
        return OvEdJig::kCancel;
      }
    } while (status < 0);

    if (status == OvEdJig::kNormal) {
      if (jig.m_mode != OvEdXRefReferenceScalingJig::kYOnly) return OvEdJig::kNormal;
      jig.setDispPrompt(win::format(text(36989).c_str(), win::format(u"%g", jig.m_x).c_str()).c_str());
      jig.setUserInputControls(kControls);
      jig.setRubberBand(true, 255);
      jig.setKeywordList(u"");
      for (;;) {
        const S y = dragOnce(jig);
        if (y == OvEdJig::kNormal) break;
        if (y == OvEdJig::kNull) {
          jig.m_y = jig.m_x;
          break;
        }
        if (y == OvEdJig::kCancel) return OvEdJig::kCancel;
      }
      jig.applyFactors();
      return OvEdJig::kNormal;
    }

    // A keyword.
    bool again = false;
    for (;;) {
      OdString keyword;
      const S read = jig.acquireString(keyword);
      const std::u16string k = win::toUpper(std::u16string(keyword.c_str()));
      if (k == u"CORNER") {
        jig.m_mode = OvEdXRefReferenceScalingJig::kCorner;
        jig.setRubberBand(true, 255);
        jig.setDispPrompt(text(50636).c_str());
        const S corner = dragOnce(jig);
        if (corner == OvEdJig::kCancel) return OvEdJig::kCancel;
        // With the mode still kCorner, kTypedValue means the sampler refused the point. The
        // message is printed and the outer loop starts again at the first prompt. An accepted
        // number has already moved the mode to kYOnly and is handled below.
        if (corner == OvEdJig::kTypedValue && jig.m_mode == OvEdXRefReferenceScalingJig::kCorner) {
          ovPrintError(text(50637).c_str());
          again = true;
          break;
        }
        if (jig.m_mode == OvEdXRefReferenceScalingJig::kYOnly) {
          double y = 0.0;
          const int32_t rc = ovedGetDist(nullptr, text(50638).c_str(), &y);
          if (rc == kXrNormal) jig.m_y = y;
          else if (rc == kXrNone) jig.m_y = jig.m_x;
          else return rc == kXrCancel ? OvEdJig::kCancel : static_cast<S>(OvEdJig::kOther);
          jig.applyFactors();
          return OvEdJig::kNormal;
        }
        return corner;
      }
      if (k == u"XYZ") {
        jig.setKeywordList(text(50639).c_str());
        jig.setRubberBand(true, 255);
        jig.setDispPrompt(text(50640).c_str());
        jig.m_mode = OvEdXRefReferenceScalingJig::kAll;
        S x = dragOnce(jig);
        if (x == OvEdJig::kCancel) return OvEdJig::kCancel;
        if (x > 0) continue;
        if (x == OvEdJig::kNull) jig.m_x = 1.0;
        // Asks for one axis until it gets an answer that is neither refused nor positive. Enter
        // copies X: with X at 2, two Enters give 2, 2, 2. The mode is set before the drag so that
        // the sampler leaves the other two factors alone.
        auto one = [&](uint32_t prompt, int mode, double& factor) -> S {
          jig.setDispPrompt(text(prompt).c_str());
          jig.m_mode = mode;
          S s;
          do s = dragOnce(jig);
          while (s == OvEdJig::kTypedValue || s > 0);
          if (s == OvEdJig::kNull) factor = jig.m_x;
          return s;
        };
        const S y = one(50641, OvEdXRefReferenceScalingJig::kYOnly, jig.m_y);
        if (y == OvEdJig::kCancel) return OvEdJig::kCancel;
        const S z = one(50642, OvEdXRefReferenceScalingJig::kZOnly, jig.m_z);
        if (z == OvEdJig::kCancel) return OvEdJig::kCancel;
        if (z == OvEdJig::kNormal || z == OvEdJig::kNull) {
          jig.applyFactors();
          return OvEdJig::kNormal;
        }
        return z;
      }
      return read;
    }
    if (!again) return OvEdJig::kOther;
  }
}
