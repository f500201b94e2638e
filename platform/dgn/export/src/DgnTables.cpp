// The table steps: text styles with their fonts, line styles, and levels from layers.
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "DgnSymbology.h"

namespace OV_DGN_EXPORT {

OdDbSymbolTablePtr openDwgTable(const OdDbObjectId& id) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(id.safeOpenObject(OdDb::kForRead).get());
  if (table.isNull()) throw OdError(eWrongObjectType);
  return table;
}

namespace {

template <class Visit>
void forEachRecord(const OdDbSymbolTable& table, Visit visit) {
  for (OdDbSymbolTableIteratorPtr it = table.newIterator(true, true); !it->done(); it->step(true, true))
    visit(it->getRecord());
}

// The file name without folder.
OdString baseNameOf(const OdString& fileName) {
  const int cut = std::max(fileName.reverseFind(u'\\'), fileName.reverseFind(u'/'));
  return fileName.mid(cut + 1);
}

// The number of the font of that name, made with the type when the table has none.
OdUInt32 fontNumberOf(OdDgFontTable& fonts, const OdString& name, OdDgFontTableRecord::FontType type) {
  if (OdDgElementId found = fonts.getAt(name); !found.isNull()) {
    OdDgTableRecordPtr record = OdDgTableRecord::cast(found.safeOpenObject().get());
    if (record.isNull()) throw OdError(eWrongObjectType);
    return record->getEntryId();
  }
  OdDgFontTableRecordPtr font = OdDgFontTableRecord::createObject();
  font->setName(name);
  font->setType(type);
  fonts.add(font.get());
  return font->getEntryId();
}

OdDgFontTableRecord::FontType fontTypeOf(const OdString& name, const OdString& extension, DgnExportContext& context) {
  if (extension.iCompare(u".shx") == 0) return OdDgFontTableRecord::kFontTypeShx;
  if (extension.iCompare(u".ttf") == 0) return OdDgFontTableRecord::kFontTypeTrueType;
  if (extension.iCompare(u".shp") == 0) return OdDgFontTableRecord::kFontTypeShape;
  return context.isTrueTypeFont(name) ? OdDgFontTableRecord::kFontTypeTrueType : OdDgFontTableRecord::kFontTypeShx;
}

void exportTextStyle(const OdDbTextStyleTableRecord& record, OdDgTextStyleTable& styles, OdDgFontTable& fonts,
                     DgnExportContext& context) {
  OdDgTextStyleTableRecordPtr style = OdDgTextStyleTableRecord::createObject();
  style->setName(context.claimName(record.getName()));
  style->setTextHeight(context.scaleLength(record.textSize()));
  style->setTextWidth(style->getTextHeight() * record.xScale());
  const OdUInt8 flags = record.flagBits();
  if (flags & 2) style->setTextDirection(OdDgTextStyleTableRecord::kBackwards);
  if (flags & 4) style->setTextDirection(OdDgTextStyleTableRecord::kUpsideDown);
  if (record.isVertical()) style->setTextDirection(OdDgTextStyleTableRecord::kVertical);

  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  record.font(typeface, bold, italic, charset, pitchAndFamily);
  const double oblique = record.obliquingAngle();
  style->setSlant(oblique);
  italic = italic || oblique != 0.0;

  // A shape-font style names its font by file; the font is the file's name without folder and extension.
  OdString name = typeface, extension;
  if (name.isEmpty()) {
    const OdString base = baseNameOf(record.fileName());
    const int dot = base.reverseFind(u'.');
    extension = dot < 0 ? OdString() : base.mid(dot);
    name = dot < 0 ? base : base.left(dot);
  }
  if (name.isEmpty()) name = u"Arial";
  OdString upper = name;
  if (upper.makeUpper() == name) name.makeLower();
  style->setFontEntryId(fontNumberOf(fonts, name, fontTypeOf(name, extension, context)));
  style->setItalicsFlag(italic);
  style->setBoldFlag(bold);

  if (!record.bigFontFileName().isEmpty()) {
    OdString big = baseNameOf(record.bigFontFileName());
    if (const int dot = big.reverseFind(u'.'); dot >= 0) big = big.left(dot);
    // A file name that is only a folder or an extension names no font; the style keeps none.
    if (!big.isEmpty()) style->setShxBigFontId(fontNumberOf(fonts, big, OdDgFontTableRecord::kFontTypeShx));
  }
  context.setDgnIdOf(record.objectId(), styles.add(style.get()));
}
}  // namespace

void exportTextStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  DgnExportContext& context = *exporter.context();
  OdDgTextStyleTablePtr styles = dgn->getTextStyleTable(OdDg::kForWrite);
  OdDgFontTablePtr fonts = dgn->getFontTable(OdDg::kForWrite);
  if (styles.isNull() || fonts.isNull()) throw OdError(eNotApplicable);
  OdDbSymbolTablePtr table = openDwgTable(dwg->getTextStyleTableId());
  // Every drawing name is reserved first, so that a name made unique later never takes another's.
  forEachRecord(*table, [&](const OdDbSymbolTableRecordPtr& r) { context.reserveName(r->getName()); });
  forEachRecord(*table, [&](const OdDbSymbolTableRecordPtr& r) {
    if (OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(r.get()); !record.isNull())
      exportTextStyle(*record, *styles, *fonts, context);
  });
}

// ---- Line styles.

namespace {
OdDgLineCodeResourceStrokeData stroke(double length, bool dash) {
  OdDgLineCodeResourceStrokeData s;
  s.length = length;
  s.dash = dash;
  s.widthMode = 3;
  s.invertInFirstCode = s.invertInLastCode = dash;
  return s;
}

void exportLinetype(const OdDbLinetypeTableRecord& linetype, OdDgLineStyleDefTable& definitions,
                    OdDgLineStyleTable& styles, DgnExportContext& context) {
  OdDgLineStyleDefTableRecordPtr definition = OdDgLineStyleDefTableRecord::createObject();
  definition->setType(OdDgLineStyleDefTableRecord::kTypeLineCode);
  OdDgLineCodeResourcePtr code = OdDgLineCodeResource::cast(definition->getResource().get());
  if (code.isNull()) return;

  const OdString name = linetype.getName();
  definition->setName(name);
  const OdDgElementId definitionId = definitions.add(definition.get());
  OdDgLineStyleTableRecordPtr style = OdDgLineStyleTableRecord::createObject();
  style->setName(name);
  style->setRefersToId(definitionId);
  style->setSharedCellScaleIndependentFlag(!linetype.isDependent());
  code->setCenterStretchPhaseModeFlag(true);
  style->setRefersToElementFlag(true);
  style->setUnitsType(1);

  if (name.iCompare(u"continuous") == 0) {
    style->setContinuousFlag(true);
    code->addStroke(stroke(context.scaleLength(1.0), true));
  }
  for (int i = 0; i < linetype.numDashes(); ++i) {
    // Texts and shapes are not strokes: the dash goes, its length with it.
    if (!linetype.textAt(i).isEmpty() || linetype.shapeNumberAt(i) != 0) continue;
    const double length = linetype.dashLengthAt(i);
    if (length >= 0.0 && length < 1e-9) code->addStroke(stroke(context.scaleLength(0.0001), true));  // a dot
    else if (length > 0.0) code->addStroke(stroke(context.scaleLength(length), true));
    else code->addStroke(stroke(context.scaleLength(-length), false));
  }
  context.setDgnIdOf(linetype.objectId(), styles.add(style.get()));
}
}  // namespace

void exportLineStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDgLineStyleTablePtr styles = dgn->getLineStyleTable(OdDg::kForWrite);
  OdDgLineStyleDefTablePtr definitions = dgn->getLineStyleDefTable(OdDg::kForWrite);
  if (styles.isNull() || definitions.isNull()) throw OdError(eNotApplicable);
  OdDbSymbolTablePtr table = openDwgTable(dwg->getLinetypeTableId());
  forEachRecord(*table, [&](const OdDbSymbolTableRecordPtr& r) {
    if (r->objectId() == dwg->getLinetypeByBlockId() || r->objectId() == dwg->getLinetypeByLayerId()) return;
    if (OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(r.get()); !linetype.isNull())
      exportLinetype(*linetype, *definitions, *styles, *exporter.context());
  });
}

// ---- Levels.

OdUInt32 levelTransparencyOf(OdUInt32 storedValue) {
  const OdUInt32 method = storedValue >> 24, alpha = storedValue & 0xFF;
  if (method == OdCmTransparency::kByAlpha && alpha == 255) return 0;
  return OdUInt32((1.0 - alpha / 255.0) * 100.0);
}

void copyLayerToLevel(DgnExportContext* context, const OdDbLayerTableRecord& layer, OdDgLevelTableRecord& level) {
  OdDbDatabase* dwg = layer.database();
  level.setElementLineWeight(dgnWeightOf(layer.lineWeight()));
  OdInt32 style = 0;
  if (lineStyleEntryOf(context, dwg, level.database(), layer.linetypeObjectId(), style))
    level.setElementLineStyleEntryId(style);
  level.setIsFrozenFlag(layer.isFrozen());
  level.setIsHiddenFlag(layer.isOff());
  level.setIsReadOnlyFlag(layer.isLocked());
  level.setIsPlotFlag(layer.isPlottable());
  try {
    level.setDescription(layer.description());
  } catch (const OdError&) {
    // The description is not worth the level: it stays as it was.
  }
  level.setElementColorIndex(dgnColorIndexOf(layer.color()));
  level.setTransparency(levelTransparencyOf(oddbLayerTransparencyValue(layer)));
}

void exportLayers(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDgLevelTablePtr levels = dgn->getLevelTable(OdDg::kForWrite);
  if (levels.isNull()) throw OdError(eNotApplicable);
  OdDbSymbolTablePtr table = openDwgTable(dwg->getLayerTableId());
  forEachRecord(*table, [&](const OdDbSymbolTableRecordPtr& r) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(r.get());
    if (layer.isNull() || layer->getName().isEmpty()) return;
    const OdString name = layer->getName() == u"0" ? OdString(u"Default") : layer->getName();
    OdDgLevelTableRecordPtr level;
    OdDgElementId levelId = levels->getAt(name);
    if (levelId.isNull()) {
      level = OdDgLevelTableRecord::createObject();
      level->setName(name);
      levelId = levels->add(level.get());
    } else {
      level = OdDgLevelTableRecord::cast(levelId.safeOpenObject(OdDg::kForWrite).get());
      if (level.isNull()) throw OdError(eWrongObjectType);
    }
    exporter.context()->setDgnIdOf(layer->objectId(), levelId);
    copyLayerToLevel(exporter.context(), *layer, *level);
  });
}

}  // namespace OV_DGN_EXPORT
