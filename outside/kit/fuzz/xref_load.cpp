// Loading an external reference from a file of any bytes: the reference resolves to a drawing or stays
// without one, never a crash. The drawing it gives is drawn through an insert (extents) and bound.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbXRefMan.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "fuzz_temp_folder.h"

namespace {
const std::filesystem::path& folder() { return fuzzTempFolder("orva-fuzz-xref"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = folder() / "plan.dwg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  sheet->setFilename(OdString((folder() / "sheet.dwg").string().c_str()));
  try {
    OdDbBlockTableRecordPtr block =
        OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(u"plan.dwg"), OdString(u"plan"), false);
    const OdResult loaded = OdDbXRefMan::load(block);
    if ((loaded == eOk) != (block->xrefDatabase() != nullptr)) __builtin_trap();
    if (loaded != eOk) {
      if (block->isResolved()) __builtin_trap();
      return 0;
    }
    OdDbBlockTableRecordPtr model = sheet->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block->objectId());
    model->appendOdDbEntity(ref);
    OdGeExtents3d ext;
    ref->getGeomExtents(ext);
    OdDbXRefMan::bind(block);
  } catch (const OdError&) {
  }
  return 0;
}
