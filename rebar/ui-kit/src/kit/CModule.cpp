#include "CModule.h"

#include <cstdlib>

#include "UiKit.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

CModule::CModule(const char16_t* name, bool freeOnDestroy_)
    : freeOnDestroy(freeOnDestroy_), moduleName(nullptr), module(nullptr)
{
    setModuleName(name);
}

CModule::~CModule()
{
    if (module && freeOnDestroy) FreeLibrary(module);
    module = nullptr;
    std::free(moduleName);
    moduleName = nullptr;
}

bool CModule::setModuleName(const char16_t* name)
{
    std::free(moduleName);
    moduleName = nullptr;
    if (module) {
        FreeLibrary(module);
        module = nullptr;
    }
    if (!name) return false;
    moduleName = win::duplicate(name);
    return moduleName != nullptr;
}

bool CModule::open(const char16_t* name, bool freeOnDestroy_)
{
    freeOnDestroy = freeOnDestroy_;
    return setModuleName(name) && load();
}

bool CModule::load()
{
    if (module) return true;
    if (!moduleName) return false;
    module = LoadLibraryW(moduleName);
    if (module) return true;
    CallMsgBoxByIdEx(GetActiveWindow(), 5102, 16, moduleName);
    return false;
}

HMODULE CModule::getModule()
{
    load();
    return module;
}

bool CModule::resolve(void*& slot, const char* exportName)
{
    if (!load()) return false;
    slot = reinterpret_cast<void*>(GetProcAddress(module, exportName));
    if (slot) return true;
    const std::u16string name = win::narrowToWide(exportName ? exportName : "");
    CallMsgBoxByIdEx(GetActiveWindow(), 5102, 16, name.c_str());
    return false;
}

namespace {

// One row of a bind order: the export's name and its slot.
template <class Binding>
struct BindRow {
    const char* name;
    void* Binding::*slot;
};

template <class Binding, size_t N>
bool bindInOrder(Binding& binding, const BindRow<Binding> (&rows)[N])
{
    for (const BindRow<Binding>& row : rows)
        if (!binding.resolve(binding.*(row.slot), row.name)) return false;
    return true;
}

}  // namespace

#define BIND(Class, name) {#name, &Class::name}

MBarArx::MBarArx() : CModule(u"PvReoBar.orx", true) {}

bool MBarArx::bindAll()
{
#define B(name) BIND(MBarArx, name)
    static const BindRow<MBarArx> order[] = {
        B(SetRadArcData), B(ChangeRowDist), B(FirstFreeItem), B(GetCovering), B(Points), B(SelectBars),
        B(SelectCurve), B(SelectBar), B(SetBarCut), B(GetBarCut), B(ReverseCamera), B(SetBarInsertPoint),
        B(GetBarInsertPoint), B(GetShapePoints), B(CreateDef), B(TypeForms), B(DefineFromCurve),
        B(DefineFromSelected), B(GetSteel), B(RestoreCurrentView), B(InsertInCoverBM), B(GetEndPoints),
        B(InsertInCover), B(CoverBarSelection), B(SaveViewUcs), B(CancelDialog), B(GetBarPoints),
        B(GetGlFormwork5), B(GetBarNumbers), B(BarPreview), B(ChangeFieldWidth), B(GetCoverOrDrop),
        B(CheckNameLevel), B(GetLevelParam), B(GetDistFromRefPnt), B(SetLevelParam), B(GetRowSetting),
        B(GetRowSetting2), B(GetRowSetting3), B(GetBarDiameter), B(BarForGL), B(GetGlFormwork1),
        B(GetGlFormwork2), B(GetGlFormwork3), B(GetGlFormwork4), B(FirstSpace), B(NextSpace), B(PrevSpace),
        B(SetPositionAdjust), B(SetDataLevel1), B(GetSegments), B(GetSegments2), B(GetDataLevel2),
        B(SetDataLevel2), B(CurrentViewExists), B(GetGLCutsNew), B(VisibilityForGLNew), B(SetVisibleCut),
        B(CutNames), B(VisButtonEnabled), B(SetCurrentView), B(Pudorys), B(CutsWithVectors),
        B(GetCurrentCutName), B(GetDiameter), B(ChangeCover), B(IsItemDef), B(GetBarNewAngles),
        B(SelectBarForDef),
    };
#undef B
    static_assert(sizeof order / sizeof order[0] == 69);
    return bindInOrder(*this, order);
}

MCommonDll::MCommonDll() : CModule(u"PvReoCommon.dll", true) {}

bool MCommonDll::bindAll()
{
#define B(name) BIND(MCommonDll, name)
    static const BindRow<MCommonDll> order[] = {
        B(FillComboLayer), B(DeleteComboLayer), B(SetActComboLayer), B(GetConcreteClasses), B(GetCsnStrength),
        B(GetCsnAnchor), B(GetEuroAnchor), B(GetDinFyk), B(GetDinAnchor), B(GetNenFsrepFs), B(LayerDlg),
        B(CheckLayerName), B(FillComboSteel), B(FillComboDiameter), B(FillListBoxDiameter), B(GetDefaultClass),
        B(SelClassSteel), B(GetClassIndex), B(GetDiameterIndex),
    };
#undef B
    static_assert(sizeof order / sizeof order[0] == 19);
    return bindInOrder(*this, order);
}

MConcreteDll::MConcreteDll() : CModule(u"PvReoConcrete.dll", true) {}

bool MConcreteDll::bindAll()
{
#define B(name) BIND(MConcreteDll, name)
    static const BindRow<MConcreteDll> order[] = {
        B(SettingsBarAndNetEx1), B(SettingsBarAndNetEx2), B(SelDescriptionMask), B(RoundingDlg), B(SetComboBox),
        B(BarDrawDlgEx), B(BarDrawDlgEx1), B(NetDrawDlgEx), B(FormworkSetDlgEx), B(SettingsBarAndNetEx),
    };
#undef B
    return bindInOrder(*this, order);
}

MEditDll::MEditDll() : CModule(u"PvReoEdit.dll", true) {}

bool MEditDll::bindAll()
{
    static const BindRow<MEditDll> order[] = {BIND(MEditDll, CurDiaDlg), BIND(MEditDll, AnchorLengthDlg)};
    return bindInOrder(*this, order);
}

MSetViewDll::MSetViewDll() : CModule(u"PvReoSetView.dll", true) {}

bool MSetViewDll::bindAll()
{
    static const BindRow<MSetViewDll> order[] = {BIND(MSetViewDll, SetView), BIND(MSetViewDll, SetElement),
                                                 BIND(MSetViewDll, SetVisibilityDlg)};
    return bindInOrder(*this, order);
}
