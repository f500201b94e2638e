// Plot settings (PLOTSETTINGS), the layouts that carry them (LAYOUT, one per space block), and the
// layout manager that creates layouts and tells its reactors. A layout lives in the database's layout
// dictionary under its name and points at its block record, which points back.
//
// The plot device, paper, rotation, units, plot type and scale are set through the plot-settings
// validator (DbPlotSettingsValidator.h), which checks them against the host's devices; paper sizes and
// margins are kept in millimetres whatever the paper units.
#pragma once

#include "DbObject.h"
#include "Ge/GePoint2d.h"

class OdDbPlotSettingsValidator;

class ORVA_KIT_API OdDbPlotSettings : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);

public:
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  enum StdScaleType { kScaleToFit = 0, k1_1 = 16 };
  // Bits of the plot flags (group 70).
  enum PlotFlags {
    kPlotViewportBorders = 1,
    kShowPlotStyles = 2,
    kPlotCentered = 4,
    kPlotHidden = 8,
    kUseStandardScale = 16,
    kPlotPlotStyles = 32,
    kScaleLineweights = 64,
    kPrintLineweights = 128,
    kDrawViewportsFirst = 512,
    kModelType = 1024,
  };

  OdDbPlotSettings();
  ~OdDbPlotSettings() override;

  OdString getPlotSettingsName() const;
  void setPlotSettingsName(const OdString& name);
  OdString getPlotCfgName() const;
  OdString getCanonicalMediaName() const;
  OdString getPlotViewName() const;
  OdString getCurrentStyleSheet() const;
  // Millimetres.
  void getPlotPaperSize(double& width, double& height) const;
  void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  PlotPaperUnits plotPaperUnits() const;
  PlotRotation plotRotation() const;
  PlotType plotType() const;
  StdScaleType stdScaleType() const;
  bool useStandardScale() const;
  bool plotCentered() const;
  bool modelType() const;
  void setModelType(bool modelType);
  int plotFlags() const;
  // Paper millimetres from the printable area's corner, whatever the paper units.
  void getPlotOrigin(double& x, double& y) const;
  // The standard scale's factor (paper units per drawing unit) and the custom scale.
  void getStdScale(double& scale) const;
  void getCustomPrintScale(double& numerator, double& denominator) const;
  // The window plotted with plot type kWindow, its corners as set (drawing units).
  void getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const;

  // Flags the device does not constrain, set directly.
  bool plotViewportBorders() const;
  void setPlotViewportBorders(bool on);
  bool showPlotStyles() const;
  void setShowPlotStyles(bool on);
  bool plotHidden() const;
  void setPlotHidden(bool on);
  bool scaleLineweights() const;
  void setScaleLineweights(bool on);
  bool printLineweights() const;
  void setPrintLineweights(bool on);
  bool drawViewportsFirst() const;
  void setDrawViewportsFirst(bool on);

  // An object of the same class is copied whole; across plain settings and layouts only the plot
  // settings, as copyPlotSettings.
  void copyFrom(const OdRxObject* source) override;
  // The plot settings of the source (its name too); the target keeps its model kind, a layout its name,
  // tab and block, and every object its owner, data and dictionary.
  void copyPlotSettings(const OdDbPlotSettings* source);

  // The database of a settings object outside any database (the one it was copied for); a resident
  // object answers its own.
  OdDbDatabase* database() const;
  void setDatabase(OdDbDatabase* database);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The filed fields, in one record so that the filers and the validator share one list.
  struct Fields {
    OdString settingsName, cfgName = OdString(u"none_device"), mediaName, viewName, styleSheet;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;  // margins, mm
    double width = 0.0, height = 0.0;                        // paper, mm
    OdGePoint2d origin;
    OdInt16 flags = kDrawViewportsFirst | kPrintLineweights | kPlotPlotStyles | kUseStandardScale;
    OdInt16 units = kMillimeters, rotation = k0degrees, type = kLayout, scaleType = k1_1;
    double scaleFactor = 1.0, numerator = 1.0, denominator = 1.0;
    OdGePoint2d windowMin, windowMax;
  };

protected:
  friend class OdDbPlotSettingsValidator;
  void setFlag(int flag, bool on);
  Fields m_ps;
  OdDbDatabase* m_ownDb = nullptr;
};
typedef OdSmartPtr<OdDbPlotSettings> OdDbPlotSettingsPtr;

class ORVA_KIT_API OdDbLayout : public OdDbPlotSettings {
  ODRX_DECLARE_MEMBERS(OdDbLayout);

public:
  OdDbLayout();
  ~OdDbLayout() override;

  OdString getLayoutName() const;
  void setLayoutName(const OdString& name);
  int getTabOrder() const;
  void setTabOrder(int order);
  OdDbObjectId getBlockTableRecordId() const;
  // The layout's side of the link only; the layout manager sets both.
  void setBlockTableRecordId(const OdDbObjectId& id);
  // The viewport that takes the input while the layout is current: the overall one (paper space
  // itself) or a floating one; the overall one until another is made active.
  OdDbObjectId activeViewportId() const;
  void setActiveViewportId(const OdDbObjectId& id);
  // The layout's own viewport: the viewport entity of number 1 in its block, else the block's first
  // viewport entity; null when the block has none.
  OdDbObjectId overallVportId() const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdString m_name;
  OdInt16 m_tabOrder = 0;
  OdDbObjectId m_block;
  OdDbObjectId m_activeViewport;
};
typedef OdSmartPtr<OdDbLayout> OdDbLayoutPtr;

// Told of layout changes in every database; the bodies do nothing.
class ORVA_KIT_API OdDbLayoutManagerReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);

public:
  ~OdDbLayoutManagerReactor() override;
  virtual void layoutCreated(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeRemoved(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutRemoved(const OdString& layoutName, const OdDbObjectId& layoutId);
  virtual void layoutToBeRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId);
  virtual void layoutRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId);
  virtual void layoutSwitched(const OdString& layoutName, const OdDbObjectId& layoutId);
};
typedef OdSmartPtr<OdDbLayoutManagerReactor> OdDbLayoutManagerReactorPtr;

// One per process (OdDbHostAppServices::layoutManager). Every operation first gives a database without
// layouts its two standard ones, "Model" (model space, tab 0) and "Layout1" (paper space, tab 1), and
// links each layout's block record back to it.
class ORVA_KIT_API OdDbLayoutManager : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

public:
  ~OdDbLayoutManager() override;
  void addReactor(OdDbLayoutManagerReactor* reactor);
  void removeReactor(OdDbLayoutManagerReactor* reactor);

  void ensureLayouts(OdDbDatabase* database);
  // A new paper-space layout with a block of its own ("*Paper_Space<n>"), last in tab order; the
  // reactors are told once it is closed. eDuplicateKey for a name in use, eInvalidInput for an empty one.
  OdResult createLayout(OdDbDatabase* database, const OdString& name, OdDbObjectId* layoutId = nullptr,
                        OdDbObjectId* blockId = nullptr);
  // A new layout named newName in database (which may be another drawing than the source's) with the
  // source's plot settings and a copy of the entities of its block; copyType is kept for callers and
  // unused. eDuplicateKey for a name in use, eInvalidInput for an empty name or no source.
  OdResult cloneLayout(OdDbDatabase* database, const OdDbLayout* source, const OdString& newName,
                       int copyType = 0, OdDbObjectId* layoutId = nullptr);
  // Erases the layout of that name (without regard to case) with its block and the block's entities.
  // eKeyNotFound for no such layout, eNotApplicable for the model layout and for the last paper layout.
  // A current layout gives the current space to the next paper layout in tab order first; while that
  // layout is shown (TILEMODE clear) the reactors are told layoutSwitched to it after layoutRemoved.
  OdResult deleteLayout(OdDbDatabase* database, const OdString& name);
  // Renames a paper layout (a change of case alone is allowed); the reactors are told before and after.
  // eKeyNotFound for no such layout, eNotApplicable for the model layout, eInvalidInput for an empty
  // name, eDuplicateKey for a name another layout has.
  OdResult renameLayout(OdDbDatabase* database, const OdString& oldName, const OdString& newName);
  // Makes the layout of that name current: "Model" sets TILEMODE; a paper layout takes over the drawing's
  // paper space (its block becomes "*Paper_Space") and clears TILEMODE. The reactors are told
  // layoutSwitched when the current layout changed. eKeyNotFound for no such layout.
  OdResult setCurrentLayout(OdDbDatabase* database, const OdString& name);
  // The current layout's name ("Model" while TILEMODE is set); empty without a database. A drawing without
  // layouts is not given them: its answer is the standard layout's name of its space.
  OdString getActiveLayoutName(OdDbDatabase* database);
  // Null when the database has no layout of that name (without regard to case).
  OdDbObjectId findLayoutNamed(OdDbDatabase* database, const OdString& name);
  int countLayouts(OdDbDatabase* database);

private:
  // Not held: a reactor is removed by its owner (it may live in a module unloaded before the kit).
  OdArray<OdDbLayoutManagerReactor*> m_reactors;
};
typedef OdSmartPtr<OdDbLayoutManager> OdDbLayoutManagerPtr;
