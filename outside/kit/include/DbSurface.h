// Surfaces (sheets of the modeling kernel) and NURBS surfaces. Run-time classes only: the kit makes and
// reads no surface entities; drawings' surfaces stay proxies.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbSurface : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbSurface);

public:
  OdDbSurface();
  ~OdDbSurface() override;
};
typedef OdSmartPtr<OdDbSurface> OdDbSurfacePtr;

class ORVA_KIT_API OdDbNurbSurface : public OdDbSurface {
  ODRX_DECLARE_MEMBERS(OdDbNurbSurface);

public:
  OdDbNurbSurface();
  ~OdDbNurbSurface() override;
};
typedef OdSmartPtr<OdDbNurbSurface> OdDbNurbSurfacePtr;
