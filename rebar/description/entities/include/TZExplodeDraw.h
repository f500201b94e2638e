// The explode collector: a world-draw context that turns what an entity draws into plain drawing
// entities (lines, arcs, circles, light polylines, solids, texts) carrying the colour, layer, line type
// and line type scale in force, appended to the caller's array. The four objects live in the caller's
// frame: reference counting does nothing.
#pragma once

#include "DbObjectId.h"
#include "ExplodeCapture.h"
#include "PvReoDescriptionApi.h"

class OdDbDatabase;
class OdDbEntity;

// Fills nothing until set; the true colour is always the by-colour default, whatever was set.
class PVREODESCRIPTION_API TZExplodeSubEntityTraits : public ExplodeCaptureTraits {
public:
  TZExplodeSubEntityTraits();
  ~TZExplodeSubEntityTraits() override;
  OdCmEntityColor trueColor() const override;
};

class PVREODESCRIPTION_API TZExplodeGeometry : public ExplodeCaptureGeometry {
public:
  TZExplodeGeometry(OdRxObjectPtrArray& output, TZExplodeSubEntityTraits& traits);
  ~TZExplodeGeometry() override;

  // World coordinates only: model transforms are not followed.
  OdGeMatrix3d getModelToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  void pushModelTransform(const OdGeMatrix3d&) override {}
  void pushModelTransform(const OdGeVector3d&) override {}
  void popModelTransform() override {}

  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  using ExplodeCaptureGeometry::circle;
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType = kOdGiArcSimple) override;
  void circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint,
                   OdGiArcType arcType = kOdGiArcSimple) override;
  void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                OdGsMarker baseSubEntMarker = -1) override;
  void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
            double width, double oblique, const OdString& msg) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, const OdChar* msg,
            OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) override;
  void worldLine(const OdGePoint3d[2]) override {}
  void draw(const OdGiDrawable*) override {}

private:
  // Gives the entity the traits' colour, layer, line type and scale and appends it.
  void add(OdDbEntity* entity);
};

using TZExplodeContext = ExplodeCaptureContext;

class PVREODESCRIPTION_API TZExplodeDraw : public ExplodeCaptureDraw<TZExplodeSubEntityTraits, TZExplodeGeometry> {
public:
  explicit TZExplodeDraw(OdRxObjectPtrArray& output);
  ~TZExplodeDraw() override;
};

// The text style record of the working drawing named as the kit style (its font file when it has no
// name); a missing record is made from the style; a style without either is the drawing's standard one.
// Null without a working drawing.
PVREODESCRIPTION_API void FindOrCreateTextStyle(const OdGiTextStyle& style, OdDbObjectId& id);
// The same for a text style of the graphics interface as the schemes explode their texts: the name is the
// style's name, or its big-font file name when it has none (the standard style without either); the id is
// left as given without a working drawing or when its text style table does not open.
PVREODESCRIPTION_API void DbTextStyleFromGiTextStyle(const OdGiTextStyle& style, OdDbObjectId& id);
