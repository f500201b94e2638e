// The two SAT readers that do not go through a kit stream: a SAT file restored by name (the first byte
// odd) and the in-memory SAT stream read back by the kernel (even). The rest of the input is the text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MdModeler.h"
#include "MdSatStream.h"
#include "OdError.h"

namespace {
IModeler* modeler() {
  static IModeler* m = createModeler();
  return m;
}

const std::vector<int32_t>& palette() {
  static const std::vector<int32_t> p = [] {
    std::vector<int32_t> v(256);
    for (int i = 0; i < 256; ++i) v[i] = i * 0x010101;
    return v;
  }();
  return p;
}

void fromFile(const std::uint8_t* data, std::size_t size) {
  char name[] = "/tmp/fuzz-sat-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return;
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(name);
    return;
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (written) {
    IModeler* m = modeler();
    MdEntityArray entities;
    try {
      m->restoreFromFile(OdString(name), 7, palette().data(), entities);
    } catch (const OdError&) {
    }
    for (ENTITY* e : entities) m->deleteEntity(e);
  }
  unlink(name);
}

void fromMemory(const std::uint8_t* data, std::size_t size) {
  md::CMdSatStream stream;
  stream.stream().write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  stream.stream().seekg(0);
  ENTITY_LIST restored;
  try {
    api_restore_entity_list_file(&stream, restored);
  } catch (const OdError&) {
  } catch (const std::exception&) {
  }
  for (int i = 0; i < restored.count(); ++i) api_del_entity(restored[i]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  if (data[0] & 1)
    fromFile(data + 1, size - 1);
  else
    fromMemory(data + 1, size - 1);
  return 0;
}
