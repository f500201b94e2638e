// Overlays drawn on top of a drawing that are no database objects: the common base, the grid of a
// viewport and the geometry marker icon.
#pragma once

#include <atomic>

#include "Ge/GeExtents3d.h"
#include "GiDrawable.h"
#include "Gs.h"
#include "OvGsExport.h"

class OVGS_API OvGsTransientGraphics : public OdGiDrawable {
  ODRX_DECLARE_MEMBERS(OvGsTransientGraphics);

public:
  OvGsTransientGraphics();
  ~OvGsTransientGraphics() override;
  void addRef() override;
  void release() override;
  long numRefs() const override;
  bool isPersistent() const override;
  OdDbStub* id() const override;
  void setGsNode(OdGsCache* gsNode) override;
  OdGsCache* gsNode() const override;
  // The colour index (the low 16 bits; the rest is kept and not used).
  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void setColor(OdUInt32 color) { m_color = color; }
  OdUInt32 color() const { return m_color; }

protected:
  std::atomic<OdInt32> m_nRefCounter{1};
  OdUInt32 m_color = 7;
  OdGsCache* m_gsNode = nullptr;
};

// The dots of one viewport's grid, read afresh at every drawing: at the grid spacing, aligned to the snap
// base and angle, in the plane of the viewport's UCS at its elevation, inside the limits.
class OVGS_API OvGsGrid : public OvGsTransientGraphics {
public:
  static OdSmartPtr<OvGsGrid> createObject();
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
};
typedef OdSmartPtr<OvGsGrid> OvGsGridPtr;

class OVGS_API OvGsGeometryMarkerIconBase : public OdGiDrawable {
public:
  virtual void setPosition(const OdGePoint3d& position) = 0;
  virtual OdGePoint3d position() const = 0;
  // The drawing length of that many pixels at the viewport's density (1.0 without a viewport draw).
  virtual double pixelsToWorld(double pixels, OdGiViewportDraw* viewportDraw) const = 0;
};

// A circle with a vertical and a horizontal stroke through its centre, sized from the snap marker size so
// that it keeps its size on the screen; it keeps the extents of every stroke end it drew.
class OVGS_API OvGsGeometryMarkerIcon : public OvGsGeometryMarkerIconBase {
public:
  static OdSmartPtr<OvGsGeometryMarkerIcon> createObject();
  ~OvGsGeometryMarkerIcon() override;
  bool isPersistent() const override;
  OdDbStub* id() const override;
  void setGsNode(OdGsCache* gsNode) override;
  OdGsCache* gsNode() const override;
  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  void setPosition(const OdGePoint3d& position) override { m_position = position; }
  OdGePoint3d position() const override { return m_position; }
  double pixelsToWorld(double pixels, OdGiViewportDraw* viewportDraw) const override;
  void getExtents(OdGeExtents3d& extents) const { extents = m_extents; }

private:
  OdGsCache* m_gsNode = nullptr;
  OdGePoint3d m_position;
  mutable OdGeExtents3d m_extents;
};
typedef OdSmartPtr<OvGsGeometryMarkerIcon> OvGsGeometryMarkerIconPtr;
