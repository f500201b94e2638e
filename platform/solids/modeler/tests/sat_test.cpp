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

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbSweepOptions.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "MdSatStream.h"
#include "OdError.h"
#include "md_fixture.h"

namespace fs = std::filesystem;
using md::CMdSatStream;
using md::OdStreamToBinaryFile;
using md::OdStreamToSATFile;

namespace {

// Two named values are enough for the tests: 1 is written as "closed", while 7 has no entry and
// serves as the value that must be refused.
const enum_table kTable{{0, "open"}, {1, "closed"}};

// Reads the whole stream from its start and leaves the position at the end, so a caller that goes
// on to restore from the same stream has to rewind it first. An empty stream skips getBytes, since
// there is no first byte to point at.
std::string bytesOf(OdStreamBuf* s) {
  std::string out((std::size_t)s->length(), '\0');
  s->rewind();
  if (!out.empty()) s->getBytes(&out[0], (OdUInt32)out.size());
  return out;
}
// Fills a new memory stream and rewinds it, because the write leaves the position behind the last
// byte and a reader would find nothing. Callers keep the returned smart pointer in a local for as
// long as a reader built on its raw pointer is in use.
OdStreamBufPtr streamOf(const std::string& bytes) {
  OdMemoryStreamPtr s = OdMemoryStream::createNew();
  if (!bytes.empty()) s->putBytes(bytes.data(), (OdUInt32)bytes.size());
  s->rewind();
  return s;
}

// One write call with the bytes expected from each of the two text writers. The call takes the
// common FileInterface, so the same function runs against both.
struct WriteRow {
  const char* name;
  std::function<void(FileInterface&)> write;
  const char* sat;     // CMdSatStream
  const char* stream;  // OdStreamToSATFile
};

// Records of one class in a SAT text, pointers shown as $*.
std::vector<std::string> recordsOf(const std::string& text, const std::string& name) {
  // The pattern needs a digit right after the dollar sign, so "$12" becomes "$*" while the null
  // pointer "$-1" stays visible. Record numbers may thus change without breaking a test, but a
  // pointer that turns null or stops being null still shows.
  std::vector<std::string> out;
  std::regex ptr("\\$[0-9]+");
  std::size_t at = 0;
  while ((at = text.find(name + " ", at)) != std::string::npos) {
    // A hit counts just at the start of a line. Without this test a search for "adesk-attrib"
    // would also find the tail of "color-adesk-attrib".
    if (at == 0 || text[at - 1] == '\n') {
      // A record runs up to and including its "#". The search takes the first one, so the records
      // looked for must not carry that character inside a string.
      std::size_t end = text.find("#", at);
      out.push_back(std::regex_replace(text.substr(at, end + 1 - at), ptr, "$*"));
    }
    // Moves past the name whether or not the hit counted; otherwise the next find would return the
    // same place for ever.
    at += name.size();
  }
  return out;
}

// Tries the import itself and looks at the exit status, so a missing interpreter and a missing
// package both give false, and the tests that need them are skipped instead of failing.
bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf.acis.api' >/dev/null 2>&1") == 0; }
// Returns what the command prints on standard output, or an empty string when it can't be started.
// The exit status is dropped, which is why the callers add "2>&1": a Python traceback then lands
// in the text they compare.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  // The buffer limits one fgets call, not a line: a longer line arrives in several pieces that are
  // joined in the result.
  char b[512];
  while (std::fgets(b, sizeof b, p)) out += b;
  pclose(p);
  return out;
}

// A fresh directory for one test. The removal sits in the destructor because a failing ASSERT
// returns from the test at once, and the files have to go in that case too.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char t[] = "/tmp/md_sat_XXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Goes through UTF-16 so that names outside ASCII, such as the "Träger" files below, reach the
// modeler unchanged by any narrow code page.
OdString odName(const fs::path& p) { return OdString(p.u16string().c_str()); }

}  // namespace

// Every row of both text interfaces' writing tables, byte for byte.
TEST(SatStreams, WriteTables) {
  // The columns differ in several ways. CMdSatStream gives a float 6 and a double 15 significant
  // digits, the other writer up to 17, so 1.0f / 3 shows its widened value 0.3333333432674408.
  // CMdSatStream ignores the length given with a literal and ends a string with CR LF;
  // OdStreamToSATFile cuts "lit" to "l", drops the sign of minus zero, ends the header with CR LF
  // and writes one line end whatever count write_newline gets.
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
  // Each row gets new writers, so a version set by one of the header rows can't change how a later
  // row is written.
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
  // Header and string go through the same writer because the version comes from the header: in the
  // table above, a string without any header before it has no "@".
  OdStreamToSATFile file(s.get());
  file.write_header(700, 0, 1, 0);
  file.write_string("unknown");
  EXPECT_EQ("700 0 1 0 \r\n@7 unknown ", bytesOf(s.get()));
  // Checks the literal of the table, not the writer: 43 padded characters plus CR LF make 45, so a
  // blank lost while editing the row is noticed here.
  EXPECT_EQ(45u, std::string("105 12 1 0                                 \r\n").size());
  // Tagged data through OdStreamToSATFile: logicals as "1" and "0", text alone, unknown numbers nothing.
  struct DataRow {
    // The type decides which of the other two inputs counts: l for pointers and longs, s for texts
    // and ids. Literal text goes out exactly as given, blanks included, while an id gets a blank
    // and an id part a dash behind it.
    int type;
    long l;
    const char* s;
    const char* bytes;
  } data[] = {{tagged_data::True, 0, "", "1 "},        {tagged_data::False, 0, "", "0 "},
              {tagged_data::Literal, 0, " 42 @2 hi ", " 42 @2 hi "}, {tagged_data::Pointer, 3, "", "$3 "},
              {tagged_data::Long, -4, "", "-4 "},        {tagged_data::Id, 0, "attrib", "attrib "},
              {tagged_data::IdPart, 0, "color", "color-"}, {99, 0, "", ""}};
  for (const DataRow& d : data) {
    // A new stream for each datum, so the comparison sees the bytes of this item alone; for the
    // unknown type 99 that means an empty stream.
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
  // The two interfaces refuse the same value with different exception types, OdError here and
  // acis_exception for CMdSatStream. Code that catches one of them doesn't cover the other.
  EXPECT_THROW(bad.write_enum(7, kTable), OdError);
  CMdSatStream badSat;
  EXPECT_THROW(badSat.write_enum(7, kTable), acis_exception);
}

// The reading tables: logicals "0" and "1", a short caller buffer, a compound type name, odd numbers,
// and counts or tokens the data cannot hold.
TEST(SatStreams, ReadTables) {
  {
    // The name for false comes first in the call, the one for true second. Digits and names are
    // both accepted, one token per call, and "X" matches none of them, so the fifth read throws
    // instead of picking a value.
    OdStreamBufPtr s = streamOf("0 1 T F X ");
    OdStreamToSATFile f(s.get());
    EXPECT_FALSE(f.read_logical("F", "T"));
    EXPECT_TRUE(f.read_logical("F", "T"));
    EXPECT_TRUE(f.read_logical("F", "T"));
    EXPECT_FALSE(f.read_logical("F", "T"));
    EXPECT_THROW(f.read_logical("F", "T"), OdError);
  }
  {
    // The count says 10 but the buffer has room for 3 characters and the terminator. The call
    // returns the 3 it stored and still consumes all 10, otherwise the next read would give
    // "defghij" instead of "rest".
    OdStreamBufPtr s = streamOf("@10 abcdefghij rest 3 xyz next");
    OdStreamToSATFile f(s.get());
    char b[4];
    EXPECT_EQ(3u, f.read_string(b, sizeof b));
    EXPECT_STREQ("abc", b);
    char id[32];
    EXPECT_EQ(4, f.read_id(id, sizeof id));
    EXPECT_STREQ("rest", id);
    int n = 0;
    // This overload allocates the text and reports its length in n; the caller releases it with
    // acis_free.
    char* t = f.read_string(n);  // no "@" before a version 7.0 string
    EXPECT_EQ(3, n);
    EXPECT_STREQ("xyz", t);
    acis_free(t);
  }
  {
    // The dashes belong to the token: the three parts come back from one call as a single name of
    // 5 + 1 + 5 + 1 + 6 = 18 characters.
    OdStreamBufPtr s = streamOf("color-adesk-attrib $-1 -17 F");
    OdStreamToSATFile f(s.get());
    char id[64];
    EXPECT_EQ(18, f.read_id(id, sizeof id));
    EXPECT_STREQ("color-adesk-attrib", id);
    EXPECT_EQ(-1, f.read_pointer());
    EXPECT_EQ(-17, f.read_long());
    EXPECT_EQ('F', f.read_long());  // another token byte ends a number: its code
    // A name that doesn't fit is an error, unlike a string, which the same interface shortens. A
    // cut class name could no longer be matched to its class.
    char small[8];
    OdStreamBufPtr s2 = streamOf("color-adesk-attrib ");
    OdStreamToSATFile f2(s2.get());
    EXPECT_THROW(f2.read_id(small, sizeof small), OdError);
  }
  {
    // The number is stored with a minus sign and returned without it, so "-3" gives 3. The next
    // token is not a sequence number, which the call reports as -1.
    OdStreamBufPtr s = streamOf("-3 body");
    OdStreamToSATFile f(s.get());
    EXPECT_EQ(3, f.read_sequence());
    EXPECT_EQ(-1, f.read_sequence());
  }
  // Counts beyond the bytes left, negative ones, and a token longer than the buffer are refused.
  for (const char* text : {"@2000000000 ab", "@-5 ab", "@12 short"}) {
    // The third text claims 12 characters with 5 left. All three counts have to be refused before
    // anything is allocated or copied on their word.
    OdStreamBufPtr s = streamOf(text);
    OdStreamToSATFile f(s.get());
    int n = 0;
    // The call is wrapped in acis_free so that a string returned against expectation is released
    // and not leaked by the failing test.
    EXPECT_THROW(acis_free(f.read_string(n)), OdError) << text;
  }
  {
    // 300 sevens are about 7.8e299, still inside the range of a double. The error therefore comes
    // from the length of the token, not from a numeric overflow.
    OdStreamBufPtr s = streamOf(std::string(300, '7') + " ");
    OdStreamToSATFile f(s.get());
    EXPECT_THROW(f.read_double(), OdError);
  }
  // CMdSatStream: the same rows in its own form; its errors are the kernel's.
  {
    CMdSatStream f;
    // The kernel's reader is fed by writing into its own stream. "forw" is compared over its four
    // characters, matches "forward" and so gives false; "reversed" gives true.
    f.stream() << "1 0 forw reversed 5 hello 2000000000 ab -4 xy color-adesk-attrib ";
    EXPECT_TRUE(f.read_logical("forward", "reversed"));
    EXPECT_FALSE(f.read_logical("forward", "reversed"));
    EXPECT_FALSE(f.read_logical("forward", "reversed"));  // matched over the token's own length
    EXPECT_TRUE(f.read_logical("forward", "reversed"));
    // Exactly enough room: five characters and the terminator.
    char b[6];
    EXPECT_EQ(5u, f.read_string(b, sizeof b));
    EXPECT_STREQ("hello", b);
    int n = 0;
    // The count of 2000000000 is far beyond the few bytes that follow and must throw without an
    // attempt to allocate that much.
    EXPECT_THROW(f.read_string(n), acis_exception);
  }
  {
    CMdSatStream f;
    f.stream() << "5 hello";
    // Here a buffer that is too small throws, whereas OdStreamToSATFile returns a shortened string
    // for the same call.
    char b[5];  // no room for the terminator
    EXPECT_THROW(f.read_string(b, sizeof b), acis_exception);
    CMdSatStream g;
    // A new reader for each bad input: after an exception nothing is assumed about the position or
    // state of the old one.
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
  // The data of a record the kernel does not know: the end of the stream ends it, cut off or not; a
  // reader that kept returning data there filled memory until its item bound.
  for (const char* text : {"", "  ", "7 some text", "$4 { x } "}) {
    CMdSatStream f;
    f.stream() << text;
    tagged_data d;
    // The bound of 10 is more than these short texts hold, so it is reached just when read_data
    // fails to report the end. It also keeps a failing test from running on without limit.
    int items = 0;
    while (f.read_data(d) && items < 10) ++items;
    EXPECT_LT(items, 10) << '"' << text << '"';
  }
}

// One record of each attribute class of the modeler, as SAT text of version 7.0.
TEST_F(ModelerTest, AttributeRecordsInSatText) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  std::string text;
  {
    // The kernel is called directly in this block, past the modeler's own methods, so the
    // modeler's lock is taken by hand. The block ends before the save, which releases it again.
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    FACE* f = static_cast<FACE*>(faces[0]);
    // The offsets 1, 2, 3 differ so that their places show in the record: the mapper's matrix is
    // written row by row, as "1 0 0 1", "0 1 0 2", "0 0 1 3" and "0 0 0 1".
    OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    OvString name(u"Steel");
    // The results of new are not kept: each attribute hooks itself onto the face given as its
    // owner, and the save finds it from there. All eight go on one face, which puts them into one
    // chain.
    new md::CMdAcadAttrib(f);
    new md::CMdAcadColorAttrib(f, 7);
    // The top bit is set, so the value appears in the record as a negative 32-bit number:
    // 0xC2FF8000 is 3271524352, and less 4294967296 that is -1023442944.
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
  // The place of "$-1" among the last three pointers shows the chain. The attribute made first has
  // no predecessor, so its second pointer is null; the one made last has no successor, so its
  // first is null; those between have neither null. Changing the order of creation above changes
  // these rows.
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
    // Exactly one record per class is required before found[0] is read. The whole text is printed
    // on failure, since a missing record can't be understood from its name alone.
    ASSERT_EQ(1u, found.size()) << r.name << "\n" << text;
    EXPECT_EQ(r.record, found[0]);
  }
  api_del_entity(b);
}

namespace {

// A coarse fingerprint of a body's topology. Equal counts don't prove equal shape, so the round
// trip test compares volume, area and attributes as well.
struct Counts {
  int faces, loops, coedges, edges, vertices;
  bool operator==(const Counts& o) const {
    return faces == o.faces && loops == o.loops && coedges == o.coedges && edges == o.edges && vertices == o.vertices;
  }
};
Counts countsOf(ENTITY* e) {
  // The values are matched to the fields by position, so this order must follow the declaration in
  // Counts.
  return {ModelerTest::count(e, api_get_faces), ModelerTest::count(e, api_get_loops),
          ModelerTest::count(e, api_get_coedges), ModelerTest::count(e, api_get_edges),
          ModelerTest::count(e, api_get_vertices)};
}

// Colour 1 + i on face i, a material, a mapper and a material name on the first face.
void decorate(BODY* b) {
  // Works on the kernel's entities directly and so needs the lock. The body must have at least one
  // face, because the material attributes go on faces[0] without a check.
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  // A different colour per face makes a changed face order visible: with one colour for all,
  // swapped faces would compare equal.
  for (int i = 0; i < faces.count(); ++i) new md::CMdAcadColorAttrib(faces[i], 1 + i);
  // The name contains blanks and a slash, so it survives only if strings are read by their stored
  // length and not up to the next blank.
  OvString name(u"Concrete C30/37");
  new md::CMdAcadMaterialAttrib(faces[0], 42);
  // 0.5, -2 and 3.25 are exact in binary and short in decimal, so they pass through text without
  // rounding and the records can be compared as strings.
  new md::CMdAcadMaterialMapperAttrib(faces[0], 1, 2, 3, OdGeMatrix3d::translation(OdGeVector3d(0.5, -2, 3.25)));
  new md::CMdMaterialAttrib(faces[0], &name);
}

// Every attribute record of every face, in face order.
std::vector<std::string> recordsOfFaces(BODY* b) {
  // One string per face, so comparing two of these lists checks the attributes, their order on the
  // face and the order of the faces at once.
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  std::vector<std::string> out;
  for (int i = 0; i < faces.count(); ++i) out.push_back(save_attribute_records(faces[i]));
  return out;
}

// An octahedron about (20, 30, 40) by the face index list.
ENTITY* octahedron(IModeler* m) {
  // The six corners in the order +x, -x, +y, -y, +z, -z, each 2 from the centre. The face list
  // refers to them by place, counted from 1.
  OdGePoint3dArray v;
  for (auto d : {OdGeVector3d(2, 0, 0), OdGeVector3d(-2, 0, 0), OdGeVector3d(0, 2, 0), OdGeVector3d(0, -2, 0),
                 OdGeVector3d(0, 0, 2), OdGeVector3d(0, 0, -2)})
    v.append(OdGePoint3d(20, 30, 40) + d);
  OdArray<int32_t> f;
  // Corner numbers start at 1 because 0 ends a face. The first group 1, 3, 5 is the triangle +x,
  // +y, +z. Each group runs counterclockwise seen from outside; keep that when editing, as the
  // direction tells the outer side from the inner.
  for (int32_t i : {1, 3, 5, 0, 3, 2, 5, 0, 2, 4, 5, 0, 4, 1, 5, 0, 3, 1, 6, 0, 2, 3, 6, 0, 4, 2, 6, 0, 1, 4, 6, 0})
    f.append(i);
  ENTITY* e = nullptr;
  // The 4 is the colour of the faces; the DXF test below expects it again in each face's record.
  m->createPolyhedron(v, f, 4, e);
  return e;
}

// The curve is handed to the smart pointer at once, so temporaries made in an argument list need
// no clean-up.
MdCurvePtr segment(const OdGePoint3d& a, const OdGePoint3d& b) { return MdCurvePtr(new OdGeLineSeg3d(a, b)); }
MdCurvePtr ring(const OdGePoint3d& c, double r) { return MdCurvePtr(new OdGeCircArc3d(c, OdGeVector3d::kZAxis, r)); }

// A square region (x0, y0)-(x0 + 4, y0 + 4) at height z.
BODY* squareRegion(IModeler* m, double x0, double y0, double z) {
  OdArray<MdCurvePtr> c;
  // The four sides follow each other end to start and the last returns to the first corner. A gap
  // would leave no closed outline to make a region from.
  c.append(segment({x0, y0, z}, {x0 + 4, y0, z}));
  c.append(segment({x0 + 4, y0, z}, {x0 + 4, y0 + 4, z}));
  c.append(segment({x0 + 4, y0 + 4, z}, {x0, y0 + 4, z}));
  c.append(segment({x0, y0 + 4, z}, {x0, y0, z}));
  MdBodyArray bodies;
  std::list<MdCurvePtr> used;
  m->createRegions(c, 256, bodies, used, OdRxObjectPtrArray());
  // Null tells the caller that no region came out; the list of used curves is filled by the call
  // but not needed here.
  return bodies.isEmpty() ? nullptr : bodies[0];
}

// Bodies of the sweeps, lofts and surfaces of curves, each made from a fresh profile.
std::vector<std::pair<const char*, std::function<ENTITY*()>>> sweptKinds(IModeler* m) {
  // Wraps a maker that needs a profile into one that needs nothing. The square is built when the
  // result is called, not here, because the round trip test calls each maker once per file form
  // and deletes the body every time. The profile is deleted after f has used it, so the returned
  // body has to stand on its own.
  auto withProfile = [m](std::function<ENTITY*(BODY*)> f) {
    return [m, f] {
      BODY* p = squareRegion(m, 10, 20, 3);
      ENTITY* e = f(p);
      ENTITY* x = p;
      m->deleteEntity(x);
      return e;
    };
  };
  std::vector<std::pair<const char*, std::function<ENTITY*()>>> k;
  k.push_back({"region", [m] { return (ENTITY*)squareRegion(m, -5, -5, 1); }});
  k.push_back({"extrusion", withProfile([m](BODY* p) { ENTITY* e = nullptr; m->extrude(p, 3, 0.1, 256, e); return e; })});
  k.push_back({"extrusion along a vector", withProfile([m](BODY* p) {
                 ENTITY* e = nullptr;
                 OdDbSweepOptions o;
                 // The direction leans away from the normal of the square, which gives a slanted
                 // body instead of a second upright one.
                 m->extrudeAlongVector(p, SPAvector(1, 1, 5), &o, 256, e);
                 return e;
               })});
  k.push_back({"revolution", withProfile([m](BODY* p) {
                 ENTITY* e = nullptr;
                 // The axis lies in the plane of the square, z = 3, along x = 0, while the square
                 // spans x from 10 to 14. It never touches the axis, so the half turn gives a body
                 // that doesn't cut itself.
                 m->revolveBody(p, OdGePoint3d(0, 0, 3), OdGeVector3d(0, 1, 0), M_PI, 0, nullptr, 256, e);
                 return e;
               })});
  for (int align = 0; align < 4; ++align)
    k.push_back({align == 0 ? "path sweep, no alignment" : align == 1 ? "path sweep, aligned" : align == 2 ? "path sweep, profile moved" : "path sweep, path moved",
                 withProfile([m, align](BODY* p) {
                   ENTITY* e = nullptr;
                   OdDbSweepOptions o;
                   o.setAlign((OdDbSweepOptions::AlignOption)align);
                   // (12, 22, 3) is the centre of the square from (10, 20) to (14, 24), and the
                   // path starts at the same point. The profile thus already sits on the path and
                   // the align options differ by no accidental offset.
                   o.setBasePoint(OdGePoint3d(12, 22, 3));
                   m->sweepAlongPath(p, segment({12, 22, 3}, {12, 22, 9}), &o, 256, e);
                   return e;
                 })});
  k.push_back({"thickened sheet", withProfile([m](BODY* p) { BODY* e = nullptr; m->thicken(p, 1.5, false, e); return (ENTITY*)e; })});
  // From here on the makers take curves and not a region, so they build their own input and don't
  // go through withProfile.
  k.push_back({"loft", [m] {
                 OdArray<MdCurvePtr> s;
                 s.append(ring({0, 0, 0}, 2));
                 s.append(ring({0, 0, 3}, 1));
                 ENTITY* e = nullptr;
                 m->loftSolid(s, 0, MdCurvePtr(), nullptr, 256, e);
                 return e;
               }});
  k.push_back({"ruled surface", [m] {
                 BODY* e = nullptr;
                 m->createRuledSurface(segment({0, 0, 0}, {4, 0, 0}), segment({0, 3, 2}, {4, 3, 2}), 256, e);
                 return (ENTITY*)e;
               }});
  k.push_back({"planar surface", [m] {
                 OdArray<MdCurvePtr> c;
                 c.append(segment({0, 0, 5}, {3, 0, 5}));
                 c.append(segment({3, 0, 5}, {0, 2, 5}));
                 c.append(segment({0, 2, 5}, {0, 0, 5}));
                 BODY* e = nullptr;
                 m->createPlanarSurface(c, 256, e);
                 return (ENTITY*)e;
               }});
  k.push_back({"revolved surface", [m] {
                 BODY* e = nullptr;
                 // The segment keeps a distance of 2 to 3 from the z axis, so the full turn gives
                 // an open conical band without a tip.
                 m->createRevolvedSurface(segment({2, 0, 0}, {3, 0, 4}), OdGeLine3d(OdGePoint3d(), OdGeVector3d::kZAxis), 0, 2 * M_PI, 256, e);
                 return (ENTITY*)e;
               }});
  k.push_back({"tabulated surface", [m] {
                 BODY* e = nullptr;
                 m->createTabulatedSurface(ring({0, 0, 0}, 2), segment({50, 0, 0}, {50, 0, 4}), 256, e);
                 return (ENTITY*)e;
               }});
  return k;
}

double areaOf(IModeler* m, BODY* b) {
  // Starts at 0 and uses EXPECT, which doesn't return: if getArea fails, the test is marked as
  // failed and goes on with an area of 0.
  double a = 0;
  EXPECT_EQ(1, m->getArea(b, a));
  return a;
}

}  // namespace

// Bodies of every kind through saveToStream as SAT 6.0, 7.0, 7.0 with sequence numbers and SAB, and
// through saveToString: restored with the same topology, volume, area and attributes; the save version
// as it was.
TEST_F(ModelerTest, EveryBodyKindThroughStreamsAndStrings) {
  // The entries are functions and not bodies, since each pass of the loops below needs a new body
  // and deletes it at the end.
  std::vector<std::pair<const char*, std::function<ENTITY*()>>> kinds = {
      {"box", [&] { return box(SPAposition(10, 20, 30), OdGePoint3d(14, 25, 36)); }},
      {"sphere", [&] { ENTITY* e = nullptr; m->createSphere(SPAposition(5, 5, 5), 3, nullptr, 256, e); return e; }},
      {"torus", [&] { ENTITY* e = nullptr; m->createTorus(SPAposition(-5, 2, 0), 4, 1, nullptr, 256, e); return e; }},
      {"wedge", [&] { ENTITY* e = nullptr; m->createWedge(OdGePoint3d(0, 0, 0), OdGePoint3d(3, 2, 0), 4, nullptr, 256, e); return e; }},
      {"cone", [&] { ENTITY* e = nullptr; m->createCone(OdGePoint3d(1, 1, 1), 2, OdGePoint3d(1, 4, 6), 0.5, nullptr, 256, e); return e; }},
      {"cylinder", [&] { ENTITY* e = nullptr; m->createCylinder(OdGePoint3d(100, 0, 0), 2, OdGePoint3d(100, 0, 7), nullptr, 256, e); return e; }},
      {"elliptic cylinder", [&] { ENTITY* e = nullptr; m->createEllipticCylinder(OdGePoint3d(0, 0, 0), OdGeVector3d(3, 0, 0), 0.5, OdGePoint3d(0, 0, 4), nullptr, 256, e); return e; }},
      {"elliptic cone", [&] { ENTITY* e = nullptr; m->createEllipticCone(SPAposition(0, 0, 0), SPAvector(3, 0, 0), 0.5, OdGePoint3d(0, 0, 4), nullptr, 256, e); return e; }},
      {"pyramid", [&] { ENTITY* e = nullptr; m->createPyramid(5, 6, 2, 1, 256, e); return e; }},
      {"frustum", [&] { ENTITY* e = nullptr; m->createFrustum(4, 2, 1, 1, nullptr, 256, e); return e; }},
      {"dish", [&] { ENTITY* e = nullptr; m->createDish(OdGePoint3d(0, 0, 0), 3, nullptr, 256, e); return e; }},
      {"dome", [&] { ENTITY* e = nullptr; m->createDome(OdGePoint3d(0, 0, 2), 3, nullptr, 256, e); return e; }},
      {"wedge from points", [&] {
         OdGePoint3d p[6] = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 4}, {4, 1, 4}, {1, 4, 4}};
         ENTITY* e = nullptr;
         m->createWedgeFromPoints(p, nullptr, 256, e);
         return e;
       }},
      {"tetrahedron", [&] {
         OdGePoint3d p[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {1, 1, 5}};
         ENTITY* e = nullptr;
         m->createTetrahedron(p, nullptr, 256, e);
         return e;
       }},
      {"pyramid from points", [&] {
         OdGePoint3d p[4] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};
         ENTITY* e = nullptr;
         m->createPyramidFromPoints(p, OdGePoint3d(3, 3, 4), nullptr, 256, e);
         return e;
       }},
      {"ridge pyramid", [&] {
         OdGePoint3d p[4] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};
         ENTITY* e = nullptr;
         m->createRidgePyramidFromPoints(p, OdGePoint3d(1, 3, 4), 2, nullptr, 256, e);
         return e;
       }},
      {"hexahedron", [&] {
         OdGePoint3d p[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 3}, {3, 1, 3}, {3, 3, 3}, {1, 3, 3}};
         ENTITY* e = nullptr;
         m->createHexahedron(p, nullptr, 256, e);
         return e;
       }},
      {"polyhedron", [&] { return octahedron(m); }},
  };
  for (auto& k : sweptKinds(m)) kinds.push_back(k);
  // The flags carry the version in their low digits, 600 or 700. Bit 0x80000000 asks for numbered
  // records and bit 0x2000000 for SAB.
  struct Form {
    const char* name;
    uint32_t flags;  // 0: saveToString
  } forms[] = {{"SAT 6.0", 600}, {"SAT 7.0", 700}, {"SAT 7.0 numbered", 0x80000000u | 700},
               {"SAB", 0x2000000u | 700}, {"string", 0}};
  for (auto& [name, make] : kinds)
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(name) + " " + form.name);
      ENTITY* e = make();
      ASSERT_NE(nullptr, e);
      BODY* b = static_cast<BODY*>(e);
      // Done before the save, so the attributes are part of what is written; the original keeps
      // them and serves as the reference afterwards.
      decorate(b);
      MdEntityArray list;
      list.append(b);
      OdStreamBufPtr s = OdMemoryStream::createNew();
      if (form.flags) {
        ASSERT_EQ(1, m->saveToStream(list, s.get(), form.flags));
      } else {
        OdString text;
        ASSERT_EQ(1, m->saveToString(list, 700, text));
        ASSERT_FALSE(text.isEmpty());
        // The string is turned into plain bytes and put into the same stream as the other forms,
        // so one restore call below covers all five.
        OdAnsiString a(text);
        s->putBytes(a.c_str(), (OdUInt32)a.getLength());
      }
      std::string bytes = bytesOf(s.get());
      // "-0 body " at the start of a line shows that numbering was really on; the restored body
      // alone would look the same without it.
      if (form.flags & 0x80000000u) EXPECT_NE(std::string::npos, bytes.find("\r\n-0 body "));
      // The material name from decorate guarantees at least one string in the file, so the absence
      // of " @" says something about version 6.0.
      if (form.flags == 600) EXPECT_EQ(std::string::npos, bytes.find(" @"));
      // bytesOf has read to the end, so the restore needs the stream back at its first byte.
      s->rewind();
      MdBodyArray back;
      // Just the bit for binary data is passed on. The version isn't, so reading has to cope with
      // 6.0 and 7.0 without being told.
      ASSERT_EQ(1, m->restoreBodiesFromStream(s.get(), form.flags & 0x2000000u, back)) << m->getLastError();
      ASSERT_EQ(1u, back.size());
      EXPECT_TRUE(countsOf(b) == countsOf(back[0]));
      const double v = volume(b), a = areaOf(m, b);
      // The tolerance is relative but never below 1e-9, because sheets and regions may have a
      // volume at or near zero. For the box of 4 x 5 x 6 it is 120 * 1e-9.
      EXPECT_NEAR(v, volume(back[0]), 1e-9 * std::max(1.0, std::fabs(v)));
      EXPECT_NEAR(a, areaOf(m, back[0]), 1e-9 * a);
      EXPECT_EQ(recordsOfFaces(b), recordsOfFaces(back[0]));
      int major = 0, minor = 0;
      api_get_save_version(major, minor);
      EXPECT_EQ(600, major * 100 + minor);  // the modeler's own, set at its start
      // Both bodies belong to the test and are deleted in each pass.
      m->deleteEntity(e);
      ENTITY* r = back[0];
      m->deleteEntity(r);
    }
}

namespace {
// An attribute whose record cannot be written: the save throws out of the kernel.
int Throwing_TYPE = 5001;
class ThrowingAttrib : public ATTRIB {
public:
  ACIS_STATE_MEMBERS(ThrowingAttrib)
  explicit ThrowingAttrib(ENTITY* owner) : ATTRIB(owner) {}
  // The kernel asks for the type by depth below ENTITY: this class is at 2, so level 0, its own
  // type, and level 2 give the same number. A level deeper than 2 doesn't exist here, and level 1
  // is left to ATTRIB.
  int identity(int level = 0) const override {
    if (level == 0 || level == 2) return Throwing_TYPE;
    if (level > 2) return -1;
    return ATTRIB::identity(level);
  }
  const char* type_name() const override { return "throwing-attrib"; }
  // A standard exception and neither of the two error types used elsewhere, so the saves have to
  // cope with an exception they don't know.
  void save() const override { throw std::runtime_error("no record"); }
};
// Joins the kernel's current save version into one number, so 6 and 0 give 600, the same form the
// save calls take.
int saveVersion() {
  int major = 0, minor = 0;
  api_get_save_version(major, minor);
  return major * 100 + minor;
}
}  // namespace

// The edge list of saving and restoring through streams and strings, and the save version put back
// after a save that throws.
TEST_F(ModelerTest, StreamAndStringEdgeCases) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  // A spherical face of radius 1 that belongs to no body. It can be saved like any entity but is
  // not a BODY when read back.
  FACE* free = nullptr;
  ASSERT_TRUE(api_make_spface(SPAposition(0, 0, 0), 1, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1), 0, 1, 0, 3,
                              free).ok());
  // The second entity is not a body: 0, the first body kept.
  MdEntityArray two;
  two.append(b);
  two.append(free);
  OdStreamBufPtr s = OdMemoryStream::createNew();
  ASSERT_EQ(1, m->saveToStream(two, s.get(), 700));
  s->rewind();
  MdBodyArray bodies;
  // The result is 0 although one body arrives, so a caller that sees 0 must still look into the
  // list and delete what is there.
  EXPECT_EQ(0, m->restoreBodiesFromStream(s.get(), 0, bodies));
  ASSERT_EQ(1u, bodies.size());
  EXPECT_EQ(6, count(bodies[0], api_get_faces));
  // Kept aside because the list is used again below and emptied there; without this pointer the
  // body could no longer be deleted.
  BODY* first = bodies[0];
  // Data that fails to restore: 1, nothing, the error number kept.
  OdStreamBufPtr broken = streamOf("700 0 1 0 \r\n@3 abc @3 def @3 ghi \r\n1 1e-06 1e-10 \r\nbody $-1 -1 $-1 $9 $-1 $-1 #\r\nEnd-of-ACIS-data \r\n");
  MdSubentRefArray refs;
  // The body record refers to $9 while the data holds a single record. The two calls report this
  // differently: restoreFromStream returns 1 with an empty list, so the failure shows only in
  // getLastError, while restoreBodiesFromStream returns 0.
  EXPECT_EQ(1, m->restoreFromStream(broken.get(), 0, refs));
  EXPECT_EQ(0u, refs.size());
  EXPECT_NE(0, m->getLastError());
  broken->rewind();
  EXPECT_EQ(0, m->restoreBodiesFromStream(broken.get(), 0, bodies));
  EXPECT_EQ(0u, bodies.size());
  // A save that throws inside the kernel: 0, an empty string, and the save version as before.
  {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    // Added only now, as the saves further up need the body without it. From here on any save of b
    // fails.
    new ThrowingAttrib(faces[2]);
  }
  MdEntityArray one;
  one.append(b);
  const int before = saveVersion();
  OdString text(u"old text");
  // 400 differs from the version in force, so a version left behind by the failed save would show
  // in the next check. The old content of the string makes sure that it is cleared and not just
  // left alone.
  EXPECT_EQ(0, m->saveToString(one, 400, text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(before, saveVersion());
  OdStreamBufPtr t = OdMemoryStream::createNew();
  // Another version again, so that a leftover from this save can't be mistaken for one from the
  // save before.
  EXPECT_EQ(0, m->saveToStream(one, t.get(), 500));
  EXPECT_EQ(before, saveVersion());
  text = u"old";
  EXPECT_EQ(0, m->saveEntityToString(b, 400, text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(before, saveVersion());
  ENTITY* e = b;
  m->deleteEntity(e);
  e = first;
  m->deleteEntity(e);
  e = free;
  m->deleteEntity(e);
}

// saveEntityToString: the entity alone, in CMdSatStream's form (no "@", strings on lines of their own).
TEST_F(ModelerTest, EntityToString) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2), 3);
  OdString text;
  ASSERT_EQ(1, m->saveEntityToString(b, 700, text));
  OdAnsiString a(text);
  std::string sat = a.c_str();
  EXPECT_EQ(0u, sat.find("700 "));
  EXPECT_EQ(std::string::npos, sat.find('@'));
  EXPECT_NE(std::string::npos, sat.find("\r\nbody $-1 -1 $-1 $1 $-1 $-1 #\r\n"));
  // A box has 6 faces and 12 edges, and 6 + 12 = 18: the colour given to box is on both.
  EXPECT_EQ(18u, recordsOf(sat, "color-adesk-attrib").size());  // faces and edges
  EXPECT_EQ(600, saveVersion());
  ENTITY* e = b;
  m->deleteEntity(e);
}

// A numbered save numbers only itself: the saves after it, of every kind, write plain records.
TEST_F(ModelerTest, ANumberedSaveLeavesTheNextSavesUnnumbered) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2), 3);
  MdEntityArray list;
  list.append(b);
  OdStreamBufPtr numbered = OdMemoryStream::createNew();
  ASSERT_EQ(1, m->saveToStream(list, numbered.get(), 0x80000000u | 700));
  // Has to hold before the rest means anything: if this save were not numbered, finding no numbers
  // in the later ones would prove nothing.
  ASSERT_NE(std::string::npos, bytesOf(numbered.get()).find("\r\n-0 body "));
  OdString text;
  ASSERT_EQ(1, m->saveEntityToString(b, 700, text));
  // The three ways of saving are tried one after the other following a single numbered save, and
  // the message tells which one still writes numbers.
  EXPECT_EQ(std::string::npos, std::string(OdAnsiString(text).c_str()).find("-0 body")) << "entity to string";
  ASSERT_EQ(1, m->saveToString(list, 700, text));
  EXPECT_EQ(std::string::npos, std::string(OdAnsiString(text).c_str()).find("-0 body")) << "to string";
  OdStreamBufPtr plain = OdMemoryStream::createNew();
  ASSERT_EQ(1, m->saveToStream(list, plain.get(), 700));
  EXPECT_EQ(std::string::npos, bytesOf(plain.get()).find("-0 body")) << "to stream";
  ENTITY* e = b;
  m->deleteEntity(e);
}

namespace {
// 255 different colours (0x00RRGGBB by index minus one).
std::vector<int32_t> testPalette() {
  // Red is the loop index, so no two entries are equal and a colour read from a file leads back to
  // one index. Entry 10, for example, is 0x0AF572: red 10, green 255 - 10 = 245, blue 370 & 0xFF =
  // 114.
  std::vector<int32_t> p(256);
  for (int i = 0; i < 256; ++i) p[i] = (i << 16) | ((255 - i) << 8) | ((i * 37) & 0xFF);
  return p;
}
// Returns the index colour of each face in face order, -1 for a face without one. It also checks
// that no face carries an RGB attribute, so each call tests that neither saving nor restoring
// leaves one behind.
std::vector<int32_t> kernelColours(ENTITY* b) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  std::vector<int32_t> out;
  for (int i = 0; i < faces.count(); ++i) {
    ATTRIB* a = find_attrib(faces[i], ATTRIB_COL_TYPE);
    out.push_back(a ? static_cast<ATTRIB_COL*>(a)->colour() : -1);
    EXPECT_EQ(nullptr, find_attrib(faces[i], ATTRIB_RGB_TYPE));
  }
  return out;
}
// Binary mode keeps CR LF as it is, which a byte for byte comparison needs. A file that can't be
// opened gives an empty string.
std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// SAT text files: versions, colours there and back, a single face, missing files and folders, and a
// failed save that leaves the old file and the caller's colours as they were.
TEST_F(ModelerTest, SatTextFiles) {
  TempDir dir;
  std::vector<int32_t> palette = testPalette();
  BODY* b = box(SPAposition(5, 5, 5), OdGePoint3d(8, 9, 10), 256);
  {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    // Index colours on four faces (256 on one of them), none on the last two.
    for (int i = 0; i < 4; ++i) new ATTRIB_COL(faces[i], i == 3 ? 256 : 10 + i);
  }
  // The reference for the whole test: 10, 11, 12, 256, -1, -1.
  const std::vector<int32_t> colours = kernelColours(b);
  MdEntityArray list;
  list.append(b);
  // One colour per entity of the list, the colour of its layer. It stands in for the index 256
  // when the file is written.
  OdArray<int32_t> layers;
  layers.append(9);
  // The version is given in tens, so 70 starts the file with "700 " and 40 with "400 ". 14 is the
  // exception and gives 600.
  struct Row {
    int32_t version;
    const char* first;
  } rows[] = {{70, "700 "}, {14, "600 "}, {60, "600 "}, {40, "400 "}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    // The name has a blank and a letter outside ASCII, so each pass also tests how file names are
    // passed on.
    fs::path file = dir.path / ("Träger " + std::to_string(r.version) + ".sat");
    ASSERT_EQ(1, m->saveToFile(odName(file), list, layers, palette.data(), r.version));
    EXPECT_EQ(0u, fileBytes(file).find(r.first)) << fileBytes(file).substr(0, 200);
    EXPECT_EQ(600, saveVersion());
    // The caller's entities keep their index colours; faces without one still have none.
    EXPECT_EQ(colours, kernelColours(b));
    MdEntityArray back;
    ASSERT_EQ(1, m->restoreFromFile(odName(file), 77, palette.data(), back));
    ASSERT_EQ(1u, back.size());
    // With both rules applied the list becomes 10, 11, 12, 9, 77, 77. Because 256 is resolved
    // while saving, it doesn't come back as 256.
    std::vector<int32_t> expected = colours;
    expected[3] = 9;  // 256 was the layer's colour
    expected[4] = expected[5] = 77;  // the default colour
    EXPECT_EQ(expected, kernelColours(static_cast<BODY*>(back[0])));
    // The box measures 3 x 4 x 5, which is 60.
    EXPECT_NEAR(60.0, volume(static_cast<BODY*>(back[0])), 1e-9);
    m->deleteEntity(back[0]);
  }
  // One face alone: one body around it.
  FACE* face = nullptr;
  ASSERT_TRUE(api_make_spface(SPAposition(1, 2, 3), 2, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1), 0, 1.2, 0, 6,
                              face).ok());
  MdEntityArray faces;
  faces.append(face);
  fs::path single = dir.path / "face.sat";
  ASSERT_EQ(1, m->saveToFile(odName(single), faces, layers, palette.data(), 70));
  MdEntityArray back;
  ASSERT_EQ(1, m->restoreFromFile(odName(single), 1, palette.data(), back));
  ASSERT_EQ(1u, back.size());
  // What was saved is a bare face, yet a body has to come back, since callers treat the restored
  // entities as bodies.
  EXPECT_TRUE(is_BODY(back[0]));
  EXPECT_EQ(1, count(back[0], api_get_faces));
  m->deleteEntity(back[0]);
  // Missing file: 0 and nothing; missing folder: 0 and the colours unchanged.
  back.append(b);
  // The list holds b beforehand to show that a failed restore empties it. It must drop the pointer
  // without deleting the body, which is used again right below.
  EXPECT_EQ(0, m->restoreFromFile(odName(dir.path / "none.sat"), 1, palette.data(), back));
  EXPECT_EQ(0u, back.size());
  EXPECT_EQ(0, m->saveToFile(odName(dir.path / "no folder" / "x.sat"), list, layers, palette.data(), 70));
  EXPECT_EQ(colours, kernelColours(b));
  EXPECT_EQ(0, m->restoreFromFile(OdString(), 1, palette.data(), back));
  // A failed save keeps the old file byte for byte: here an entity without its layer colour.
  fs::path kept = dir.path / "Träger 70.sat";
  const std::string old = fileBytes(kept);
  MdEntityArray twoBodies = list;
  BODY* other = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  twoBodies.append(other);
  // Two bodies but one layer colour, so the save is refused. The target is the file written in the
  // first pass of the loop, which gives old content to compare with.
  EXPECT_EQ(0, m->saveToFile(odName(kept), twoBodies, layers, palette.data(), 70));
  EXPECT_EQ(old, fileBytes(kept));
  EXPECT_EQ(colours, kernelColours(b));
  ENTITY* e = b;
  m->deleteEntity(e);
  e = other;
  m->deleteEntity(e);
  e = face;
  m->deleteEntity(e);
}

// Outside readers: ezdxf opens the boxes and polyhedra the modeler writes as SAT files and as SAB, and
// the modeler opens the polyhedra ezdxf writes.
TEST_F(ModelerTest, OutsideReaders) {
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  TempDir dir;
  std::vector<int32_t> palette = testPalette();
  OdArray<int32_t> layers;
  layers.append(7);
  // The counts an outside reader has to find: 8 corners and 6 faces for the box, the reverse for
  // the octahedron.
  struct Kind {
    const char* name;
    ENTITY* body;
    int vertices, faces;
  } kinds[] = {{"box", box(SPAposition(-5, 3, 1), OdGePoint3d(2, 8, 9), 3), 8, 6}, {"octahedron", octahedron(m), 6, 8}};
  for (Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(nullptr, k.body);
    MdEntityArray list;
    list.append(k.body);
    fs::path sat = dir.path / (std::string(k.name) + ".sat");
    fs::path sab = dir.path / (std::string(k.name) + ".sab");
    ASSERT_EQ(1, m->saveToFile(odName(sat), list, layers, palette.data(), 70));
    OdStreamBufPtr s = OdMemoryStream::createNew();
    ASSERT_EQ(1, m->saveToStream(list, s.get(), 0x2000000u | 700));
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(sab, std::ios::binary) << bytesOf(s.get());
    for (const fs::path& p : {sat, sab}) {
      // The script prints the number of bodies, vertices and faces. SAB is handed to ezdxf as
      // bytes and SAT as text, hence the test of the file ending.
      std::string out = run("/usr/bin/python3 -c \"import sys; from ezdxf.acis import api; "
                            "d = open(sys.argv[1], 'rb').read(); d = d if sys.argv[1].endswith('.sab') else d.decode(); "
                            "b = api.load(d); m = api.mesh_from_body(b[0])[0]; print(len(b), len(m.vertices), len(m.faces))\" '" +
                            p.string() + "' 2>&1");
      EXPECT_EQ("1 " + std::to_string(k.vertices) + " " + std::to_string(k.faces) + "\n", out) << p;
    }
    m->deleteEntity(k.body);
  }
  // ezdxf's polyhedra (a box moved away from the origin, a prism of eight sides) in SAT 7.0 and SAB.
  std::string made = run("cd '" + dir.path.string() + "' && /usr/bin/python3 -c \"from ezdxf.acis import api; "
                         "from ezdxf.render import forms; "
                         "b = api.body_from_mesh(forms.cube().scale(2, 3, 4).translate(10, 20, 30)); "
                         "open('ez.sat', 'w').write('\\n'.join(api.export_sat([b]))); open('ez.sab', 'wb').write(api.export_sab([b])); "
                         "c = api.body_from_mesh(forms.cylinder(8).translate(5, 5, 5)); "
                         "open('ezc.sat', 'w').write('\\n'.join(api.export_sat([c]))); open('ezc.sab', 'wb').write(api.export_sab([c]))\" 2>&1");
  // The script prints nothing when it succeeds, so any output is an error message and is shown by
  // the failed comparison.
  ASSERT_EQ("", made);
  // The box is a unit cube scaled by 2, 3 and 4, so 24. The prism has 8 sides and 2 ends, 10
  // faces; its base, an octagon of radius 1, has the area 8 / 2 * sin(2 * pi / 8) = 4 * sin(pi /
  // 4), and its height is 1.
  struct Read {
    const char* file;
    int faces;
    double volume;
  } reads[] = {{"ez", 6, 24.0}, {"ezc", 10, 4 * std::sin(M_PI / 4)}};
  for (const Read& r : reads) {
    SCOPED_TRACE(r.file);
    MdEntityArray back;
    ASSERT_EQ(1, m->restoreFromFile(odName(dir.path / (std::string(r.file) + ".sat")), 256, palette.data(), back));
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(r.faces, count(back[0], api_get_faces));
    EXPECT_NEAR(r.volume, volume(static_cast<BODY*>(back[0])), 1e-6 * r.volume);  // ezdxf's SAT has six digits
    m->deleteEntity(back[0]);
    OdStreamBufPtr s = streamOf(fileBytes(dir.path / (std::string(r.file) + ".sab")));
    MdBodyArray bodies;
    ASSERT_EQ(1, m->restoreBodiesFromStream(s.get(), 0x2000000u, bodies)) << m->getLastError();
    ASSERT_EQ(1u, bodies.size());
    EXPECT_EQ(r.faces, count(bodies[0], api_get_faces));
    // Much tighter than for the text file, because SAB holds the coordinates as binary doubles and
    // loses no digits.
    EXPECT_NEAR(r.volume, volume(bodies[0]), 1e-9);
    ENTITY* e = bodies[0];
    m->deleteEntity(e);
  }
}

// DXF: a coloured polyhedron as a 3DSOLID that ezdxf reads with its faces, the drawing auditing clean;
// a 3DSOLID that ezdxf writes into a DXF R2007 opens with its volume.
TEST_F(ModelerTest, DxfWithOutsideReaders) {
  if (!haveEzdxf()) GTEST_SKIP() << "no ezdxf";
  TempDir dir;
  ENTITY* poly = octahedron(m);
  ASSERT_NE(nullptr, poly);
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    // The inner block lets go of the record and the solid, which closes them before the drawing is
    // written.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    ASSERT_EQ(eOk, s->setBody(poly));
    ms->appendOdDbEntity(s);
  }
  // Deleted before the file is written: the solid must not depend on the body it was given, and
  // the 8 faces read below show that it doesn't.
  m->deleteEntity(poly);
  const fs::path file = dir.path / "polyhedron.dxf";
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDxf);
  std::string out = run("/usr/bin/python3 -c \"import ezdxf,sys; from ezdxf.acis import api; d = ezdxf.readfile(sys.argv[1]); "
                        "e = d.modelspace().query('3DSOLID')[0]; b = api.load_dxf(e); "
                        "print(len(b), sum(len(s.faces()) for l in b[0].lumps() for s in l.shells()), "
                        "sum(1 for f in b[0].lumps()[0].shells()[0].faces() if not f.attributes.is_none))\" '" +
                        file.string() + "' 2>&1");
  // One body, 8 faces, and 8 faces with an attribute: the colour has to be on every face and not
  // just on the first.
  EXPECT_EQ("1 8 8\n", out);
  out = run("/usr/bin/python3 -m ezdxf audit '" + file.string() + "' 2>&1");
  EXPECT_NE(std::string::npos, out.find("No errors found")) << out;
  // Back through DXFIN: the colours are on the faces again.
  OdDbDatabasePtr back = odDbReadFile(OdString(file.u16string().c_str()));
  ASSERT_FALSE(back.isNull());
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = ms->newIterator();
  ASSERT_FALSE(it->done());
  BODY* b = static_cast<BODY*>(OdDb3dSolid::cast(it->entity())->body());
  ASSERT_NE(nullptr, b);
  // The 4 is the colour octahedron passes to createPolyhedron, now read from the attributes after
  // writing and reading the drawing.
  EXPECT_EQ(std::vector<std::string>(8, "color-adesk-attrib 4\n"), recordsOfFaces(b));
  // An octahedron whose corners are r from the centre has the volume 4 / 3 * r^3; with r = 2 that
  // is 4 / 3 * 8, about 10.67.
  EXPECT_NEAR(4.0 / 3.0 * 8, volume(b), 1e-9);
  ENTITY* e = b;
  m->deleteEntity(e);
  // ezdxf's own: a box of 2 x 3 x 4 away from the origin in a 3DSOLID of DXF R2007.
  const fs::path ez = dir.path / "ezdxf.dxf";
  out = run("/usr/bin/python3 -c \"import ezdxf,sys; from ezdxf.acis import api; from ezdxf.render import forms; "
            "d = ezdxf.new('R2007'); s = d.modelspace().add_3dsolid(); "
            "api.export_dxf(s, [api.body_from_mesh(forms.cube().scale(2, 3, 4).translate(10, 20, 30))]); d.saveas(sys.argv[1])\" '" +
            ez.string() + "' 2>&1");
  ASSERT_EQ("", out);
  OdDbDatabasePtr fromEz = odDbReadFile(OdString(ez.u16string().c_str()));
  ASSERT_FALSE(fromEz.isNull());
  OdDbBlockTableRecordPtr ems = fromEz->getModelSpaceId().safeOpenObject();
  int solids = 0;
  for (OdDbObjectIteratorPtr i = ems->newIterator(); !i->done(); i->step()) {
    OdDb3dSolidPtr s = OdDb3dSolid::cast(i->entity());
    // Other kinds of entities in model space are passed over; the count after the loop makes sure
    // that the volume check ran at all.
    if (s.isNull()) continue;
    ++solids;
    double v = 0;
    ASSERT_EQ(eOk, s->getVolume(v));
    EXPECT_NEAR(24.0, v, 1e-9);
  }
  EXPECT_EQ(1, solids);
}
