// The bridge between the kit's modeler geometry module and a host that stores bodies itself: a geometry
// object whose body lives in the host's storage (as a stream of the module's form) and is loaded into the
// module only while it is written out, and a creator whose new geometry objects come from the host.
#pragma once

#include "KitPlus.h"
#include "ModelerGeometryImpl.h"

class OvModelerGeometry;
class OvModelerGeometryCreator;

// The type and version bodies are handed back to storeBodyStream with.
constexpr int kOvStoredBodyTypeVer = 0x20002BC;

// The module's geometry with a way back to its owner. Its own reference count: it is the owner's alone.
class KITPLUS_API OvModelerGeometryImpl : public OdModelerGeometryNRImpl {
public:
  explicit OvModelerGeometryImpl(OvModelerGeometry* owner) : m_owner(owner) {}
  void addRef() override { ++m_refs; }
  void release() override;
  long numRefs() const override { return m_refs; }
  OvModelerGeometry* owner() const { return m_owner; }
  // Writes the body (null: none) to the owner's storage and leaves this object empty.
  void handBackBody(const OdModelerBody* body);

private:
  OvModelerGeometry* m_owner;
  OdInt32 m_refs = 1;
};

class KITPLUS_API OvModelerGeometry : public OdModelerGeometry {
public:
  ~OvModelerGeometry() override;
  ODRX_DECLARE_MEMBERS(OvModelerGeometry);

public:
  OvModelerGeometry();
  // The module's in with the same arguments; eGeneralModelingFailure without a module object.
  OdResult in(OdStreamBuf* stream, int* typeVer = nullptr, bool standardSaveFlag = true) override;
  // The body (loaded from the storage for the call when the module object holds none) written to the
  // stream; nothing reaches the stream when the module's writing fails.
  OdResult out(OdStreamBuf* stream, int typeVer, bool standardSaveFlag = true) const override;
  // The version of the module's data, else the storage's; 0xFFFFFF without a module object.
  virtual int getStoredStreamVersion() const;
  // The storage, which the host gives: receives a body written as a stream; gives the stored body as a
  // stream (the integer is always 0); the stored stream's version.
  virtual void storeBodyStream(OdStreamBuf* stream, int typeVer) = 0;
  virtual void loadBodyStream(OdStreamBufPtr& stream, int reserved) const = 0;
  virtual int storedBodyStreamVersion() const = 0;
  OvModelerGeometryImpl* modeler() const { return m_impl; }

private:
  OvModelerGeometryImpl* m_impl;
};

// The module's creator with a way back to its owner; the owner alone deletes it.
class KITPLUS_API OvModelerGeometryCreatorImpl : public OdModelerGeometryCreatorImpl {
public:
  explicit OvModelerGeometryCreatorImpl(OvModelerGeometryCreator* owner) : m_owner(owner) {}
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OvModelerGeometryCreator* owner() const { return m_owner; }

protected:
  // A body read: a new geometry object of the owner's, the body stored through it.
  void addBody(OdArray<OdModelerGeometryPtr>& models, const OdModelerBody* body) override;
  OdModelerGeometryNRImplPtr createGeometry() override { return OdModelerGeometryNRImplPtr(); }

private:
  OvModelerGeometryCreator* m_owner;
};

class KITPLUS_API OvModelerGeometryCreator : public OdModelerGeometryCreator {
public:
  ~OvModelerGeometryCreator() override;
  ODRX_DECLARE_MEMBERS(OvModelerGeometryCreator);

protected:
  OvModelerGeometryCreator();

public:
  OdResult createSat(const OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream, int typeVer,
                     bool standardSaveFlag = true) override;
  virtual OdResult createSat(const OdArray<OdDbEntityPtr>& entities, OdStreamBuf* stream, int typeVer,
                             bool standardSaveFlag = true);
  // The module's creation with geometry type 0; eGeneralModelingFailure when it throws.
  OdResult createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                         bool standardSaveFlag = true) override;
  // A new geometry object of the host's (null: none).
  virtual void createModelerGeometry(OdModelerGeometryPtr& geometry) = 0;
  // Whether a stream of that type and version needs the binary form: not for versions below 20800 when
  // the flag is set.
  static bool isABNeeded(int typeVer, bool flag);
  OvModelerGeometryCreatorImpl* modeler() const { return m_impl; }

private:
  OvModelerGeometryCreatorImpl* m_impl;
};
