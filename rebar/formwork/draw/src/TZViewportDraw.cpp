/*
 * Hands nearly every call to the wrapped context and keeps back only the traits and the drag
 * state. A shape sets its marker on the embedded traits, which set the running number on the
 * host's; the geometry it then draws goes directly to the host and meets that number there.
 * setDraw() has to come first, since the forwarding methods use the pointer unchecked.
 */
#include "TZViewportDraw.h"

#include "OvEd.h"

TZViewportDraw::TZViewportDraw() = default;
TZViewportDraw::~TZViewportDraw() = default;

OdGiRegenType TZViewportDraw::regenType() const { return m_draw->regenType(); }
bool TZViewportDraw::regenAbort() const { return m_draw->regenAbort(); }
OdGiSubEntityTraits& TZViewportDraw::subEntityTraits() const { return m_traits; }
OdGiGeometry& TZViewportDraw::rawGeometry() const { return m_draw->rawGeometry(); }
// Asks the editor, so this one works without a wrapped context.
bool TZViewportDraw::isDragging() const { return ovedIsDragging() != 0; }
double TZViewportDraw::deviation(const OdGiDeviationType deviationType, const OdGePoint3d& pointOnCurve) const {
    return m_draw->deviation(deviationType, pointOnCurve);
}
OdUInt32 TZViewportDraw::numberOfIsolines() const { return m_draw->numberOfIsolines(); }
OdGiContext* TZViewportDraw::context() const { return m_draw->context(); }
OdGiViewport& TZViewportDraw::viewport() const { return m_draw->viewport(); }
OdGiViewportGeometry& TZViewportDraw::geometry() const { return m_draw->geometry(); }
OdUInt32 TZViewportDraw::sequenceNumber() const { return m_draw->sequenceNumber(); }
bool TZViewportDraw::isValidId(const OdUInt32 viewportId) const { return m_draw->isValidId(viewportId); }
OdDbStub* TZViewportDraw::viewportObjectId() const { return m_draw->viewportObjectId(); }

// Both pointers change together, so geometry and traits reach the same host.
void TZViewportDraw::setDraw(OdGiViewportDraw* draw) {
    m_draw = draw;
    m_traits.setDraw(draw);
}
