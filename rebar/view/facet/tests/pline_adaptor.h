// The kit's light polyline as the pline primitive takes it (the tests and the fuzz target draw with it).
#pragma once

#include "DbPolyline.h"
#include "GiGeometry.h"

// Forwards vertices, bulges, segments, closure and normal straight from the polyline at each call,
// while thickness, elevation and widths are answered with fixed zeros.
class PlineAdaptor : public OdGiPolyline {
public:
    explicit PlineAdaptor(const OdDbPolyline& p) : m_p(p) {}
    // Counting does nothing, so a release never deletes the adaptor; whoever creates it, on the
    // stack for instance, ends its life.
    void addRef() override {}
    void release() override {}
    unsigned int numVerts() const override { return m_p.numVerts(); }
    bool isClosed() const override { return m_p.isClosed(); }
    OdGeVector3d normal() const override { return m_p.normal(); }
    double thickness() const override { return 0; }
    double elevation() const override { return 0; }
    double getConstantWidth() const override { return 0; }
    bool hasWidth() const override { return false; }
    bool isOnlyLines() const override { return false; }
    void getPointAt(unsigned int i, OdGePoint2d& p) const override { m_p.getPointAt(i, p); }
    double getBulgeAt(unsigned int i) const override { return m_p.getBulgeAt(i); }
    // Both outputs are written, in agreement with hasWidth().
    void getWidthsAt(unsigned int, double& a, double& b) const override { a = b = 0; }
    SegType segType(unsigned int) const override { return kLine; }
    void getLineSegAt(unsigned int i, OdGeLineSeg3d& l) const override { m_p.getLineSegAt(i, l); }
    void getArcSegAt(unsigned int i, OdGeCircArc3d& a) const override { m_p.getArcSegAt(i, a); }

private:
    // Held by reference, not copied: the polyline must outlive the adaptor.
    const OdDbPolyline& m_p;
};
