// The layer manager plug-in lacking one export, for the binding's missing-export case: every other export
// the binding looks up, answering plainly. LACK_FIRST leaves out DeleteConcreteLayer, LACK_LAST leaves out
// ReadUserLayer. OWN_MAKE_CONCRETE_LAYER, OWN_KEY_WORD_USER and OWN_PARAMS_GROUP leave MakeConcreteLayer,
// GetKeyWordUser and ParamsGroup to another source of the module (the formwork tests' double, which
// answers as a test sets); OWN_LAYER_LISTS leaves the layer lists and the group queries to a source of
// the test's own.
#include <cstdint>
#include <string>

#include "TZConcreteLayer.h"

// The binding looks the exports up by plain name, hence C linkage. An export left out by a macro
// is then absent from the module, not merely inactive.
#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef LACK_FIRST
// Reports 1 whatever the arguments are and deletes nothing.
EXPORT int32_t DeleteConcreteLayer(const char16_t* name, int32_t user, int32_t group, uint8_t prefix)
{
    return 1;
}
#endif
// An empty initialiser gives the zero of the return type, here a null pointer; the functions below
// use the same form for numbers and flags.
EXPORT void* DeleteDataUser(YlRcLayerManager* manager, uint16_t group, uint16_t user)
{
    return {};
}
EXPORT void AppendDataUser(YlRcLayerManager* manager, uint16_t group, uint16_t position, const char16_t* name, uint16_t colour, const char16_t* linetype)
{

}
// Hands out no list, so DeleteArrayUser has nothing to free. The same holds for ArrayLtp with
// DeleteArrayLtp.
EXPORT void* ArrayUsers(YlRcLayerManager* manager, uint16_t keyWord)
{
    return {};
}
EXPORT void DeleteArrayUser(void* list)
{

}
// A fixed non-zero answer, so a forwarded call can be told from the unbound object's 0.
EXPORT int32_t DeleteUser(HWND owner, const char16_t* name, uint16_t user, uint16_t group)
{
    return 2;
}
EXPORT uint8_t SetActualUser(uint16_t group, uint16_t position)
{
    return {};
}
// Returns 0 and leaves layerName as it was, so a caller finds its own content there.
EXPORT uint8_t SelectLayer(const char16_t* prompt, const char16_t* prefix, char16_t* layerName)
{
    return {};
}
// Gives no copy, and FreePrevBDT accordingly does nothing with what it receives.
EXPORT void* SavePrevBDT(void* keyWordData)
{
    return {};
}
EXPORT void FreePrevBDT(void* copy)
{

}
EXPORT void SaveParamsKeyWord(YlRcLayerManager* manager, uint16_t keyWord, const char16_t* group)
{

}
EXPORT uint8_t OpenBDTFile(YlRcLayerManager* manager, const char16_t* path, const char16_t* secondPath)
{
    return {};
}
EXPORT uint8_t SaveBDTFile(YlRcLayerManager* manager, const char16_t* path, const char16_t* unused)
{
    return {};
}
#if !defined(OWN_PARAMS_GROUP) && !defined(OWN_LAYER_LISTS)
// Left out under either of two macros, since both hand this export to another source; defining it
// here as well would clash at link time. The 5 differs from the binding's fallback of 0.
EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value)
{
    return 5;
}
#endif
EXPORT uint8_t SetActKeyWord(uint16_t keyWord)
{
    return {};
}
#ifndef OWN_MAKE_CONCRETE_LAYER
// A marker that is not null. It may be compared or tested for null, but there is no object behind
// it to open.
EXPORT OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t colour, const char16_t* linetype)
{
    return reinterpret_cast<OdDbStub*>(0x77);
}
#endif
#ifndef OWN_LAYER_LISTS
// Returns 0 without calling the callback, so a caller gathers no layer names from it.
EXPORT uint8_t GetKeyWordLayers(TzLayerExport::LayerNameCallback callback, uint16_t keyWord)
{
    return {};
}
#endif
EXPORT void SetConcreteLayer(void* ignored)
{

}
#ifndef OWN_LAYER_LISTS
// None of the three outputs is written, in keeping with the 0 it returns; a caller must not read
// them as results.
EXPORT uint8_t GetParamsGroup(uint16_t group, char16_t* groupName, int32_t* colour, char16_t* linetype)
{
    return {};
}
#endif
EXPORT int16_t DeleteLtp(const char16_t* linetype)
{
    return {};
}
EXPORT uint16_t GetMEASUREMENT()
{
    return {};
}
EXPORT void* ArrayLtp(YlRcLayerManager* manager, const char16_t* name)
{
    return {};
}
EXPORT void DeleteArrayLtp(void* list)
{

}
EXPORT uint8_t LoadLtype(const char16_t* linetype, const char16_t* file)
{
    return {};
}
EXPORT const char16_t* FindGroupKeyWord(YlRcLayerManager* manager, uint16_t keyWord)
{
    return {};
}
// Points at a literal in this module: the caller must not free it, and it is valid only while the
// module stays loaded.
EXPORT const char16_t* ActGroup(YlRcLayerManager* manager, uint16_t group)
{
    return u"GROUP";
}
EXPORT const char16_t* FindLtpNameUser(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord)
{
    return {};
}
EXPORT uint16_t FindColorUser(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord)
{
    return {};
}
EXPORT const char16_t* GetUser(void* item)
{
    return {};
}
EXPORT int32_t GetPosKeyWord(YlRcLayerManager* manager, const char16_t* natPrompt)
{
    return {};
}
EXPORT uint8_t TestDuplGroup(YlRcLayerManager* manager, const char16_t* groupName)
{
    return {};
}
// A null list stands for no entries, and DeleteConvUser has nothing to release for it.
EXPORT void* ReadLayerTable(YlRcLayerManager* manager, uint16_t keyWord)
{
    return {};
}
EXPORT void DeleteConvUser(void* list)
{

}
EXPORT const char16_t* GetItemCNV(void* item, int32_t field)
{
    return {};
}
EXPORT void CreateBLAYALT(YlRcLayerManager* manager, int32_t drawingLayers, int32_t fileLayers)
{

}
EXPORT void ModifyUserData(void* list, const char16_t* natPrompt, const char16_t* user, const char16_t* target)
{

}
EXPORT void RenameUserLayer(YlRcLayerManager* manager, void* list)
{

}
EXPORT void SaveParamToActUser(YlRcLayerManager* manager, uint16_t group, uint16_t colour, const char16_t* linetype)
{

}
EXPORT const char16_t* FindNatPromptKeyWord(YlRcLayerManager* manager, uint16_t keyWord)
{
    return {};
}
// Returns 0 without touching wasLocked, so a caller that reads the flag afterwards sees the value
// it put there.
EXPORT int32_t CheckLockLayer(OdDbDatabase* database, OdDbObjectId* layerId, uint16_t unlock, int32_t* wasLocked)
{
    return {};
}
EXPORT int32_t CheckNameLayer(HWND owner, const char16_t* name)
{
    return {};
}
// Reports success but writes nothing to output, so the caller's buffer needs a valid text before
// the call.
EXPORT uint8_t GetGroupLayerName(uint16_t keyWord, char16_t* output, int32_t maxLength, int32_t nameType, uint8_t groupExtent)
{
    return 1;
}
#ifndef OWN_KEY_WORD_USER
// Returns 0 and leaves output unwritten; a test that needs a real answer defines OWN_KEY_WORD_USER
// and supplies its own.
EXPORT uint8_t GetKeyWordUser(const char16_t* name, uint16_t keyWord, char16_t* output)
{
    return {};
}
#endif
#ifndef LACK_LAST
// Does nothing when called; its presence is what counts, because without it the binding leaves the
// whole object unbound.
EXPORT void ReadUserLayer(uint16_t keyWord)
{

}
#endif
