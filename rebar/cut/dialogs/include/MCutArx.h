// The dialogs' binding of the cut view plug-in PvReoCutView.orx: the callbacks its commands answer while a
// dialog of this library is open.
#pragma once

#include <cstdint>

#include "CModule.h"

// The callbacks' signatures, as the plug-in defines them.
namespace CutArx {
using ChangeText = uint8_t (*)();
using GetCutPlane = int32_t (*)();
using Get3DCuts = int32_t (*)(void (*named)(const char16_t*));
using SetFormworkCuts = void (*)(const char16_t* name);
using SetVisibility = void (*)(uint8_t show, uint8_t wholeView);
using SetVisibilityUse = void (*)();
using SetVisibilityExit = int32_t (*)();
using SetVisibilityUndo = void (*)();
}  // namespace CutArx

class MCutArx : public CModule {
public:
    // Frees the plug-in when destroyed, if this binding loaded it.
    MCutArx();
    // Resolves every slot; false at the first name missing (the resolver has named it).
    bool bindAll();

    void* ChangeText = nullptr;
    void* GetCutPlane = nullptr;
    void* Get3DCuts = nullptr;
    void* SetFormworkCuts = nullptr;
    void* SetVisibility = nullptr;
    void* SetVisibilityUse = nullptr;
    void* SetVisibilityExit = nullptr;
    void* SetVisibilityUndo = nullptr;
};
