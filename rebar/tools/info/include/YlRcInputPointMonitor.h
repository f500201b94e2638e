// The bar information monitor: hangs in one document's input-point manager and reports the marks of the
// bars under the cursor to the list window. Its life is the module's: the host only points to it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "OvEd.h"
#include "PvReoInfoApi.h"

class PVREOINFO_API YlRcInputPointMonitor : public OvEdInputPointMonitor {
    ODRX_DECLARE_MEMBERS(YlRcInputPointMonitor);

public:
    YlRcInputPointMonitor();
    ~YlRcInputPointMonitor() override;
    YlRcInputPointMonitor(const YlRcInputPointMonitor&) = delete;
    YlRcInputPointMonitor& operator=(const YlRcInputPointMonitor&) = delete;

    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }

    // Detaches first; a document given gets the monitor and the forced pick; the document is remembered
    // (null included).
    void attachToDocument(OvApDocument* document);
    // Out of the remembered document when the host still has it; the document is forgotten in any case.
    void detachFromDocument();
    // Before the host destroys a document: out of it and forgotten when it is the remembered one.
    void documentToBeDestroyed(OvApDocument* document);

    OvApDocument* document() const { return m_document; }

    // The cursor moved: when the definitions behind the references, cuts and schemes under the pick box
    // differ from the last set, the list window gets one row per mark. Always eOk; a failure leaves the
    // list and the remembered set as they were.
    OdResult onInputPoint(bool pointComputed, int32_t history, const OdGePoint3d& osnappedPoint,
                          const OdDbObjectIdArray& pickedEntities) override;

    // The texts of one row by column id: 104 mark ... 112 bars in the element (index = id - 104).
    using Row = std::array<std::u16string, 9>;
    // The rows of the collected definitions and their elements (parallel arrays): one per mark, the first
    // of several whose marks read as the same integer; definitions that do not open give none. Yard
    // definitions show their base's mark and length and the label as name. One model-space walk counts
    // the bars of every row.
    static std::vector<Row> makeRows(const OdDbObjectIdArray& definitions, const OdDbObjectIdArray& elements,
                                     const std::u16string& label);
    // The same ids as often each, in any order.
    static bool isSameDefinitionSet(const OdDbObjectIdArray& next, const OdDbObjectIdArray& last);
    // Millimetres: whole below a quarter, otherwise to the nearest tenth (0.0125 -> "12.5").
    static std::u16string diameterText(double diameter);

    // One definition's bars in model space: all of them and those in the element. A base definition
    // counts the references of its yard members. The counts of several definitions in one walk.
    struct BarCount {
        OdDbObjectId definition;
        OdDbObjectId element;
        int32_t total = 0;
        int32_t inElement = 0;
    };
    static void countBarsOfDefinitions(std::vector<BarCount>& counts);

    // The text the list window last wrote for the diameter column's unit.
    std::u16string label;
    // The definitions of the last change, kept across attach and detach.
    OdDbObjectIdArray definitions;

private:
    void leave(OvApDocument* document);

    OvApDocument* m_document = nullptr;
};
