// Proxy-graphics reader: a stream as a proxy entity from a file holds it, drawn with its traits and
// measured, as a proxy entity draws and measures itself.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "GiFastExtCalc.h"
#include "GiProxyGraphics.h"
#include "GiRecorder.h"
#include "RxObjectImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OdDbDatabasePtr db = OdDbDatabase::create();
  try {
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    odgiDrawProxyGraphics(data, size, recorder.worldDraw()->geometry(), &recorder.traits(), db);
    OdStaticRxObject<OdGiFastExtCalc> calc;
    odgiDrawProxyGraphics(data, size, calc, nullptr, nullptr);
    OdGeExtents3d extents;
    calc.getExtents(extents);
  } catch (const OdError&) {
  }
  return 0;
}
