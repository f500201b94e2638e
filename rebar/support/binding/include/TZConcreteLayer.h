// Binding of the layer manager plug-in PvReoLayerManager.orx: loaded for the life of one object, its 44
// exports kept as public members, bound completely or not at all. Seven member operations tolerate an
// unbound object; the other members may be called only while `module` is non-null.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "win/types.h"

class OdDbDatabase;
class YlRcLayerManager;

// Signatures of the layer manager's exports, as PvReoLayerManager.orx declares them (LayerExports.h). Lists,
// list items and key-word data are the layer manager's own objects, handed through untouched.
namespace TzLayerExport {
using LayerNameCallback = void (*)(const char16_t* layerName);
using DeleteConcreteLayer = int32_t (*)(const char16_t* name, int32_t user, int32_t group, uint8_t prefix);
using DeleteDataUser = void* (*)(YlRcLayerManager* manager, uint16_t group, uint16_t user);
using AppendDataUser = void (*)(YlRcLayerManager* manager, uint16_t group, uint16_t position, const char16_t* name,
                                uint16_t colour, const char16_t* linetype);
using ArrayUsers = void* (*)(YlRcLayerManager* manager, uint16_t keyWord);
using DeleteArrayUser = void (*)(void* list);
using DeleteUser = int32_t (*)(HWND owner, const char16_t* name, uint16_t user, uint16_t group);
using SetActualUser = uint8_t (*)(uint16_t group, uint16_t position);
using SelectLayer = uint8_t (*)(const char16_t* prompt, const char16_t* prefix, char16_t* layerName);
using SavePrevBDT = void* (*)(void* keyWordData);
using FreePrevBDT = void (*)(void* copy);
using SaveParamsKeyWord = void (*)(YlRcLayerManager* manager, uint16_t keyWord, const char16_t* group);
using OpenBDTFile = uint8_t (*)(YlRcLayerManager* manager, const char16_t* path, const char16_t* secondPath);
using SaveBDTFile = uint8_t (*)(YlRcLayerManager* manager, const char16_t* path, const char16_t* unused);
using ParamsGroup = int32_t (*)(uint16_t keyWord, int32_t value);
using SetActKeyWord = uint8_t (*)(uint16_t keyWord);
using MakeConcreteLayer = OdDbStub* (*)(const char16_t* name, uint16_t keyWord, uint16_t colour,
                                        const char16_t* linetype);
using GetKeyWordLayers = uint8_t (*)(LayerNameCallback callback, uint16_t keyWord);
using SetConcreteLayer = void (*)(void* ignored);
using GetParamsGroup = uint8_t (*)(uint16_t group, char16_t* groupName, int32_t* colour, char16_t* linetype);
using DeleteLtp = int16_t (*)(const char16_t* linetype);
using GetMEASUREMENT = uint16_t (*)();
using ArrayLtp = void* (*)(YlRcLayerManager* manager, const char16_t* name);
using DeleteArrayLtp = void (*)(void* list);
using LoadLtype = uint8_t (*)(const char16_t* linetype, const char16_t* file);
using FindGroupKeyWord = const char16_t* (*)(YlRcLayerManager* manager, uint16_t keyWord);
using FindColorUser = uint16_t (*)(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord);
using FindLtpNameUser = const char16_t* (*)(YlRcLayerManager* manager, const char16_t* name, uint16_t keyWord);
using GetUser = const char16_t* (*)(void* item);
using GetPosKeyWord = int32_t (*)(YlRcLayerManager* manager, const char16_t* natPrompt);
using TestDuplGroup = uint8_t (*)(YlRcLayerManager* manager, const char16_t* groupName);
using ReadLayerTable = void* (*)(YlRcLayerManager* manager, uint16_t keyWord);
using DeleteConvUser = void (*)(void* list);
using GetItemCNV = const char16_t* (*)(void* item, int32_t field);
using ModifyUserData = void (*)(void* list, const char16_t* natPrompt, const char16_t* user, const char16_t* target);
using RenameUserLayer = void (*)(YlRcLayerManager* manager, void* list);
using CreateBLAYALT = void (*)(YlRcLayerManager* manager, int32_t drawingLayers, int32_t fileLayers);
using SaveParamToActUser = void (*)(YlRcLayerManager* manager, uint16_t group, uint16_t colour,
                                    const char16_t* linetype);
using FindNatPromptKeyWord = const char16_t* (*)(YlRcLayerManager* manager, uint16_t keyWord);
using CheckLockLayer = int32_t (*)(OdDbDatabase* database, OdDbObjectId* layerId, uint16_t unlock,
                                   int32_t* wasLocked);
using CheckNameLayer = int32_t (*)(HWND owner, const char16_t* name);
using GetKeyWordUser = uint8_t (*)(const char16_t* name, uint16_t keyWord, char16_t* output);
using ReadUserLayer = void (*)(uint16_t keyWord);
using ActGroup = const char16_t* (*)(YlRcLayerManager* manager, uint16_t group);
using GetGroupLayerName = uint8_t (*)(uint16_t keyWord, char16_t* output, int32_t maxLength, int32_t nameType,
                                      uint8_t groupExtent);
}  // namespace TzLayerExport

class TZConcreteLayer {
public:
    TZConcreteLayer();
    TZConcreteLayer(const TZConcreteLayer&) = delete;
    TZConcreteLayer& operator=(const TZConcreteLayer&) = delete;
    virtual ~TZConcreteLayer();

    OdDbObjectId makeConcreteLayer(const char16_t* name, int keyWord, int colour, const char16_t* linetype);
    int deleteConcreteLayer(const char16_t* name, int user, int group, bool prefix);
    int deleteUser(HWND owner, const char16_t* name, int user, int group);
    int paramsGroup(int keyWord, int value);
    const char16_t* actGroup(YlRcLayerManager* manager, int group);
    void* readLayerTable(YlRcLayerManager* manager, int keyWord);
    bool getGroupLayerName(int keyWord, char16_t* output, int maxLength, int nameType, bool groupExtent);

    TzLayerExport::DeleteDataUser DeleteDataUser;
    TzLayerExport::AppendDataUser AppendDataUser;
    TzLayerExport::ArrayUsers ArrayUsers;
    TzLayerExport::DeleteArrayUser DeleteArrayUser;
    TzLayerExport::GetUser GetUser;
    TzLayerExport::SetActualUser SetActualUser;
    TzLayerExport::SelectLayer SelectLayer;
    TzLayerExport::SavePrevBDT SavePrevBDT;
    TzLayerExport::FreePrevBDT FreePrevBDT;
    TzLayerExport::SaveParamsKeyWord SaveParamsKeyWord;
    TzLayerExport::OpenBDTFile OpenBDTFile;
    TzLayerExport::SaveBDTFile SaveBDTFile;
    TzLayerExport::SetActKeyWord SetActKeyWord;
    TzLayerExport::GetKeyWordLayers GetKeyWordLayers;
    TzLayerExport::SetConcreteLayer SetConcreteLayer;
    TzLayerExport::GetParamsGroup GetParamsGroup;
    TzLayerExport::DeleteLtp DeleteLtp;
    TzLayerExport::GetMEASUREMENT GetMEASUREMENT;
    TzLayerExport::ArrayLtp ArrayLtp;
    TzLayerExport::DeleteArrayLtp DeleteArrayLtp;
    TzLayerExport::LoadLtype LoadLtype;
    TzLayerExport::FindGroupKeyWord FindGroupKeyWord;
    TzLayerExport::FindColorUser FindColorUser;
    TzLayerExport::FindLtpNameUser FindLtpNameUser;
    TzLayerExport::GetPosKeyWord GetPosKeyWord;
    TzLayerExport::TestDuplGroup TestDuplGroup;
    TzLayerExport::DeleteConvUser DeleteConvUser;
    TzLayerExport::GetItemCNV GetItemCNV;
    TzLayerExport::ModifyUserData ModifyUserData;
    TzLayerExport::RenameUserLayer RenameUserLayer;
    TzLayerExport::CreateBLAYALT CreateBLAYALT;
    TzLayerExport::SaveParamToActUser SaveParamToActUser;
    TzLayerExport::FindNatPromptKeyWord FindNatPromptKeyWord;
    TzLayerExport::CheckLockLayer CheckLockLayer;
    TzLayerExport::CheckNameLayer CheckNameLayer;
    TzLayerExport::GetKeyWordUser GetKeyWordUser;
    TzLayerExport::ReadUserLayer ReadUserLayer;
    HMODULE module;
    TzLayerExport::DeleteConcreteLayer DeleteConcreteLayer;
    TzLayerExport::DeleteUser DeleteUser;
    TzLayerExport::ParamsGroup ParamsGroup;
    TzLayerExport::MakeConcreteLayer MakeConcreteLayer;
    TzLayerExport::ActGroup ActGroup;
    TzLayerExport::ReadLayerTable ReadLayerTable;
    TzLayerExport::GetGroupLayerName GetGroupLayerName;

private:
    void clearMembers();
};
