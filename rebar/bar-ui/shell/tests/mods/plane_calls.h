// What the tests' bar plug-in keeps of the placing command's callbacks: one row per call, in call order.
#pragma once

#include <cstdint>

struct PlaneCall {
    enum Kind : int32_t { InsertInCover, SetLevelParam, GetBarNewAngles, GetGlFormwork5 };
    int32_t kind = 0;
    int32_t index = 0;      // SetLevelParam: the level index
    uint8_t pick = 0;       // InsertInCover: the pick flag; SetLevelParam: the run-dialog flag
    uint8_t side = 0;       // InsertInCover: the side byte as it came
    uint8_t levelMode = 0;
    double distance = 0.0;  // InsertInCover: the axis distance
    double angles[3] = {};  // InsertInCover: the angle it came with; GetBarNewAngles: the three angles
};

// The position the command answers: a bar from start to end at the angle in the plane.
struct PlaneAnswer {
    uint8_t answer = 1;
    uint8_t toggleSide = 0;
    double start[3] = {0, 0, 0};
    double end[3] = {1000, 0, 0};
    double offset[3] = {0, 0, 1};
    double angle = 1.0;
};
