// Lights beyond their place and cone: photometry, the two shadow record forms, attenuation, filter colour
// and the web file, filed in the drawing file and DXF and read back by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLight.h"
#include "file_test_util.h"

namespace {

// Starting values for addWebLight and for the shadow form test. Other tests repeat these numbers:
// the base form test expects samples 40, the rectangle and width 3.25 to stay, and the ezdxf test
// expects "1|1024|7" for type, map size and softness. A change here has to be carried to both.
OdGiShadowParameters2 awayFromDefaults() {
  OdGiShadowParameters2 s;
  s.setShadowsOn(false);
  s.setShadowType(1);
  s.setShadowMapSize(1024);
  s.setShadowMapSoftness(7);
  s.setShadowSamples(40);
  s.setShapeVisibility(true);
  s.setExtendedLightShape(OdGiShadowParameters2::kRectangle);
  s.setExtendedLightLength(2.5);
  s.setExtendedLightWidth(3.25);
  s.setExtendedLightRadius(0.75);
  return s;
}

// Limits 2.5 to 40 with the use flag on; the ezdxf test prints this record as "1|1|2.5|40", so
// kInverseLinear has to be filed as 1.
OdGiLightAttenuation attenuation() {
  OdGiLightAttenuation a;
  a.setAttenuationType(OdGiLightAttenuation::kInverseLinear);
  a.setUseLimits(true);
  a.setLimits(2.5, 40.0);
  return a;
}

// A web light with every property away from the kit's defaults.
OdDbLightPtr addWebLight(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLightPtr light = OdDbLight::createObject();
  // Runs ahead of the explicit setters, so that no default it applies can replace a value set
  // below.
  light->setDatabaseDefaults(db);
  light->setName(OdString(u"Web1"));
  light->setLightType(OdDbLight::kWebLight);
  light->setOn(false);
  light->setPosition(OdGePoint3d(1, 2, 3));
  light->setTargetLocation(OdGePoint3d(4, 5, -6));
  light->setIntensity(0.25);
  light->setHotspotAndFalloff(0.5, 0.75);
  light->setPhysicalIntensity(820.5);
  light->setPhysicalIntensityMethod(OdDbLight::kIlluminance);
  light->setIlluminanceDistance(3.5);
  light->setLampColorPreset(12);
  light->setLampColorTemp(5200.0);
  light->setShadowParameters(awayFromDefaults());
  light->setLightAttenuation(attenuation());
  OdCmColor color;
  color.setRGB(44, 128, 250);
  light->setLightColor(color);
  light->setWebFile(OdString(u"/lamps/downlight 2.ies"));
  light->setWebRotation(OdGeVector3d(30, 90, -12.5));
  ms->appendOdDbEntity(light);
  return light;
}

// Opens the light for read and returns a null pointer when model space holds none. The damaged DXF
// test relies on that null to tell that the record was dropped, so this helper must not assert.
OdDbLightPtr firstLight(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbLightPtr light = OdDbLight::cast(it->entity());
    if (!light.isNull()) return light;
  }
  return OdDbLightPtr();
}

// Compares through EXPECT, so one run reports every differing property. The cast-shadow flag is
// not read here through castShadows(); the file round trip checks that separately.
void expectSameLight(const OdDbLight* a, const OdDbLight* b) {
  EXPECT_TRUE(a->name() == b->name());
  EXPECT_EQ(a->lightType(), b->lightType());
  EXPECT_EQ(a->isOn(), b->isOn());
  EXPECT_TRUE(a->position().isEqualTo(b->position()));
  EXPECT_TRUE(a->targetLocation().isEqualTo(b->targetLocation()));
  EXPECT_DOUBLE_EQ(a->intensity(), b->intensity());
  // The angles are radians in memory but degrees in DXF, where 0.5 becomes about 28.6479. The
  // conversion there and back can change the last bits, hence a tolerance in place of the exact
  // comparison used for the other numbers.
  EXPECT_NEAR(a->hotspotAngle(), b->hotspotAngle(), 1e-12);
  EXPECT_NEAR(a->falloffAngle(), b->falloffAngle(), 1e-12);
  EXPECT_DOUBLE_EQ(a->physicalIntensity(), b->physicalIntensity());
  EXPECT_EQ(a->physicalIntensityMethod(), b->physicalIntensityMethod());
  EXPECT_DOUBLE_EQ(a->illuminanceDistance(), b->illuminanceDistance());
  EXPECT_EQ(a->lampColorPreset(), b->lampColorPreset());
  EXPECT_DOUBLE_EQ(a->lampColorTemp(), b->lampColorTemp());
  EXPECT_TRUE(a->shadowParameters() == b->shadowParameters());
  EXPECT_TRUE(a->lightAttenuation() == b->lightAttenuation());
  EXPECT_TRUE(a->lightColor() == b->lightColor());
  EXPECT_TRUE(a->webFile() == b->webFile());
  EXPECT_TRUE(a->webRotation().isEqualTo(b->webRotation()));
}

TEST(EntLightRecords, EveryPropertySurvivesTheDrawingFileAndDxfInStrictMode) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbLightPtr made = addWebLight(db);
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  const std::string dxf = odDbSaveDxf(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr fromDwg = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size(), strict);
  // The raw pointers stay valid because fromDwg and fromDxf own both databases until the test
  // ends. A failed load shows up as null and stops the test before it is dereferenced.
  for (OdDbDatabase* d : {fromDwg.get(), fromDxf.get()}) {
    ASSERT_NE(d, nullptr);
    OdDbLightPtr back = firstLight(d);
    ASSERT_FALSE(back.isNull());
    expectSameLight(made, back);
    EXPECT_FALSE(back->castShadows());  // the shadow record's flag
  }
}

// The base form leaves the shape, samples and visibility as they were; the extended form writes all.
TEST(EntLightRecords, EachShadowFormWritesItsOwnFields) {
  // This light belongs to no database; the shadow setters work on a free-standing object.
  OdDbLightPtr light = OdDbLight::createObject();
  light->setShadowParameters(awayFromDefaults());
  OdGiShadowParameters base;
  base.setShadowsOn(true);
  base.setShadowMapSize(64);
  base.setShadowMapSoftness(3);
  light->setShadowParameters(base);
  OdGiShadowParameters2 now = light->shadowParameters();
  EXPECT_TRUE(now.shadowsOn());
  // The base record never had its type set, so its default 0 replaces the 1 from
  // awayFromDefaults(). The type is therefore among the fields the base form writes, unlike the
  // samples, which stay at 40.
  EXPECT_EQ(now.shadowType(), 0);
  EXPECT_EQ(now.shadowMapSize(), 64);
  EXPECT_EQ(now.shadowMapSoftness(), 3);
  EXPECT_EQ(now.shadowSamples(), 40);
  EXPECT_TRUE(now.shapeVisibility());
  EXPECT_EQ(now.extendedLightShape(), OdGiShadowParameters2::kRectangle);
  EXPECT_DOUBLE_EQ(now.extendedLightWidth(), 3.25);
  // The extended form also resets the fields that the base form left alone, so the result equals a
  // default record in full.
  light->setShadowParameters(OdGiShadowParameters2());
  EXPECT_TRUE(light->shadowParameters() == OdGiShadowParameters2());
}

TEST(EntLightRecords, SettersRefuseWhatCannotBeFiled) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OdDbLightPtr light = OdDbLight::createObject();
  // The value classes accept these bad values without throwing; the check sits in the light's
  // setters. Building them out here keeps the EXPECT_THROW below on the light's call alone.
  OdGiShadowParameters2 badShape;
  badShape.setExtendedLightShape(static_cast<OdGiShadowParameters2::ExtendedLightShape>(5));
  OdGiLightAttenuation badType;
  badType.setAttenuationType(static_cast<OdGiLightAttenuation::AttenuationType>(3));
  OdGiLightAttenuation badLimit;
  badLimit.setLimits(nan, 1.0);
  // All calls act on the same light, captured by reference, so anything one of them leaves behind
  // is still there for the final comparison.
  const std::function<void()> refused[] = {
      [&] { light->setLampColorPreset(14); },
      [&] { light->setLampColorPreset(-1); },
      [&] { light->setPhysicalIntensityMethod(static_cast<OdDbLight::PhysicalIntensityMethod>(3)); },
      [&] { light->setPhysicalIntensity(nan); },
      [&] { light->setIntensity(-0.5); },
      [&] { light->setIntensity(nan); },
      [&] { light->setIntensity(std::numeric_limits<double>::infinity()); },
      [&] { light->setHotspotAndFalloff(0.1, nan); },
      [&] { light->setShadowParameters(badShape); },
      [&] { light->setLightAttenuation(badType); },
      [&] { light->setLightAttenuation(badLimit); },
      [&] { light->setWebRotation(OdGeVector3d(0, nan, 0)); },
  };
  for (const auto& call : refused) EXPECT_THROW(call(), OdError);
  const OdDbLightPtr fresh = OdDbLight::createObject();
  // The pair (0.1, NaN) is the telling case: a setter that stored the hotspot before checking the
  // falloff would leave 0.1 here. A stored NaN would show as well, since NaN equals nothing.
  expectSameLight(light, fresh);  // nothing was half-set
}

// A light written before the photometry groups existed opens with the kit's defaults; a damaged group
// keeps the record out rather than half-read.
TEST(EntLightRecords, OlderAndDamagedDxfGroups) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  addWebLight(db);
  const std::string dxf = odDbSaveDxf(db);
  // Searching from the first "AcDbLight" passes over any group 72 that stands earlier in the file.
  // The offset is that of the line break in front of the code.
  const size_t from = dxf.find("\r\n 72\r\n", dxf.find("AcDbLight"));
  const size_t to = dxf.find("\r\n 12\r\n", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string older = dxf;
  // Cuts from the break before group 72 to the break before the next "  0", so the value ahead of
  // the cut still ends in exactly one line break and the code and value lines stay in step.
  older.erase(from, dxf.find("\r\n  0\r\n", to) - from);  // up to the next entity
  OdDbDatabasePtr back = odDbLoadDxf(older.data(), older.size());
  ASSERT_FALSE(back.isNull());
  OdDbLightPtr light = firstLight(back);
  ASSERT_FALSE(light.isNull());
  const OdDbLightPtr fresh = OdDbLight::createObject();
  EXPECT_TRUE(light->name() == OdString(u"Web1"));
  // The flag comes from a group ahead of the cut, so it is still off; the other shadow fields fall
  // back to their defaults.
  OdGiShadowParameters2 shadow;  // only the standard flag was kept
  shadow.setShadowsOn(false);
  EXPECT_TRUE(light->shadowParameters() == shadow);
  EXPECT_TRUE(light->lightAttenuation() == fresh->lightAttenuation());
  EXPECT_TRUE(light->lightColor() == fresh->lightColor());
  EXPECT_TRUE(light->webFile().isEmpty());

  for (const char* damage : {"\r\n 72\r\n9\r\n", "\r\n 75\r\n14\r\n", "\r\n 77\r\n-2\r\n", "\r\n 91\r\n70000\r\n"}) {
    std::string bad = dxf;
    // The first seven characters are line break, three-character code, line break (2 + 3 + 2),
    // which is the part that also occurs in the undamaged text.
    const std::string code = std::string(damage).substr(0, 7);
    const size_t at = bad.find(code, bad.find("AcDbLight"));
    ASSERT_NE(at, std::string::npos) << damage;
    // Replaces the whole group up to and including the break after its value. With a one-digit old
    // value, the search from at + 7 stops at at + 8, and adding 2 gives a length of 10. Longer
    // values are covered too, because the end is searched for.
    bad.replace(at, bad.find("\r\n", at + 7) + 2 - at, damage);
    OdDbDatabasePtr d = odDbLoadDxf(bad.data(), bad.size());
    ASSERT_FALSE(d.isNull()) << damage;
    // The load is not strict, so the drawing itself opens and the loss of the light is what marks
    // the damage as noticed.
    EXPECT_TRUE(firstLight(d).isNull()) << damage;
  }
}

// A drawing saved before lights kept their photometry (version 1 records) opens strictly: the lights keep
// what they had, the rest is the kit's defaults.
TEST(EntLightRecords, FirstVersionRecordsStillRead) {
  // Read from the source tree, so the test needs it at run time. The counts at the end depend on
  // this corpus file's content.
  const std::filesystem::path file =
      std::filesystem::path(ORVA_SOURCE_DIR) / "outside/kit/fuzz/corpus/dwg_read/materials_lights.dwg";
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty vector, which the next check catches.
  const std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  OdDbFileReadOptions strict;
  strict.strict = true;
  // The reader gets a pointer to this vector, so it has to outlive the load.
  std::vector<OdDbHandle> kept;
  strict.keptAsStored = &kept;
  OdDbDatabasePtr db = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
  ASSERT_FALSE(db.isNull());
  EXPECT_TRUE(kept.empty());
  int lights = 0, off = 0;
  const OdDbLightPtr fresh = OdDbLight::createObject();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbLightPtr light = OdDbLight::cast(it->entity());
    if (light.isNull()) continue;
    ++lights;
    off += light->isOn() ? 0 : 1;
    EXPECT_TRUE(light->lightAttenuation() == fresh->lightAttenuation());
    EXPECT_TRUE(light->lightColor() == fresh->lightColor());
    EXPECT_EQ(light->lampColorPreset(), fresh->lampColorPreset());
  }
  EXPECT_EQ(lights, 3);  // a point, a spot and a web light, the web one off
  EXPECT_EQ(off, 1);
}

TEST(EntLightRecords, EzdxfReadsTheStandardGroups) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbLightPtr light = addWebLight(db);
  // The light is already in the database, so it is opened for write for the type change and put
  // back before the drawing is saved.
  light->upgradeOpen();
  light->setLightType(OdDbLight::kSpotLight);
  light->downgradeOpen();
  expectEzdxfAuditClean(db, "lights-audit", "lights.dxf");
  // The audit above runs first; a machine without Python or ezdxf skips just the field-by-field
  // reading.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::filesystem::path dir = fileTestFolder("lights");
  const std::filesystem::path file = dir / "lights.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  const std::filesystem::path out = dir / "lights.txt";
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the command runs it.
  std::ofstream(dir / "read.py")
      << "import ezdxf,sys\n"
         "d=ezdxf.readfile(sys.argv[1])\n"
         "r=[]\n"
         "for l in d.modelspace().query('LIGHT'):\n"
         "  x=l.dxf\n"
         "  r.append('%s|%d|%d|%g|%s|%s|%g|%g|%d|%d|%g|%g|%d|%d|%d' % (x.name,x.type,x.status,x.intensity,\n"
         "    tuple(x.location),tuple(x.target),round(x.hotspot_angle,9),round(x.falloff_angle,9),\n"
         "    x.attenuation_type,x.use_attenuation_limits,x.attenuation_start_limits,x.attenuation_end_limits,\n"
         "    x.shadow_type,x.shadow_map_size,x.shadow_map_softness))\n"
         "open(sys.argv[2],'w').write('\\n'.join(r))\n";
  // Single quotes keep a folder path with spaces as one argument; error output goes to a file so
  // that a failure can print it.
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' '" +
                          out.string() + "' 2>'" + (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // DXF degrees from addWebLight's radians: 0.5 prints as 28.6479 and 0.75 as 42.9718 with %g. The
  // rounding to nine places mirrors the script's.
  const double hot = 0.5 * 180 / 3.141592653589793, fall = 0.75 * 180 / 3.141592653589793;
  char expected[400];
  std::snprintf(expected, sizeof expected, "Web1|3|0|0.25|(1.0, 2.0, 3.0)|(4.0, 5.0, -6.0)|%g|%g|1|1|2.5|40|1|1024|7",
                std::round(hot * 1e9) / 1e9, std::round(fall * 1e9) / 1e9);
  EXPECT_EQ(text, expected);
  // After a failure the folder stays, with the DXF, the script and its output for a look.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
