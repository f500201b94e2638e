#include "YlRcCutViewMark.h"

#include "DbFile.h"
#include "DbFiler.h"
#include "OdError.h"

// Proxy flags 125: erase, colour, layer, linetype, linetype scale and visibility may change on a proxy.
ODRX_DXF_DEFINE_MEMBERS(YlRcCutViewMark, YlRcEntity, DBOBJECT_CONSTR, 31, 2, 125, u"YLRCCUTVIEWMARK",
                        u"YlRcCutViewMark | Description: MOBREL+ RC")

namespace {
constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kMarkVersion = 2;

// A text read from a file into a fixed buffer: a longer one is cut at the buffer's end.
void copyText(const OdString& text, char16_t (&buffer)[YlRcCutViewMark::kTextCapacity]) {
  const int length = text.getLength() < YlRcCutViewMark::kTextCapacity ? text.getLength()
                                                                        : YlRcCutViewMark::kTextCapacity - 1;
  const OdChar* source = text.c_str();
  for (int i = 0; i < length; ++i) buffer[i] = source[i];
  buffer[length] = 0;
}
}  // namespace

YlRcCutViewMark::YlRcCutViewMark() = default;

OdDbObjectId YlRcCutViewMark::getMarkCutId() const {
  assertReadEnabled();
  return m_filed.cutId;
}

void YlRcCutViewMark::setMarkCutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_filed.cutId = id;
}

void YlRcCutViewMark::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  const Filed& f = m_filed;
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kMarkVersion);
  filer->wrSoftPointerId(f.ownerId);
  filer->wrSoftPointerId(f.cutId);
  filer->wrBool(f.visible);
  filer->wrPoint3d(f.linePoints[0]);
  filer->wrPoint3d(f.linePoints[1]);
  filer->wrPoint3d(f.textPositions[0]);
  filer->wrPoint3d(f.textPositions[1]);
  filer->wrDouble(f.lineThickness);
  filer->wrDouble(f.lineLength);
  filer->wrString(OdString(f.lineType));
  filer->wrVector3d(f.lineDirection);
  filer->wrHardPointerId(f.lineTypeId);
  filer->wrBool(f.lineContinuous);
  filer->wrInt16(f.markSymbol);
  filer->wrDouble(f.symbolLength);
  filer->wrBool(f.symbolVisible);
  filer->wrString(OdString(f.text));
  filer->wrString(OdString(f.textStyle));
  filer->wrVector3d(f.textDirection);
  filer->wrDouble(f.textHeight);
  filer->wrDouble(f.textWidth);
  filer->wrInt16(f.textAngle);
  filer->wrBool(f.textVisible);
  filer->wrVector3d(f.depth);
  filer->wrDouble(f.linetypeScale);
}

OdResult YlRcCutViewMark::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Read whole into a copy: a record that ends early leaves the mark as it was.
  Filed f = m_filed;
  try {
    filer->rdInt32();  // level marker
    f.version = filer->rdInt32();
    if (static_cast<OdUInt32>(f.version) > static_cast<OdUInt32>(kMarkVersion)) return eMakeMeProxy;
    f.ownerId = filer->rdSoftPointerId();
    f.cutId = filer->rdSoftPointerId();
    f.visible = filer->rdBool();
    f.linePoints[0] = filer->rdPoint3d();
    f.linePoints[1] = filer->rdPoint3d();
    f.textPositions[0] = filer->rdPoint3d();
    f.textPositions[1] = filer->rdPoint3d();
    f.lineThickness = filer->rdDouble();
    f.lineLength = filer->rdDouble();
    copyText(filer->rdString(), f.lineType);
    f.lineDirection = filer->rdVector3d();
    f.lineTypeId = filer->rdHardPointerId();
    f.lineContinuous = filer->rdBool();
    f.markSymbol = filer->rdInt16();
    f.symbolLength = filer->rdDouble();
    f.symbolVisible = filer->rdBool();
    copyText(filer->rdString(), f.text);
    copyText(filer->rdString(), f.textStyle);
    f.textDirection = filer->rdVector3d();
    f.textHeight = filer->rdDouble();
    f.textWidth = filer->rdDouble();
    f.textAngle = filer->rdInt16();
    f.textVisible = filer->rdBool();
    f.depth = filer->rdVector3d();
    f.linetypeScale = filer->rdDouble();
  } catch (const OdError&) {
    return eDwgObjectImproperlyRead;
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_filed = f;
  return eOk;
}

OdResult YlRcCutViewMark::dxfInFields(OdDbDxfFiler*) { return eOk; }
void YlRcCutViewMark::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
