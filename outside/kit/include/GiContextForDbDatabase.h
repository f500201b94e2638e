// The drawing context of a database for the graphics system: the kit's default text and shape drawing,
// the database whose objects draw, whether its drawables are cached in a Gs model, and the colour of
// the background that the palette's index 0 stands for.
#pragma once

#include "DbDatabase.h"
#include "GiCommonDraw.h"
#include "GiContext.h"
#include "GiTextStyle.h"
#include "Gs.h"

class OdStreamBuf;

// Texts and shapes drawn through the geometry of the drawing they are part of.
class ORVA_KIT_API OdGiDefaultContext : public OdGiContext {
  ODRX_DECLARE_MEMBERS(OdGiDefaultContext);

public:
  ~OdGiDefaultContext() override;
  // A shape of a shape file: the kit has no shape files and draws it as the geometry's shape.
  virtual void drawShape(OdGiCommonDraw* drawObject, OdGePoint3d& position, int shapeNumber,
                         const OdGiTextStyle* textStyle);
  virtual void drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, double height, double width,
                        double oblique, const OdString& text);
  virtual void drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, const OdChar* text, OdInt32 length,
                        const OdGiTextStyle* textStyle, OdUInt32 flags = 0);
  // The box of a shape (a square of the style's size).
  virtual void shapeExtentsBox(const OdGiTextStyle& textStyle, int shapeNumber, OdGePoint3d& minPoint,
                               OdGePoint3d& maxPoint);
  // True asks the kit to go on drawing whatever regenAbort answers.
  virtual bool ignoreRegenAbort() const;

protected:
  OdGiDefaultContext();
};
typedef OdSmartPtr<OdGiDefaultContext> OdGiDefaultContextPtr;

class ORVA_KIT_API OdGiContextForDbDatabase : public OdGiDefaultContext {
  ODRX_DECLARE_MEMBERS(OdGiContextForDbDatabase);

public:
  OdGiContextForDbDatabase();
  ~OdGiContextForDbDatabase() override;

  // The database (not owned unless takeOwnership: then a reference is held).
  void setDatabase(OdDbDatabase* database, bool takeOwnership = true);
  OdDbDatabase* getDatabase() const;
  OdDbDatabase* database() const override;
  OdGiDrawablePtr openDrawable(OdDbStub* drawableId) override;
  // Whether the views cache the database's drawables in a Gs model.
  void enableGsModel(bool enable);
  bool useGsModel() const;
  // The colour the background of the views has (index 0 of the palette).
  void setPaletteBackground(ODCOLORREF color);
  ODCOLORREF paletteBackground() const;
  void setPlotGeneration(bool plot);
  bool isPlotGeneration() const override;
  // The plot style table the views draw with, none until one is loaded. A null stream takes the table
  // away. The kit reads no table format itself: a stream needs a context that does, else eNotApplicable.
  enum PStyleType { kPsNone = 0, kPsByColor = 1, kPsByName = 2 };
  virtual PStyleType plotStyleType() const;
  virtual void loadPlotStyleTable(OdStreamBuf* stream);
  OdRxObject* plotStyleTable() const;

protected:
  void setPlotStyleTable(OdRxObject* table, PStyleType type);

private:
  OdRxObjectPtr m_plotStyles;
  PStyleType m_plotStyleType = kPsNone;
  OdDbDatabase* m_database = nullptr;
  OdDbDatabasePtr m_owned;
  bool m_gsModel = true, m_plot = false;
  ODCOLORREF m_background = 0;
};
typedef OdSmartPtr<OdGiContextForDbDatabase> OdGiContextForDbDatabasePtr;
