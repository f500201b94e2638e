// The four table commands: the filter of elements and layers, the insertion object built from its answer,
// the settings sheet of PvReoBarTable.dll open while the table follows the cursor, then the regeneration.
#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "ElemLayerTable.h"
#include "InsertColumnTable.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvRegen.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "TableCommands.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int32_t kNoBarsText = 5551;
constexpr int32_t kErrorIcon = 16;

// The user cannot switch drawings while the modeless sheet works on this one.
void holdDocument()
{
    if (OvApDocManager* manager = ovDocManagerPtr()) manager->disableDocumentActivation();
}
void releaseDocument()
{
    if (OvApDocManager* manager = ovDocManagerPtr()) manager->enableDocumentActivation();
}

// The module of the outer product is wanted where it is installed; nothing here relies on it.
void loadOptionalModule()
{
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    try {
        OdRxModulePtr module = linker->loadModule(OdString(u"PvReoBarTableDrx"), true);
    } catch (const OdError&) {
    }
}

// One run of a table command of the kind; body and table, open for write, when an existing table is
// edited.
void RunTableCommand(int32_t kind, YlShBarTableBody* body, YlShTable* table)
{
    const bool edit = body != nullptr;
    loadOptionalModule();
    InsertColumnTable object(kind, edit ? 1 : 0);
    OdArray<OdDbObjectId> elements, layers, allElements;
    int32_t includeOverwritten = 1;
    OdDbObjectId bodyId, tableId;
    if (edit) {
        elements = body->getElementIds();
        layers = body->getLayerIds();
        includeOverwritten = body->getInclOverwritten() ? 1 : 0;
        bodyId = body->objectId();
        tableId = table ? table->objectId() : OdDbObjectId();
    }
    if (ChooseElementsAndLayers(elements, layers, &includeOverwritten, allElements, edit ? 2 : 0) != 1) return;

    OdArray<OdDbObjectId> items;
    OdArray<int32_t> numbers;
    if (kind == InsertColumnTable::kFreeLengthTable && !edit &&
        !CollectFreeLengthItems(elements.empty() ? allElements : elements, items, numbers))
        return;

    object.setElementIds(elements);
    object.setLayerIds(layers);
    object.setIncludeOverwritten(static_cast<int8_t>(includeOverwritten));
    object.setFormworkIds(allElements);
    if (kind == InsertColumnTable::kFreeLengthTable && !edit) {
        object.setItemIds(items);
        object.setItemNumbers(numbers);
    }
    if (edit)
        object.loadFromTable(bodyId, tableId);
    else
        object.prepareNewTable();

    holdDocument();
    HMODULE library = LoadLibraryW(kTableSettingsLibrary);
    if (!library) {
        releaseDocument();
        return;
    }
    const auto sheet =
        reinterpret_cast<InsertColumnTable::DialogCallback>(win::moduleSymbol(library, "ColumnBarTable"));
    if (sheet) {
        const int32_t opened = sheet(0, kind, &object, edit ? 1 : 0);
        object.setDialogCallback(sheet);
        if (opened == 1) object.placeTable();
        sheet(1, kind, &object, 0);
    }
    FreeLibrary(library);
    releaseDocument();
    if (kind == InsertColumnTable::kFreeLengthTable)
        ovRegen(nullptr);
    else
        ovRegenAll();
}

void NewTableCommand(int32_t kind)
{
    if (kind != InsertColumnTable::kFreeLengthTable && !HasBarDictionary()) {
        CallMsgBoxById(kNoBarsText, kErrorIcon);
        return;
    }
    RunTableCommand(kind, nullptr, nullptr);
}

}  // namespace

void BarTable_cmd() { NewTableCommand(InsertColumnTable::kColumnTable); }
void BarRowTable_cmd() { NewTableCommand(InsertColumnTable::kRowTable); }
void BarFreeLengthTable_cmd() { NewTableCommand(InsertColumnTable::kFreeLengthTable); }

void BarTableEdit_cmd()
{
    OdDbObjectIdArray selected;
    GetPickfirstOrPreviousIds(selected);
    OdDbObjectId candidate;
    if (selected.size() == 1) {
        candidate = selected[0];
    } else {
        sds_name picked;
        sds_point point;
        if (sds_entsel(u"Vyber tabulku:", picked, point) != RTNORM) return;
        if (ovdbGetObjectId(candidate, picked) != eOk) return;
    }
    PvReoDbObjectPointer<YlShTable> table(candidate, OdDb::kForWrite);
    if (table.openStatus() != eOk) return;
    const OdDbObjectId bodyId = table.object()->getTableBody();
    // The derived bodies first: the most derived class that opens decides the command.
    if (PvReoDbObjectPointer<YlShBarFreeLengthTableBody> body(bodyId, OdDb::kForWrite); body.openStatus() == eOk) {
        RunTableCommand(InsertColumnTable::kFreeLengthTable, body.object(), table.object());
        return;
    }
    if (PvReoDbObjectPointer<YlShBarRowTableBody> body(bodyId, OdDb::kForWrite); body.openStatus() == eOk) {
        RunTableCommand(InsertColumnTable::kRowTable, body.object(), table.object());
        return;
    }
    if (PvReoDbObjectPointer<YlShBarTableBody> body(bodyId, OdDb::kForWrite); body.openStatus() == eOk)
        RunTableCommand(InsertColumnTable::kColumnTable, body.object(), table.object());
}
