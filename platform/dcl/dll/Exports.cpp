// The dlg_* functions. Each runs in the library's module state, converts its texts to the ANSI code page
// (a text the code page cannot hold fails the call) and never lets an exception out.
#include "Tilework.h"

#include <exception>

#include "AuditLevelProcessor.h"
#include "DialogFunctions.h"
#include "DclText.h"
#include "Errors.h"
#include "HostBinding.h"
#include "Main.h"
#include "ui/afx.h"

// AFX_MANAGE_STATE declares a local object that puts the caller's module state back when the scope
// ends. It therefore has to stand in each export's own body, ahead of the work; inside a helper,
// the switch would be undone as soon as the helper returned.
#define DCL_ENTER AFX_MANAGE_STATE(AfxGetStaticModuleState())

namespace {

// Runs an export's work; any exception becomes -5001.
template <typename F>
int32_t guarded(F&& work)
{
    try {
        // Whatever the work answers goes back unchanged, so only a throw is turned into DCL_ERROR
        // here. Changes made before the throw are not rolled back.
        return work();
    } catch (...) {
        return DCL_ERROR;
    }
}

}  // namespace

extern "C" {

// Touches no library state, so it needs neither DCL_ENTER nor guarded.
TILEWORK_API int32_t dlg_Initialize() { return DCL_OK; }
// An alias is a second symbol for the same address and needs its target defined in this source
// file under exactly this string; extern "C" keeps the name unmangled. Work added to
// dlg_Initialize would also run under both alias names.
TILEWORK_API int32_t dlg_LispCompare() __attribute__((alias("dlg_Initialize")));
TILEWORK_API int32_t dlg_Uninitialize() __attribute__((alias("dlg_Initialize")));

TILEWORK_API int32_t dlg_init_dialog(const char* baseFile, int32_t logSwitch, const char* logPath)
{
    DCL_ENTER;
    return guarded([&] {
        Main& state = dclMain();
        // Null texts become empty strings, as a std::string may not be built from a null pointer.
        state.m_parser.Initialise(baseFile ? baseFile : "", logSwitch, logPath ? logPath : "");
        // The result is kept rather than returned at once, so the host window is still looked up
        // when the build of the default table fails.
        const int32_t result = state.m_defaults.Build();
        using GetMainWindow = int32_t (*)(void**);
        // The function is looked up by name at run time, so the library does not need it at link
        // time. If the host lacks it, m_hostWindow keeps its earlier value and the call's result
        // is unaffected.
        if (auto getMain = reinterpret_cast<GetMainWindow>(dclhost::programFunction("sds_getmainhwnd"))) {
            // Starts as null because the answer of getMain is not looked at: if it writes nothing,
            // the stored window is null and not an indeterminate value.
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
        // Converted before the parser is reached, so a name the code page cannot hold fails with
        // no file loaded and fileNumber not written.
        if (!dcl::toAnsi(fileName, name)) return DCL_ERROR;
        return dclMain().m_parser.Load(name, fileNumber);
    });
}

TILEWORK_API int32_t dlg_unload_dialog(int32_t fileNumber)
{
    DCL_ENTER;
    return dclfn::unload_dialog(fileNumber);
}

TILEWORK_API int32_t dlg_new_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback,
                                    int32_t** handle)
{
    DCL_ENTER;
    return dclfn::new_dialog(name, fileNumber, defaultCallback, handle);
}

TILEWORK_API int32_t dlg_new_positioned_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback,
                                               int32_t x, int32_t y, int32_t** handle)
{
    DCL_ENTER;
    return dclfn::new_positioned_dialog(name, fileNumber, defaultCallback, x, y, handle);
}

TILEWORK_API int32_t dlg_start_dialog(int32_t* handle, int32_t* status)
{
    DCL_ENTER;
    return dclfn::start_dialog(handle, status);
}

TILEWORK_API int32_t dlg_done_dialog(int32_t* handle, int32_t status)
{
    DCL_ENTER;
    return dclfn::done_dialog(handle, status);
}

TILEWORK_API int32_t dlg_done_positioned_dialog(int32_t* handle, int32_t status, int32_t* x, int32_t* y)
{
    DCL_ENTER;
    return dclfn::done_positioned_dialog(handle, status, x, y);
}

TILEWORK_API int32_t dlg_term_dialog()
{
    DCL_ENTER;
    return dclfn::term_dialog();
}

// The callback receives a packet that the engine frees, along with its tile handle and value, once
// the callback returns; a host that needs them later must copy them.
TILEWORK_API int32_t dlg_action_tile(int32_t* handle, const char16_t* key, DclCallback callback)
{
    DCL_ENTER;
    return dclfn::action_tile(handle, key, callback);
}

TILEWORK_API int32_t dlg_client_data_tile(int32_t* handle, const char16_t* key, void* data)
{
    DCL_ENTER;
    return dclfn::client_data_tile(handle, key, data);
}

TILEWORK_API int32_t dlg_dimensions_tile(int32_t* handle, const char16_t* key, int32_t* width, int32_t* height)
{
    DCL_ENTER;
    return dclfn::dimensions_tile(handle, key, width, height);
}

TILEWORK_API int32_t dlg_mode_tile(int32_t* handle, const char16_t* key, int32_t mode)
{
    DCL_ENTER;
    return dclfn::mode_tile(handle, key, mode);
}

TILEWORK_API int32_t dlg_set_tile(int32_t* handle, const char16_t* key, const char16_t* value)
{
    DCL_ENTER;
    return dclfn::set_tile(handle, key, value);
}

TILEWORK_API int32_t dlg_get_tile(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length)
{
    DCL_ENTER;
    return dclfn::get_tile(handle, key, buffer, length);
}

TILEWORK_API int32_t dlg_get_attr(int32_t* handle, const char16_t* key, const char16_t* attribute, char16_t* buffer,
                                  int32_t length)
{
    DCL_ENTER;
    return dclfn::get_attr(handle, key, attribute, buffer, length);
}

// Takes the tile handle from a callback packet instead of a dialog handle and key. That handle
// lives only as long as the packet, so the call belongs inside the callback.
TILEWORK_API int32_t dlg_get_attr_string(void** tile, const char16_t* attribute, char16_t* buffer, int32_t length)
{
    DCL_ENTER;
    return dclfn::get_attr_string(tile, attribute, buffer, length);
}

// The parameters are unnamed because nothing reads them; the buffer is left as it was.
TILEWORK_API int32_t dlg_get_key_string(void**, char16_t*, int32_t) { return DCL_ERROR; }

// Opens a sequence: this call names the dialog and tile, dlg_add_list and dlg_end_list take
// neither, so they depend on the list chosen here.
TILEWORK_API int32_t dlg_start_list(int32_t* handle, const char16_t* key, int32_t operation, int32_t index)
{
    DCL_ENTER;
    return dclfn::start_list(handle, key, operation, index);
}

TILEWORK_API int32_t dlg_add_list(const char16_t* item)
{
    DCL_ENTER;
    return dclfn::add_list(item);
}

TILEWORK_API int32_t dlg_end_list()
{
    DCL_ENTER;
    return dclfn::end_list();
}

TILEWORK_API int32_t dlg_get_list_string(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length,
                                         int32_t index)
{
    DCL_ENTER;
    return dclfn::get_list_string(handle, key, buffer, length, index);
}

// Works like the list sequence: the drawing calls and dlg_end_image carry no handle or key, so the
// image tile must be chosen here first.
TILEWORK_API int32_t dlg_start_image(int32_t* handle, const char16_t* key)
{
    DCL_ENTER;
    return dclfn::start_image(handle, key);
}

TILEWORK_API int32_t dlg_fill_image(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    DCL_ENTER;
    return dclfn::fill_image(x, y, width, height, colour);
}

TILEWORK_API int32_t dlg_vector_image(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    DCL_ENTER;
    return dclfn::vector_image(x1, y1, x2, y2, colour);
}

TILEWORK_API int32_t dlg_slide_image(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* slide)
{
    DCL_ENTER;
    return dclfn::slide_image(x, y, width, height, slide);
}

TILEWORK_API int32_t dlg_end_image()
{
    DCL_ENTER;
    return dclfn::end_image();
}

}  // extern "C"
