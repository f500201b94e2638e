// The work of the dlg_* functions, one function each under the export's name, in the engine's own code
// so that the controls' events (a button ending its dialog) and the tests reach it directly. The exports
// add the module state and turn every exception into -5001.
#pragma once

#include <cstdint>

#include "Tilework.h"

namespace dclfn {

// -5001 while a dialog of the file is on the dialog stack: its screen objects stay until it has ended.
int32_t unload_dialog(int32_t fileNumber);
int32_t new_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback, int32_t** handle);
int32_t new_positioned_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback, int32_t x,
                              int32_t y, int32_t** handle);
int32_t start_dialog(int32_t* handle, int32_t* status);
int32_t done_dialog(int32_t* handle, int32_t status);
int32_t done_positioned_dialog(int32_t* handle, int32_t status, int32_t* x, int32_t* y);
int32_t term_dialog();
int32_t action_tile(int32_t* handle, const char16_t* key, DclCallback callback);
int32_t client_data_tile(int32_t* handle, const char16_t* key, void* data);
int32_t dimensions_tile(int32_t* handle, const char16_t* key, int32_t* width, int32_t* height);
int32_t mode_tile(int32_t* handle, const char16_t* key, int32_t mode);
int32_t set_tile(int32_t* handle, const char16_t* key, const char16_t* value);
int32_t get_tile(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length);
int32_t get_attr(int32_t* handle, const char16_t* key, const char16_t* attribute, char16_t* buffer, int32_t length);
int32_t get_attr_string(void** tile, const char16_t* attribute, char16_t* buffer, int32_t length);
int32_t start_list(int32_t* handle, const char16_t* key, int32_t operation, int32_t index);
int32_t add_list(const char16_t* item);
int32_t end_list();
int32_t get_list_string(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length, int32_t index);
int32_t start_image(int32_t* handle, const char16_t* key);
int32_t fill_image(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
int32_t vector_image(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
int32_t slide_image(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* slide);
int32_t end_image();

// Runs a function's work; any exception becomes -5001.
template <typename F>
int32_t guarded(F&& work)
{
    try {
        return work();
    } catch (...) {
        return -5001;
    }
}

}  // namespace dclfn
