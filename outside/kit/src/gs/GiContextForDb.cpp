// The drawing context of a database for the graphics system.
#include "GiContextForDbDatabase.h"

#include "GiGeometry.h"
#include "GiWorldDraw.h"

OdGiDefaultContext::OdGiDefaultContext() = default;
OdGiDefaultContext::~OdGiDefaultContext() = default;

void OdGiDefaultContext::drawShape(OdGiCommonDraw* drawObject, OdGePoint3d& position, int shapeNumber,
                                   const OdGiTextStyle* textStyle) {
  OdGiGeometry* geometry = drawObject ? &drawObject->rawGeometry() : nullptr;
  if (!geometry) return;
  geometry->shape(position, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, shapeNumber, textStyle);
}

void OdGiDefaultContext::drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, double height, double width,
                                  double oblique, const OdString& text) {
  OdGiGeometry* geometry = drawObject ? &drawObject->rawGeometry() : nullptr;
  if (!geometry) return;
  geometry->text(position, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, height, width, oblique, text);
}

void OdGiDefaultContext::drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, const OdChar* text, OdInt32 length,
                                  const OdGiTextStyle* textStyle, OdUInt32 flags) {
  OdGiGeometry* geometry = drawObject ? &drawObject->rawGeometry() : nullptr;
  if (!geometry || !text) return;
  geometry->text(position, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text, length, (flags & kOdGiRawText) != 0,
                 textStyle);
}

void OdGiDefaultContext::shapeExtentsBox(const OdGiTextStyle& textStyle, int, OdGePoint3d& minPoint,
                                         OdGePoint3d& maxPoint) {
  const double size = textStyle.textSize() > 0 ? textStyle.textSize() : 1.0;
  minPoint.set(0.0, 0.0, 0.0);
  maxPoint.set(size, size, 0.0);
}

bool OdGiDefaultContext::ignoreRegenAbort() const { return false; }

OdGiContextForDbDatabase::OdGiContextForDbDatabase() = default;
OdGiContextForDbDatabase::~OdGiContextForDbDatabase() = default;

void OdGiContextForDbDatabase::setDatabase(OdDbDatabase* database, bool takeOwnership) {
  m_owned = takeOwnership ? OdDbDatabasePtr(database) : OdDbDatabasePtr();
  m_database = database;
}
OdDbDatabase* OdGiContextForDbDatabase::getDatabase() const { return m_database; }
OdDbDatabase* OdGiContextForDbDatabase::database() const { return m_database; }

OdGiDrawablePtr OdGiContextForDbDatabase::openDrawable(OdDbStub* drawableId) {
  if (!drawableId || !m_database) return OdGiDrawablePtr();
  return OdGiDrawable::cast(OdDbObjectId(drawableId).openObject(OdDb::kForRead).get());
}

void OdGiContextForDbDatabase::enableGsModel(bool enable) { m_gsModel = enable; }
bool OdGiContextForDbDatabase::useGsModel() const { return m_gsModel; }
void OdGiContextForDbDatabase::setPaletteBackground(ODCOLORREF color) { m_background = color; }
ODCOLORREF OdGiContextForDbDatabase::paletteBackground() const { return m_background; }
void OdGiContextForDbDatabase::setPlotGeneration(bool plot) { m_plot = plot; }
bool OdGiContextForDbDatabase::isPlotGeneration() const { return m_plot; }
OdGiContextForDbDatabase::PStyleType OdGiContextForDbDatabase::plotStyleType() const { return m_plotStyleType; }
void OdGiContextForDbDatabase::loadPlotStyleTable(OdStreamBuf* stream) {
  if (stream) throw OdError(eNotApplicable);
  setPlotStyleTable(nullptr, kPsNone);
}
OdRxObject* OdGiContextForDbDatabase::plotStyleTable() const { return m_plotStyles.get(); }
void OdGiContextForDbDatabase::setPlotStyleTable(OdRxObject* table, PStyleType type) {
  m_plotStyles = table;
  m_plotStyleType = table ? type : kPsNone;
}
