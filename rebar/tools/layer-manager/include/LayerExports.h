// The C interface of PvReoLayerManager.orx: the 44 functions every rebar module binds by name through
// TZConcreteLayer, and the module's entry points. Texts are UTF-16; a manager argument is an opened
// YlRcLayerManager; lists handed out are freed by the caller with the matching function. No exception
// leaves a function: a failure gives its failure answer.
#pragma once

#include <cstdint>

#include "YlRcLayerManager.h"
#include "win/types.h"

// Declares a flat C interface over the layer manager, in which some functions take an opened
// manager and others only a key word or a layer name. Key words are passed as numbers, and results
// come back as return values or through caller-supplied pointers. C linkage leaves parameter types
// out of the exported names, so a changed signature still binds by name but breaks the callers.
// The lists handed out are plain pointers that the caller must give back.
class OdDbDatabase;
class OdDbStub;

using LayerNameCallback = void (*)(const char16_t* layerName);

extern "C" {
// ---- layers of key words
PVREOLAYERMANAGER_API OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t colour,
                                                  const char16_t* linetype);
PVREOLAYERMANAGER_API uint8_t SetActKeyWord(uint16_t keyWord);
PVREOLAYERMANAGER_API const char16_t* ActGroup(YlRcLayerManager* manager, uint16_t keyWord);
// The buffer comes with its maximum here, unlike the text outputs of GetKeyWordUser, SelectLayer
// and GetParamsGroup.
PVREOLAYERMANAGER_API uint8_t GetGroupLayerName(uint16_t keyWord, char16_t* buffer, int32_t maximum, int32_t mode,
                                                uint8_t ask);
// No size is passed for output, so the caller must provide enough room for the name and its
// terminator.
PVREOLAYERMANAGER_API uint8_t GetKeyWordUser(const char16_t* layerName, uint16_t keyWord, char16_t* output);
// The callback receives the layer name alone, without a context pointer, so a caller that collects
// names must keep its list where a plain function can reach it.
PVREOLAYERMANAGER_API uint8_t GetKeyWordLayers(LayerNameCallback callback, uint16_t keyWord);
PVREOLAYERMANAGER_API int32_t CheckLockLayer(OdDbDatabase* database, OdDbObjectId* layerId, uint16_t unlock,
                                             int32_t* state);
PVREOLAYERMANAGER_API int32_t CheckNameLayer(HWND owner, const char16_t* name);
// Position comes before key word and both are int32_t, so swapped arguments compile without a
// warning.
PVREOLAYERMANAGER_API int32_t DeleteConcreteLayer(const char16_t* name, int32_t position, int32_t keyWord,
                                                  uint8_t mode);
PVREOLAYERMANAGER_API uint8_t SelectLayer(const char16_t* prompt, const char16_t* group, char16_t* layerName);
// ---- key-word and group dialogs and queries
PVREOLAYERMANAGER_API void SetConcreteLayer(void* unused);
PVREOLAYERMANAGER_API int32_t ParamsGroup(uint16_t keyWord, int32_t mode);
// Group and linetype are written to buffers whose sizes are not passed; the caller must make them
// large enough.
PVREOLAYERMANAGER_API uint8_t GetParamsGroup(uint16_t keyWord, char16_t* group, int32_t* colour, char16_t* linetype);
PVREOLAYERMANAGER_API const char16_t* FindGroupKeyWord(YlRcLayerManager* manager, uint16_t keyWord);
PVREOLAYERMANAGER_API const char16_t* FindNatPromptKeyWord(YlRcLayerManager* manager, uint16_t keyWord);
PVREOLAYERMANAGER_API uint16_t FindColorUser(YlRcLayerManager* manager, const char16_t* user, uint16_t keyWord);
PVREOLAYERMANAGER_API const char16_t* FindLtpNameUser(YlRcLayerManager* manager, const char16_t* user,
                                                      uint16_t keyWord);
PVREOLAYERMANAGER_API int32_t GetPosKeyWord(YlRcLayerManager* manager, const char16_t* natPrompt);
PVREOLAYERMANAGER_API uint8_t TestDuplGroup(YlRcLayerManager* manager, const char16_t* group);
// ---- users of key words
PVREOLAYERMANAGER_API uint8_t SetActualUser(uint16_t keyWord, uint16_t position);
// Position comes before key word here, the reverse of SetActualUser and AppendDataUser. Both are
// uint16_t, so the compiler does not notice a swap.
PVREOLAYERMANAGER_API int32_t DeleteUser(HWND owner, const char16_t* name, uint16_t position, uint16_t keyWord);
PVREOLAYERMANAGER_API TZdataBIN* DeleteDataUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t count);
PVREOLAYERMANAGER_API void AppendDataUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t position,
                                          const char16_t* name, uint16_t colour, const char16_t* linetype);
// The caller owns the list and gives it back to DeleteArrayUser.
PVREOLAYERMANAGER_API TZlistUser* ArrayUsers(YlRcLayerManager* manager, uint16_t keyWord);
PVREOLAYERMANAGER_API void DeleteArrayUser(TZlistUser* list);
// An item has the same type as the whole list, so the compiler cannot tell them apart; keep the
// pointer from ArrayUsers for DeleteArrayUser.
PVREOLAYERMANAGER_API const char16_t* GetUser(TZlistUser* item);
// Key word and colour are neighbours of the same type, so their order needs care.
PVREOLAYERMANAGER_API void SaveParamToActUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t colour,
                                              const char16_t* linetype);
// ---- key-word files and snapshots
PVREOLAYERMANAGER_API uint8_t OpenBDTFile(YlRcLayerManager* manager, const char16_t* keyWordFile,
                                          const char16_t* drawingFile);
// The last parameter has to stay although it is named unused: callers that bind by name pass three
// arguments.
PVREOLAYERMANAGER_API uint8_t SaveBDTFile(YlRcLayerManager* manager, const char16_t* path, const char16_t* unused);
// The snapshot returned is released with FreePrevBDT.
PVREOLAYERMANAGER_API TZdataBDT* SavePrevBDT(TZdataBDT* keyWords);
PVREOLAYERMANAGER_API void FreePrevBDT(TZdataBDT* keyWords);
PVREOLAYERMANAGER_API void SaveParamsKeyWord(YlRcLayerManager* manager, uint16_t keyWord, const char16_t* group);
// ---- linetypes
PVREOLAYERMANAGER_API TZArrayLtp* ArrayLtp(YlRcLayerManager* manager, const char16_t* file);
PVREOLAYERMANAGER_API void DeleteArrayLtp(TZArrayLtp* list);
PVREOLAYERMANAGER_API uint8_t LoadLtype(const char16_t* linetype, const char16_t* file);
PVREOLAYERMANAGER_API int16_t DeleteLtp(const char16_t* linetype);
// ---- conversion of layers
PVREOLAYERMANAGER_API TZDataCNV* ReadLayerTable(YlRcLayerManager* manager, uint16_t keyWord);
PVREOLAYERMANAGER_API void ReadUserLayer(uint16_t keyWord);
PVREOLAYERMANAGER_API const char16_t* GetItemCNV(TZDataCNV* record, int32_t item);
PVREOLAYERMANAGER_API void ModifyUserData(TZDataCNV* chain, const char16_t* natPrompt, const char16_t* user,
                                          const char16_t* target);
PVREOLAYERMANAGER_API void RenameUserLayer(YlRcLayerManager* manager, TZDataCNV* chain);
PVREOLAYERMANAGER_API void DeleteConvUser(TZDataCNV* chain);
PVREOLAYERMANAGER_API void CreateBLAYALT(YlRcLayerManager* manager, int32_t fromDrawing, int32_t keepFileUsers);
// ---- drawing settings
PVREOLAYERMANAGER_API uint16_t GetMEASUREMENT();

// ---- the module's document notifications
PVREOLAYERMANAGER_API int32_t PvReoLoadDwg();
// Like PvReoLoadDwg it has no document parameter, so the document meant has to be known some other
// way, such as by being the current one.
PVREOLAYERMANAGER_API int32_t PvReoUnloadDwg();
}
