// SAT and SAB: the bytes of each field of the three file interfaces, the attribute records, saving and
// restoring through streams and strings, SAT text files with their colours, and outside readers.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include <unistd.h>

#include "MdSatStream.h"
#include "OdError.h"
#include "md_fixture.h"

namespace fs = std::filesystem;
using md::CMdSatStream;
using md::OdStreamToBinaryFile;
using md::OdStreamToSATFile;

namespace {

const enum_table kTable{{0, "open"}, {1, "closed"}};

std::string bytesOf(OdStreamBuf* s) {
  std::string out((std::size_t)s->length(), '\0');
  s->rewind();
  if (!out.empty()) s->getBytes(&out[0], (OdUInt32)out.size());
  return out;
}
OdStreamBufPtr streamOf(const std::string& bytes) {
  OdMemoryStreamPtr s = OdMemoryStream::createNew();
  if (!bytes.empty()) s->putBytes(bytes.data(), (OdUInt32)bytes.size());
  s->rewind();
  return s;
}

struct WriteRow {
  const char* name;
  std::function<void(FileInterface&)> write;
  const char* sat;     // CMdSatStream
  const char* stream;  // OdStreamToSATFile
};

// Records of one class in a SAT text, pointers shown as $*.
std::vector<std::string> recordsOf(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  std::regex ptr("\\$[0-9]+");
  std::size_t at = 0;
  while ((at = text.find(name + " ", at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == '\n') {
      std::size_t end = text.find("#", at);
      out.push_back(std::regex_replace(text.substr(at, end + 1 - at), ptr, "$*"));
    }
    at += name.size();
  }
  return out;
}

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf.acis.api' >/dev/null 2>&1") == 0; }
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char b[512];
  while (std::fgets(b, sizeof b, p)) out += b;
  pclose(p);
  return out;
}

struct TempDir {
  fs::path path;
  TempDir() {
    char t[] = "/tmp/md_sat_XXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { fs::remove_all(path); }
};

OdString odName(const fs::path& p) { return OdString(p.string().c_str()); }

}  // namespace

// Every row of both text interfaces' writing tables, byte for byte.
TEST(SatStreams, WriteTables) {
  const WriteRow rows[] = {
      {"logical true", [](FileInterface& f) { f.write_logical(true, "F", "T"); }, "T ", "T "},
      {"logical false", [](FileInterface& f) { f.write_logical(false, "forward", "reversed"); }, "forward ", "forward "},
      {"enum", [](FileInterface& f) { f.write_enum(1, kTable); }, "closed ", "closed "},
      {"char", [](FileInterface& f) { f.write_char('x'); }, "x", "x"},
      {"short", [](FileInterface& f) { f.write_short(-12); }, "-12 ", "-12 "},
      {"long", [](FileInterface& f) { f.write_long(-123456); }, "-123456 ", "-123456 "},
      {"float", [](FileInterface& f) { f.write_float(1.0f / 3); }, "0.333333 ", "0.3333333432674408 "},
      {"double", [](FileInterface& f) { f.write_double(1.0 / 3); }, "0.333333333333333 ", "0.33333333333333331 "},
      {"minus zero", [](FileInterface& f) { f.write_double(-0.0); }, "-0 ", "0 "},
      {"string", [](FileInterface& f) { f.write_string("abc"); }, "3 abc\r\n", "3 abc "},
      {"string of a given length", [](FileInterface& f) { f.write_string("abcdef", 2); }, "2 ab\r\n", "2 ab "},
      {"literal", [](FileInterface& f) { f.write_literal_string("lit", 1); }, "lit ", "l "},
      {"position", [](FileInterface& f) { f.write_position(SPAposition(1, -2.5, 3)); }, "1 -2.5 3 ", "1 -2.5 3 "},
      {"vector", [](FileInterface& f) { f.write_vector(SPAvector(0, 0, 1)); }, "0 0 1 ", "0 0 1 "},
      {"pointer", [](FileInterface& f) { f.write_pointer(7); }, "$7 ", "$7 "},
      {"null pointer", [](FileInterface& f) { f.write_pointer(-1); }, "$-1 ", "$-1 "},
      {"header", [](FileInterface& f) { f.write_header(600, 0, 1, 0); }, "600 0 1 0 ", "600 0 1 0 \r\n"},
      {"header of 1.05", [](FileInterface& f) { f.write_header(105, 12, 1, 0); }, "105 12 1 0 ",
       "105 12 1 0                                 \r\n"},
      {"id part", [](FileInterface& f) { f.write_id("color", 3); }, "color-", "color-"},
      {"id", [](FileInterface& f) { f.write_id("attrib", 1); }, "attrib ", "attrib "},
      {"sequence", [](FileInterface& f) { f.write_sequence(5); }, "-5 ", "-5 "},
      {"newline 0", [](FileInterface& f) { f.write_newline(0); }, "", "\r\n"},
      {"newline 2", [](FileInterface& f) { f.write_newline(2); }, "\r\n\r\n", "\r\n"},
      {"subtypes", [](FileInterface& f) { f.write_subtype_start(), f.write_subtype_end(); }, "{ } ", "{}"},
      {"terminator", [](FileInterface& f) { f.write_terminator(); }, "#\r\n", "#\r\n"},
  };
  for (const WriteRow& r : rows) {
    SCOPED_TRACE(r.name);
    CMdSatStream sat;
    r.write(sat);
    EXPECT_EQ(r.sat, sat.text());
    OdStreamBufPtr s = OdMemoryStream::createNew();
    OdStreamToSATFile file(s.get());
    r.write(file);
    EXPECT_EQ(r.stream, bytesOf(s.get()));
  }
  // From version 7.0 strings are written with "@"; the 1.05 header is padded to 43 bytes before CR LF.
  OdStreamBufPtr s = OdMemoryStream::createNew();
  OdStreamToSATFile file(s.get());
  file.write_header(700, 0, 1, 0);
  file.write_string("unknown");
  EXPECT_EQ("700 0 1 0 \r\n@7 unknown ", bytesOf(s.get()));
  EXPECT_EQ(45u, std::string("105 12 1 0                                 \r\n").size());
  // Tagged data through OdStreamToSATFile: logicals as "1" and "0", text alone, unknown numbers nothing.
  struct DataRow {
    int type;
    long l;
    const char* s;
    const char* bytes;
  } data[] = {{tagged_data::True, 0, "", "1 "},        {tagged_data::False, 0, "", "0 "},
              {tagged_data::Literal, 0, " 42 @2 hi ", " 42 @2 hi "}, {tagged_data::Pointer, 3, "", "$3 "},
              {tagged_data::Long, -4, "", "-4 "},        {tagged_data::Id, 0, "attrib", "attrib "},
              {tagged_data::IdPart, 0, "color", "color-"}, {99, 0, "", ""}};
  for (const DataRow& d : data) {
    OdStreamBufPtr t = OdMemoryStream::createNew();
    OdStreamToSATFile f(t.get());
    tagged_data datum;
    datum.type = d.type;
    datum.l = d.l;
    datum.s = d.s;
    f.write_data(datum);
    EXPECT_EQ(d.bytes, bytesOf(t.get())) << d.type;
  }
  // A value without a name in the table.
  OdStreamBufPtr e = OdMemoryStream::createNew();
  OdStreamToSATFile bad(e.get());
  EXPECT_THROW(bad.write_enum(7, kTable), OdError);
  CMdSatStream badSat;
  EXPECT_THROW(badSat.write_enum(7, kTable), acis_exception);
}

// The reading tables: logicals "0" and "1", a short caller buffer, a compound type name, odd numbers,
// and counts or tokens the data cannot hold.
TEST(SatStreams, ReadTables) {
  {
    OdStreamBufPtr s = streamOf("0 1 T F X ");
    OdStreamToSATFile f(s.get());
    EXPECT_FALSE(f.read_logical("F", "T"));
    EXPECT_TRUE(f.read_logical("F", "T"));
    EXPECT_TRUE(f.read_logical("F", "T"));
    EXPECT_FALSE(f.read_logical("F", "T"));
    EXPECT_THROW(f.read_logical("F", "T"), OdError);
  }
  {
    OdStreamBufPtr s = streamOf("@10 abcdefghij rest 3 xyz next");
    OdStreamToSATFile f(s.get());
    char b[4];
    EXPECT_EQ(3u, f.read_string(b, sizeof b));
    EXPECT_STREQ("abc", b);
    char id[32];
    EXPECT_EQ(4, f.read_id(id, sizeof id));
    EXPECT_STREQ("rest", id);
    int n = 0;
    char* t = f.read_string(n);  // no "@" before a version 7.0 string
    EXPECT_EQ(3, n);
    EXPECT_STREQ("xyz", t);
    acis_free(t);
  }
  {
    OdStreamBufPtr s = streamOf("color-adesk-attrib $-1 -17 F");
    OdStreamToSATFile f(s.get());
    char id[64];
    EXPECT_EQ(18, f.read_id(id, sizeof id));
    EXPECT_STREQ("color-adesk-attrib", id);
    EXPECT_EQ(-1, f.read_pointer());
    EXPECT_EQ(-17, f.read_long());
    EXPECT_EQ('F', f.read_long());  // another token byte ends a number: its code
    char small[8];
    OdStreamBufPtr s2 = streamOf("color-adesk-attrib ");
    OdStreamToSATFile f2(s2.get());
    EXPECT_THROW(f2.read_id(small, sizeof small), OdError);
  }
  {
    OdStreamBufPtr s = streamOf("-3 body");
    OdStreamToSATFile f(s.get());
    EXPECT_EQ(3, f.read_sequence());
    EXPECT_EQ(-1, f.read_sequence());
  }
  // Counts beyond the bytes left, negative ones, and a token longer than the buffer are refused.
  for (const char* text : {"@2000000000 ab", "@-5 ab", "@12 short"}) {
    OdStreamBufPtr s = streamOf(text);
    OdStreamToSATFile f(s.get());
    int n = 0;
    EXPECT_THROW(acis_free(f.read_string(n)), OdError) << text;
  }
  {
    OdStreamBufPtr s = streamOf(std::string(300, '7') + " ");
    OdStreamToSATFile f(s.get());
    EXPECT_THROW(f.read_double(), OdError);
  }
  // CMdSatStream: the same rows in its own form; its errors are the kernel's.
  {
    CMdSatStream f;
    f.stream() << "1 0 forw reversed 5 hello 2000000000 ab -4 xy color-adesk-attrib ";
    EXPECT_TRUE(f.read_logical("forward", "reversed"));
    EXPECT_FALSE(f.read_logical("forward", "reversed"));
    EXPECT_FALSE(f.read_logical("forward", "reversed"));  // matched over the token's own length
    EXPECT_TRUE(f.read_logical("forward", "reversed"));
    char b[6];
    EXPECT_EQ(5u, f.read_string(b, sizeof b));
    EXPECT_STREQ("hello", b);
    int n = 0;
    EXPECT_THROW(f.read_string(n), acis_exception);
  }
  {
    CMdSatStream f;
    f.stream() << "5 hello";
    char b[5];  // no room for the terminator
    EXPECT_THROW(f.read_string(b, sizeof b), acis_exception);
    CMdSatStream g;
    g.stream() << "-4 xy";
    int n = 0;
    EXPECT_THROW(g.read_string(n), acis_exception);
    CMdSatStream h;
    h.stream() << "color-adesk-attrib $3 ";
    char id[32];
    EXPECT_EQ(18, h.read_id(id, sizeof id));
    EXPECT_STREQ("color-adesk-attrib", id);
    EXPECT_EQ(3, h.read_pointer());
  }
}

// One record of each attribute class of the modeler, as SAT text of version 7.0.
TEST_F(ModelerTest, AttributeRecordsInSatText) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  std::string text;
  {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    FACE* f = static_cast<FACE*>(faces[0]);
    OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    OvString name(u"Steel");
    new md::CMdAcadAttrib(f);
    new md::CMdAcadColorAttrib(f, 7);
    new md::CMdAcadTrueColorAttrib(f, 0xC2FF8000);
    new md::CMdAcadMaterialAttrib(f, 0x100000005LL);
    new md::CMdAcadMaterialMapperAttrib(f, 1, 2, 4, t);
    new md::CMdAttrib(f);
    new md::CMdAttribMarker(f);
    new md::CMdMaterialAttrib(f, &name);
  }
  MdEntityArray list;
  list.append(b);
  OdStreamBufPtr s = OdMemoryStream::createNew();
  ASSERT_EQ(1, m->saveToStream(list, s.get(), 700));
  text = bytesOf(s.get());
  struct Row {
    const char* name;
    const char* record;
  } rows[] = {
      {"adesk-attrib", "adesk-attrib $-1 -1 $* $-1 $* #"},
      {"color-adesk-attrib", "color-adesk-attrib $-1 -1 $* $* $* 7 #"},
      {"truecolor-adesk-attrib", "truecolor-adesk-attrib $-1 -1 $* $* $* -1023442944 #"},
      {"material-adesk-attrib", "material-adesk-attrib $-1 -1 $* $* $* 5 0 #"},
      {"material_mapper-adesk-attrib",
       "material_mapper-adesk-attrib $-1 -1 $* $* $* 1 2 4 1 0 0 1 0 1 0 2 0 0 1 3 0 0 0 1 #"},
      {"qel-attrib", "qel-attrib $-1 -1 $* $* $* #"},
      {"marker-qel-attrib", "marker-qel-attrib $-1 -1 $* $* $* #"},
      {"material-qel-attrib", "material-qel-attrib $-1 -1 $-1 $* $* @5 Steel #"},
  };
  for (const Row& r : rows) {
    std::vector<std::string> found = recordsOf(text, r.name);
    ASSERT_EQ(1u, found.size()) << r.name << "\n" << text;
    EXPECT_EQ(r.record, found[0]);
  }
  api_del_entity(b);
}
