/*
 * Passes the traits a shape sets on to the wrapped contexts and numbers its selection markers on
 * the way. Setters go through forward(), which reaches both contexts if both are set; getters go
 * through target(), which picks one. setSelectionMarker() fills two tables in step with the
 * counter, and the two lookups read them back by number. Setting a context also calls reset(), so
 * the shape index has to be set after the context and before the markers it is recorded with.
 */
#include "TZSubEntityTraits.h"

#include "GiViewportDraw.h"
#include "GiWorldDraw.h"

TZSubEntityTraits::TZSubEntityTraits() = default;

TZSubEntityTraits::~TZSubEntityTraits() { reset(); }

// With both contexts set the viewport's traits answer, although forward() has written to both.
// With neither the result is null and each getter falls back to its own default.
OdGiSubEntityTraits* TZSubEntityTraits::target() const {
    if (m_viewportDraw) return &m_viewportDraw->subEntityTraits();
    if (m_worldDraw) return &m_worldDraw->subEntityTraits();
    return nullptr;
}

template <class F>
void TZSubEntityTraits::forward(F call) const {
    if (m_viewportDraw) call(m_viewportDraw->subEntityTraits());
    if (m_worldDraw) call(m_worldDraw->subEntityTraits());
}

void TZSubEntityTraits::setColor(OdUInt16 color) {
    forward([&](OdGiSubEntityTraits& t) { t.setColor(color); });
}
void TZSubEntityTraits::setTrueColor(const OdCmEntityColor& color) {
    forward([&](OdGiSubEntityTraits& t) { t.setTrueColor(color); });
}
void TZSubEntityTraits::setLayer(OdDbStub* layerId) {
    forward([&](OdGiSubEntityTraits& t) { t.setLayer(layerId); });
}
void TZSubEntityTraits::setLineType(OdDbStub* lineTypeId) {
    forward([&](OdGiSubEntityTraits& t) { t.setLineType(lineTypeId); });
}
void TZSubEntityTraits::setFillType(OdGiFillType fillType) {
    forward([&](OdGiSubEntityTraits& t) { t.setFillType(fillType); });
}
void TZSubEntityTraits::setLineWeight(OdDb::LineWeight lineWeight) {
    forward([&](OdGiSubEntityTraits& t) { t.setLineWeight(lineWeight); });
}
void TZSubEntityTraits::setLineTypeScale(double lineTypeScale) {
    forward([&](OdGiSubEntityTraits& t) { t.setLineTypeScale(lineTypeScale); });
}
void TZSubEntityTraits::setThickness(double thickness) {
    forward([&](OdGiSubEntityTraits& t) { t.setThickness(thickness); });
}
void TZSubEntityTraits::setPlotStyleName(OdDb::PlotStyleNameType, OdDbStub*) {}

// The counter goes up before it is used, so numbers start at 1 and number n sits at position n - 1
// of both tables. Setting the same marker twice takes two numbers. The tables grow even when no
// context is there to receive the number.
void TZSubEntityTraits::setSelectionMarker(OdGsMarker marker) {
    ++m_markerCount;
    m_shapeMarkers.append(static_cast<int32_t>(marker));
    m_subEntityIndices.append(m_currentIndex);
    const OdGsMarker number = m_markerCount;
    forward([&](OdGiSubEntityTraits& t) { t.setSelectionMarker(number); });
}

OdUInt16 TZSubEntityTraits::color() const { return target() ? target()->color() : 0; }
OdCmEntityColor TZSubEntityTraits::trueColor() const {
    return target() ? target()->trueColor() : OdCmEntityColor(OdCmEntityColor::kByColor);
}
OdDbStub* TZSubEntityTraits::layer() const { return target() ? target()->layer() : nullptr; }
OdDbStub* TZSubEntityTraits::lineType() const { return target() ? target()->lineType() : nullptr; }
OdGiFillType TZSubEntityTraits::fillType() const {
    return target() ? target()->fillType() : static_cast<OdGiFillType>(0);
}
OdDb::LineWeight TZSubEntityTraits::lineWeight() const {
    return target() ? target()->lineWeight() : static_cast<OdDb::LineWeight>(0);
}
double TZSubEntityTraits::lineTypeScale() const { return target() ? target()->lineTypeScale() : 0.0; }
double TZSubEntityTraits::thickness() const { return target() ? target()->thickness() : 0.0; }
OdDb::PlotStyleNameType TZSubEntityTraits::plotStyleNameType() const {
    return target() ? target()->plotStyleNameType() : static_cast<OdDb::PlotStyleNameType>(0);
}
OdDbStub* TZSubEntityTraits::plotStyleNameId() const { return target() ? target()->plotStyleNameId() : nullptr; }

// The world context is left as it was: a caller that set one before still has the setters reach
// it.
void TZSubEntityTraits::setDraw(OdGiViewportDraw* draw) {
    m_viewportDraw = draw;
    reset();
}

void TZSubEntityTraits::setWorldDraw(OdGiWorldDraw* draw) {
    m_worldDraw = draw;
    reset();
}

// The wrapped contexts stay set. A number issued earlier reads as 0 from here on, until the next
// drawing issues it again for a marker of its own.
void TZSubEntityTraits::reset() {
    m_currentIndex = 0;
    m_markerCount = 0;
    m_shapeMarkers.clear();
    m_subEntityIndices.clear();
}

void TZSubEntityTraits::setCurrentIndex(int32_t index) { m_currentIndex = index; }

int32_t TZSubEntityTraits::subEntityIndexAt(int64_t marker) const {
    // The range is checked in 64 bits, before the cast: 4294967297 - 1 would be cut to 0 and read
    // the first entry. Index 0 is also a real shape, so the result alone does not tell an unknown
    // number from the first shape.
    if (marker <= 0 || marker > static_cast<int64_t>(m_subEntityIndices.size())) return 0;
    return m_subEntityIndices[static_cast<unsigned>(marker - 1)];
}

int32_t TZSubEntityTraits::shapeMarkerAt(int64_t marker) const {
    if (marker <= 0 || marker > static_cast<int64_t>(m_shapeMarkers.size())) return 0;
    return m_shapeMarkers[static_cast<unsigned>(marker - 1)];
}
