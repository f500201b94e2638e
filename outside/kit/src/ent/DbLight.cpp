// OdDbLight: the properties and their filing.
#include "DbLight.h"

#include <cmath>

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"

using namespace kitent;

namespace {
// The range tests here and below take the enumerators between the first and last as contiguous.
// They are applied to raw integers, so a filed number can be refused before a getter casts it to
// the enumeration.
bool validType(OdInt16 type) { return type >= OdDbLight::kDistantLight && type <= OdDbLight::kWebLight; }
// std::isfinite is false for NaN as well as for both infinities, so one test per coordinate covers
// all three.
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool validMethod(int m) { return m >= OdDbLight::kPeakIntensity && m <= OdDbLight::kIlluminance; }
// Presets run from 0 to 13 inclusive; 14 and -1 are refused.
bool validPreset(int p) { return p >= 0 && p <= 13; }
bool validShape(int s) { return s >= OdGiShadowParameters2::kLinear && s <= OdGiShadowParameters2::kSphere; }
bool validAttenuation(int t) { return t >= OdGiLightAttenuation::kNone && t <= OdGiLightAttenuation::kInverseSquare; }
bool finiteVector(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The single gate for both readers: they fill a separate Fields and store it in the light only if
// this returns true. A new number or enumeration in Fields should be tested here as well as in its
// setter.
bool validFields(const OdDbLight::Fields& f) {
  const OdGiShadowParameters2& s = f.shadow;
  const OdGiLightAttenuation& a = f.attenuation;
  return validType(f.type) && finite(f.position) && finite(f.target) && std::isfinite(f.intensity) &&
         std::isfinite(f.hotspot) && std::isfinite(f.falloff) && std::isfinite(f.physicalIntensity) &&
         validMethod(f.intensityMethod) && std::isfinite(f.illuminanceDistance) && validPreset(f.lampPreset) &&
         std::isfinite(f.lampTemp) && validShape(s.extendedLightShape()) && std::isfinite(s.extendedLightLength()) &&
         std::isfinite(s.extendedLightWidth()) && std::isfinite(s.extendedLightRadius()) &&
         validAttenuation(a.attenuationType()) && std::isfinite(a.startLimit()) && std::isfinite(a.endLimit()) &&
         finiteVector(f.webRotation);
}
// The throwing form for setters. It is called before assertWriteEnabled, so a refused value leaves
// the light unmodified.
void requireFinite(double v) {
  if (!std::isfinite(v)) throw OdError(eInvalidInput);
}
}  // namespace

OdDbLight::OdDbLight() = default;
OdDbLight::~OdDbLight() = default;

OdString OdDbLight::name() const { assertReadEnabled(); return m_fields.name; }
void OdDbLight::setName(const OdString& name) { assertWriteEnabled(); m_fields.name = name; }
// The cast relies on m_fields.type having passed validType, which the setter and both readers see
// to before they store it.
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
  // Zero is accepted, a negative value is not. The finite test is needed too, because NaN < 0.0 is
  // false and would slip past the comparison.
  if (!std::isfinite(value) || value < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.intensity = value;
}
double OdDbLight::hotspotAngle() const { assertReadEnabled(); return m_fields.hotspot; }
// Angles are held in radians; the DXF methods convert them to and from degrees, while the DWG
// methods file them as they are.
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
// Both angles are checked before either is stored, so a bad falloff cannot leave a new hotspot
// paired with the old falloff.
void OdDbLight::setHotspotAndFalloff(double hotspot, double falloff) {
  requireFinite(hotspot);
  requireFinite(falloff);
  assertWriteEnabled();
  m_fields.hotspot = hotspot;
  m_fields.falloff = falloff;
}
bool OdDbLight::castShadows() const { assertReadEnabled(); return m_fields.shadow.shadowsOn(); }
void OdDbLight::setCastShadows(bool cast) { assertWriteEnabled(); m_fields.shadow.setShadowsOn(cast); }

double OdDbLight::physicalIntensity() const { assertReadEnabled(); return m_fields.physicalIntensity; }
void OdDbLight::setPhysicalIntensity(double value) {
  requireFinite(value);
  assertWriteEnabled();
  m_fields.physicalIntensity = value;
}
OdDbLight::PhysicalIntensityMethod OdDbLight::physicalIntensityMethod() const {
  assertReadEnabled();
  return static_cast<PhysicalIntensityMethod>(m_fields.intensityMethod);
}
void OdDbLight::setPhysicalIntensityMethod(PhysicalIntensityMethod method) {
  // The argument may be an integer cast to the enumeration, so its range is tested although its
  // type looks right.
  if (!validMethod(method)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.intensityMethod = static_cast<OdInt16>(method);
}
double OdDbLight::illuminanceDistance() const { assertReadEnabled(); return m_fields.illuminanceDistance; }
void OdDbLight::setIlluminanceDistance(double distance) {
  requireFinite(distance);
  assertWriteEnabled();
  m_fields.illuminanceDistance = distance;
}
int OdDbLight::lampColorPreset() const { assertReadEnabled(); return m_fields.lampPreset; }
void OdDbLight::setLampColorPreset(int preset) {
  if (!validPreset(preset)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.lampPreset = static_cast<OdInt16>(preset);
}
double OdDbLight::lampColorTemp() const { assertReadEnabled(); return m_fields.lampTemp; }
void OdDbLight::setLampColorTemp(double kelvin) {
  requireFinite(kelvin);
  assertWriteEnabled();
  m_fields.lampTemp = kelvin;
}

OdGiShadowParameters2 OdDbLight::shadowParameters() const { assertReadEnabled(); return m_fields.shadow; }
void OdDbLight::setShadowParameters(const OdGiShadowParameters& params) {
  assertWriteEnabled();
  // Assigning through the base reference replaces only the base part. The members that
  // OdGiShadowParameters2 adds keep their present values; the overload below replaces them too.
  static_cast<OdGiShadowParameters&>(m_fields.shadow) = params;
}
void OdDbLight::setShadowParameters(const OdGiShadowParameters2& params) {
  // The shape and its three sizes are checked here because validFields makes the same demands on
  // reading: a light stored with a NaN length could be written but not read back.
  if (!validShape(params.extendedLightShape())) throw OdError(eInvalidInput);
  requireFinite(params.extendedLightLength());
  requireFinite(params.extendedLightWidth());
  requireFinite(params.extendedLightRadius());
  assertWriteEnabled();
  m_fields.shadow = params;
}
OdGiLightAttenuation OdDbLight::lightAttenuation() const { assertReadEnabled(); return m_fields.attenuation; }
void OdDbLight::setLightAttenuation(const OdGiLightAttenuation& a) {
  // The type and both limits are checked first and the whole object is then stored at once, so the
  // light never holds a mix of old and new attenuation.
  if (!validAttenuation(a.attenuationType())) throw OdError(eInvalidInput);
  requireFinite(a.startLimit());
  requireFinite(a.endLimit());
  assertWriteEnabled();
  m_fields.attenuation = a;
}
OdCmColor OdDbLight::lightColor() const { assertReadEnabled(); return m_fields.color; }
void OdDbLight::setLightColor(const OdCmColor& color) { assertWriteEnabled(); m_fields.color = color; }
OdString OdDbLight::webFile() const { assertReadEnabled(); return m_fields.webFile; }
void OdDbLight::setWebFile(const OdString& path) { assertWriteEnabled(); m_fields.webFile = path; }
OdGeVector3d OdDbLight::webRotation() const { assertReadEnabled(); return m_fields.webRotation; }
void OdDbLight::setWebRotation(const OdGeVector3d& rotation) {
  if (!finiteVector(rotation)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_fields.webRotation = rotation;
}

// Moves the two points and nothing else: the angles, the attenuation limits and the web rotation
// keep their values under any matrix, scaling included. It has no failing case.
OdResult OdDbLight::subTransformBy(const OdGeMatrix3d& m) {
  m_fields.position.transformBy(m);
  m_fields.target.transformBy(m);
  return eOk;
}

// A light has no geometry of its own to draw. Returning true says that the drawing is complete, so
// no separate pass for each viewport is asked for.
bool OdDbLight::subWorldDraw(OdGiWorldDraw*) const { return true; }

// Fields, version 1: name, type, on, position, target, intensity, hotspot, falloff, shadows on.
// Version 2 adds: photometric intensity, method, illuminance distance, lamp preset and temperature; shadow
// type, map size, softness, samples, shape visible, shape, length, width, radius; attenuation type, use
// limits, start and end limit; the colour (packed, then its name and book); web file and rotation.
namespace {
// Reads the fields that both versions begin with. Each read is a statement of its own because the
// data carries no tags and the order of the calls is the format.
void readVersion1(OdDbDwgFiler* filer, OdDbLight::Fields& f) {
  f.name = filer->rdString();
  f.type = filer->rdInt16();
  f.on = filer->rdBool();
  f.position = filer->rdPoint3d();
  f.target = filer->rdPoint3d();
  f.intensity = filer->rdDouble();
  f.hotspot = filer->rdDouble();
  f.falloff = filer->rdDouble();
  f.shadow.setShadowsOn(filer->rdBool());
}

void readVersion2(OdDbDwgFiler* filer, OdDbLight::Fields& f) {
  // Version 2 is version 1 with more fields after it, so the common part is read by the same
  // function. Anything added to readVersion1 would shift all that follows in both versions.
  readVersion1(filer, f);
  f.physicalIntensity = filer->rdDouble();
  f.intensityMethod = filer->rdInt16();
  f.illuminanceDistance = filer->rdDouble();
  f.lampPreset = filer->rdInt16();
  f.lampTemp = filer->rdDouble();
  OdGiShadowParameters2& s = f.shadow;
  s.setShadowType(filer->rdInt32());
  // The filer call is signed, so the writer casts the unsigned size to OdInt16 and this cast
  // undoes it: 40000 is filed as -25536 and comes back as 40000. The softness and the samples work
  // the same way.
  s.setShadowMapSize(static_cast<OdUInt16>(filer->rdInt16()));
  s.setShadowMapSoftness(static_cast<OdUInt8>(filer->rdInt8()));
  s.setShadowSamples(static_cast<OdUInt16>(filer->rdInt16()));
  s.setShapeVisibility(filer->rdBool());
  // The cast accepts any number; one that is no known shape is caught by validFields once reading
  // is over. The attenuation type below is handled alike.
  s.setExtendedLightShape(static_cast<OdGiShadowParameters2::ExtendedLightShape>(filer->rdInt16()));
  s.setExtendedLightLength(filer->rdDouble());
  s.setExtendedLightWidth(filer->rdDouble());
  s.setExtendedLightRadius(filer->rdDouble());
  OdGiLightAttenuation& a = f.attenuation;
  a.setAttenuationType(static_cast<OdGiLightAttenuation::AttenuationType>(filer->rdInt16()));
  a.setUseLimits(filer->rdBool());
  // The start limit is read in a statement of its own because C++ does not fix the order in which
  // arguments are evaluated. With both reads inside the call, the two limits could be swapped.
  const double start = filer->rdDouble();
  a.setLimits(start, filer->rdDouble());
  f.color.setColor(static_cast<OdUInt32>(filer->rdInt32()));
  // Read ahead of the call for the same reason: the name comes before the book in the data.
  const OdString colorName = filer->rdString();
  f.color.setNames(colorName, filer->rdString());
  f.webFile = filer->rdString();
  f.webRotation = filer->rdVector3d();
}
}  // namespace

OdResult OdDbLight::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The version is judged before any field is read, since the layout of an unknown one cannot be
  // known.
  if (version != 1 && version != 2) return eMakeMeProxy;
  // Starts from the defaults of Fields, not from the light's present values, so the fields that
  // version 1 lacks get their defaults.
  Fields read;
  if (version == 1) readVersion1(filer, read);
  else readVersion2(filer, read);
  // The status is tested before the values, so that a filer failure is returned as the filer
  // reports it and not as invalid input.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!validFields(read)) return eInvalidInput;
  // The one place where the light's own fields change. Every failure above returns earlier and
  // leaves them as they were.
  m_fields = read;
  return eOk;
}

void OdDbLight::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // Version 2 is written in every case. The calls below must keep the order and widths of
  // readVersion1 followed by readVersion2.
  writeVersion(filer, 2);
  const Fields& w = m_fields;
  filer->wrString(w.name);
  filer->wrInt16(w.type);
  filer->wrBool(w.on);
  filer->wrPoint3d(w.position);
  filer->wrPoint3d(w.target);
  filer->wrDouble(w.intensity);
  filer->wrDouble(w.hotspot);
  filer->wrDouble(w.falloff);
  filer->wrBool(w.shadow.shadowsOn());
  filer->wrDouble(w.physicalIntensity);
  filer->wrInt16(w.intensityMethod);
  filer->wrDouble(w.illuminanceDistance);
  filer->wrInt16(w.lampPreset);
  filer->wrDouble(w.lampTemp);
  const OdGiShadowParameters2& s = w.shadow;
  filer->wrInt32(s.shadowType());
  filer->wrInt16(static_cast<OdInt16>(s.shadowMapSize()));
  // A softness above 127 becomes negative in the signed byte, 200 being filed as -56; the reader's
  // cast to OdUInt8 restores it.
  filer->wrInt8(static_cast<OdInt8>(s.shadowMapSoftness()));
  filer->wrInt16(static_cast<OdInt16>(s.shadowSamples()));
  filer->wrBool(s.shapeVisibility());
  filer->wrInt16(static_cast<OdInt16>(s.extendedLightShape()));
  filer->wrDouble(s.extendedLightLength());
  filer->wrDouble(s.extendedLightWidth());
  filer->wrDouble(s.extendedLightRadius());
  const OdGiLightAttenuation& a = w.attenuation;
  filer->wrInt16(static_cast<OdInt16>(a.attenuationType()));
  filer->wrBool(a.useLimits());
  filer->wrDouble(a.startLimit());
  filer->wrDouble(a.endLimit());
  // The packed colour is unsigned, so it passes through a signed 32-bit value with its bits
  // unchanged, and the reader casts it back.
  filer->wrInt32(static_cast<OdInt32>(w.color.color()));
  filer->wrString(w.color.colorName());
  filer->wrString(w.color.bookName());
  filer->wrString(w.webFile);
  filer->wrVector3d(w.webRotation);
}

// The standard groups: version 90, name 1, type 70, status 290, position 10, target 11, intensity 40,
// attenuation type 72, use limits 292, start and end limit 41 and 42, hotspot 50 and falloff 51 (degrees),
// cast shadows 293, shadow type 73, map size 91, softness 280. This kit's own: photometric intensity 43,
// method 74, illuminance distance 44, lamp preset 75 and temperature 45; shadow samples 76, shape
// visible 294, shape 77, length 46, width 47, radius 48; the colour packed 92 with its name 430 and
// book 431; web file 300 and rotation 12.
void OdDbLight::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbLight"));
  const Fields& w = m_fields;
  // This number is separate from the version 2 of the DWG data, and dxfInFields passes over it.
  // Fields are told apart by their group codes, so reading does not depend on it.
  filer->wrInt32(90, 1);
  filer->wrString(1, w.name);
  filer->wrInt16(70, w.type);
  filer->wrBool(290, w.on);
  filer->wrPoint3d(10, w.position);
  filer->wrPoint3d(11, w.target);
  filer->wrDouble(40, w.intensity);
  // Converted because the groups are in degrees: a stored angle of pi / 4 is written as 45.
  filer->wrDouble(50, toDegrees(w.hotspot));
  filer->wrDouble(51, toDegrees(w.falloff));
  filer->wrBool(293, w.shadow.shadowsOn());
  const OdGiShadowParameters2& s = w.shadow;
  const OdGiLightAttenuation& a = w.attenuation;
  filer->wrInt16(72, static_cast<OdInt16>(a.attenuationType()));
  filer->wrBool(292, a.useLimits());
  filer->wrDouble(41, a.startLimit());
  filer->wrDouble(42, a.endLimit());
  filer->wrInt16(73, static_cast<OdInt16>(s.shadowType()));
  // This group has 32 bits, so the 16-bit size needs no cast and 40000 is written as 40000, unlike
  // in the DWG data.
  filer->wrInt32(91, s.shadowMapSize());
  filer->wrInt8(280, static_cast<OdInt8>(s.shadowMapSoftness()));
  filer->wrDouble(43, w.physicalIntensity);
  filer->wrInt16(74, w.intensityMethod);
  filer->wrDouble(44, w.illuminanceDistance);
  filer->wrInt16(75, w.lampPreset);
  filer->wrDouble(45, w.lampTemp);
  filer->wrInt16(76, static_cast<OdInt16>(s.shadowSamples()));
  filer->wrBool(294, s.shapeVisibility());
  filer->wrInt16(77, static_cast<OdInt16>(s.extendedLightShape()));
  filer->wrDouble(46, s.extendedLightLength());
  filer->wrDouble(47, s.extendedLightWidth());
  filer->wrDouble(48, s.extendedLightRadius());
  filer->wrInt32(92, static_cast<OdInt32>(w.color.color()));
  // An empty name or book is left out, and the reader takes a missing group as empty, so nothing
  // is lost.
  if (!w.color.colorName().isEmpty()) filer->wrString(430, w.color.colorName());
  if (!w.color.bookName().isEmpty()) filer->wrString(431, w.color.bookName());
  filer->wrString(300, w.webFile);
  filer->wrVector3d(12, w.webRotation);
}

OdResult OdDbLight::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbLight"))) return eBadDxfSequence;
  // Groups that the data lacks keep the defaults of Fields; nothing is carried over from the
  // light's former state.
  Fields read;
  OdGiShadowParameters2& s = read.shadow;
  OdGiLightAttenuation& a = read.attenuation;
  // Held back until the loop ends, because setNames takes both strings at once while they arrive
  // in separate groups.
  OdString colorName, bookName;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    // Group 0 begins the next object. It is pushed back so that whoever reads next still finds it.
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
      // The inverse of the writer's conversion: 45 is stored as pi / 4.
      case 50: read.hotspot = toRadians(filer->rdDouble()); break;
      case 51: read.falloff = toRadians(filer->rdDouble()); break;
      case 293: s.setShadowsOn(filer->rdBool()); break;
      case 72: a.setAttenuationType(static_cast<OdGiLightAttenuation::AttenuationType>(filer->rdInt16())); break;
      case 292: a.setUseLimits(filer->rdBool()); break;
      // setLimits takes both limits, so each of these two groups passes the current value of the
      // other. Groups 41 with 5 and 42 with 20 end as 5 and 20 in either order.
      case 41: a.setLimits(filer->rdDouble(), a.endLimit()); break;
      case 42: a.setLimits(a.startLimit(), filer->rdDouble()); break;
      case 73: s.setShadowType(filer->rdInt16()); break;
      case 91: {
        const OdInt32 size = filer->rdInt32();
        // The size is kept in 16 bits. Without this test 65536 would be cut to 0 and pass for a
        // real size.
        if (size < 0 || size > 0xFFFF) return eInvalidInput;
        s.setShadowMapSize(static_cast<OdUInt16>(size));
        break;
      }
      case 280: s.setShadowMapSoftness(static_cast<OdUInt8>(filer->rdInt8())); break;
      case 43: read.physicalIntensity = filer->rdDouble(); break;
      case 74: read.intensityMethod = filer->rdInt16(); break;
      case 44: read.illuminanceDistance = filer->rdDouble(); break;
      case 75: read.lampPreset = filer->rdInt16(); break;
      case 45: read.lampTemp = filer->rdDouble(); break;
      case 76: s.setShadowSamples(static_cast<OdUInt16>(filer->rdInt16())); break;
      case 294: s.setShapeVisibility(filer->rdBool()); break;
      case 77: s.setExtendedLightShape(static_cast<OdGiShadowParameters2::ExtendedLightShape>(filer->rdInt16())); break;
      case 46: s.setExtendedLightLength(filer->rdDouble()); break;
      case 47: s.setExtendedLightWidth(filer->rdDouble()); break;
      case 48: s.setExtendedLightRadius(filer->rdDouble()); break;
      case 92: read.color.setColor(static_cast<OdUInt32>(filer->rdInt32())); break;
      case 430: colorName = filer->rdString(); break;
      case 431: bookName = filer->rdString(); break;
      case 300: read.webFile = filer->rdString(); break;
      case 12: {
        OdGeVector3d v;
        filer->rdVector3d(v);
        read.webRotation = v;
        break;
      }
      default: break;  // 90: the class version; the groups of settings this kit does not keep
    }
  }
  // Values are judged only after the last group, so a bad number anywhere rejects the whole light
  // and m_fields stays as it was.
  if (!validFields(read)) return eInvalidInput;
  // Done after the loop, so the names are applied after the packed colour wherever group 92 stood.
  // With neither string present, setNames is not called.
  if (!colorName.isEmpty() || !bookName.isEmpty()) read.color.setNames(colorName, bookName);
  m_fields = read;
  return eOk;
}
