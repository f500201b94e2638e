// Stand-in for the layer manager plug-in: every export the binding looks up, answering plainly.
// LACK_FIRST leaves out DeleteConcreteLayer, LACK_LAST leaves out ReadUserLayer; OWN_CHECK_LOCK_LAYER
// and OWN_MAKE_CONCRETE_LAYER leave CheckLockLayer and MakeConcreteLayer to another source of the module,
// OWN_KEY_WORD_LAYERS leaves GetKeyWordLayers, OWN_LAYER_STANDARD leaves SetActKeyWord and FindColorUser,
// OWN_KEY_WORD_USER leaves GetKeyWordUser.
#include <cstdint>
#include <string>

#include "TZConcreteLayer.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
void note(const std::u16string& s) { g_log += s + u";"; }
}  // namespace

EXPORT const char16_t* LayerDouble_Log() { return g_log.c_str(); }

#ifndef LACK_FIRST
EXPORT int32_t DeleteConcreteLayer(const char16_t* name, int32_t user, int32_t group, uint8_t prefix)
{
    note(u"DeleteConcreteLayer " + win::intToText(prefix)); return 1;
}
#endif
EXPORT void* DeleteDataUser(YlRcLayerManager* manager, uint16_t group, uint16_t user)
{
    return {};
}
EXPORT void AppendDataUser(YlRcLayerManager* manager, uint16_t group, uint16_t position, const char16_t* name, uint16_t colour, const char16_t* linetype)
{

}
EXPORT void* ArrayUsers(YlRcLayerManager* manager, uint16_t keyWord)
{
    return {};
}
EXPORT void DeleteArrayUser(void* list)
{

}
EXPORT int32_t DeleteUser(HWND owner, const char16_t* name, uint16_t user, uint16_t group)
{
    note(u"DeleteUser " + win::intToText(user) + u" " + win::intToText(group)); return 2;
}
EXPORT uint8_t SetActualUser(uint16_t group, uint16_t position)
{
    return {};
}
EXPORT uint8_t SelectLayer(const char16_t* prompt, const char16_t* prefix, char16_t* layerName)
{
    return {};
}
EXPORT void* SavePrevBDT(void* keyWordData)
{
    return {};
}
EXPORT void FreePrevBDT(void* copy)
{

}
EXPORT void SaveParamsKeyWord(YlRcLayerManager* manager, uint16_t keyWord, void* params)
{

}
EXPORT uint8_t OpenBDTFile(YlRcLayerManager* manager, const char16_t* path, const char16_t* secondPath)
{
    return {};
}
EXPORT int32_t SaveBDTFile(YlRcLayerManager* manager, const char16_t* path)
{
    return {};
}
EXPORT int32_t ParamsGroup(uint16_t keyWord, int32_t value)
{
    note(u"ParamsGroup " + win::intToText(keyWord) + u" " + win::intToText(value)); return 5;
}
#ifndef OWN_LAYER_STANDARD
EXPORT uint8_t SetActKeyWord(uint16_t keyWord)
{
    return {};
}
#endif
#ifndef OWN_MAKE_CONCRETE_LAYER
EXPORT OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t colour, const char16_t* linetype)
{
    note(u"MakeConcreteLayer " + std::u16string(name ? name : u"") + u" " + win::intToText(keyWord) + u" " + win::intToText(colour)); return reinterpret_cast<OdDbStub*>(0x77);
}
#endif
#ifndef OWN_KEY_WORD_LAYERS
EXPORT uint8_t GetKeyWordLayers(TzLayerExport::LayerNameCallback callback, int32_t keyWord)
{
    return {};
}
#endif
EXPORT void SetConcreteLayer(void* ignored)
{

}
EXPORT uint8_t GetParamsGroup(uint16_t group, void* ignored, uint32_t* colour, void* ignored2)
{
    return {};
}
EXPORT int16_t DeleteLtp(const char16_t* linetype)
{
    return {};
}
EXPORT int16_t GetMEASUREMENT()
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
EXPORT const char16_t* ActGroup(YlRcLayerManager* manager, uint16_t group)
{
    return u"GROUP";
}
EXPORT const char16_t* FindLtpNameUser(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord)
{
    return {};
}
#ifndef OWN_LAYER_STANDARD
EXPORT uint16_t FindColorUser(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord)
{
    return {};
}
#endif
EXPORT const char16_t* GetUser(void* item)
{
    return {};
}
EXPORT uint16_t GetPosKeyWord(YlRcLayerManager* manager, const char16_t* keyWordName)
{
    return {};
}
EXPORT int32_t TestDuplGroup(YlRcLayerManager* manager, const char16_t* groupName)
{
    return {};
}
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
EXPORT void CreateBLAYALT(YlRcLayerManager* manager, uint8_t drawingLayers, uint8_t fileLayers)
{

}
EXPORT void ModifyUserData(void* list, const char16_t* name, const char16_t* secondName, int32_t value)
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
#ifndef OWN_CHECK_LOCK_LAYER
EXPORT int32_t CheckLockLayer(OdDbDatabase* database, OdDbObjectId* layerId, int16_t unlock, int32_t* wasLocked)
{
    return {};
}
#endif
EXPORT uint8_t CheckNameLayer(HWND owner, const char16_t* name)
{
    return {};
}
EXPORT uint8_t GetGroupLayerName(uint16_t keyWord, char16_t* output, int32_t maxLength, int32_t nameType, uint8_t groupExtent)
{
    note(u"GetGroupLayerName " + win::intToText(keyWord) + u" " + win::intToText(groupExtent)); win::formatToBuffer(output, static_cast<size_t>(maxLength), u"BARS"); return 1;
}
#ifndef OWN_KEY_WORD_USER
EXPORT uint8_t GetKeyWordUser(const char16_t* name, uint16_t keyWord, char16_t* output)
{
    return {};
}
#endif
#ifndef LACK_LAST
EXPORT void ReadUserLayer(int32_t keyWord)
{

}
#endif
