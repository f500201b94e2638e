// A module with the names the window library binds, for its binding tests: all of them, or without the
// first (WITHOUT_FIRST) or the last (WITHOUT_LAST). None does anything.
#define NAME(n) extern "C" __attribute__((visibility("default"))) void n() {}

#ifndef WITHOUT_FIRST
NAME(EraseUninsertedItems)
#endif
NAME(FillScene)
NAME(GetBarData)
NAME(GetDwgData)
NAME(GetItemParameters)
NAME(GetFilterData)
NAME(GetBarSegment)
NAME(GetDwgName)
NAME(GetTreeItems)
NAME(JoinItemChains)
NAME(RenameItem)
NAME(RemoveBars)
NAME(SetVisibilityIM)
NAME(SelBar)
NAME(SelBars)
NAME(SetFirstItemNumber)
NAME(SetLastItemNumber)
NAME(SetShapeName)
NAME(ShowBarsByItem)
NAME(SetFilter)
NAME(UndoRecord)
NAME(ChangeProperties)
NAME(OverwriteState)
NAME(OverwritePossible)
NAME(GetOverwritesForItem)
NAME(SetOverwritesForItem)
#ifndef WITHOUT_LAST
NAME(SetOverwrite)
#endif
