// The placed bars of a mark that lie in no formwork cut, and those a formwork cut's list leaves out though
// they name it. A definition reaches the bars in cuts through the cuts it lists, an element through its
// cuts' lists; these they find through a per-drawing index, so that erasing a mark or counting an element
// costs no walk of the drawing.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class OdDbDatabase;
class YlRcBarDefinition;
class YlRcFormwork;
class YlRcFormworkCut;

// The live bars and rows that name the definition and no formwork cut.
PVREOBAR_API void BarsInNoCut(const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars);
// Appends the live bars and rows of the drawing that name no formwork cut, of every definition.
PVREOBAR_API void AllBarsInNoCut(OdDbDatabase* db, OdArray<OdDbObjectId>& bars);
// Appends the live bars and rows that name the cut (open for read at least) and that its list does not hold:
// left unlisted by an older writer or an old copy.
PVREOBAR_API void BarsUnlistedByCut(const YlRcFormworkCut* cut, OdArray<OdDbObjectId>& bars);
// Those of them that name the definition.
void BarsOfUnlistedByCut(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& bars);
// Appends, in the list's order, the references the cut (open for read at least) lists that may be the
// definition's: every listed one naming it now, erased ones too, and a few others (one that does not read
// as a bar), each to be checked as a walk of the whole list checks it. False, with nothing appended, when
// the drawing has no index or at the first question after the list changed: the caller walks the list.
bool ListedMaybeOf(const YlRcFormworkCut* cut, const OdDbObjectId& definition, OdArray<OdDbObjectId>& ids);
// The bars an element holds, ids emptied first: the references its cuts list (getBarReferences), then the
// live bars naming one of its live cuts that no list holds, each once. Whoever counts, shows or removes an
// element's bars asks this, so that a bar left unlisted is neither missed nor left behind.
PVREOBAR_API void ElementBars(YlRcFormwork* element, OdArray<OdDbObjectId>& ids);

// The live bars and rows of the definition that no cut lists: those in no cut, and those naming one of the
// definition's cuts that the cut leaves out. Its erase reaches no other way to them.
PVREOBAR_API void BarsNoListHolds(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars);
// Every bar and row of the definition the drawing holds, each once, appended: those its cuts list, those
// no list holds, and those an erased cut of it lists, erased or not, since they come back with the cut.
// Whoever decides whether a change of the mark reaches bars besides the edited one asks this.
PVREOBAR_API void MarkBars(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars);
// Appends the bars naming the definition that its erased cuts still list: the live ones only, or with
// `erasedToo` the erased ones as well (they come back with their cut).
PVREOBAR_API void BarsListedByErasedCuts(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars, bool erasedToo);

// The definition's erase takes the bars no cut lists along (BarsNoListHolds), and its un-erase brings back
// those it took.
void EraseBarsInNoCut(YlRcBarDefinition* definition, bool erasing);

// Held by a bar for the length of its erase telling its cut and mark: no answer above holds it meanwhile,
// so a mark its erase takes along does not erase it a second time, nor bring it back with its un-erase.
class BarErasing {
public:
  explicit BarErasing(const OdDbObjectId& bar);
  ~BarErasing();
  BarErasing(const BarErasing&) = delete;
  BarErasing& operator=(const BarErasing&) = delete;

private:
  OdDbStub* stub;
};

// Drops the index of every drawing (the plug-in's unload).
void StopWatchingBarsInNoCut();
