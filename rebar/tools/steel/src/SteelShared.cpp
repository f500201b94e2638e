/*
 * Supplies the plug-in's translated texts and its drawing layers. Texts come from PvReoODBC.dll,
 * looked up at run time, so a process without that module gets empty texts and untranslated
 * dialogs. Layers are found by name or created, with kProfileLayers giving the look and the text
 * number of the description.
 */
#include "SteelShared.h"

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/text.h"

const char16_t* const kLayerSections = u"CSPROFILY_REZY";
const char16_t* const kLayerViews = u"CSPROFILY_POHLEDY";
const char16_t* const kLayerHidden = u"CSPROFILY_SKRYTE";
const char16_t* const kLayerAxes = u"CSPROFILY_OSY";

namespace {

struct ProfileLayer {
    const char16_t* name;
    OdInt16 colour;
    OdDb::LineWeight weight;
    int32_t description;
    const char16_t* linetype;  // null: the layer keeps its default
};

const ProfileLayer kProfileLayers[] = {
    {kLayerSections, 4, OdDb::kLnWt050, 322, nullptr},
    {kLayerViews, 2, OdDb::kLnWt035, 321, nullptr},
    {kLayerHidden, 7, OdDb::kLnWt025, 323, u"dashed"},
    {kLayerAxes, 1, OdDb::kLnWt018, 320, u"dashdot"},
};

// Ignores case. The name must not be null, which the caller checks; a name outside the table gives
// null and the new layer keeps its defaults.
const ProfileLayer* findProfileLayer(const char16_t* name)
{
    for (const ProfileLayer& layer : kProfileLayers)
        if (win::compareNoCase(std::u16string_view(layer.name), std::u16string_view(name)) == 0) return &layer;
    return nullptr;
}

// Opens an object of the expected class; a record of another class is the kit's class error.
template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode)
{
    OdDbObjectPtr object = id.openObject(mode);
    // An object that cannot be opened is passed on as null for the callers to test, unlike a wrong
    // class, which throws.
    if (object.isNull()) return OdSmartPtr<T>();
    OdSmartPtr<T> typed = T::cast(object.get());
    if (typed.isNull()) throw OdError_NotThatKindOfClass(object->isA(), T::desc());
    return typed;
}

}  // namespace

// The pointer returned belongs to text and holds only while text lives unchanged. It points to an
// empty string when the module or its function is absent.
const char16_t* LoadSteelText(OdString& text, int32_t id)
{
    text = OdString();
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    if (!odbc) return text.c_str();
    auto load = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW");
    if (!load) return text.c_str();
    char16_t buffer[1024] = {};
    load(kSteelTextGroup, id, buffer, 1024, 0, 0, 0);
    // Ends the text whatever the call left in the last place.
    buffer[1023] = 0;
    text = OdString(buffer);
    return text.c_str();
}

void TranslateSteelDialog(HWND window, int32_t dialogId)
{
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    auto translate = odbc ? GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog") : nullptr;
    if (translate && window) translate(window, kSteelTextGroup, dialogId);
}

// A null id stands for missing arguments, an unreadable table or an unknown linetype alike.
OdDbObjectId FindLinetypeId(OdDbDatabase* database, const char16_t* name)
{
    if (!database || !name || !*name) return OdDbObjectId();
    OdDbLinetypeTablePtr table = openAs<OdDbLinetypeTable>(database->getLinetypeTableId(), OdDb::kForRead);
    if (table.isNull()) return OdDbObjectId();
    return table->getAt(OdString(name));
}

// A layer that already exists is returned untouched, so changes made to it in the drawing survive.
// Without a layer table the answer is layer zero.
OdDbObjectId GetOrCreateProfileLayer(OdDbDatabase* database, const char16_t* name)
{
    if (!database || !name || !*name) return OdDbObjectId();
    OdDbLayerTablePtr table = openAs<OdDbLayerTable>(database->getLayerTableId(), OdDb::kForRead);
    if (table.isNull()) return database->getLayerZeroId();
    const OdDbObjectId existing = table->getAt(OdString(name));
    if (!existing.isNull()) return existing;

    // The table is opened for reading and raised to writing only here, once a layer really has to
    // be added.
    table->upgradeOpen();
    OdDbLayerTableRecordPtr layer = NewLayerRecord(database, OdString(name));
    if (const ProfileLayer* profile = findProfileLayer(name)) {
        layer->setColorIndex(profile->colour);
        layer->setLineWeight(profile->weight);
        OdString description;
        layer->setDescription(OdString(LoadSteelText(description, profile->description)));
        if (profile->linetype) {
            const OdDbObjectId linetype = FindLinetypeId(database, profile->linetype);
            // A linetype the drawing does not have is skipped, and the layer is still created.
            if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
        }
    }
    return table->add(layer.get());
}
