// Binder and spatial bar definitions and their yard twins. They add no data: other code tells the kind
// of bar by the class. They list themselves with their own type text; spatial bars take their axis from
// the entered polyline, and the spatial yard definition draws its own 3D view.
#pragma once

#include "YlRcBarYardDefinition.h"

class OdGiViewportDraw;

// The constructors of the four kinds: those of the parent with the same arguments. The spatial kinds
// take no insertion point and pass the origin.
#define YLRC_BAR_KIND_CONSTRUCTORS(Class, Parent)                                                                  \
  Class(const YlRcBarDefinition& source, const OdChar* nrItem, const OdGePoint3dArray* points = nullptr,           \
        const OdArray<double>* offsetDistances = nullptr, const double* coverStart = nullptr,                      \
        const double* coverEnd = nullptr)                                                                           \
      : Parent(source, nrItem, points, offsetDistances, coverStart, coverEnd) {}                                    \
  /* A copy under the next free mark. */                                                                         \
  Class(const Class& source);                                                                                       \
  ~Class() override = default;                                                                                      \
  void listBar() const override;                                                                                    \
                                                                                                                    \
protected:                                                                                                          \
  Class(const YlRcBarDefinition& source, const OdChar* nrItem, const YlRcBarVertexArray* vertices)                 \
      : Parent(source, nrItem, vertices) {}                                                                         \
                                                                                                                    \
public:

#define YLRC_BAR_KIND_VALUE_CONSTRUCTORS(Class, Parent, SpacePointParam, SpacePointArg)                             \
  Class() = default;                                                                                                \
  Class(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix SpacePointParam,                        \
        const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart, \
        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,                       \
        const OdChar* material, double roundTotal, double roundLine, double roundArc, const OdChar* nrItem,        \
        TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus, bool barToAxe, TZBar::TzRoundTypes roundType,       \
        TZBar::TzRoundAnchorTypes roundAnchorType, const OdChar* name, double under20, double over20)              \
      : Parent(vertices, baseMatrix, SpacePointArg, coverVectorStart, coverVectorEnd, anchorStart, anchorEnd,      \
               coverStart, coverEnd, diameter, material, roundTotal, roundLine, roundArc, nrItem, typeShape,       \
               closeStatus, barToAxe, roundType, roundAnchorType, name, under20, over20) {}                        \
  Class(const YlRcBarVertexArray* vertices, const OdGeMatrix3d& baseMatrix SpacePointParam,                        \
        const OdGeVector3d& coverVectorStart, const OdGeVector3d& coverVectorEnd, const YlRcBarAnchor* anchorStart, \
        const YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,                       \
        const OdChar* material, const OdChar* nrItem, TypeShapeId typeShape, TZBar::TzOpenTypes closeStatus,       \
        const OdChar* name, const TZDataBar& settings)                                                             \
      : Parent(vertices, baseMatrix, SpacePointArg, coverVectorStart, coverVectorEnd, anchorStart, anchorEnd,      \
               coverStart, coverEnd, diameter, material, nrItem, typeShape, closeStatus, name, settings) {}

#define YLRC_WITH_SPACE_POINT , const OdGePoint3d &spacePoint
#define YLRC_NO_SPACE_POINT

class PVREOBAR_API YlRcBarDefinitionBinder : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarDefinitionBinder);

public:
  YLRC_BAR_KIND_VALUE_CONSTRUCTORS(YlRcBarDefinitionBinder, YlRcBarDefinition, YLRC_WITH_SPACE_POINT, spacePoint)
  YLRC_BAR_KIND_CONSTRUCTORS(YlRcBarDefinitionBinder, YlRcBarDefinition)
};
typedef OdSmartPtr<YlRcBarDefinitionBinder> YlRcBarDefinitionBinderPtr;

class PVREOBAR_API YlRcBarDefinitionSpatial : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarDefinitionSpatial);

public:
  YLRC_BAR_KIND_VALUE_CONSTRUCTORS(YlRcBarDefinitionSpatial, YlRcBarDefinition, YLRC_NO_SPACE_POINT,
                                   OdGePoint3d::kOrigin)
  YLRC_BAR_KIND_CONSTRUCTORS(YlRcBarDefinitionSpatial, YlRcBarDefinition)
  // The definition's rounding, then every axis point on its entered point and one length per segment.
  Orva::ErrorStatus roundBar(bool unused) override;
};
typedef OdSmartPtr<YlRcBarDefinitionSpatial> YlRcBarDefinitionSpatialPtr;

class PVREOBAR_API YlRcBarYardDefinitionBinder : public YlRcBarYardDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarYardDefinitionBinder);

public:
  YLRC_BAR_KIND_VALUE_CONSTRUCTORS(YlRcBarYardDefinitionBinder, YlRcBarYardDefinition, YLRC_WITH_SPACE_POINT,
                                   spacePoint)
  YLRC_BAR_KIND_CONSTRUCTORS(YlRcBarYardDefinitionBinder, YlRcBarYardDefinition)
};
typedef OdSmartPtr<YlRcBarYardDefinitionBinder> YlRcBarYardDefinitionBinderPtr;

class PVREOBAR_API YlRcBarYardDefinitionSpatial : public YlRcBarYardDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarYardDefinitionSpatial);

public:
  YLRC_BAR_KIND_VALUE_CONSTRUCTORS(YlRcBarYardDefinitionSpatial, YlRcBarYardDefinition, YLRC_NO_SPACE_POINT,
                                   OdGePoint3d::kOrigin)
  YLRC_BAR_KIND_CONSTRUCTORS(YlRcBarYardDefinitionSpatial, YlRcBarYardDefinition)
  // Every axis point on its entered point and one length per segment, without the definition's rounding.
  Orva::ErrorStatus roundBar(bool unused) override;
  using YlRcBarDefinition::drawPlainView;
  // The solved bar as a tube: every isoline, a joint outline at each inner vertex (and at a closed bar's
  // ends), end circles for open ends. All points go through the matrix; each vertex takes the next
  // selection marker. View direction and flag are not used.
  bool drawPlainView(OdGiViewportDraw* context, const OdGeMatrix3d& matrix, OdGeVector3d viewDirection, bool flag,
                     int* marker);
};
typedef OdSmartPtr<YlRcBarYardDefinitionSpatial> YlRcBarYardDefinitionSpatialPtr;
