#include "LevelParamData.h"

#include "CModule.h"
#include "UiKit.h"

LevelParamRecord* CopyLevelRecord(LevelParamRecord* destination, const LevelParamRecord* source)
{
    if (!destination || !source) return destination;
    SafeCopyText(source->name, destination->name, sizeof destination->name / sizeof destination->name[0]);
    destination->side = source->side;
    destination->surface = source->surface;
    destination->distance = source->distance;
    destination->secondValue = source->secondValue;
    return destination;
}

void DestroyModuleBinding(CModule& binding)
{
    // A module the binding does not own is only forgotten; setModuleName frees one that is held.
    if (!binding.freeOnDestroy) binding.module = nullptr;
    binding.setModuleName(nullptr);
}
