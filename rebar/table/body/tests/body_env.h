// What the body tests share: the host with the formwork, bar and table plug-ins, a scratch working drawing
// per test, and a small builder of marks, elements, cuts, single bars and bar rows, with tables made by a
// body and read back as texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "TableData.h"
#include "YlRcBarDefinition.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"
#include "win/text.h"

class BodyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A straight mark of the length (metres) along x; material "grade,name" sets both texts.
    OdDbObjectId mark(const char16_t* number, double diameter, double length, const char16_t* material = u"B500B");
    // An open mark of the count of vertices (2 or more), legs of 1 m turning a right angle at each inner one.
    OdDbObjectId bentMark(const char16_t* number, double diameter, int vertices);
    // A free-length mark: straight, one variant per extra length of its second vertex.
    OdDbObjectId freeMark(const char16_t* number, double diameter, double length, const std::vector<double>& extra,
                          const char16_t* material = u"B500B");
    // A mark filed in the drawing's bar dictionary under its number, as the bar plug-in lists its marks.
    OdDbObjectId filedMark(const char16_t* number, double diameter, double length);
    // A free-length mark (as freeMark makes it) filed so.
    OdDbObjectId filedFreeMark(const char16_t* number, double diameter, double length, const std::vector<double>& extra);
    // A base definition of 12 mm (coefficient 1), and a straight yard definition of 10 m bound to it.
    OdDbObjectId baseMark();
    OdDbObjectId yardOf(const OdDbObjectId& base, const char16_t* number);
    // An element of the count with one cut.
    OdDbObjectId element(double count, const char16_t* name = u"E");
    OdDbObjectId cutOf(const OdDbObjectId& element) const;
    OdDbObjectId single(const OdDbObjectId& element, const OdDbObjectId& mark, const OdDbObjectId& layer = {});
    // A row of the bars; variants, when given, one per bar. Unless listed, its cut (none for a null element)
    // does not list it, as an old copy left a row.
    OdDbObjectId row(const OdDbObjectId& element, const OdDbObjectId& mark, int bars,
                     const std::vector<int>& variants = {}, const OdDbObjectId& layer = {}, bool listed = true);
    OdDbObjectId layer(const char16_t* name);
    // The mark knows the cuts its bars lie in.
    void noteCut(const OdDbObjectId& mark, const OdDbObjectId& cut);

    // A table with the body: its head texts, foot texts and sum kind; laid out when asked.
    YlShTablePtr build(YlShBarTableBody* body, const std::vector<std::u16string>& heads,
                       const std::vector<std::u16string>& feet, int32_t kind = -1,
                       const std::vector<OdDbObjectId>& elements = {});

    OdDbDatabase* previous = nullptr;
    OdDbDatabasePtr db;
    std::vector<std::pair<OdDbObjectId, OdDbObjectId>> cuts;  // element, cut
};

// The texts of a row's cells (a cell without text as "").
std::vector<std::u16string> Texts(const TableRow* row);
std::vector<std::vector<std::u16string>> BodyTexts(const YlShTable* table);
// The tables of the drawing's model space, in its order.
std::vector<YlShTablePtr> ModelSpaceTables(OdDbDatabase* db);
std::vector<std::vector<std::u16string>> FootTexts(const YlShTable* table);

inline OdDbMemoryFilerPtr StrictFiler() {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setStrict(true);
    return filer;
}

inline std::string Utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }
