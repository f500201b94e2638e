// The helpers other modules find by name (the removal switch, whether the drawing holds descriptions,
// the mask of a description or bar scheme picked in the drawing, a layer's colour, a command text for the host) and the
// routines the description commands share.
#include "DescriptionHelpers.h"

#include <string>

#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DescriptionExports.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "ui/user.h"

namespace {

constexpr int32_t kTextCannotRead = 5621;
constexpr int32_t kTextPickDescription = 5573;
constexpr int32_t kStopIcon = 16;

int32_t cannotRead(const char16_t* trace) {
  ShowMessageById(kTextCannotRead, kStopIcon);
  DebugTrace(trace);
  return -1;
}

}  // namespace

extern "C" {

void ManualDesc_cmd() {}
void AutoDesc_cmd() {}
void BarDesc_cmd() {}

uint8_t DescriptionExists() {
  return FindInModelSpace([](const OdDbObject* entity) { return entity->isKindOf(YlShBarDescription::desc()); }) ==
         1;
}

int32_t GetLayerColor(const char16_t* layerName, uint16_t keyWord) {
  if (!layerName) return 0;
  TZConcreteLayer layers;
  // The binding has told the user what is missing.
  if (!layers.FindColorUser) return 0;
  return layers.FindColorUser(nullptr, layerName, keyWord);
}

uint8_t GetMaskFromDescription(char16_t* buffer, int32_t size, int32_t) {
  if (!buffer || size < 1) return 0;
  OdString text;
  GetTextById(text, kTextPickDescription);
  const std::u16string prompt = u"\n" + std::u16string(text.c_str());
  sds_name entity;
  sds_point pickPoint;
  if (sds_entsel(prompt.c_str(), entity, pickPoint) != RTNORM) return 0;
  OdDbObjectId id;
  if (ovdbGetObjectId(id, entity) != eOk) return 0;
  PvReoDbObjectPointer<YlShDescription> description(id, OdDb::kForRead);
  if (description.openStatus() == eOk) {
    // The outer masks joined by a backslash, or nothing when they do not fit; the base kind has none.
    const YlShBarDescription* bar = YlShBarDescription::cast(description.object()).get();
    return bar && bar->getDescriptionMask(buffer, size) == 0;
  }
  // A bar scheme gives the mask it shows, cut to the buffer.
  PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
  if (scheme.openStatus() != eOk) return 0;
  const char16_t* mask = scheme.object()->getCurrentMask();
  int32_t n = 0;
  for (; mask && n < size && mask[n]; ++n) buffer[n] = mask[n];
  buffer[n < size ? n : size - 1] = u'\0';
  return 1;
}

int64_t SendString(const char16_t* text) {
  SetFocus(static_cast<HWND>(sds_getviewhwnd()));
  SendStringToExecute(nullptr, text, 0, 0);
  return 0;
}

}  // extern "C"

int32_t FindInModelSpace(const std::function<bool(const OdDbObject*)>& found) {
  return FindInModelSpace(oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr, found);
}

int32_t FindInModelSpace(OdDbDatabase* db, const std::function<bool(const OdDbObject*)>& found) {
  OdDbObjectPtr spaceObject;
  if (!db || db->getModelSpaceId().openObject(spaceObject, OdDb::kForRead) != eOk ||
      !OdDbBlockTableRecord::cast(spaceObject))
    return cannotRead(u"Cannot get the model space table record");
  OdDbObjectIteratorPtr it = OdDbBlockTableRecord::cast(spaceObject)->newIterator(true, true);
  if (it.isNull()) return cannotRead(u"Cannot create iterator");
  for (; !it->done(); it->step()) {
    OdDbObjectPtr entity;
    // What lies behind an entity that does not open is not looked at.
    if (it->objectId().openObject(entity, OdDb::kForRead) != eOk) {
      cannotRead(u"Error getting an entity");
      break;
    }
    if (found(entity.get())) return 1;
  }
  return 0;
}

bool GetDefinitionItemNumber(const YlRcBarDefinition* definition, int32_t& number) {
  if (!definition) return false;
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> base(yard->resolvedBaseId(), OdDb::kForRead);
    if (base.openStatus() != eOk) return false;
    base.object()->getNrItem(&number);
    return true;
  }
  definition->getNrItem(&number);
  return true;
}

OdDbObjectId GetYardBaseId(OdDbObjectId& base, const OdDbObjectId& definitionId) {
  base = OdDbObjectId();
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() == eOk)
    if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition.object()).get())
      base = yard->resolvedBaseId();
  return base;
}
