// What the bending diameter and anchorage dialogs compute, in millimetres, apart from their windows.
#pragma once

#include <cstdint>

// The design codes of the concrete settings that have these dialogs.
enum EditStandard : int32_t { kStandardCsn = 0, kStandardEuro = 1, kStandardDin = 2, kStandardBs = 3, kStandardNen = 4 };

// The mandrel diameter from the cover c and bar diameter d. Eurocode takes the S220 flag; CSN the steel
// strength s (the third value of its strength table) and the two options.
struct MandrelInput {
    int32_t standard = kStandardCsn;
    double coverMm = 0.0;
    double diameterMm = 0.0;
    bool steelS220 = false;
    double csnStrength = 0.0;
    int32_t csnType = 0;  // 0, 1, 2
    int32_t csnR1 = 0;    // 0, 1
};
double MandrelDiameterMm(const MandrelInput& input);

// CSN: lb = Ksd Kps ld d, at least 20 Ksd d; a lap is Kj lb, at least 20 Kps d.
double CsnAnchorageMm(double ksd, double kps, double kj, double tableValue, double diameter, bool lap);

// Eurocode: basic length from the bond and design strengths, its minimum and the lap minima.
struct EuroInput {
    double fyk = 0.0, fck = 0.0, fctk = 0.0;
    bool highBond = false;
    double diameter = 0.0;
    int32_t factorChoice = 0;   // 0: partial factors 1.5 / 1.15, else 1.3 / 1.0
    int32_t minimumChoice = 0;  // 0: 0.3 lb, else 0.6 lb
    double alphaA = 1.0, alpha1 = 1.0, ratio = 1.0;
    bool lap = false;
};
double EuroBasicLengthMm(const EuroInput& input);
double EuroAnchorageMm(const EuroInput& input);

// DIN: l = alpha lt m, at least 10 d, and for a hooked or bent end (kind other than 4) at least D / 2 + d.
double DinAnchorageMm(double alpha, double tableValue, double ratio, double diameter, double bendDiameter,
                      int32_t anchorKind);

// The valid ranges of the dialogs' ratio edits.
inline bool CsnRatioValid(double ksd) { return ksd >= 0.5 && ksd <= 1.0; }
inline bool EuroRatioValid(double ras) { return ras > 0.0 && ras <= 1.0; }
inline bool DinRatioValid(double measure) { return measure > 0.0 && measure < 1.0; }
