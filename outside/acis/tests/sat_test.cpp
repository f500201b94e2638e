// SAT and SAB records: round trips of every kind of geometry, the layouts of the versions, records the
// kernel does not know, and hostile data.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include "acis.h"
#include "acis_kit.h"
#include "acis_test.h"

namespace {

double volumeOf(BODY* b) {
  double v = 0, accy = 0, pm[3];
  SPAposition c;
  tensor t;
  SPAunit_vector axes[3];
  EXPECT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 0, 1e-9, v, c, t, pm, axes, accy).ok());
  return v;
}
double areaOf(BODY* b) {
  double a = 0, accy = 0;
  EXPECT_TRUE(api_ent_area(b, 1e-9, a, accy).ok());
  return a;
}
int countOf(outcome (*get)(ENTITY*, ENTITY_LIST&), ENTITY* e) {
  ENTITY_LIST l;
  get(e, l);
  return l.count();
}

// Text through a C file (SAT or SAB) and back.
std::string saveToBytes(BODY* b, bool text) {
  FILE* f = std::tmpfile();
  ENTITY_LIST l;
  l.add(b);
  EXPECT_TRUE(api_save_entity_list(f, text, l).ok());
  std::string bytes;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) bytes += (char)c;
  std::fclose(f);
  return bytes;
}
outcome restoreBytes(const std::string& bytes, bool text, ENTITY_LIST& out) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  outcome o = api_restore_entity_list(f, text, out);
  std::fclose(f);
  return o;
}

struct Version {
  int major, minor;
  ~Version() { api_save_version(7, 0); }
};

BODY* makeKind(int kind) {
  BODY* b = nullptr;
  switch (kind) {
    case 0: api_solid_block(SPAposition(1, 2, 3), SPAposition(4, 6, 8), b); break;
    case 1: api_solid_sphere(SPAposition(5, -3, 2), 2.5, b); break;
    case 2: api_solid_torus(SPAposition(-4, 0, 1), 3, 1, b); break;
    case 3: api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(1, 1, 5), 2, 2, 2, nullptr, b); break;
    case 4: api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 5), 2, 2, 1, nullptr, b); break;
    case 5: {
      SPAposition xpt(1, 0, 0);
      api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 4), 3, 1.5, 3, &xpt, b);
      break;
    }
    case 6: {  // free-form faces: an elliptic cone
      SPAposition xpt(1, 0, 0);
      api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 4), 3, 1.5, 1, &xpt, b);
      break;
    }
    default: break;
  }
  return b;
}

}  // namespace

// Every kind of surface and curve the kernel writes, in SAT and SAB, at versions 4.0 to 7.0 and with
// sequence numbers: the same topology, volume and area, and the attributes as they were.
TEST(SatFiles, RoundTripsOfEveryKind) {
  api_start_modeller(0);
  for (int kind = 0; kind <= 6; ++kind)
    for (int v : {400, 600, 700, 1700})  // 1700: the sequence-numbered form of 7.0
      for (bool text : {true, false}) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " version " + std::to_string(v) + (text ? " SAT" : " SAB"));
        Version restoreVersion{7, 0};
        BODY* b = makeKind(kind);
        ASSERT_NE(nullptr, b);
        ENTITY_LIST faces;
        api_get_faces(b, faces);
        new ATTRIB_COL(faces[0], 5);
        new ATTRIB_RGB(faces[faces.count() - 1], rgb_color(0.25, 0.5, 1.0));
        const int version = v == 1700 ? 700 : v;
        api_save_version(version / 100, version % 100);
        api_set_int_option("sequence_save_files", v == 1700 ? 1 : 0);
        std::string bytes = saveToBytes(b, text);
        api_set_int_option("sequence_save_files", 0);
        if (text) {
          EXPECT_EQ(0u, bytes.find(std::to_string(version) + " "));
          EXPECT_EQ(version >= 700, bytes.find(" @") != std::string::npos);  // counted strings with "@"
          EXPECT_EQ(version >= 500 && kind != 1 && kind != 2, bytes.find("7 unknown") != std::string::npos);
          EXPECT_EQ(v == 1700, bytes.find("\n-0 body ") != std::string::npos);
          EXPECT_NE(std::string::npos, bytes.find("End-of-ACIS-data"));
        } else {
          EXPECT_EQ(0u, bytes.find("ACIS BinaryFile"));
        }
        ENTITY_LIST back;
        outcome o = restoreBytes(bytes, text, back);
        ASSERT_TRUE(o.ok()) << o.error_number();
        ASSERT_EQ(1, back.count());
        auto* r = static_cast<BODY*>(back[0]);
        for (auto get : {api_get_faces, api_get_loops, api_get_coedges, api_get_edges, api_get_vertices})
          EXPECT_EQ(countOf(get, b), countOf(get, r));
        EXPECT_NEAR(volumeOf(b), volumeOf(r), 1e-9 * std::fabs(volumeOf(b)));
        EXPECT_NEAR(areaOf(b), areaOf(r), 1e-9 * areaOf(b));
        ENTITY_LIST rf;
        api_get_faces(r, rf);
        auto* col = static_cast<ATTRIB_COL*>(find_attrib(rf[0], ATTRIB_COL_TYPE));
        ASSERT_NE(nullptr, col);
        EXPECT_EQ(5, col->colour());
        auto* rgb = static_cast<ATTRIB_RGB*>(find_attrib(rf[rf.count() - 1], ATTRIB_RGB_TYPE));
        ASSERT_NE(nullptr, rgb);
        EXPECT_EQ(0.25, rgb->color().red());
        EXPECT_EQ(1.0, rgb->color().blue());
        int major = 0, minor = 0;
        api_get_save_version(major, minor);
        EXPECT_EQ(version, major * 100 + minor);
        api_del_entity(b);
        api_del_entity(r);
      }
}

// A moved body keeps its transform; a record of a class the kernel does not know is kept as stored and
// written back as it was read; records of another program's later form (an asm header) read.
TEST(SatFiles, TransformsStoredRecordsAndLaterForms) {
  api_start_modeller(0);
  const long live = acis_test::liveEntities();
  BODY* b = nullptr;
  api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 2, 3), b);
  api_transform_entity(b, rotate_transf(0.5, SPAvector(0, 0, 1)) * translate_transf(SPAvector(100, -50, 7)));
  std::string text = saveToBytes(b, true);
  ENTITY_LIST back;
  outcome o = restoreBytes(text, true, back);
  ASSERT_TRUE(o.ok()) << o.error_number() << text;
  auto* r = static_cast<BODY*>(back[0]);
  ASSERT_NE(nullptr, r->transform());
  SPAbox a = get_body_box(b), c = get_body_box(r);
  EXPECT_NEAR(a.low().x(), c.low().x(), 1e-9);
  EXPECT_NEAR(a.high().y(), c.high().y(), 1e-9);
  EXPECT_NEAR(6.0, volumeOf(r), 1e-9);
  api_del_entity(r);

  // An attribute of a class nobody registered: stored, then saved back with the same fields.
  std::size_t at = text.find("face ");
  ASSERT_NE(std::string::npos, at);
  std::string withProbe = text;
  // Point the first face's attribute field at a new record appended before the end marker.
  std::size_t firstField = withProbe.find("$-1", at);
  std::size_t records = 0;
  for (std::size_t p = withProbe.find("#\n"); p != std::string::npos; p = withProbe.find("#\n", p + 1)) ++records;
  std::size_t faceRecord = 0;
  for (std::size_t p = withProbe.find("#\n"); p != std::string::npos && p < at; p = withProbe.find("#\n", p + 1))
    ++faceRecord;
  withProbe.replace(firstField, 3, "$" + std::to_string(records));
  std::size_t end = withProbe.find("End-of-ACIS-data");
  withProbe.insert(end, "probe-vendor-attrib $-1 -1 $-1 $-1 $" + std::to_string(faceRecord) + " 42 @5 hello 1.5 #\n");
  ENTITY_LIST probe;
  o = restoreBytes(withProbe, true, probe);
  ASSERT_TRUE(o.ok()) << o.error_number();
  ENTITY_LIST faces;
  api_get_faces(probe[0], faces);
  ATTRIB* stored = find_attrib(faces[0], ATTRIB_STORED_TYPE);
  ASSERT_NE(nullptr, stored);
  EXPECT_STREQ("probe-vendor-attrib", stored->type_name());
  std::string again = saveToBytes(static_cast<BODY*>(probe[0]), true);
  EXPECT_NE(std::string::npos, again.find("probe-vendor-attrib $-1 -1 $-1 $-1 $")) << again;
  EXPECT_NE(std::string::npos, again.find(" 42 @5 hello 1.5 #"));
  api_del_entity(probe[0]);

  // Another program's later form: version 21800, an asm header first, the end of ASM data.
  std::string later = text;
  later.replace(0, 3, "21800");
  std::size_t firstRecord = later.find("body ");
  later.insert(firstRecord, "asmheader $-1 -1 @12 208.0.4.7009 #\n");
  // Pointers move up by one record.
  std::string shifted;
  for (std::size_t i = 0; i < later.size(); ++i) {
    if (later[i] == '$' && i > firstRecord + 30 && later[i + 1] != '-') {
      std::size_t j = i + 1;
      long n = std::strtol(later.c_str() + j, nullptr, 10);
      while (std::isdigit((unsigned char)later[j])) ++j;
      shifted += "$" + std::to_string(n + 1);
      i = j - 1;
    } else {
      shifted += later[i];
    }
  }
  std::size_t endAcis = shifted.find("End-of-ACIS-data");
  shifted.replace(endAcis, 16, "End-of-ASM-data");
  ENTITY_LIST laterBack;
  o = restoreBytes(shifted, true, laterBack);
  ASSERT_TRUE(o.ok()) << o.error_number();
  ASSERT_EQ(1, laterBack.count());
  EXPECT_NEAR(6.0, volumeOf(static_cast<BODY*>(laterBack[0])), 1e-9);
  api_del_entity(laterBack[0]);
  api_del_entity(b);
  EXPECT_EQ(live, acis_test::liveEntities());
}

// Hostile data fails with an error number, leaves no entity behind and never loops or reads outside.
TEST(SatFiles, HostileDataFails) {
  api_start_modeller(0);
  BODY* b = nullptr;
  api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), b);
  const std::string good = saveToBytes(b, true);
  api_del_entity(b);
  auto edit = [&](const std::string& from, const std::string& to, int nth = 0) {
    std::string s = good;
    std::size_t at = s.find(from);
    for (int i = 0; i < nth && at != std::string::npos; ++i) at = s.find(from, at + 1);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // The first coedge record's next pointer, pointed at itself: its loop's ring never comes back.
  std::size_t co = good.find("coedge ");
  std::size_t nextPtr = good.find('$', good.find('$', good.find('$', co) + 1) + 1);
  std::size_t idx = 0;
  for (std::size_t p = good.find("#\n"); p < co; p = good.find("#\n", p + 1)) ++idx;
  std::size_t nextEnd = good.find(' ', nextPtr);
  std::string pastEnd = good, selfRing = good;
  pastEnd.replace(nextPtr, nextEnd - nextPtr, "$100000");
  selfRing.replace(nextPtr, nextEnd - nextPtr, "$" + std::to_string(idx));
  // A second body naming the first one's transform.
  std::size_t records = 0;
  const std::size_t endData = good.find("End-of-ACIS-data");
  for (std::size_t p = good.find("#\n"); p < endData; p = good.find("#\n", p + 1)) ++records;
  std::string sharedTransform = good;
  const std::string t = "$" + std::to_string(records);
  sharedTransform.insert(endData, "transform $-1 -1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear #\n"
                                  "body $-1 -1 $-1 $-1 $-1 " + t + " #\n");
  sharedTransform.replace(sharedTransform.find("body $-1 -1 $-1 $1 $-1 $-1"), 26, "body $-1 -1 $-1 $1 $-1 " + t);
  struct Case {
    const char* name;
    std::string data;
    int error;
  } cases[] = {
      {"pointer past the records", pastEnd, ACIS_BAD_TOPOLOGY},
      {"coedge ring that never comes back", selfRing, ACIS_BAD_TOPOLOGY},
      {"lump pointer at a face", edit("body $-1 -1 $-1 $1", "body $-1 -1 $-1 $4"), ACIS_BAD_TOPOLOGY},
      {"negative pointer", edit("body $-1 -1 $-1 $1", "body $-1 -1 $-1 $-7"), ACIS_BAD_TOPOLOGY},
      {"huge string count", edit("@7 unknown", "@2000000000 unknown"), ACIS_BAD_ARGUMENT},
      {"negative string count", edit("@7 unknown", "@-5 unknown"), ACIS_BAD_ARGUMENT},
      {"surface it cannot make", edit("plane-surface", "meshsurf-surface"), ACIS_BAD_SPLINE},
      {"truncated", good.substr(0, good.size() / 2), ACIS_BAD_ARGUMENT},
      {"no SAT", "hello world", ACIS_BAD_ARGUMENT},
      {"empty", "", ACIS_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long live = acis_test::liveEntities();
    ENTITY_LIST out;
    outcome o = restoreBytes(c.data, true, out);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(c.error, o.error_number());
    EXPECT_EQ(0, out.count());
    EXPECT_EQ(live, acis_test::liveEntities());
  }
  ENTITY_LIST ok;
  ASSERT_TRUE(restoreBytes(good, true, ok).ok());
  api_del_entity(ok[0]);
  // Geometry two owners name is copied for the second: each body deletes its own. (Topology two
  // bodies name, an edge say, fails: the fuzz seeds hold such files.)
  const long live = acis_test::liveEntities();
  ENTITY_LIST two;
  outcome o = restoreBytes(sharedTransform, true, two);
  ASSERT_TRUE(o.ok()) << o.error_number();
  ASSERT_EQ(2, two.count());
  ASSERT_TRUE(static_cast<BODY*>(two[0])->transform() && static_cast<BODY*>(two[1])->transform());
  EXPECT_NE(static_cast<BODY*>(two[0])->transform(), static_cast<BODY*>(two[1])->transform());
  api_del_entity(two[0]);
  api_del_entity(two[1]);
  EXPECT_EQ(live, acis_test::liveEntities());
}

// A file's data is checked in time linear in it: a loop of many coedges all in one partner ring (each on
// the same edge) took the ring's length squared, 24 s at 64,000 coedges, before anything refused it.
TEST(SatFiles, ALongPartnerRingIsCheckedOnce) {
  api_start_modeller(0);
  const int n = 64000;
  VERTEX* v = new VERTEX(new APOINT(0, 0, 0));
  EDGE* e = new EDGE();
  e->set_start(v);
  e->set_end(v);
  v->set_edge(e);
  LOOP* loop = new LOOP();
  std::vector<COEDGE*> c(n);
  for (int i = 0; i < n; ++i) c[i] = new COEDGE();
  for (int i = 0; i < n; ++i) {
    c[i]->set_edge(e);
    c[i]->set_next(c[(i + 1) % n]);
    c[i]->set_previous(c[(i + n - 1) % n]);
    c[i]->set_partner(c[(i + 1) % n]);
    c[i]->set_owner(loop);
  }
  e->set_coedge(c[0]);
  loop->set_start(c[0]);
  FILE* f = std::tmpfile();
  ENTITY_LIST list;
  list.add(loop);
  ASSERT_TRUE(api_save_entity_list(f, false, list).ok());
  api_del_entity(loop);
  std::string bytes;
  std::rewind(f);
  for (int ch; (ch = std::fgetc(f)) != EOF;) bytes += (char)ch;
  std::fclose(f);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "SAT" : "SAB");
    std::string data = bytes;
    if (text) {
      ENTITY_LIST back;
      ASSERT_TRUE(restoreBytes(bytes, false, back).ok());
      FILE* t = std::tmpfile();
      ASSERT_TRUE(api_save_entity_list(t, true, back).ok());
      for (int i = 0; i < back.count(); ++i) api_del_entity(back[i]);
      data.clear();
      std::rewind(t);
      for (int ch; (ch = std::fgetc(t)) != EOF;) data += (char)ch;
      std::fclose(t);
    }
    const auto start = std::chrono::steady_clock::now();
    ENTITY_LIST out;
    restoreBytes(data, text, out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < out.count(); ++i) api_del_entity(out[i]);
    EXPECT_LT(seconds, 5.0);
  }
}

// The kit's calls: a shape with records to SAT 7.0 and back.
TEST(SatFiles, KitCallsWriteVersionSeven) {
  api_start_modeller(0);
  api_save_version(6, 0);
  BODY* b = nullptr;
  api_solid_sphere(SPAposition(1, 1, 1), 2, b);
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  new ATTRIB_COL(faces[0], 3);
  TopoDS_Shape shape;
  acis_kit::EntityRecords records;
  ASSERT_TRUE(acis_kit::bodyToShape(b, shape, records));
  std::string text;
  ASSERT_TRUE(acis_kit::shapeToSat(shape, records, text));
  EXPECT_EQ(0u, text.find("700 "));
  int major = 0, minor = 0;
  api_get_save_version(major, minor);
  EXPECT_EQ(600, major * 100 + minor);
  TopoDS_Shape back;
  acis_kit::EntityRecords backRecords;
  int error = -1;
  ASSERT_TRUE(acis_kit::satToShape(text.data(), text.size(), back, backRecords, error));
  EXPECT_EQ(0, error);
  EXPECT_EQ(records.faces, backRecords.faces);
  EXPECT_FALSE(acis_kit::satToShape(text.data(), text.size() / 3, back, backRecords, error));
  EXPECT_NE(0, error);
  api_del_entity(b);
  api_save_version(7, 0);
}

// An elliptic cone to its apex (a free-form side singular at the apex) through the kit's calls.
TEST(SatFiles, EllipticConeToItsApex) {
  api_start_modeller(0);
  BODY* b = nullptr;
  SPAposition xpt(2, 0, 0);
  ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 3), 2, 1, 0, &xpt, b).ok());
  ENTITY_LIST fs, es;
  api_get_faces(b, fs);
  api_get_edges(b, es);
  for (ENTITY_LIST* l : {&fs, &es})
    for (int i = 0; i < l->count(); ++i) new ATTRIB_COL((*l)[i], 3);
  TopoDS_Shape shape;
  acis_kit::EntityRecords records;
  ASSERT_TRUE(acis_kit::bodyToShape(b, shape, records));
  // Moved there and back as the kit moves shapes (a copy of the geometry).
  for (double dz : {100.0, -100.0}) {
    gp_Trsf t;
    t.SetTranslation(gp_Vec(0, 0, dz));
    shape = BRepBuilderAPI_Transform(shape, t, Standard_True).Shape();
  }
  std::string text;
  ASSERT_TRUE(acis_kit::shapeToSat(shape, records, text));
  TopoDS_Shape back;
  int error = 0;
  ASSERT_TRUE(acis_kit::satToShape(text.data(), text.size(), back, records, error)) << error;
  BODY* r = acis_kit::shapeToBody(back, records);
  ASSERT_NE(nullptr, r);
  EXPECT_NEAR(areaOf(b), areaOf(r), 1e-9 * areaOf(b)) << text;
  EXPECT_NEAR(volumeOf(b), volumeOf(r), 1e-9 * volumeOf(b));
  api_del_entity(b);
  api_del_entity(r);
}
