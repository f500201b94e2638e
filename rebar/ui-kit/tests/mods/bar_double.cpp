// A bar plug-in with the exports the dialog libraries bind; LACK_TWO leaves out SetRadArcData and
// SelectBarForDef, LACK_LAST only SelectBarForDef.
#define EXPORT(name) extern "C" __attribute__((visibility("default"))) void name() {}

EXPORT(CutNames) EXPORT(VisButtonEnabled) EXPORT(SetCurrentView) EXPORT(Pudorys) EXPORT(CutsWithVectors)
EXPORT(GetCurrentCutName) EXPORT(SetVisibleCut) EXPORT(GetGLCutsNew) EXPORT(VisibilityForGLNew) EXPORT(GetDiameter)
EXPORT(ChangeRowDist) EXPORT(CurrentViewExists) EXPORT(SetDataLevel1) EXPORT(GetSegments) EXPORT(GetSegments2)
EXPORT(GetDataLevel2) EXPORT(SetDataLevel2) EXPORT(SetPositionAdjust) EXPORT(FirstFreeItem) EXPORT(FirstSpace)
EXPORT(NextSpace) EXPORT(PrevSpace) EXPORT(GetGlFormwork1) EXPORT(GetGlFormwork2) EXPORT(GetGlFormwork3)
EXPORT(GetGlFormwork4) EXPORT(ChangeCover) EXPORT(BarForGL) EXPORT(GetBarDiameter) EXPORT(GetRowSetting)
EXPORT(GetRowSetting2) EXPORT(GetRowSetting3) EXPORT(SetLevelParam) EXPORT(GetDistFromRefPnt) EXPORT(GetLevelParam)
EXPORT(CheckNameLevel) EXPORT(GetCoverOrDrop) EXPORT(ChangeFieldWidth) EXPORT(BarPreview) EXPORT(GetBarNumbers)
EXPORT(GetGlFormwork5) EXPORT(GetBarPoints) EXPORT(SaveViewUcs) EXPORT(CancelDialog) EXPORT(InsertInCover)
EXPORT(CoverBarSelection) EXPORT(InsertInCoverBM) EXPORT(GetEndPoints) EXPORT(RestoreCurrentView) EXPORT(GetSteel)
EXPORT(CreateDef) EXPORT(TypeForms) EXPORT(DefineFromCurve) EXPORT(DefineFromSelected) EXPORT(GetShapePoints)
EXPORT(SetBarInsertPoint) EXPORT(GetBarInsertPoint) EXPORT(SetBarCut) EXPORT(GetBarCut) EXPORT(ReverseCamera)
EXPORT(SelectBar) EXPORT(SelectCurve) EXPORT(SelectBars) EXPORT(Points) EXPORT(GetCovering) EXPORT(IsItemDef)
EXPORT(GetBarNewAngles)
#if !defined(LACK_TWO)
EXPORT(SetRadArcData)
#endif
#if !defined(LACK_TWO) && !defined(LACK_LAST)
EXPORT(SelectBarForDef)
#endif
