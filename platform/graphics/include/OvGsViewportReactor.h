// Viewport reactors: each ties one Gs view of a layout to the viewport object it shows, keeping the view
// in step with the viewport's view and taking it out of the layout while the viewport is erased.
#pragma once

#include "DbGsManager.h"
#include "DbObject.h"
#include "OvGsExport.h"

class OvGsLayout;
class OdDbViewport;
class OdDbViewportTableRecord;

class OVGS_API OvGsViewportReactor : public OdDbObjectReactor {
public:
  void goodbye(const OdDbObject* object) override;
  void modified(const OdDbObject* object) override;
  // A change of the viewport undone: the view follows and the active surface redraws it.
  virtual void modifyUndone(const OdDbObject* object);
  // Off the viewport, the grid off the view; nothing once done.
  virtual void detach();

  OdGsView* view() const { return m_view; }
  const OdDbObjectId& viewportId() const { return m_viewportId; }

protected:
  friend OdSmartPtr<OdDbObjectReactor> createModelViewportReactor(OvGsLayout*, OdGsView*, OdDbViewportTableRecord*,
                                                                   OdGsLayoutHelper*);
  friend OdSmartPtr<OdDbObjectReactor> createPaperViewportReactor(OvGsLayout*, OdGsView*, OdDbViewport*,
                                                                   OdGsPaperLayoutHelper*);
  // Whether the view follows its viewport now: the surface and layout are the active ones.
  bool follows(const OdDbObject* object) const;
  // The view takes the viewport's view; false when the viewport has no view protocol.
  bool syncView(const OdDbObject* object);
  void eraseHandling(bool erasing);

  OdGsView* m_view = nullptr;
  OdDbObjectId m_viewportId;
  OdGiDrawablePtr m_icon;
  OdGsViewPtr m_erasedView;
  OvGsLayout* m_layout = nullptr;
};
typedef OdSmartPtr<OvGsViewportReactor> OvGsViewportReactorPtr;

// The reactor of a model-space viewport record.
class OVGS_API OvGsMSViewportReactor : public OvGsViewportReactor {
public:
  void erased(const OdDbObject* object, bool erasing = true) override;
  void openedForModify(const OdDbObject* object) override;
  void modified(const OdDbObject* object) override;

protected:
  friend OdSmartPtr<OdDbObjectReactor> createModelViewportReactor(OvGsLayout*, OdGsView*, OdDbViewportTableRecord*,
                                                                   OdGsLayoutHelper*);
  double m_savedElevation = 0.0;
  OdGsLayoutHelper* m_layoutDevice = nullptr;
};

// The reactor of a viewport entity of a sheet.
class OVGS_API OvGsPSViewportReactor : public OvGsViewportReactor {
public:
  void erased(const OdDbObject* object, bool erasing = true) override;
  void openedForModify(const OdDbObject* object) override;
  void modified(const OdDbObject* object) override;
  void objectClosed(const OdDbObjectId& id) override;

protected:
  friend OdSmartPtr<OdDbObjectReactor> createPaperViewportReactor(OvGsLayout*, OdGsView*, OdDbViewport*,
                                                                   OdGsPaperLayoutHelper*);
  OdGsPaperLayoutHelper* m_layoutDevice = nullptr;
  bool m_openedWhileActive = false;
  // The view, held from a change of the current viewport until the viewport is closed.
  OdGsViewPtr m_closeHold;
};

// The reactor of a sheet's view (the paper-space kind when a layout device is given), with the paper-space
// icon for the overall view and the model-space one for the others; error 5 for a null view or viewport.
OVGS_API OdSmartPtr<OdDbObjectReactor> createPaperViewportReactor(OvGsLayout* layout, OdGsView* view,
                                                                  OdDbViewport* viewport,
                                                                  OdGsPaperLayoutHelper* layoutDevice);

// The reactor of a model-space view (the model-space kind when a layout device is given); error 5 for a
// null view or record.
OVGS_API OdSmartPtr<OdDbObjectReactor> createModelViewportReactor(OvGsLayout* layout, OdGsView* view,
                                                                  OdDbViewportTableRecord* record,
                                                                  OdGsLayoutHelper* layoutDevice);

// The view of an abstract view object (a viewport record): target, direction, twist, field and, for a
// record, its place on the device. False when the object has no view protocol.
bool ovgsCopyViewportView(OdGsView* view, const OdDbObject* viewport);
