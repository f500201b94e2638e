// The element and layer filter the table commands run before the settings sheet: the named elements of
// model space and the user layers of the layer manager's element key word, chosen in the settings
// library's dialog. What the user changed of an element's count and work-out flag goes back into it.
#include <cmath>
#include <unordered_set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "ElemLayerTable.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "TableCommands.h"
#include "YlRcFormwork.h"
#include "win/module.h"

namespace {

// The layer manager hands the names to a plain callback: it appends to the list of the running call.
OdArray<OdString>* g_keyWords = nullptr;
// Names that arrive while no list is set, and null names, are dropped.
void appendKeyWord(const char16_t* name)
{
    if (g_keyWords && name) g_keyWords->append(OdString(name));
}

constexpr uint16_t kElementKeyWord = 2;

}  // namespace

// Works on parallel arrays: names, counts, flags and named share one index per element, as
// keyWords and keyWordFlags do per layer. The dialog edits these local arrays, so elementIds,
// layerIds and the drawing stay untouched until it has returned 1.
int32_t ChooseElementsAndLayers(OdArray<OdDbObjectId>& elementIds, OdArray<OdDbObjectId>& layerIds,
                                int32_t* includeOverwritten, OdArray<OdDbObjectId>& allElements, int32_t mode)
{
    TZConcreteLayer layers;
    // Cleared before the first return, so a call without a working drawing gives an empty list
    // rather than a stale one.
    allElements.clear();
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
    if (!db) return 2;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
    if (space.isNull()) return 2;

    OdArray<OdString> names;
    OdArray<double> counts;
    OdArray<int32_t> flags;
    OdArray<OdDbObjectId> named;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        YlRcFormworkPtr element = YlRcFormwork::cast(it->objectId().openObject(OdDb::kForRead));
        if (element.isNull()) continue;
        allElements.append(it->objectId());
        // An unnamed element is already in allElements but gets no entry in the parallel arrays,
        // so the dialog cannot offer it.
        if (!element->getName()) continue;
        names.append(OdString(element->getName()));
        counts.append(element->count());
        flags.append(element->workOut() ? 1 : 0);
        named.append(it->objectId());
    }
    space.release();

    OdArray<OdString> keyWords;
    if (layers.ReadUserLayer) layers.ReadUserLayer(kElementKeyWord);
    // Set only around the call below, because the callback has no other way to reach this list. A
    // nested call would overwrite the pointer.
    g_keyWords = &keyWords;
    const bool listed = layers.GetKeyWordLayers && layers.GetKeyWordLayers(&appendKeyWord, kElementKeyWord);
    g_keyWords = nullptr;
    if (!listed) return 2;
    OdArray<int32_t> keyWordFlags;
    // Every key word starts ticked. The flags are sized only now, when the list is complete, so
    // that both have the same length.
    keyWordFlags.resize(keyWords.size(), 1);

    uint8_t selectElements = 0, selectLayers = 0;
    if (mode == 2 && !elementIds.empty()) {
        selectElements = 1;
        std::unordered_set<const void*> given;
        for (const OdDbObjectId& id : elementIds) given.insert(id.stub());
        // The table's own elements replace the work-out flags as the preselection: flags 1, 0, 1
        // with only the second element given become 0, 1, 0.
        for (unsigned i = 0; i < named.size(); ++i) flags[i] = given.count(named[i].stub()) ? 1 : 0;
    }
    if (mode == 2 && !layerIds.empty()) {
        std::vector<OdString> chosen;
        for (const OdDbObjectId& id : layerIds) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForRead));
            if (layer.isNull() || layer->getName().isEmpty()) continue;
            char16_t keyWord[1024] = {};
            if (layers.GetKeyWordUser && layers.GetKeyWordUser(layer->getName().c_str(), kElementKeyWord, keyWord))
                chosen.emplace_back(keyWord);
        }
        selectLayers = 1;
        // From here only the key words of the given layers stay ticked, compared without regard to
        // case. If none of them matches, all are unticked.
        for (unsigned i = 0; i < keyWords.size(); ++i) {
            keyWordFlags[i] = 0;
            for (const OdString& c : chosen)
                if (keyWords[i].iCollate(c.c_str()) == 0) keyWordFlags[i] = 1;
        }
    }
    // Copied after the preselection, so that only what the user changes in the dialog counts as a
    // change and the preselection itself is never written to the elements.
    const OdArray<double> oldCounts = counts;
    const OdArray<int32_t> oldFlags = flags;

    HMODULE library = LoadLibraryW(kTableSettingsLibrary);
    const auto dialog = reinterpret_cast<ElemLayerTableFunction>(win::moduleSymbol(library, kElemLayerTableExport));
    if (!dialog) {
        if (library) FreeLibrary(library);
        return 2;
    }
    uint8_t over = includeOverwritten && *includeOverwritten ? 1 : 0;
    const int32_t result = dialog(&selectElements, &names, &counts, &flags, &selectLayers, &keyWords, &keyWordFlags,
                                  &over, mode);
    // The dialog pointer is invalid from here on; everything below uses only the arrays it filled.
    FreeLibrary(library);
    if (result != 1) return result;
    if (includeOverwritten) *includeOverwritten = over;

    if (selectElements) {
        // The dialog may have resized the arrays it was given, hence the bounds on each of them.
        for (unsigned i = 0; i < counts.size() && i < oldCounts.size() && i < named.size(); ++i) {
            // A count from 2 to 3 is written; 2 to 2.0005 is below the tolerance, and 2 to 0 is
            // ignored because a count must be positive.
            const bool countChanged = std::abs(counts[i] - oldCounts[i]) >= 0.001 && counts[i] > 0;
            const bool flagChanged = i < flags.size() && flags[i] != oldFlags[i];
            if (!countChanged && !flagChanged) continue;
            // Only a changed element is opened for writing; one that cannot be opened keeps its
            // values but can still be chosen below.
            PvReoDbObjectPointer<YlRcFormwork> element(named[i], OdDb::kForWrite);
            if (element.openStatus() != eOk) continue;
            if (countChanged) element.object()->setCount(counts[i]);
            if (flagChanged) {
                element.object()->setWorkOut(flags[i] != 0);
                if (mode == 4)
                    element.object()->setInclExport(flags[i] != 0);
                else
                    element.object()->setWorkOut(flags[i] != 0);
            }
        }
    }
    // The list comes back empty both when the element choice is off and when nothing is ticked;
    // the result is 1 either way.
    elementIds.clear();
    if (selectElements)
        for (unsigned i = 0; i < named.size() && i < flags.size(); ++i)
            if (flags[i]) elementIds.append(named[i]);
    layerIds.clear();
    if (selectLayers)
        for (unsigned i = 0; i < keyWords.size() && i < keyWordFlags.size(); ++i) {
            if (!keyWordFlags[i]) continue;
            // The dialog deals in key words, so each ticked one is turned back into a layer id
            // here; one that yields no valid id is left out.
            const OdDbObjectId layer = layers.makeConcreteLayer(keyWords[i].c_str(), kElementKeyWord, 0, nullptr);
            if (layer.isValid()) layerIds.append(layer);
        }
    return result;
}
