// The helpers of the layer dialogs: texts, colour names, paths in the settings folder, saving the layer
// standard under a new name.
#include <cstdlib>
#include <cstring>

#include "DbTextFormat.h"
#include "LayerDllApp.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "YlRcLayerManager.h"
#include "sds.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(CLayerDllApp, CWinApp)
END_MESSAGE_MAP()

namespace {
constexpr int32_t kTextFirstColour = 5705;
constexpr int32_t kColourNames = 7;
constexpr int32_t kTextStandardFilter = 49;
constexpr const char16_t* kRegistrySection = u"YlRcLayerManager";
// A stored width beyond this is not a width a list ever had.
constexpr uint32_t kWidestColumn = 4096;
}  // namespace

void TranslateLayerDialog(HWND dialog, UINT templateId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog, kLayerTextGroup, static_cast<int32_t>(templateId));
}

void ReadLayerWidths(const char16_t* key, const char16_t* const* names, int32_t* widths, int count)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kRegistrySection, key)) return;
    for (int i = 0; i < count && registry.GetTzDword; ++i) {
        uint32_t value = 0;
        if (registry.GetTzDword(names[i], &value) && value <= kWidestColumn) widths[i] = static_cast<int32_t>(value);
    }
    if (registry.CloseTzKey) registry.CloseTzKey();
}

void WriteLayerWidths(const char16_t* key, const char16_t* const* names, const int32_t* widths, int count)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kRegistrySection, key)) return;
    for (int i = 0; i < count && registry.SetTzDword; ++i) {
        const uint32_t value = static_cast<uint32_t>(widths[i]);
        registry.SetTzDword(names[i], &value);
    }
    if (registry.CloseTzKey) registry.CloseTzKey();
}

HICON& LayerDialogIcon()
{
    static HICON icon = nullptr;
    return icon;
}

std::u16string LoadLayerText(int32_t id)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    if (!odbc) return {};
    auto text = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW");
    if (!text) return {};
    char16_t buffer[1024] = {};
    text(kLayerTextGroup, id, buffer, 1024, 0, 0, 0);
    buffer[1023] = 0;
    return buffer;
}

std::u16string GetColorName(int32_t colour)
{
    if (colour >= 1 && colour <= kColourNames) return LoadDbText(kTextFirstColour + colour - 1);
    return win::utf8ToUtf16(std::to_string(colour));
}

uint16_t GetColorIndex(const char16_t* name)
{
    if (!name) return 0;
    const std::u16string text = name;
    for (int32_t i = 0; i < kColourNames; ++i) {
        const std::u16string colour = LoadDbText(kTextFirstColour + i);
        if (!colour.empty() && colour == text) return static_cast<uint16_t>(i + 1);
    }
    return static_cast<uint16_t>(std::strtol(win::utf16ToUtf8(text).c_str(), nullptr, 10));
}

bool MakeBinFilePath(const char* variable, const char16_t* file, char16_t* path)
{
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (!value || !*value || !path) return false;
    std::u16string result = win::utf8ToUtf16(value);
    for (char16_t& c : result)
        if (c == u'/') c = u'\\';
    if (result.back() != u'\\') result += u'\\';
    if (file) result += file;
    if (result.size() >= kLayerPathCapacity) return false;
    std::memcpy(path, result.c_str(), (result.size() + 1) * sizeof(char16_t));
    return true;
}

std::u16string ProposedStandardFile(const char16_t* fileBDT)
{
    const std::u16string name = win::toUpper(fileBDT ? fileBDT : u"");
    const bool keyWordFile = name.size() >= 3 && name.compare(name.size() - 3, 3, u"BDT") == 0;
    char16_t path[kLayerPathCapacity] = {};
    if (!MakeBinFilePath("TZRCBIN", keyWordFile ? name.c_str() : u"BLAYKEY.BDT", path)) return {};
    return path;
}

int32_t SaveStandardFileAs(const char16_t* fileBDT,
                           const std::function<void(const char16_t* name, const char16_t* path)>& save)
{
    const std::u16string proposed = ProposedStandardFile(fileBDT);
    if (proposed.empty()) return 0;
    void* main = nullptr;
    sds_getmainhwnd(&main);
    const std::u16string filter = LoadLayerText(kTextStandardFilter);
    CFileDialog dialog(FALSE, u"BDT", proposed.c_str(), 0, filter.c_str(), CWnd::FromHandle(static_cast<HWND>(main)));
    const int32_t result = static_cast<int32_t>(dialog.DoModal());
    if (result == IDOK) save(dialog.GetFileName().GetString(), dialog.GetPathName().GetString());
    return result;
}

int32_t SaveLayerStandardAs(YlRcLayerManager* manager)
{
    if (!manager) return 0;
    return SaveStandardFileAs(manager->FileBDT(), [manager](const char16_t* name, const char16_t* path) {
        TZConcreteLayer layers;
        if (layers.SaveBDTFile) layers.SaveBDTFile(manager, name, path);
    });
}

LayerResources::LayerResources()
{
    module = LoadLibraryW(kLayerResourceFile);
    if (!module) return;
    previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    LayerDialogIcon() = LoadIconW(module, MAKEINTRESOURCEW(kLayerDialogIconId));
}

LayerResources::~LayerResources()
{
    if (!module) return;
    AfxSetResourceHandle(previous);
    FreeLibrary(module);
}

int32_t RunParamsGroup(LayerUserCall& call, const LayerUserRunner& run, const LayerSaveAs& saveAs)
{
    const std::u16string group = call.group;
    const int32_t result = run(call);
    if (result == IDOK && call.group != group) saveAs();
    return result;
}

int32_t RunExtentGroup(LayerUserCall& call, bool userOnly, char16_t* buffer, int32_t length,
                       const LayerUserRunner& run, const LayerSaveAs& saveAs)
{
    if (call.chooseMode == 1 && buffer && buffer[0] && !userOnly) {
        // Only the lengths count: the leading characters are taken for the group unseen.
        const std::u16string name = buffer;
        if (name.size() < call.group.size()) return 0;
        call.preselectedUser = name.substr(call.group.size());
    }
    const std::u16string group = call.group;
    const int32_t result = run(call);
    if (result != IDOK) return result;
    if (buffer && length > 0) {
        const std::u16string name = userOnly ? call.chosenUser : call.group + call.chosenUser;
        const size_t count = std::min(name.size(), static_cast<size_t>(length - 1));
        std::memcpy(buffer, name.data(), count * sizeof(char16_t));
        buffer[count] = 0;
    }
    if (call.group != group) saveAs();
    return result;
}
