// Binding to the exports of another module by file name and export name, without linking against it.
// A binding loads its module on first use and keeps the addresses of the exports it resolved in
// untyped slots; each caller converts a slot to the signature the export's owner gives it (slotAs).
// A missing module or export shows text 5102 with the missing name (stop icon) and answers false.
#pragma once

#include "win/types.h"

class CModule {
public:
    // Keeps the flag and a copy of the name; loads nothing.
    CModule(const char16_t* moduleName, bool freeOnDestroy);
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;
    virtual ~CModule();

    // Releases a held module whatever freeOnDestroy says, then keeps a copy of the name; false (and no
    // name) for null.
    bool setModuleName(const char16_t* moduleName);
    bool open(const char16_t* moduleName, bool freeOnDestroy);
    // Loads the module by bare name unless one is held. A failed load is not remembered.
    bool load();
    HMODULE getModule();
    bool isLoaded() const { return module != nullptr; }
    // Stores the export's address into the slot (null too); false after the message when it is missing.
    bool resolve(void*& slot, const char* exportName);

    template <class Fn>
    static Fn slotAs(void* slot)
    {
        return reinterpret_cast<Fn>(slot);
    }

    bool freeOnDestroy;
    char16_t* moduleName;
    HMODULE module;
};

// One slot per export of "PvReoBar.orx", in declaration order; bindAll resolves them in bind order.
class MBarArx : public CModule {
public:
    MBarArx();
    bool bindAll();

    void* CutNames = nullptr;
    void* VisButtonEnabled = nullptr;
    void* SetCurrentView = nullptr;
    void* Pudorys = nullptr;
    void* CutsWithVectors = nullptr;
    void* GetCurrentCutName = nullptr;
    void* SetVisibleCut = nullptr;
    void* GetGLCutsNew = nullptr;
    void* VisibilityForGLNew = nullptr;
    void* GetDiameter = nullptr;
    void* ChangeRowDist = nullptr;
    void* CurrentViewExists = nullptr;
    void* SetDataLevel1 = nullptr;
    void* GetSegments = nullptr;
    void* GetSegments2 = nullptr;
    void* GetDataLevel2 = nullptr;
    void* SetDataLevel2 = nullptr;
    void* SetPositionAdjust = nullptr;
    void* FirstFreeItem = nullptr;
    void* FirstSpace = nullptr;
    void* NextSpace = nullptr;
    void* PrevSpace = nullptr;
    void* GetGlFormwork1 = nullptr;
    void* GetGlFormwork2 = nullptr;
    void* GetGlFormwork3 = nullptr;
    void* GetGlFormwork4 = nullptr;
    void* ChangeCover = nullptr;
    void* BarForGL = nullptr;
    void* GetBarDiameter = nullptr;
    void* GetRowSetting = nullptr;
    void* GetRowSetting2 = nullptr;
    void* GetRowSetting3 = nullptr;
    void* SetLevelParam = nullptr;
    void* GetDistFromRefPnt = nullptr;
    void* GetLevelParam = nullptr;
    void* CheckNameLevel = nullptr;
    void* GetCoverOrDrop = nullptr;
    void* ChangeFieldWidth = nullptr;
    void* BarPreview = nullptr;
    void* GetBarNumbers = nullptr;
    void* GetGlFormwork5 = nullptr;
    void* GetBarPoints = nullptr;
    void* SaveViewUcs = nullptr;
    void* CancelDialog = nullptr;
    void* InsertInCover = nullptr;
    void* CoverBarSelection = nullptr;
    void* InsertInCoverBM = nullptr;
    void* GetEndPoints = nullptr;
    void* RestoreCurrentView = nullptr;
    void* GetSteel = nullptr;
    void* SetRadArcData = nullptr;
    void* CreateDef = nullptr;
    void* TypeForms = nullptr;
    void* DefineFromCurve = nullptr;
    void* DefineFromSelected = nullptr;
    void* GetShapePoints = nullptr;
    void* SetBarInsertPoint = nullptr;
    void* GetBarInsertPoint = nullptr;
    void* SetBarCut = nullptr;
    void* GetBarCut = nullptr;
    void* ReverseCamera = nullptr;
    void* SelectBar = nullptr;
    void* SelectCurve = nullptr;
    void* SelectBars = nullptr;
    void* Points = nullptr;
    void* GetCovering = nullptr;
    void* SelectBarForDef = nullptr;
    void* IsItemDef = nullptr;
    void* GetBarNewAngles = nullptr;
};

// "PvReoCommon.dll": bind order = slot order.
class MCommonDll : public CModule {
public:
    MCommonDll();
    bool bindAll();

    void* FillComboLayer = nullptr;
    void* DeleteComboLayer = nullptr;
    void* SetActComboLayer = nullptr;
    void* GetConcreteClasses = nullptr;
    void* GetCsnStrength = nullptr;
    void* GetCsnAnchor = nullptr;
    void* GetEuroAnchor = nullptr;
    void* GetDinFyk = nullptr;
    void* GetDinAnchor = nullptr;
    void* GetNenFsrepFs = nullptr;
    void* LayerDlg = nullptr;
    void* CheckLayerName = nullptr;
    void* FillComboSteel = nullptr;
    void* FillComboDiameter = nullptr;
    void* FillListBoxDiameter = nullptr;
    void* GetDefaultClass = nullptr;
    void* SelClassSteel = nullptr;
    void* GetClassIndex = nullptr;
    void* GetDiameterIndex = nullptr;
};

// "PvReoConcrete.dll".
class MConcreteDll : public CModule {
public:
    MConcreteDll();
    bool bindAll();

    void* SettingsBarAndNetEx = nullptr;
    void* SettingsBarAndNetEx1 = nullptr;
    void* SettingsBarAndNetEx2 = nullptr;
    void* FormworkSetDlgEx = nullptr;
    void* NetDrawDlgEx = nullptr;
    void* BarDrawDlgEx = nullptr;
    void* BarDrawDlgEx1 = nullptr;
    void* RoundingDlg = nullptr;
    void* SetComboBox = nullptr;
    void* SelDescriptionMask = nullptr;
};

// "PvReoEdit.dll": bind order = slot order.
class MEditDll : public CModule {
public:
    MEditDll();
    bool bindAll();

    void* CurDiaDlg = nullptr;
    void* AnchorLengthDlg = nullptr;
};

// "PvReoSetView.dll".
class MSetViewDll : public CModule {
public:
    MSetViewDll();
    bool bindAll();

    void* SetElement = nullptr;
    void* SetView = nullptr;
    void* SetVisibilityDlg = nullptr;
};
