// The formula evaluator over arbitrary formula texts (the input's bytes as UTF-16 code units) and a
// small schedule of numbers: it must answer, whatever the text, in time bounded by its length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TableCell.h"
#include "TableRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TableRowArray* rows = [] {
    auto* list = new TableRowArray;
    for (int r = 0; r < 5; ++r) {
      auto* row = new TableRow;
      row->appendCell(new TableCellStr(u"A1"));
      row->appendCell(new TableCellDbl(r + 1.0));
      row->appendCell(new TableCellInt(-r));
      list->appendRow(row);
    }
    return list;
  }();
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  TableCellForm::evaluateFormula(text.c_str(), rows, size % 3, size % 6);
  return 0;
}
