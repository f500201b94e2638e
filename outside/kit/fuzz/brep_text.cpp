// The B-rep text reader behind 3D solids, regions and bodies: the input is the text of a solid's fields,
// SAT or the kernel's own (version, length and CRC made right, so the text itself reaches its reader). Whatever reads is
// measured, drawn, written and read again.
#include <cctype>
#include <cstddef>
#include <cstdint>

#include <zlib.h>

#include "Db3dSolid.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"

namespace {
OdDbMemoryFilerPtr image(const std::uint8_t* data, std::size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  OdDb3dSolid::createObject()->OdDbEntity::dwgOutFields(f);
  // SAT starts with its version number; the kernel's text with its header.
  std::size_t lead = 0;
  while (lead < size && std::isspace(data[lead])) ++lead;
  f->wrInt16(lead < size && std::isdigit(data[lead]) ? 2 : 1);
  f->wrInt32(static_cast<OdInt32>(size));
  f->wrInt32(static_cast<OdInt32>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size))));
  for (std::size_t at = 0; at < size; at += 65536)
    f->wrBytes(data + at, static_cast<OdUInt32>(size - at < 65536 ? size - at : 65536));
  f->rewind();
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  try {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    if (solid->dwgInFields(image(data, size)) != eOk) return 0;
    double volume;
    solid->getVolume(volume);
    OdGeExtents3d ext;
    solid->getGeomExtents(ext);
    OdGiRecorder recorder;
    recorder.draw(solid);
    OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
    solid->dwgOutFields(again);
    again->rewind();
    OdDb3dSolid::createObject()->dwgInFields(again);
  } catch (const OdError&) {
  }
  return 0;
}
