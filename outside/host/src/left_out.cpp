// What a copy of a drawing's model space into a block left out, by class name.
#include "OvLeftOut.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"

namespace {

bool placesOverlay(const OdDbEntity* entity) {
  const OdDbBlockReference* insert = OdDbBlockReference::cast(entity).get();
  if (!insert) return false;
  OdDbBlockTableRecordPtr placed = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject());
  return !placed.isNull() && placed->isFromOverlayReference();
}

void count(std::map<OdString, int>& types, const OdDbEntity* entity, bool overlaysCopied) {
  if (entity && (overlaysCopied || !placesOverlay(entity))) ++types[entity->isA()->name()];
}

}  // namespace

OvLeftOutCount::OvLeftOutCount(OdDbDatabase* source, const OdDbBlockTableRecord* block, bool overlaysCopied)
    : m_overlaysCopied(overlaysCopied) {
  if (source)
    if (OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(source->getModelSpaceId().openObject());
        !model.isNull())
      for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) count(m_source, it->entity().get(), m_overlaysCopied);
  if (block)
    if (OdDbObjectIteratorPtr it = block->newIterator(false, false); !it->done()) m_last = it->objectId();
}

std::vector<std::pair<OdString, int>> OvLeftOutCount::leftOut(const OdDbBlockTableRecord* block) const {
  std::vector<std::pair<OdString, int>> missing;
  if (m_source.empty()) return missing;
  // A copy appends: what stands after the noted end came with it. Erased ones (copies the clone's end
  // took again) did not.
  std::map<OdString, int> came;
  if (block)
    for (OdDbObjectIteratorPtr it = block->newIterator(false, false); !it->done() && it->objectId() != m_last;
         it->step(false, false))
      count(came, it->entity().get(), m_overlaysCopied);
  for (const auto& [type, number] : m_source) {
    const auto there = came.find(type);
    const int got = there == came.end() ? 0 : there->second;
    if (got < number) missing.emplace_back(type, number - got);
  }
  return missing;
}
