// The column generator over the part of its parameter record that it reads (bytes 2432 to 3823), run on a
// small drawing with a formwork and its three cuts. The dialog hands over finite numbers; nothing else is
// assumed. Nothing may crash, and nothing may be read outside the record (it lies in a block of its size).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ColumnGenerator.h"
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "fuzz_host.h"

namespace {
constexpr size_t kRead = offsetof(ColumnDialogParams, ColDepth);
constexpr size_t kPart = sizeof(ColumnDialogParams) - kRead;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!StartFuzzHost()) __builtin_trap();  // the seed replay runner does not call the initialiser
  auto params = std::make_unique<ColumnDialogParams>();
  auto* bytes = reinterpret_cast<uint8_t*>(params.get());
  std::memset(bytes, 0, sizeof(ColumnDialogParams));
  std::memcpy(bytes + kRead, data, size < kPart ? size : kPart);
  // Counts the generator accepts may still ask for tens of thousands of references, seconds each run:
  // a count of more than 64 within the generator's bound is folded below 64. Larger ones stay, for the
  // generator to refuse.
  for (int32_t* count : {&params->CornerXNum, &params->CornerYNum, &params->InterXNum, &params->InterYNum})
    if (*count > 64 && *count <= kColumnMaxPieces) *count %= 64;
  // Every number of the record sits on a multiple of 8: a non-finite one becomes 0.
  for (size_t at = kRead; at + sizeof(double) <= sizeof(ColumnDialogParams); at += sizeof(double)) {
    double v;
    std::memcpy(&v, bytes + at, sizeof v);
    if (!std::isfinite(v)) std::memset(bytes + at, 0, sizeof v);
  }

  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDatabase* previous = oddbHostAppServices()->workingDatabase();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  {
    FormworkElement element(db.get());
    for (int i = 0; i < 3; ++i) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
      cut.object()->setType(static_cast<CutType::Type>(i));
    }
    // An export answers with codes: an exception out of it fails the run as a crash does.
    const OdGePoint3d origin(10, 20, 0);
    ColumnCreateBars(params.get(), &element.id, &origin, &OdGeVector3d::kXAxis, &OdGeVector3d::kYAxis,
                     &OdGeVector3d::kZAxis);
  }
  oddbHostAppServices()->setWorkingDatabase(previous);
  StopFuzzHostAtExit();
  return 0;
}
