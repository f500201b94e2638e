// The remembered state of the laying sheets and their pages, read from and written to the key the caller
// has open. Readers leave a value as it was when it is absent, of another size than its type or outside
// the choices of its radio group, so a damaged value never leaves a group unchecked.
#pragma once

#include <cstdint>
#include <string>

#include "TzRegistry.h"

bool ReadStoredDouble(TzRegistry& registry, const char16_t* name, double& value);
// A DWORD taken only when it lies in 0..last.
bool ReadChoice(TzRegistry& registry, const char16_t* name, int32_t& value, int32_t last);
void WriteDword(TzRegistry& registry, const char16_t* name, int32_t value);
void WriteDouble(TzRegistry& registry, const char16_t* name, double value);

// "CInsPage" with the standard suffix, as the laying page keeps it (lengths in storage units).
struct LayingPageStored {
    int32_t style = 0, distanceR = 0, firstR = 0, lastR = 0, angleR = 0;
    std::u16string cut;
    double minDistance = 0.15, cenDistance = 0.15, maxDistance = 0.15;
    double countBars = 2, countBarsM = 1, angle = 0;
    bool hasFirstCover = false, hasLastCover = false;
    double firstCover = 0, lastCover = 0;
};
// Spacings not above 0 take 0.15, counts below 2 (per metre below 1) are raised.
void ReadLayingPageSettings(TzRegistry& registry, LayingPageStored& stored);

// "CInsPageCurveModify": the choice, the measuring choice and the skip flag and length (storage units).
// The flag has a value of its own, "VynechatFlag", since "Vynechat" holds the 8-byte length.
struct CurveModifyStored {
    int32_t modify = 0, measure = 1, skip = 0;
    double skipLength = 0;
};
void ReadCurveModifySettings(TzRegistry& registry, CurveModifyStored& stored);
void WriteCurveModifySettings(TzRegistry& registry, const CurveModifyStored& stored);

// The plug-in's last plane choices ("InsertToPlane" of PvReoBar): the first and last end choice of the
// plane type, -1 for both with a type that has none. A stored record of another size counts as absent.
void ReadPlaneEndChoices(TzRegistry& registry, int32_t& firstR, int32_t& lastR);

// The keys, each with the suffix of the current concrete standard where the dialog keeps one.
std::u16string LayingKey(const char16_t* name);
