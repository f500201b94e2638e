// InsertColumnTable: one table command's run. It keeps every setting the settings sheet writes while it is
// open, builds the table and the body that fills it from them, lets the new table follow the cursor, then
// stores it in the drawing, rewrites the existing one or exports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarTableApi.h"
#include "TableData.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"

struct SummTxtData;

class PVREOBARTABLE_API InsertColumnTable : public InsertTable {
public:
    enum TableType : int32_t { kColumnTable = 1, kRowTable = 2, kFreeLengthTable = 3 };
    enum ExportMode : int32_t { kInsert = 0, kOpenOffice = 1, kExcel = 2, kTextFile = 3 };
    // The settings library's ColumnBarTable entry: (mode, table type, object, flag).
    using DialogCallback = int32_t (*)(int32_t mode, int32_t tableType, InsertTable* object, int32_t flag);

    InsertColumnTable(int32_t tableType, int8_t editExisting);
    ~InsertColumnTable() override;

    void setValue(int32_t code, int32_t index, intptr_t value) override;
    void getValue(int32_t code, int32_t index, void* out) override;
    const char16_t* drawingName() override;
    void getErrorTexts(void (*callback)(const char16_t* name, const char16_t* needed, const char16_t* actual,
                                        uint8_t flag)) override;
    int32_t enumerateItems(void (*callback)(int32_t mark, int32_t flag)) override;

    void setElementIds(const OdArray<OdDbObjectId>& ids) { m_elementIds = ids; }
    void setLayerIds(const OdArray<OdDbObjectId>& ids) { m_layerIds = ids; }
    void setIncludeOverwritten(int8_t flag) { m_includeOverwritten = flag; }
    void setFormworkIds(const OdArray<OdDbObjectId>& ids) { m_formworkIds = ids; }
    void setItemIds(const OdArray<OdDbObjectId>& ids) { m_itemIds = ids; }
    void setItemNumbers(const OdArray<int32_t>& numbers) { m_itemNumbers = numbers; }
    void setDialogCallback(DialogCallback callback) { m_dialogCallback = callback; }

    // A new table and body, in memory only.
    void prepareNewTable();
    // The settings of a stored table, so that the sheet opens with them.
    void loadFromTable(const OdDbObjectId& bodyId, const OdDbObjectId& tableId);
    // Table and body made to agree with the settings; true also when there was nothing to build.
    bool buildTable();
    // Drag, then export, store or keep the rewrite.
    void placeTable();
    void exportTable();
    void clearSettings();

    // ---- what the tests and the commands read
    int32_t tableType() const { return m_tableType; }
    int32_t exportMode() const { return m_exportMode; }
    int32_t stackVertically() const { return m_stackVertically; }
    OdDbObjectId currentItemId() const { return m_currentItemId; }
    OdDbObjectId tableId() const { return m_tableId; }
    OdDbObjectId bodyId() const { return m_bodyId; }
    YlShTable* table() const { return m_table.get(); }
    YlShBarTableBody* body() const { return m_body.get(); }
    const TableData* tableData() const { return m_tableData; }
    const RowTableData* rowTableData() const { return m_rowTableData; }
    const std::vector<std::u16string>& headerTexts() const { return m_headerTexts; }
    const std::vector<std::u16string>& footTexts() const { return m_footTexts; }
    const std::vector<double>& columnWidths() const { return m_columnWidths; }
    const std::vector<int32_t>& columnOrder() const { return m_columnOrder; }
    const std::vector<int32_t>& columnUnitFlags() const { return m_columnUnitFlags; }
    const std::vector<int32_t>& columnPrecs() const { return m_columnPrecs; }
    const OdArray<OdDbObjectId>& itemIds() const { return m_itemIds; }
    const OdArray<int32_t>& itemNumbers() const { return m_itemNumbers; }
    size_t documentationCount() const { return m_documentationTexts.size(); }
    size_t lineWeightCount() const { return m_lineWeightNames.size(); }
    const char16_t* textFileName() const { return m_hasTextFile ? m_textFileName.c_str() : nullptr; }

private:
    // A documentation entry: a field code (0 to 50) or a text.
    struct DocumentationEntry {
        intptr_t code = 0;
        std::u16string text;
        bool isText = false;
    };

    void openTable(OdDb::OpenMode mode);
    void openBody(OdDb::OpenMode mode);
    void closeTable();
    void closeBody();
    void storeNewTable();
    // The body under the first free key of the dictionary, the table in the current space; false when
    // either refuses it.
    bool storePair(OdDbDatabase* db);
    void exportToSheet();
    void exportToText();

    std::vector<std::u16string> m_headerTexts;
    std::vector<SummTxtData*> m_summaryTexts;
    std::vector<std::u16string> m_footTexts;
    std::vector<DocumentationEntry> m_documentationTexts;
    std::vector<double> m_columnWidths;
    std::vector<int32_t> m_columnOrder;
    std::vector<int32_t> m_columnUnitFlags;
    std::vector<int32_t> m_columnPrecs;
    TableData* m_tableData = nullptr;
    RowTableData* m_rowTableData = nullptr;
    std::u16string m_textFileName;
    bool m_hasTextFile = false;
    std::u16string m_drawingNameCopy;
    OdArray<OdDbObjectId> m_elementIds;
    OdArray<OdDbObjectId> m_formworkIds;
    OdArray<OdDbObjectId> m_layerIds;
    OdArray<OdDbObjectId> m_itemIds;
    OdArray<int32_t> m_itemNumbers;
    OdDbObjectId m_currentItemId;
    int8_t m_includeOverwritten = 1;
    std::vector<LineWeightName*> m_lineWeightNames;
    YlShTablePtr m_table;
    OdDbObjectId m_tableId;
    YlShBarTableBodyPtr m_body;
    OdDbObjectId m_bodyId;
    int32_t m_exportMode = kInsert;
    int32_t m_tableType = kColumnTable;
    int8_t m_editExisting = 0;
    int32_t m_stackVertically = 0;
    DialogCallback m_dialogCallback = nullptr;
};

// Puts the program folder of the OpenOffice installation (from the registry, 32-bit view) on PATH once;
// false when no installation is found or there is no PATH.
PVREOBARTABLE_API bool AddOpenOfficeToPath();
