// Second-level bases: reinforcement entities and objects (YlRc*), drawing-sheet entities and objects
// (YlSh*) and the table body. YlShEntity keeps a stored copy of graphic properties that its subclasses
// file inside their owners; its property setters keep that copy current.
#pragma once

#include <cstddef>

#include "YlTzEntity.h"

class PVREOBASE_API YlRcEntity : public YlTzEntity {
  ODRX_DECLARE_MEMBERS(YlRcEntity);

protected:
  YlRcEntity();

public:
  ~YlRcEntity() override;

  // The formwork element the entity belongs to; the base answers the null id.
  virtual void getFormworkId(OdDbObjectId& id) const;
  // The cut views showing the entity; the base leaves the array untouched.
  virtual void getCutViewId(OdArray<OdDbObjectId>& ids) const;

  void subClose() override = 0;
  OdResult subErase(bool erasing) override = 0;

  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;

  // Reinforcement entities take their memory from the global heap.
  static void* operator new(size_t size);
  static void* operator new(size_t size, void* place) noexcept;
  static void* operator new[](size_t size);
  static void* operator new[](size_t size, void* place) noexcept;
  static void operator delete(void* pointer) noexcept;
  static void operator delete(void* pointer, void* place) noexcept;
  static void operator delete[](void* pointer) noexcept;
  static void operator delete[](void* pointer, void* place) noexcept;
};
typedef OdSmartPtr<YlRcEntity> YlRcEntityPtr;

class PVREOBASE_API YlShEntity : public YlTzEntity {
  ODRX_DECLARE_MEMBERS(YlShEntity);

protected:
  YlShEntity();

public:
  ~YlShEntity() override;

  // The graphic-properties block: Int32 2, linetype, scale, weight, colour, layer.
  virtual OdResult grDwgInFields(OdDbDwgFiler* filer) = 0;
  virtual void grDwgOutFields(OdDbDwgFiler* filer) const = 0;
  // Copies layer, linetype, scale, weight and colour of the source into the stored copy.
  virtual void setParamsFrom(const OdDbEntity* source);

  // The kit's property setters: each also keeps the stored copy of its property, which the owners file
  // and draw with, current.
  void setColor(const OdCmColor& color, bool doSubents = true) override;
  void setColorIndex(OdUInt16 colorIndex, bool doSubents = true) override;
  void setLayer(const OdDbObjectId& layerId, bool doSubents = true) override;
  void setLayer(const OdString& layerName, bool doSubents = true) override;
  void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true) override;
  void setLinetype(const OdString& linetypeName, bool doSubents = true) override;
  void setLinetypeScale(double scale, bool doSubents = true) override;
  void setLineWeight(OdDb::LineWeight lineWeight, bool doSubents = true) override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;

  OdInt32 grVersion() const { return m_version; }
  OdDbObjectId grLayer() const { return m_layer; }
  OdDbObjectId grLinetype() const { return m_linetype; }
  double grLinetypeScale() const { return m_linetypeScale; }
  OdDb::LineWeight grLineWeight() const { return m_lineWeight; }
  OdUInt16 grColorIndex() const { return m_colorIndex; }

protected:
  OdInt32 m_version = 2;
  OdDbObjectId m_layer;
  OdDbObjectId m_linetype;
  double m_linetypeScale = 1.0;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  OdUInt16 m_colorIndex = 256;
};
typedef OdSmartPtr<YlShEntity> YlShEntityPtr;

class PVREOBASE_API YlRcObject : public YlTzObject {
  ODRX_DECLARE_MEMBERS(YlRcObject);

protected:
  YlRcObject();

public:
  ~YlRcObject() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;
};
typedef OdSmartPtr<YlRcObject> YlRcObjectPtr;

class PVREOBASE_API YlShObject : public YlTzObject {
  ODRX_DECLARE_MEMBERS(YlShObject);

protected:
  YlShObject();

public:
  ~YlShObject() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;
};
typedef OdSmartPtr<YlShObject> YlShObjectPtr;

class PVREOBASE_API YlShTableBody : public YlShObject {
  ODRX_DECLARE_MEMBERS(YlShTableBody);

protected:
  YlShTableBody();

public:
  ~YlShTableBody() override;

  // Hooks of the concrete table bodies.
  virtual void bodyHook1(OdInt64 value) = 0;
  virtual void bodyHook2(OdInt64 value) = 0;
  virtual void bodyHook3(OdInt64 value, int flag) = 0;

  // A level version above 2 is refused with 1 (make-me-proxy).
  OdResult dwgInFields(OdDbDwgFiler* filer) override = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override = 0;
  OdResult dxfInFields(OdDbDxfFiler* filer) override = 0;
  void dxfOutFields(OdDbDxfFiler* filer) const override = 0;

  OdInt32 bodyVersion() const { return m_version; }
  OdInt32 bodyValue() const { return m_value; }

protected:
  OdInt32 m_version = 2;
  OdInt32 m_value = 0;
};
typedef OdSmartPtr<YlShTableBody> YlShTableBodyPtr;
