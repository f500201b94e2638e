// The paint dispatch: one picture routine per shape type. Every type missing here draws nothing.
#include <algorithm>
#include <iterator>

#include "TtBObr.h"

namespace {

// Maps a shape type number to the member routine that paints it, through one constant table.
// pictureOf finds the row by binary search, so a row placed out of ascending order could make its
// own type or others impossible to find. typesWithPictures reads the same table, so the two
// answers agree without a second list to maintain. Neither method changes any state.
struct Entry {
    int32_t type;
    // A pointer to member carries no object, so a caller has to supply the control when it invokes
    // the routine.
    CTtBObr::Picture picture;
};

// In ascending order of type.
const Entry kPictures[] = {
    // The first group and its neighbours.
    {1, &CTtBObr::drawShape1},
    {2, &CTtBObr::drawShape2},
    {3, &CTtBObr::drawShape3},
    {4, &CTtBObr::drawShape4},
    {5, &CTtBObr::drawShape5},
    {6, &CTtBObr::drawShape6},
    {7, &CTtBObr::drawShape7},
    {8, &CTtBObr::drawShape8},
    {9, &CTtBObr::drawShape9},
    {10, &CTtBObr::drawShape10},
    {11, &CTtBObr::drawShape11},
    {12, &CTtBObr::drawShape12},
    {13, &CTtBObr::drawShape13},
    {14, &CTtBObr::drawShape14},
    {15, &CTtBObr::drawShape15},
    {16, &CTtBObr::drawShape16},
    {17, &CTtBObr::drawShape17},
    {18, &CTtBObr::drawShape18},
    {19, &CTtBObr::drawShape19},
    {20, &CTtBObr::drawShape20},
    {21, &CTtBObr::drawShape21},
    // The second group (50 to 69).
    {50, &CTtBObr::drawShape50},
    {51, &CTtBObr::drawShape51},
    {52, &CTtBObr::drawShape52},
    {53, &CTtBObr::drawShape53},
    {54, &CTtBObr::drawShape54},
    {55, &CTtBObr::drawShape55},
    {56, &CTtBObr::drawShape56},
    {57, &CTtBObr::drawShape57},
    {58, &CTtBObr::drawShape58},
    {59, &CTtBObr::drawShape59},
    {60, &CTtBObr::drawShape60},
    {61, &CTtBObr::drawShape61},
    {62, &CTtBObr::drawShape62},
    {63, &CTtBObr::drawShape63},
    {64, &CTtBObr::drawShape64},
    {65, &CTtBObr::drawShape65},
    {66, &CTtBObr::drawShape66},
    {67, &CTtBObr::drawShape67},
    {68, &CTtBObr::drawShape68},
    {69, &CTtBObr::drawShape69},
    // The third group (100 to 123).
    {100, &CTtBObr::drawShape100},
    {101, &CTtBObr::drawShape101},
    {102, &CTtBObr::drawShape102},
    {103, &CTtBObr::drawShape103},
    {104, &CTtBObr::drawShape104},
    {105, &CTtBObr::drawShape105},
    {106, &CTtBObr::drawShape106},
    {107, &CTtBObr::drawShape107},
    {108, &CTtBObr::drawShape108},
    {109, &CTtBObr::drawShape109},
    {110, &CTtBObr::drawShape110},
    {111, &CTtBObr::drawShape111},
    {112, &CTtBObr::drawShape112},
    {113, &CTtBObr::drawShape113},
    {114, &CTtBObr::drawShape114},
    {115, &CTtBObr::drawShape115},
    {116, &CTtBObr::drawShape116},
    {117, &CTtBObr::drawShape117},
    {118, &CTtBObr::drawShape118},
    {119, &CTtBObr::drawShape119},
    {120, &CTtBObr::drawShape120},
    {121, &CTtBObr::drawShape121},
    {122, &CTtBObr::drawShape122},
    {123, &CTtBObr::drawShape123},
    // The straight bar between two points.
    {200, &CTtBObr::drawShape200},
};

}  // namespace

CTtBObr::Picture CTtBObr::pictureOf(int32_t shapeType) {
    // The search yields the first row whose type is not below shapeType, which need not be a
    // match: 30 falls in the gap after 21 and lands on the row for 50.
    auto it = std::lower_bound(std::begin(kPictures), std::end(kPictures), shapeType,
                               [](const Entry& e, int32_t t) { return e.type < t; });
    // The end test must come first, since a type above 200 leaves nothing to dereference. The
    // equality test then turns gaps into nullptr, so callers must check before invoking.
    return it != std::end(kPictures) && it->type == shapeType ? it->picture : nullptr;
}

std::vector<int32_t> CTtBObr::typesWithPictures() {
    std::vector<int32_t> types;
    // Table order carries over, so the list comes back ascending.
    for (const Entry& e : kPictures) types.push_back(e.type);
    return types;
}
