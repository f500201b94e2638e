// Restoring bodies from SAT text and SAB bytes: the first byte picks the form (odd: SAB), the rest is the
// stream. Whatever restores is measured, saved again in both forms and restored from that.
#include <cstddef>
#include <cstdint>

#include "MdModeler.h"
#include "OdError.h"
#include "OdStreamBuf.h"

namespace {
IModeler* modeler() {
  static IModeler* m = createModeler();
  return m;
}

OdStreamBufPtr streamOf(const std::uint8_t* data, std::size_t size) {
  OdMemoryStreamPtr s = OdMemoryStream::createNew();
  if (size) s->putBytes(data, static_cast<OdUInt32>(size));
  s->rewind();
  return s;
}

void drop(IModeler* m, MdBodyArray& bodies) {
  for (BODY* b : bodies) {
    ENTITY* e = b;
    m->deleteEntity(e);
  }
  bodies.clear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  IModeler* m = modeler();
  const std::uint32_t sab = (data[0] & 1) ? 0x2000000u : 0;
  try {
    MdBodyArray bodies;
    m->restoreBodiesFromStream(streamOf(data + 1, size - 1).get(), sab, bodies);
    MdEntityArray all;
    for (BODY* b : bodies) {
      double area = 0;
      m->getArea(b, area);
      all.append(b);
    }
    MdMassProperties props{};
    m->getMassProperties(bodies, OdGeMatrix3d(), props);
    for (std::uint32_t flags : {700u, 700u | 0x2000000u}) {
      OdMemoryStreamPtr out = OdMemoryStream::createNew();
      if (m->saveToStream(all, out.get(), flags) != 1) continue;
      out->rewind();
      MdBodyArray again;
      m->restoreBodiesFromStream(out.get(), flags & 0x2000000u, again);
      drop(m, again);
    }
    drop(m, bodies);
  } catch (const OdError&) {
  }
  return 0;
}
