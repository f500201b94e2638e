// The options of sweeps, revolutions and lofts that drawing commands keep and the modeler reads, with
// the kit's defaults.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// Holds plain values only. Each setter stores its argument as given, with no range check and no
// effect on the other fields, so the order of the calls does not matter and whoever reads the
// options meets exactly what was set. There is no constructor: a new field needs its default at
// its declaration.
class OdDbSweepOptions {
public:
  // The choices exclude one another: 3 is a choice of its own, not 1 and 2 combined.
  enum AlignOption { kNoAlignment = 0, kAlignSweepEntityToPath = 1, kTranslateSweepEntityToPath = 2,
                     kTranslatePathToSweepEntity = 3 };
  enum MiterOption { kDefaultMiter = 0, kOldMiter = 1, kNewMiter = 2, kCrimpMiter = 3, kBendMiter = 4 };

  double draftAngle() const { return m_draftAngle; }
  void setDraftAngle(double a) { m_draftAngle = a; }
  double startDraftDist() const { return m_startDraftDist; }
  void setStartDraftDist(double d) { m_startDraftDist = d; }
  double endDraftDist() const { return m_endDraftDist; }
  void setEndDraftDist(double d) { m_endDraftDist = d; }
  double twistAngle() const { return m_twistAngle; }
  void setTwistAngle(double a) { m_twistAngle = a; }
  // A zero or negative factor is kept too; 1.0 is the neutral start value, since 0.0 would scale
  // to nothing.
  double scaleFactor() const { return m_scaleFactor; }
  void setScaleFactor(double s) { m_scaleFactor = s; }
  double alignAngle() const { return m_alignAngle; }
  void setAlignAngle(double a) { m_alignAngle = a; }
  AlignOption align() const { return m_align; }
  void setAlign(AlignOption a) { m_align = a; }
  MiterOption miterOption() const { return m_miter; }
  void setMiterOption(MiterOption m) { m_miter = m; }
  bool alignStart() const { return m_alignStart; }
  void setAlignStart(bool v) { m_alignStart = v; }
  // Returns a copy: changing the result leaves the options as they were until it is handed back
  // through setBasePoint.
  OdGePoint3d basePoint() const { return m_basePoint; }
  void setBasePoint(const OdGePoint3d& p) { m_basePoint = p; }
  bool bank() const { return m_bank; }
  void setBank(bool v) { m_bank = v; }
  bool checkIntersections() const { return m_checkIntersections; }
  void setCheckIntersections(bool v) { m_checkIntersections = v; }
  OdGeVector3d twistRefVec() const { return m_twistRefVec; }
  void setTwistRefVec(const OdGeVector3d& v) { m_twistRefVec = v; }
  // Matrices the sweep applies: the first to the path, the second to the profile.
  bool getSweepEntityTransform(OdGeMatrix3d& m) const {
    // Overwrites whatever the caller had in m. The result is true even when no matrix was ever
    // set, so it cannot be used to tell a default matrix from a chosen one.
    m = m_sweepEntityTransform;
    return true;
  }
  void setSweepEntityTransform(const OdGeMatrix3d& m) { m_sweepEntityTransform = m; }
  bool getPathEntityTransform(OdGeMatrix3d& m) const {
    m = m_pathEntityTransform;
    return true;
  }
  void setPathEntityTransform(const OdGeMatrix3d& m) { m_pathEntityTransform = m; }

private:
  double m_draftAngle = 0.0, m_startDraftDist = 0.0, m_endDraftDist = 0.0, m_twistAngle = 0.0, m_scaleFactor = 1.0,
         m_alignAngle = 0.0;
  AlignOption m_align = kNoAlignment;
  MiterOption m_miter = kDefaultMiter;
  bool m_alignStart = true, m_bank = false, m_checkIntersections = true;
  // The point, the vector and the matrices have no initializer here; they start as their own
  // default constructors leave them.
  OdGePoint3d m_basePoint;
  OdGeVector3d m_twistRefVec;
  OdGeMatrix3d m_sweepEntityTransform, m_pathEntityTransform;
};

// Carries only the modifiers of a revolution; its axis and its angle of revolution are not kept
// here and must reach the modeler another way.
class OdDbRevolveOptions {
public:
  double draftAngle() const { return m_draftAngle; }
  void setDraftAngle(double a) { m_draftAngle = a; }
  double twistAngle() const { return m_twistAngle; }
  void setTwistAngle(double a) { m_twistAngle = a; }
  bool closeToAxis() const { return m_closeToAxis; }
  void setCloseToAxis(bool v) { m_closeToAxis = v; }

private:
  double m_draftAngle = 0.0, m_twistAngle = 0.0;
  bool m_closeToAxis = false;
};

class OdDbLoftOptions {
public:
  // Compare these by equality, not as bit flags. kEndsNormal (3) happens to equal kFirstNormal |
  // kLastNormal (1 | 2), but the pattern ends there: kUseDraftAngles (5) & kFirstNormal (1) gives
  // 1 although it is a separate choice.
  enum NormalOption { kNoNormal = 0, kFirstNormal = 1, kLastNormal = 2, kEndsNormal = 3, kAllNormal = 4, kUseDraftAngles = 5 };

  double draftStart() const { return m_draftStart; }
  // Leaves the normal option alone: after setDraftStart on fresh options, normal() still answers
  // kNoNormal, so a caller who wants kUseDraftAngles sets it as well.
  void setDraftStart(double a) { m_draftStart = a; }
  double draftEnd() const { return m_draftEnd; }
  void setDraftEnd(double a) { m_draftEnd = a; }
  double draftStartMag() const { return m_draftStartMag; }
  void setDraftStartMag(double m) { m_draftStartMag = m; }
  double draftEndMag() const { return m_draftEndMag; }
  void setDraftEndMag(double m) { m_draftEndMag = m; }
  bool arcLengthParam() const { return m_arcLengthParam; }
  void setArcLengthParam(bool v) { m_arcLengthParam = v; }
  bool noTwist() const { return m_noTwist; }
  void setNoTwist(bool v) { m_noTwist = v; }
  bool alignDirection() const { return m_alignDirection; }
  void setAlignDirection(bool v) { m_alignDirection = v; }
  bool simplify() const { return m_simplify; }
  void setSimplify(bool v) { m_simplify = v; }
  bool closed() const { return m_closed; }
  // Closed and periodic are separate flags; setting or clearing one does not touch the other.
  void setClosed(bool v) { m_closed = v; }
  bool periodic() const { return m_periodic; }
  void setPeriodic(bool v) { m_periodic = v; }
  bool ruled() const { return m_ruled; }
  void setRuled(bool v) { m_ruled = v; }
  bool virtualGuide() const { return m_virtualGuide; }
  void setVirtualGuide(bool v) { m_virtualGuide = v; }
  NormalOption normal() const { return m_normal; }
  void setNormal(NormalOption n) { m_normal = n; }

private:
  double m_draftStart = 0.0, m_draftEnd = 0.0, m_draftStartMag = 0.0, m_draftEndMag = 0.0;
  // The flags do not share one default: noTwist, alignDirection and simplify start true, the
  // others false.
  bool m_arcLengthParam = false, m_noTwist = true, m_alignDirection = true, m_simplify = true, m_closed = false,
       m_periodic = false, m_ruled = false, m_virtualGuide = false;
  NormalOption m_normal = kNoNormal;
};
