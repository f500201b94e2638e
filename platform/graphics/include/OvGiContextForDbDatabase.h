// The Gi context every graphics layout hands to the kit: the kit's database context, with a process-wide
// regeneration abort and the flag that tells the kit to ignore aborts while buffers are swapped.
#pragma once

#include "GiContextForDbDatabase.h"
#include "OvGsExport.h"

class OVGS_API OvGiContextForDbDatabase : public OdGiContextForDbDatabase {
  ODRX_DECLARE_MEMBERS(OvGiContextForDbDatabase);

public:
  OvGiContextForDbDatabase();
  ~OvGiContextForDbDatabase() override;

  void drawShape(OdGiCommonDraw* drawObject, OdGePoint3d& position, int shapeNumber,
                 const OdGiTextStyle* textStyle) override;
  void drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, double height, double width, double oblique,
                const OdString& text) override;
  void drawText(OdGiCommonDraw* drawObject, OdGePoint3d& position, const OdChar* text, OdInt32 length,
                const OdGiTextStyle* textStyle, OdUInt32 flags = 0) override;
  void textExtentsBox(const OdGiTextStyle& textStyle, const OdChar* text, int length, OdUInt32 flags,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* endPos = nullptr) override;
  void shapeExtentsBox(const OdGiTextStyle& textStyle, int shapeNumber, OdGePoint3d& minPoint,
                       OdGePoint3d& maxPoint) override;
  bool regenAbort() const override;
  bool ignoreRegenAbort() const override;
  // Reads the table through the plot-style services (loaded by name); a stream they cannot read keeps the
  // table loaded before. A null stream takes the table away.
  void loadPlotStyleTable(OdStreamBuf* stream) override;

  static void setRegenAbort(bool abort);
  static void setIgnoreAbortForSwapBuffer(bool ignore);
  static bool m_bRegenAbort;
  static bool m_bIgnoreAbortForSwapBuffers;
};
typedef OdSmartPtr<OvGiContextForDbDatabase> OvGiContextForDbDatabasePtr;
