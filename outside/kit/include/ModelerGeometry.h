// The body of a solid, region or surface as a modeler geometry object, and the creator that makes such
// objects from streams. Interfaces of the kit: a modeler module gives the implementations. The default
// bodies below are what an implementation that keeps no materials, curve cache or kernel body answers.
#pragma once

#include "DbSubentId.h"
#include "Ge/GeCurve3d.h"
#include "OdSharedPtr.h"
#include "OdStreamBuf.h"

typedef OdArray<OdSharedPtr<OdGeCurve3d>> OdGeCurve3dPtrArray;

class OdModelerGeometry;
typedef OdSmartPtr<OdModelerGeometry> OdModelerGeometryPtr;

// Maps the materials of bodies to the drawing's materials; a host derives from it.
class ORVA_KIT_API OdMaterialResolver {
public:
  OdMaterialResolver();
  OdMaterialResolver(const OdMaterialResolver& source);
  virtual ~OdMaterialResolver();
  OdMaterialResolver& operator=(const OdMaterialResolver& source);
};

class ORVA_KIT_API OdModelerGeometry : public OdRxObject {
public:
  // First, so that the destructor is the key function: its table of virtual operations goes with it.
  ~OdModelerGeometry() override;
  ODRX_DECLARE_MEMBERS(OdModelerGeometry);

public:
  OdModelerGeometry();

  // Reads a body from the stream (or, without a stream, answers the version of the data held); typeVer
  // receives the stream's type and version when given.
  virtual OdResult in(OdStreamBuf* stream, int* typeVer = nullptr, bool standardSaveFlag = true) = 0;
  virtual OdResult out(OdStreamBuf* stream, int typeVer, bool standardSaveFlag = true) const = 0;

  // 2: whether the body has materials is not known.
  virtual int hasMaterials() const;
  // False: no cache of the body's curves as NURBS.
  virtual bool getNurbCurvesCache(OdGeCurve3dPtrArray& cache) const;
  // The body of the modelling kernel; null when there is none.
  virtual const void* body() const;
  // eNotImplementedYet, and nothing is set.
  virtual OdResult setBody(const void* body);
  virtual OdResult setSubentPath(OdDbFullSubentPath& path);
};

class ORVA_KIT_API OdModelerGeometryCreator : public OdRxObject {
public:
  ~OdModelerGeometryCreator() override;
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreator);

public:
  OdModelerGeometryCreator();

  // One geometry object for each body the stream holds.
  virtual OdResult createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                 bool standardSaveFlag = true) = 0;
  // The bodies written to the stream as one.
  virtual OdResult createSat(const OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream, int typeVer,
                             bool standardSaveFlag = true) = 0;
};
typedef OdSmartPtr<OdModelerGeometryCreator> OdModelerGeometryCreatorPtr;
