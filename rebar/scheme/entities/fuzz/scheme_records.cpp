// The readers of the scheme's sub-records over the tagged field stream of the kit's memory filer, and the
// 72 raw bytes of a projected arc. The first byte picks the record: 0 radius mark, 1 oblique corner
// triangle, 2 diameter description, 3 projected arc, 4 the obsolete block. Nothing read may crash or hang,
// and a record that was read works and files itself again.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "Ge/GeMatrix3d.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "SchemeSubRecords.h"
#include "SpatialArcData.h"

namespace {
template <class Record>
void refile(const Record& record) {
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  record.writeDwg(out.get());
  out->seek(0, OdDb::kSeekFromStart);
  Record again;
  again.readDwg(out.get());
}

void exercise(arcRoundData& r) {
  r.setLength(r.length);
  r.transformBy(OdGeMatrix3d::scaling(2.0));
  refile(r);
}
void exercise(ObliqueTextRecord& r) {
  r.transformBy(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis));
  refile(r);
}
void exercise(arcDiamData& r) {
  OdGePoint3d position;
  OdGeVector3d direction;
  r.placeDiameterText(r.radius, r.radiusRatio, r.angle, position, direction);
  refile(r);
}
void exercise(SpatialArcData& r) {
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  r.appendPoints(polyline.get(), 8);
  r.appendPoints(polyline.get(), 8);
  OdGePoint3d position;
  OdGeVector3d direction;
  r.placeText(OdGeVector3d::kXAxis, 1, 0.5, 0.2, position, direction);
  OdGiRecorder recorder;
  r.draw(recorder.worldDraw(), 0.1);
  r.transformBy(OdGeMatrix3d::scaling(-1.0));
  refile(r);
}

template <class Record>
void read(OdDbMemoryFiler* f) {
  Record record;
  if (record.readDwg(f) == eOk) exercise(record);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0] % 5;
  ++data;
  --size;
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setData(data, size);
  try {
    if (pick == 3) {
      SpatialArcData arc;
      if (arc.fromBytes(data, size) == eOk) exercise(arc);
    }
    switch (pick) {
      case 0: read<arcRoundData>(f.get()); break;
      case 1: read<ObliqueTextRecord>(f.get()); break;
      case 2: read<arcDiamData>(f.get()); break;
      case 3: read<SpatialArcData>(f.get()); break;
      default: SkipObsoleteSchemeBlock(f.get()); break;
    }
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
