// The step "Export blocks": a shared cell definition per ordinary block, the blocks' entities into their
// definitions, then model space into the default model.
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgnExport.h"
#include "DgnExportContext.h"

namespace OV_DGN_EXPORT {

namespace {
template <class Visit>
void forEachBlock(OdDbDatabase* dwg, Visit visit) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(dwg->getBlockTableId().safeOpenObject(OdDb::kForRead).get());
  if (blocks.isNull()) throw OdError(eWrongObjectType);
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true); !it->done(); it->step(true, true)) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (!block.isNull()) visit(*block);
  }
}
}  // namespace

void exportEntities(OrvaDgnExporter& exporter, const OdDbBlockTableRecord& block, OdDgElement* owner) {
  for (OdDbObjectIteratorPtr it = block.newIterator(true, true); !it->done(); it->step(true, true)) {
    // Made only for a failure: most entities go over, and the text would cost them all.
    auto failed = [&] { return OdString(u"Export of entity ") + it->objectId().getHandle().ascii() + u" has failed: "; };
    try {
      OdDbEntityPtr entity = it->entity(OdDb::kForRead);
      if (entity.isNull()) throw OdError(eNullObjectPointer);
      DgnExportPEPtr pe = DgnExportPE::cast(entity.get());
      if (pe.isNull()) throw OdError(eNotApplicable);
      pe->exportEntity(entity.get(), owner, exporter.context());
    } catch (const OdError& e) {
      exporter.warning(failed() + e.description());
    } catch (const std::exception& e) {
      exporter.warning(failed() + OdString(e.what()));
    } catch (...) {
      exporter.warning(failed() + u"unknown exception");
    }
  }
}

void exportBlocks(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  DgnExportContext* context = exporter.context();
  // Every definition exists before any entity goes over, so inserts always find the block they show.
  forEachBlock(dwg, [&](const OdDbBlockTableRecord& block) {
    if (block.isLayout() || block.xrefStatus() != OdDb::kXrfNotAnXref) return;
    OdDgSharedCellDefinitionPtr def = OdDgSharedCellDefinition::createObject();
    def->setName(block.getName());
    def->setOrigin(OdGePoint3d(0, 0, 0));
    def->setDescription(block.comments());
    def->set3dFormatFlag(true);
    OdDgSharedCellDefinitionTablePtr table = dgn->getSharedCellDefinitionTable(OdDg::kForWrite);
    if (table.isNull()) throw OdError(eNotApplicable);
    context->setDgnIdOf(block.objectId(), table->add(def.get()));
  });
  forEachBlock(dwg, [&](const OdDbBlockTableRecord& block) {
    if (block.isLayout()) return;
    OdDgElementPtr def = context->dgnIdOf(block.objectId()).openObject(OdDg::kForWrite);
    if (!def.isNull()) exportEntities(exporter, block, def.get());
  });
  forEachBlock(dwg, [&](const OdDbBlockTableRecord& block) {
    if (block.objectId() != dwg->getModelSpaceId()) return;
    OdDgElementPtr model = context->dgnIdOf(block.objectId()).openObject(OdDg::kForWrite);
    if (!model.isNull()) exportEntities(exporter, block, model.get());
  });
}

}  // namespace OV_DGN_EXPORT
