// The small services of the formwork plug-in: layers of formwork objects, the start-up's companion
// modules and context menu, CMDECHO put back and the error sink.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "YlShShapeApi.h"
#include "win/types.h"

class YlRcEdUIContext;
class YlRcFormwork;
template <class T>
class OdSmartPtr;

// The layer of a formwork object through the layer manager, thawed, and unlocked (remembered in
// unlockedLayers) when it is locked. The id also when the layer record cannot be opened.
PVREOFORMWORK_API OdDbObjectId PrepareConcreteLayer(const char16_t* name, int code, int flag);
// A new plain layer; null when the table or the new record fails.
PVREOFORMWORK_API OdDbObjectId CreateLayer(const char16_t* name);
// 1 present (names compared without regard to case), 0 absent, -1 the layer table cannot be read.
PVREOFORMWORK_API int LayerExists(const char16_t* name);
// The user's yes (1) or no (0) to making the missing layer; -1 when the question cannot be asked.
PVREOFORMWORK_API int AskCreateLayer(const char16_t* name);
// The entities go onto the layer, made first when the user agrees: 1 done, 0 declined, -1 failure.
PVREOFORMWORK_API int SetEntitiesLayer(const OdArray<OdDbObjectId>& ids, const char16_t* name);
// Opens the formwork for write, unlocking its layer when it is locked (its id then in layerId; the caller
// locks it again). The open status.
PVREOFORMWORK_API int OpenFormworkForWrite(OdSmartPtr<YlRcFormwork>& formwork, const OdDbObjectId& id,
                                           OdDbObjectId& layerId);
// True when the entity's layer is locked, and when the entity or its layer does not open.
PVREOFORMWORK_API bool IsEntityLayerLocked(const OdDbObjectId& id);
// Locks every layer of unlockedLayers again (the list stays); its length.
PVREOFORMWORK_API int RelockLayers();
// The Windows colour (0x00BBGGRR) of a colour index; 0 for 0, 256 and anything outside 0..256.
PVREOFORMWORK_API uint32_t AciToRgb(int index);

// The plug-in's one context-menu handler, registered for YlTzEntity; UninstallContextMenu takes it from
// the host and deletes it.
PVREOFORMWORK_API void InstallContextMenu();
PVREOFORMWORK_API void UninstallContextMenu();
PVREOFORMWORK_API YlRcEdUIContext* ContextMenu();
PVREOFORMWORK_API bool LoadDoubleClickModule();
PVREOFORMWORK_API void UnloadDoubleClickModule();
PVREOFORMWORK_API void LoadLogModule();
// The menu-bitmap library while the plug-in holds it (null otherwise).
PVREOFORMWORK_API HMODULE& BitmapMenuLibrary();

// CMDECHO back to its saved value, when one is saved.
PVREOFORMWORK_API void RestoreCmdEcho();
// The sink of the internal failure texts: nothing is shown.
PVREOFORMWORK_API void ReportError(const char16_t* text);

extern "C" {
// The layer of a key-word code through the layer manager, the user's key word applied when asked; the
// result goes to *out as well, and is null after any failure.
PVREOFORMWORK_API OdDbObjectId* MakeLayerUniversal(OdDbObjectId* out, int16_t code, const char16_t* name,
                                                  uint8_t useKeyWord);
// The background colour (0x00BBGGRR) from BKGCOLOR, 1; a colour that cannot be read leaves *colour as the
// caller preset it.
PVREOFORMWORK_API int32_t GetAcadBackColorsRGB_Arx(int32_t* colour);
}
