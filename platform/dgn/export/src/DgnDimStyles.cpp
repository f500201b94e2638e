// The step "Export dimension styles": a DGN dimension style for every drawing dimension style.
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "DgnSymbology.h"

namespace OV_DGN_EXPORT {

namespace {
// Several lengths are kept relative to this text height (drawing units).
constexpr double kReferenceTextHeight = 0.18;
constexpr OdInt32 kNoLineStyle = 2147483646;

// The kit's dimension styles carry no dimension and extension line weights or linetypes: they take the
// drawing defaults, by block and no linetype.
OdDb::LineWeight dimensionLineWeightOf(const OdDbDimStyleTableRecord&) { return OdDb::kLnWtByBlock; }
OdDb::LineWeight extensionLineWeightOf(const OdDbDimStyleTableRecord&) { return OdDb::kLnWtByBlock; }
OdDbObjectId dimensionLinetypeOf(const OdDbDimStyleTableRecord&) { return OdDbObjectId(); }
OdDbObjectId extensionLinetypeOf(const OdDbDimStyleTableRecord&) { return OdDbObjectId(); }

// The entry id of the line style the linetype became; none found or opened: kNoLineStyle.
OdInt32 dimensionLineStyleOf(DgnExportContext& context, const OdDbObjectId& linetype) {
  OdDgLineStyleTableRecordPtr style =
      odDgKindOf<OdDgLineStyleTableRecord>(context.dgnIdOf(linetype).openObject().get());
  return style.isNull() ? kNoLineStyle : OdInt32(style->getEntryId());
}

void exportDimensionStyle(const OdDbDimStyleTableRecord& dwgStyle, OdDgDimStyleTable& styles, const OdDgFontTable& fonts,
                          DgnExportContext& context) {
  OdDgDimStyleTableRecordPtr style = OdDgDimStyleTableRecord::createObject();
  style->setName(dwgStyle.getName());

  // A text style without DGN counterpart fails here and ends the step: the styles so far stay. A style
  // that names none (a new drawing's, or a DIMSTYLE record without 340 as ezdxf writes it) writes with
  // the drawing's standard text style, as the kit draws it.
  OdDbObjectId textStyleId = dwgStyle.dimtxsty();
  if (textStyleId.isNull() && dwgStyle.database()) textStyleId = dwgStyle.database()->getTextStyleStandardId();
  OdDbObjectPtr dwgTextStyle = textStyleId.safeOpenObject(OdDb::kForRead);
  OdDgElementPtr dgnTextStyle = context.dgnIdOf(dwgTextStyle->objectId()).safeOpenObject();
  if (OdDgTextStyleTableRecordPtr text = odDgKindOf<OdDgTextStyleTableRecord>(dgnTextStyle.get()); !text.isNull()) {
    style->setTextStyleEntryId(text->getEntryId());
    OdDgTableRecordPtr font = odDgKindOf<OdDgTableRecord>(fonts.getAtEntryId(text->getFontEntryId()).openObject().get());
    if (!font.isNull()) style->setTextFontId(font->getEntryId());
  }

  const OdUInt32 primary = dgnAccuracyOf(dwgStyle.dimdec()), secondary = dgnAccuracyOf(dwgStyle.dimaltd());
  OdDgDimensionInfoLinkage info;
  info.primaryAccuracy = primary, info.usePrimaryAccuracy = true;
  info.secondaryAccuracy = secondary, info.useSecondaryAccuracy = true;
  style->addLinkage(info.toLinkage());

  style->setDimScale(dwgStyle.dimscale());
  style->setPrimaryAccuracy(primary);
  style->setFlag(OdDgDimStyleTableRecord::kFlagAfterPrimaryAccuracy, false);
  style->setSecondaryAccuracy(secondary);

  style->setTextColor(dgnColorIndexOf(dwgStyle.dimclrt()));
  style->setTextColorOverrideFlag(true);
  style->setDimensionColor(dgnColorIndexOf(dwgStyle.dimclrd()));
  style->setDimensionColorOverrideFlag(true);
  style->setExtensionLineColor(dgnColorIndexOf(dwgStyle.dimclre()));

  const double textHeight = dwgStyle.dimtxt();
  style->setTextHeight(context.scaleLength(textHeight));
  style->setFlag(OdDgDimStyleTableRecord::kFlagAfterTextHeight, true);

  const double r = kReferenceTextHeight / textHeight;
  style->setValue(OdDgDimStyleTableRecord::kValueTextLengthUnits, 54864.0 / r);
  style->setIntegerSetting(-2);
  style->setFlag(OdDgDimStyleTableRecord::kFlagAfterRelativeLengths, true);
  style->setValue(OdDgDimStyleTableRecord::kValueHalfTextRatio, 0.5 * r);
  style->setExtensionLineOffset(dwgStyle.dimexo() * r);
  style->setExtensionLineExtension(dwgStyle.dimexe() * r);

  style->setDimensionLineIncrement(context.scaleLength(dwgStyle.dimdli()));

  style->setDimensionLineWeight(dgnWeightOf(dimensionLineWeightOf(dwgStyle)));
  style->setExtensionLineWeight(dgnWeightOf(extensionLineWeightOf(dwgStyle)));
  style->setFlag(OdDgDimStyleTableRecord::kFlagAfterLineWeights, true);

  style->setDimensionLineStyle(dimensionLineStyleOf(context, dimensionLinetypeOf(dwgStyle)));
  style->setExtensionLineStyle(dimensionLineStyleOf(context, extensionLinetypeOf(dwgStyle)));

  const double a = dwgStyle.dimasz() / kReferenceTextHeight;
  style->setTerminatorHeight(0.333333333333333 * a);
  style->setTerminatorWidth(a);
  style->setCenterMarkSize(context.scaleLength(dwgStyle.dimcen()));
  // The remaining settings keep the record's defaults (docs/dgn.md).

  context.setDgnIdOf(dwgStyle.objectId(), styles.add(style.get()));
}
}  // namespace

OdUInt32 dgnAccuracyOf(int decimalPlaces) {
  static const OdUInt32 codes[] = {0, 129, 130, 132, 136, 144, 160, 192, 128};
  return decimalPlaces >= 0 && decimalPlaces <= 8 ? codes[decimalPlaces] : 144;
}

void exportDimensionStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDgDimStyleTablePtr styles = dgn->getDimStyleTable(OdDg::kForWrite);
  OdDgFontTablePtr fonts = dgn->getFontTable(OdDg::kForRead);
  if (styles.isNull() || fonts.isNull()) throw OdError(eNotApplicable);
  OdDbSymbolTablePtr table = openDwgTable(dwg->getDimStyleTableId());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true))
    if (OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::cast(it->getRecord().get()); !r.isNull())
      exportDimensionStyle(*r, *styles, *fonts, *exporter.context());
}

}  // namespace OV_DGN_EXPORT
