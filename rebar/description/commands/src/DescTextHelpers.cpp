#include "DescTextHelpers.h"

#include <cstdlib>
#include <string>

#include "sds.h"

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"

#include "win/text.h"

void TrimTrailingZeros(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool point = false;
  for (size_t i = 0; i < n; ++i) point = point || text[i] == u'.';
  if (!point) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = u'\0';
  if (n > 0 && text[n - 1] == u'.') text[--n] = u'\0';
}

bool GetTextStyleIdByName(const char16_t* name, OdDbObjectId& id) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  id = OdDbObjectId();
  if (db && name && *name) {
    try {
      OdDbObjectPtr table = db->getTextStyleTableId().openObject(OdDb::kForRead);
      if (OdDbSymbolTable* styles = OdDbSymbolTable::cast(table).get()) id = styles->getAt(OdString(name));
    } catch (const OdError&) {
      id = OdDbObjectId();
    }
  }
  if (!id.isValid() && db) id = db->getTEXTSTYLE();
  if (id.isValid()) return true;
  DebugTrace(u"Text style id not found");
  return false;
}

UnitsAndInputs& BoundUnits() {
  static UnitsAndInputs units;
  return units;
}

double GetDisplayTolerance() {
  UnitsAndInputs& units = BoundUnits();
  const TZDataStore* settings = units.getSettingPtr();
  if (!settings || !(settings->common.Units > 0.0)) return 0.005;
  double step = 1.0 / units.getDimUnitFactor();
  for (int i = 0; i < settings->common.DrawPrecision && i < 5; ++i) step *= 0.1;
  units.rozmerProNacteni(&step, nullptr, -1, 0);
  return step;
}

bool IsExplodeCommandActive(bool explode, bool drawingExplode) {
  const std::u16string name = OutermostActiveCommand();
  return (explode && win::compareNoCase(name, u"EXPLODE") == 0) ||
         (drawingExplode && win::compareNoCase(name, u"YLRCDRAWINGEXPLODE") == 0);
}
