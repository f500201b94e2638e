// What the description dialogs call back while they are open: the preview lines of a mask, the changes of
// the open description, and the cut selection store of the automatic description dialog with the picks
// that change it.
#include <cstdlib>
#include <string>

#include "DbEntity.h"
#include "DescDialogSupport.h"
#include "DescMaskEval.h"
#include "DescTextHelpers.h"
#include "DescriptionExports.h"
#include "OvEd.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "sds.h"

namespace {

constexpr int32_t kTextShowPrompt = 5614;
constexpr int32_t kAnswerLength = 140;

DescriptionSelection g_cutStore;

// One preview line of a part over a set of cuts; empty when the part gives nothing.
void cutListLine(char16_t* out, const std::u16string& part, const OdDbObjectIdArray& cuts) {
  if (!out) return;
  char16_t* expanded = nullptr;
  if (!part.empty()) MakeCutListText(part.c_str(), expanded, cuts, nullptr);
  if (expanded)
    ConvertMaskTextForDialog(out, expanded, kDescPreviewLine);
  else
    out[0] = 0;
  std::free(expanded);
}

OdDbObjectIdArray storedCuts() {
  OdDbObjectIdArray ids;
  AppendSelectedIdArrays(g_cutStore, ids, true, true, true, true, true, true);
  return ids;
}

// A cut that does not open is passed over.
void highlight(const OdDbObjectId& id, bool on) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return;
  if (const OdDbEntity* entity = OdDbEntity::cast(object).get()) on ? entity->highlight() : entity->unhighlight();
}

void highlight(const OdDbObjectIdArray& ids, bool on) {
  for (const OdDbObjectId& id : ids) highlight(id, on);
}

// One selection of bar cuts and row cuts, each once; the host's status.
int32_t selectCuts(OdDbObjectIdArray& picked) {
  picked.clear();
  sds_resbuf* filter =
      sds_buildlist(-4, u"<OR", RTDXF0, u"YLRCBARCUT", RTDXF0, u"YLRCBARROWCUT", -4, u"OR>", 0);
  sds_name set = {0, 0};
  const int32_t status = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (status != RTNORM) return status;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity;
    OdDbObjectId id;
    if (sds_ssname(set, i, entity) != RTNORM || ovdbGetObjectId(id, entity) != eOk) continue;
    if (!picked.contains(id)) picked.append(id);
  }
  sds_ssfree(set);
  return RTNORM;
}

void redrawWhole() { sds_redraw(nullptr, 0); }

}  // namespace

DescriptionSelection& DescriptionCutStore() { return g_cutStore; }

extern "C" {

uint8_t ModelessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind, OdDbObjectId object) {
  GetDescriptionDialogTexts(upper, lower, kind, object, kDescPreviewLine, mask);
  return 1;
}

uint8_t ItemlessParams(const char16_t* mask, char16_t* upper, char16_t* lower, int32_t kind,
                       const OdDbObjectIdArray* objects) {
  if (!objects) return 0;
  std::u16string up, down;
  SplitDescriptionMask(mask, kind, up, down);
  cutListLine(upper, up, *objects);
  cutListLine(lower, down, *objects);
  return 1;
}

void ChangeMasks(const char16_t* mask, YlShBarDescription* description) {
  if (!mask || !description) return;
  const std::u16string text(mask);
  const auto slash = text.find(u'\\');
  if (slash == std::u16string::npos) {
    description->setMaskStrings(text.c_str(), nullptr);
    return;
  }
  const std::u16string upper = text.substr(0, slash), lower = text.substr(slash + 1);
  description->setMaskStrings(upper.c_str(), lower.c_str());
}

void ChangeDescLayer(const char16_t* layerName, YlShBarDescription* description) {
  if (!layerName || !*layerName || !description) return;
  OdDbObjectId fourth;
  if (!MakeLayers(nullptr, nullptr, nullptr, layerName, nullptr, nullptr, nullptr, &fourth)) return;
  description->setLayers(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), fourth);
}

int32_t GetNumbersForDialog(DescCountRequest* request) {
  if (!request) return 0;
  const uint8_t* k = request->kinds;
  const bool kind6 = k[5] != 0;
  request->cuts = g_cutStore.countObjects(k[0], k[1], k[2], k[3], k[4], false);
  request->cutsOfKind6 = kind6 ? g_cutStore.countObjects(false, false, false, false, false, true) : 0;
  request->marks = g_cutStore.countItemNumbers(k[0], k[1], k[2], k[3], k[4], false);
  request->marksOfKind6 = kind6 ? g_cutStore.countItemNumbers(false, false, false, false, false, true) : 0;
  return request->marksOfKind6;
}

int32_t AddEntities() {
  const OdDbObjectIdArray shown = storedCuts();
  highlight(shown, true);
  OdDbObjectIdArray picked;
  // Only a cut taken out before comes back, into its own slot with the item number it has now.
  if (selectCuts(picked) == RTNORM)
    for (const OdDbObjectId& id : picked) g_cutStore.restore(id);
  highlight(shown, false);
  redrawWhole();
  return 0;
}

void RemoveEntities(void*) {
  const OdDbObjectIdArray shown = storedCuts();
  highlight(shown, true);
  OdDbObjectIdArray picked;
  while (selectCuts(picked) == RTNORM)
    for (const OdDbObjectId& id : picked)
      if (g_cutStore.remove(id)) highlight(id, false);
  highlight(shown, false);
  redrawWhole();
}

int32_t ShowEntities() {
  const OdDbObjectIdArray shown = storedCuts();
  highlight(shown, true);
  OdString text;
  GetTextById(text, kTextShowPrompt);
  const std::u16string prompt = u"\n" + std::u16string(text.c_str());
  char16_t answer[kAnswerLength + 1] = {};
  sds_getstring(1, prompt.c_str(), answer, kAnswerLength + 1);
  highlight(shown, false);
  return 0;
}

}  // extern "C"
