/*
 * Shows the scheme dialog from a separately loaded library, for new schemes and for existing ones.
 * Both paths fill parallel tables of elements and layers in SchemeData, let the dialog edit them
 * in place, and act on the result only when it is 1. CallSchemeDialog writes changed counts and
 * flags back to the elements and turns the ticks into filters. EditSummary first merges the
 * parameters of the given schemes, with flags for what differs, and afterwards writes one common
 * set to them all. Entry i must mean the same element or layer in each table.
 */
#include "SchemeDialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DialogServices.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "SummaryServices.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kErrorIcon = 16;
constexpr uint16_t kBarKeyWord = 2;
constexpr double kCountStep = 0.001;

// The copy comes from malloc and must go back through free, as Tables does. The terminator is
// copied too: "AB" takes three units, six bytes. Null comes back for null text or when memory runs
// out.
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
    // Element names come from CopyOf and need free, whereas layer names are arrays from new[]; the
    // two must not be swapped.
    for (char16_t* n : data.ElemNames) std::free(n);
    data.ElemNames.clear();
    for (char16_t* n : data.LayerNames) delete[] n;
    data.LayerNames.clear();
    data.LayerSel.clear();
  }
};

using ShowDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*);
using ShowEditDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*, uint32_t*);

constexpr char16_t kDialogLibrary[] = u"PvReoBarSummary.dll";

// Null when there is no document manager or no working database.
OvApDocument* workingDocument() {
  OvApDocManager* documents = ovDocManagerPtr();
  OdDbDatabase* database = oddbHostAppServices()->workingDatabase();
  return documents && database ? documents->document(database) : nullptr;
}

}  // namespace

int32_t CallSchemeDialog(SchemeData& data, SchemeSettings& settings, SchemeLineSettings& lines,
                         TZDataItemingBar* itemSettings, const char* exportName) {
  // Copied because ElemIds is emptied and refilled with only those candidates that can be opened
  // and have a name, which keeps it in step with the other tables.
  const OdArray<OdDbObjectId> candidates = data.ElemIds;
  data.ElemIds.clear();
  // Declared after the data it refers to is set up, so the tables are emptied on each return
  // below. The caller gets back ElemIds and the filters, but no counts, names or ticks.
  Tables tables{data};
  TZConcreteLayer manager;
  for (const OdDbObjectId& id : candidates) {
    PvReoDbObjectPointer<YlRcFormwork> element(id, OdDb::kForRead);
    if (element.openStatus() != eOk || !element.object()->getName()) continue;
    char16_t* name = CopyOf(element.object()->getName());
    // Left out before anything is appended, so no table gets an entry the others lack.
    if (!name) continue;
    data.ElemCounts.append(element.object()->count());
    data.ElemNames.append(name);
    data.ElemWorkOut.append(element.object()->workOut() ? 1 : 0);
    data.ElemIds.append(id);
  }
  // Copies from before the dialog, which edits the tables in place; without them a change couldn't
  // be told afterwards.
  const OdArray<double> countsBefore = data.ElemCounts;
  const OdArray<int32_t> flagsBefore = data.ElemWorkOut;
  // Each layer name arrives as a copy of its own in LayerNames.
  bool listed = false;
  if (manager.GetKeyWordLayers) {
    // The collecting callback is given no list of its own, so it finds it through this shared
    // target. It is reset straight after the call so that it doesn't point at a list that is gone.
    KeyWordLayerNameTarget() = &data.LayerNames;
    listed = manager.GetKeyWordLayers(&CollectKeyWordLayerName, kBarKeyWord) != 0;
    KeyWordLayerNameTarget() = nullptr;
  }
  // Every layer starts out ticked.
  data.LayerSel.resize(data.LayerNames.size(), 1);
  // Without a layer list the dialog isn't shown; 0 reads as not accepted, and Scheme_cmd stops.
  if (!listed) return 0;

  int32_t result = 0;
  HMODULE library = LoadLibraryW(kDialogLibrary);
  if (!library) {
    CallMsgBoxByIdWithName(5640, kErrorIcon, kDialogLibrary);
    return 0;
  }
  // If the export isn't found, result stays 0, as if the user had cancelled.
  if (const auto show = reinterpret_cast<ShowDialog>(GetProcAddress(library, exportName)))
    result = show(&data, &settings, &lines, itemSettings);
  FreeLibrary(library);
  if (result != 1) return result;

  if (data.SelElem)
    for (unsigned i = 0; i < data.ElemIds.size(); ++i) {
      // The dialog could have resized the tables, so each index is checked against both the old
      // and the new one.
      const bool counted = i < data.ElemCounts.size() && i < countsBefore.size();
      // Differences under 0.001 are taken as rounding, and a count must stay positive: 2 to 3 is
      // written, 2 to 2.0005 or to 0 is not.
      const bool countChanged = counted && std::fabs(data.ElemCounts[i] - countsBefore[i]) >= kCountStep &&
                                data.ElemCounts[i] > 0.0;
      const bool flagChanged = i < data.ElemWorkOut.size() && i < flagsBefore.size() &&
                               data.ElemWorkOut[i] != flagsBefore[i];
      if (!countChanged && !flagChanged) continue;
      // Opened for writing only once a change is known, so untouched elements aren't modified.
      PvReoDbObjectPointer<YlRcFormwork> element(data.ElemIds[i], OdDb::kForWrite);
      if (element.openStatus() != eOk) continue;
      if (countChanged) element.object()->setCount(data.ElemCounts[i]);
      if (flagChanged) element.object()->setWorkOut(data.ElemWorkOut[i] != 0);
    }
  // Emptied even when SelElem is off, so a filter from earlier can't linger.
  settings.ElemFilter.clear();
  if (data.SelElem)
    for (unsigned i = 0; i < data.ElemWorkOut.size() && i < data.ElemIds.size(); ++i)
      if (data.ElemWorkOut[i] != 0) settings.ElemFilter.append(data.ElemIds[i]);
  settings.LayerFilter.clear();
  if (data.SelLayer)
    for (unsigned i = 0; i < data.LayerSel.size() && i < data.LayerNames.size(); ++i) {
      if (data.LayerSel[i] == 0) continue;
      // The filter holds layer ids, so each ticked name is turned into its layer here; names that
      // give no valid id are dropped.
      const OdDbObjectId layer = manager.makeConcreteLayer(data.LayerNames[i], kBarKeyWord, 0, nullptr);
      if (layer.isValid()) settings.LayerFilter.append(layer);
    }
  return result;
}

void EditSummary(const OdArray<OdDbObjectId>* schemes) {
  if (!schemes || schemes->isEmpty()) return;
  // Called by name from the edit plug-in: nothing may be thrown across it.
  try {
    SchemeData data;
    SchemeSettings settings;
    SchemeLineSettings lines;
    TZDataItemingBar items;
    uint32_t itemFlags = 0;
    TZConcreteLayer manager;
    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (!library) {
      CallMsgBoxByIdWithName(5640, kErrorIcon, kDialogLibrary);
      return;
    }
    const auto show = reinterpret_cast<ShowEditDialog>(GetProcAddress(library, "showDlgForEdit"));
    if (!show) {
      CallMsgBoxByIdWithName(5930, kErrorIcon, kDialogLibrary);
      FreeLibrary(library);
      return;
    }
    // After the first scheme the flags mark only what a later one holds otherwise.
    bool first = true;
    for (const OdDbObjectId& id : *schemes) {
      PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
      if (scheme.openStatus() != eOk) continue;
      scheme.object()->getSchParams(&settings);
      scheme.object()->getSchObliqueParams(&lines);
      // The flags go in and come back through this local, so that differences found in one scheme
      // carry over to the next.
      OdUInt32 varies = itemFlags;
      scheme.object()->getDescParams(&items, varies);
      itemFlags = varies;
      // The first scheme is held against mere defaults, so what it reports as different says
      // nothing about the schemes themselves.
      if (first) settings.DiffFlags = lines.DiffFlags = itemFlags = 0;
      first = false;
    }

    Tables tables{data};
    OdArray<OdDbObjectId> elements;
    bool notCollected = false;
    getAllForms(workingDocument(), &elements, &notCollected);
    // The stored filter counts only if the schemes agree on it and it isn't empty. Otherwise every
    // element is shown ticked.
    const bool elementFilter = !(settings.DiffFlags & SchemeSettings::kDiffElemFilter) && !settings.ElemFilter.isEmpty();
    for (const OdDbObjectId& id : elements) {
      PvReoDbObjectPointer<YlRcFormwork> element(id, OdDb::kForRead);
      if (element.openStatus() != eOk || !element.object()->getName()) continue;
      char16_t* name = CopyOf(element.object()->getName());
      if (!name) continue;
      data.ElemIds.append(id);
      data.ElemNames.append(name);
      data.ElemCounts.append(element.object()->count());
      data.ElemWorkOut.append(!elementFilter || settings.ElemFilter.contains(id) ? 1 : 0);
    }
    const bool layerFilter = !(settings.DiffFlags & SchemeSettings::kDiffLayerFilter) && !settings.LayerFilter.isEmpty();
    if (manager.GetKeyWordLayers) {
      KeyWordLayerNameTarget() = &data.LayerNames;
      manager.GetKeyWordLayers(&CollectKeyWordLayerName, kBarKeyWord);
      KeyWordLayerNameTarget() = nullptr;
    }
    // The filter holds ids while the dialog lists key words, so each filtered layer's name is
    // first traced back to its key word. If the second of three listed names matches, LayerSel
    // becomes 0, 1, 0.
    std::vector<std::u16string> filtered;
    if (layerFilter && manager.GetKeyWordUser)
      for (const OdDbObjectId& id : settings.LayerFilter) {
        PvReoDbObjectPointer<OdDbLayerTableRecord> layer(id, OdDb::kForRead);
        if (layer.openStatus() != eOk) continue;
        char16_t keyWord[kSchemeTextChars] = {};
        const OdString name = layer.object()->getName();
        if (manager.GetKeyWordUser(name.c_str(), kBarKeyWord, keyWord) && keyWord[0]) filtered.emplace_back(keyWord);
      }
    for (char16_t* keyWord : data.LayerNames) {
      bool selected = !layerFilter;
      for (const std::u16string& f : filtered)
        if (keyWord && win::compareCollatedNoCase(f.c_str(), keyWord) == 0) selected = true;
      data.LayerSel.append(selected ? 1 : 0);
    }

    // Both bits are raised before the dialog, so finding them cleared afterwards shows that the
    // dialog did it.
    settings.DiffFlags |= SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter;
    data.ViewWnd = static_cast<HWND>(sds_getviewhwnd());
    const int32_t result = show(&data, &settings, &lines, &items, &itemFlags);
    FreeLibrary(library);
    if (result != 1) return;

    // With either bit still set, neither filter is touched here and both go on to the schemes as
    // they stand in settings.
    if (!(settings.DiffFlags & (SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter))) {
      settings.ElemFilter.clear();
      if (elementFilter)
        for (unsigned i = 0; i < data.ElemIds.size() && i < data.ElemWorkOut.size(); ++i)
          if (data.ElemWorkOut[i] != 0) settings.ElemFilter.append(data.ElemIds[i]);
      settings.LayerFilter.clear();
      if (layerFilter)
        for (unsigned i = 0; i < data.LayerNames.size() && i < data.LayerSel.size(); ++i) {
          if (data.LayerSel[i] == 0) continue;
          const OdDbObjectId layer = manager.makeConcreteLayer(data.LayerNames[i], kBarKeyWord, 0, nullptr);
          if (layer.isValid()) settings.LayerFilter.append(layer);
        }
    }
    // Schemes that can't be opened for writing are passed over. The difference flags travel along,
    // inside settings and lines and, for the items, as itemFlags.
    for (const OdDbObjectId& id : *schemes) {
      PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
      if (scheme.openStatus() != eOk) continue;
      scheme.object()->setSchParams(&settings);
      scheme.object()->setSchObliqueParams(&lines);
      scheme.object()->setDescParams(&items, itemFlags);
    }
  } catch (...) {
  }
}
