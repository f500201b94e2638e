// YlRcBarTableJig: a new bar table follows the cursor, its insertion point the sampled point, until a
// point is picked, the input is empty or the drag is cancelled. Without a table (an existing table being
// edited) it drags a point entity that does not move, so the drag only waits for an empty input or a
// cancel.
#pragma once

#include "Ge/GePoint3d.h"
#include "OvEd.h"
#include "PvReoBarTableApi.h"

class OdDbPoint;
class YlShTable;

class PVREOBARTABLE_API YlRcBarTableJig : public OvEdJig {
public:
    // The table is not owned; with none a point entity of the working drawing's defaults is dragged.
    explicit YlRcBarTableJig(YlShTable* table);
    ~YlRcBarTableJig() override;
    YlRcBarTableJig(const YlRcBarTableJig&) = delete;
    YlRcBarTableJig& operator=(const YlRcBarTableJig&) = delete;

    // The prompt shown, then the host's drag: 0 a point was taken, -1 empty input, or the host's cancel.
    DragStatus startDrag();

    // A new point that differs from the last one moves the table (0); the same point or no table: -6.
    DragStatus sampler() override;
    bool update() override;
    OdDbEntity* entity() const override;

    const OdGePoint3d& lastPoint() const { return m_lastPoint; }
    const char16_t* prompt() const { return m_prompt; }

private:
    OdDbPoint* m_point = nullptr;
    YlShTable* m_table = nullptr;
    OdGePoint3d m_lastPoint;
    char16_t m_prompt[500] = {};
};
