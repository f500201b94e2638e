/*
 * Binds the functions the scheme dialogs take from three other libraries, loads their resources
 * and icon, and gives the dialogs shared services: messages, texts, dialog preparation and the
 * filling of layer combos. InitInstance fills the function slots through bind and switches the
 * resource handle; ExitInstance undoes both. The application object registers itself in a
 * file-level pointer, through which BarDllApp() hands it to the dialogs.
 */
#include "BarDllApp.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "CallFunctions.h"
#include "TZConcreteLayer.h"
#include "win/module.h"

namespace {

// Set by the constructor and cleared by the destructor, so it is null whenever no application
// object exists.
CBarDllApp* g_app = nullptr;

// The layer names of one GetKeyWordLayers run; the callback has no argument of its own.
CComboBox* g_layerTarget = nullptr;
// A null name, or a call while FillLayerCombo has set no target, adds nothing.
void AddLayerName(const char16_t* name)
{
    if (name && g_layerTarget) g_layerTarget->AddString(name);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBarDllApp, CWinApp)
END_MESSAGE_MAP()

CBarDllApp::CBarDllApp() : CWinApp(SchemeDialogs::kAppName) { g_app = this; }

CBarDllApp::~CBarDllApp()
{
    // An item-extension dialog still open would outlive the library's code.
    if (CDialog* dialog = itemExtension) {
        // Cleared before the window is destroyed, so code that runs during the destruction no
        // longer finds the dialog here.
        itemExtension = nullptr;
        if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
        delete dialog;
    }
    if (g_app == this) g_app = nullptr;
}

CBarDllApp* BarDllApp() { return g_app; }

// Stops at the first failure after a message naming the file. The module handle and the slots
// filled so far stay set, so the caller has to release them with freeModules.
bool CBarDllApp::bind(HMODULE& module, const char16_t* file,
                      std::initializer_list<std::pair<const char*, void**>> names)
{
    module = LoadLibraryW(file);
    if (!module) {
        ShowMessage(SchemeDialogs::kModuleMissingText, SchemeDialogs::kErrorIcon, file);
        return false;
    }
    for (const auto& [name, slot] : names) {
        *slot = reinterpret_cast<void*>(GetProcAddress(module, name));
        if (!*slot) {
            ShowMessage(SchemeDialogs::kExportMissingText, SchemeDialogs::kErrorIcon, file);
            return false;
        }
    }
    return true;
}

BOOL CBarDllApp::InitInstance()
{
    using namespace SchemeDialogs;
    // The chain stops at the first library that fails, so the user gets one message and the later
    // libraries are not loaded.
    const bool bound = bind(common, kCommonFile, {{"FillComboAllDiameter", &FillComboAllDiameter},
                                                  {"DeleteComboLayer", &DeleteComboLayer}}) &&
                       bind(plugin, kPluginFile, {{"dragXline", &dragXline}, {"acadColorDlg", &acadColorDlg}}) &&
                       bind(concrete, kConcreteFile, {{"SelDescriptionMask", &SelDescriptionMask}});
    if (!bound) {
        // The exit hook does not run for a refused load.
        freeModules();
        return FALSE;
    }
    previousResources = AfxGetResourceHandle();
    resources = LoadLibraryW(kResourceFile);
    // A missing resource library does not refuse the load: the handle stays as it was and the icon
    // is looked up there.
    if (resources) AfxSetResourceHandle(resources);
    icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kLibraryIcon));
    return CWinApp::InitInstance();
}

// Copes with a partial bind: null handles are skipped, and a second call finds nothing to free.
// The slots are nulled because they would point into unloaded code.
void CBarDllApp::freeModules()
{
    for (HMODULE* module : {&common, &plugin, &concrete}) {
        if (*module) FreeLibrary(*module);
        *module = nullptr;
    }
    FillComboAllDiameter = DeleteComboLayer = dragXline = acadColorDlg = SelDescriptionMask = nullptr;
}

int CBarDllApp::ExitInstance()
{
    freeModules();
    if (resources) {
        // The old handle goes back before the library is freed, so the resource handle does not
        // name an unloaded module.
        AfxSetResourceHandle(previousResources);
        FreeLibrary(resources);
        resources = nullptr;
    }
    return CWinApp::ExitInstance();
}

// Adds to what the combo already holds; a caller that refills must empty it first. False means no
// layer function, an exception (reported here) or a source that answered 0.
bool CBarDllApp::FillLayerCombo(TZConcreteLayer& layers, CComboBox& combo, int32_t keyWord)
{
    if (!layers.GetKeyWordLayers) return false;
    g_layerTarget = &combo;
    bool reported = false;
    try {
        reported = layers.GetKeyWordLayers(AddLayerName, static_cast<uint16_t>(keyWord)) != 0;
    } catch (...) {
        g_layerTarget = nullptr;
        ShowMessage(SchemeDialogs::kLayerListFailedText, SchemeDialogs::kErrorIcon);
        return false;
    }
    g_layerTarget = nullptr;
    return reported;
}

void SchemeDialogs::PrepareDialog(CWnd& dialog, UINT templateId)
{
    using TranslateDialogFn = void (*)(HWND window, int32_t group, int32_t dialogId);
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = reinterpret_cast<TranslateDialogFn>(
                reinterpret_cast<void*>(GetProcAddress(odbc, "tzODBCDialog"))))
            translate(dialog.m_hWnd, 11, static_cast<int32_t>(templateId));
    if (CBarDllApp* app = BarDllApp(); app && app->icon) {
        dialog.SetIcon(app->icon, TRUE);
        dialog.SetIcon(app->icon, FALSE);
    }
}

std::u16string SchemeDialogs::LoadText(int32_t textId)
{
    // Zeroed and one character longer than the capacity passed on, so the text is terminated even
    // when it fills the buffer.
    char16_t buffer[kTextCapacity + 1] = {};
    CallTzODBCStringW(13, textId, buffer, kTextCapacity, 0, nullptr, 0);
    buffer[kTextCapacity] = u'\0';
    return buffer;
}

int CBarDllApp::ShowMessage(int32_t textId, int flags, const char16_t* fileName)
{
    constexpr int32_t kCapacity = SchemeDialogs::kTextCapacity;
    std::u16string text = SchemeDialogs::LoadText(textId);
    if (fileName) text += fileName;
    // Leaves room for the terminator within the capacity.
    if (text.size() >= static_cast<size_t>(kCapacity)) text.resize(kCapacity - 1);
    return CallMsgBox(text.c_str(), flags);
}
