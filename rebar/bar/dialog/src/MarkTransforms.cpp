/*
 * Forwards a mark's lookup to the shared StoredMarkTransforms and returns its result.
 */
#include "MarkTransforms.h"

#include "DefinitionFactory.h"

bool GetStoredMarkTransform(int32_t mark, OdGeMatrix3d& matrix) {
  return FindStoredMarkTransform(StoredMarkTransforms, mark, &matrix);
}
