#include "ExplodeTraits.h"
#include "YlRcCutViewScale.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "DbDatabase.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbTextStyleTableRecord.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OvGe.h"
#include "BarCutEditing.h"
#include "UnitsAndInputs.h"
#include "YlRcDraw.h"

// Proxy flags 125: erase, colour, layer, linetype, linetype scale and visibility may change on a proxy.
ODRX_DXF_DEFINE_MEMBERS(YlRcCutViewScale, OdDbText, DBOBJECT_CONSTR, 31, 0, 125, u"YLRCCUTVIEWSCALE",
                        u"YlRcCutViewScale | Description: MOBREL+ RC")
namespace {
constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kScaleVersion = 0;

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

std::string narrow(const OdString& text) {
  std::string out;
  for (int i = 0; i < text.getLength(); ++i) {
    const char16_t c = text.c_str()[i];
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}
}  // namespace

YlRcCutViewScale::YlRcCutViewScale() { makeTextStyle(); }

YlRcCutViewScale::YlRcCutViewScale(const OdGePoint3d& position, const OdString& text, double viewScale,
                                   const OdDbObjectId& textStyleId, double height, double rotation) {
  setPosition(position);
  setTextString(text);
  setTextStyle(textStyleId);
  setHeight(height);
  setRotation(rotation);
  makeTextStyle();
  m_viewScale = viewScale;
}

YlRcCutViewScale::~YlRcCutViewScale() = default;

double YlRcCutViewScale::getScaleCutScale() const {
  assertReadEnabled();
  return m_viewScale;
}

void YlRcCutViewScale::setScaleCutScale(double viewScale) {
  assertWriteEnabled();
  m_viewScale = viewScale;
}

double YlRcCutViewScale::drawingScale() { return UnitsAndInputs().getScale(); }

OdString YlRcCutViewScale::labelText(const OdString& prefix, double drawingScale, double viewScale) {
  // Without a scale of its own the view has no ratio to show.
  if (!(viewScale > 0.0) || !std::isfinite(drawingScale)) return prefix;
  // Two decimals, rounded in floating point: a large ratio does not overflow an integer.
  const double r = std::floor(drawingScale / viewScale * 100.0 + 0.5) / 100.0;
  if (!std::isfinite(r)) return prefix;
  const std::string head = narrow(prefix);
  char text[512];
  std::snprintf(text, sizeof text, "%s 1:%.2f", head.c_str(), r);
  const size_t n = std::strlen(text);
  if (n >= 2 && text[n - 2] == '0' && text[n - 1] == '0')
    std::snprintf(text, sizeof text, "%s 1:%.0f", head.c_str(), r);
  else if (n >= 1 && text[n - 1] == '0')
    std::snprintf(text, sizeof text, "%s 1:%.1f", head.c_str(), r);
  // The prefix keeps its own characters; only the number is formatted.
  OdString label = prefix;
  label += OdString(text + head.size());
  return label;
}

void YlRcCutViewScale::makeTextStyle() const {
  m_textStyleId = textStyle();
  OdDbDatabase* db = workingDatabase();
  if (!m_textStyleId.isNull())
    giFromDbTextStyle(m_textStyleId, m_style);
  else if (db)
    giFromDbTextStyle(db->getTextStyleStandardId(), m_style);
  if (db) m_style.loadStyleRec(db);
  m_style.setTextSize(height());
  m_style.setXScale(widthFactor());
}

void YlRcCutViewScale::makeDraw(YlRcDraw* draw) const {
  const OdString label = labelText(textString(), drawingScale(), m_viewScale);
  makeTextStyle();
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  direction.rotateBy(rotation(), normal());
  draw->text(position(), normal(), direction, label, -1, false, &m_style, m_textStyleId);
}

bool YlRcCutViewScale::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  YlRcDraw draw(worldDraw);
  makeDraw(&draw);
  return false;
}

void YlRcCutViewScale::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  YlRcDraw draw(viewportDraw);
  makeDraw(&draw);
}

void YlRcCutViewScale::saveAs(OdGiWorldDraw* worldDraw, int) const {
  YlRcDraw draw(worldDraw);
  makeDraw(&draw);
}

OdResult YlRcCutViewScale::subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d& offset) {
  transformBy(OdGeMatrix3d::translation(offset));
  return eOk;
}

OdResult YlRcCutViewScale::subTransformBy(const OdGeMatrix3d& xform) {
  OdDbDatabase* db = database();
  if (!(xform.det() < 0.0) || !db || db->getMIRRTEXT() || BarCutEditing::RunningCommand() != u"MIRROR")
    return OdDbText::subTransformBy(xform);
  // The box of the label as drawn (the prefix and the ratio), mirrored: mirrored once more across it, about
  // its middle, the label is a turned copy of itself that fills that box. Across the reading direction when
  // it then reads left to right, else across its height (a label mirrored about a line along it).
  OdDbTextPtr drawn = OdDbText::createObject();
  drawn->setTextString(labelText(textString(), drawingScale(), m_viewScale));
  drawn->setNormal(normal());
  drawn->setRotation(rotation());
  drawn->setPosition(position());
  drawn->setHeight(height());
  drawn->setWidthFactor(widthFactor());
  drawn->setOblique(oblique());
  OdGePoint3dArray box;
  drawn->getBoundingPoints(box);
  if (box.size() < 4) return OdDbText::subTransformBy(xform);
  const OdGePoint3d middle = box[0] + (box[3] - box[0]) * 0.5;
  OdGeVector3d along = box[1] - box[0];
  if (along.isZeroLength()) return OdDbText::subTransformBy(xform);  // nothing drawn to read
  OdGeVector3d up = normal().crossProduct(along);
  along = xform * along;
  up = xform * up;
  const OdGeVector3d mirroredNormal = along.crossProduct(up);
  if (up.isZeroLength() || mirroredNormal.isZeroLength()) return OdDbText::subTransformBy(xform);
  const OdGeVector3d across = OvGeTexts::readsLeftToRight(-along, -mirroredNormal) ? along : up;
  const OdGeMatrix3d turned = OdGeMatrix3d::mirroring(OdGePlane(xform * middle, across.normal())) * xform;
  return OdDbText::subTransformBy(turned);
}

OdResult YlRcCutViewScale::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  YlRcDraw draw(&entitySet);
  TakeEntityTraits(draw.subEntityTraits(), *this);
  makeDraw(&draw);
  return eOk;
}

OdDbObjectPtr YlRcCutViewScale::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  return OdDbText::subDeepClone(idMap, owner, isPrimary);
}

void YlRcCutViewScale::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbText::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(m_version);
  filer->wrDouble(m_viewScale);
}

OdResult YlRcCutViewScale::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = OdDbText::dwgInFields(filer);
  if (res != eOk) return res;
  // A record that ends early stops the filer: the label stays as it was.
  try {
    filer->rdInt32();  // level marker
    const OdInt32 version = filer->rdInt32();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    if (version > kScaleVersion) return eMakeMeProxy;
    const double viewScale = filer->rdDouble();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    m_version = version;
    m_viewScale = viewScale;
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
  return eOk;
}

namespace {
// The label's own DXF part after its subclass marker; writer and reader go through this one list.
struct ScaleDxfFields {
  static constexpr int kViewScale = 40;
  // Unknown (a file written before the label filed its scale): the label shows its prefix alone.
  double viewScale = 0.0;

  void write(OdDbDxfFiler* filer) const { filer->wrDouble(kViewScale, viewScale); }

  void read(OdDbDxfFiler* filer) {
    while (!filer->atEndOfObject()) {
      const int code = filer->nextItem();
      if (code < 0) break;
      if (code == kViewScale) viewScale = filer->rdDouble();
    }
  }
};
const OdString kScaleSubclass(u"YlRcCutViewScale");
}  // namespace

OdResult YlRcCutViewScale::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult res = OdDbText::dxfInFields(filer);
  if (res != eOk) return res;
  ScaleDxfFields fields;
  if (filer->atSubclassData(kScaleSubclass)) {
    try {
      fields.read(filer);
    } catch (const OdError& e) {
      return e.code() != eOk ? e.code() : eBadDxfSequence;
    }
  }
  m_viewScale = fields.viewScale;
  return eOk;
}

void YlRcCutViewScale::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbText::dxfOutFields(filer);
  filer->wrSubclassMarker(kScaleSubclass);
  ScaleDxfFields fields;
  fields.viewScale = m_viewScale;
  fields.write(filer);
}
