// OdDbMaterial: the properties and their filing.
#include "DbMaterial.h"

#include <cmath>

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "../db/DbInternal.h"
#include "EntCommon.h"

using namespace kitent;

OdDbMaterial::OdDbMaterial() = default;
OdDbMaterial::~OdDbMaterial() = default;

OdString OdDbMaterial::name() const { assertReadEnabled(); return m_fields.name; }
void OdDbMaterial::setName(const OdString& name) { assertWriteEnabled(); m_fields.name = name; }
OdString OdDbMaterial::description() const { assertReadEnabled(); return m_fields.description; }
void OdDbMaterial::setDescription(const OdString& text) { assertWriteEnabled(); m_fields.description = text; }

void OdDbMaterial::diffuse(OdGiMaterialColor& color, OdGiMaterialMap& map) const {
  assertReadEnabled();
  color = m_fields.diffuseColor;
  map = m_fields.diffuseMap;
}
// Colour and map form one channel and are replaced together; a caller who wants to change one
// reads both with diffuse() first.
void OdDbMaterial::setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMap& map) {
  assertWriteEnabled();
  m_fields.diffuseColor = color;
  m_fields.diffuseMap = map;
}
void OdDbMaterial::opacity(double& percentage, OdGiMaterialMap& map) const {
  assertReadEnabled();
  percentage = m_fields.opacity;
  map = m_fields.opacityMap;
}
// The value is stored as given, with no range check or scaling.
void OdDbMaterial::setOpacity(double percentage, const OdGiMaterialMap& map) {
  assertWriteEnabled();
  m_fields.opacity = percentage;
  m_fields.opacityMap = map;
}
double OdDbMaterial::reflectivity() const { assertReadEnabled(); return m_fields.reflectivity; }
void OdDbMaterial::setReflectivity(double value) { assertWriteEnabled(); m_fields.reflectivity = value; }
void OdDbMaterial::refraction(double& index, OdGiMaterialMap& map) const {
  assertReadEnabled();
  index = m_fields.refraction;
  map = m_fields.refractionMap;
}
void OdDbMaterial::setRefraction(double index, const OdGiMaterialMap& map) {
  assertWriteEnabled();
  m_fields.refraction = index;
  m_fields.refractionMap = map;
}

// ---------------------------------------------------------------- filing

namespace {

// The filed codes of a mapper, as the drawing formats number them: projection 1 planar .. 4 sphere,
// tiling 1 tile .. 4 mirror, automatic transform the bits 1, 2 and 4.
OdInt16 projectionCode(const OdGiMapper& m) { return static_cast<OdInt16>(m.projection() + 1); }
// Enumerators count from 0 and filed codes from 1, so 0 is filed as 1; setMapperCodes takes the
// one off again.
OdInt16 tilingCode(OdGiMapper::Tiling t) { return static_cast<OdInt16>(t + 1); }
// Has to pass before setMapperCodes, which casts without looking. The automatic transform must
// have at least one of its three bits set: 5, which is 4 + 1, passes, while 0 and 8 do not.
bool validMapperCodes(OdInt16 projection, OdInt16 uTiling, OdInt16 vTiling, OdInt16 autoTransform) {
  return projection >= 1 && projection <= 4 && uTiling >= 1 && uTiling <= 4 && vTiling >= 1 && vTiling <= 4 &&
         autoTransform >= 1 && autoTransform <= 7;
}
void setMapperCodes(OdGiMapper& m, OdInt16 projection, OdInt16 uTiling, OdInt16 vTiling, OdInt16 autoTransform) {
  m.setProjection(static_cast<OdGiMapper::Projection>(projection - 1));
  m.setUTiling(static_cast<OdGiMapper::Tiling>(uTiling - 1));
  m.setVTiling(static_cast<OdGiMapper::Tiling>(vTiling - 1));
  // These are bits and not a counted code, so no one is subtracted.
  m.setAutoTransform(static_cast<OdGiMapper::AutoTransform>(autoTransform));
}

}  // namespace

// Writes four codes and then the 16 matrix values row by row, with no marks between them. It
// stands outside the unnamed namespace, so it can be linked to from other sources.
void kitdb::writeMapper(OdDbDwgFiler* f, const OdGiMapper& m) {
  f->wrInt16(projectionCode(m));
  f->wrInt16(tilingCode(m.uTiling()));
  f->wrInt16(tilingCode(m.vTiling()));
  f->wrInt16(static_cast<OdInt16>(m.autoTransform()));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) f->wrDouble(m.transform().entry[i][j]);
}

// Reads what writeMapper wrote, in the same order. On false the mapper given by the caller is
// unchanged.
bool kitdb::readMapper(OdDbDwgFiler* f, OdGiMapper& m) {
  const OdInt16 projection = f->rdInt16(), uTiling = f->rdInt16(), vTiling = f->rdInt16(), autoTransform = f->rdInt16();
  OdGeMatrix3d transform;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) transform.entry[i][j] = f->rdDouble();
  // Judged only after the matrix has been read, so the filer stands behind the whole mapper
  // whatever the answer.
  if (!validMapperCodes(projection, uTiling, vTiling, autoTransform)) return false;
  setMapperCodes(m, projection, uTiling, vTiling, autoTransform);
  m.setTransform(transform);
  return true;
}

namespace {

void writeMap(OdDbDwgFiler* f, const OdGiMaterialMap& map) {
  f->wrDouble(map.blendFactor());
  f->wrInt16(static_cast<OdInt16>(map.source()));
  f->wrString(map.sourceFileName());
  // The mapper goes last, and readMap takes it last.
  kitdb::writeMapper(f, map.mapper());
}

bool readMap(OdDbDwgFiler* f, OdGiMaterialMap& map) {
  const double blend = f->rdDouble();
  const OdInt16 source = f->rdInt16();
  const OdString file = f->rdString();
  OdGiMapper mapper;
  // The mapper comes first in the condition, so it is read even when the source is out of range.
  // The map is filled only after both have passed.
  if (!kitdb::readMapper(f, mapper) || source < 0 || source > 2) return false;
  map.setBlendFactor(blend);
  map.setSource(static_cast<OdGiMaterialMap::Source>(source));
  map.setSourceFileName(file);
  map.setMapper(mapper);
  return true;
}

// The DXF groups of one map: blend factor, source, file name, projection, tiling, automatic transform
// and the 16 values of the transform, row by row.
struct MapCodes {
  // One writer and one reader serve all three maps, which differ only in this table.
  int blend, source, file, projection, tiling, autoTransform, matrix;
};
// The values follow the member order of MapCodes, so 42 is the blend factor and 43 the matrix. No
// code may occur in two tables or among the material's own groups, because dxfInFields offers each
// group to the maps first.
const MapCodes kDiffuseCodes{42, 72, 3, 73, 74, 75, 43};
const MapCodes kOpacityCodes{141, 175, 7, 176, 177, 178, 142};
const MapCodes kRefractionCodes{146, 273, 9, 274, 275, 276, 147};

void writeDxfMap(OdDbDxfFiler* f, const MapCodes& c, const OdGiMaterialMap& map) {
  const OdGiMapper& m = map.mapper();
  f->wrDouble(c.blend, map.blendFactor());
  f->wrInt16(c.source, static_cast<OdInt16>(map.source()));
  f->wrString(c.file, map.sourceFileName());
  f->wrInt16(c.projection, projectionCode(m));
  // Only the U tiling is written; finish() applies the one code to both directions.
  f->wrInt16(c.tiling, tilingCode(m.uTiling()));
  f->wrInt16(c.autoTransform, static_cast<OdInt16>(m.autoTransform()));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) f->wrDouble(c.matrix, m.transform().entry[i][j]);
}

// The map state a DXF reader gathers; the format has one tiling for both directions.
struct DxfMap {
  OdGiMaterialMap map;
  // The starting codes pass the checks in finish(), so a map with no groups in the file is
  // accepted.
  OdInt16 source = 1, projection = 1, tiling = 1, autoTransform = 1;
  int matrixValues = 0;
  OdGeMatrix3d matrix;

  // Answers whether the group belonged to this map.
  bool read(OdDbDxfFiler* f, const MapCodes& c, int code) {
    // A value is read only when its code matches, so after false it is still there for the next
    // map or for the material.
    if (code == c.blend) map.setBlendFactor(f->rdDouble());
    else if (code == c.source) source = f->rdInt16();
    else if (code == c.file) map.setSourceFileName(f->rdString());
    else if (code == c.projection) projection = f->rdInt16();
    else if (code == c.tiling) tiling = f->rdInt16();
    else if (code == c.autoTransform) autoTransform = f->rdInt16();
    else if (code == c.matrix) {
      const double value = f->rdDouble();
      // Values fill the matrix row by row: the seventh, with index 6, goes to row 1, column 2.
      // Beyond 16 nothing is stored, which keeps the index inside the matrix.
      if (matrixValues < 16) matrix.entry[matrixValues / 4][matrixValues % 4] = value;
      // Counting goes on past 16 so that finish() can refuse a matrix that is too long.
      ++matrixValues;
    } else return false;
    return true;
  }
  // Must run before the map is used, since source, projection, tiling and automatic transform
  // reach it only here.
  bool finish() {
    if (source < 0 || source > 2 || !validMapperCodes(projection, tiling, tiling, autoTransform)) return false;
    // A matrix is either absent or complete. With none, the mapper keeps the transform it was
    // built with; 12 values, say, are refused.
    if (matrixValues != 0 && matrixValues != 16) return false;
    map.setSource(static_cast<OdGiMaterialMap::Source>(source));
    setMapperCodes(map.mapper(), projection, tiling, tiling, autoTransform);
    if (matrixValues == 16) map.mapper().setTransform(matrix);
    return true;
  }
};

bool validColorMethod(OdInt16 method) { return method == 0 || method == 1; }

}  // namespace

// Fields: version 1; name, description, diffuse colour (method, factor, value) and map, opacity and its
// map, reflectivity, refraction index and its map.
OdResult OdDbMaterial::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // Everything is gathered in this copy and assigned at the end, so a failure part way leaves the
  // material's properties as they were.
  Fields read;
  read.name = filer->rdString();
  read.description = filer->rdString();
  const OdInt16 method = filer->rdInt16();
  read.diffuseColor.setFactor(filer->rdDouble());
  OdCmEntityColor color;
  // The whole colour is filed as one 32-bit number; the casts here and in dwgOutFields carry its
  // bits through a signed integer.
  color.setColor(static_cast<OdUInt32>(filer->rdInt32()));
  read.diffuseColor.setColor(color);
  // The method was read before the factor and colour but is cast to its enumeration only after
  // this check.
  if (!validColorMethod(method) || !readMap(filer, read.diffuseMap)) return eInvalidInput;
  read.diffuseColor.setMethod(static_cast<OdGiMaterialColor::Method>(method));
  read.opacity = filer->rdDouble();
  if (!readMap(filer, read.opacityMap)) return eInvalidInput;
  read.reflectivity = filer->rdDouble();
  read.refraction = filer->rdDouble();
  if (!readMap(filer, read.refractionMap)) return eInvalidInput;
  m_fields = read;
  return eOk;
}

void OdDbMaterial::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 1);
  // The sequence below must match dwgInFields item for item, since a value out of place would be
  // taken for its neighbour.
  const Fields& w = m_fields;
  filer->wrString(w.name);
  filer->wrString(w.description);
  filer->wrInt16(static_cast<OdInt16>(w.diffuseColor.method()));
  filer->wrDouble(w.diffuseColor.factor());
  filer->wrInt32(static_cast<OdInt32>(w.diffuseColor.color().color()));
  writeMap(filer, w.diffuseMap);
  filer->wrDouble(w.opacity);
  writeMap(filer, w.opacityMap);
  filer->wrDouble(w.reflectivity);
  filer->wrDouble(w.refraction);
  writeMap(filer, w.refractionMap);
}

void OdDbMaterial::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbMaterial"));
  const Fields& w = m_fields;
  filer->wrString(1, w.name);
  filer->wrString(2, w.description);
  filer->wrInt16(71, static_cast<OdInt16>(w.diffuseColor.method()));
  filer->wrDouble(41, w.diffuseColor.factor());
  filer->wrInt32(91, static_cast<OdInt32>(w.diffuseColor.color().color()));
  writeDxfMap(filer, kDiffuseCodes, w.diffuseMap);
  filer->wrDouble(140, w.opacity);
  writeDxfMap(filer, kOpacityCodes, w.opacityMap);
  filer->wrDouble(145, w.refraction);
  writeDxfMap(filer, kRefractionCodes, w.refractionMap);
  // Reflectivity comes last here but before the refraction in the DWG fields; dxfInFields goes by
  // code, so the place does not matter.
  filer->wrDouble(468, w.reflectivity);
}

OdResult OdDbMaterial::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbMaterial"))) return eBadDxfSequence;
  Fields read;
  OdInt16 method = 0;
  // This starting colour is what the material gets when the file has no group 91.
  OdCmEntityColor color(OdCmEntityColor::kByColor);
  DxfMap diffuseMap, opacityMap, refractionMap;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    // Group 0 begins the next object in a DXF file, so it is put back for that object's reader.
    // Other unknown groups do not end the loop.
    if (code == 0) {
      filer->pushBackItem();
      break;
    }
    // The first map that knows the code takes the value, and the later ones are then not asked.
    if (diffuseMap.read(filer, kDiffuseCodes, code) || opacityMap.read(filer, kOpacityCodes, code) ||
        refractionMap.read(filer, kRefractionCodes, code))
      continue;
    switch (code) {
      case 1: read.name = filer->rdString(); break;
      case 2: read.description = filer->rdString(); break;
      case 71: method = filer->rdInt16(); break;
      case 41: read.diffuseColor.setFactor(filer->rdDouble()); break;
      case 91: color.setColor(static_cast<OdUInt32>(filer->rdInt32())); break;
      case 140: read.opacity = filer->rdDouble(); break;
      case 145: read.refraction = filer->rdDouble(); break;
      case 468: read.reflectivity = filer->rdDouble(); break;
      default: break;  // the groups of channels this kit does not keep
    }
  }
  // The three maps are completed here, before they are copied below. One that fails refuses the
  // whole material, and m_fields stays untouched.
  if (!validColorMethod(method) || !diffuseMap.finish() || !opacityMap.finish() || !refractionMap.finish())
    return eInvalidInput;
  read.diffuseColor.setMethod(static_cast<OdGiMaterialColor::Method>(method));
  read.diffuseColor.setColor(color);
  read.diffuseMap = diffuseMap.map;
  read.opacityMap = opacityMap.map;
  read.refractionMap = refractionMap.map;
  m_fields = read;
  return eOk;
}
