// The capturing draw context of a table's explode: the table draws itself once, as it would on screen,
// and each polyline becomes lines, each text a single-line text, a light polyline a copy, a drawn block a
// block reference, all with the traits in force and placed by the model transform in force. The four
// objects live for one explode, in the caller's frame: their reference counting does nothing.
#pragma once

#include <vector>

#include "DbObjectId.h"
#include "ExplodeCapture.h"
#include "PvReoBarTableApi.h"

class OdDbDatabase;
class OdDbEntity;
class ExplodeWorldDraw;

class PVREOBARTABLE_API ExplodeSubEntityTraits : public ExplodeCaptureTraits {
public:
    ExplodeSubEntityTraits();
    ~ExplodeSubEntityTraits() override;

    // Colour, layer, line type, line type scale and line weight, onto the entity and its parts.
    void applyTo(OdDbEntity* entity) const { ExplodeCaptureTraits::applyTo(entity, true); }
};

class PVREOBARTABLE_API ExplodeWorldGeometry : public ExplodeCaptureGeometry {
public:
    ExplodeWorldGeometry(OdRxObjectPtrArray& output, ExplodeSubEntityTraits& traits);
    ~ExplodeWorldGeometry() override;
    void setOwner(ExplodeWorldDraw* owner) { m_owner = owner; }

    OdGeMatrix3d getModelToWorldTransform() const override { return m_transform; }
    OdGeMatrix3d getWorldToModelTransform() const override;
    void pushModelTransform(const OdGeMatrix3d& xfm) override;
    void pushModelTransform(const OdGeVector3d& offset) override;
    // A pop without a push does nothing.
    void popModelTransform() override;

    void circle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
    using ExplodeCaptureGeometry::circle;
    void circularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                     OdGiArcType = kOdGiArcSimple) override {}
    void circularArc(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType = kOdGiArcSimple) override {}
    // A line between each two consecutive points.
    void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                  OdGsMarker baseSubEntMarker = -1) override;
    void polygon(OdInt32, const OdGePoint3d*) override {}
    // A copy of the whole database polyline behind it; one of another class throws the kit's error for a
    // wrong class.
    void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
              double width, double oblique, const OdString& msg) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, const OdChar* msg,
              OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) override;
    // A line between two world points.
    void worldLine(const OdGePoint3d points[2]) override;
    // A block record becomes a block reference; another drawable draws itself into this capture.
    void draw(const OdGiDrawable* pDrawable) override;

private:
    // The traits, then the place, then the output.
    void add(OdDbEntity* entity, bool transform);
    ExplodeSubEntityTraits& traits() const { return static_cast<ExplodeSubEntityTraits&>(m_traits); }

    OdGeMatrix3d m_transform;
    std::vector<OdGeMatrix3d> m_saved;
    ExplodeWorldDraw* m_owner = nullptr;
};

using ExplodeContext = ExplodeCaptureContext;

class PVREOBARTABLE_API ExplodeWorldDraw : public ExplodeCaptureDraw<ExplodeSubEntityTraits, ExplodeWorldGeometry> {
public:
    explicit ExplodeWorldDraw(OdRxObjectPtrArray& output);
    ~ExplodeWorldDraw() override;
};

// The text style record of the working drawing for a style (by its name, else its big font's file
// name): a record the drawing has serves as it stands; a missing one is made from the style. Null
// without a working drawing.
PVREOBARTABLE_API OdDbObjectId ExplodeTextStyleRecord(const OdGiTextStyle& style);
