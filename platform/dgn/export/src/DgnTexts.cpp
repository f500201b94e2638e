// Conversions of texts and multiline texts, and what the tag conversion shares with them: justification,
// the DGN text style of a text and the offset of texts inside block definitions.
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbLeader.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DgnConversions.h"
#include "DgnExport.h"
#include "DgnSymbology.h"
#include "GiTextStyle.h"

namespace OV_DGN_EXPORT {

namespace {
// Whether the leader's export protocol is its own, not the default of every object.
bool leaderHasConversion(const OdDbObject& leader) {
  DgnExportPEPtr own = DgnExportPE::cast(&leader);
  OdRxObjectPtr fallback = OdDbObject::desc()->getX(DgnExportPE::desc());
  return !own.isNull() && own.get() != fallback.get();
}

bool placedByPosition(int h, int v) {
  return ((v == OdDb::kTextBase || v == OdDb::kTextBottom) && h == OdDb::kTextLeft) ||
         (v == OdDb::kTextBottom && (h == OdDb::kTextCenter || h == OdDb::kTextRight));
}

template <class Text>
void applyStyleOf(OdDbEntity* entity, Text* element, DgnExportContext* context) {
  const OdDgElementId style = textStyleOf(entity, element, context);
  if (style.isValid()) element->applyTextStyle(style);
}
}  // namespace

OdUInt32 dgnJustificationOf(int horizontal, int vertical, bool& known) {
  known = horizontal >= 0 && horizontal <= 5 && vertical >= 0 && vertical <= 3;
  if (!known) return 0;
  static const OdUInt32 left[] = {2, 2, 1, 0}, centre[] = {8, 8, 7, 6}, middle[] = {7, 8, 7, 6}, right[] = {14, 14, 13, 12};
  switch (horizontal) {
    case OdDb::kTextLeft: return left[vertical];
    case OdDb::kTextCenter: return centre[vertical];
    case OdDb::kTextMid: return middle[vertical];
    default: return right[vertical];
  }
}

void setTextJustification(OdDgGraphicsElement* element, int horizontal, int vertical) {
  bool known = false;
  const OdUInt32 code = dgnJustificationOf(horizontal, vertical, known);
  if (!known || !element) return;
  if (auto text = odDgKindOf<OdDgText3d>(element); !text.isNull()) text->setJustification(code);
  else if (auto node = odDgKindOf<OdDgTextNode3d>(element); !node.isNull()) node->setJustification(code);
}

void mtextModesOf(const OdDbMText& mtext, int& horizontal, int& vertical) {
  const int a = int(mtext.attachment()) - 1;  // 0 to 8: rows top, middle, bottom; columns left, centre, right
  if (a < 0 || a > 8) {
    horizontal = OdDb::kTextLeft, vertical = OdDb::kTextTop;
    return;
  }
  static const int columns[] = {OdDb::kTextLeft, OdDb::kTextCenter, OdDb::kTextRight};
  static const int rows[] = {OdDb::kTextTop, OdDb::kTextVertMid, OdDb::kTextBottom};
  horizontal = columns[a % 3], vertical = rows[a / 3];
}

OdDgElementId textStyleOf(OdDbEntity* entity, OdDgGraphicsElement* element, DgnExportContext* context) {
  OdDbObjectId styleId;
  if (OdDbTextPtr text = OdDbText::cast(entity); !text.isNull()) styleId = text->textStyle();
  else if (OdDbMTextPtr mtext = OdDbMText::cast(entity); !mtext.isNull()) styleId = mtext->textStyle();
  OdString name;
  if (styleId.isValid())
    if (OdDbSymbolTableRecordPtr style = OdDbSymbolTableRecord::cast(styleId.safeOpenObject().get()); !style.isNull())
      name = style->getName();
  OdDbDatabase* dwg = entity ? entity->database() : nullptr;
  if (!dwg || name.isEmpty()) return OdDgElementId();
  const OdDbObjectId record = openDwgTable(dwg->getTextStyleTableId())->getAt(name);
  const OdDgElementId dgnId = record.isNull() ? OdDgElementId() : context->dgnIdOf(record);
  if (!dgnId.isValid()) return OdDgElementId();
  OdDgTextStyleTableRecordPtr dgnStyle = odDgKindOf<OdDgTextStyleTableRecord>(dgnId.safeOpenObject().get());
  if (dgnStyle.isNull()) throw OdError_NotThatKindOfClass(dgnId.openObject()->isA(), OdDgTextStyleTableRecord::desc());
  if (auto text = odDgKindOf<OdDgText3d>(element); !text.isNull()) text->setTextStyleEntryId(dgnStyle->getEntryId());
  else if (auto node = odDgKindOf<OdDgTextNode3d>(element); !node.isNull()) node->setTextStyleEntryId(dgnStyle->getEntryId());
  else if (auto tag = odDgKindOf<OdDgTagElement>(element); !tag.isNull()) tag->setTextStyleEntryId(dgnStyle->getEntryId());
  return dgnId.database()->getElementId(dgnId.getHandle());
}

OdDbBlockTableRecordPtr ownerBlockOf(const OdDbEntity& entity) {
  OdDbDatabase* dwg = entity.database();
  if (!dwg || entity.ownerId().isNull() || entity.ownerId() == dwg->getModelSpaceId()) return OdDbBlockTableRecordPtr();
  return OdDbBlockTableRecord::cast(entity.ownerId().openObject().get());
}

OdGeVector3d blockOffsetOf(const OdDbEntity& entity) {
  OdDbBlockTableRecordPtr block = ownerBlockOf(entity);
  return block.isNull() ? OdGeVector3d() : block->origin().asVector();
}

double textLengthOf(const OdDbText& text, const OdGeQuaternion& rotation) {
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  direction.transformBy(matrixOf(rotation));
  const double length = direction.length();
  return length > 0.0 ? direction.dotProduct(text.alignmentPoint() - text.position()) / length : 0.0;
}

OdDgElementPtr OdDbTextExportPE::exportText(OdDbText* text, const OdDbEntity& placedBy, OdDgElement* owner,
                                            DgnExportContext* context) const {
  OdDgText3dPtr e = newDgnElement<OdDgText3d>(owner);
  appendToOwner(owner, e.get());
  applyStyleOf(text, e.get(), context);
  copySymbology(text, e.get(), context);

  // A design file has no %% codes: the characters they stand for go over (%%c the diameter sign).
  const OdString string = text->textString();
  e->setText(odgiShownText(string.c_str(), string.getLength()));
  e->setHeightMultiplier(context->scaleLength(text->height()));
  if (std::fabs(text->widthFactor()) > 1e-10)
    e->setLengthMultiplier(context->scaleLength(text->widthFactor() * text->height()));

  const int h = text->horizontalMode(), v = text->verticalMode();
  if (m_mtext) {
    int mh = 0, mv = 0;
    mtextModesOf(*m_mtext, mh, mv);
    setTextJustification(e.get(), mh, mv);
  } else {
    setTextJustification(e.get(), h, v);
  }
  e->setSlant(text->oblique());

  OdGeQuaternion q;
  if (rotationOf(*text, text->normal(), text->rotation(), q)) e->setRotation(q);
  const double d = textLengthOf(*text, q);
  if (h == OdDb::kTextCenter || h == OdDb::kTextMid) e->setTextLength(context->scaleLength(2.0 * d));
  else if (h == OdDb::kTextRight || h == OdDb::kTextAlign || h == OdDb::kTextFit) e->setTextLength(context->scaleLength(d));

  const OdGeVector3d offset = blockOffsetOf(placedBy);
  if (placedByPosition(h, v)) e->setOrigin(context->scalePoint3d(text->position() - offset));
  else e->setJustificationPoint(context->scalePoint3d(text->alignmentPoint() - offset));
  return OdDgElementPtr(e.get());
}

OdDgElementPtr OdDbTextExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbTextPtr text = OdDbText::cast(entity);
  if (text.isNull()) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbText::desc());
  return exportText(text.get(), *text, owner, context);
}

OdDgElementPtr OdDbMTextExportPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbMTextPtr mtext = OdDbMText::cast(entity);
  if (mtext.isNull()) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, OdDbMText::desc());
  m_mtext = mtext.get();

  // A leader's annotation goes into the leader's own cell; met in a model or definition it makes nothing.
  // While leaders have no conversion of their own (they fail as every unconverted object does), the text
  // is exported here, or it would be lost.
  const bool topLevel = !odDgKindOf<OdDgModel>(owner).isNull() || !odDgKindOf<OdDgSharedCellDefinition>(owner).isNull();
  if (topLevel)
    for (const OdDbObjectId& id : mtext->getPersistentReactors())
      if (OdDbObjectPtr reactor = id.openObject(); !reactor.isNull() && reactor->isKindOf(OdDbLeader::desc()) &&
                                                   leaderHasConversion(*reactor))
        return OdDgElementPtr();

  OdRxObjectPtrArray pieces;
  mtext->explode(pieces);
  if (pieces.isEmpty()) return OdDgElementPtr();
  // The pieces are in no block: they are placed by the multiline text's block.
  if (pieces.size() == 1 && !OdDbText::cast(pieces[0].get()).isNull()) {
    OdDgElementPtr e = exportText(OdDbText::cast(pieces[0].get()).get(), *mtext, owner, context);
    copySymbology(mtext.get(), OdDgGraphicsElement::cast(e.get()).get(), context);
    return e;
  }

  OdDgTextNode3dPtr node = newDgnElement<OdDgTextNode3d>(owner);
  appendToOwner(owner, node.get());
  applyStyleOf(mtext.get(), node.get(), context);
  copySymbology(mtext.get(), node.get(), context);
  OdGeQuaternion q;
  if (rotationOf(*mtext, mtext->normal(), mtext->rotation(), q)) node->setRotation(q);
  const double height = context->scaleLength(mtext->textHeight());
  node->setHeightMultiplier(height);
  node->setLengthMultiplier(height);
  int mh = 0, mv = 0;
  mtextModesOf(*mtext, mh, mv);
  setTextJustification(node.get(), mh, mv);
  node->setOrigin(context->scalePoint3d(mtext->location() - blockOffsetOf(*mtext)));
  const double h = std::fabs(node->getHeightMultiplier()), f = mtext->lineSpacingFactor();
  if (mtext->lineSpacingStyle() == OdDb::kAtLeast) {
    node->setLineSpacingType(3);
    node->setLineSpacing(f);
  } else if (mtext->lineSpacingStyle() == OdDb::kExactly) {
    node->setLineSpacingType(0);
    node->setLineSpacing(h * f * 5.0 / 3.0 - h);
  }
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbTextPtr text = OdDbText::cast(piece.get());
    if (text.isNull()) continue;
    OdDgElementPtr e = exportText(text.get(), *mtext, node.get(), context);
    copySymbology(mtext.get(), OdDgGraphicsElement::cast(e.get()).get(), context);
  }
  return OdDgElementPtr(node.get());
}

}  // namespace OV_DGN_EXPORT
