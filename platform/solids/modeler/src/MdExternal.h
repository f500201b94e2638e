// Kernel geometry behind the kit's external curves and surfaces: each wrapper holds a parameter curve,
// an edge or a face of the kernel (as a rule its own copy) and answers curve and surface questions
// through the kernel.
#pragma once

#include "Ge/GeExternalBoundedSurface.h"
#include "Ge/GeExternalCurve2d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "MdInternal.h"

class OdGeSurface;

namespace md {

// The three fields every wrapper starts from: null, then the kind and the flag; with the flag a copy of
// the entity (a nonzero kind throws OdError(refused), a failed copy OdError 144), else the entity.
ENTITY* externalEntity(ENTITY* e, int32_t kind, bool owns, OdResult refused);

// A parameter curve (PCURVE).
class MdGeExternalCurve2d : public OdGeExternalCurve2dDef {
public:
  MdGeExternalCurve2d(ENTITY* pcurve, int32_t kind, bool owns);
  ~MdGeExternalCurve2d() override;
  MdGeExternalCurve2d(const MdGeExternalCurve2d&) = delete;
  MdGeExternalCurve2d& operator=(const MdGeExternalCurve2d&) = delete;

  void getInterval(OdGeInterval& interval) const override;
  bool getCurveStart(OdGePoint2d& point) const override;
  bool getCurveEnd(OdGePoint2d& point) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  OdGePoint2d evalPoint(double param) const override;
  void reserved() override {}
  double paramOf(const OdGePoint2d& point) const override;
  bool setInterval(const OdGeInterval&) override { return false; }
  MdGeExternalCurve2d* copy() const override;

  ENTITY* entity() const { return m_entity; }

private:
  bs2_curve spline() const;
  ENTITY* m_entity = nullptr;
  int32_t m_kind = 0;
  bool m_owns = false;
};

// An edge (EDGE): its curve between its ends.
class MdGeExternalCurve3d {
public:
  MdGeExternalCurve3d(ENTITY* edge, int32_t kind, bool owns);
  ~MdGeExternalCurve3d();
  MdGeExternalCurve3d(const MdGeExternalCurve3d&) = delete;
  MdGeExternalCurve3d& operator=(const MdGeExternalCurve3d&) = delete;

  virtual void getInterval(OdGeInterval& interval) const;
  virtual bool getCurveStart(OdGePoint3d& point) const;
  virtual bool getCurveEnd(OdGePoint3d& point) const;
  virtual OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const;
  virtual OdGePoint3d evalPoint(double param) const;
  // 21 points at equal steps from `from` to `to` (none when from > to); their parameters too when asked.
  virtual void getSamplePoints(double from, double to, double unused, OdGePoint3dArray& points,
                               OdArray<double>* params) const;
  virtual double paramOf(const OdGePoint3d& point) const;
  virtual bool setInterval(const OdGeInterval& interval);
  virtual MdGeExternalCurve3d* reverseParam();
  virtual MdGeExternalCurve3d* copy() const;

  // A straight edge whose curve's range is bounded on one side only.
  bool isRayEdge() const;
  EDGE* edge() const { return static_cast<EDGE*>(m_entity); }

private:
  const curve& equation() const;
  ENTITY* m_entity = nullptr;
  int32_t m_kind = 0;
  bool m_owns = false;
};

// A face (FACE): its surface within the face's box.
class MdGeExternalSurface {
public:
  MdGeExternalSurface(ENTITY* face, int32_t kind, bool owns);
  virtual ~MdGeExternalSurface();
  MdGeExternalSurface(const MdGeExternalSurface&) = delete;
  MdGeExternalSurface& operator=(const MdGeExternalSurface&) = delete;

  virtual void getEnvelope(OdGeInterval& u, OdGeInterval& v) const;
  // Whether the surface closes on itself in u, and in v.
  virtual bool getFirstFlag() const;
  virtual bool getSecondFlag() const;
  virtual OdGePoint3d evalPoint(const OdGePoint2d& uv) const;
  virtual OdGePoint2d paramOf(const OdGePoint3d& point) const;
  virtual MdGeExternalSurface* copy() const;

  // The face's surface as a new kit surface (plane, cylinder, cone, sphere, torus, NURBS); null for a
  // surface the kit has no form of.
  OdGeSurface* convertToKitSurface() const;
  FACE* face() const { return static_cast<FACE*>(m_entity); }

private:
  const surface& equation() const;
  ENTITY* m_entity = nullptr;
  int32_t m_kind = 0;
  bool m_owns = false;
};

// A kit bounded surface over the face on the same terms.
OdGeExternalBoundedSurface* makeExternalBoundedSurface(ENTITY* face, int32_t kind, bool owns);

}  // namespace md
