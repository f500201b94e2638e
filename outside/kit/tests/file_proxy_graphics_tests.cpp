// Proxy graphics: what a custom entity draws is saved with it, in the drawing file and in DXF, and a
// proxy of it (its class not loaded) draws it, measures by it and saves it back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include <map>

#include "DbArc.h"
#include "DbMemoryFiler.h"
#include "DbBlockTableRecord.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "Ge/GePlane.h"
#include "GiFastExtCalc.h"
#include "GiProxyGraphics.h"
#include "GiRecorder.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "file_test_util.h"

namespace {

// A custom entity whose saveAs draws one of every primitive the stream carries, partly under a model
// transform, on two layers and in two colours.
class ProxyTestEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(ProxyTestEntity);

public:
  OdGePoint3d origin;
  static bool s_throwOnDraw;
  static OdGeVector3d s_circleNormal;  // the full circle's, the same points about +Z or -Z
  static bool s_clockwiseArc;          // a quarter arc more, clockwise from o + (110, 50) to o + (100, 40)
  static bool s_mirroredArc;           // that arc mirrored over y = o.y + 50: to o + (100, 60)

  OdResult dwgInFields(OdDbDwgFiler* filer) override {
    OdResult res = OdDbEntity::dwgInFields(filer);
    if (res == eOk) origin = filer->rdPoint3d();
    return res;
  }
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    OdDbEntity::dwgOutFields(filer);
    filer->wrPoint3d(origin);
  }
  OdResult dxfInFields(OdDbDxfFiler* filer) override {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk) return res;
    if (!filer->atSubclassData(OdString(u"OrvaProxyTest"))) return eBadDxfSequence;
    while (!filer->atEOF()) {
      if (filer->nextItem() == 10) filer->rdPoint3d(origin);
    }
    return eOk;
  }
  void dxfOutFields(OdDbDxfFiler* filer) const override {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"OrvaProxyTest"));
    filer->wrPoint3d(10, origin);
  }
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    if (s_throwOnDraw) throw OdError(eInvalidInput);
    OdGiGeometry& g = wd->geometry();
    const OdGePoint3d o = origin;
    OdGePoint3d line[3] = {o, o + OdGeVector3d(100, 0, 0), o + OdGeVector3d(100, 50, 0)};
    g.polyline(3, line);
    wd->subEntityTraits().setColor(1);
    g.circle(o + OdGeVector3d(20, 20, 0), 5, s_circleNormal);
    if (s_mirroredArc) g.pushModelTransform(OdGeMatrix3d::mirroring(OdGePlane(o + OdGeVector3d(0, 50, 0), OdGeVector3d::kYAxis)));
    if (s_clockwiseArc) g.circularArc(o + OdGeVector3d(100, 50, 0), 10, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, -M_PI / 2);
    if (s_mirroredArc) g.popModelTransform();
    OdGeMatrix3d turn = OdGeMatrix3d::translation(o.asVector()) *
                        OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0);
    g.pushModelTransform(turn);
    // Drawn at (10, 0) half a turn clockwise, r 3; under the transform centred at o + (0, 20), r 6.
    g.circularArc(OdGePoint3d(10, 0, 0), 3, -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, M_PI);
    g.text(OdGePoint3d(0, -10, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.5, 1.0, 0.0, OdString(u"Ø12 ř"));
    g.popModelTransform();
    wd->subEntityTraits().setColor(256);
    OdGePoint3d quad[4] = {o + OdGeVector3d(0, -10, 0), o + OdGeVector3d(10, -10, 0), o + OdGeVector3d(10, -5, 0),
                           o + OdGeVector3d(0, -5, 0)};
    g.polygon(4, quad);
    return true;
  }
  void subViewportDraw(OdGiViewportDraw*) const override {}
};
bool ProxyTestEntity::s_throwOnDraw = false;
OdGeVector3d ProxyTestEntity::s_circleNormal = OdGeVector3d::kZAxis;
bool ProxyTestEntity::s_clockwiseArc = false;
bool ProxyTestEntity::s_mirroredArc = false;
ODRX_DXF_DEFINE_MEMBERS(ProxyTestEntity, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_PROXY_TEST", u"OrvaProxyTests")
typedef OdSmartPtr<ProxyTestEntity> ProxyTestEntityPtr;

struct ProxyGraphicsTest : ::testing::Test {
  void SetUp() override {
    registerFileTestClasses();
    if (!ProxyTestEntity::desc()) ProxyTestEntity::rxInit();
  }
  void TearDown() override {
    if (ProxyTestEntity::desc()) ProxyTestEntity::rxUninit();
  }
  // The file-test database with two proxy-test entities, the second on another layer.
  OdDbDatabasePtr makeDatabase() {
    OdDbDatabasePtr db = makeFileTestDatabase();
    odDbSetProxyGraphics(db, 1);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 2; ++i) {
      ProxyTestEntityPtr e = ProxyTestEntity::createObject();
      e->origin = OdGePoint3d(1000.0 * i, -3.5, 0.25);
      ids.push_back(ms->appendOdDbEntity(e));
      if (i == 1) e->setLayer(OdString(u"Výztuž"));
    }
    return db;
  }
  std::vector<OdDbObjectId> ids;
};

OdGeExtents3d extentsOf(const OdGiDrawable* d) {
  OdStaticRxObject<OdGiFastExtCalc> calc;
  OdGiRecorder r;
  r.draw(d);  // what it draws, then the same primitives measured
  for (const OdGiRecord& rec : r.records()) {
    calc.pushModelTransform(rec.modelTransform);
    switch (rec.kind) {
      case OdGiRecord::kCircle: calc.circle(rec.center, rec.radius, rec.normal); break;
      case OdGiRecord::kCircularArc:
        calc.circularArc(rec.center, rec.radius, rec.normal, rec.startVector, rec.sweepAngle);
        break;
      case OdGiRecord::kText:
        calc.text(rec.points[0], rec.normal, rec.startVector, rec.height, rec.widthFactor, rec.oblique, rec.text);
        break;
      default: calc.polyline(OdInt32(rec.points.size()), rec.points.data()); break;
    }
    calc.popModelTransform();
  }
  OdGeExtents3d e;
  calc.getExtents(e);
  return e;
}

void expectSameExtents(const OdGeExtents3d& a, const OdGeExtents3d& b) {
  ASSERT_TRUE(a.isValidExtents());
  ASSERT_TRUE(b.isValidExtents());
  EXPECT_LT(a.minPoint().distanceTo(b.minPoint()), 1e-9);
  EXPECT_LT(a.maxPoint().distanceTo(b.maxPoint()), 1e-9);
}

TEST_F(ProxyGraphicsTest, StreamDrawsWhatTheEntityDrewInTheWorld) {
  OdDbDatabasePtr db = makeDatabase();
  ProxyTestEntityPtr e = ids[1].safeOpenObject();
  OdGiProxyGraphicsWriter writer(db);
  std::vector<OdUInt8> g = writer.write(e);
  ASSERT_GE(g.size(), 8u);
  OdUInt32 total;
  std::memcpy(&total, g.data(), 4);
  EXPECT_EQ(total, g.size());

  OdGiRecorder r;
  ASSERT_EQ(odgiDrawProxyGraphics(g.data(), g.size(), r.worldDraw()->geometry(), &r.traits(), db), eOk);
  const std::vector<OdGiRecord>& recs = r.records();
  ASSERT_EQ(recs.size(), 5u);
  const OdGePoint3d o = e->origin;
  EXPECT_EQ(recs[0].kind, OdGiRecord::kPolyline);
  EXPECT_EQ(recs[0].points.size(), 3u);
  EXPECT_EQ(recs[0].traits.layer, e->layerId().stub());
  EXPECT_EQ(recs[0].traits.color, 256);
  EXPECT_EQ(recs[1].kind, OdGiRecord::kCircle);
  EXPECT_EQ(recs[1].traits.color, 1);
  // The arc under the transform comes out in the world.
  ASSERT_EQ(recs[2].kind, OdGiRecord::kCircularArc);
  EXPECT_LT(recs[2].center.distanceTo(o + OdGeVector3d(0, 20, 0)), 1e-9);
  EXPECT_NEAR(recs[2].radius, 6.0, 1e-9);
  EXPECT_NEAR(recs[2].sweepAngle, M_PI, 1e-12);
  ASSERT_EQ(recs[3].kind, OdGiRecord::kText);
  EXPECT_EQ(recs[3].text, OdString(u"Ø12 ř"));
  EXPECT_NEAR(recs[3].height, 5.0, 1e-12);
  EXPECT_LT(recs[3].points[0].distanceTo(o + OdGeVector3d(20, 0, 0)), 1e-9);
  EXPECT_EQ(recs[4].kind, OdGiRecord::kPolygon);
  EXPECT_EQ(recs[4].traits.color, 256);

  expectSameExtents(extentsOf(e.get()), [&] {
    OdStaticRxObject<OdGiFastExtCalc> calc;
    odgiDrawProxyGraphics(g.data(), g.size(), calc, nullptr, nullptr);
    OdGeExtents3d x;
    calc.getExtents(x);
    return x;
  }());
}

TEST_F(ProxyGraphicsTest, DamagedStreamsAreRefusedWithinTheirBytes) {
  OdDbDatabasePtr db = makeDatabase();
  std::vector<OdUInt8> good = OdGiProxyGraphicsWriter(db).write(ProxyTestEntityPtr(ids[0].safeOpenObject()));
  auto put32 = [](std::vector<OdUInt8>& b, std::size_t at, OdUInt32 v) { std::memcpy(b.data() + at, &v, 4); };
  struct Case {
    const char* what;
    std::function<void(std::vector<OdUInt8>&)> damage;
    OdResult expected;
  };
  const double nan = std::nan("");
  std::vector<Case> cases = {
      {"too short", [](std::vector<OdUInt8>& b) { b.resize(5); }, eInvalidInput},
      {"total beyond the data", [&](std::vector<OdUInt8>& b) { put32(b, 0, OdUInt32(b.size() + 1)); }, eInvalidInput},
      {"truncated (total kept)", [](std::vector<OdUInt8>& b) { b.resize(b.size() - 3); }, eInvalidInput},
      {"command size beyond the total", [&](std::vector<OdUInt8>& b) { put32(b, 8, 0x7FFFFFF0); }, eInvalidInput},
      {"command size below its header", [&](std::vector<OdUInt8>& b) { put32(b, 8, 4); }, eInvalidInput},
      // The first command after the traits is the polyline: a vertex count far beyond its data.
      {"vertex count beyond the data",
       [&](std::vector<OdUInt8>& b) {
         for (std::size_t at = 8; at + 12 <= b.size();) {
           OdUInt32 size, type;
           std::memcpy(&size, b.data() + at, 4), std::memcpy(&type, b.data() + at + 4, 4);
           if (type == 6) return put32(b, at + 8, 0xFFFFFFFF);
           at += size;
         }
       },
       eInvalidInput},
      {"a coordinate that is not a number",
       [&](std::vector<OdUInt8>& b) {
         for (std::size_t at = 8; at + 12 <= b.size();) {
           OdUInt32 size, type;
           std::memcpy(&size, b.data() + at, 4), std::memcpy(&type, b.data() + at + 4, 4);
           if (type == 6) return (void)std::memcpy(b.data() + at + 12, &nan, 8);
           at += size;
         }
       },
       eInvalidInput},
      {"unknown command types are skipped", [&](std::vector<OdUInt8>& b) { put32(b, 12, 999); }, eOk},
  };
  for (const Case& c : cases) {
    std::vector<OdUInt8> b = good;
    c.damage(b);
    OdGiRecorder r;
    EXPECT_EQ(odgiDrawProxyGraphics(b.data(), b.size(), r.worldDraw()->geometry(), &r.traits(), db), c.expected)
        << c.what;
  }
  OdGiRecorder r;
  EXPECT_EQ(odgiDrawProxyGraphics(nullptr, 0, r.worldDraw()->geometry(), nullptr, nullptr), eInvalidInput);
}

TEST_F(ProxyGraphicsTest, ProxyOfAnUnloadedEntityDrawsMeasuresAndSavesBackUnchanged) {
  OdDbDatabasePtr db = makeDatabase();
  std::vector<OdGeExtents3d> own;
  for (const OdDbObjectId& id : ids) {
    own.push_back(extentsOf(ProxyTestEntityPtr(id.safeOpenObject()).get()));
  }
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbFileHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  EXPECT_EQ(h.format, 2);  // the layout whose records carry graphics

  std::vector<OdUInt8> viaProxy;
  ProxyTestEntity::rxUninit();
  {
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {false, nullptr});
    for (std::size_t i = 0; i < ids.size(); ++i) {
      OdDbEntityPtr p = back->getOdDbObjectId(ids[i].getHandle()).safeOpenObject();
      ASSERT_TRUE(p->isAProxy());
      EXPECT_FALSE(odDbProxyData(p)->proxyGraphics().empty());
      OdGeExtents3d x;
      ASSERT_EQ(p->getGeomExtents(x), eOk);
      expectSameExtents(x, own[i]);
      OdGiRecorder r;
      r.draw(p);
      ASSERT_EQ(r.records().size(), 5u);
      // The layer the graphics name is the second entity's own.
      EXPECT_EQ(r.records()[0].traits.layer, p->layerId().stub()) << i;

      // Explode: the polyline's two lines, the circle, the arc, the text and the polygon's four lines.
      OdRxObjectPtrArray pieces;
      ASSERT_EQ(p->explode(pieces), eOk);
      std::map<std::string, int> kinds;
      for (const OdRxObjectPtr& piece : pieces) {
        OdDbEntityPtr e = OdDbEntity::cast(piece);
        ++kinds[OdAnsiString(e->isA()->name()).c_str()];
        EXPECT_EQ(e->layerId(), p->layerId().isNull() ? back->getLayerZeroId() : p->layerId());
        if (OdDbArcPtr arc = OdDbArc::cast(piece); !arc.isNull()) {
          OdGePoint3d a, b;
          arc->getStartPoint(a), arc->getEndPoint(b);
          const OdGePoint3d o(1000.0 * i, -3.5, 0.25);
          EXPECT_LT(a.distanceTo(o + OdGeVector3d(0, 26, 0)), 1e-9);
          EXPECT_LT(b.distanceTo(o + OdGeVector3d(0, 14, 0)), 1e-9);
          EXPECT_EQ(arc->colorIndex(), 1);
        }
      }
      EXPECT_EQ(kinds, (std::map<std::string, int>{{"OdDbLine", 6}, {"OdDbCircle", 1}, {"OdDbArc", 1}, {"OdDbText", 1}}));
    }
    viaProxy = odDbSaveDrawing(back);
  }
  ProxyTestEntity::rxInit();
  EXPECT_EQ(viaProxy, bytes);
  OdDbDatabasePtr again = odDbLoadDrawing(viaProxy.data(), viaProxy.size(), {true, nullptr});
  EXPECT_EQ(describeObjects(again), describeObjects(db));
}

TEST_F(ProxyGraphicsTest, SettingAndLayoutOfTheContainer) {
  // Without custom entities, or with PROXYGRAPHICS 0, a drawing is written in the first layout.
  auto formatOf = [](const std::vector<OdUInt8>& b) {
    OdDbFileHeader h;
    std::memcpy(&h, b.data(), sizeof h);
    return h.format;
  };
  OdDbDatabasePtr plain = makeFileTestDatabase();
  EXPECT_EQ(formatOf(odDbSaveDrawing(plain)), kOdDbFileFormat);
  EXPECT_EQ(odDbProxyGraphics(plain), 1);  // on by default, as in other CAD programs
  OdDbDatabasePtr db = makeDatabase();
  EXPECT_EQ(odDbProxyGraphics(db), 1);
  odDbSetProxyGraphics(db, 0);
  EXPECT_THROW(odDbSetProxyGraphics(db, 2), OdError);
  std::vector<OdUInt8> none = odDbSaveDrawing(db);
  EXPECT_EQ(formatOf(none), kOdDbFileFormat);
  OdDbDatabasePtr back = odDbLoadDrawing(none.data(), none.size(), {true, nullptr});
  EXPECT_EQ(odDbProxyGraphics(back), 0);
  EXPECT_EQ(odDbProxyGraphics(odDbLoadDxf(odDbSaveDxf(db).c_str(), odDbSaveDxf(db).size())), 0);
  EXPECT_EQ(describeObjects(back), describeObjects(db));
  EXPECT_EQ(odDbSaveDxf(db).find("\r\n310\r\n"), std::string::npos);

  // An entity that fails to draw leaves no graphics and does not stop the save.
  odDbSetProxyGraphics(db, 1);
  ProxyTestEntity::s_throwOnDraw = true;
  std::vector<OdUInt8> failed = odDbSaveDrawing(db);
  ProxyTestEntity::s_throwOnDraw = false;
  EXPECT_EQ(formatOf(failed), kOdDbFileFormat);
}

TEST_F(ProxyGraphicsTest, DxfCarriesTheGraphicsAndReadsBack) {
  OdDbDatabasePtr db = makeDatabase();
  std::string dxf = odDbSaveDxf(db);
  std::size_t at = dxf.find("ORVA_PROXY_TEST\r\n  5\r\n");
  ASSERT_NE(at, std::string::npos);
  std::size_t g92 = dxf.find("\r\n 92\r\n", at), g310 = dxf.find("\r\n310\r\n", at), sub = dxf.find("OrvaProxyTest", at);
  EXPECT_LT(g92, g310);
  EXPECT_LT(g310, sub);  // among the entity's common groups, before its own

  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  ProxyTestEntityPtr e = back->getOdDbObjectId(ids[1].getHandle()).safeOpenObject();
  EXPECT_EQ(e->origin, OdGePoint3d(1000, -3.5, 0.25));

  // ezdxf decodes the graphics to the entity's extents, its circle drawn about +Z or about -Z (which
  // readers used to see mirrored through the origin, its centre taken in the circle's own plane), and with
  // a clockwise arc, which used to come out a quarter turn on (from o + (100, 40) to o + (90, 50)), also
  // under a mirroring.
  std::filesystem::path dir = fileTestFolder("proxy_graphics");
  std::filesystem::path script = dir / "extents.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "from ezdxf.proxygraphic import ProxyGraphic\n"
                           "from ezdxf import bbox\n"
                           "doc = ezdxf.readfile(sys.argv[1])\n"
                           "for e in doc.modelspace().query('ORVA_PROXY_TEST'):\n"
                           "    pg = ProxyGraphic(e.proxy_graphic, doc)\n"
                           "    ents = list(pg.virtual_entities())\n"
                           "    b = bbox.extents([x for x in ents if x.dxftype() != 'TEXT'])\n"
                           "    print(len(ents), '%.9f %.9f %.9f %.9f %.9f %.9f' % (*b.extmin, *b.extmax))\n";
  const struct {
    double circleNormal;
    bool clockwiseArc, mirroredArc;
  } cases[] = {{1, false, false}, {-1, false, false}, {1, true, false}, {1, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.circleNormal << " " << c.clockwiseArc << " " << c.mirroredArc);
    ProxyTestEntity::s_circleNormal = OdGeVector3d(0, 0, c.circleNormal);
    ProxyTestEntity::s_clockwiseArc = c.clockwiseArc;
    ProxyTestEntity::s_mirroredArc = c.mirroredArc;
    std::filesystem::path file = dir / "proxy.dxf";
    odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
    ProxyTestEntity::s_circleNormal = OdGeVector3d::kZAxis;
    ProxyTestEntity::s_clockwiseArc = ProxyTestEntity::s_mirroredArc = false;
    int rc = 0;
    std::string out;
    if (!ezdxfAudit(file, rc, out)) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(rc, 0) << out;
    std::filesystem::path result = dir / "extents.txt";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script.string() + " " + file.string() + " > " + result.string()).c_str()),
              0);
    std::ifstream in(result);
    for (const OdDbObjectId& id : ids) {
      int n = 0;
      double x0, y0, z0, x1, y1, z1;
      ASSERT_TRUE(in >> n >> x0 >> y0 >> z0 >> x1 >> y1 >> z1);
      EXPECT_EQ(n, c.clockwiseArc ? 6 : 5);
      // Without the text (ezdxf measures it by fonts of its own) the lines, circle, arc and polygon span
      // o + (0, -10) .. o + (100, 50), all in the plane of o; the clockwise arc reaches to o.x + 110.
      OdGePoint3d o = ProxyTestEntityPtr(id.safeOpenObject())->origin;
      EXPECT_NEAR(x0, o.x, 1e-6);
      EXPECT_NEAR(y0, o.y - 10, 1e-6);
      EXPECT_NEAR(z0, o.z, 1e-6);
      EXPECT_NEAR(x1, o.x + (c.clockwiseArc ? 110 : 100), 1e-6);
      EXPECT_NEAR(y1, o.y + (c.mirroredArc ? 60 : 50), 1e-6);
      EXPECT_NEAR(z1, o.z, 1e-6);
    }
  }
  std::filesystem::remove_all(dir);
}

// The groups of the nth item of a DXF type, from its 0 group up to the next one; empty when there is none.
std::string itemText(const std::string& dxf, const std::string& type, int nth) {
  const std::string head = "\r\n  0\r\n" + type + "\r\n";
  std::size_t at = 0;
  for (int k = 0; k <= nth; ++k) {
    at = dxf.find(head, at ? at + 1 : 0);
    if (at == std::string::npos) return {};
  }
  return dxf.substr(at, dxf.find("\r\n  0\r\n", at + 1) - at);
}

TEST_F(ProxyGraphicsTest, DxfWithoutTheApplicationKeepsItsObjectsAndDrawsThem) {
  OdDbDatabasePtr db = makeDatabase();
  ProxyTestEntityPtr(ids[0].safeOpenObject(OdDb::kForWrite))->setLayer(db->getLayerZeroId());
  std::vector<OdGeExtents3d> own;
  for (const OdDbObjectId& id : ids) own.push_back(extentsOf(ProxyTestEntityPtr(id.safeOpenObject()).get()));
  const std::string dxf = odDbSaveDxf(db);
  std::string dxfBack, dxfViaDrawing;
  std::vector<OdUInt8> drawing;
  {
    ProxyTestEntity::rxUninit();
    FileTestClassUnloaded unloaded;
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size(), options);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         OdString(u"Class ProxyTestEntity is not loaded: its objects are kept as proxies")),
              1);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      OdDbEntityPtr p = back->getOdDbObjectId(ids[i].getHandle()).safeOpenObject();
      ASSERT_TRUE(p->isAProxy());
      const OdDbProxyData* data = odDbProxyData(p);
      EXPECT_TRUE(data->isDxfForm());
      EXPECT_EQ(data->originalClass().dxfName, OdString(u"ORVA_PROXY_TEST"));
      EXPECT_EQ(data->originalClass().appName, OdString(u"OrvaProxyTests"));
      EXPECT_TRUE(data->originalClass().isEntity);
      ASSERT_FALSE(data->dxfGroups().empty());
      EXPECT_EQ(data->dxfGroups()[0].value, "OrvaProxyTest");  // its own groups, from its subclass on
      OdGeExtents3d x;
      ASSERT_EQ(p->getGeomExtents(x), eOk);
      expectSameExtents(x, own[i]);
      OdGiRecorder r;
      r.draw(p);
      EXPECT_EQ(r.records().size(), 5u);
      EXPECT_EQ(p->layer(), OdString(i == 1 ? u"Výztuž" : u"0"));
    }
    dxfBack = odDbSaveDxf(back);
    drawing = odDbSaveDrawing(back);
    OdDbDatabasePtr again = odDbLoadDrawing(drawing.data(), drawing.size(), {true, nullptr});
    auto present = [](std::vector<std::string> lines) {
      lines.erase(std::remove_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("(no object)") != std::string::npos; }),
                  lines.end());
      return lines;
    };
    EXPECT_EQ(present(describeObjects(again)), present(describeObjects(back)));
    dxfViaDrawing = odDbSaveDxf(again);
  }
  ProxyTestEntity::rxInit();
  // Written back, through DXF or through a drawing file, every such object has the groups it came with.
  for (const char* type : {"ORVA_PROXY_TEST", "ORVA_FILE_TEST"}) {
    ASSERT_FALSE(itemText(dxf, type, 0).empty()) << type;
    for (int n = 0; !itemText(dxf, type, n).empty(); ++n) {
      const std::string item = itemText(dxf, type, n);
      EXPECT_EQ(itemText(dxfBack, type, n), item) << type << n;
      EXPECT_EQ(itemText(dxfViaDrawing, type, n), item) << type << n;
    }
  }
  EXPECT_NE(itemText(dxfBack, "CLASS", 0).find("\r\n280\r\n1\r\n"), std::string::npos);  // was a proxy

  // With the application the DXF the proxies wrote reads as the objects themselves.
  OdDbDatabasePtr direct = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbDatabasePtr viaProxies = odDbLoadDxf(dxfBack.data(), dxfBack.size());
  EXPECT_EQ(ProxyTestEntityPtr(viaProxies->getOdDbObjectId(ids[1].getHandle()).safeOpenObject())->origin,
            OdGePoint3d(1000, -3.5, 0.25));
  std::vector<OdDbHandle> custom{ids[0].getHandle(), ids[1].getHandle()};
  for (const OdDbObjectId& id : db->allObjectIds())
    if (!id.openObject().isNull() && id.openObject()->isKindOf(FileTestObject::desc())) custom.push_back(id.getHandle());
  ASSERT_GT(custom.size(), 2u);
  for (const OdDbHandle& h : custom) {
    OdDbObjectPtr a = viaProxies->getOdDbObjectId(h).openObject(), b = direct->getOdDbObjectId(h).openObject();
    if (b.isNull()) continue;  // not in DXF at all
    ASSERT_FALSE(a.isNull());
    EXPECT_FALSE(a->isAProxy());
    EXPECT_EQ(describeObject(a), describeObject(b));
  }
  // A drawing file keeps them proxies (only a DXF reader hands groups to a class), and says so.
  std::vector<OdString> warnings;
  OdDbDatabasePtr kept = odDbLoadDrawing(drawing.data(), drawing.size(), {true, &warnings});
  EXPECT_TRUE(OdDbEntityPtr(kept->getOdDbObjectId(ids[0].getHandle()).safeOpenObject())->isAProxy());
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                       OdString(u"Objects of ProxyTestEntity read from DXF without their application stay proxies")),
            1);
}

TEST_F(ProxyGraphicsTest, DamagedGroupsOfADxfProxyAreRefused) {
  // Kept groups go back into DXF as lines: a value with a line end in a drawing file would split into
  // other groups there.
  OdDbProxyEntityPtr p = OdDbProxyEntity::createObject();
  OdDbFileClass cls;
  cls.name = u"X";
  cls.dxfName = u"X";
  cls.isEntity = true;
  p->setDxfGroups(cls, {{100, "X", 0}, {1, "a\r\n  0\r\nLINE", 0}});
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  p->dwgOutFields(f);
  f->rewind();
  OdDbProxyEntityPtr back = OdDbProxyEntity::createObject();
  EXPECT_EQ(back->dwgInFields(f), eInvalidInput);
  p->setDxfGroups(cls, {{100, "X", 0}, {1, "a b", 0}});
  f->reset();
  p->dwgOutFields(f);
  f->rewind();
  ASSERT_EQ(back->dwgInFields(f), eOk);
  ASSERT_EQ(back->dxfGroups().size(), 2u);
  EXPECT_EQ(back->dxfGroups()[1].value, "a b");
}

TEST_F(ProxyGraphicsTest, ProxiesOfADrawingFileGoToDxfWithTheirStream) {
  OdDbDatabasePtr db = makeDatabase();
  ProxyTestEntityPtr(ids[0].safeOpenObject(OdDb::kForWrite))->setLayer(db->getLayerZeroId());
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  std::string dxf;
  std::filesystem::path dir = fileTestFolder("proxy_stream_dxf");
  {
    ProxyTestEntity::rxUninit();
    FileTestClassUnloaded unloaded;
    OdDbDatabasePtr proxies = odDbLoadDrawing(bytes.data(), bytes.size(), {false, nullptr});
    dxf = odDbSaveDxf(proxies);
    odDbWriteFile(proxies, OdString((dir / "proxies.dxf").string().c_str()), OdDb::kDxf);
    // Read back without the application they are the same proxies: the drawing file saved from them is
    // the one they came from.
    OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr a = proxies->getOdDbObjectId(id.getHandle()).safeOpenObject();
      OdDbObjectPtr b = back->getOdDbObjectId(id.getHandle()).safeOpenObject();
      ASSERT_TRUE(b->isAProxy());
      EXPECT_FALSE(odDbProxyData(b)->isDxfForm());
      EXPECT_EQ(odDbProxyData(b)->originalStream(), odDbProxyData(a)->originalStream());
      EXPECT_EQ(odDbProxyData(b)->proxyGraphics(), odDbProxyData(a)->proxyGraphics());
      EXPECT_EQ(odDbProxyData(b)->originalClass(), odDbProxyData(a)->originalClass());
      EXPECT_EQ(describeObject(b), describeObject(a));
    }
  }
  ProxyTestEntity::rxInit();
  EXPECT_NE(dxf.find("\r\n  0\r\nACAD_PROXY_ENTITY\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n  0\r\nACAD_PROXY_OBJECT\r\n"), std::string::npos);
  // With the application they are the objects again.
  OdDbDatabasePtr objects = odDbLoadDxf(dxf.data(), dxf.size());
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr o = objects->getOdDbObjectId(id.getHandle()).safeOpenObject();
    ASSERT_FALSE(o->isAProxy());
    EXPECT_EQ(describeObject(o), describeObject(id.safeOpenObject()));
  }
  const std::string plainDxf = odDbSaveDxf(db);
  OdDbDatabasePtr direct = odDbLoadDxf(plainDxf.data(), plainDxf.size());
  int customObjects = 0;
  for (const OdDbObjectId& id : db->allObjectIds())
    if (!id.openObject().isNull() && id.openObject()->isKindOf(FileTestObject::desc())) {
      OdDbObjectPtr d = direct->getOdDbObjectId(id.getHandle()).openObject();
      if (d.isNull()) continue;  // DXF does not hold it, with or without the application
      OdDbObjectPtr o = objects->getOdDbObjectId(id.getHandle()).openObject();
      ASSERT_FALSE(o.isNull());
      EXPECT_EQ(describeObject(o), describeObject(d));
      ++customObjects;
    }
  EXPECT_GT(customObjects, 0);

  // A proxy whose data is no drawing-file stream (DXF data, a size that does not add up) is kept as a
  // proxy of its groups: drawn from its graphics, written back as it came, through DXF and a drawing file.
  struct Case {
    const char* type;
    const char* group;  // the group changed, within the item
    const char* value;
  } cases[] = {{"ACAD_PROXY_ENTITY", "\r\n 93\r\n", "999"},
               {"ACAD_PROXY_ENTITY", "\r\n 70\r\n", "     1"},
               {"ACAD_PROXY_OBJECT", "\r\n 70\r\n", "     1"},
               {"ACAD_PROXY_OBJECT", "\r\n 93\r\n", "7"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.type) + k.group + k.value);
    std::string changed = dxf;
    const std::size_t item = changed.find(std::string("\r\n  0\r\n") + k.type);
    const std::size_t at = changed.find(k.group, item);
    ASSERT_NE(at, std::string::npos);
    const std::size_t valueEnd = changed.find("\r\n", at + std::strlen(k.group));
    changed.replace(at + std::strlen(k.group), valueEnd - at - std::strlen(k.group), k.value);
    const std::string before = itemText(changed, k.type, 0);
    std::vector<OdString> warnings;
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    OdDbDatabasePtr read = odDbLoadDxf(changed.data(), changed.size(), options);
    int proxies = 0;
    for (const OdDbObjectId& id : read->allObjectIds()) {
      OdDbObjectPtr o = id.openObject();
      const OdDbProxyData* p = o.isNull() ? nullptr : odDbProxyData(o);
      if (!p || !p->isDxfForm()) continue;
      ++proxies;
      EXPECT_EQ(p->originalClass().dxfName, OdString(k.type));
      if (OdDbEntityPtr e = OdDbEntity::cast(o); !e.isNull()) {
        OdGiRecorder r;
        r.draw(e);
        EXPECT_EQ(r.records().size(), 5u);  // its graphics
      }
    }
    EXPECT_EQ(proxies, 1);
    const std::string out = odDbSaveDxf(read);
    EXPECT_EQ(itemText(out, k.type, 0), before);
    EXPECT_EQ(out.find("\r\n  1\r\n" + std::string(k.type) + "\r\n"), std::string::npos);  // no CLASS of it
    const std::vector<OdUInt8> drawingOut = odDbSaveDrawing(read);
    OdDbDatabasePtr reopened = odDbLoadDrawing(drawingOut.data(), drawingOut.size(), {true, nullptr});
    EXPECT_EQ(itemText(odDbSaveDxf(reopened), k.type, 0), before);
    const std::filesystem::path file = dir / "kept.dxf";
    std::ofstream(file, std::ios::binary) << out;
    int rc = 0;
    std::string audit;
    if (ezdxfAudit(file, rc, audit)) {
      EXPECT_EQ(rc, 0) << audit;
    }
  }

  int rc = 0;
  std::string out;
  if (!ezdxfAudit(dir / "proxies.dxf", rc, out)) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(rc, 0) << out;
  std::filesystem::remove_all(dir);
}
}  // namespace
