// Sub-entity traits of the geometry-collecting draw contexts. Every trait goes on to the traits of the
// wrapped context, except that each selection marker is replaced by a running number of its own; for
// each number the traits remember the index of the shape being drawn and the marker the shape set, so
// that an owner entity can hand a marker from an object-snap or intersection query back to its shape.
#pragma once

#include <cstdint>

#include "GiSubEntityTraits.h"
#include "OdArray.h"

class OdGiViewportDraw;
class OdGiWorldDraw;

class TZSubEntityTraits : public OdGiSubEntityTraits {
public:
    TZSubEntityTraits();
    ~TZSubEntityTraits() override;
    TZSubEntityTraits(const TZSubEntityTraits&) = delete;
    TZSubEntityTraits& operator=(const TZSubEntityTraits&) = delete;

    // Lives inside its owner: no reference counting.
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }

    void setColor(OdUInt16 color) override;
    void setTrueColor(const OdCmEntityColor& color) override;
    void setLayer(OdDbStub* layerId) override;
    void setLineType(OdDbStub* lineTypeId) override;
    void setSelectionMarker(OdGsMarker marker) override;
    void setFillType(OdGiFillType fillType) override;
    void setLineWeight(OdDb::LineWeight lineWeight) override;
    void setLineTypeScale(double lineTypeScale = 1.0) override;
    void setThickness(double thickness) override;
    // Plot styles stay with the host's traits.
    void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId = nullptr) override;

    OdUInt16 color() const override;
    OdCmEntityColor trueColor() const override;
    OdDbStub* layer() const override;
    OdDbStub* lineType() const override;
    OdGiFillType fillType() const override;
    OdDb::LineWeight lineWeight() const override;
    double lineTypeScale() const override;
    double thickness() const override;
    OdDb::PlotStyleNameType plotStyleNameType() const override;
    OdDbStub* plotStyleNameId() const override;

    // The viewport-draw context whose traits receive the calls (not owned); empties the marker tables.
    void setDraw(OdGiViewportDraw* draw);
    // The same for a world-draw context.
    void setWorldDraw(OdGiWorldDraw* draw);
    // Index 0 and marker count 0, both tables empty.
    void reset();
    // The index of the shape about to be drawn, recorded with the markers it sets.
    void setCurrentIndex(int32_t index);

    // The shape index and the shape's own marker recorded for a number issued since the last reset;
    // 0 for a number that was never issued or is not above 0.
    int32_t subEntityIndexAt(int64_t marker) const;
    int32_t shapeMarkerAt(int64_t marker) const;

    OdGiViewportDraw* viewportDraw() const { return m_viewportDraw; }
    OdGiWorldDraw* worldDraw() const { return m_worldDraw; }
    int32_t currentIndex() const { return m_currentIndex; }
    int32_t markerCount() const { return m_markerCount; }
    const OdArray<int32_t>& shapeMarkers() const { return m_shapeMarkers; }
    const OdArray<int32_t>& subEntityIndices() const { return m_subEntityIndices; }

private:
    // The traits that answer the getters: the viewport context's, else the world context's, else none.
    OdGiSubEntityTraits* target() const;
    template <class F>
    void forward(F call) const;

    OdGiViewportDraw* m_viewportDraw = nullptr;
    OdGiWorldDraw* m_worldDraw = nullptr;
    int32_t m_currentIndex = 0;
    int32_t m_markerCount = 0;
    OdArray<int32_t> m_shapeMarkers;
    OdArray<int32_t> m_subEntityIndices;
};
