// The command table of the rebar application: registration from the resource library, the forwarding of
// each command to its module's export, and the commands that run inside the loader itself.
#include <array>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlTzException.h"
#include "loader/concrete.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/resource.h"
#include "win/shell.h"
#include "win/text.h"

const char16_t kHelpdeskAddress[] = u"https://helpdesk.mobrel.example/";
const char16_t kPartnerAddress[] = u"https://portal.felsor.example/";
const char16_t kProductAddress[] = u"https://www.mobrel.example/";

namespace {

constexpr char16_t kCaption[] = u"MOBREL Reo";
constexpr char16_t kResourceLibrary[] = u"PvReoConcrete.tzr";
constexpr char16_t kBarTable[] = u"PvReoBarTable.orx";

// Empty until RegisterConcreteCommands sets it; a command forwarded before that would look for its
// module by bare name. The local static is built on first use, so it does not depend on the
// initialization order of other globals.
std::u16string& moduleFolder()
{
    static std::u16string folder;
    return folder;
}

// The table handlers: each forwards to its entry of the table.
template <size_t I>
void forward();
// Both templates are declared ahead of kTable, which stores their addresses, and defined after it,
// because their bodies read kTable.
template <size_t I>
void forwardBarTable();

#define ENTRY(flags, id, module, name, I) {flags, forward<I>, id, module, name}
#define TABLE_ENTRY(flags, id, module, name, I) {flags, forwardBarTable<I>, id, module, name}

constexpr char16_t F[] = u"PvReoFormwork.orx";
constexpr char16_t B[] = u"PvReoBar.orx";
constexpr char16_t C[] = u"PvReoConcrete.dll";
constexpr char16_t V[] = u"PvReoCutView.orx";
constexpr char16_t S[] = u"PvReoSetView.dll";
constexpr char16_t D[] = u"PvReoDescription.orx";
constexpr char16_t M[] = u"PvReoBarSummary.orx";
constexpr char16_t E[] = u"PvReoEdit.orx";
constexpr char16_t I_[] = u"PvReoItemManager.orx";
constexpr char16_t T[] = u"PvReoBarTable.orx";
constexpr char16_t BASE[] = u"PvReoBase.orx";
constexpr char16_t STEEL[] = u"PvReoSteel.orx";

// The size 52 is repeated in kEntries, ConcreteCommandTable and the registration loop, so a new
// row has to change all of them. The text ids need not be sorted, since each row looks up its own:
// 10089 is followed by 10066. Rows with flag 2 take the pick-first selection.
const ConcreteCommand kTable[52] = {
    ENTRY(0, 10001, F, "NewElement_cmd", 0),
    ENTRY(0, 10002, F, "NewFormwork_cmd", 1),
    ENTRY(0, 10003, C, "BarSetting_cmd", 2),
    ENTRY(0, 10004, F, "SetActualElement_cmd", 3),
    ENTRY(0, 10005, B, "InsertToCut_cmd", 4),
    ENTRY(0, 10006, B, "MakeDefBar_cmd", 5),
    ENTRY(0, 10009, V, "MakeCutView_cmd", 6),
    ENTRY(0, 10012, S, "ControlVisibility_cmd", 7),
    ENTRY(2, 10013, B, "CreateRowFromBars_cmd", 8),
    ENTRY(0, 10015, D, "SemiAutoDesc_cmd", 9),
    ENTRY(2, 10017, D, "RowDesc_cmd", 10),
    ENTRY(0, 10018, M, "Scheme_cmd", 11),
    ENTRY(2, 10020, E, "EditAll_cmd", 12),
    ENTRY(0, 10021, M, "StirrupOpening_cmd", 13),
    ENTRY(0, 10023, I_, "ItemManager_cmd", 14),
    ENTRY(0, 10024, M, "SlopSectDesc_cmd", 15),
    ENTRY(2, 10025, M, "ExtractBar_cmd", 16),
    TABLE_ENTRY(0, 10027, T, "BarTable_cmd", 17),
    TABLE_ENTRY(0, 10028, T, "BarRowTable_cmd", 18),
    TABLE_ENTRY(0, 10032, T, "BarFreeLengthTable_cmd", 19),
    ENTRY(2, 10034, V, "BarCutModif_cmd", 20),
    ENTRY(0, 10035, D, "ContDescModi_cmd", 21),
    ENTRY(0, 10038, B, "MakeLMIFromSel_cmd", 22),
    TABLE_ENTRY(0, 10040, T, "BarTableEdit_cmd", 23),
    ENTRY(0, 10041, C, "About_cmd", 24),
    ENTRY(2, 10044, E, "AnchorChangeItem_cmd", 25),
    ENTRY(2, 10045, E, "AnchorChangeBar_cmd", 26),
    ENTRY(2, 10046, E, "FilletChangeItem_cmd", 27),
    ENTRY(2, 10047, E, "FilletChangeBar_cmd", 28),
    ENTRY(2, 10048, E, "LengthChangeItem_cmd", 29),
    ENTRY(2, 10049, E, "SecLenChanBar_cmd", 30),
    ENTRY(2, 10050, E, "AngleChangeItem_cmd", 31),
    ENTRY(2, 10051, E, "AngleChangeBar_cmd", 32),
    ENTRY(2, 10052, E, "RowDist_cmd", 33),
    ENTRY(0, 10053, E, "DrawingExplode_cmd", 34),
    ENTRY(0, 10055, F, "ReplaceFormwork_cmd", 35),
    ENTRY(0, 10057, B, "TrimRow_cmd", 36),
    ENTRY(0, 10065, B, "MirrorRowRef_cmd", 37),
    ENTRY(0, 10069, B, "DimMeasureByCut_cmd", 38),
    ENTRY(0, 10084, B, "BarBreakAtPoint_cmd", 39),
    ENTRY(2, 10088, V, "ChangeDescCutview_cmd", 40),
    ENTRY(0, 10089, BASE, "UnitsDlg_cmd", 41),
    ENTRY(0, 10066, B, "ItemIso_cmd", 42),
    ENTRY(0, 10067, B, "ItemOff_cmd", 43),
    ENTRY(0, 10068, B, "ItemOn_cmd", 44),
    ENTRY(0, 10043, B, "RestoreBind_cmd", 45),
    ENTRY(0, 10060, B, "InsertTangentialBars_cmd", 46),
    ENTRY(0, 10061, B, "InsertTangentialSegBars_cmd", 47),
    ENTRY(0, 10059, B, "InsertRadialBars_cmd", 48),
    ENTRY(0, 10078, B, "CopyBars_cmd", 49),
    ENTRY(2, 10033, M, "ItemRelaying_cmd", 50),
    ENTRY(0, 10090, STEEL, "InsertS_cmd", 51),
};

// The row is fixed at compile time: forward<0> calls NewElement_cmd in PvReoFormwork.orx.
template <size_t I>
void forward()
{
    ForwardCommand(kTable[I].module, kTable[I].exportName);
}

// The bar-table commands have the kit's linker load their module by name first.
template <size_t I>
void forwardBarTable()
{
    try {
        // The linker gets the bare file name, while ForwardCommand below builds the full path from
        // the module folder.
        OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(kBarTable), false);
    } catch (...) {
        // The forwarder reports a module that cannot be had.
    }
    ForwardCommand(kTable[I].module, kTable[I].exportName);
}

// The kit calls commands with a context; the table's handlers take none.
template <size_t I>
void commandEntry(OdEdCommandContext*)
{
    // Going through the handler keeps the difference between the two kinds of row: 17, 18, 19 and
    // 23 reach forwardBarTable, the others forward.
    kTable[I].handler();
}

// A registered function receives only the context and cannot tell which command called it, so
// every row gets its own instance. The pack expands to commandEntry<0> up to commandEntry<51>,
// which makes kEntries[i] belong to kTable[i].
template <size_t... Is>
constexpr std::array<OdEdCommandFunction, sizeof...(Is)> makeEntries(std::index_sequence<Is...>)
{
    return {commandEntry<Is>...};
}
const auto kEntries = makeEntries(std::make_index_sequence<52>());

void errorBox(const std::u16string& text)
{
    // Owned by the host's main window; the owner stays null if the call does not set it.
    void* owner = nullptr;
    sds_getmainhwnd(&owner);
    MessageBoxW(static_cast<HWND>(owner), text.c_str(), kCaption, MB_ICONERROR | MB_OK);
}

// A text of group 13 of the text database, when the loader opened it; empty otherwise.
std::u16string concreteText(int32_t id)
{
    using StringFn = int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t);
    // GetModuleHandleW only finds a library that is already loaded and adds no reference, so
    // nothing is freed here.
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    auto fn = odbc ? reinterpret_cast<StringFn>(GetProcAddress(odbc, "tzODBCStringW")) : nullptr;
    std::vector<char16_t> buffer(1024, 0);
    if (!fn || fn(13, id, buffer.data(), 1024, 0, nullptr, 0) < 0) return {};
    // Ends the text even if the function filled the whole buffer; at most 1023 characters are
    // returned.
    buffer[1023] = 0;
    return std::u16string(buffer.data());
}

// Moves every entity of the selection, except those on locked layers, to elevation 0.
int32_t moveSelectionToZ0(sds_name set)
{
    int64_t length = 0;
    sds_sslength(set, &length);
    // The work is done in two passes. The first opens objects for reading and collects the ids;
    // its pointers are gone at the end of each round, so no read access is still held when the
    // second pass opens the same objects for writing.
    std::vector<OdDbObjectId> ids;
    int32_t locked = 0;
    for (int64_t i = 0; i < length; ++i) {
        sds_name entity = {0, 0};
        if (sds_ssname(set, i, entity) != RTNORM) continue;
        OdDbObjectId id;
        if (ovdbGetObjectId(id, entity) != eOk) continue;
        // An entity or layer that cannot be opened counts as not locked. Its id is still
        // collected, and the second pass skips it if it cannot be opened for writing.
        bool onLocked = false;
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForRead) == eOk) {
            OdDbEntityPtr e = OdDbEntity::cast(object);
            if (!e.isNull()) {
                OdDbObjectPtr layerObject;
                if (e->layerId().openObject(layerObject, OdDb::kForRead) == eOk) {
                    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerObject);
                    onLocked = !layer.isNull() && layer->isLocked();
                }
            }
        }
        if (onLocked)
            ++locked;
        else
            ids.push_back(id);
    }
    if (locked > 0) {
        // The text serves as the format for the count. Without the text database it is empty, and
        // the move goes on without naming the locked objects.
        std::u16string text = concreteText(6752);
        ovPrintf(text.c_str(), locked);
    }
    // 1e99 absorbs every realistic Z, so taking it off again leaves Z at 0 and X, Y exact.
    OdGeMatrix3d up, down;
    // Neighbouring doubles near 1e99 lie about 1e83 apart, so 1234.5 + 1e99 is exactly 1e99 and
    // subtracting 1e99 gives 0. X and Y only have 0 added.
    up.setToTranslation(OdGeVector3d(0, 0, 1e99));
    down.setToTranslation(OdGeVector3d(0, 0, -1e99));
    for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
        OdDbEntityPtr e = OdDbEntity::cast(object);
        if (e.isNull()) continue;
        // The two moves have to stay separate calls. Multiplied into one matrix first, they would
        // cancel out and leave Z as it was.
        e->transformBy(up);
        e->transformBy(down);
    }
    // The selection set is released here for both callers, which must not free it again.
    return sds_ssfree(set);
}

// These wrappers only drop the context, so the public functions can also be called without one.
void moveAllCommand(OdEdCommandContext*) { MoveAllToZ0(); }
void moveSelectedCommand(OdEdCommandContext*) { MoveSelectedToZ0(); }
void ucsIconCommand(OdEdCommandContext*) { SwitchUcsIcon(); }
void helpdeskCommand(OdEdCommandContext*) { OpenHelpdeskPage(); }
void partnerCommand(OdEdCommandContext*) { OpenPartnerPage(); }
void productCommand(OdEdCommandContext*) { OpenProductPage(); }
// The complete copy of an element runs under this name, by which the copied classes know it.
void copyAllCommand(OdEdCommandContext*) { ForwardCommand(u"PvReoInfo.orx", "CopyCompletDrawing_cmd"); }

// A command whose name is fixed in the code instead of being read from the resource library.
struct FixedCommand {
    const char16_t* name;
    int32_t flags;
    OdEdCommandFunction function;
};
// Only the move of a selection has flag 2, so it can take entities picked before the command.
const FixedCommand kFixed[] = {
    {u"YlRcMOVEALLZ0", 0, moveAllCommand},     {u"YlRcMOVESELZ0", 2, moveSelectedCommand},
    {u"YlRcUcsIconOnOff", 0, ucsIconCommand},  {u"YlRcWebHelpdesk", 0, helpdeskCommand},
    {u"YlRcWebFelsor", 0, partnerCommand},     {u"YlRcWebMobrel", 0, productCommand},
    {u"YlRcCopyAll", 0, copyAllCommand},
};

// The same text serves as global and local name. A refused name, for example a duplicate, is
// reported on the command line and does not stop the registration of the rest.
void addCommand(const std::u16string& group, const std::u16string& name, int32_t flags, OdEdCommandFunction function)
{
    try {
        odedRegCmds()->addCommand(OdString(group), OdString(name), OdString(name), flags, function);
    } catch (const OdError& e) {
        ovPrintf(u"The command %s cannot be registered: %s\n", name.c_str(), e.description().c_str());
    }
}

}  // namespace

const ConcreteCommand* ConcreteCommandTable(size_t* count)
{
    // The count is optional; a null pointer just returns the table.
    if (count) *count = 52;
    return kTable;
}

std::u16string ModuleFolderOf(const std::u16string& modulePath)
{
    // Both separators count, whichever comes last: "D:\a/b\x.orx" gives "D:\a/b\". A bare file
    // name gives an empty string.
    size_t cut = modulePath.find_last_of(u"\\/");
    return cut == std::u16string::npos ? std::u16string() : modulePath.substr(0, cut + 1);
}

const std::u16string& ConcreteModuleFolder() { return moduleFolder(); }

void RegisterConcreteCommands(const std::u16string& folder)
{
    // Stored before the library is tried, so ForwardCommand knows the folder even when the names
    // cannot be loaded. In that case no command is registered, not even the fixed ones.
    moduleFolder() = folder;
    HMODULE resources = LoadLibraryW((folder + kResourceLibrary).c_str());
    if (!resources) return;
    // Holds 31 characters and the terminator; a longer group name is cut by LoadStringW.
    char16_t group[32] = {};
    if (LoadStringW(resources, 10000, group, 32) <= 0) group[0] = 0;
    for (size_t i = 0; i < 52; ++i) {
        char16_t text[66] = {};
        if (LoadStringW(resources, kTable[i].textId, text, 66) <= 0 || text[0] == 0) {
            // A command without a name cannot be typed: leave it out and say so.
            ovPrintf(u"%s has no name for command text %d (%S); the command is not registered.\n", kResourceLibrary,
                     static_cast<int32_t>(kTable[i].textId), kTable[i].exportName);
            continue;
        }
        std::u16string name(text);
        size_t comma = name.find(u',');
        // Only the part before the first comma is used: "YlRcNewElement,NovyPrvek" registers
        // YlRcNewElement alone.
        if (comma != std::u16string::npos) name.resize(comma);
        // Catches a text that begins with a comma, which the check on the loaded text lets
        // through.
        if (name.empty()) {
            ovPrintf(u"%s has no name for command text %d (%S); the command is not registered.\n", kResourceLibrary,
                     static_cast<int32_t>(kTable[i].textId), kTable[i].exportName);
            continue;
        }
        addCommand(group, name, static_cast<int32_t>(kTable[i].flags), kEntries[i]);
    }
    for (const auto& f : kFixed) addCommand(group, f.name, f.flags, f.function);
    FreeLibrary(resources);
}

void ForwardCommand(const char16_t* module, const char* exportName)
{
    try {
        // A null module leaves just the folder as the path, which ends in the message about a
        // missing module.
        std::u16string path = moduleFolder() + (module ? module : u"");
        // Keeps the path within 260 characters including the terminator. The messages below show
        // the path as cut here.
        if (path.size() >= 260) path.resize(259);
        HMODULE library = LoadLibraryW(path.c_str());
        if (!library) {
            errorBox(win::format(u"I cannot find module \"%s\"", path.c_str()));
            return;
        }
        auto function = reinterpret_cast<void (*)()>(GetProcAddress(library, exportName));
        if (!function) {
            // %S takes the narrow export name and %s the wide path.
            errorBox(win::format(u"Function \"%S\" isn't defined in module \"%s\" !", exportName, path.c_str()));
        } else {
            // The inner try stops the function's exceptions here so that control still reaches
            // FreeLibrary. The outer one alone would skip it and leave the library loaded after
            // each throwing command.
            try {
                function();
            } catch (const YlTzException& e) {
                e.report();
            } catch (...) {
                // An exception of another type carries no text this code can read, so a
                // default-constructed one shows its box.
                YlTzException().report();
            }
        }
        // Released after the function's exceptions too, so the library's count stays balanced.
        FreeLibrary(library);
    } catch (...) {
        // Nothing may escape into the host's command loop.
    }
}

void MoveAllToZ0()
{
    sds_name set = {0, 0};
    int32_t rc = sds_ssget(u"_ALL", nullptr, nullptr, nullptr, set);
    // Without a selection there is no set to move or to free.
    if (rc != RTNORM) return;
    moveSelectionToZ0(set);
}

void MoveSelectedToZ0()
{
    std::u16string selectPrompt = concreteText(6753);
    std::u16string removePrompt = concreteText(6754);
    // Comes after both texts have been fetched, directly before the selection call it prepares.
    sds_initget(128, u"_W _L _C _BOX _ALL _F _WP _CP _G _A _R _M _P _U _AU _SI");
    // The array holds pointers into the two strings, which therefore have to live until sds_ssget
    // returns.
    const char16_t* prompts[2] = {selectPrompt.c_str(), removePrompt.c_str()};
    sds_name set = {0, 0};
    if (sds_ssget(u":$", prompts, nullptr, nullptr, set) != RTNORM) return;
    moveSelectionToZ0(set);
}

void SwitchUcsIcon()
{
    sds_resbuf value{};
    if (sds_getvar(u"UCSICON", &value) != RTNORM) return;
    sds_resbuf next{};
    next.restype = RTSHORT;
    // Any value other than 0 becomes 0, and 0 becomes 1. Starting from 3, two runs give 0 and then
    // 1, so the 3 does not come back.
    next.resval.rint = value.resval.rint == 0 ? 1 : 0;
    sds_setvar(u"UCSICON", &next);
}

void OpenHelpdeskPage() { ShellExecuteW(nullptr, u"open", kHelpdeskAddress, nullptr, nullptr, 5); }
void OpenPartnerPage() { ShellExecuteW(nullptr, u"open", kPartnerAddress, nullptr, nullptr, 5); }
void OpenProductPage() { ShellExecuteW(nullptr, u"open", kProductAddress, nullptr, nullptr, 5); }
