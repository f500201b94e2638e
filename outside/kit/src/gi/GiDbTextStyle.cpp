/*
 * Fills a graphics text style from a text style record of the database, given either the record or
 * its id; the id form opens the record for reading and hands it to the other.
 */
#include "DbTextStyleTableRecord.h"

#include "OdError.h"

void giFromDbTextStyle(const OdDbTextStyleTableRecord* record, OdGiTextStyle& style) {
  // Null leaves the caller's style as it was.
  if (!record) return;
  const OdUInt8 flags = record->flagBits();
  style.set(record->fileName(), record->bigFontFileName(), record->textSize(), record->xScale(),
            record->obliquingAngle(), 1.0, (flags & 2) != 0, (flags & 4) != 0, record->isVertical(), false, false);
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  record->font(typeface, bold, italic, charset, pitchAndFamily);
  style.setFont(typeface, bold, italic, charset, pitchAndFamily);
  style.setStyleName(record->getName());
}

void giFromDbTextStyle(const OdDbObjectId& styleId, OdGiTextStyle& style) {
  OdDbObjectPtr object;
  // An id that does not open, or opens to another class, also leaves the style unchanged.
  if (styleId.openObject(object, OdDb::kForRead) != eOk) return;
  OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(object);
  if (!record.isNull()) giFromDbTextStyle(record.get(), style);
}
