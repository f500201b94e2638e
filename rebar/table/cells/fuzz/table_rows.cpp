// A list of table rows over the tagged field stream of the kit's memory filer: the cells of every kind,
// header trees and sketch states. Nothing read may crash; what was read files itself again and reads
// back the same number of rows.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "TableCell.h"
#include "TableCellScheme.h"
#include "TableRow.h"
#include "YlTzException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One bar sketch lives for the whole run, so the scheme plug-in is bound once rather than loaded and
  // unloaded with the sketches of every input.
  static TableCellSchemeByBar* const keeper = new TableCellSchemeByBar();
  (void)keeper;
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setData(data, size);
  TableRowArray rows;
  // The body list sorts what it reads, head and foot keep the stored order.
  rows.setSortColumn(size % 2 ? 0 : -1);
  try {
    if (rows.dwgIn(f.get()) != eOk) return 0;
  } catch (const OdError&) {
    return 0;  // a kit error thrown by the stream is an answer, not a crash
  } catch (const YlRcException&) {
    return 0;  // a cell kind of no class
  }
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setStrict(true);
  rows.dwgOut(out.get());
  out->rewind();
  TableRowArray again;
  if (again.dwgIn(out.get()) != eOk || again.rowCount() != rows.rowCount() || !out->atEnd()) __builtin_trap();
  return 0;
}
