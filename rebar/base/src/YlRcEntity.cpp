// The second-level bases: their level headers and the graphic-properties block of YlShEntity.
#include "YlRcEntity.h"

#include <new>

#include "DbFile.h"

ODRX_NO_CONS_DEFINE_MEMBERS(YlRcEntity, YlTzEntity)
ODRX_NO_CONS_DEFINE_MEMBERS(YlShEntity, YlTzEntity)
ODRX_NO_CONS_DEFINE_MEMBERS(YlRcObject, YlTzObject)
ODRX_NO_CONS_DEFINE_MEMBERS(YlShObject, YlTzObject)
ODRX_NO_CONS_DEFINE_MEMBERS(YlShTableBody, YlShObject)

namespace {
constexpr OdInt32 kLevelVersion = 1;
constexpr OdUInt32 kMaxTableBodyVersion = 2;
constexpr OdInt32 kGraphicBlockVersion = 2;

// The level header each second-level base files after its parent's fields: the marker and a version.
void writeLevel(OdDbDwgFiler* filer, OdInt32 version) {
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(version);
}

// Reads it once the parent has read; the marker is not checked, the version is kept where asked.
OdResult readLevel(OdResult parent, OdDbDwgFiler* filer, OdInt32* version = nullptr) {
  if (parent != eOk) return parent;
  filer->rdInt32();
  const OdInt32 read = filer->rdInt32();
  if (version) *version = read;
  return eOk;
}
}  // namespace

// ---- YlRcEntity

YlRcEntity::YlRcEntity() = default;
YlRcEntity::~YlRcEntity() = default;

void YlRcEntity::getFormworkId(OdDbObjectId& id) const { id = OdDbObjectId(); }
void YlRcEntity::getCutViewId(OdArray<OdDbObjectId>&) const {}

void YlRcEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlTzEntity::dwgOutFields(filer);
  writeLevel(filer, kLevelVersion);
}

OdResult YlRcEntity::dwgInFields(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled(true, true);
  return readLevel(YlTzEntity::dwgInFields(filer), filer);
}

void YlRcEntity::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlTzEntity::dxfOutFields(filer);
}

OdResult YlRcEntity::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlTzEntity::dxfInFields(filer);
}

void* YlRcEntity::operator new(size_t size) { return ::operator new(size); }
void* YlRcEntity::operator new(size_t, void* place) noexcept { return place; }
void* YlRcEntity::operator new[](size_t size) { return ::operator new(size); }
void* YlRcEntity::operator new[](size_t, void* place) noexcept { return place; }
void YlRcEntity::operator delete(void* pointer) noexcept { ::operator delete(pointer); }
void YlRcEntity::operator delete(void*, void*) noexcept {}
void YlRcEntity::operator delete[](void* pointer) noexcept { ::operator delete(pointer); }
void YlRcEntity::operator delete[](void*, void*) noexcept {}

// ---- YlShEntity

YlShEntity::YlShEntity() = default;
YlShEntity::~YlShEntity() = default;

void YlShEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlTzEntity::dwgOutFields(filer);
  writeLevel(filer, m_version);
}

OdResult YlShEntity::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  return readLevel(YlTzEntity::dwgInFields(filer), filer, &m_version);
}

void YlShEntity::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlTzEntity::dxfOutFields(filer);
}

OdResult YlShEntity::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlTzEntity::dxfInFields(filer);
}

void YlShEntity::grDwgOutFields(OdDbDwgFiler* filer) const {
  // Always the newest block, whatever version was last read.
  filer->wrInt32(kGraphicBlockVersion);
  filer->wrSoftPointerId(m_linetype);
  filer->wrDouble(m_linetypeScale);
  filer->wrInt16(static_cast<OdInt16>(m_lineWeight));
  filer->wrInt16(static_cast<OdInt16>(m_colorIndex));
  filer->wrSoftPointerId(m_layer);
}

OdResult YlShEntity::grDwgInFields(OdDbDwgFiler* filer) {
  const OdInt32 version = filer->rdInt32();
  const OdDbObjectId linetype = filer->rdSoftPointerId();
  const double linetypeScale = filer->rdDouble();
  const OdInt16 lineWeight = filer->rdInt16();
  const OdInt16 colorIndex = filer->rdInt16();
  // A weight with no enumerator in its range could not become a LineWeight: the block is damaged.
  if (lineWeight < OdDb::kLnWtByLwDefault || lineWeight > OdDb::kLnWt211) return eDwgObjectImproperlyRead;
  m_version = version;
  m_linetype = linetype;
  m_linetypeScale = linetypeScale;
  m_lineWeight = static_cast<OdDb::LineWeight>(lineWeight);
  m_colorIndex = static_cast<OdUInt16>(colorIndex);
  if (m_linetype.isValid()) {
    setLinetype(m_linetype, true);
    setLinetypeScale(m_linetypeScale, true);
    setLineWeight(m_lineWeight, true);
    setColorIndex(m_colorIndex, true);
  }
  if (static_cast<OdUInt32>(m_version) > 1) {
    m_layer = filer->rdSoftPointerId();
    if (m_layer.isValid()) setLayer(m_layer, true);
  }
  return eOk;
}

void YlShEntity::setParamsFrom(const OdDbEntity* source) {
  if (!source) return;
  m_layer = source->layerId();
  m_linetype = source->linetypeId();
  m_linetypeScale = source->linetypeScale();
  m_lineWeight = source->lineWeight();
  m_colorIndex = source->colorIndex();
}

// The entity's own property goes first (it may refuse the value); the stored copy follows what it took.
void YlShEntity::setColor(const OdCmColor& color, bool doSubents) {
  YlTzEntity::setColor(color, doSubents);
  m_colorIndex = colorIndex();
}

void YlShEntity::setColorIndex(OdUInt16 colorIndex, bool doSubents) {
  YlTzEntity::setColorIndex(colorIndex, doSubents);
  m_colorIndex = this->colorIndex();
}

void YlShEntity::setLayer(const OdDbObjectId& layerId, bool doSubents) {
  YlTzEntity::setLayer(layerId, doSubents);
  m_layer = this->layerId();
}

void YlShEntity::setLayer(const OdString& layerName, bool doSubents) {
  YlTzEntity::setLayer(layerName, doSubents);
  m_layer = layerId();
}

void YlShEntity::setLinetype(const OdDbObjectId& linetypeId, bool doSubents) {
  YlTzEntity::setLinetype(linetypeId, doSubents);
  m_linetype = this->linetypeId();
}

void YlShEntity::setLinetype(const OdString& linetypeName, bool doSubents) {
  YlTzEntity::setLinetype(linetypeName, doSubents);
  m_linetype = linetypeId();
}

void YlShEntity::setLinetypeScale(double scale, bool doSubents) {
  YlTzEntity::setLinetypeScale(scale, doSubents);
  m_linetypeScale = linetypeScale();
}

void YlShEntity::setLineWeight(OdDb::LineWeight lineWeight, bool doSubents) {
  YlTzEntity::setLineWeight(lineWeight, doSubents);
  m_lineWeight = this->lineWeight();
}

// ---- YlRcObject

YlRcObject::YlRcObject() = default;
YlRcObject::~YlRcObject() = default;

void YlRcObject::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlTzObject::dwgOutFields(filer);
  writeLevel(filer, kLevelVersion);
}

OdResult YlRcObject::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  return readLevel(YlTzObject::dwgInFields(filer), filer);
}

void YlRcObject::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlTzObject::dxfOutFields(filer);
}

OdResult YlRcObject::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlTzObject::dxfInFields(filer);
}

// ---- YlShObject

YlShObject::YlShObject() = default;
YlShObject::~YlShObject() = default;

void YlShObject::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlTzObject::dwgOutFields(filer);
  writeLevel(filer, kLevelVersion);
}

OdResult YlShObject::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  return readLevel(YlTzObject::dwgInFields(filer), filer);
}

// The parent asserts the access itself.
void YlShObject::dxfOutFields(OdDbDxfFiler* filer) const { YlTzObject::dxfOutFields(filer); }
OdResult YlShObject::dxfInFields(OdDbDxfFiler* filer) { return YlTzObject::dxfInFields(filer); }

// ---- YlShTableBody

YlShTableBody::YlShTableBody() = default;
YlShTableBody::~YlShTableBody() = default;

void YlShTableBody::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShObject::dwgOutFields(filer);
  writeLevel(filer, m_version);
  filer->wrInt32(m_value);
}

OdResult YlShTableBody::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  const OdResult res = readLevel(YlShObject::dwgInFields(filer), filer, &m_version);
  if (res != eOk) return res;
  if (static_cast<OdUInt32>(m_version) > kMaxTableBodyVersion) return eMakeMeProxy;
  m_value = filer->rdInt32();
  return eOk;
}

void YlShTableBody::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlShObject::dxfOutFields(filer);
}

OdResult YlShTableBody::dxfInFields(OdDbDxfFiler* filer) { return YlShObject::dxfInFields(filer); }
