// What the table tests share: the host with the table plug-in and the text database, the tests' own
// body class, a scratch drawing to measure texts in, and tables built from texts with every text kind of
// size 1 (row heights 1.8 with the default margin factor 0.4; the kit's font: m 1.0 wide, digits 0.6,
// most letters 0.7, blank 0.5), drawn on the kit's recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "TableCell.h"
#include "TableRow.h"
#include "YlShTable.h"
#include "win/text.h"

// A row of text cells (an empty text makes a cell without text).
TableRow* TextRow(const std::vector<std::u16string>& texts);

struct TableShape {
  std::vector<std::u16string> heads;            // the column heading row
  std::vector<std::vector<std::u16string>> rows;  // body rows
  std::vector<std::vector<std::u16string>> foot;  // foot rows
  double width = 200.0;
  double height = 100.0;
  uint8_t sizeMode = 0;
};

// Texts of size 1 in the drawing's current style, the frame and head lines single, no borders; laid out.
YlShTablePtr MakeTable(const TableShape& shape);

class TableTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  OdDbDatabase* previous = nullptr;
  OdDbDatabasePtr db;
};

inline OdDbMemoryFilerPtr StrictFiler() {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  return filer;
}

// The bytes an object files itself as.
std::vector<OdUInt8> Bytes(const OdDbObject* object);

// What the table draws.
std::vector<OdGiRecord> Draw(const YlShTable* table);
// The texts drawn, in order.
std::vector<std::u16string> Texts(const std::vector<OdGiRecord>& records);
// The record of the first text drawn with exactly this text; null when none.
const OdGiRecord* TextRecord(const std::vector<OdGiRecord>& records, const std::u16string& text);
// The polylines of n points, in order.
std::vector<const OdGiRecord*> Polylines(const std::vector<OdGiRecord>& records, size_t points);

inline std::string Utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }
