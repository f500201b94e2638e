// A world-draw context over another one: everything goes through to it except the sub-entity traits,
// which go to an embedded TZSubEntityTraits (it renumbers selection markers), and the drag state, which
// comes from the host. Lives as a member of its owner entity.
#pragma once

#include "GiWorldDraw.h"
#include "TZSubEntityTraits.h"

class TZWorldDraw : public OdGiWorldDraw {
public:
    TZWorldDraw();
    ~TZWorldDraw() override;
    TZWorldDraw(const TZWorldDraw&) = delete;
    TZWorldDraw& operator=(const TZWorldDraw&) = delete;

    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }

    // The wrapped context must be set before any of these is called.
    OdGiRegenType regenType() const override;
    bool regenAbort() const override;
    OdGiSubEntityTraits& subEntityTraits() const override;
    OdGiGeometry& rawGeometry() const override;
    bool isDragging() const override;
    double deviation(const OdGiDeviationType deviationType, const OdGePoint3d& pointOnCurve) const override;
    OdUInt32 numberOfIsolines() const override;
    OdGiContext* context() const override;
    OdGiWorldGeometry& geometry() const override;

    // The context to pass through to (not owned); the traits forward to its traits and start new marker
    // tables.
    void setWorldDraw(OdGiWorldDraw* draw);
    OdGiWorldDraw* worldDraw() const { return m_draw; }
    TZSubEntityTraits& traits() { return m_traits; }

private:
    OdGiWorldDraw* m_draw = nullptr;
    mutable TZSubEntityTraits m_traits;
};
