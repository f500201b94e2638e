// Vertex edits of a mark: the public entry opens the definition for write around the work.
#include "YlRcBarDefinition.h"

namespace {

// Write access for the call; a definition opened only for read goes back to read afterwards.
template <class F>
Orva::ErrorStatus withWriteAccess(YlRcBarDefinition* definition, F work) {
  const bool upgrade = !definition->objectId().isNull() && !definition->isWriteEnabled();
  if (upgrade) definition->upgradeOpen();
  definition->assertWriteEnabled();
  const Orva::ErrorStatus status = work();
  if (upgrade) definition->downgradeOpen();
  return status;
}

}  // namespace

Orva::ErrorStatus YlRcBarDefinition::editVertices(const OdGePoint3dArray* points, OdDbObjectId referenceId,
                                                  TZBar::TzMakeTypes make, OdDbObjectId* definitionId,
                                                  OdGeMatrix3d* matrix) {
  return withWriteAccess(this, [&] { return editVerticesDragg(points, referenceId, make, definitionId, matrix); });
}

Orva::ErrorStatus YlRcBarDefinition::editVertices(const YlRcBarVertexArray* vertices, OdDbObjectId referenceId,
                                                  TZBar::TzMakeTypes make, OdDbObjectId* definitionId,
                                                  OdGeMatrix3d* matrix) {
  return withWriteAccess(this, [&] { return editVerticesDragg(vertices, referenceId, make, definitionId, matrix); });
}

Orva::ErrorStatus YlRcBarDefinition::editVerticesDragg(const OdGePoint3dArray*, OdDbObjectId, TZBar::TzMakeTypes,
                                                       OdDbObjectId*, OdGeMatrix3d*) {
  return 3;
}

Orva::ErrorStatus YlRcBarDefinition::editVerticesDragg(const YlRcBarVertexArray*, OdDbObjectId, TZBar::TzMakeTypes,
                                                       OdDbObjectId*, OdGeMatrix3d*) {
  return 3;
}

Orva::ErrorStatus YlRcBarDefinition::getDescString(Mobrel::TextSymbol, char16_t*&) { return 3; }
