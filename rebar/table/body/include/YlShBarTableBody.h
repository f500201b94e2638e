// YlShBarTableBody: the content object behind a bar table. The table entity only draws rows of cells; the
// body decides which bar definitions the table lists and how many pieces of each, and fills the head row,
// one body row per definition and the foot rows with sums. It lives in "BARTABLEBODYDICT"; table and body
// keep each other's id. It is the column table and the base of the row and free-length bodies.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "TableCell.h"
#include "YlRcEntity.h"

class TableFootData;
class YlShTable;
class OdRxClass;

class PVREOBARTABLE_API YlShBarTableBody : public YlShTableBody {
    ODRX_DECLARE_MEMBERS(YlShBarTableBody);

public:
    static constexpr int32_t kVersion = 5;
    // What the stream gives a body filed before the unit flags and precisions.
    static constexpr int32_t kOldColumnCount = 50;

    YlShBarTableBody();
    ~YlShBarTableBody() override;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    // The body has no DXF form.
    OdResult dxfInFields(OdDbDxfFiler*) override { return eOk; }
    void dxfOutFields(OdDbDxfFiler*) const override {}
    OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
    OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
    OdResult ifcInFields(IFCFiler*) override { return eOk; }
    void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
    void notifyErase(const OdDbObject*, bool) override {}
    // For a table: the names of the elements the body counts.
    Orva::ErrorStatus getData(const OdDbObject* object, OdArray<void*>* data) override;
    void bodyHook1(OdInt64) override {}
    void bodyHook2(OdInt64) override {}
    void bodyHook3(OdInt64, int) override {}

    // Collects the definitions of the elements (elementIds when set) and their piece counts.
    virtual void readElements(OdArray<OdDbObjectId>& elements);
    // Rebuilds the rows of the open table from the lists and the foot data's texts, widths and kind.
    virtual void makeTable(YlShTable* table, TableFootData* foot, const OdArray<OdDbObjectId>& elements);
    // Collects again and rebuilds the table of tableId, keeping its head texts and widths.
    virtual void UpdateTable(const OdArray<OdDbObjectId>& changed, OdDbObject* unused,
                             const OdArray<OdDbObjectId>& elements);
    virtual bool getFromXData(int32_t& value);
    virtual void setToXData();

    void setElementIds(const OdArray<OdDbObjectId>& ids);
    OdArray<OdDbObjectId> getElementIds() const { return m_elementIds; }
    void setLayerIds(const OdArray<OdDbObjectId>& ids);
    OdArray<OdDbObjectId> getLayerIds() const { return m_layerIds; }
    void setInclOverwritten(bool include);
    bool getInclOverwritten() const { return m_inclOverwritten; }
    void SetColumnPrecs(const OdArray<int32_t>& precs);
    OdArray<int32_t> GetColumnPrecs() const { return m_columnPrecs; }
    void setTableId(const OdDbObjectId& id) { m_tableId = id; }
    OdDbObjectId getTableId() const { return m_tableId; }
    void SetColumnUnitFlags(const OdArray<int32_t>& flags) { m_columnUnitFlags = flags; }
    OdArray<int32_t> GetColumnUnitFlags() const { return m_columnUnitFlags; }
    const OdArray<OdDbObjectId>& definitionIds() const { return m_definitionIds; }
    const OdArray<double>& pieceCounts() const { return m_pieceCounts; }
    const OdArray<OdDbObjectId>& usedElementIds() const { return m_usedElementIds; }

    // The class descriptions the bodies test with, looked up by name once per process.
    static OdRxClass* barReferenceClass();
    static OdRxClass* barDefinitionClass();
    static OdRxClass* formworkClass();
    static OdRxClass* yardDefinitionClass();
    static OdRxClass* baseDefinitionClass();

    // Whether the body counts the whole drawing, not chosen elements: then the bars in no cut belong to it too.
    bool countsAllBars() const { return m_elementIds.empty(); }

protected:
    // 3 (millimetres) for a set flag, 1 (metres) for a clear or missing one; -1 for an index no column uses.
    virtual Cell::CellDblUnits GetColumnUnits(int32_t index) const;
    // The stored precision, 3 outside the list, clamped to 0..3.
    virtual int32_t GetColumnPrec(int32_t index) const;

    // The unit code of a flag index whose index is accepted.
    Cell::CellDblUnits unitOfFlag(int32_t index) const;
    // The total length of the k-th listed definition's pieces, and their weight: for a free-length mark the
    // summed length of its bars that readElements found, each element by its count; else pieces times the
    // one bar's length (as they always were, to the bit).
    double lengthOfAll(unsigned k, double pieces, double length) const;
    double weightOfAll(unsigned k, double unitWeight, double pieces, double length) const;
    // The elements a build counts: elementIds when set (usedElementIds then emptied), else the given ones
    // (then kept in usedElementIds).
    OdArray<OdDbObjectId> takeElements(const OdArray<OdDbObjectId>& elements);
    const OdArray<OdDbObjectId>& elementsInEffect(const OdArray<OdDbObjectId>& elements) const;
    // The head and foot texts, widths and sum kind of the table's present rows, kept parallel.
    static void footDataOf(const YlShTable* table, TableFootData& foot);

    // The base block after the YlShTableBody part, read whole before the body takes it; the derived
    // bodies read theirs after it and take both.
    struct BaseFields {
        OdArray<OdDbObjectId> elementIds, definitionIds;
        OdArray<double> pieceCounts;
        OdDbObjectId tableId;
        OdArray<int32_t> columnUnitFlags, columnPrecs;
        bool inclOverwritten = true;
        OdArray<OdDbObjectId> layerIds, usedElementIds;
    };
    static OdResult readBaseFields(OdDbDwgFiler* filer, BaseFields& read);
    void takeBaseFields(BaseFields&& read);

    OdArray<OdDbObjectId> m_elementIds;
    OdArray<OdDbObjectId> m_definitionIds;
    OdArray<double> m_pieceCounts;
    OdDbObjectId m_tableId;
    OdArray<int32_t> m_columnUnitFlags;
    OdArray<int32_t> m_columnPrecs;
    bool m_inclOverwritten = true;
    OdArray<OdDbObjectId> m_layerIds;
    OdArray<OdDbObjectId> m_usedElementIds;
    // Parallel to m_definitionIds after readElements: a free-length mark's summed bar length, NaN for any
    // other mark. In memory only; a body read or copied has none until it reads its elements.
    OdArray<double> m_freeLengths;
};
typedef OdSmartPtr<YlShBarTableBody> YlShBarTableBodyPtr;

// The place of a new body: "BARTABLEBODYDICT" of the drawing (made when missing), under the first decimal
// key from the number of entries plus one that is free.
PVREOBARTABLE_API OdDbObjectId AddBarTableBody(OdDbDatabase* db, OdDbObject* body);
