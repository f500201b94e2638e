// The raster application's spine: its texts, the module-wide state, the request loop on sds_link, the
// table of LISP functions by function code and the numbered raster operations.
#pragma once

#include <cstdint>
#include <string>

#include "sds.h"

// Host result codes.
inline constexpr int32_t kRasterOk = 5100;
inline constexpr int32_t kRasterNone = 5000;
inline constexpr int32_t kRasterError = -5001;
inline constexpr int32_t kRasterCancel = -5002;
inline constexpr int32_t kRasterKeyword = -5005;

// The resource library both raster modules take their texts and templates from.
inline constexpr const char16_t* kRasterResourceLibrary = u"MirenRasterRes.dll";

// A library text by number, or `fallback` when the library or the number is missing.
std::u16string LibraryText(uint32_t id, const char16_t* fallback = u"");
// A host text of "RASTERUISTRINGS"; empty when the host has none.
std::u16string HostText(uint32_t id);
// A host variable of type short, or `fallback` when it cannot be read as one.
int ShortHostVariable(const char16_t* name, int fallback);

// The resource library: loaded by the request loop, freed at the quit request (null then).
void* RasterResources();
// Loads it when it is not loaded: by name as the loader searches, else from the module's language folder.
bool LoadRasterResources();
void FreeRasterResources();

// The image the image manager chose last for clipping (both words 0: none).
int64_t* SelectedImage();

// A drawing window exists: WNDLMDI not 0, or the host has a view window; else host text 116 is printed.
bool CheckDrawingWindow();

// One numbered raster operation with its argument (by code: an entity name, an attach record, an
// argument list or nothing): a host result code.
int32_t RunRasterOperation(int32_t code, void* argument);

// Number of rows of the LISP table; the row index is the function code.
inline constexpr int32_t kLispFunctionCount = 7;
// The names of the rows, in function-code order.
const char16_t* LispFunctionName(int32_t funcode);
// A call of the row with the call's arguments: the handler's result; a code outside the table fails the
// call (sds_fail) with -5001 and runs nothing.
int32_t DispatchLispCall(int32_t funcode, const sds_resbuf* args);
// What the host is told of a handler's result: 1 for 5100, else 3.
int32_t ReplyFor(int32_t result);

// The application's start: globals, then the request loop (never returns while the host drives it).
void RunRasterApplication();
