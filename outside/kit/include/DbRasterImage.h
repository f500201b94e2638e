// OdDbRasterImage: a picture placed in the drawing (IMAGE): an origin (the picture's lower left corner)
// and two vectors u and v along its width and height whose lengths are the width and height in drawing
// units. The picture comes from its definition (OdDbRasterImageDef). The kit draws the frame; the pixels
// are not painted.
#pragma once

#include "DbEntity.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GeVector2d.h"

// The base of the picture entities.
class ORVA_KIT_API OdDbImage : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbImage);

public:
  OdDbImage();
  ~OdDbImage() override;
};

class ORVA_KIT_API OdDbRasterImage : public OdDbImage {
  ODRX_DECLARE_MEMBERS(OdDbRasterImage);

public:
  // Group 70 of the format.
  enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };

  OdDbRasterImage();
  ~OdDbRasterImage() override;

  OdDbObjectId imageDefId() const;
  // Takes the definition's size in pixels when it knows one.
  void setImageDefId(const OdDbObjectId& imageDefId);
  OdDbObjectId reactorId() const;
  void setReactorId(const OdDbObjectId& reactorId);

  void getOrientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;
  // False (nothing changed) when a value is not finite or u and v are parallel or null.
  bool setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);

  // Size in pixels: the definition's (cached false, when it has one) or the size kept with the image.
  OdGeVector2d imageSize(bool cachedValue = false) const;
  void setDisplayOpt(ImageDisplayOpt option, bool value);
  bool isSetDisplayOpt(ImageDisplayOpt option) const;
  enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };
  OdInt8 brightness() const;
  OdInt8 contrast() const;
  OdInt8 fade() const;
  // 0 to 100 (eInvalidInput otherwise).
  OdResult setBrightness(OdInt8 value);
  OdResult setContrast(OdInt8 value);
  OdResult setFade(OdInt8 value);
  // Whether the clip boundary applies (group 280).
  bool isClipped() const;
  void setClipped(bool value);
  ClipBoundaryType clipBoundaryType() const;
  // The size in pixels kept with the image (group 13), whatever its definition says.
  void setImageSize(const OdGeVector2d& pixels);
  // The clip boundary in pixel coordinates (two points: a rectangle; more: a polygon).
  const OdGePoint2dArray& clipBoundary() const;
  // A rectangle by two corners or a polygon of three points or more; eInvalidInput otherwise.
  OdResult setClipBoundary(ClipBoundaryType type, const OdGePoint2dArray& points);
  // The boundary in world coordinates, closed (the first vertex again at the end): the clip boundary when
  // there is one and the size in pixels is known, else the frame. Pixel coordinates run as the file
  // format has them: (-0.5, -0.5) the top left corner, x along u, y downwards against v.
  void getVertices(OdGePoint3dArray& vertices) const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // Erasing an image erases the definition's reactor it owns; unerasing brings it back with the image.
  OdResult subErase(bool erasing) override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  // The fields of the format under the subclass marker of the class (pictures and wipeouts share them).
  OdResult dxfInImageFields(OdDbDxfFiler* filer, const char16_t* marker);
  void dxfOutImageFields(OdDbDxfFiler* filer, const char16_t* marker) const;
  void setSizeKept(const OdGeVector2d& size) { m_size = size; }

private:
  void corners(OdGePoint3d (&c)[4]) const;

  OdGePoint3d m_origin;
  OdGeVector3d m_u = OdGeVector3d(1.0, 0.0, 0.0), m_v = OdGeVector3d(0.0, 1.0, 0.0);
  OdGeVector2d m_size;  // pixels, as the file kept them
  OdInt16 m_display = kShow | kShowUnAligned;
  bool m_clipped = false;
  OdInt8 m_brightness = 50, m_contrast = 50, m_fade = 0;
  OdInt16 m_clipType = 1;  // 1 rectangle, 2 polygon
  OdGePoint2dArray m_clip;
  OdDbObjectId m_def, m_reactor;
};
typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;
