#include "LevelOneRows.h"

#include <new>

#include "CModule.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

using FiveColumnsFn = void (*)(double diameter, void* segment, void* end);
using SixColumnsFn = void (*)(void* segment);
using FillFiveFn = bool (*)(FiveColumnsFn callback);
using FillSixFn = bool (*)(SixColumnsFn callback);

// The rows being filled or taken back; null at all other times.
CLevel1Sez* g_current = nullptr;
UnitsAndInputs* g_units = nullptr;

void toDrawing(UnitsAndInputs& units, double& value) { units.rozmerProNacteni(&value, nullptr, -1, 0); }

void toStorage(UnitsAndInputs& units, double& value)
{
    // The inverse of the drawing's unit factor, through the same conversion the dialogs type lengths with.
    double unit = 1.0;
    units.rozmerProNacteni(&unit, nullptr, -1, 0);
    if (unit != 0) value /= unit;
}

void fiveColumns(double diameter, void* segment, void* end)
{
    if (g_current && g_units)
        g_current->addRowFive(diameter, static_cast<BarSegmentData*>(segment), static_cast<BarAnchorParams*>(end),
                              *g_units);
}

void sixColumns(void* segment)
{
    if (g_current && g_units) g_current->addRowSix(static_cast<BarSegmentData*>(segment), *g_units);
}
}  // namespace

CLevel1Item::CLevel1Item() : segment(new (std::nothrow) BarSegmentData()), end(new (std::nothrow) BarAnchorParams()) {}

CLevel1Item::~CLevel1Item()
{
    delete segment;
    delete end;
}

bool CLevel1Sez::append(CLevel1Item* item)
{
    const double level = item->segment->level;
    if (lowest > level) lowest = level;
    if (level > highest) highest = level;
    middle = lowest + (highest - lowest) / 2;
    item->position[0] = 0;
    item->position[1] = level;
    item->position[2] = 0;
    return addTail(item);
}

bool CLevel1Sez::addRowFive(double diameter, const BarSegmentData* segment, const BarAnchorParams* end,
                            UnitsAndInputs& units)
{
    if (!segment || !end) return false;
    auto* item = new (std::nothrow) CLevel1Item();
    if (!item || !item->valid()) {
        delete item;
        return false;
    }
    // The plug-in's records are converted in the row's copies, never in place.
    *item->segment = *segment;
    *item->end = *end;
    // The same six lengths the hand-over takes back (the end dialog edits the end length in drawing units
    // here too), so that a row the user leaves alone goes back as it came.
    BarSegmentData& s = *item->segment;
    for (double* length : {&s.length, &s.level, &s.endLength, &s.length2, &s.diameter, &s.length3})
        toDrawing(units, *length);
    // The end's tail length; its factor is a multiple of the diameter and stays as it is.
    if (item->end->anchorLength != -1) toDrawing(units, item->end->anchorLength);
    item->end->startAnchorAngle = kPi;
    item->rowDiameter = diameter;
    return append(item);
}

bool CLevel1Sez::addRowSix(const BarSegmentData* segment, UnitsAndInputs& units)
{
    if (!segment) return false;
    auto* item = new (std::nothrow) CLevel1Item();
    if (!item || !item->valid()) {
        delete item;
        return false;
    }
    *item->segment = *segment;
    item->rowDiameter = segment->diameter;
    BarSegmentData& s = *item->segment;
    for (double* length : {&s.length, &s.level, &s.endLength, &s.length2, &s.diameter, &s.length3})
        toDrawing(units, *length);
    return append(item);
}

bool CLevel1Sez::handOver(void (*callback)(void* segment, void* end), UnitsAndInputs& units)
{
    for (CSeznam* p = getHead(); p; p = CSeznam::getNext(p)) {
        auto* item = static_cast<CLevel1Item*>(p);
        BarSegmentData& s = *item->segment;
        for (double* length : {&s.length, &s.endLength, &s.level, &s.length2, &s.diameter, &s.length3})
            toStorage(units, *length);
        if (item->end->anchorLength != -1) toStorage(units, item->end->anchorLength);
        if (callback) callback(item->segment, item->end);
    }
    return true;
}

bool FillLevelRows(CLevel1Sez& rows, bool sixColumnLayout)
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    UnitsAndInputs units;
    g_current = &rows;
    g_units = &units;
    bool filled = false;
    try {
        filled = sixColumnLayout ? CModule::slotAs<FillSixFn>(bar.GetSegments2)(sixColumns)
                                 : CModule::slotAs<FillFiveFn>(bar.GetSegments)(fiveColumns);
    } catch (...) {
        filled = false;
    }
    g_current = nullptr;
    g_units = nullptr;
    return filled;
}

void SetCurrentLevelRows(CLevel1Sez* rows) { g_current = rows; }

int32_t HandOverCurrentLevelRows(void (*callback)(void* segment, void* end))
{
    if (!g_current) return 0;
    UnitsAndInputs units;
    return g_current->handOver(callback, units) ? 1 : 0;
}
