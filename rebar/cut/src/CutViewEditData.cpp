// A view's settings into and out of the edit record the dialogs show, and the view's cut made again from
// its cut line mark or its formwork cut.
#include <cmath>

#include "CCutViewData.h"
#include "CutViewCreation.h"
#include "CutViewTexts.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DrawingHelpers.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "UnitsAndInputs.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

namespace {

// Carries settings between a cut view and the CCutViewData record. getCutViewEditData fills the
// record from the view's members, its title and label, its mark and its formwork.
// setCutViewEditData writes a record back: it rescales the images, then makes, updates or erases
// the title, scale label and element text, passes the record on to the mark and, unless only texts
// are edited, remakes the cut. controlVisibility works without the record and announces the view's
// cut plane and depth to its mark or, without one, to its formwork cut.
constexpr int kMarkKeyWord = 14;
// An absolute difference of scales: 50 and 50.000001 count as equal, so the images are not
// transformed for rounding alone.
constexpr double kScaleTolerance = 1e-5;

using RecordText = char16_t[CCutViewData::kTextLength];

// A field of the record as a string: up to its terminator, never past the field.
OdString fromRecord(const RecordText& text) {
  // The length is counted first because a completely filled field has no terminator to stop at.
  int n = 0;
  while (n < CCutViewData::kTextLength && text[n]) ++n;
  return OdString(text, n);
}

// Into a field of the record: at most 99 characters and the terminator.
void toRecord(RecordText& to, const OdChar* from) {
  int n = 0;
  // A null source ends the loop at once, and the field becomes an empty string.
  for (; from && from[n] && n < CCutViewData::kTextLength - 1; ++n) to[n] = from[n];
  to[n] = u'\0';
}

// The layer standard's user name of a layer under the key word; false when the standard does not answer.
bool keyWordUser(TZConcreteLayer& standard, const OdString& layer, int keyWord, RecordText& to) {
  // On either false return the target field stays untouched, so a caller can try a second key word
  // or keep the value already there.
  if (!standard.GetKeyWordUser) return false;
  char16_t user[512] = {};
  if (!standard.GetKeyWordUser(layer.c_str(), static_cast<uint16_t>(keyWord), user)) return false;
  // Ends the buffer whatever the call wrote, so toRecord finds a terminator; toRecord then
  // shortens the name to the field.
  user[511] = u'\0';
  toRecord(to, user);
  return true;
}

// The look every text of the view takes from the record.
struct TextLook {
  // A null style or layer leaves the text with the one it has, while height and width factor are
  // set in every case.
  OdDbObjectId style, layer;
  double height = 0.0, widthFactor = 1.0;
  void give(OdDbText* text) const {
    if (!style.isNull()) text->setTextStyle(style);
    text->setHeight(height);
    if (!layer.isNull()) text->setLayer(layer);
    text->setWidthFactor(widthFactor);
  }
};

// Adds a new text to model space; its id, null when it could not be added.
OdDbObjectId addToModel(OdDbText* text) {
  OdDbObjectId id;
  // A return of 0 means added. Any other result gives a null id, which the view then stores as
  // having no such text.
  if (AppendEntityToSpace(text, id, u"*Model_Space", 1) != 0) return OdDbObjectId();
  return id;
}

void eraseText(OdDbObjectId& id) {
  if (!id.isNull()) {
    OdDbObjectPtr text = id.openObject(OdDb::kForWrite);
    if (!text.isNull()) text->erase(true);
  }
  id = OdDbObjectId();
}

}  // namespace

// Does nothing without a record, and nothing while no edited record is registered, so the caller
// has to call SetEditedCutViewData first and keep it set throughout. The view must be open for
// write.
void YlRcCutView::setCutViewEditData(CCutViewData* data, bool textsOnly) {
  if (!data || !EditedCutViewData()) return;
  assertWriteEnabled();
  OdDbDatabase* db = database();
  // A view that is not in a drawing yet has no database of its own; the working one then supplies
  // the layer and text style.
  if (!db && oddbHostAppServices()) db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  // Becomes true only when a title already exists. A label or element text made below then takes
  // that title's colour; otherwise it keeps the colour it was created with.
  bool titleColourKnown = false;
  OdUInt16 titleColour = 256;
  double titleRotation = 0.0;

  // A scale of 0 or less is no scale; a view without one takes the record's as it stands.
  if (data->scale > 0.0) {
    // The second test keeps the division below from a zero scale. Going from 50 to 25 scales the
    // images by 0.5 about m_origin, so the view shrinks to half while its origin stays put.
    if (std::fabs(data->scale - m_scaleFactor) > kScaleTolerance && m_scaleFactor != 0.0) {
      const OdGeMatrix3d scaling = OdGeMatrix3d::scaling(data->scale / m_scaleFactor, m_origin);
      for (const OdDbObjectId& id : m_formworkCut2dIds) {
        PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
        if (image.openStatus() == eOk) image.object()->transformBy(scaling);
      }
    }
    m_scaleFactor = data->scale;
  }
  m_descFormat = static_cast<OdInt16>(data->descFormat);

  // The running position for new texts, starting at the upper left corner of the extents. It is
  // taken after the images are rescaled, so a new title fits the new size.
  OdGePoint3d at = OdGePoint3d::kOrigin;
  OdGeExtents3d box;
  if (getGeomExtents(box) == eOk) at.set(box.minPoint().x, box.maxPoint().y, 0.0);
  TextLook look;
  // Defaults for all three texts: the current layer and the standard style. The named style
  // replaces the latter only if it is found, and the title's layer, once known, also serves the
  // label and the element text.
  look.layer = db->getCLAYER();
  look.style = db->getTextStyleStandardId();
  OdDbObjectId named;
  if (FindTextStyleId(named, data->textStyle, db) == 0 && !named.isNull()) look.style = named;
  look.height = data->textHeight;
  look.widthFactor = data->textWidthFactor;

  // The title.
  OdDbTextPtr title;
  if (!m_titleTextId.isNull()) title = OdDbText::cast(m_titleTextId.openObject(OdDb::kForWrite));
  // When the name is switched off, the three description members keep their values, so
  // getCutViewEditData still offers them later.
  if (data->showName) {
    m_cutDescription = fromRecord(data->description);
    m_cutDescriptionName = fromRecord(data->descriptionName);
    m_cutDescriptionLayer = fromRecord(data->descriptionLayer);
    const OdDbObjectId layer = CutViewTitleLayer(m_cutDescriptionLayer.c_str());
    if (!layer.isNull()) look.layer = layer;
    OdString text;
    // Description "Section" and name "A" give "Section A"; with an empty description the blank in
    // front of the name remains.
    text.format(u"%s %s", m_cutDescription.c_str(), m_cutDescriptionName.c_str());
    const bool made = title.isNull();
    if (made) {
      title = OdDbText::createObject();
      title->setPosition(at);
      title->setRotation(0.0);
    } else {
      titleColourKnown = true;
      titleColour = title->colorIndex();
      titleRotation = title->rotation();
    }
    title->setTextString(text);
    look.give(title.get());
    // Measured from where the title really stands, so new texts line up below a title that was
    // moved. The look is given beforehand, so the step is worked out from the text in its new
    // size.
    at = title->position() + NextCutViewTextLine(title.get());
    if (made) m_titleTextId = addToModel(title.get());
  } else {
    if (!title.isNull()) title->erase(true);
    m_titleTextId = OdDbObjectId();
  }
  // Lets go of the title, which is open for write, before the next objects are opened.
  title.release();

  // The scale label under it.
  YlRcCutViewScalePtr label;
  if (!m_scaleLabelId.isNull()) label = YlRcCutViewScale::cast(m_scaleLabelId.openObject(OdDb::kForWrite));
  // The label depends on the title: switching the name off erases it even if showScale is set.
  if (data->showName && data->showScale) {
    const bool made = label.isNull();
    if (made) {
      // Attaching hands the new object to the smart pointer without counting a second reference.
      label = YlRcCutViewScalePtr(
          new YlRcCutViewScale(at, fromRecord(data->scaleText), m_scaleFactor, look.style, look.height, titleRotation),
          kOdRxObjAttach);
      if (titleColourKnown) label->setColorIndex(titleColour);
    }
    label->setTextString(fromRecord(data->scaleText));
    look.give(label.get());
    label->setScaleCutScale(m_scaleFactor);
    at = label->position() + NextCutViewTextLine(label.get());
    if (made) m_scaleLabelId = addToModel(label.get());
  } else {
    if (!label.isNull()) label->erase(true);
    m_scaleLabelId = OdDbObjectId();
  }
  label.release();

  // The element text, and its link.
  OdDbObjectId elementId;
  // Only the id of the linked text is wanted here, hence the null buffer of length 0.
  getDrawElement(nullptr, 0, elementId);
  OdDbTextPtr element;
  if (!elementId.isNull()) element = OdDbText::cast(elementId.openObject(OdDb::kForWrite));
  if (data->showName && data->showElement) {
    OdString text;
    text.format(u"%s %s", fromRecord(data->elementName).c_str(), fromRecord(data->elementCount).c_str());
    const bool made = element.isNull();
    if (made) {
      element = OdDbText::createObject();
      element->setPosition(at);
      element->setRotation(titleRotation);
      if (titleColourKnown) element->setColorIndex(titleColour);
    }
    element->setTextString(text);
    look.give(element.get());
    if (made) elementId = addToModel(element.get());
  } else {
    if (!element.isNull()) element->erase(true);
    elementId = OdDbObjectId();
  }
  element.release();
  // Comes before setDrawElement because a drawing accepts extended data only under a registered
  // application name.
  sds_regapp(u"YLRC_CUTVIEW_ELEM");
  const OdString elementName = fromRecord(data->elementName);
  setDrawElement(elementId.isNull() ? nullptr : elementName.c_str(), elementId);

  // Both members have to be set before labelOwnerMark, which compares the mark's text with
  // m_cutName and returns early for a view without a name.
  m_cutName = fromRecord(data->cutName);
  m_hasCutName = true;
  // A new name is the mark's label in the edit's step.
  labelOwnerMark();
  {
    // labelOwnerMark has closed its own pointer to the mark by now, and the braces close this one
    // before the cut is remade.
    PvReoDbObjectPointer<YlRcCutViewMark> mark(m_ownerMarkId, OdDb::kForWrite);
    if (mark.openStatus() == eOk) mark.object()->setCutViewEditData(data);
  }
  setProjectStyle(static_cast<Mobrel::TzDrawCutType>(data->barDrawType),
                  static_cast<Mobrel::TzDrawCutDiameter>(data->barDrawDiameter),
                  static_cast<Mobrel::TzDrawCutChoice>(data->barDrawChoice1),
                  static_cast<Mobrel::TzDrawCutChoice>(data->barDrawChoice2));
  // The record holds these two switches inverted: 0 in barDrawNotPerPar sets m_barDrawPerPar, and
  // 0 in barDrawSwitch sets m_projection. getCutViewEditData turns them back.
  m_barDrawPerPar = data->barDrawNotPerPar == 0;
  m_projection = data->barDrawSwitch == 0;
  // Runs last, when scale, name and drawing style are already stored in the view.
  if (!textsOnly) remakeCut();
}

// Fields whose source is empty or does not open mostly keep what the record held, so the caller
// should pass an initialised record.
void YlRcCutView::getCutViewEditData(CCutViewData* data) {
  if (!data) return;
  assertReadEnabled();
  data->scale = m_scaleFactor;
  data->descFormat = m_descFormat;
  data->barDrawNotPerPar = m_barDrawPerPar ? 0 : 1;

  // Whether a text is shown is read from its id alone, even if the entity does not open.
  data->showScale = !m_scaleLabelId.isNull();
  {
    PvReoDbObjectPointer<YlRcCutViewScale> label(m_scaleLabelId, OdDb::kForRead);
    if (label.openStatus() == eOk) toRecord(data->scaleText, label.object()->textString().c_str());
  }
  toRecord(data->cutName, m_hasCutName ? m_cutName.c_str() : u"");
  data->showName = !m_titleTextId.isNull();
  if (!m_cutDescription.isEmpty()) toRecord(data->description, m_cutDescription.c_str());
  if (!m_cutDescriptionName.isEmpty()) toRecord(data->descriptionName, m_cutDescriptionName.c_str());
  if (!m_cutDescriptionLayer.isEmpty()) toRecord(data->descriptionLayer, m_cutDescriptionLayer.c_str());

  TZConcreteLayer standard;
  {
    PvReoDbObjectPointer<OdDbText> title(m_titleTextId, OdDb::kForRead);
    if (title.openStatus() == eOk) {
      const OdDbText* text = title.object();
      // The title key word is asked first, then the general text key word. If neither answers, the
      // layer name copied from the view above stays.
      if (!keyWordUser(standard, text->layer(), kCutViewTitleKeyWord, data->descriptionLayer))
        keyWordUser(standard, text->layer(), kCutViewTextKeyWord, data->descriptionLayer);
      data->textHeight = text->height();
      data->textWidthFactor = text->widthFactor();
      OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(text->textStyle().openObject());
      if (!style.isNull() && !style->getName().isEmpty()) toRecord(data->textStyle, style->getName().c_str());
    }
  }
  {
    PvReoDbObjectPointer<YlRcCutViewMark> mark(m_ownerMarkId, OdDb::kForRead);
    if (mark.openStatus() == eOk) {
      const YlRcCutViewMark* m = mark.object();
      data->markVisible = m->getVisibility(&data->markVisible2, &data->markVisible3);
      data->markLineContinuous = m->isLineCont();
      toRecord(data->markLineType, m->getLineType());
      keyWordUser(standard, m->layer(), kMarkKeyWord, data->markLayer);
      data->markLineThickness = m->getLineThickness();
      data->markLineLength = m->getLineLength();
      data->markSymbol = m->getMarkSymbol();
      data->markSymbolLength = m->getSymbolLength();
      data->markTextAngle = m->getTextAngle();
      toRecord(data->markTextStyle, m->getTextStyle());
      data->markTextHeight = m->getTextHeight();
      data->markTextWidth = m->getTextWidth();
    }
  }
  data->barDrawSwitch = m_projection ? 0 : 1;
  // The order is fixed by position: type, diameter, first choice, second choice.
  data->barDrawType = m_drawStyle[0];
  data->barDrawDiameter = m_drawStyle[1];
  data->barDrawChoice1 = m_drawStyle[2];
  data->barDrawChoice2 = m_drawStyle[3];

  data->showElement = false;
  // Emptied first, so the name is an empty string if getDrawElement writes nothing.
  data->elementName[0] = u'\0';
  OdDbObjectId elementText;
  data->showElement = getDrawElement(data->elementName, CCutViewData::kTextLength, elementText) == 0;
  // Stays 0 when the formwork does not open, and is still written to the record as text.
  double count = 0.0;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForRead);
    if (formwork.openStatus() == eOk) count = formwork.object()->count();
  }
  char16_t number[64] = {};
  UnitsAndInputs().rozmerProNacteniC(&count, number, -4, -1);
  number[63] = u'\0';
  toRecord(data->elementCount, number);
}

// A mark passed in is used as it is and must be open for write; with null the view opens its own.
void YlRcCutView::controlVisibility(YlRcCutViewMark* mark) {
  OdGePlane plane = m_cutPlane;
  OdGeVector3d depth = m_depthView;
  OdArray<void*> list;
  // The list holds the addresses of the two locals, so changes made to them below reach the
  // receiver. The pointers are valid only until this method returns.
  list.append(&plane);
  list.append(&depth);
  if (!m_ownerMarkId.isNull()) {
    YlRcCutViewMarkPtr opened;
    if (!mark) {
      opened = YlRcCutViewMark::cast(m_ownerMarkId.openObject(OdDb::kForWrite));
      if (opened.isNull()) return;
      mark = opened.get();
    }
    OdGeMatrix3d m;
    {
      PvReoDbObjectPointer<YlRcCutView> owner(mark->getMarkOwnerId(), OdDb::kForRead);
      if (owner.openStatus() == eOk) owner.object()->makeCutMatrix(owner.object()->getFormworkCutId(), m, false);
    }
    // makeCutMatrix leads from the element to the owner view, so its inverse takes the mark's line
    // points from the sheet back to the element. If the owner does not open, the matrix stays the
    // identity.
    m.invert();
    OdGePoint3d first, second;
    mark->getLinePoints(first, second);
    first.transformBy(m);
    depth.transformBy(m);
    // A depth of no length has no direction, so the plane then keeps its present normal.
    plane.set(first, depth.isZeroLength() ? plane.normal() : depth.normal());
    notifyChange(mark, &list);
    return;
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return;
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  cut.object()->getCoordSystem(o, x, y, z);
  plane.set(o, plane.normal());
  // The plane now passes through the formwork cut's origin with its old normal. Passing true keeps
  // the order of the view's formwork cuts, so no new reference cut is chosen.
  setCut(OdGePlane(plane), OdGeVector3d(depth), true);
  notifyChange(cut.object(), &list);
}
