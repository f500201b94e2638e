// Setting up a layout's views on a device: a layout helper is itself a device that wraps the device it
// was given, with one view per viewport of the layout (model space: the viewports of "*Active"; a paper
// layout: the overall view of the sheet).
#pragma once

#include "DbDatabase.h"
#include "GiContextForDbDatabase.h"
#include "GsBase.h"

class OdDbViewport;

class ORVA_KIT_API OdGsLayoutHelper : public OdGsDevice {
  ODRX_DECLARE_MEMBERS(OdGsLayoutHelper);

public:
  ~OdGsLayoutHelper() override;
  // The device the helper draws through.
  virtual OdGsDevice* underlyingDevice() const = 0;
  // The layout object shown.
  virtual OdDbObjectId layoutId() const = 0;
  // The view made active (the current viewport's), null when there is none.
  virtual OdGsView* activeView() const = 0;
  virtual void makeViewActive(OdGsView* view) = 0;
  // The model the views cache the database's drawables in (null when the context wants none).
  virtual OdGsModel* gsModel() const = 0;
  // Sets the views again from the layout's viewports (after the viewports changed).
  virtual void restoreGsViews() = 0;
};
typedef OdSmartPtr<OdGsLayoutHelper> OdGsLayoutHelperPtr;

class ORVA_KIT_API OdGsModelLayoutHelper : public OdGsLayoutHelper {
  ODRX_DECLARE_MEMBERS(OdGsModelLayoutHelper);

public:
  ~OdGsModelLayoutHelper() override;
};
typedef OdSmartPtr<OdGsModelLayoutHelper> OdGsModelLayoutHelperPtr;

class ORVA_KIT_API OdGsPaperLayoutHelper : public OdGsLayoutHelper {
  ODRX_DECLARE_MEMBERS(OdGsPaperLayoutHelper);

public:
  ~OdGsPaperLayoutHelper() override;
  // The overall view of the sheet.
  virtual OdGsView* overallView() const = 0;
  // The view of a viewport entity of the sheet, added to the device and made the active view; null for a
  // viewport that is off, the sheet's own (number 1) or already shown.
  virtual OdGsViewPtr addViewportView(const OdDbViewport* viewport) = 0;
  // The view takes the viewport entity's view and its place on the sheet again.
  virtual void updateViewportView(OdGsView* view, const OdDbViewport* viewport) = 0;
};
typedef OdSmartPtr<OdGsPaperLayoutHelper> OdGsPaperLayoutHelperPtr;

class ORVA_KIT_API OdDbGsManager {
public:
  // The layout that is current in the context's database (TILEMODE: model space, else the current
  // layout). Null without a device, a context or a database.
  static OdGsLayoutHelperPtr setupActiveLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* giContext);
  // The layout of that id (an OdDbLayout of the context's database); null when it is none.
  static OdGsLayoutHelperPtr setupLayoutViews(OdDbStub* layoutId, OdGsDevice* device,
                                              OdGiContextForDbDatabase* giContext);
};
