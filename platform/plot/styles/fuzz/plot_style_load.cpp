// Any bytes as a plot-style table file: a table, null, or the kit's error for a stream cut short; a table
// read writes again and reads back.
#include <cstdint>
#include <cstdlib>

#include "OdaKit.h"
#include "OvPsPlotStyleServices.h"
#include "RxDynamicLinker.h"

namespace {
OvPsPlotStyleServices* services() {
  static OvPsPlotStyleServicesPtr s = [] {
    odInitialize(nullptr);
    return OvPsPlotStyleServicesPtr(odrxDynamicLinker()->loadModule(OdString(u"OrvaPlotStyleServices.orx"), false));
  }();
  return s.get();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OdMemoryStreamPtr in = OdMemoryStream::createNew();
  in->putBytes(data, static_cast<OdUInt32>(size));
  in->rewind();
  OvPsPlotStyleTablePtr table;
  try {
    table = services()->loadPlotStyleTable(in.get());
  } catch (const OdError& e) {
    if (e.code() != eEndOfFile) std::abort();
    return 0;
  }
  if (table.isNull()) return 0;
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  services()->savePlotStyleTable(out.get(), table.get());
  out->rewind();
  OvPsPlotStyleTablePtr again = services()->loadPlotStyleTable(out.get());
  // A colour-dependent table of other than 255 styles may come back padded to 255 by a style without name.
  if (again.isNull() || again->lineweightSize() != 27u ||
      (!table->isAciTableAvailable() && again->plotStyleSize() != table->plotStyleSize()))
    std::abort();
  return 0;
}
