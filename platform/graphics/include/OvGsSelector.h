// Selectors: a selection shape in a view's display coordinates handed to the view with the caller's
// selection reactor. Selectors made by their constructors are static objects (the owner destroys them);
// made through their run-time class they are counted.
#pragma once

#include "Ge/GePoint2d.h"
#include "OvGsClasses.h"
#include "RxObjectImpl.h"

// Holds a selection shape and passes it to a view when asked. The base keeps the view and the
// reactor as plain pointers, and the derived classes add the geometry: a point, a point list, two
// corners, or a centre with a radius. Shapes that enclose an area share a middle class that adds
// the selection method. Setters only store values, so the view, the shape and the method must be
// in place before select is called.
class OVGS_API OvGsSelector : public OdStaticRxObject<OdRxObject> {
  ODRX_DECLARE_MEMBERS(OvGsSelector);

public:
  ~OvGsSelector() override;
  // Stores the bare pointer and takes no reference, so the caller must keep the view alive for as
  // long as this selector may use it. No constructor accepts a view, so this call has to come
  // before select.
  void setView(OdGsView* view) { m_view = view; }
  // Hands the shape to the view; nothing without a reactor or a view.
  virtual void select(OdGsSelectionReactor* reactor) = 0;
  OdGsSelectionReactor* reactor() const { return m_reactor; }

protected:
  OvGsSelector();
  OdGsView* getView() const { return m_view; }
  // The view as the device module's view, with the reactor remembered; null when nothing is to be done.
  OvGsView* begin(OdGsSelectionReactor* reactor);

  OdGsSelectionReactor* m_reactor = nullptr;
  OdGsView* m_view = nullptr;
};

class OVGS_API OvGsPointSelector : public OvGsSelector {
  ODRX_DECLARE_MEMBERS(OvGsPointSelector);

public:
  OvGsPointSelector();
  explicit OvGsPointSelector(const OdGePoint2d& point);
  ~OvGsPointSelector() override;
  void setPoint(const OdGePoint2d& point) { m_point = point; }
  const OdGePoint2d& getPoint() const { return m_point; }
  void select(OdGsSelectionReactor* reactor) override;

private:
  OdGePoint2d m_point;
};

class OVGS_API OvGsFenceSelector : public OvGsSelector {
  ODRX_DECLARE_MEMBERS(OvGsFenceSelector);

public:
  OvGsFenceSelector();
  explicit OvGsFenceSelector(const OdArray<OdGePoint2d>& points);
  ~OvGsFenceSelector() override;
  void setPointArray(const OdArray<OdGePoint2d>& points) { m_points = points; }
  // The reference is to the member itself: a later setPointArray changes what it shows, and it
  // dangles once the selector is destroyed.
  const OdArray<OdGePoint2d>& getPointArray() const { return m_points; }
  void select(OdGsSelectionReactor* reactor) override;

private:
  OdArray<OdGePoint2d> m_points;
};

class OVGS_API OvGsCloseSelector : public OvGsSelector {
  ODRX_DECLARE_MEMBERS(OvGsCloseSelector);

public:
  typedef OvGs::SelectionMethod SelectionMethod;
  ~OvGsCloseSelector() override;
  void setSelectionMethod(SelectionMethod method) { m_method = method; }
  SelectionMethod getSelectionMethod() const { return m_method; }

protected:
  OvGsCloseSelector();
  // Applies until setSelectionMethod is called; no constructor of the derived shapes takes a
  // method.
  SelectionMethod m_method = OvGs::kCrossing;
};

class OVGS_API OvGsWindowSelector : public OvGsCloseSelector {
  ODRX_DECLARE_MEMBERS(OvGsWindowSelector);

public:
  OvGsWindowSelector();
  OvGsWindowSelector(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
  ~OvGsWindowSelector() override;
  // The corners are kept as given, neither sorted nor checked: set((5,5), (1,1)) leaves (5,5) as
  // the lower left.
  void set(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) { m_lowerLeft = lowerLeft, m_upperRight = upperRight; }
  void setLowerLeftPoint(const OdGePoint2d& point) { m_lowerLeft = point; }
  const OdGePoint2d& getLowerLeftPoint() const { return m_lowerLeft; }
  void setUpperRightPoint(const OdGePoint2d& point) { m_upperRight = point; }
  const OdGePoint2d& getUpperRightPoint() const { return m_upperRight; }
  void select(OdGsSelectionReactor* reactor) override;

private:
  OdGePoint2d m_lowerLeft, m_upperRight;
};

class OVGS_API OvGsCircleSelector : public OvGsCloseSelector {
  ODRX_DECLARE_MEMBERS(OvGsCircleSelector);

public:
  OvGsCircleSelector();
  OvGsCircleSelector(const OdGePoint2d& center, double radius);
  ~OvGsCircleSelector() override;
  void setCenter(const OdGePoint2d& center) { m_center = center; }
  const OdGePoint2d& getCenter() const { return m_center; }
  // Any value is stored unchanged, zero and negative ones included.
  void setRadius(double radius) { m_radius = radius; }
  double getRadius() const { return m_radius; }
  void select(OdGsSelectionReactor* reactor) override;

private:
  OdGePoint2d m_center;
  double m_radius = 0.0;
};

class OVGS_API OvGsPolygonSelector : public OvGsCloseSelector {
  ODRX_DECLARE_MEMBERS(OvGsPolygonSelector);

public:
  OvGsPolygonSelector();
  // The fence selector takes the same argument type; being explicit, neither constructor lets a
  // bare point array turn silently into a selector.
  explicit OvGsPolygonSelector(const OdArray<OdGePoint2d>& points);
  ~OvGsPolygonSelector() override;
  void setPointArray(const OdArray<OdGePoint2d>& points) { m_points = points; }
  const OdArray<OdGePoint2d>& getPointArray() const { return m_points; }
  void select(OdGsSelectionReactor* reactor) override;

private:
  OdArray<OdGePoint2d> m_points;
};
