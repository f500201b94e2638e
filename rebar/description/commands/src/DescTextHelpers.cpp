/*
 * Helpers for the description code: number texts, text styles, layers, row dimension notices, bar
 * extents, units and the explode test. They are mostly independent of each other;
 * GetDisplayTolerance alone builds on another one here, the shared units object of BoundUnits.
 * Failures come back as false, a status or a default value, with no message to the user from this
 * code.
 */
#include "DescTextHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sds.h"

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "YlShBarRowDimension.h"

#include "win/text.h"

// Works in place: "12.500" becomes "12.5" and "12.00" becomes "12". A text ending in something
// other than a zero or a point stays as it is.
void TrimTrailingZeros(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool point = false;
  for (size_t i = 0; i < n; ++i) point = point || text[i] == u'.';
  // Without this return "100" would shrink to "1".
  if (!point) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = u'\0';
  if (n > 0 && text[n - 1] == u'.') text[--n] = u'\0';
}

// Falls back to the drawing's current text style when the name is null, empty or unknown, so true
// doesn't prove that the named style exists.
bool GetTextStyleIdByName(const char16_t* name, OdDbObjectId& id) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  id = OdDbObjectId();
  if (db && name && *name) {
    // This form of openObject throws OdError on failure instead of returning a status; the catch
    // resets the id so that the fallback below applies.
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

// An unnamed style also gives false, and name is then empty.
bool GetTextStyleName(OdString& name, const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get();
  if (!style) {
    DebugTrace(u"Bad object type");
    return false;
  }
  name = style->getName();
  return !name.isEmpty();
}

// Null or empty names are skipped and their ids left alone. A null id pointer still lets the layer
// be made. After a false return, ids written for earlier roles remain set.
bool MakeLayers(const char16_t* mainName, const char16_t* secondName, const char16_t* thirdName,
                const char16_t* fourthName, OdDbObjectId* mainId, OdDbObjectId* secondId, OdDbObjectId* thirdId,
                OdDbObjectId* fourthId, const char16_t* fifthName, OdDbObjectId* fifthId) {
  struct Role {
    const char16_t* name;
    OdDbObjectId* id;
    uint16_t keyWord;
  };
  const Role roles[] = {{mainName, mainId, 8},
                        {secondName, secondId, 8},
                        {thirdName, thirdId, 7},
                        {fourthName, fourthId, 11},
                        {fifthId ? fifthName : nullptr, fifthId, 12}};
  try {
    TZConcreteLayer layers;
    for (const Role& role : roles) {
      if (!role.name || !*role.name) continue;
      // The key word has to be set before its layer is made. The binding can lack this function,
      // so it is tested before the call.
      if (!layers.SetActKeyWord || !layers.SetActKeyWord(role.keyWord)) return false;
      const OdDbObjectId id = layers.makeConcreteLayer(role.name, 0, 0, nullptr);
      if (role.id) *role.id = id;
    }
  } catch (...) {
    // Whatever the layer manager threw: no description is made on layers half made.
    DebugTrace(u"Exception in MakeLayers");
    return false;
  }
  return true;
}

int32_t NotifyRowDimensionObjects(const OdDbObjectId& dimensionId) {
  PvReoDbObjectPointer<YlShBarRowDimension> dimension(dimensionId, OdDb::kForRead);
  if (dimension.openStatus() != eOk) {
    DebugTrace(u"Cannot open YlRcBarRowDimension");
    return dimension.openStatus();
  }
  dimension.object()->notifyObjects();
  return 0;
}

// No usable vertex leaves both corners at the origin. Otherwise the first one seeds the box, so
// (5, 5) and (9, 7) give exactly those corners rather than a box stretched to (0, 0). Heights are
// dropped.
void BarVerticesExtents(const YlRcBarVertexArray& vertices, OdGePoint3d& lowerLeft, OdGePoint3d& upperRight) {
  lowerLeft = upperRight = OdGePoint3d::kOrigin;
  bool first = true;
  for (int i = 0; i < vertices.length(); ++i) {
    if (!vertices[i]) continue;
    const OdGePoint3d& p = vertices[i]->axisPoint;
    if (first) {
      lowerLeft.set(p.x, p.y, 0.0);
      upperRight.set(p.x, p.y, 0.0);
      first = false;
      continue;
    }
    lowerLeft.set(std::min(lowerLeft.x, p.x), std::min(lowerLeft.y, p.y), 0.0);
    upperRight.set(std::max(upperRight.x, p.x), std::max(upperRight.y, p.y), 0.0);
  }
}

// Built on the first call and shared by later callers, so a change made through the reference is
// seen by them too.
UnitsAndInputs& BoundUnits() {
  static UnitsAndInputs units;
  return units;
}

double GetDisplayTolerance() {
  UnitsAndInputs& units = BoundUnits();
  const TZDataStore* settings = units.getSettingPtr();
  // Written as a negated comparison so that a NaN is turned away along with zero and negative
  // units.
  if (!settings || !(settings->common.Units > 0.0)) return 0.005;
  double step = 1.0 / units.getDimUnitFactor();
  // With a unit factor of 1 and a precision of 2 the step is 0.01 before the conversion below.
  // Precisions above 5 count as 5.
  for (int i = 0; i < settings->common.DrawPrecision && i < 5; ++i) step *= 0.1;
  units.rozmerProNacteni(&step, nullptr, -1, 0);
  return step;
}

// Each flag enables the test for one command name, ignoring case; with both false the result is
// false.
bool IsExplodeCommandActive(bool explode, bool drawingExplode) {
  const std::u16string name = OutermostActiveCommand();
  return (explode && win::compareNoCase(name, u"EXPLODE") == 0) ||
         (drawingExplode && win::compareNoCase(name, u"YLRCDRAWINGEXPLODE") == 0);
}
