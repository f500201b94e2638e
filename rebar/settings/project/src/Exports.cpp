// The nine exports of PvReoBase.dll (their types: BaseExports.h). No exception leaves the library.
#include "BaseApp.h"
#include "BaseExports.h"
#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "ParameterDialogs.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "SettingSheet.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"

// Lets callers outside the library edit the settings store and ask for unit and standard names.
// Dialog works on a copy of the store, shows the sheet again after a dialog of PvReoConcrete.dll,
// and hands the copy back after OK. The text functions go through groupText, which asks a
// PvReoODBC.dll that is already loaded. Functions that show a window switch to this module's state
// first, and a BaseResources object lives as long as their dialogs.
#define PVREOBASE_API extern "C" __attribute__((visibility("default")))

namespace {

HWND mainWindow()
{
    void* main = nullptr;
    sds_getmainhwnd(&main);
    // A host without a window of its own (run for a test) gives a handle no window answers to.
    return ::IsWindow(static_cast<HWND>(main)) ? static_cast<HWND>(main) : nullptr;
}

// Returns what tzODBCStringW answers. A null buffer, a capacity below 1, an unloaded library or an
// absent export gives 0 and leaves the buffer untouched. GetModuleHandleW takes no reference, so
// nothing is freed here.
intptr_t groupText(int32_t id, char16_t* buffer, int32_t capacity)
{
    if (!buffer || capacity < 1) return 0;
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    auto fn = odbc ? GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW") : nullptr;
    if (!fn) return 0;
    return fn(kBaseTextGroup, id, buffer, capacity, 0, nullptr, 0);
}

// Unit names start at id 20, so a factor whose index is 2 asks for text 22; PageCommon fills its
// unit lists from the same ids.
intptr_t unitText(double factor, char16_t* buffer, int32_t capacity, const TZDataStore* store)
{
    if (!store) return 0;
    return groupText(20 + UnitIndex(factor), buffer, capacity);
}

// The dialog of the rebar settings library that an end code of the sheet asks for.
void runConcreteDialog(int32_t code, TZDataStore& store)
{
    // The library must stay loaded until its dialog has returned. The dialog gets pointers into
    // the caller's store, so whatever it writes lands there directly.
    HMODULE library = LoadLibraryW(u"PvReoConcrete.dll");
    if (!library) return;
    TZDataConcrete& concrete = store.concrete;
    if (code == SettingSheet::kBarSettings) {
        if (auto fn = GetProcAs<ConcreteExport::Dialog1>(library, "Dialog1"))
            fn(&concrete.dataBar, concrete.getConcreteClass(), concrete.Standard);
    } else if (code == SettingSheet::kItemisingSettings) {
        if (auto fn = GetProcAs<ConcreteExport::SettingsBarAndNet>(library, "SettingsBarAndNet"))
            fn(&concrete.dataItemingBar, &concrete.dataItemingNet, concrete.SizeTextScale ? 1 : 0);
    }
    FreeLibrary(library);
}

// Returns 1 for OK, 2 for Cancel and -1 for any other end, such as a dialog that could not be
// created.
int32_t runNameDialog(TZDataDocumentation* record, HWND parent)
{
    BaseResources resources;
    NameParemetersOfProjectDlg dialog(record, CWnd::FromHandle(parent));
    const INT_PTR result = dialog.DoModal();
    return result == IDOK ? 1 : result == IDCANCEL ? 2 : -1;
}

}  // namespace

PVREOBASE_API void Dialog(int32_t mode, TZDataStore* result, const TZDataStore* initial)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        BaseResources resources;
        if (!resources.isLoaded()) return;
        TZDataStore working;
        if (initial) working.copyFrom(*initial);
        else ReadStoredDefaults(working);
        // 1 is IDOK: without an initial store no sheet is shown, and the defaults just read go on
        // to the result and are stored again.
        INT_PTR code = 1;
        {
            // The base plug-in copies the store it is given and the previous one back at the end: that must
            // be over before the result is written, which may be the drawing's own store.
            UnitsAndInputs installed(&working);
            if (initial) {
                SettingSheet sheet(&working, CWnd::FromHandle(mainWindow()), mode);
                // The same sheet object is shown again after a library dialog, so its pages, their
                // restore copies and the current tab carry over.
                for (;;) {
                    code = sheet.DoModal();
                    if (code < SettingSheet::kBarSettings) break;
                    runConcreteDialog(static_cast<int32_t>(code), working);
                    sheet.publishStore();
                }
            }
        }
        if (code != IDOK) return;
        if (result) result->copyFrom(working);
        WriteStoredDefaults(working);
    } catch (...) {
    }
}

PVREOBASE_API void DialogRCD()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BaseResources resources;
    if (!resources.isLoaded()) return;
    // The notice only: the reader that shows it goes on with the object.
    MessageBoxW(mainWindow(), CBaseApp::text(1004).c_str(), CBaseApp::text(1000).c_str(), MB_OK);
}

PVREOBASE_API intptr_t GetDrawUnits(char16_t* buffer, int32_t capacity, TZDataStore* store)
{
    return store ? unitText(store->common.Units, buffer, capacity, store) : 0;
}

PVREOBASE_API intptr_t GetTextUnits(char16_t* buffer, int32_t capacity, TZDataStore* store)
{
    return store ? unitText(store->common.TextUnits, buffer, capacity, store) : 0;
}

PVREOBASE_API intptr_t GetDimUnits(char16_t* buffer, int32_t capacity, TZDataStore* store)
{
    return store ? unitText(store->common.DimUnits, buffer, capacity, store) : 0;
}

PVREOBASE_API intptr_t GetConcStandard(char16_t* buffer, int32_t capacity, TZDataStore* store)
{
    // Standard 1 asks for text 81, the id that MobrelB uses for the second item of its code list.
    return store ? groupText(80 + store->concrete.Standard, buffer, capacity) : 0;
}

PVREOBASE_API double GetFromRol(int32_t index) { return UnitFactor(index); }

PVREOBASE_API int32_t NameParemetersDlg(TZDataDocumentation* record, HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!record) return -1;
    try {
        return runNameDialog(record, parent);
    } catch (...) {
        return -1;
    }
}

PVREOBASE_API int32_t NameParemetersDlgEx(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        TZDataDocumentation record;
        CallGetDocumentationSettings(record);
        const int32_t result = runNameDialog(&record, parent);
        // Only OK sends the edited record back; after Cancel the local copy is dropped.
        if (result == 1) CallSetDocumentationSettings(record);
        return result;
    } catch (...) {
        return -1;
    }
}

// A signature changed here but not in BaseExport, or the reverse, stops the build instead of
// failing in a caller at run time.
#define BASE_EXPORT_TYPE(name, type) static_assert(std::is_same_v<decltype(&::name), BaseExport::type>, #name);
#include <type_traits>
BASE_EXPORT_TYPE(Dialog, Dialog)
BASE_EXPORT_TYPE(DialogRCD, DialogRCD)
BASE_EXPORT_TYPE(GetDrawUnits, UnitText)
BASE_EXPORT_TYPE(GetTextUnits, UnitText)
BASE_EXPORT_TYPE(GetDimUnits, UnitText)
BASE_EXPORT_TYPE(GetConcStandard, UnitText)
BASE_EXPORT_TYPE(GetFromRol, GetFromRol)
BASE_EXPORT_TYPE(NameParemetersDlg, NameParemetersDlg)
BASE_EXPORT_TYPE(NameParemetersDlgEx, NameParemetersDlgEx)
