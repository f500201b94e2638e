// The explode capture's shared parts.
#include "ExplodeCapture.h"

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"

OdCmEntityColor ExplodeCaptureTraits::trueColor() const
{
  OdCmEntityColor colour(OdCmEntityColor::kByACI);
  colour.setColorIndex(static_cast<OdInt16>(m_color));
  return colour;
}

void ExplodeCaptureTraits::applyTo(OdDbEntity* entity, bool lineWeight) const
{
  entity->setColorIndex(m_color, true);
  if (m_layer) entity->setLayer(OdDbObjectId(m_layer), true);
  if (m_lineType) entity->setLinetype(OdDbObjectId(m_lineType), true);
  entity->setLinetypeScale(m_lineTypeScale, true);
  if (lineWeight) entity->setLineWeight(m_lineWeight, true);
}

OdDbDatabase* ExplodeWorkingDatabase()
{
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

OdDbDatabase* ExplodeCaptureContext::database() const { return ExplodeWorkingDatabase(); }
