// YlShBarRowTableBody: the body of the bar-row table (the steel summary). One row per definition with its
// mark, pieces, diameter and length, and one column per diameter, grouped under the steel grades, holding
// the row's total length in its own diameter's column; the foot sums lengths and weights per diameter and
// per grade, with the left-over allowance. The definitions and counts come from the column body's
// collection; the label kind of the diameter headers is kept in the body's extended data.
#pragma once

#include "SteelsAndDiaArray.h"
#include "YlShBarTableBody.h"

namespace Mobrel {
// The diameter labels: 0 the material name, 1 the name followed by the diameter in millimetres, 2 the
// diameter only.
enum SteelMarkType : int32_t { kSteelMarkName = 0, kSteelMarkNameAndDiameter = 1, kSteelMarkDiameter = 2 };
}  // namespace Mobrel

class PVREOBARTABLE_API YlShBarRowTableBody : public YlShBarTableBody {
    ODRX_DECLARE_MEMBERS(YlShBarRowTableBody);

public:
    static constexpr int32_t kRowVersion = 1;
    static constexpr int32_t kPrecisionCount = 6;

    YlShBarRowTableBody();
    ~YlShBarRowTableBody() override;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler*) override { return eOk; }
    void dxfOutFields(OdDbDxfFiler*) const override {}

    void makeTable(YlShTable* table, TableFootData* foot, const OdArray<OdDbObjectId>& elements) override;
    // The label kind from the extended data (the grouping's default without it).
    bool getFromXData(int32_t& value) override;
    void setToXData() override;

    void SetDrawClassSteel(bool draw);
    bool DrawClassSteel() const { return m_grouping.DrawClassSteel(); }
    void SetLeftOver(double percent);
    double LeftOver() const { return m_grouping.LeftOver(); }
    void SetSteelMark(Mobrel::SteelMarkType mark) { m_steelMark = mark; }
    Mobrel::SteelMarkType GetSteelMark() const { return m_steelMark; }
    const SteelsAndDiaArray& grouping() const { return m_grouping; }

protected:
    // -1 outside 0..3, else the flag's unit.
    Cell::CellDblUnits GetColumnUnits(int32_t index) const override;
    int32_t GetColumnPrec(int32_t index) const override;

private:
    SteelsAndDiaArray m_grouping;
    Mobrel::SteelMarkType m_steelMark = Mobrel::kSteelMarkNameAndDiameter;
};
typedef OdSmartPtr<YlShBarRowTableBody> YlShBarRowTableBodyPtr;
