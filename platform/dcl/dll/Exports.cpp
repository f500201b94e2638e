// The dlg_* functions. Each runs in the library's module state, converts its texts to the ANSI code page
// (a text the code page cannot hold fails the call) and never lets an exception out.
#include "Tilework.h"

#include <exception>

#include "AuditLevelProcessor.h"
#include "DclText.h"
#include "Errors.h"
#include "HostBinding.h"
#include "Main.h"
#include "ui/afx.h"

#define DCL_ENTER AFX_MANAGE_STATE(AfxGetStaticModuleState())

namespace {

// The tile of a dialog handle and key; null when either is unknown or the key cannot be converted.
ScreenObject* tileOf(int32_t* handle, const char16_t* key)
{
    std::string k;
    if (!dcl::toAnsi(key, k)) return nullptr;
    return dclMain().FindTile(handle, k);
}

// A tile exists only in a dialog the builder made, and the tiles' operations come with the controls:
// until then every tile export answers as for a missing tile.
int32_t tileOperation(int32_t* handle, const char16_t* key)
{
    (void)tileOf(handle, key);
    return DCL_ERROR;
}

// The list or image in progress; with no tiles there is none.
int32_t inProgress(ScreenObject* tile)
{
    (void)tile;
    return DCL_ERROR;
}

// Runs an export's work; any exception becomes -5001.
template <typename F>
int32_t guarded(F&& work)
{
    try {
        return work();
    } catch (...) {
        return DCL_ERROR;
    }
}

// A new dialog up to the build of its screen objects, which the controls provide; until then the
// definition is found (and copied where the definition runs already) and the build step fails.
int32_t newDialog(const char16_t* name, int32_t fileNumber, bool positioned)
{
    std::string n;
    if (!dcl::toAnsi(name, n)) return DCL_ERROR;
    Main& state = dclMain();
    Tree* definition = state.m_parser.FindDialog(n, fileNumber);
    if (!definition) return DCL_ERROR;
    state.TreeForNewDialog(definition, fileNumber, !positioned);
    return DCL_ERROR;
}

}  // namespace

extern "C" {

TILEWORK_API int32_t dlg_Initialize() { return DCL_OK; }
TILEWORK_API int32_t dlg_LispCompare() __attribute__((alias("dlg_Initialize")));
TILEWORK_API int32_t dlg_Uninitialize() __attribute__((alias("dlg_Initialize")));

TILEWORK_API int32_t dlg_init_dialog(const char* baseFile, int32_t logSwitch, const char* logPath)
{
    DCL_ENTER;
    return guarded([&] {
        Main& state = dclMain();
        state.m_parser.Initialise(baseFile ? baseFile : "", logSwitch, logPath ? logPath : "");
        const int32_t result = state.m_defaults.Build();
        using GetMainWindow = int32_t (*)(void**);
        if (auto getMain = reinterpret_cast<GetMainWindow>(dclhost::programFunction("sds_getmainhwnd"))) {
            void* window = nullptr;
            getMain(&window);
            state.m_hostWindow = static_cast<HWND>(window);
        }
        return result;
    });
}

TILEWORK_API int32_t dlg_load_dialog(const char16_t* fileName, int32_t* fileNumber)
{
    DCL_ENTER;
    return guarded([&] {
        std::string name;
        if (!dcl::toAnsi(fileName, name)) return DCL_ERROR;
        return dclMain().m_parser.Load(name, fileNumber);
    });
}

TILEWORK_API int32_t dlg_unload_dialog(int32_t fileNumber)
{
    DCL_ENTER;
    return guarded([&] { return dclMain().m_parser.Unload(fileNumber); });
}

TILEWORK_API int32_t dlg_new_dialog(const char16_t* name, int32_t fileNumber, DclCallback, int32_t** handle)
{
    DCL_ENTER;
    (void)handle;
    return guarded([&] { return newDialog(name, fileNumber, false); });
}

TILEWORK_API int32_t dlg_new_positioned_dialog(const char16_t* name, int32_t fileNumber, DclCallback, int32_t, int32_t,
                                               int32_t** handle)
{
    DCL_ENTER;
    (void)handle;
    return guarded([&] { return newDialog(name, fileNumber, true); });
}

TILEWORK_API int32_t dlg_start_dialog(int32_t* handle, int32_t*)
{
    DCL_ENTER;
    return guarded([&] {
        // A number that built no dialog: nothing runs and the status is not written.
        if (!handle || !dclMain().m_dialogTrees.count(std::to_string(*handle))) return DCL_OK;
        return DCL_ERROR;
    });
}

TILEWORK_API int32_t dlg_done_dialog(int32_t* handle, int32_t status)
{
    DCL_ENTER;
    return guarded([&] {
        if (!handle || !dclMain().m_dialogTrees.count(std::to_string(*handle))) return DCL_ERROR;
        AuditLevelProcessor::SetDialogStatus(status);
        return DCL_ERROR;
    });
}

TILEWORK_API int32_t dlg_done_positioned_dialog(int32_t* handle, int32_t status, int32_t* x, int32_t* y)
{
    DCL_ENTER;
    (void)x;
    (void)y;
    return guarded([&] {
        if (!handle || !dclMain().m_keyMaps.count(std::to_string(*handle))) return DCL_OK;
        return dlg_done_dialog(handle, status);
    });
}

TILEWORK_API int32_t dlg_term_dialog()
{
    DCL_ENTER;
    return guarded([&] {
        std::vector<int32_t> stack = dclMain().m_dialogStack;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            int32_t cell = *it;
            dlg_done_dialog(&cell, -1);
        }
        return DCL_OK;
    });
}

TILEWORK_API int32_t dlg_action_tile(int32_t* handle, const char16_t* key, DclCallback)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_client_data_tile(int32_t* handle, const char16_t* key, void*)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_dimensions_tile(int32_t* handle, const char16_t* key, int32_t*, int32_t*)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_mode_tile(int32_t* handle, const char16_t* key, int32_t)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_set_tile(int32_t* handle, const char16_t* key, const char16_t*)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_get_tile(int32_t* handle, const char16_t* key, char16_t*, int32_t length)
{
    DCL_ENTER;
    return guarded([&] {
        if (length < 2) return DCL_ERROR;
        return tileOperation(handle, key);
    });
}

TILEWORK_API int32_t dlg_get_attr(int32_t* handle, const char16_t* key, const char16_t*, char16_t*, int32_t length)
{
    DCL_ENTER;
    return guarded([&] {
        if (length <= 0) return DCL_ERROR;
        return tileOperation(handle, key);
    });
}

TILEWORK_API int32_t dlg_get_attr_string(void** tile, const char16_t*, char16_t*, int32_t length)
{
    DCL_ENTER;
    return guarded([&] {
        if (!tile || !*tile || length <= 0) return DCL_ERROR;
        return inProgress(static_cast<ScreenObject*>(*tile));
    });
}

TILEWORK_API int32_t dlg_get_key_string(void**, char16_t*, int32_t) { return DCL_ERROR; }

TILEWORK_API int32_t dlg_start_list(int32_t* handle, const char16_t* key, int32_t, int32_t)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_add_list(const char16_t*)
{
    DCL_ENTER;
    return guarded([&] { return inProgress(dclMain().m_listTile); });
}

TILEWORK_API int32_t dlg_end_list()
{
    DCL_ENTER;
    return guarded([&] { return inProgress(dclMain().m_listTile); });
}

TILEWORK_API int32_t dlg_get_list_string(int32_t* handle, const char16_t* key, char16_t*, int32_t length, int32_t)
{
    DCL_ENTER;
    return guarded([&] {
        if (length <= 0) return DCL_ERROR;
        return tileOperation(handle, key);
    });
}

TILEWORK_API int32_t dlg_start_image(int32_t* handle, const char16_t* key)
{
    DCL_ENTER;
    return guarded([&] { return tileOperation(handle, key); });
}

TILEWORK_API int32_t dlg_fill_image(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    DCL_ENTER;
    return guarded([&] { return inProgress(dclMain().m_imageTile); });
}

TILEWORK_API int32_t dlg_vector_image(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    DCL_ENTER;
    return guarded([&] { return inProgress(dclMain().m_imageTile); });
}

TILEWORK_API int32_t dlg_slide_image(int32_t, int32_t, int32_t, int32_t, const char16_t*)
{
    DCL_ENTER;
    return guarded([&] { return DCL_OK; });
}

TILEWORK_API int32_t dlg_end_image()
{
    DCL_ENTER;
    return guarded([&] { return inProgress(dclMain().m_imageTile); });
}

}  // extern "C"
