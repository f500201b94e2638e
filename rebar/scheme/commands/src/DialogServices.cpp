/*
 * Serves dialogs with colours, bar texts, open parameters, scheme outlines and formwork lists.
 * Drawing objects are reached by id and opened just for the call, while texts go back through
 * buffers the caller owns. CreateSchemeForDefinition picks the scheme class that suits a
 * definition; getSchemeAsPoly uses it for a temporary scheme that it explodes into a polyline and
 * deletes. getAllForms reads what the document reactor has already gathered and does no scan
 * itself.
 */
#include "DialogServices.h"

#include <algorithm>
#include <string>

#include "DbPolyline.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeRecords.h"
#include "SummaryReactors.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "sds.h"
#include "win/text.h"
#include "ui/user.h"

namespace {
constexpr size_t kTextChars = 300;
constexpr int32_t kNormal = 5100;

// Cuts the text to 299 characters so that the terminator still fits, so a buffer must have room
// for 300. A null buffer skips that value.
void Put(char16_t* buffer, const std::u16string& text) {
  if (!buffer) return;
  const size_t n = std::min(text.size(), kTextChars - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  buffer[n] = u'\0';
}

std::u16string Of(const OdChar* text) { return text ? std::u16string(text) : std::u16string(); }
}  // namespace

int32_t acadColorDlg(int32_t* colorIndex, int32_t* rgb) {
  if (!colorIndex) return 0;
  if (!ovedSetColorDialog(colorIndex, true, *colorIndex)) return 0;
  // The index already holds the new choice here, so the RGB value belongs to the accepted colour.
  if (rgb) *rgb = static_cast<int32_t>(ovedGetRGB(*colorIndex));
  return 1;
}

int32_t acadTStyleDlg() { return kNormal; }

bool getItemParameters(const OdArray<OdDbObjectId>* ids, int32_t index, char16_t* mark, char16_t* diameter,
                       char16_t* length, char16_t* steel, char16_t* name, char16_t* formworks) {
  if (!ids || index < 0 || index >= static_cast<int32_t>(ids->size())) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition((*ids)[index], OdDb::kForRead);
  // True with the buffers untouched: false is kept for a null array or an index out of range.
  if (definition.openStatus() != eOk) return true;
  const YlRcBarDefinition* d = definition.object();
  Put(mark, Of(d->getNrItem()));
  // The factor 1000 turns 0.012 into "12"; the length below keeps three decimals, so 2.5 becomes
  // "2.500".
  Put(diameter, win::format(u"%.0f", d->getBarDiameter() * 1000.0));
  Put(length, win::format(u"%.3f", d->getLength(true, true, false, 0)));
  Put(steel, Of(d->getBarMaterial()));
  Put(name, Of(d->getName()));
  std::u16string names;
  OdArray<OdDbObjectId> cuts;
  const_cast<YlRcBarDefinition*>(d)->getFormworkCut(&cuts);
  // Falls only when a formwork has opened, so skipped cuts leave no stray comma at the front.
  bool first = true;
  for (const OdDbObjectId& cutId : cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    PvReoDbObjectPointer<YlRcFormwork> formwork(cut.object()->getFormworkId(), OdDb::kForRead);
    if (formwork.openStatus() != eOk) continue;
    if (!first) names += u", ";
    first = false;
    names += Of(formwork.object()->getName());
  }
  Put(formworks, names);
  return true;
}

void setSumOpenParams(const OdDbObjectId* scheme, const SumOpenParam* record) {
  if (!scheme || !record) return;
  try {
    {
      // The inner scope closes the scheme before sds_entupd redraws it.
      PvReoDbObjectPointer<YlRcBarSummary> s(*scheme, OdDb::kForWrite);
      if (s.openStatus() != eOk) return;
      s.object()->setOpenParameters(record);
    }
    sds_name name = {0, 0};
    if (ovdbGetSdsName(name, *scheme) == eOk) sds_entupd(name);
    InvalidateRect(static_cast<HWND>(sds_getviewhwnd()), nullptr, TRUE);
  } catch (const OdError&) {
  }
}

// Only a null id gives null; a definition that does not open, or is of none of the three kinds,
// gets the plain YlRcBarSummary. The caller owns the result.
YlRcBarSummary* CreateSchemeForDefinition(const OdDbObjectId& definition) {
  if (definition.isNull()) return nullptr;
  OdDbObjectPtr held = definition.openObject(OdDb::kForRead);
  const OdRxObject* d = held.get();
  if (d && d->isKindOf(YlRcBarDefinitionSpring::desc())) return new YlRcBarSummarySpring(definition);
  if (d && d->isKindOf(YlRcBarDefinitionRing::desc())) return new YlRcBarSummaryRing(definition);
  if (d && d->isKindOf(YlRcBarDefinitionSpatial::desc())) return new YlRcBarSummarySpatial(definition);
  return new YlRcBarSummary(definition);
}

void getSchemeAsPoly(const OdDbObjectId* definition, OdSmartPtr<OdDbPolyline>* polyline, bool fromDefinition) {
  if (!definition || !polyline) return;
  YlRcBarSummary* scheme = nullptr;
  try {
    {
      PvReoDbObjectPointer<YlRcBarDefinition> d(*definition, OdDb::kForRead);
      if (d.openStatus() != eOk) return;
    }
    scheme = CreateSchemeForDefinition(*definition);
    if (!scheme) return;
    if (fromDefinition) scheme->setDef2SchemeFromDef();
    scheme->createSchemeEx();
    scheme->explodePline(*polyline);
  } catch (...) {
  }
  // Reached after an exception too, so the temporary scheme is freed on both ways out.
  delete scheme;
}

void getAllForms(OvApDocument* document, OdArray<OdDbObjectId>* elements, bool* notCollected) {
  // The outputs start as "empty, not collected", which is what the caller sees when the reactor,
  // the document or its data is missing.
  if (elements) elements->clear();
  if (notCollected) *notCollected = true;
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  if (!reactor || !document) return;
  YlRcSummaryDocData* data = reactor->getDocData(document);
  if (!data) return;
  if (elements) *elements = data->formworks.ids();
  if (notCollected) *notCollected = !data->formworksScanned;
}
