// The model's operations that hand their work to the host: blocks inserted and written to files,
// references attached, clipped, unloaded and reloaded, and the host's own reference, block, view and
// dimension-style commands started.
#include "AttachDialog.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "ExplorerCategoryTable.h"
#include "OrvaCommon.h"
#include "OrvaExplorerModel.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvXRef.h"
#include "ReferencePreviews.h"
#include "ResBufUtils.h"
#include "XRefRecordsStorage.h"
#include "sds.h"

namespace {

// The host's file dialog answers with '/' and may carry '|': the system's paths use '\' and a blank.
OvString windowsPathOf(const char16_t* answer) {
  // A null answer gives an empty path. "C:/work/a|b.dwg" becomes "C:\work\a b.dwg".
  std::u16string path(answer ? answer : u"");
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
    else if (c == u'|') c = u' ';
  }
  return OvString(OdString(path.c_str()));
}

bool endsWithNoCase(const OdString& text, const char16_t* ending) {
  const OdString tail(ending);
  // The length is compared first, so a text shorter than the ending is refused without taking its
  // tail. "PLAN.DXF" ends with ".dxf" here.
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
  // Only the file dialog is indispensable; without the services manager the block is still
  // written, and the answer is just not released.
  if (!io) return;
  sds_resbuf answer{};
  const OvString title = ExplorerText(10128), filter = ExplorerText(10099);
  const std::u16string folder = OrvaSharedGlobals::GetLastOpenFilePath();
  const int32_t rc = io->fileDialog(title.c_str(), folder.c_str(), filter.c_str(), 517, &answer, 1645, nullptr, 1);
  // A normal return code is not enough: the string is read only when the buffer says it holds one.
  // The buffer is released on this path as well.
  if (rc != RTNORM || answer.restype != RTSTR) {
    if (services) services->releaseResult(&answer);
    return;
  }
  // The path is copied out before the release below, because the string belongs to the answer.
  OvString path = windowsPathOf(answer.resval.rstring);
  if (services) services->releaseResult(&answer);
  // The separators are '\' by now, so one search is enough. "D:\out\b.dwg" leaves "D:\out\" as the
  // folder the next dialog starts in, its last separator included.
  const int slash = path.reverseFind(u'\\');
  if (slash >= 0) OrvaSharedGlobals::SetLastOpenFilePath(std::u16string(path.left(slash + 1).c_str()));
  // The ending decides the format, and anything but the two known ones gets ".dwg" added:
  // "plan.dxf" is written as DXF, "plan" becomes "plan.dwg" and "plan.v2" becomes "plan.v2.dwg".
  OdDb::SaveType type = OdDb::kDwg;
  if (endsWithNoCase(path, u".dxf")) type = OdDb::kDxf;
  else if (!endsWithNoCase(path, u".dwg")) path += u".dwg";

  // The block's entities, about its base point, become the model space of a drawing of their own.
  OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) entities.append(it->objectId());
  // The base point is read while the block is still open; the block is then closed before the
  // database works on its entities.
  const OdGePoint3d base = block->origin();
  block.release();
  OdDbDatabasePtr written = database->wblock(entities, base);
  // The file is made complete beside the target and renamed over it, so a failure on the way leaves the
  // user's file as it was.
  odDbWriteFile(written, path, type, OdDb::kDHL_2400, 16);
}

OdEdCommandContext* COrvaExplorerModel::activeCommandContext() {
  // Null as soon as one link is missing. The callers need no check of their own: putData ignores a
  // null context and runHostCommand makes a fresh one in its place.
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaDocInternal* document = interfaces ? interfaces->getDocInternalInterface() : nullptr;
  return document ? document->currentCommandContext() : nullptr;
}

bool COrvaExplorerModel::showsActiveDrawing() const {
  OvApDocument* active = curDoc();
  // Without an active document or a current drawing the answer is false, so two missing drawings
  // never count as the same one.
  return active && !currentDatabase.isNull() && active->database() == currentDatabase.get();
}

int COrvaExplorerModel::runHostCommand(const char16_t* name, bool withContext) {
  // The prefixes are taken off up to the first other character, so "_-INSERT" is run as "-INSERT"
  // and keeps the dash that is part of its name.
  const char16_t* bare = name;
  while (*bare == u'_' || *bare == u'.') ++bare;
  // Declared out here because context is a raw pointer: this smart pointer keeps a newly made
  // context alive until the command has returned.
  OdEdCommandContextPtr fresh;
  OdEdCommandContext* context = withContext ? activeCommandContext() : nullptr;
  if (!context) {
    OvApDocument* active = curDoc();
    fresh = OrvaEdCommandContext::createObject(active ? active->database() : nullptr, getOrvaInterfaces());
    context = fresh.get();
  }
  try {
    // No exception of the command leaves this function. The callers rely on that to reach
    // endHostCommand and to put their flags back after a failed or cancelled command.
    odedRegCmds()->executeCommand(OdString(bare), context);
  } catch (const OdEdCancel&) {
    return -5002;
  } catch (...) {
    // The host reports its own failures; the explorer only learns that the command did not finish.
    return kStorageError;
  }
  return kStorageNormal;
}

int COrvaExplorerModel::runOffCommandLine(const char16_t* name, bool withContext) {
  // The earlier value is remembered rather than assumed, so a caller that had already switched the
  // flag off finds it off afterwards.
  const bool atCommandLine = OrvaSharedGlobals::GetIsAtCommandLine();
  OrvaSharedGlobals::SetIsAtCommandLine(false);
  const int rc = runHostCommand(name, withContext);
  OrvaSharedGlobals::SetIsAtCommandLine(atCommandLine);
  return rc;
}

namespace {

// Data for the next command, left in the active document's command context.
void putData(OdEdCommandContext* context, const char16_t* key, const OdResBufPtr& value) {
  // With no context the value is dropped without notice, and the command then runs without it.
  if (context) context->setArbitraryData(OdString(key), value.get());
}

}  // namespace

void COrvaExplorerModel::insertSelectedBlock() {
  if ((currentCategory != 6 && currentCategory != 8) || !recordEditor || !showsActiveDrawing()) return;
  OdDbObjectId block;
  recordEditor->getSelectedId(block, 6);
  OrvaRecordsStorage* storage = getStorage(currentDatabase.get(), currentCategory);
  if (block.isNull() || !storage) return;
  const OdString name = storage->getRecordName(block.openObject(OdDb::kForRead));
  beginHostCommand();
  // The data goes into the active document's context, so the command must be run with withContext
  // true to find it there; a fresh context would not hold it. It has to be in place before the
  // command starts.
  putData(activeCommandContext(), u"BLOCKNAME", NewStringResBuf(name));
  runOffCommandLine(u"_-INSERT", true);
  endHostCommand();
  // The regeneration comes after the model is idle again, and its result is not looked at.
  if (getRegenMode() == 1) runHostCommand(u"_REGENALL", false);
}

void COrvaExplorerModel::insertBlockFromFile() {
  if (currentCategory != 6 || !recordEditor) return;
  OdEdCommandContext* context = activeCommandContext();
  // The test here is between the active document's context and the context the model was built
  // with, not the drawing the explorer shows, so this works while another open drawing is being
  // browsed.
  if (!context || !commandContext || context->baseDatabase() != commandContext->baseDatabase()) return;
  beginHostCommand();
  if (getRegenMode() == 1) runHostCommand(u"_REGENALL", false);
  putData(activeCommandContext(), u"BROWSESTATE", NewBoolResBuf(true));
  runOffCommandLine(u"_-INSERT", true);
  endHostCommand();
}

void COrvaExplorerModel::attachSelectedReference() {
  if (currentCategory != 8 || !recordEditor || !showsActiveDrawing()) return;
  OdDbObjectId id;
  recordEditor->getSelectedId(id, 8);
  if (id.isNull()) return;
  OdDbObjectPtr object = id.safeOpenObject();
  // The pointers from these casts are valid only while object holds the record. Each branch
  // therefore copies the name or path it needs, closes the object, and only then starts the host's
  // command, which may want to open the same record.
  if (const OdDbBlockTableRecord* drawing = OdDbBlockTableRecord::cast(object).get()) {
    const OdString name = drawing->getName();
    object.release();
    beginHostCommand();
    if (getRegenMode() == 1) runHostCommand(u"_REGENALL", false);
    putData(activeCommandContext(), u"BLOCKNAME", NewStringResBuf(name));
    runOffCommandLine(u"_-INSERT", true);
    endHostCommand();
  } else if (const OdDbRasterImageDef* image = OdDbRasterImageDef::cast(object).get()) {
    const OvString path(image->sourceFileName());
    object.release();
    attachImage(path);
  } else if (const OdDbUnderlayDefinition* underlay = OdDbUnderlayDefinition::cast(object).get()) {
    const OdString path = underlay->getSourceFileName();
    // The kind is found out here because the object is closed before the command is chosen.
    const bool pdf = OdDbPdfDefinition::cast(object).get() != nullptr;
    object.release();
    beginHostCommand();
    putData(activeCommandContext(), u"UNDERLAYNAME", NewStringResBuf(path));
    // DWF and DGN underlays have no attach command here.
    if (pdf) {
      OrvaSharedGlobals::SetIsAtCommandLine(false);
      runHostCommand(u"_PDFATTACH", true);
      OrvaSharedGlobals::SetIsAtCommandLine(true);
    }
    endHostCommand();
  }
}

void COrvaExplorerModel::attachUnderlay(int kind, const OvString& path) {
  beginHostCommand();
  if (!path.isEmpty()) {
    // The path is handed over with '/' as separator: "C:\refs\a.pdf" is left as "C:/refs/a.pdf".
    std::u16string forward(path.c_str());
    for (char16_t& c : forward)
      if (c == u'\\') c = u'/';
    if (forward.size() > 2048) forward.resize(2048);
    putData(activeCommandContext(), u"UNDERLAYNAME", NewStringResBuf(OdString(forward.c_str())));
  } else {
    // With no path there is no name to leave, so the ATTACHMODE flag is put in the context
    // instead.
    putData(activeCommandContext(), u"ATTACHMODE", NewBoolResBuf(true));
  }
  if (kind == 5) {
    OrvaSharedGlobals::SetIsAtCommandLine(false);
    runHostCommand(u"_PDFATTACH", true);
    OrvaSharedGlobals::SetIsAtCommandLine(true);
  }
  endHostCommand();
}

void COrvaExplorerModel::attachReferenceByDialog(CListCtrl* references) {
  if (!recordEditor) return;
  XRefParameters parameters;
  AttachDialog dialog(activeCommandContext(), &parameters, references);
  dialog.DoModal();
  OdString formats;
  GetRasterFileFilter(formats);
  std::u16string rasterTypes;
  // The added ';' closes the last type as well. Formats of "*.bmp;*.tif" give a text ending in
  // "*.tif;", in which the search below for ".tif;" succeeds.
  if (!formats.isEmpty()) rasterTypes = u"," + std::u16string(ExplorerText(10179, u"Image files").c_str()) + u"|;" +
                                        std::u16string(formats.c_str()) + u";";
  const std::u16string path = dialog.GetChosenPath().c_str();
  // The extension runs from the last dot of the whole path. A path without a dot, an empty one
  // among them, attaches nothing.
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos) return;
  std::u16string extension = path.substr(dot);
  // Only A to Z are lowered, which is enough for "PLAN.DWG" to match ".dwg" below.
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  const OvString chosen = dialog.GetChosenPath();
  // A drawing is attached from the parameters the dialog was given to fill; the other types need
  // only the chosen path.
  if (extension == u".dwg") attachDrawingReference(parameters);
  else if (extension == u".pdf") attachUnderlay(5, chosen);
  else if (extension == u".dwf") attachUnderlay(3, chosen);
  else if (extension == u".dgn") attachUnderlay(4, chosen);
  // Each type in the list is followed by ';': ".tif" is not taken for "*.tiff".
  if (extension == u".jpg" || (extension.size() > 1 && rasterTypes.find(extension + u";") != std::u16string::npos))
    attachImage(chosen);
}

void COrvaExplorerModel::attachDrawingReference(const XRefParameters& parameters) {
  beginHostCommand();
  OrvaEdCommandContext::setXrefParams(parameters);
  // The flag is up only while the command runs. Because runHostCommand returns a code instead of
  // throwing, the line that lowers it is reached after a failure too.
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(true);
  runHostCommand(u"_XREF", true);
  OrvaSharedGlobals::SetXrefAttachFromOrvaExplorer(false);
  endHostCommand();
}

void COrvaExplorerModel::attachImage(const OvString& path) {
  beginHostCommand();
  // With an empty path no command starts, but the model still leaves and re-enters its idle state,
  // so the reactors are told twice.
  if (!path.isEmpty()) {
    const bool atCommandLine = OrvaSharedGlobals::GetIsAtCommandLine();
    OrvaSharedGlobals::SetIsAtCommandLine(false);
    // The closing 0 ends the argument list of sds_buildlist and must stay last.
    sds_resbuf* paths = sds_buildlist(RTSTR, path.c_str(), 0);
    OrvaSharedGlobals::SetImageAttachPath(paths);
    sds_relrb(paths);
    runHostCommand(u"_IMAGEATTACH", true);
    OrvaSharedGlobals::SetIsAtCommandLine(atCommandLine);
  }
  endHostCommand();
}

void COrvaExplorerModel::runReferenceManager() {
  beginHostCommand();
  // Without a current drawing the command still runs, only without the key.
  if (!currentDatabase.isNull()) putData(activeCommandContext(), u"XREFKEY", NewObjectIdResBuf(currentDatabase->getBlockTableId()));
  runHostCommand(u"_XREF", true);
  endHostCommand();
}

void COrvaExplorerModel::runRefEdit() {
  beginHostCommand();
  // With withContext false the command gets a context newly made for the active document's
  // drawing, so nothing left by putData reaches it.
  runHostCommand(u"_REFEDIT", false);
  endHostCommand();
}

void COrvaExplorerModel::runImageCommand() {
  beginHostCommand();
  runHostCommand(u"_IMAGE", false);
  endHostCommand();
}

void COrvaExplorerModel::clipSelectedReference() {
  if (!recordEditor) return;
  OdDbObjectId id;
  recordEditor->getSelectedId(id, currentCategory);
  if (id.isNull()) return;
  OdDbObjectPtr object = id.safeOpenObject();
  // The selected record only decides which command runs; its id is not passed on. Drawing
  // references are table records, images are not, and an object of another class, such as an
  // underlay, starts nothing.
  const char16_t* command = nullptr;
  if (OdDbSymbolTableRecord::cast(object).get()) command = u"_XCLIP";
  else if (OdDbRasterImageDef::cast(object).get()) command = u"_IMAGECLIP";
  object.release();
  if (!command) return;
  beginHostCommand();
  runOffCommandLine(command, false);
  endHostCommand();
}

void COrvaExplorerModel::unloadSelectedReferences() { changeSelectedReferences(false); }
void COrvaExplorerModel::reloadSelectedReferences() { changeSelectedReferences(true); }

void COrvaExplorerModel::changeSelectedReferences(bool reload) {
  if (!recordEditor) return;
  OdDbObjectIdArray ids;
  recordEditor->getSelectedIds(currentCategory, ids);
  // A null drawing means the current one. For a category whose storage is of another class the
  // cast gives null and no record is touched, but the regeneration below runs all the same.
  if (XRefRecordsStorage* references = dynamic_cast<XRefRecordsStorage*>(getStorage(nullptr, currentCategory))) {
    if (reload) references->reloadRecords(ids);
    else references->unloadRecords(ids);
  }
  ovRegenAll();
}

void COrvaExplorerModel::runBlockCommand() {
  beginHostCommand();
  // Run ahead of the block command, not after it as in insertSelectedBlock.
  if (getRegenMode() == 1) runHostCommand(u"_REGENALL", false);
  runHostCommand(u"_BLOCK", true);
  endHostCommand();
}

void COrvaExplorerModel::runViewCommand() {
  beginHostCommand();
  runHostCommand(u"_VIEW", true);
  endHostCommand();
}

void COrvaExplorerModel::editDimensionStyle(int category, const OdDbObjectId& style) {
  beginHostCommand();
  // For a category other than 7 no command starts; the reactors only see the model turn busy and
  // idle again.
  if (category == 7) {
    putData(activeCommandContext(), u"DIMSTYLEKEY", NewObjectIdResBuf(style));
    runHostCommand(u"_DIMSTYLE", true);
  }
  endHostCommand();
}
