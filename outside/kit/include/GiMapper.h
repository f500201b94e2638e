// OdGiMapper: how a material's texture is laid onto what is drawn: the projection, how the texture
// repeats, whether the mapping follows the entity, and the mapping's own transform.
#pragma once

#include "Ge/GeMatrix3d.h"

class OdGiMapper {
public:
  enum Projection { kPlanar = 0, kBox = 1, kCylinder = 2, kSphere = 3 };
  enum Tiling { kTile = 0, kCrop = 1, kClamp = 2, kMirror = 3 };
  enum AutoTransform { kNone = 1, kObject = 2, kModel = 4 };

  Projection projection() const { return m_projection; }
  void setProjection(Projection projection) { m_projection = projection; }
  Tiling uTiling() const { return m_uTiling; }
  void setUTiling(Tiling tiling) { m_uTiling = tiling; }
  Tiling vTiling() const { return m_vTiling; }
  void setVTiling(Tiling tiling) { m_vTiling = tiling; }
  AutoTransform autoTransform() const { return m_autoTransform; }
  void setAutoTransform(AutoTransform autoTransform) { m_autoTransform = autoTransform; }
  const OdGeMatrix3d& transform() const { return m_transform; }
  void setTransform(const OdGeMatrix3d& transform) { m_transform = transform; }

private:
  Projection m_projection = kPlanar;
  Tiling m_uTiling = kTile;
  Tiling m_vTiling = kTile;
  AutoTransform m_autoTransform = kObject;
  OdGeMatrix3d m_transform;
};
