// Proxies: objects of classes that were not loaded when their drawing was read. A proxy keeps the class
// record and the object's filed stream exactly as read, and a drawing file saves that stream back.
#pragma once

#include <vector>

#include "DbDxfFiler.h"
#include "DbEntity.h"
#include "DbObject.h"

// The class of an object as a drawing file records it.
struct ORVA_KIT_API OdDbFileClass {
  OdString name;
  OdString dxfName;
  OdString appName;
  OdInt32 dwgVersion = 0;
  OdInt32 maintVersion = 0;
  OdInt32 proxyFlags = 0;
  bool isEntity = false;
  bool operator==(const OdDbFileClass& other) const;
};

// What both proxy kinds keep.
class ORVA_KIT_API OdDbProxyData {
public:
  const OdDbFileClass& originalClass() const { return m_class; }
  // The object's stream as the drawing file held it (the typed filer image, ids as handles).
  const std::vector<OdUInt8>& originalStream() const { return m_stream; }
  void setProxyData(const OdDbFileClass& originalClass, const std::vector<OdUInt8>& stream);
  // What the entity drew for readers without its class (the proxy-graphics stream, GiProxyGraphics.h), as
  // the file held it; empty for none. A proxy entity draws it and saves it back unchanged.
  const std::vector<OdUInt8>& proxyGraphics() const { return m_graphics; }
  void setProxyGraphics(std::vector<OdUInt8> graphics) { m_graphics = std::move(graphics); }

  // A proxy read from DXF keeps the object's own groups (after its base and AcDbEntity groups, before
  // its xdata) as the file held them, since no class was there to file them: a DXF save writes them back
  // verbatim, a drawing file keeps them with the proxy. originalStream() is empty then.
  bool isDxfForm() const { return m_dxfForm; }
  std::vector<OdDbDxfGroup> dxfGroups() const;  // code and value; lines are not kept
  void setDxfGroups(const OdDbFileClass& originalClass, const std::vector<OdDbDxfGroup>& groups);

protected:
  // Copies, undo and clones carry the record and the stream after the base fields.
  void outProxyFields(OdDbDwgFiler* filer) const;
  OdResult inProxyFields(OdDbDwgFiler* filer);

private:
  OdDbFileClass m_class;
  std::vector<OdUInt8> m_stream;
  std::vector<OdUInt8> m_graphics;
  bool m_dxfForm = false;  // m_stream then holds the groups: per group i32 code, u32 length, UTF-8 value
};

class ORVA_KIT_API OdDbProxyObject : public OdDbObject, public OdDbProxyData {
  ODRX_DECLARE_MEMBERS(OdDbProxyObject);

public:
  OdDbProxyObject();
  ~OdDbProxyObject() override;
  bool isAProxy() const override { return true; }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
};
typedef OdSmartPtr<OdDbProxyObject> OdDbProxyObjectPtr;

class ORVA_KIT_API OdDbProxyEntity : public OdDbEntity, public OdDbProxyData {
  ODRX_DECLARE_MEMBERS(OdDbProxyEntity);

public:
  OdDbProxyEntity();
  ~OdDbProxyEntity() override;
  bool isAProxy() const override { return true; }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

  // Its proxy graphics, with the traits they name (nothing without them).
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // Its proxy graphics as plain entities: lines, arcs, circles, texts, solids of filled triangles and
  // quadrilaterals, with the colour, layer, line type and line weight they were drawn with.
  // eNotApplicable without graphics, their reader's error for graphics that do not read.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
};
typedef OdSmartPtr<OdDbProxyEntity> OdDbProxyEntityPtr;

// The proxy data of an object, or null when it is not a proxy.
ORVA_KIT_API const OdDbProxyData* odDbProxyData(const OdDbObject* object);
