/*
 * Ties a mark number to a definition, an optional source, two lists of references and a placing
 * matrix. The add methods put an id into a list just once, whereas the constructor takes its lists
 * as they are given.
 */
#include "SchemeRecords.h"

SchemePlacement::SchemePlacement() = default;

SchemePlacement::SchemePlacement(int32_t mark, const OdDbObjectId& definitionId)
    : markNumber(mark), definition(definitionId) {}

SchemePlacement::SchemePlacement(int32_t mark, const OdDbObjectId& definitionId, const OdDbObjectId& sourceId,
                                 const OdArray<OdDbObjectId>& listA, const OdArray<OdDbObjectId>& listB,
                                 const OdGeMatrix3d* matrix)
    : markNumber(mark), definition(definitionId), source(sourceId), referencesA(listA), referencesB(listB) {
  if (matrix) setMatrix(*matrix);
}

void SchemePlacement::setMatrix(const OdGeMatrix3d& matrix) {
  placement = matrix;
  // Clears the Z translation, so the placing itself adds no elevation whatever matrix comes in.
  placement.entry[2][3] = 0.0;
}

void SchemePlacement::addReferenceIds(const OdDbObjectId& first, const OdDbObjectId& second) {
  // Null ids are dropped here, but addReferenceLists checks for duplicates alone.
  if (first.isValid() && !referencesA.contains(first)) referencesA.append(first);
  if (second.isValid() && !referencesB.contains(second)) referencesB.append(second);
}

void SchemePlacement::addReferenceLists(const OdArray<OdDbObjectId>& first, const OdArray<OdDbObjectId>* second) {
  for (const OdDbObjectId& id : first)
    if (!referencesA.contains(id)) referencesA.append(id);
  if (!second) return;
  for (const OdDbObjectId& id : *second)
    if (!referencesB.contains(id)) referencesB.append(id);
}
