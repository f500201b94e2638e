// Selectors: each hands its shape to the view's selection operation of that shape.
#include "OvGsSelector.h"

namespace {
// A selector made through its run-time class is counted.
template <class T>
class Counted : public T {
  // Starts at 1 for the reference that the creator holds. OVGS_SELECTOR_COUNTED attaches its
  // pointer to the new object without counting again, so releasing that pointer brings the count
  // to 0.
  std::atomic<long> m_refs{1};

public:
  void addRef() override { ++m_refs; }
  // The decrement and the test are one atomic step, so only the release that reaches 0 deletes the
  // object.
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs; }
};
}  // namespace

// Builds the counted subclass and hands it over with kOdRxObjAttach. An ordinary assignment would
// count to 2, and the object would never be freed.
#define OVGS_SELECTOR_COUNTED(ClassName) (OdRxObjectPtr(static_cast<OdRxObject*>(new Counted<ClassName>), kOdRxObjAttach))

// The general selector and the closed one are registered without a constructor and cannot be
// created by class. The five shapes can, through the macro above.
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsSelector, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OvGsPointSelector, OvGsSelector, OVGS_SELECTOR_COUNTED)
ODRX_CONS_DEFINE_MEMBERS(OvGsFenceSelector, OvGsSelector, OVGS_SELECTOR_COUNTED)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsCloseSelector, OvGsSelector)
ODRX_CONS_DEFINE_MEMBERS(OvGsWindowSelector, OvGsCloseSelector, OVGS_SELECTOR_COUNTED)
ODRX_CONS_DEFINE_MEMBERS(OvGsCircleSelector, OvGsCloseSelector, OVGS_SELECTOR_COUNTED)
ODRX_CONS_DEFINE_MEMBERS(OvGsPolygonSelector, OvGsCloseSelector, OVGS_SELECTOR_COUNTED)

OvGsSelector::OvGsSelector() = default;
OvGsSelector::~OvGsSelector() = default;

// Common entry of every select. It returns null when the reactor or the view is missing, or when
// the view is not one of this system's, and the selection then quietly does nothing. The reactor
// is remembered only after the first check has passed.
OvGsView* OvGsSelector::begin(OdGsSelectionReactor* reactor) {
  if (!reactor || !m_view) return nullptr;
  m_reactor = reactor;
  return OvGsView::safeCast(m_view);
}

OvGsPointSelector::OvGsPointSelector() = default;
OvGsPointSelector::OvGsPointSelector(const OdGePoint2d& point) : m_point(point) {}
OvGsPointSelector::~OvGsPointSelector() = default;
void OvGsPointSelector::select(OdGsSelectionReactor* reactor) {
  if (OvGsView* view = begin(reactor)) view->selectAtPoint(m_point, reactor);
}

OvGsFenceSelector::OvGsFenceSelector() = default;
OvGsFenceSelector::OvGsFenceSelector(const OdArray<OdGePoint2d>& points) : m_points(points) {}
OvGsFenceSelector::~OvGsFenceSelector() = default;
void OvGsFenceSelector::select(OdGsSelectionReactor* reactor) {
  // Like the point, the fence passes no method; the window, circle and polygon also hand over
  // m_method.
  if (OvGsView* view = begin(reactor)) view->selectByFence(m_points, reactor);
}

OvGsCloseSelector::OvGsCloseSelector() = default;
OvGsCloseSelector::~OvGsCloseSelector() = default;

OvGsWindowSelector::OvGsWindowSelector() = default;
// The corners are kept as given and not sorted, so the view receives them in the caller's order.
OvGsWindowSelector::OvGsWindowSelector(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight)
    : m_lowerLeft(lowerLeft), m_upperRight(upperRight) {}
OvGsWindowSelector::~OvGsWindowSelector() = default;
void OvGsWindowSelector::select(OdGsSelectionReactor* reactor) {
  if (OvGsView* view = begin(reactor)) view->selectByWindow(m_lowerLeft, m_upperRight, m_method, reactor);
}

OvGsCircleSelector::OvGsCircleSelector() = default;
OvGsCircleSelector::OvGsCircleSelector(const OdGePoint2d& center, double radius) : m_center(center), m_radius(radius) {}
OvGsCircleSelector::~OvGsCircleSelector() = default;
void OvGsCircleSelector::select(OdGsSelectionReactor* reactor) {
  if (OvGsView* view = begin(reactor)) view->selectByCircle(m_center, m_radius, m_method, reactor);
}

OvGsPolygonSelector::OvGsPolygonSelector() = default;
OvGsPolygonSelector::OvGsPolygonSelector(const OdArray<OdGePoint2d>& points) : m_points(points) {}
OvGsPolygonSelector::~OvGsPolygonSelector() = default;
void OvGsPolygonSelector::select(OdGsSelectionReactor* reactor) {
  if (OvGsView* view = begin(reactor)) view->selectByPolygon(m_points, m_method, reactor);
}
