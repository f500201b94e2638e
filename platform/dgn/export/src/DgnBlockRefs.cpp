// Conversions of block references (shared cell references with their attributes as tags, or reference
// attachments for external references) and of attribute definitions (tag definitions).
#include <algorithm>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DgnConversions.h"
#include "DgnExport.h"
#include "DgnPaths.h"
#include "DgnSymbology.h"
#include "GiTextStyle.h"

namespace OV_DGN_EXPORT {

namespace {
// Process-wide: each attachment of the module's lifetime has its own number, across exports.
OdUInt32 g_nextFileNumber = 1;

// References nest no deeper than this; a drawing whose blocks hold themselves is broken, not endless.
constexpr OdInt32 kMaxTagDepth = 64;
// The nested references the tags of one export walk at most, so that a nesting that doubles at every
// level ends too, however many references place it (each block's own references are exported as well).
constexpr std::size_t kMaxTagWalk = 1000000;

// The rotation and scaling of the block transform, without its translation (the origin is separate).
OdGeMatrix3d transformationOf(const OdDbBlockReference& reference) {
  OdGeMatrix3d m = reference.blockTransform();
  // The callers set the origin from the reference's position themselves, scaled to the target's
  // units. A translation left in the matrix would move the element a second time.
  m.setTranslation(OdGeVector3d());
  return m;
}

OdDgElementPtr exportReferenceAttachment(const OdDbBlockReference& reference, const OdDbBlockTableRecord& block,
                                         OdDgElement* owner, DgnExportContext* context) {
  OdDgReferenceAttachmentHeaderPtr attachment = OdDgReferenceAttachmentHeader::createObject();
  // The number is used first and then advanced, so the first attachment gets 1.
  attachment->setFileNumber(g_nextFileNumber++);
  attachment->setMasterOrigin(context->scalePoint3d(reference.position()));
  attachment->setScale(reference.scaleFactors().sx);
  attachment->setDisplayFlag(true);
  attachment->setSnapLockFlag(true);
  attachment->setLocateLockFlag(true);
  attachment->setTransformation(transformationOf(reference));

  OdDgDatabase* dgn = owner ? owner->database() : nullptr;
  OdDgElementId level = context->dgnIdOf(reference.layerId());
  // A layer without an exported level does not open as a level record. The default level then
  // takes its place, and the next line opens whichever id was chosen.
  if (odDgKindOf<OdDgLevelTableRecord>(level.openObject().get()).isNull()) level = defaultLevelOf(dgn);
  if (OdDgLevelTableRecordPtr record = odDgKindOf<OdDgLevelTableRecord>(level.openObject().get()); !record.isNull())
    attachment->setLevelEntryId(record->getEntryId(), true);

  // Only the last component changes: "C:\a.b\site.dwg" becomes "C:\a.b\site.dgn", and the short
  // name set below is "site.dgn". A name without an extension gets ".dgn" appended.
  const OdString fullName = OV_DGN::withExtension(block.pathName(), u".dgn");
  attachment->setFullFileName(fullName);
  attachment->setFileName(OV_DGN::fileNameOf(fullName));
  attachment->setLogicalName(block.getName());
  attachment->setDescription(block.comments());
  // One mask for each of the eight views, numbered from 0, with levels 1 to 64 switched on so that
  // the attached file shows in all of them.
  for (OdUInt32 view = 0; view < 8; ++view) {
    OdDgLevelMaskPtr mask = OdDgLevelMask::createObject();
    attachment->add(mask.get());
    for (OdUInt32 l = 1; l <= 64; ++l) mask->setLevelIsVisible(l, true);
    mask->setViewIndex(view);
  }
  appendToOwner(owner, attachment.get());
  return OdDgElementPtr(attachment.get());
}

// Raises the depth for the time of one tag export.
struct DepthScope {
  // The destructor lowers the count on every way out, including early returns and exceptions. The
  // counter is held by reference and must outlive the scope.
  explicit DepthScope(OdInt32& depth) : m_depth(depth) { ++m_depth; }
  ~DepthScope() { --m_depth; }
  OdInt32& m_depth;
};
}  // namespace

// Tells which number the next attachment will get without using it up.
OdUInt32 nextReferenceFileNumber() { return g_nextFileNumber; }

OdDgElementPtr OdDbBlockReferenceExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner,
                                                        DgnExportContext* context) const {
  // These members carry state through the recursion below although the methods are const, so one
  // converter handles one reference at a time. Each top-level reference starts from zero.
  m_tagDepth = 0;
  m_tagChain.clear();
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
  if (reference.isNull()) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbBlockReference::desc());
  // A reference without a block gives no element and is no error, whereas an entity of the wrong
  // class throws.
  if (reference->blockTableRecord().isNull()) return OdDgElementPtr();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().safeOpenObject().get());
  if (block.isNull()) throw OdError(eWrongObjectType);
  if (block->xrefStatus() != OdDb::kXrfNotAnXref) return exportReferenceAttachment(*reference, *block, owner, context);

  OdDgSharedCellReferencePtr cell = OdDgSharedCellReference::createObject();
  cell->setDatabaseDefaults(owner ? owner->database() : nullptr, false);
  cell->setDefinitionName(block->getName());
  cell->setOrigin(context->scalePoint3d(reference->position()));
  cell->setTransformation(transformationOf(*reference));
  // The cell must be in the database before its tags are written, because they reach the database
  // through it and store its element id.
  appendToOwner(owner, cell.get());
  copySymbology(reference.get(), cell.get(), context);
  exportBlockTags(*reference, block->getName(), cell.get(), OdGePoint3d(), owner, context);
  return OdDgElementPtr(cell.get());
}

// Works in turn with exportNestedBlockTags. A block that has a tag set gets its attributes written
// here; one without is searched for nested references, and each of them comes back to this method.
// The cell stays that of the outermost reference throughout.
void OdDbBlockReferenceExportPE::exportBlockTags(const OdDbBlockReference& reference, const OdString& setName,
                                                 OdDgElement* cell, const OdGePoint3d& basePoint, OdDgElement* owner,
                                                 DgnExportContext* context) const {
  DepthScope scope(m_tagDepth);
  if (m_tagDepth > kMaxTagDepth) return;
  OdDgDatabase* dgn = cell->database();
  OdDgTagDefinitionSetTablePtr sets = dgn->getTagDefinitionSetTable();
  OdDgTagDefinitionSetPtr set;
  // The set carries the block's name and is created by the export of attribute definitions, so
  // those must be converted before the references that use them.
  if (!sets.isNull())
    set = odDgKindOf<OdDgTagDefinitionSet>(sets->getAt(setName).openObject(OdDg::kForWrite).get());
  if (set.isNull()) {
    exportNestedBlockTags(reference, cell, owner, context);
    return;
  }
  for (OdDbObjectIteratorPtr it = reference.attributeIterator(); !it->done(); it->step()) {
    OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject().get());
    if (attribute.isNull()) return;
    // References inside block definitions get no tags of their own.
    if (!ownerBlockOf(reference).isNull() && m_tagDepth <= 1) return;

    OdDgTagElementPtr tag = OdDgTagElement::createObject();
    OdDgModelPtr model = OdDgModel::cast(dgn->getDefaultModelId().safeOpenObject(OdDg::kForWrite).get());
    if (model.isNull()) throw OdError(eWrongObjectType);
    tag->setDatabaseDefaults(dgn, false);
    appendToOwner(model.get(), tag.get());

    const OdDgTagDefinition* definition = set->getByName(attribute->tag());
    // An attribute whose name is not in the set is still exported, with entry 0 in place of a
    // definition's number.
    if (set->elementId().isValid()) tag->setTagDefinitionId(set->elementId(), definition ? definition->entryId : 0);
    tag->setDataType(OdDgTagElement::kChar);
    // As a text: what it shows, not its %% codes.
    const OdString shown = attribute->textString();
    tag->setString(odgiShownText(shown.c_str(), shown.getLength()));

    OdGeQuaternion q;
    if (rotationOf(*attribute, attribute->normal(), attribute->rotation(), q)) tag->setRotation3d(q);
    // The tag is placed by its top, the attribute by its position, so the height is added along
    // the rotated up direction. With height 2.5 at (10, 5) the top is (10, 7.5) unrotated and
    // (7.5, 5) after a quarter turn.
    OdGeVector3d up(0.0, attribute->height(), 0.0);
    up.transformBy(matrixOf(q));
    const OdGePoint3d top = attribute->position() + up;
    // At deeper levels the attribute's coordinates serve as the offset as they are, with the
    // enclosing reference's position as origin. At the first level the offset is the difference: a
    // reference at (100, 50) and a top at (110, 57.5) give (10, 7.5).
    if (m_tagDepth > 1) {
      tag->setOrigin(context->scalePoint3d(basePoint));
      tag->setOffset(context->scalePoint3d(top).asVector());
    } else {
      tag->setOrigin(context->scalePoint3d(reference.position()));
      tag->setOffset(context->scalePoint3d(OdGePoint3d::kOrigin + (top - reference.position())).asVector());
    }
    tag->setJustification(0);
    tag->setOffsetUsedFlag(true);

    const OdDgElementId style = textStyleOf(attribute.get(), tag.get(), context);
    if (OdDgTextStyleTableRecordPtr record = odDgKindOf<OdDgTextStyleTableRecord>(style.openObject().get()); !record.isNull()) {
      tag->setUseTextStyleFlag(true);
      tag->setFontEntryId(record->getFontEntryId());
      tag->setShxBigFontId(record->getShxBigFontId());
    }
    tag->setHeightMultiplier(context->scaleLength(attribute->height()));
    // A mirrored text may have a negative width factor, so the absolute values keep the length
    // positive: factor -0.8 and height 2.5 give 2 before scaling.
    tag->setLengthMultiplier(context->scaleLength(std::fabs(attribute->widthFactor()) * std::fabs(attribute->height())));
    tag->setSlant(attribute->oblique());
    tag->setAssociationId(cell->elementId());
    tag->setAssociatedFlag(true);
    copySymbology(attribute.get(), tag.get(), context);
  }
}

void OdDbBlockReferenceExportPE::exportNestedBlockTags(const OdDbBlockReference& reference, OdDgElement* cell,
                                                       OdDgElement* owner, DgnExportContext* context) const {
  // A block met again inside itself is not walked again.
  const OdDbObjectId blockId = reference.blockTableRecord();
  // The chain holds only the blocks on the current path. A block placed twice side by side is
  // walked twice, but A inside B inside A stops at the second A.
  if (std::find(m_tagChain.begin(), m_tagChain.end(), blockId) != m_tagChain.end()) return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  if (block.isNull()) return;
  m_tagChain.push_back(blockId);
  // Removes the block again on every exit, also on the return at the walk limit, so that the chain
  // keeps matching the path.
  struct Leave {
    std::vector<OdDbObjectId>& chain;
    ~Leave() { chain.pop_back(); }
  } leave{m_tagChain};
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step(true, true)) {
    OdDbBlockReferencePtr nested = OdDbBlockReference::cast(it->objectId().openObject().get());
    if (nested.isNull()) continue;
    // The count belongs to the context and so is shared by all references of one export. If each
    // block holds two references, it passes the limit about 19 levels down, long before the depth
    // limit of 64. The remaining tags are then left out without an error.
    if (++context->nestedTagWalks() > kMaxTagWalk) return;
    OdDbBlockTableRecordPtr nestedBlock = OdDbBlockTableRecord::cast(nested->blockTableRecord().openObject().get());
    if (nestedBlock.isNull()) continue;
    exportBlockTags(*nested, nestedBlock->getName(), cell, reference.position(), owner, context);
  }
}

OdDgElementPtr OdDbAttributeDefinitionPE::exportEntity(OdDbEntity* entity, OdDgElement* owner,
                                                       DgnExportContext*) const {
  OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity);
  if (definition.isNull())
    throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbAttributeDefinition::desc());
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(definition->ownerId().openObject().get());
  if (block.isNull()) return OdDgElementPtr();
  OdDgDatabase* dgn = owner ? owner->database() : nullptr;
  if (!dgn) throw OdError(eNotInDatabase);
  OdDgTagDefinitionSetTablePtr sets = dgn->getTagDefinitionSetTable(OdDg::kForWrite);
  if (sets.isNull()) throw OdError(eNotApplicable);
  // The first definition of a block creates the set and later ones join it, so several definitions
  // return the same element.
  OdDgTagDefinitionSetPtr set = odDgKindOf<OdDgTagDefinitionSet>(sets->getAt(block->getName()).openObject(OdDg::kForWrite).get());
  if (set.isNull()) {
    set = OdDgTagDefinitionSet::createObject();
    set->setName(block->getName());
    sets->add(set.get());
  }
  set->addDefinition(OdDgTagElement::kChar, definition->tag());
  // The prompt is set on the stored entry, which is fetched back by its tag name, the same key
  // that exportBlockTags uses to find it.
  if (OdDgTagDefinition* d = set->getByName(definition->tag())) d->prompt = definition->prompt();
  return OdDgElementPtr(set.get());
}

}  // namespace OV_DGN_EXPORT
