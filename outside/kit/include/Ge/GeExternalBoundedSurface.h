// A bounded surface that only a modeler understands: for the solid modeler's kind, a face of its kernel,
// which the kit evaluates through the kernel.
#pragma once

#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeExternalBoundedSurface : public OdGeSurface {
public:
  OdGeExternalBoundedSurface();
  // With makeCopy the surface holds (and deletes) a copy of the face, else the face itself. A copy of a
  // kind other than the kernel's throws OdError(eInvalidInput); a failed kernel copy
  // OdError(eGeneralModelingFailure).
  OdGeExternalBoundedSurface(void* surfaceDef, OdGe::ExternalEntityKind kind, bool makeCopy);
  OdGeExternalBoundedSurface(const OdGeExternalBoundedSurface& other);
  OdGeExternalBoundedSurface& operator=(const OdGeExternalBoundedSurface&) = delete;
  ~OdGeExternalBoundedSurface() override;
  // Frees what it holds and takes the new definition on the same terms as the constructor.
  void set(void* surfaceDef, OdGe::ExternalEntityKind kind, bool makeCopy);

  void* getExternalSurface() const { return m_def; }
  OdGe::ExternalEntityKind externalSurfaceKind() const { return m_kind; }
  bool isOwnerOfSurface() const { return m_owns; }

  OdGe::EntityId type() const override { return OdGe::kExternalBoundedSurface; }
  OdGeExternalBoundedSurface* copy() const override;
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Throws OdError(eNotApplicable).
  OdGeExternalBoundedSurface& transformBy(const OdGeMatrix3d& m) override;
  // In the face's own parameters; a definition the kit cannot evaluate throws OdError(eNotApplicable).
  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

private:
  void clear();
  void* m_def = nullptr;
  OdGe::ExternalEntityKind m_kind = OdGe::kExternalEntityUndefined;
  bool m_owns = false;
};
