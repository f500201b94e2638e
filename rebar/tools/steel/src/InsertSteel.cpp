#include "InsertSteel.h"

#include <memory>
#include <string>

#include "YlSDlg.h"
#include "YlSDocument.h"
#include "sds.h"
#include "ui/afx.h"
#include "win/module.h"

namespace {
constexpr UINT kProfileDialog = 101;

// Restores the resource module and frees the library when the run ends, however it ends.
struct ResourceScope {
    HMODULE library;
    HINSTANCE previous;
    explicit ResourceScope(HMODULE module) : library(module), previous(AfxGetResourceHandle())
    {
        AfxSetResourceHandle(library);
    }
    ~ResourceScope()
    {
        AfxSetResourceHandle(previous);
        FreeLibrary(library);
    }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;
};
}  // namespace

HMODULE LoadResourceLibrary(HMODULE self, const char16_t* fileName)
{
    if (!self || !fileName) return nullptr;
    char16_t path[1024] = {};
    const DWORD n = GetModuleFileNameW(self, path, 1024);
    if (n == 0 || n >= 1024) return nullptr;
    std::u16string full(path, n);
    const size_t cut = full.find_last_of(u"\\/");
    full.resize(cut == std::u16string::npos ? 0 : cut + 1);
    return LoadLibraryW((full + fileName).c_str());
}

int32_t RunInsertPasses(YlSDocument& document, const std::function<bool(YlSDocument&)>& showDialog)
{
    int32_t result = 0;
    for (;;) {
        if (!showDialog(document)) break;
        const int32_t view = document.getCurrentViewNumber();
        do {
            result = view >= 1 && view <= 4 ? document.insertSideView() : document.insertCrossSection();
        } while (document.settings.repeatInsert && result == RTNORM);
        document.writeSettings();
        if (!document.settings.repeatDlg || result != RTNORM) break;
    }
    return result;
}

void RunInsertSteel(HMODULE self)
{
    HMODULE library = LoadResourceLibrary(self, u"PvReoSteel.tzr");
    if (!library) return;
    ResourceScope resources(library);
    try {
        // The document goes before the library it took its icons from.
        auto document = std::make_unique<YlSDocument>();
        std::u16string path;
        document->getDatabasePath(path);
        document->loadProfiles(path);
        document->readDrawingContext();
        document->readSettings();
        void* main = nullptr;
        sds_getmainhwnd(&main);
        // A host without a main window (a run without display) gets a dialog without owner.
        HWND window = static_cast<HWND>(main);
        CWnd* parent = window && IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
        RunInsertPasses(*document, [parent](YlSDocument& doc) {
            YlSDlg dialog(&doc, kProfileDialog, parent);
            return dialog.DoModal() == IDOK;
        });
    } catch (...) {
        // A missing configuration, a drawing object of the wrong class or a failed allocation below the
        // command must not leave the plug-in; the run ends as a cancelled one, nothing more is written.
    }
}
