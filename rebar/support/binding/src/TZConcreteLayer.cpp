#include "TZConcreteLayer.h"

#include <cstring>

#include "CallFunctions.h"
#include "win/module.h"
#include "win/text.h"

namespace {
void showUnableToFind(const char16_t* name)
{
    char16_t message[504];
    win::formatToBuffer(message, 504, u"Unable to find : %s", name);
    CallMsgBox(message, 16);
}
}  // namespace

void TZConcreteLayer::clearMembers()
{
    // Every member is a function pointer; null them all in one place.
    void* null = nullptr;
    for (void* member : std::initializer_list<void*>{
             &DeleteConcreteLayer,
             &DeleteDataUser,
             &AppendDataUser,
             &ArrayUsers,
             &DeleteArrayUser,
             &DeleteUser,
             &SetActualUser,
             &SelectLayer,
             &SavePrevBDT,
             &FreePrevBDT,
             &SaveParamsKeyWord,
             &OpenBDTFile,
             &SaveBDTFile,
             &ParamsGroup,
             &SetActKeyWord,
             &MakeConcreteLayer,
             &GetKeyWordLayers,
             &SetConcreteLayer,
             &GetParamsGroup,
             &DeleteLtp,
             &GetMEASUREMENT,
             &ArrayLtp,
             &DeleteArrayLtp,
             &LoadLtype,
             &FindGroupKeyWord,
             &ActGroup,
             &FindLtpNameUser,
             &FindColorUser,
             &GetUser,
             &GetPosKeyWord,
             &TestDuplGroup,
             &ReadLayerTable,
             &DeleteConvUser,
             &GetItemCNV,
             &CreateBLAYALT,
             &ModifyUserData,
             &RenameUserLayer,
             &SaveParamToActUser,
             &FindNatPromptKeyWord,
             &CheckLockLayer,
             &CheckNameLayer,
             &GetGroupLayerName,
             &GetKeyWordUser,
             &ReadUserLayer,
         })
        std::memcpy(member, &null, sizeof null);
}

TZConcreteLayer::TZConcreteLayer()
{
    clearMembers();
    module = LoadLibraryW(u"PvReoLayerManager.orx");
    if (!module) {
        showUnableToFind(u"PvReoLayerManager.orx");
        return;
    }
    struct Entry {
        const char* name;
        void* member;
    };
    // Looked up in this order; the first one missing ends the binding.
    const Entry entries[] = {
        {"DeleteConcreteLayer", &DeleteConcreteLayer},
        {"DeleteDataUser", &DeleteDataUser},
        {"AppendDataUser", &AppendDataUser},
        {"ArrayUsers", &ArrayUsers},
        {"DeleteArrayUser", &DeleteArrayUser},
        {"DeleteUser", &DeleteUser},
        {"SetActualUser", &SetActualUser},
        {"SelectLayer", &SelectLayer},
        {"SavePrevBDT", &SavePrevBDT},
        {"FreePrevBDT", &FreePrevBDT},
        {"SaveParamsKeyWord", &SaveParamsKeyWord},
        {"OpenBDTFile", &OpenBDTFile},
        {"SaveBDTFile", &SaveBDTFile},
        {"ParamsGroup", &ParamsGroup},
        {"SetActKeyWord", &SetActKeyWord},
        {"MakeConcreteLayer", &MakeConcreteLayer},
        {"GetKeyWordLayers", &GetKeyWordLayers},
        {"SetConcreteLayer", &SetConcreteLayer},
        {"GetParamsGroup", &GetParamsGroup},
        {"DeleteLtp", &DeleteLtp},
        {"GetMEASUREMENT", &GetMEASUREMENT},
        {"ArrayLtp", &ArrayLtp},
        {"DeleteArrayLtp", &DeleteArrayLtp},
        {"LoadLtype", &LoadLtype},
        {"FindGroupKeyWord", &FindGroupKeyWord},
        {"ActGroup", &ActGroup},
        {"FindLtpNameUser", &FindLtpNameUser},
        {"FindColorUser", &FindColorUser},
        {"GetUser", &GetUser},
        {"GetPosKeyWord", &GetPosKeyWord},
        {"TestDuplGroup", &TestDuplGroup},
        {"ReadLayerTable", &ReadLayerTable},
        {"DeleteConvUser", &DeleteConvUser},
        {"GetItemCNV", &GetItemCNV},
        {"CreateBLAYALT", &CreateBLAYALT},
        {"ModifyUserData", &ModifyUserData},
        {"RenameUserLayer", &RenameUserLayer},
        {"SaveParamToActUser", &SaveParamToActUser},
        {"FindNatPromptKeyWord", &FindNatPromptKeyWord},
        {"CheckLockLayer", &CheckLockLayer},
        {"CheckNameLayer", &CheckNameLayer},
        {"GetGroupLayerName", &GetGroupLayerName},
        {"GetKeyWordUser", &GetKeyWordUser},
        {"ReadUserLayer", &ReadUserLayer},
    };
    for (const Entry& e : entries) {
        void* fn = reinterpret_cast<void*>(GetProcAddress(module, e.name));
        std::memcpy(e.member, &fn, sizeof fn);
        if (!fn) {
            showUnableToFind(win::narrowToWide(e.name).c_str());
            clearMembers();
            FreeLibrary(module);
            module = nullptr;
            return;
        }
    }
}

TZConcreteLayer::~TZConcreteLayer()
{
    if (module) {
        FreeLibrary(module);
        module = nullptr;
    }
}

OdDbObjectId TZConcreteLayer::makeConcreteLayer(const char16_t* name, int keyWord, int colour,
                                                const char16_t* linetype)
{
    OdDbObjectId id;
    if (!MakeConcreteLayer) return id;
    id = MakeConcreteLayer(name, static_cast<uint16_t>(keyWord), static_cast<uint16_t>(colour), linetype);
    return id;
}

int TZConcreteLayer::deleteConcreteLayer(const char16_t* name, int user, int group, bool prefix)
{
    return DeleteConcreteLayer ? DeleteConcreteLayer(name, user, group, static_cast<uint8_t>(prefix)) : 0;
}

int TZConcreteLayer::deleteUser(HWND owner, const char16_t* name, int user, int group)
{
    return DeleteUser ? DeleteUser(owner, name, static_cast<uint16_t>(user), static_cast<uint16_t>(group)) : 0;
}

int TZConcreteLayer::paramsGroup(int keyWord, int value)
{
    return ParamsGroup ? ParamsGroup(static_cast<uint16_t>(keyWord), value) : 0;
}

const char16_t* TZConcreteLayer::actGroup(YlRcLayerManager* manager, int group)
{
    return ActGroup ? ActGroup(manager, static_cast<uint16_t>(group)) : nullptr;
}

void* TZConcreteLayer::readLayerTable(YlRcLayerManager* manager, int keyWord)
{
    return ReadLayerTable ? ReadLayerTable(manager, static_cast<uint16_t>(keyWord)) : nullptr;
}

bool TZConcreteLayer::getGroupLayerName(int keyWord, char16_t* output, int maxLength, int nameType,
                                        bool groupExtent)
{
    if (!GetGroupLayerName) return false;
    return GetGroupLayerName(static_cast<uint16_t>(keyWord), output, maxLength, nameType,
                             static_cast<uint8_t>(groupExtent)) != 0;
}
