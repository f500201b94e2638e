// YlShBarFreeLengthTableBody: the body of the schedule of one free-length mark. It lists the variants that
// the chosen elements' bar rows use, grouped where equal variants follow each other: sub-item name, bars,
// bar length, total length and the lengths of the free segments (and the two components of each oblique
// free segment); above them the title, the diameter, the bar's sketch and the headers with one label per
// segment column; below them the summaries, which are kept in the body's extended data.
#pragma once

#include <functional>
#include <vector>

#include "YlShBarTableBody.h"

// A summary row of a free-length table: 0 total length, 1 weight, any other type an empty value.
struct PVREOBARTABLE_API SummTxtData {
    SummTxtData(int32_t type = 0, const char16_t* text = nullptr) : type(type), text(text) {}
    int32_t type;
    CellText text;
};

class YlRcBarRowReference;

class PVREOBARTABLE_API YlShBarFreeLengthTableBody : public YlShBarTableBody {
    ODRX_DECLARE_MEMBERS(YlShBarFreeLengthTableBody);

public:
    static constexpr int32_t kFreeVersion = 1;
    static constexpr int32_t kPrecisionCount = 5;
    // The longest summary text the extended data keeps.
    static constexpr size_t kSummaryTextLimit = 255;

    YlShBarFreeLengthTableBody();
    ~YlShBarFreeLengthTableBody() override;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler*) override { return eOk; }
    void dxfOutFields(OdDbDxfFiler*) const override {}

    // The body keeps no collected definitions.
    void readElements(OdArray<OdDbObjectId>& elements) override;
    void makeTable(YlShTable* table, TableFootData* foot, const OdArray<OdDbObjectId>& elements) override;
    // Rebuilds when a changed object concerns the mark or an element in effect; a mark replaced by one
    // that is no longer free-length erases table and body. A mark is replaced only when none of its bars
    // is left: while some are, the table stays with it (some of its bars were given another mark).
    void UpdateTable(const OdArray<OdDbObjectId>& changed, OdDbObject* unused,
                     const OdArray<OdDbObjectId>& elements) override;
    bool getFromXData(int32_t& value) override;
    void setToXData() override;

    void SetItemId(const OdDbObjectId& id);
    void GetItemId(OdDbObjectId& id) const { id = m_itemId; }
    void setSignItem(const char16_t* text) { m_signItem.set(text); }
    const char16_t* signItem() const { return m_signItem.get(); }
    void setDiaStyle(int32_t style) { m_diaStyle = static_cast<uint8_t>(style); }
    int32_t diaStyle() const { return m_diaStyle; }
    void setSegStyle(int32_t style) { m_segStyle = static_cast<uint8_t>(style); }
    int32_t segStyle() const { return m_segStyle; }
    void setSummDatas(const OdArray<SummTxtData*>& summaries);
    // The caller's records are freed first; it owns the copies.
    void getSummDatas(OdArray<SummTxtData*>& summaries) const;
    const std::vector<SummTxtData>& summaries() const { return m_summaries; }
    bool itemIdChanged() const { return m_itemIdChanged; }
    // Set before the new mark is given: the mark the table showed is kept until the update decides.
    void setItemIdChanged(bool changed);

protected:
    // -1 outside 0..3, else the flag's unit (a missing flag is metres).
    Cell::CellDblUnits GetColumnUnits(int32_t index) const override;
    int32_t GetColumnPrec(int32_t index) const override;

public:
    // The label of segment column n (from 1) by the segment style; the caller frees it.
    void GetMask(char16_t*& label, int32_t n) const;
    // The letter name of the index (capitals for segment style 3); the buffer takes 16 characters.
    void getSubItemName(int32_t index, char16_t* buffer) const;

private:
    // Visits the mark's rows in the elements (k: the element's count) and, for the whole drawing, its rows
    // in no cut (k 1), by the layer filter; false once a visit answers false, which ends the walk.
    bool forEachRow(const OdDbObjectId& item, const OdArray<OdDbObjectId>& elements,
                    const std::function<bool(YlRcBarRowReference*, double)>& visit) const;
    // The bars of each variant of the mark in the elements' rows (and, for the whole drawing, in its rows
    // in no cut), by the layer filter, each started piece whole.
    std::vector<double> variantCounts(const OdDbObjectId& item, const OdArray<OdDbObjectId>& elements) const;

    OdDbObjectId m_itemId;
    // The mark shown before a replacement not yet decided on by the update (in memory only).
    OdDbObjectId m_replacedItemId;
    uint8_t m_segStyle = 0;
    CellText m_signItem;
    uint8_t m_diaStyle = 0;
    std::vector<SummTxtData> m_summaries;
    bool m_itemIdChanged = false;
};
typedef OdSmartPtr<YlShBarFreeLengthTableBody> YlShBarFreeLengthTableBodyPtr;
