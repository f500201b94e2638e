// A viewport-draw context over the host's: whatever a shape draws goes straight through, but its traits
// go to the embedded TZSubEntityTraits, which renumbers the selection markers (see there). The owner
// entity keeps one as a member, calls setDraw at the start of each viewport drawing and draws its shapes
// through it.
#pragma once

#include "GiViewportDraw.h"
#include "TZSubEntityTraits.h"

class TZViewportDraw : public OdGiViewportDraw {
public:
    TZViewportDraw();
    ~TZViewportDraw() override;
    TZViewportDraw(const TZViewportDraw&) = delete;
    TZViewportDraw& operator=(const TZViewportDraw&) = delete;

    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }

    // The wrapped context must be set before any of these is called.
    OdGiRegenType regenType() const override;
    bool regenAbort() const override;
    OdGiSubEntityTraits& subEntityTraits() const override;
    OdGiGeometry& rawGeometry() const override;
    // The host's drag state.
    bool isDragging() const override;
    double deviation(const OdGiDeviationType deviationType, const OdGePoint3d& pointOnCurve) const override;
    OdUInt32 numberOfIsolines() const override;
    OdGiContext* context() const override;
    OdGiViewport& viewport() const override;
    OdGiViewportGeometry& geometry() const override;
    OdUInt32 sequenceNumber() const override;
    bool isValidId(const OdUInt32 viewportId) const override;
    OdDbStub* viewportObjectId() const override;

    // The host's context (not owned); the traits forward to its traits and start new marker tables.
    void setDraw(OdGiViewportDraw* draw);
    TZSubEntityTraits& traits() { return m_traits; }
    const TZSubEntityTraits& traits() const { return m_traits; }
    OdGiViewportDraw* draw() const { return m_draw; }

private:
    OdGiViewportDraw* m_draw = nullptr;
    mutable TZSubEntityTraits m_traits;
};
