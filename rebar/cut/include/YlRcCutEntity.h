// What the rebar entities built so far only in part answer for the entity operations they do not give a
// behaviour of their own yet: they draw nothing, have no grips, snaps or extents, and ignore transforms
// unless they move by their own (and, for the cut plug-in's entities, notifications).
#pragma once

#define YLRC_ENTITY_SHAPE_DEFAULTS                                                                         \
  YLRC_ENTITY_SHAPE_DEFAULTS_NO_TRANSFORM                                                                         \
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }

// The same for an entity that moves by its own transform.
#define YLRC_ENTITY_SHAPE_DEFAULTS_NO_TRANSFORM                                                                   \
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }                                        \
  void subViewportDraw(OdGiViewportDraw*) const override {}                                                \
  OdResult audit(OdDbAuditInfo*) override { return eOk; }                                                  \
  void subList() const override {}                                                                         \
  void saveAs(OdGiWorldDraw*, int) const override {}                                                       \
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }                       \
  OdResult subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,          \
                             const OdGeMatrix3d&, OdGePoint3dArray&, OdIntArray&) const override {         \
    return eOk;                                                                                            \
  }                                                                                                        \
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eOk; }                              \
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }            \
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }                           \
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }         \
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eInvalidExtents; }

// Without notifyErase, subErase and subClose, for an entity that tells the objects of its lists of its
// erasure and changes.
#define YLRC_CUT_ENTITY_BASE_DEFAULTS                                                                      \
  YLRC_CUT_ENTITY_BASE_DEFAULTS_NO_TRANSFORM                                                                     \
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }

// The same for an entity that moves by its own transform.
#define YLRC_CUT_ENTITY_BASE_DEFAULTS_NO_TRANSFORM                                                               \
  YLRC_ENTITY_SHAPE_DEFAULTS_NO_TRANSFORM                                                                         \
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }                           \
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }

#define YLRC_CUT_ENTITY_DEFAULTS                                                                           \
  YLRC_CUT_ENTITY_BASE_DEFAULTS                                                                            \
  void subClose() override { OdDbEntity::subClose(); }                                                     \
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }                       \
  void notifyErase(const OdDbObject*, bool) override {}
