// Subdivision meshes. A run-time class only: the kit makes and reads no mesh entities of this kind
// (polyface and polygon meshes are its meshes); drawings' subdivision meshes stay proxies.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbSubDMesh : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbSubDMesh);

public:
  OdDbSubDMesh();
  ~OdDbSubDMesh() override;
};
typedef OdSmartPtr<OdDbSubDMesh> OdDbSubDMeshPtr;
