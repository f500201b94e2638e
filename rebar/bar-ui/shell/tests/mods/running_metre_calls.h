// What the tests' bar plug-in keeps of the running-metre command's callbacks, and how it answers them.
#pragma once

#include <cstdint>

struct RunningMetreCall {
    enum Kind : int32_t { InsertInCoverBM, GetEndPoints };
    int32_t kind = 0;
    double axis = 0.0;         // InsertInCoverBM: the axis distance
    uint8_t interactive = 0;
    uint8_t side = 0;          // the side byte as it came
    uint8_t levelGiven = 0;
};

// placed: what InsertInCoverBM answers when not interactive; dragged: when interactive; turnSide: the bars
// dragged to the other face (an interactive placement turns the side byte); endPoints: what GetEndPoints
// answers, with the two points.
struct RunningMetreAnswer {
    uint8_t placed = 1;
    uint8_t dragged = 1;
    uint8_t turnSide = 0;
    uint8_t endPoints = 1;
    double first[3] = {0, 0, 0};
    double second[3] = {0, 3000, 0};
};
