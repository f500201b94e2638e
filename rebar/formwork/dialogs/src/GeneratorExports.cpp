// The generators of PvReoFormwork.dll: NGb runs the new-element dialog, leaving it for every pick and
// showing the same dialog object again; Gb the element generator and NGWall the wall sheet the same way;
// NGColumn the column sheet the same way.
#include <algorithm>
#include <memory>
#include <new>

#include "CColumnSheet.h"
#include "CGenerator.h"
#include "CNewGenerator.h"
#include "CSheetWall.h"
#include "CWallBar.h"
#include "CallFunctions.h"
#include "ColumnData.h"
#include "GeneratorFields.h"
#include "FormworkEdgeCallbacks.h"
#include "FormworkApp.h"
#include "FormworkExports.h"

using namespace FormworkDialogs;

namespace {

// Exports four dialog entry points that share one pattern: the dialog closes with a code when the
// drawing or another library is needed, the entry point does that work, and the loop shows the
// same object again with its state kept. NGb, Gb and NGWall edit a copy of the caller's data and
// write back from it, while NGColumn's picks go straight into the caller's record. Functions in
// app.common and app.formwork come from slots that are tested before use. A C++ exception that
// reaches an entry point becomes -1 and does not cross the DLL boundary.
constexpr int32_t kDepthPrompt = 5111;

using GetEntitiesFn = uint8_t (*)(FormworkElementData*);
using SelectionFn = void (*)();
using EntitiesFn = void (*)(int32_t*);
using LayerDlgFn = int32_t (*)(uint16_t, int32_t, int32_t);
using SetElementFn = int32_t (*)(HWND, int32_t);

// The pick or other library's dialog of an end code; false when NGb must end with -1.
bool performPick(CNewGenerator& dialog, int code)
{
    CFormworkApp& app = *FormworkApp();
    FormworkElementData& record = dialog.record;
    switch (code) {
    case CNewGenerator::kLayerParameters: {
        auto layerDlg = CModule::slotAs<LayerDlgFn>(app.common.LayerDlg);
        return layerDlg && layerDlg(1, 0, 1) != -1;
    }
    case CNewGenerator::kPickDepth: {
        dialog.units.tzInitGet(6, nullptr);
        dialog.units.tzGetDist(&record.depth, Text(kDepthPrompt, 100).c_str(), nullptr, record.depth);
        return true;
    }
    case CNewGenerator::kChooseEntities: {
        // The plug-in writes into a scratch copy, so the dialog's record stays as it was. Only
        // fromSolids is taken from it, which is the record's own value when the slot is empty.
        FormworkElementData scratch = record;
        auto getEntities = CModule::slotAs<GetEntitiesFn>(app.formwork.GetEntities);
        if (getEntities && getEntities(&scratch)) dialog.entitiesChosen = 1;
        dialog.solidChosen = scratch.fromSolids;
        return true;
    }
    case CNewGenerator::kShowEntities:
        if (auto showSelection = CModule::slotAs<SelectionFn>(app.formwork.ShowSelection)) showSelection();
        return true;
    case CNewGenerator::kAddEntities: {
        int32_t state[6] = {};
        if (auto append = CModule::slotAs<EntitiesFn>(app.formwork.AppendEntities)) append(state);
        // Adding can only switch the flag on; any other answer leaves an earlier choice standing.
        if (state[0] == 1) dialog.entitiesChosen = 1;
        return true;
    }
    case CNewGenerator::kRemoveEntities: {
        int32_t state[6] = {};
        if (auto remove = CModule::slotAs<EntitiesFn>(app.formwork.RemoveEntities)) remove(state);
        // Removing sets the flag either way. state starts at zero, so an empty slot clears it too.
        dialog.entitiesChosen = state[0] != 0 ? 1 : 0;
        return true;
    }
    case CNewGenerator::kCurrentElement: {
        MSetViewDll setView;
        // A library that cannot be bound ends NGb with -1, but an answer of -1 from SetElement
        // only brings the dialog back with the old name.
        if (!setView.bindAll()) return false;
        if (CModule::slotAs<SetElementFn>(setView.SetElement)(record.mainWindow, 0) == -1) return true;
        if (const char16_t* name = ActualElementName()) {
            dialog.formworkNameText = CString(name);
            // The record's field takes at most 49 characters and the terminator, so a longer name
            // is cut there while formworkNameText gets it whole.
            const size_t n = std::min<size_t>(std::char_traits<char16_t>::length(name), 49);
            std::copy_n(name, n, record.elementName);
            record.elementName[n] = 0;
        }
        return true;
    }
    default:
        return true;
    }
}

}  // namespace

FORMWORK_DLL_API int32_t NGb(FormworkElementData* caller)
{
    // Switches MFC to this DLL's module state, so dialogs find their resources here and not in the
    // host program. It has to come before other MFC calls, and the old state returns when the
    // function ends.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        CFormworkApp* app = FormworkApp();
        if (!caller || !app || !app->loadResources()) return -1;
        std::unique_ptr<CNewGenerator> dialog(new (std::nothrow) CNewGenerator(CWnd::FromHandle(caller->mainWindow)));
        if (!dialog) return -1;
        // From here on only the copy is edited, so cancelling and the -1 exits leave the caller's
        // record as it was.
        dialog->record = *caller;
        for (;;) {
            switch (const INT_PTR code = dialog->DoModal()) {
            case -1: return -1;
            case IDOK: *caller = dialog->record; return 1;
            case IDCANCEL: return 0;
            case CNewGenerator::kAcceptNoGenerator: *caller = dialog->record; return 2;
            case CNewGenerator::kAcceptDrawing: *caller = dialog->record; return 3;
            default:
                if (!performPick(*dialog, static_cast<int>(code))) return -1;
            }
        }
    } catch (...) {
        return -1;
    }
}

FORMWORK_DLL_API int32_t Gb(FormworkElementData* caller)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        CFormworkApp* app = FormworkApp();
        if (!caller || !app || !app->loadResources()) return -1;
        std::unique_ptr<CGenerator> dialog(new (std::nothrow) CGenerator(CWnd::FromHandle(caller->mainWindow)));
        if (!dialog) return -1;
        dialog->record = *caller;
        for (;;) {
            // A break leaves only this switch, so the loop shows the dialog again; Gb ends through
            // a return or an exception.
            switch (dialog->DoModal()) {
            case -1: return -1;
            case IDOK: *caller = dialog->record; return 1;
            case IDCANCEL: return 0;
            case CGenerator::kAcceptNoGenerator: *caller = dialog->record; return 2;
            case CGenerator::kAcceptDrawing: *caller = dialog->record; return 3;
            case CGenerator::kLayerParameters: {
                auto layerDlg = CModule::slotAs<LayerDlgFn>(app->common.LayerDlg);
                if (!layerDlg || layerDlg(1, 0, 1) == -1) return -1;
                break;
            }
            case CGenerator::kChooseEntities: {
                // The plug-in keeps the chosen entities itself; the caller sees the record they were chosen for.
                FormworkElementData scratch = dialog->record;
                *caller = dialog->record;
                // Success ends Gb with 4, distinct from the accepting codes 1 to 3. A refused
                // choice or an empty slot shows the dialog again.
                auto choose = CModule::slotAs<GetEntitiesFn>(app->formwork.GenGetEnts);
                if (choose && choose(&scratch)) {
                    dialog->entitiesChosen = 1;
                    return 4;
                }
                break;
            }
            case CGenerator::kPickPoints: {
                // What the pick writes into its scratch record is dropped.
                FormworkElementData scratch = dialog->record;
                auto pick = CModule::slotAs<GetEntitiesFn>(app->formwork.GetPoints);
                if (pick && pick(&scratch)) {
                    // Picked points take the place of chosen entities, so all four flags change
                    // together; otherwise pointsPicked and entitiesChosen could both be set.
                    dialog->pointsPicked = 1;
                    dialog->record.dialogState = 1;
                    dialog->record.hasTempEntities = 0;
                    dialog->entitiesChosen = 0;
                }
                break;
            }
            default:
                break;
            }
        }
    } catch (...) {
        return -1;
    }
}

namespace {

using ReadEdgeDataFn = int32_t (*)(int32_t, EdgeReadCallback);
using SetEdgeDataFn = int32_t (*)(int32_t, EdgeAnswerCallback);

// One pick in the drawing through the bar page's steel objects, its answer into the sheet's selections
// (the page shows them when next shown); nothing without that page, nothing changed when the pick fails.
void pickFromDrawing(CSheetWall& sheet, int code)
{
    CWallBar* page = sheet.barPage;
    if (!page) return;
    ShapeGroupSettings& selections = sheet.sheetData;
    if (code == CWallBar::kPickSteel) {
        char16_t grade[101] = {};
        int32_t index = -1;
        if (page->steel[0].getBarSteel(grade, &index)) selections.steelClass[page->entry] = index;
        return;
    }
    // The three diameter codes have to be consecutive, because the difference 0, 1 or 2 indexes
    // both steel and diameter. Other codes are turned away before they reach an array.
    const int kind = code - CWallBar::kPickDiameter;
    if (kind < 0 || kind > 2) return;
    int32_t diameter = -1, grade = -1;
    if (!page->steel[kind].findBarDiameter(page->steelClassText.GetString(), &diameter, &grade)) return;
    // grade stays at -1 when the search brings no class; the selected class is then kept, but the
    // diameter is still stored.
    if (grade != -1) selections.steelClass[page->entry] = grade;
    selections.diameter[kind] = diameter;
}

}  // namespace

FORMWORK_DLL_API int64_t NGWall(FormworkElementData* caller, WallBarData* wallBars, int32_t* counts)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        CFormworkApp* app = FormworkApp();
        if (!caller || !wallBars || !counts || !app || !app->loadResources()) return -1;
        std::unique_ptr<CSheetWall> sheet(new (std::nothrow) CSheetWall(CWnd::FromHandle(caller->mainWindow)));
        if (!sheet) return -1;
        sheet->element = *caller;
        sheet->wallBars = *wallBars;
        // counts carries two values in both directions: the number of edges first, then the bar
        // location option.
        sheet->edgeCount = counts[0];
        sheet->barLocationOption = counts[1];
        sheet->edges.reset(new (std::nothrow) CEdgeData);
        if (!sheet->edges) return -1;
        // The plug-in is handed only a number and a callback, so the sheet in use is made known
        // through this pointer. It has to be set, with edges allocated, before the first read.
        currentWallSheet = sheet.get();
        try {
            // Edges are read one by one until the plug-in answers 0, and an empty slot skips the
            // loop. An exception here is swallowed, so the sheet still opens with the edges read
            // so far.
            auto read = CModule::slotAs<ReadEdgeDataFn>(app->formwork.ReadEdgeData);
            for (int32_t i = 0; read && i < sheet->edgeCount; ++i)
                if (read(i, edgeReadCallback) == 0) break;
        } catch (...) {
            currentWallSheet = nullptr;
        }
        for (;;) {
            switch (const INT_PTR code = sheet->DoModal()) {
            case IDOK: {
                *caller = sheet->element;
                *wallBars = sheet->wallBars;
                counts[0] = sheet->edgeCount;
                counts[1] = sheet->barLocationOption;
                currentWallSheet = sheet.get();
                auto write = CModule::slotAs<SetEdgeDataFn>(app->formwork.SetEdgeData);
                // The caller's data are filled in before the edges are handed over. Result 2 needs
                // a nonzero answer; an empty slot or an answer of 0 returns 0, the code cancelling
                // gives too.
                if (!write || write(sheet->edges->count(), edgeAnswerCallback) == 0) return 0;
                currentWallSheet = nullptr;
                return 2;
            }
            case IDCANCEL: return 0;
            case -1: return -1;
            case 107:
            case 148:
            case 149:
            case 150: {
                auto layerDlg = CModule::slotAs<LayerDlgFn>(app->common.LayerDlg);
                if (!layerDlg || layerDlg(code == 107 ? 1 : 2, 0, 1) == -1) return -1;
                break;
            }
            case CWallShape::kCurrentElement:
                if (!sheet->shapePage || !sheet->shapePage->chooseElement(caller->mainWindow)) return -1;
                break;
            case 106:
            case 151:
            case 152:
            case 153: pickFromDrawing(*sheet, static_cast<int>(code)); break;
            default: break;
            }
        }
    } catch (...) {
        return -1;
    }
}

namespace {

// The column sheet's distance picks: the code's field and prompt.
struct ColumnDistancePick {
    int code;
    double ColumnData::*field;
    int32_t prompt;
};
// Ties each closing code to a member pointer, so one function serves all the fields: 1149 picks
// into ColWidth with prompt 5971. A code that has its own case in NGColumn must not appear here,
// since that case is taken first.
constexpr ColumnDistancePick kColumnDistances[] = {
    {1147, &ColumnData::ColDepth, 5970},   {1149, &ColumnData::ColWidth, 5971},
    {1151, &ColumnData::ColHeight, 5972},  {1153, &ColumnData::ColThick, 5973},
    {1158, &ColumnData::ColDepthA1, 5974}, {1160, &ColumnData::ColWidthB1, 5975},
};

// A distance picked in the drawing into the field; a cancelled or failed pick keeps it.
void pickColumnDistance(UnitsAndInputs& units, ColumnData& record, const ColumnDistancePick& pick)
{
    double value = record.*pick.field;
    // The stored value passes through rozmerProNacteni before it is offered, and the picked one
    // through rozmerProUlozeni before it is stored; neither call may be left out alone.
    units.rozmerProNacteni(&value, nullptr, -1, 0);
    double picked = value;
    if (units.tzGetDist(&picked, Text(pick.prompt, 100).c_str(), nullptr, value) != 5100) return;
    units.rozmerProUlozeni(nullptr, &picked);
    record.*pick.field = picked;
}

// The element choice of the view settings library, then the current element's name into the record.
void chooseColumnElement(ColumnData& record)
{
    MSetViewDll setView;
    // Unlike in NGb, a library that cannot be bound is no error here: the sheet comes back with
    // the old name.
    if (!setView.bindAll()) return;
    if (CModule::slotAs<SetElementFn>(setView.SetElement)(record.parentWindow, 0) == -1) return;
    if (const char16_t* name = CallGetActualElementName()) generator_fields::put(record.ElemName, name);
}

// The steel class of a bar picked in the drawing: the stirrups' from the stirrup tab, else the vertical
// bars'; nothing when the pick fails.
void pickColumnSteel(CColumnSheet& sheet, ColumnData& record)
{
    char16_t grade[101] = {};
    int32_t index = -1;
    // The tab reported as current decides which field is filled. Page 1 has to stay the
    // CColumnBinder and page 2 the CColumnVertPos, because static_cast does not check the type.
    if (sheet.currentPageIndex() == 1) {
        auto* binder = static_cast<CColumnBinder*>(sheet.pages.size() > 1 ? sheet.pages[1] : nullptr);
        if (binder && binder->mainSteel.getBarSteel(grade, &index)) generator_fields::put(record.BClass, grade);
        return;
    }
    auto* page = static_cast<CColumnVertPos*>(sheet.pages.size() > 2 ? sheet.pages[2] : nullptr);
    if (page && page->steel[0].getBarSteel(grade, &index)) generator_fields::put(record.VertClass, grade);
}

}  // namespace

FORMWORK_DLL_API int64_t NGColumn(int32_t, ColumnData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        CFormworkApp* app = FormworkApp();
        if (!record || !app) return -1;
        // Declared before the sheet, which is given its address, so that it is destroyed after it.
        UnitsAndInputs units;
        app->loadResources();
        // The sheet gets the caller's record itself, and the picks below write to it at once
        // without waiting for acceptance.
        std::unique_ptr<CColumnSheet> sheet(
            new (std::nothrow) CColumnSheet(record, &units, CWnd::FromHandle(record->parentWindow)));
        if (!sheet) return -1;
        INT_PTR code = -1;
        for (bool again = true; again;) {
            code = sheet->DoModal();
            switch (code) {
            case 1140: chooseColumnElement(*record); break;
            case 1142:
            case 1237:
            case 1239:
            case 1241: {
                auto layerDlg = CModule::slotAs<LayerDlgFn>(app->common.LayerDlg);
                if (layerDlg) layerDlg(code == 1142 ? 1 : 2, 0, 1);
                break;
            }
            case 1164: pickColumnSteel(*sheet, *record); break;
            default: {
                const auto* pick = std::find_if(std::begin(kColumnDistances), std::end(kColumnDistances),
                                                [&](const ColumnDistancePick& p) { return p.code == code; });
                // A code without a row in the table, IDOK, IDCANCEL and -1 among them, ends the
                // loop and becomes the return value.
                if (pick == std::end(kColumnDistances)) again = false;
                else pickColumnDistance(units, *record, *pick);
            }
            }
        }
        // The sheet is destroyed by hand so that it is gone before the resources are unloaded;
        // left to the unique_ptr, that would happen only on return.
        sheet.reset();
        app->unloadResources();
        return code;
    } catch (...) {
        return -1;
    }
}
