#include "TZWorldDraw.h"

#include "OvEd.h"

TZWorldDraw::TZWorldDraw() = default;
TZWorldDraw::~TZWorldDraw() = default;

OdGiRegenType TZWorldDraw::regenType() const { return m_draw->regenType(); }
bool TZWorldDraw::regenAbort() const { return m_draw->regenAbort(); }
OdGiSubEntityTraits& TZWorldDraw::subEntityTraits() const { return m_traits; }
OdGiGeometry& TZWorldDraw::rawGeometry() const { return m_draw->rawGeometry(); }
bool TZWorldDraw::isDragging() const { return ovedIsDragging() != 0; }
double TZWorldDraw::deviation(const OdGiDeviationType deviationType, const OdGePoint3d& pointOnCurve) const {
    return m_draw->deviation(deviationType, pointOnCurve);
}
OdUInt32 TZWorldDraw::numberOfIsolines() const { return m_draw->numberOfIsolines(); }
OdGiContext* TZWorldDraw::context() const { return m_draw->context(); }
OdGiWorldGeometry& TZWorldDraw::geometry() const { return m_draw->geometry(); }

void TZWorldDraw::setWorldDraw(OdGiWorldDraw* draw) {
    m_draw = draw;
    m_traits.setWorldDraw(draw);
}
