// The 17 exports of PvReoDescription.dll (their types: DescDialogExports.h).
#include <iterator>
#include <type_traits>

#include "AutoDescDialog.h"

#include "BarSelectDial.h"
#include "DescDialogExports.h"
#include "CallFunctions.h"
#include "DescDialogsFrame.h"
#include "DbTextFormat.h"
#include "DescEditDial.h"
#include "DescRowDial.h"
#include "ItemLessDialog.h"
#include "TZDataConcrete.h"
#include "ConcreteExports.h"
#include "win/module.h"
#include "LayerDialogs.h"
#include "MaskModifyDial.h"
#include "ModMaskDial.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

#define PVREODESCRIPTION_DLL_API extern "C" __attribute__((visibility("default")))

namespace {
constexpr int kQuestionTemplate = 142;

// The plain question of RowQuestion: OK and Cancel.
class CRowQuestion : public CDialog {
public:
    explicit CRowQuestion(CWnd* parent) : CDialog(kQuestionTemplate, parent) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PrepareDescDialog(*this, kQuestionTemplate, false);
        return TRUE;
    }
};

// OK and Cancel end a plain modal loop with 1 and 0; every other code shows the dialog again.
bool OkOrCancel(int32_t code, int32_t& result)
{
    if (code == IDOK) return result = 1, true;
    if (code == IDCANCEL || code == -1) return result = 0, true;
    return false;
}

}  // namespace

namespace {
constexpr int32_t kTextAnglePrompt = 5115, kTextNoMarks = 5613;
constexpr double kPi = 3.14159265358979323846;

// The angle asked in the drawing from the dialog's angle, which the user keeps by giving none; nothing
// when the angle input cannot be bound.
void PickAutoDescAngle(CAutoDescDialog& dialog)
{
    UnitsAndInputs units;
    units.bindInputFunctions();
    if (!units.TZgetAngle) return;
    const double current = win::toDouble(dialog.angleText().GetString()) / 180.0 * kPi;
    const std::u16string prompt = u"\n" + LoadDbText(kTextAnglePrompt);
    double angle = current;
    units.tzGetAngle(&angle, prompt.c_str(), nullptr, current);
    units.bindFormatFunctions();
    if (!units.FormatujDouble) return;
    char16_t text[64] = {};
    units.formatujDouble(text, angle * 180.0 / kPi, 3);
    text[std::size(text) - 1] = 0;
    dialog.setAngleText(text);
    dialog.keep();
}

// An export of the description plug-in for one call; a missing file or export is not reported.
template <class Fn, class... Args>
void CallDescPlugin(const char* name, Args... args)
{
    HMODULE plugin = LoadLibraryW(kDescPluginFile);
    if (!plugin) return;
    try {
        if (Fn fn = GetProcAs<Fn>(plugin, name)) fn(args...);
    } catch (...) {
        FreeLibrary(plugin);
        throw;
    }
    FreeLibrary(plugin);
}
}  // namespace

PVREODESCRIPTION_DLL_API uint8_t AutoDescDialog(HWND parent, AutoDescData* record, char16_t* mainLayer,
                                                char16_t* secondLayer, char16_t* thirdLayer, char16_t* fourthLayer,
                                                char16_t* fifthLayer)
{
    if (!record) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        CResourceTzr resources(kDescResourceFile);
        if (!DescResourcesLoaded(resources, parent)) return 0;
        CAutoDescDialog dialog(CWnd::FromHandle(parent), &resources, mainLayer, secondLayer, thirdLayer, fourthLayer,
                               fifthLayer, record);
        if (!dialog.isReady()) {
            CallMsgBoxEx(parent, u"Resource initialization error", kIconWarning);
            return 0;
        }
        return static_cast<uint8_t>(RunDescModalLoop(dialog, [&](int32_t code, int32_t& result) {
            if (dialog.aborted() || code == IDCANCEL || code == -1) return result = 0, true;
            switch (code) {
            case IDOK:
                dialog.writeBack(true);
                if (record->counts.marks != 0 || record->counts.marksOfKind6 != 0) return result = 1, true;
                ShowDbText(parent, kTextNoMarks, kIconWarning);
                break;
            case CAutoDescDialog::kPickAngle: PickAutoDescAngle(dialog); break;
            case CAutoDescDialog::kAddCuts: CallDescPlugin<AddEntitiesFunction>("AddEntities"); break;
            case CAutoDescDialog::kRemoveCuts:
                CallDescPlugin<RemoveEntitiesFunction>("RemoveEntities", static_cast<void*>(nullptr));
                break;
            case CAutoDescDialog::kShowCuts: CallDescPlugin<ShowEntitiesFunction>("ShowEntities"); break;
            default: break;
            }
            dialog.writeBack(false);
            return false;
        }));
    });
}

PVREODESCRIPTION_DLL_API int32_t BarSelectDialog(HWND parent, BarListItem** items, int32_t count, int32_t* chosen)
{
    if (!items || count < 1 || !chosen) return 0;
    return RunDescExport(int32_t{0}, [&]() -> int32_t {
        CResourceTzr resources(kDescResourceFile);
        if (!DescResourcesLoaded(resources, parent)) return -1;
        CBarSelectDial dialog(CWnd::FromHandle(parent), &resources, items, count);
        return RunDescModalLoop(dialog, [&](int32_t code, int32_t& result) {
            if (code == IDOK) *chosen = dialog.chosenIndex();
            return OkOrCancel(code, result);
        });
    });
}

PVREODESCRIPTION_DLL_API uint8_t DescContModDial(HWND parent, int32_t editable, FillMaskExchange* items, int32_t count)
{
    if (!items || count < 1) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        CResourceTzr resources(kDescResourceFile);
        if (!DescResourcesLoaded(resources, parent)) return 0;
        MaskModifyDial dialog(editable, items, count, CWnd::FromHandle(parent));
        return static_cast<uint8_t>(RunDescModalLoop(dialog, OkOrCancel));
    });
}

PVREODESCRIPTION_DLL_API uint8_t DescEditDialog(HWND parent, DescDialogData* record)
{
    if (!record) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        CResourceTzr resources(kDescResourceFile);
        if (!resources.isLoaded()) {
            ShowLoadError();
            return 0;
        }
        CDescEditDial dialog(CWnd::FromHandle(parent), record);
        return static_cast<uint8_t>(RunDescModalLoop(dialog, OkOrCancel));
    });
}
PVREODESCRIPTION_DLL_API uint8_t GetCurLayers()
{
    return RunDescExport(uint8_t{0}, []() -> uint8_t {
        auto* row = static_cast<CDescRowDial*>(DescDialogsOpen().row);
        return row && row->fillLayerNames() ? 1 : 0;
    });
}

PVREODESCRIPTION_DLL_API int32_t InvalidateWindow(HWND window)
{
    if (!window) return 0;
    return RunDescExport(int32_t{0}, [&]() -> int32_t { return ::InvalidateRect(window, nullptr, TRUE) ? 1 : 0; });
}

PVREODESCRIPTION_DLL_API uint8_t ItemLessDialog(HWND mainWindow, HWND viewWindow, DescDialogData* record)
{
    if (!record || DescDialogsOpen().itemLess) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        return OpenModelessDescDialog<CItemLessDialog>(DescDialogsOpen().itemLess, [&](CResourceTzr* resources) {
            return new CItemLessDialog(CWnd::FromHandle(mainWindow), viewWindow, resources, record);
        });
    });
}

PVREODESCRIPTION_DLL_API uint8_t ItemLessDialogEnd()
{
    return RunDescExport(uint8_t{0}, []() -> uint8_t { return EndItemLessDialog() ? 1 : 0; });
}

PVREODESCRIPTION_DLL_API int32_t LayerDialog(HWND parent, char16_t* mainLayer, char16_t* secondLayer,
                                             char16_t* thirdLayer, char16_t* fourthLayer, char16_t* fifthLayer,
                                             int32_t helpTopic)
{
    char16_t* const buffers[] = {mainLayer, secondLayer, thirdLayer, fourthLayer, fifthLayer};
    return RunLayerDialog(parent, buffers, helpTopic);
}

PVREODESCRIPTION_DLL_API uint8_t ModMaskDialog(HWND mainWindow, HWND viewWindow, DescDialogData* record)
{
    if (!record || DescDialogsOpen().mask) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        return OpenModelessDescDialog<ModMaskDial>(DescDialogsOpen().mask, [&](CResourceTzr* resources) {
            return new ModMaskDial(CWnd::FromHandle(mainWindow), viewWindow, resources, record);
        });
    });
}

PVREODESCRIPTION_DLL_API uint8_t ModMaskDialogEnd()
{
    return RunDescExport(uint8_t{0}, []() -> uint8_t { return EndModMaskDial() ? 1 : 0; });
}

PVREODESCRIPTION_DLL_API void OnModelessMaskButton()
{
    RunDescExport(0, []() {
        ModelessMaskButton();
        return 0;
    });
}
PVREODESCRIPTION_DLL_API void OnRowDescParams()
{
    RunDescExport(0, []() {
        auto* row = static_cast<CDescRowDial*>(DescDialogsOpen().row);
        HMODULE concrete = LoadLibraryW(u"PvReoConcrete.dll");
        if (!concrete) {
            ShowDescText(row ? row->GetSafeHwnd() : nullptr, kTextModuleMissing);
            return 0;
        }
        if (auto settings = GetProcAs<ConcreteExport::BarDrawDlgEx>(concrete, "BarDrawDlgEx")) {
            try {
                settings(1, row ? row->record().mainWindow : nullptr);
                if (row) {
                    row->readRowStyle();
                    row->apply();
                }
            } catch (...) {
            }
        }
        FreeLibrary(concrete);
        return 0;
    });
}

PVREODESCRIPTION_DLL_API uint8_t RowDescDialog(RowDescDialogData* record)
{
    if (!record || DescDialogsOpen().row) return 0;
    return RunDescExport(uint8_t{0}, [&]() -> uint8_t {
        return OpenModelessDescDialog<CDescRowDial>(DescDialogsOpen().row, [&](CResourceTzr* resources) {
            if (record->redescribe) {
                TZDataConcrete settings;
                CallGetConcreteSettings(settings);
                settings.dataBarDraw.BarRowStyle = record->descType;
                CallSetConcreteSettings(settings);
            }
            return new CDescRowDial(CWnd::FromHandle(record->viewWindow), resources, record);
        });
    });
}

PVREODESCRIPTION_DLL_API uint8_t RowDescDialogEnd()
{
    return RunDescExport(uint8_t{0}, []() -> uint8_t { return EndDescRowDial() ? 1 : 0; });
}

PVREODESCRIPTION_DLL_API int32_t RowQuestion(HWND parent)
{
    return RunDescExport(int32_t{-1}, [&]() -> int32_t {
        CResourceTzr resources(kDescResourceFile);
        if (!DescResourcesLoaded(resources, parent)) return -1;
        CRowQuestion dialog(CWnd::FromHandle(parent));
        return RunDescModalLoop(dialog, OkOrCancel);
    });
}

PVREODESCRIPTION_DLL_API void UpdateDialog()
{
    RunDescExport(0, []() {
        if (auto* row = static_cast<CDescRowDial*>(DescDialogsOpen().row)) row->refresh();
        return 0;
    });
}

// Each export has the type its callers bind.
#define DESC_DIALOG_EXPORT_TYPE(name) static_assert(std::is_same_v<decltype(&name), name##Function>, #name);
DESC_DIALOG_EXPORT_TYPE(AutoDescDialog)
DESC_DIALOG_EXPORT_TYPE(BarSelectDialog)
DESC_DIALOG_EXPORT_TYPE(DescContModDial)
DESC_DIALOG_EXPORT_TYPE(DescEditDialog)
DESC_DIALOG_EXPORT_TYPE(GetCurLayers)
DESC_DIALOG_EXPORT_TYPE(InvalidateWindow)
DESC_DIALOG_EXPORT_TYPE(ItemLessDialog)
DESC_DIALOG_EXPORT_TYPE(ItemLessDialogEnd)
DESC_DIALOG_EXPORT_TYPE(LayerDialog)
DESC_DIALOG_EXPORT_TYPE(ModMaskDialog)
DESC_DIALOG_EXPORT_TYPE(ModMaskDialogEnd)
DESC_DIALOG_EXPORT_TYPE(OnModelessMaskButton)
DESC_DIALOG_EXPORT_TYPE(OnRowDescParams)
DESC_DIALOG_EXPORT_TYPE(RowDescDialog)
DESC_DIALOG_EXPORT_TYPE(RowDescDialogEnd)
DESC_DIALOG_EXPORT_TYPE(RowQuestion)
DESC_DIALOG_EXPORT_TYPE(UpdateDialog)
