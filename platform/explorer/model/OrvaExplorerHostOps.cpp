// The model's operations that hand their work to the host: a block written to a file of its own.
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "OrvaCommon.h"
#include "OrvaExplorerModel.h"
#include "ExplorerCategoryTable.h"
#include "OvHostInterfaces.h"
#include "sds.h"

namespace {

// The host's file dialog answers with '/' and may carry '|': the system's paths use '\' and a blank.
OvString windowsPathOf(const char16_t* answer) {
  std::u16string path(answer ? answer : u"");
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
    else if (c == u'|') c = u' ';
  }
  return OvString(OdString(path.c_str()));
}

bool endsWithNoCase(const OdString& text, const char16_t* ending) {
  const OdString tail(ending);
  return text.getLength() >= tail.getLength() && text.right(tail.getLength()).iCompare(tail) == 0;
}

}  // namespace

void COrvaExplorerModel::writeSelectedBlock(OdDbDatabase* database) {
  if (currentCategory != 6 || !recordEditor || !database) return;
  OdDbObjectId blockId;
  recordEditor->getSelectedId(blockId, 6);
  if (blockId.isNull()) return;
  IOrvaIOManager* io = getIOManagerInterface(commandContext);
  IOrvaServicesManager* services = getServicesManagerInterface(commandContext);
  if (!io) return;
  sds_resbuf answer{};
  const OvString title = ExplorerText(10128), filter = ExplorerText(10099);
  const std::u16string folder = OrvaSharedGlobals::GetLastOpenFilePath();
  const int32_t rc = io->fileDialog(title.c_str(), folder.c_str(), filter.c_str(), 517, &answer, 1645, nullptr, 1);
  if (rc != RTNORM || answer.restype != RTSTR) {
    if (services) services->releaseResult(&answer);
    return;
  }
  OvString path = windowsPathOf(answer.resval.rstring);
  if (services) services->releaseResult(&answer);
  const int slash = path.reverseFind(u'\\');
  if (slash >= 0) OrvaSharedGlobals::SetLastOpenFilePath(std::u16string(path.left(slash + 1).c_str()));
  OdDb::SaveType type = OdDb::kDwg;
  if (endsWithNoCase(path, u".dxf")) type = OdDb::kDxf;
  else if (!endsWithNoCase(path, u".dwg")) path += u".dwg";

  // The block's entities, about its base point, become the model space of a drawing of their own.
  OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) entities.append(it->objectId());
  const OdGePoint3d base = block->origin();
  block.release();
  OdDbDatabasePtr written = database->wblock(entities, base);
  // The file is made complete beside the target and renamed over it, so a failure on the way leaves the
  // user's file as it was.
  odDbWriteFile(written, path, type, OdDb::kDHL_2400, 16);
}
