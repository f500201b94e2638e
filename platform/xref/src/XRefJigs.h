// The drags that place a newly attached reference: its insertion point, scale factors and rotation. Each
// drags a copy of the block reference; the caller reads the result from the jig.
#pragma once

#include "DbBlockReference.h"
#include "OvEd.h"

class OvEdXRefReferenceInsertJig : public OvEdJig {
public:
  explicit OvEdXRefReferenceInsertJig(OdDbBlockReferencePtr reference);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  OdDbBlockReferencePtr m_copy;
  OdGePoint3d m_point;
  bool m_first = true;
};

class OvEdXRefReferenceRotationJig : public OvEdJig {
public:
  explicit OvEdXRefReferenceRotationJig(OdDbBlockReferencePtr reference);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  OdDbBlockReferencePtr m_copy;
  OdGePoint3d m_base;
  double m_angle = 0.0;
  bool m_first = true;
};

class OvEdXRefReferenceScalingJig : public OvEdJig {
public:
  // 0 all three factors from a point, 1 Y only, 2 Z only, 3 a corner (X and Y in the XY plane).
  enum Mode { kAll = 0, kYOnly = 1, kZOnly = 2, kCorner = 3 };
  explicit OvEdXRefReferenceScalingJig(OdDbBlockReferencePtr reference);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;
  // Gives the copy the factors.
  void applyFactors();

  OdDbBlockReferencePtr m_copy;
  OdGePoint3d m_base;
  double m_x = 1.0, m_y = 1.0, m_z = 1.0;
  int m_mode = kAll;
  bool m_first = true;
  bool m_rejected = false;  // the last sample's input was refused (ask again)
};

OvEdJig::DragStatus dragInsertionPoint(OvEdXRefReferenceInsertJig& jig);
OvEdJig::DragStatus dragRotation(OvEdXRefReferenceRotationJig& jig);
OvEdJig::DragStatus dragScale(OvEdXRefReferenceScalingJig& jig);
