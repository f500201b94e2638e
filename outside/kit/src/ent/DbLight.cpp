// OdDbLight: the properties and their filing.
#include "DbLight.h"

#include <cmath>

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"

using namespace kitent;

namespace {
bool validType(OdInt16 type) { return type >= OdDbLight::kDistantLight && type <= OdDbLight::kWebLight; }
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool validFields(const OdDbLight::Fields& f) {
  return validType(f.type) && finite(f.position) && finite(f.target) && std::isfinite(f.intensity) &&
         std::isfinite(f.hotspot) && std::isfinite(f.falloff);
}
}  // namespace

OdDbLight::OdDbLight() = default;
OdDbLight::~OdDbLight() = default;

OdString OdDbLight::name() const { assertReadEnabled(); return m_fields.name; }
void OdDbLight::setName(const OdString& name) { assertWriteEnabled(); m_fields.name = name; }
OdDbLight::LightType OdDbLight::lightType() const { assertReadEnabled(); return static_cast<LightType>(m_fields.type); }
void OdDbLight::setLightType(LightType type) {
  if (!validType(static_cast<OdInt16>(type))) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.type = static_cast<OdInt16>(type);
}
bool OdDbLight::isOn() const { assertReadEnabled(); return m_fields.on; }
void OdDbLight::setOn(bool on) { assertWriteEnabled(); m_fields.on = on; }
OdGePoint3d OdDbLight::position() const { assertReadEnabled(); return m_fields.position; }
void OdDbLight::setPosition(const OdGePoint3d& p) {
  if (!finite(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.position = p;
}
OdGePoint3d OdDbLight::targetLocation() const { assertReadEnabled(); return m_fields.target; }
void OdDbLight::setTargetLocation(const OdGePoint3d& p) {
  if (!finite(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.target = p;
}
double OdDbLight::intensity() const { assertReadEnabled(); return m_fields.intensity; }
void OdDbLight::setIntensity(double value) {
  if (!std::isfinite(value)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.intensity = value;
}
double OdDbLight::hotspotAngle() const { assertReadEnabled(); return m_fields.hotspot; }
void OdDbLight::setHotspotAngle(double angle) {
  if (!std::isfinite(angle)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.hotspot = angle;
}
double OdDbLight::falloffAngle() const { assertReadEnabled(); return m_fields.falloff; }
void OdDbLight::setFalloffAngle(double angle) {
  if (!std::isfinite(angle)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.falloff = angle;
}
bool OdDbLight::castShadows() const { assertReadEnabled(); return m_fields.castShadows; }
void OdDbLight::setCastShadows(bool cast) { assertWriteEnabled(); m_fields.castShadows = cast; }

OdResult OdDbLight::subTransformBy(const OdGeMatrix3d& m) {
  m_fields.position.transformBy(m);
  m_fields.target.transformBy(m);
  return eOk;
}

bool OdDbLight::subWorldDraw(OdGiWorldDraw*) const { return true; }

// Fields: version 1; name, type, on, position, target, intensity, hotspot, falloff, shadows.
OdResult OdDbLight::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  Fields read;
  read.name = filer->rdString();
  read.type = filer->rdInt16();
  read.on = filer->rdBool();
  read.position = filer->rdPoint3d();
  read.target = filer->rdPoint3d();
  read.intensity = filer->rdDouble();
  read.hotspot = filer->rdDouble();
  read.falloff = filer->rdDouble();
  read.castShadows = filer->rdBool();
  if (!validFields(read)) return eInvalidInput;
  m_fields = read;
  return eOk;
}

void OdDbLight::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  const Fields& w = m_fields;
  filer->wrString(w.name);
  filer->wrInt16(w.type);
  filer->wrBool(w.on);
  filer->wrPoint3d(w.position);
  filer->wrPoint3d(w.target);
  filer->wrDouble(w.intensity);
  filer->wrDouble(w.hotspot);
  filer->wrDouble(w.falloff);
  filer->wrBool(w.castShadows);
}

// The standard groups: version 90, name 1, type 70, status 290, position 10, target 11, intensity 40,
// hotspot 50 and falloff 51 (degrees), cast shadows 293.
void OdDbLight::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbLight"));
  const Fields& w = m_fields;
  filer->wrInt32(90, 1);
  filer->wrString(1, w.name);
  filer->wrInt16(70, w.type);
  filer->wrBool(290, w.on);
  filer->wrPoint3d(10, w.position);
  filer->wrPoint3d(11, w.target);
  filer->wrDouble(40, w.intensity);
  filer->wrDouble(50, toDegrees(w.hotspot));
  filer->wrDouble(51, toDegrees(w.falloff));
  filer->wrBool(293, w.castShadows);
}

OdResult OdDbLight::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbLight"))) return eBadDxfSequence;
  Fields read;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 0) {
      filer->pushBackItem();
      break;
    }
    switch (code) {
      case 1: read.name = filer->rdString(); break;
      case 70: read.type = filer->rdInt16(); break;
      case 290: read.on = filer->rdBool(); break;
      case 10: filer->rdPoint3d(read.position); break;
      case 11: filer->rdPoint3d(read.target); break;
      case 40: read.intensity = filer->rdDouble(); break;
      case 50: read.hotspot = toRadians(filer->rdDouble()); break;
      case 51: read.falloff = toRadians(filer->rdDouble()); break;
      case 293: read.castShadows = filer->rdBool(); break;
      default: break;  // 90: the class version; the groups of settings this kit does not keep
    }
  }
  if (!validFields(read)) return eInvalidInput;
  m_fields = read;
  return eOk;
}
