// The kit's modeler geometry module: a geometry object that holds one body of the modelling kernel and
// reads and writes it as SAT text, and a creator that makes geometry objects from a stream of bodies
// and writes bodies as one stream. The module writes SAT 7.0 whatever type and version it is asked for,
// and reads any SAT the kernel reads.
#pragma once

#include "DbEntity.h"
#include "ModelerGeometry.h"

// One body of the modelling kernel; its content is the module's.
class OdModelerBody;

class ORVA_KIT_API OdModelerGeometryNRImpl : public OdModelerGeometry {
public:
  ~OdModelerGeometryNRImpl() override;
  ODRX_DECLARE_MEMBERS(OdModelerGeometryNRImpl);

public:
  OdModelerGeometryNRImpl();

  // With a stream: reads the body from the whole rest of it (eInvalidInput for what is no SAT the kernel
  // reads; the body held stays) and gives the SAT version in typeVer. Without one: eOk and the version of
  // the body last read, eNotApplicable when none was read.
  OdResult in(OdStreamBuf* stream, int* typeVer = nullptr, bool standardSaveFlag = true) override;
  // Writes the body as SAT; eNullObjectPointer without a body (nothing written).
  OdResult out(OdStreamBuf* stream, int typeVer, bool standardSaveFlag = true) const override;
  const void* body() const override;

  bool hasNoBody() const;
  // The body held, null for none.
  const OdModelerBody* acisData() const;
  // Holds a copy of the body (null: none, the object is empty).
  void setAcisData(const OdModelerBody* body);
  void clear();

private:
  OdModelerBody* m_body = nullptr;
  int m_readVersion = -1;
};
typedef OdSmartPtr<OdModelerGeometryNRImpl> OdModelerGeometryNRImplPtr;

class ORVA_KIT_API OdModelerGeometryCreatorImpl : public OdModelerGeometryCreator {
public:
  ~OdModelerGeometryCreatorImpl() override;
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreatorImpl);

public:
  OdModelerGeometryCreatorImpl();

  // createModeler with geometry type 0.
  OdResult createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                         bool standardSaveFlag = true) override;
  // Reads the stream's bodies (each solid, shell or face set at the top of the stream is one) and hands
  // each to addBody; geometry type 0 takes every body. eInvalidInput for a stream the kernel does not read.
  virtual OdResult createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream, bool standardSaveFlag,
                                 int geometryType);
  // The bodies of the geometry objects (each as its out gives it) written as one SAT stream; objects
  // without a body are left out, eInvalidInput when none has one.
  OdResult createSat(const OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream, int typeVer,
                     bool standardSaveFlag = true) override;
  // The bodies of the entities (solids, regions, bodies, surfaces) written as one SAT stream.
  virtual OdResult createSat(const OdArray<OdDbEntityPtr>& entities, OdStreamBuf* stream, int typeVer,
                             bool standardSaveFlag = true);

protected:
  // Hands one body read by createModeler to the array: by default a geometry object from createGeometry
  // holding a copy of it (none when createGeometry gives none).
  virtual void addBody(OdArray<OdModelerGeometryPtr>& models, const OdModelerBody* body);
  // A new empty geometry object of the module.
  virtual OdModelerGeometryNRImplPtr createGeometry();
};
typedef OdSmartPtr<OdModelerGeometryCreatorImpl> OdModelerGeometryCreatorImplPtr;
