// What the cell tests share: the host with the table plug-in (which brings up the base plug-in and its
// drawing settings, so numbers format), a scratch working drawing to measure texts in, a text style of
// size 1 in the kit's one font (m 1.0 wide, digits 0.6, blank 0.5), the unit conversions of the base
// plug-in, and helpers that file cells and rows through the kit's strict memory filer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "GiTextStyle.h"
#include "TableCell.h"
#include "TableRow.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

class CellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = oddbHostAppServices()->workingDatabase();
        db = OdDbDatabase::create();
        oddbHostAppServices()->setWorkingDatabase(db.get());
        style.setTextSize(1.0);
        TableCell::setColumnMarginFactor(0.0);
        TableCell::setRowMarginFactor(0.0);
    }
    void TearDown() override {
        TableCell::setColumnMarginFactor(0.0);
        TableCell::setRowMarginFactor(0.0);
        oddbHostAppServices()->setWorkingDatabase(previous);
    }

    double width(const char16_t* text) { return TableCell::textWidth(text, style); }

    OdDbDatabase* previous = nullptr;
    OdDbDatabasePtr db;
    OdGiTextStyle style;
    UnitsAndInputs units;
};

inline OdDbMemoryFilerPtr strictFiler() {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setStrict(true);
    return filer;
}

// The bytes a list of rows files itself as.
inline std::vector<OdUInt8> rowBytes(const TableRowArray& rows) {
    OdDbMemoryFilerPtr filer = strictFiler();
    rows.dwgOut(filer.get());
    return filer->data();
}

inline std::u16string shown(const TableCell* cell) {
    return cell && cell->displayText() ? std::u16string(cell->displayText()) : std::u16string(u"(none)");
}

inline std::string utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }
