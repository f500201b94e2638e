// The rows of the level-one list: one bar segment each, as the bar plug-in fills them and takes them back,
// with the range of their levels. Lengths are kept in drawing units while the list shows them; the row
// diameter stays in storage units throughout.
#pragma once

#include <cstdint>

#include "BarAnchorParams.h"
#include "CSeznam.h"
#include "MarkUnification.h"
#include "UnitsAndInputs.h"

class CLevel1Item : public CSeznam {
public:
    // Both records are allocated here; a row is valid only when both were.
    CLevel1Item();
    ~CLevel1Item() override;
    bool valid() const { return segment && end; }

    BarSegmentData* segment = nullptr;
    BarAnchorParams* end = nullptr;
    double position[3] = {};  // (0, level, 0)
    void* arrow = nullptr;    // the picture's end arrow of the row, not owned
    double rowDiameter = 0.0;  // storage units
};

class CLevel1Sez : public CDoubleDataArray {
public:
    // They only widen as rows are added.
    double lowest = 999999999.0;
    double highest = -999999999.0;
    double middle = 0.0;

    // The five-column row: a segment with its end record and the bar diameter (storage units). The
    // segment's six lengths and the end's tail length (when given, not -1) are shown in drawing units (its
    // tail factor, a multiple of the diameter, as it is), the end angle is pi. False, nothing added, for a missing record or a row that cannot be made.
    bool addRowFive(double diameter, const BarSegmentData* segment, const BarAnchorParams* end, UnitsAndInputs& units);
    // The six-column row: the segment alone, its six lengths in drawing units, the end record cleared.
    bool addRowSix(const BarSegmentData* segment, UnitsAndInputs& units);
    // Each row in list order, its six lengths and the end's tail length (when given) back in storage units,
    // to the callback: a row left alone goes back as it came. The rows stay converted. True.
    bool handOver(void (*callback)(void* segment, void* end), UnitsAndInputs& units);
    CLevel1Item* row(int32_t index) const { return static_cast<CLevel1Item*>(getAt(index)); }

private:
    bool append(CLevel1Item* item);
};

// The bar plug-in fills the rows (GetSegments, or GetSegments2 in the six-column layout) through callbacks
// that add to these rows; false when it cannot be bound or says so.
bool FillLevelRows(CLevel1Sez& rows, bool sixColumnLayout);
// The rows the bar plug-in takes back on level one's OK: set around its SetDataLevel1 call.
void SetCurrentLevelRows(CLevel1Sez* rows);
// What GetDataLevel1 answers: 0, calling nothing, while no rows are current; else the hand-over's result.
int32_t HandOverCurrentLevelRows(void (*callback)(void* segment, void* end));
