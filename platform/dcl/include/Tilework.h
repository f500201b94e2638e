// Tilework.dll: the DCL dialog engine the host's LISP and SDS layer drives through its dlg_* functions.
// Texts are UTF-16 (8-bit ANSI text for dlg_init_dialog); results are 5100 (done) or -5001 (failed).
#pragma once

#include <cstddef>
#include <cstdint>

#define TILEWORK_API __attribute__((visibility("default")))

// The record a tile's action hands to the host's callback; its layout is fixed, as hosts read it by offset.
// The engine frees the packet, its tile handle and its value after the callback returns.
struct DclCallbackPacket {
    int32_t* dialog;    // the dialog handle: the address of the dialog's cell
    void** tile;        // a tile handle made for this packet (dlg_get_attr_string reads it)
    char16_t* value;    // the tile's value, or null
    void* clientData;   // what dlg_client_data_tile stored
    int32_t reason;     // 1 selected/clicked/changed, 2 lost focus, 3 dragged, 4 double click, -1 end of scroll
    int32_t x;
    int32_t y;
    int32_t reserved;
};
static_assert(sizeof(DclCallbackPacket) == 48, "callback packet size");
static_assert(offsetof(DclCallbackPacket, dialog) == 0 && offsetof(DclCallbackPacket, tile) == 8 &&
                  offsetof(DclCallbackPacket, value) == 16 && offsetof(DclCallbackPacket, clientData) == 24 &&
                  offsetof(DclCallbackPacket, reason) == 32 && offsetof(DclCallbackPacket, x) == 36 &&
                  offsetof(DclCallbackPacket, y) == 40,
              "callback packet layout");
typedef void (*DclCallback)(struct DclCallbackPacket* packet);

extern "C" {
// One empty body under three names.
TILEWORK_API int32_t dlg_Initialize();
TILEWORK_API int32_t dlg_LispCompare();
TILEWORK_API int32_t dlg_Uninitialize();

TILEWORK_API int32_t dlg_init_dialog(const char* baseFile, int32_t logSwitch, const char* logPath);
TILEWORK_API int32_t dlg_load_dialog(const char16_t* fileName, int32_t* fileNumber);
TILEWORK_API int32_t dlg_unload_dialog(int32_t fileNumber);

TILEWORK_API int32_t dlg_new_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback,
                                    int32_t** handle);
TILEWORK_API int32_t dlg_new_positioned_dialog(const char16_t* name, int32_t fileNumber, DclCallback defaultCallback,
                                               int32_t x, int32_t y, int32_t** handle);
TILEWORK_API int32_t dlg_start_dialog(int32_t* handle, int32_t* status);
TILEWORK_API int32_t dlg_done_dialog(int32_t* handle, int32_t status);
TILEWORK_API int32_t dlg_done_positioned_dialog(int32_t* handle, int32_t status, int32_t* x, int32_t* y);
TILEWORK_API int32_t dlg_term_dialog();

TILEWORK_API int32_t dlg_action_tile(int32_t* handle, const char16_t* key, DclCallback callback);
TILEWORK_API int32_t dlg_client_data_tile(int32_t* handle, const char16_t* key, void* data);
TILEWORK_API int32_t dlg_dimensions_tile(int32_t* handle, const char16_t* key, int32_t* width, int32_t* height);
TILEWORK_API int32_t dlg_mode_tile(int32_t* handle, const char16_t* key, int32_t mode);
TILEWORK_API int32_t dlg_set_tile(int32_t* handle, const char16_t* key, const char16_t* value);
TILEWORK_API int32_t dlg_get_tile(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length);
TILEWORK_API int32_t dlg_get_attr(int32_t* handle, const char16_t* key, const char16_t* attribute, char16_t* buffer,
                                  int32_t length);
TILEWORK_API int32_t dlg_get_attr_string(void** tile, const char16_t* attribute, char16_t* buffer, int32_t length);
// Not supported: -5001 whatever it is given.
TILEWORK_API int32_t dlg_get_key_string(void** tile, char16_t* buffer, int32_t length);

TILEWORK_API int32_t dlg_start_list(int32_t* handle, const char16_t* key, int32_t operation, int32_t index);
TILEWORK_API int32_t dlg_add_list(const char16_t* item);
TILEWORK_API int32_t dlg_end_list();
TILEWORK_API int32_t dlg_get_list_string(int32_t* handle, const char16_t* key, char16_t* buffer, int32_t length,
                                         int32_t index);

TILEWORK_API int32_t dlg_start_image(int32_t* handle, const char16_t* key);
TILEWORK_API int32_t dlg_fill_image(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
TILEWORK_API int32_t dlg_vector_image(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
TILEWORK_API int32_t dlg_slide_image(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* slide);
TILEWORK_API int32_t dlg_end_image();
}
