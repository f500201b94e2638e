// Symbology of converted entities.
#include "DgnSymbology.h"

#include "DbEntityTransparency.h"

#include <cmath>

namespace OV_DGN_EXPORT {

namespace {
// A line-style scale this close to zero counts as not set.
constexpr double kZeroScale = 1e-10;
constexpr double kScaleRatio = 1e-9;
}  // namespace

OdUInt32 dgnColorIndexOf(const OdCmColor& color) {
  // By-layer and by-block are tested first because they are references, not colours; their RGB
  // parts would yield an arbitrary index. An explicit colour is reduced to an ACI number, so pure
  // red (255, 0, 0) gives 1.
  if (color.isByLayer()) return OdDg::kColorByLevel;
  if (color.isByBlock()) return OdDg::kColorByCell;
  return OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue());
}

OdUInt32 dgnWeightOf(OdDb::LineWeight weight) {
  // Line weights are in hundredths of a millimetre and must match a case exactly: 30 (0.30 mm)
  // gives 2, while a width without a case, such as 25, gives 0. The default weight, -3, is drawn
  // like 30.
  switch (int(weight)) {
    case -1: return OdDg::kLineWeightByLevel;
    case -2: return OdDg::kLineWeightByCell;
    case -3: return 2;
    case 13: return 1;
    case 30: return 2;
    case 40: return 3;
    case 53: return 4;
    case 70: return 5;
    case 80: return 6;
    case 100: return 7;
    case 106: return 8;
    case 120: return 9;
    case 140: return 10;
    case 158: return 11;
    case 200: return 14;
    case 211: return 15;
    default: return 0;
  }
}

OdDgElementId continuousLineStyleOf(OdDgDatabase* dgn) {
  if (!dgn) return OdDgElementId();
  OdDgLineStyleTablePtr table = dgn->getLineStyleTable();
  if (table.isNull()) return OdDgElementId();
  for (const OdDgElementId& id : table->recordIds()) {
    OdDgLineStyleTableRecordPtr r = OdDgLineStyleTableRecord::cast(id.openObject().get());
    // The first continuous style in table order wins; a null id means there is none, and callers
    // have to test for it.
    if (!r.isNull() && r->getContinuousFlag()) return id;
  }
  return OdDgElementId();
}

OdDgElementId defaultLevelOf(OdDgDatabase* dgn) {
  if (!dgn) return OdDgElementId();
  OdDgLevelTablePtr table = dgn->getLevelTable();
  return table.isNull() ? OdDgElementId() : table->getAt(u"Default");
}

bool lineStyleEntryOf(DgnExportContext* context, OdDbDatabase* dwg, OdDgDatabase* dgn, const OdDbObjectId& linetype,
                      OdInt32& entryId) {
  // The two reference linetypes are compared before any lookup, since they map to fixed entry ids.
  // After them come the mapped style and then a continuous one. If all fail, the result is false
  // and entryId is unchanged.
  if (dwg && linetype == dwg->getLinetypeByLayerId()) {
    entryId = OdDg::kLineStyleByLevel;
    return true;
  }
  if (dwg && linetype == dwg->getLinetypeByBlockId()) {
    entryId = OdDg::kLineStyleByCell;
    return true;
  }
  OdDgElementId id = context->dgnIdOf(linetype);
  if (id.isNull()) id = continuousLineStyleOf(dgn);
  if (id.isNull()) return false;
  OdDgElementPtr e = id.safeOpenObject();
  OdDgLineStyleTableRecordPtr style = odDgKindOf<OdDgLineStyleTableRecord>(e.get());
  // A mapped id that opens as something other than a line style is an error, not a reason to fall
  // back.
  if (style.isNull()) throw OdError_NotThatKindOfClass(e->isA(), OdDgLineStyleTableRecord::desc());
  entryId = OdInt32(style->getEntryId());
  return true;
}

double lineStyleScaleOf(DgnExportContext*, OdDgElement* element) {
  double s = 1.0;
  for (OdDgElementPtr owner = element ? element->ownerId().openObject() : OdDgElementPtr(); !owner.isNull();
       owner = owner->ownerId().openObject()) {
    if (OdDgModelPtr model = odDgKindOf<OdDgModel>(owner.get()); !model.isNull()) {
      // The climb goes on past a model with a usable scale, so the outermost such model decides. A
      // model with a zero scale hands over to its database and ends the search: model 0 and
      // database 25 give 25.
      s = model->getLineStyleScale();
      if (std::fabs(s) <= kZeroScale) {
        s = model->database() ? model->database()->getLineStyleScale() : 0.0;
        break;
      }
    }
  }
  // The result is never zero; an element without an owner also gets 1.
  return std::fabs(s) <= kZeroScale ? 1.0 : s;
}

void copySymbology(OdDbEntity* entity, OdDgGraphicsElement* element, DgnExportContext* context) {
  if (!entity || !element) return;
  OdDbDatabase* dwg = entity->database();
  OdDgDatabase* dgn = element->database();

  // By-block in model space has no block to follow: the stored colour, inverted, stands for it.
  OdCmColor color = entity->color();
  if (color.isByBlock() && dwg && entity->ownerId() == dwg->getModelSpaceId()) {
    OdCmColor inverted;
    // setRGB turns this into an explicit colour, so the lookup yields an index instead of the
    // by-cell value: (10, 20, 30) becomes (245, 235, 225).
    inverted.setRGB(OdUInt8(255 - color.red()), OdUInt8(255 - color.green()), OdUInt8(255 - color.blue()));
    color = inverted;
  }
  element->setColorIndex(dgnColorIndexOf(color));

  // Relies on the layer having been mapped to a level already. Otherwise the default level is
  // used, and if that is absent too the element keeps the level it has.
  OdDgLevelTableRecordPtr level = odDgKindOf<OdDgLevelTableRecord>(context->dgnIdOf(entity->layerId()).openObject().get());
  if (level.isNull()) level = odDgKindOf<OdDgLevelTableRecord>(defaultLevelOf(dgn).openObject().get());
  if (!level.isNull()) element->setLevelEntryId(level->getEntryId());

  // By layer and by block add none of their own: the level carries the layer's.
  if (const OdCmTransparency t = oddbEntityTransparency(*entity); t.isByAlpha())
    element->setTransparency(1.0 - t.alpha() / 255.0);

  element->setInvisibleFlag(entity->visibility() == OdDb::kInvisible);

  double ratio = lineStyleScaleOf(context, element) / entity->linetypeScale();
  // A linetype scale of 0 makes the ratio infinite and is dropped here; a ratio of 1 changes
  // nothing and needs no linkage.
  if (std::isfinite(ratio) && std::fabs(ratio - 1.0) > kScaleRatio)
    element->addLinkage(OdDgAttributeLinkage::lineStyleModification(true, ratio));

  element->setLineWeight(dgnWeightOf(entity->lineWeight()));

  OdInt32 style = 0;
  if (lineStyleEntryOf(context, dwg, dgn, entity->linetypeId(), style)) element->setLineStyleEntryId(style);

  // Each call registers its element for the entity, so a converter that builds several elements
  // should call this last for the one that represents the whole.
  context->setDgnIdOf(entity->objectId(), element->elementId());
}

}  // namespace OV_DGN_EXPORT
