#include "SchemeDialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PvReoDbObjectPointer.h"
#include "SummaryServices.h"
#include "TZConcreteLayer.h"
#include "YlRcFormwork.h"
#include "win/module.h"

namespace {

constexpr int kErrorIcon = 16;
constexpr uint16_t kBarKeyWord = 2;
constexpr double kCountStep = 0.001;

char16_t* CopyOf(const char16_t* text) {
  if (!text) return nullptr;
  const size_t n = std::char_traits<char16_t>::length(text);
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

// The tables the dialog was shown, freed whatever happened; the named elements stay.
struct Tables {
  SchemeData& data;
  ~Tables() {
    data.ElemWorkOut.clear();
    data.ElemCounts.clear();
    for (char16_t* n : data.ElemNames) std::free(n);
    data.ElemNames.clear();
    for (char16_t* n : data.LayerNames) delete[] n;
    data.LayerNames.clear();
    data.LayerSel.clear();
  }
};

using ShowDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*);

}  // namespace

int32_t CallSchemeDialog(SchemeData& data, SchemeSettings& settings, SchemeLineSettings& lines,
                         TZDataItemingBar* itemSettings, const char* exportName) {
  const OdArray<OdDbObjectId> candidates = data.ElemIds;
  data.ElemIds.clear();
  Tables tables{data};
  TZConcreteLayer manager;
  for (const OdDbObjectId& id : candidates) {
    PvReoDbObjectPointer<YlRcFormwork> element(id, OdDb::kForRead);
    if (element.openStatus() != eOk || !element.object()->getName()) continue;
    char16_t* name = CopyOf(element.object()->getName());
    if (!name) continue;
    data.ElemCounts.append(element.object()->count());
    data.ElemNames.append(name);
    data.ElemWorkOut.append(element.object()->workOut() ? 1 : 0);
    data.ElemIds.append(id);
  }
  const OdArray<double> countsBefore = data.ElemCounts;
  const OdArray<int32_t> flagsBefore = data.ElemWorkOut;
  // Each layer name arrives as a copy of its own in LayerNames.
  bool listed = false;
  if (manager.GetKeyWordLayers) {
    KeyWordLayerNameTarget() = &data.LayerNames;
    listed = manager.GetKeyWordLayers(&CollectKeyWordLayerName, kBarKeyWord) != 0;
    KeyWordLayerNameTarget() = nullptr;
  }
  data.LayerSel.resize(data.LayerNames.size(), 1);
  if (!listed) return 0;

  int32_t result = 0;
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
  if (!library) {
    CallMsgBoxByIdWithName(5640, kErrorIcon, u"PvReoBarSummary.dll");
    return 0;
  }
  if (const auto show = reinterpret_cast<ShowDialog>(GetProcAddress(library, exportName)))
    result = show(&data, &settings, &lines, itemSettings);
  FreeLibrary(library);
  if (result != 1) return result;

  if (data.SelElem)
    for (unsigned i = 0; i < data.ElemIds.size(); ++i) {
      const bool counted = i < data.ElemCounts.size() && i < countsBefore.size();
      const bool countChanged = counted && std::fabs(data.ElemCounts[i] - countsBefore[i]) >= kCountStep &&
                                data.ElemCounts[i] > 0.0;
      const bool flagChanged = i < data.ElemWorkOut.size() && i < flagsBefore.size() &&
                               data.ElemWorkOut[i] != flagsBefore[i];
      if (!countChanged && !flagChanged) continue;
      PvReoDbObjectPointer<YlRcFormwork> element(data.ElemIds[i], OdDb::kForWrite);
      if (element.openStatus() != eOk) continue;
      if (countChanged) element.object()->setCount(data.ElemCounts[i]);
      if (flagChanged) element.object()->setWorkOut(data.ElemWorkOut[i] != 0);
    }
  settings.ElemFilter.clear();
  if (data.SelElem)
    for (unsigned i = 0; i < data.ElemWorkOut.size() && i < data.ElemIds.size(); ++i)
      if (data.ElemWorkOut[i] != 0) settings.ElemFilter.append(data.ElemIds[i]);
  settings.LayerFilter.clear();
  if (data.SelLayer)
    for (unsigned i = 0; i < data.LayerSel.size() && i < data.LayerNames.size(); ++i) {
      if (data.LayerSel[i] == 0) continue;
      const OdDbObjectId layer = manager.makeConcreteLayer(data.LayerNames[i], kBarKeyWord, 0, nullptr);
      if (layer.isValid()) settings.LayerFilter.append(layer);
    }
  return result;
}
