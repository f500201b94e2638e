// What the cut plug-in's entities hand to the pieces of their explode: their own colour, layer, linetype,
// linetype scale and lineweight.
#pragma once

#include "DbEntity.h"
#include "GiSubEntityTraits.h"

inline void TakeEntityTraits(OdGiSubEntityTraits& traits, const OdDbEntity& entity) {
  traits.setColor(entity.colorIndex());
  traits.setLayer(static_cast<OdDbStub*>(entity.layerId()));
  traits.setLineType(static_cast<OdDbStub*>(entity.linetypeId()));
  traits.setLineTypeScale(entity.linetypeScale());
  traits.setLineWeight(entity.lineWeight());
}
