// The level-one rows from arbitrary segment and end records, as a bar plug-in sends them: each input is a
// run of rows (a layout byte, then the bytes of a segment, an end record and a diameter). Whatever the
// records hold, every row is added, the level range holds every level that is a number, the end angle of a
// five-column row is pi and its diameter the one given, and the hand-over gives the rows back in order
// with a tail of -1 kept.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LevelOneRows.h"
#include "fuzz_input.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "level rows: %s\n", what);
    std::abort();
}

template <class Record>
Record fromBytes(FuzzInput& in)
{
    Record record;
    const std::string bytes = in.bytes(sizeof record);
    std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
    return record;
}

std::vector<int32_t> g_numbers;
std::vector<bool> g_noTail;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in{data, size};
    UnitsAndInputs units;  // no base plug-in here: lengths are taken as they stand
    CLevel1Sez rows;
    std::vector<int32_t> numbers;
    std::vector<bool> noTail;
    while (!in.done() && numbers.size() < 64) {
        const bool six = in.byte() & 1;
        BarSegmentData segment = fromBytes<BarSegmentData>(in);
        BarAnchorParams end = fromBytes<BarAnchorParams>(in);
        const double diameter = fromBytes<double>(in);
        // A flag holds 0 or 1 whatever the plug-in's byte was.
        segment.differs = reinterpret_cast<const uint8_t&>(segment.differs) & 1;
        for (bool* flag : {&end.anchorFlagA, &end.anchorFlagB, &end.anchorFlagC})
            *flag = reinterpret_cast<const uint8_t&>(*flag) & 1;
        if (six) {
            check(rows.addRowSix(&segment, units), "a six-column row added");
        } else {
            check(rows.addRowFive(diameter, &segment, &end, units), "a five-column row added");
            const CLevel1Item& row = *rows.row(rows.getCount() - 1);
            check(row.end->startAnchorAngle == 3.14159265358979323846, "the end angle pi");
            check(std::memcmp(&row.rowDiameter, &diameter, sizeof diameter) == 0, "the diameter as given");
        }
        const double level = rows.row(rows.getCount() - 1)->segment->level;
        if (!std::isnan(level) && !std::isnan(rows.lowest) && !std::isnan(rows.highest))
            check(rows.lowest <= level && level <= rows.highest, "the level within the range");
        numbers.push_back(segment.number);
        noTail.push_back(!six && end.anchorLength == -1);
    }
    check(rows.getCount() == static_cast<int32_t>(numbers.size()), "every row added");
    g_numbers.clear();
    g_noTail.clear();
    rows.handOver(
        [](void* s, void* e) {
            g_numbers.push_back(static_cast<BarSegmentData*>(s)->number);
            g_noTail.push_back(static_cast<BarAnchorParams*>(e)->anchorLength == -1);
        },
        units);
    check(g_numbers == numbers, "the rows handed over in order");
    for (size_t i = 0; i < noTail.size(); ++i)
        if (noTail[i]) check(g_noTail[i], "a tail of -1 kept");
    return 0;
}
