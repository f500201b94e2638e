/*
 * Splits DXF text into code and value groups, and files objects to and from such groups. Reading
 * starts at odDbDxfGroups, whose array a reader then walks: nextItem picks the current group, and
 * the rd methods parse that group's text through cur(). Point reads also consume the coordinate
 * groups that follow, so they move the same position nextItem uses. The writer goes the other way:
 * its wr methods turn a value into text and end in wrRaw, which appends to m_text. Each filer
 * refuses the other direction with eNotApplicable, and damaged input throws eBadDxfSequence, with
 * a line number where one is known.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "DbDatabase.h"
#include "DbDxfFiler.h"
#include "FileUtil.h"
#include "RxObjectImpl.h"

// ---- splitting a text into groups

std::vector<OdDbDxfGroup> odDbDxfGroups(const char* data, std::size_t size) {
  static const char kBinary[] = "AutoCAD Binary DXF";
  // The size test comes first, so a text shorter than the signature is not read past its end. The
  // "- 1" leaves out the literal's closing null.
  if (size >= sizeof kBinary - 1 && std::memcmp(data, kBinary, sizeof kBinary - 1) == 0)
    throw OdError(eBadDxfSequence, OdString(u"Binary DXF is not read"));
  std::vector<OdDbDxfGroup> groups;
  // Two lines a group: the vector is made once.
  groups.reserve(static_cast<std::size_t>(std::count(data, data + size, '\n')) / 2 + 1);
  std::size_t pos = 0;
  int line = 0;
  // Hands out one line without its ending and answers false once the text is used up. A last line
  // with no newline still counts: "0\r\nEOF" gives "0", moving pos to 3, then "EOF". The views
  // point into data, so they hold only as long as it does.
  auto nextLine = [&](std::string_view& out) {
    if (pos >= size) return false;
    const char* start = data + pos;
    const void* nl = std::memchr(start, '\n', size - pos);
    std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : size - pos;
    pos += len + (nl ? 1 : 0);
    if (len && start[len - 1] == '\r') --len;
    out = std::string_view(start, len);
    ++line;
    return true;
  };
  // Reports the last line read, as line is raised only when nextLine succeeds. For a missing value
  // that is the line of the group code.
  auto fail = [&](const char* what) {
    char text[120];
    std::snprintf(text, sizeof text, "DXF damaged at line %d: %s", line, what);
    throw OdError(eBadDxfSequence, OdString(text));
  };
  std::string_view codeLine, value;
  while (nextLine(codeLine)) {
    std::size_t b = codeLine.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
      if (pos >= size) break;  // blank lines at the end
      fail("empty group code");
    }
    std::size_t e = codeLine.find_last_not_of(" \t");
    codeLine = codeLine.substr(b, e - b + 1);
    int code = 0;
    auto [p, ec] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
    // The parse must reach the end of the trimmed text, so "10x" is refused. The range is also a
    // bound others build on: DxfIn indexes a table of 1077 entries by code + 5, and 1071 + 5 is
    // its last place.
    if (ec != std::errc() || p != codeLine.data() + codeLine.size() || code < -5 || code > 1071)
      fail("group code is not a number");
    // Taken before the value is read, so a group remembers the line of its code; badValue adds one
    // to name the value's line.
    int codeAt = line;
    if (!nextLine(value)) fail("value missing");
    // Skipped only after its value was read, or codes and values would fall out of step.
    if (code == 999) continue;  // a comment
    groups.push_back(OdDbDxfGroup{code, std::string(value), codeAt});
    // The EOF group itself is kept, and whatever text follows it is not parsed.
    if (code == 0 && value == "EOF") break;
  }
  return groups;
}

// ---- writer

namespace {
// A real as text: the shortest that reads back to the same double unless fewer digits are asked for,
// with ".0" when it would read as an integer. Answers the length.
std::size_t number(char* buf, std::size_t size, double v, int precision) {
  // A precision of 1 to 15 is used as given; others give the shortest exact text. Two bytes are
  // held back for the ".0" that may follow.
  auto r = precision > 0 && precision < 16 ? std::to_chars(buf, buf + size - 2, v, std::chars_format::general, precision)
                                           : std::to_chars(buf, buf + size - 2, v);
  std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  // 2.0 comes out as "2" and becomes "2.0", while "0.5" and "1e+20" stay. The "n" keeps "inf" and
  // "nan" from getting a ".0".
  if (std::string_view(buf, n).find_first_of(".eEn") == std::string_view::npos) {
    buf[n++] = '.';
    buf[n++] = '0';
  }
  return n;
}
// Room for 24 characters holds the longest 64-bit value with its sign. The view points into buf,
// which must outlive it.
template <class Int>
std::string_view integer(char (&buf)[24], Int v) {
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}
// Being noreturn, it lets the refused methods below have a result type and no return statement.
[[noreturn]] void notApplicable() { throw OdError(eNotApplicable); }
}  // namespace

OdDbDxfWriter::OdDbDxfWriter() = default;
OdDbDxfWriter::~OdDbDxfWriter() = default;

OdDbDxfWriterPtr OdDbDxfWriter::create(OdDbDatabase* database, int precision) {
  OdDbDxfWriterPtr w = OdDbDxfWriter::createObject();
  w->m_database = database;
  // The default for reals: wrDouble uses it when its own precision is zero or less.
  w->m_precision = precision;
  return w;
}

int OdDbDxfWriter::nextItem() { notApplicable(); }
OdString OdDbDxfWriter::rdString() { notApplicable(); }
bool OdDbDxfWriter::rdBool() { notApplicable(); }
OdInt8 OdDbDxfWriter::rdInt8() { notApplicable(); }
OdInt16 OdDbDxfWriter::rdInt16() { notApplicable(); }
OdInt32 OdDbDxfWriter::rdInt32() { notApplicable(); }
OdInt64 OdDbDxfWriter::rdInt64() { notApplicable(); }
double OdDbDxfWriter::rdDouble() { notApplicable(); }
void OdDbDxfWriter::rdPoint2d(OdGePoint2d&) { notApplicable(); }
void OdDbDxfWriter::rdPoint3d(OdGePoint3d&) { notApplicable(); }
void OdDbDxfWriter::rdVector2d(OdGeVector2d&) { notApplicable(); }
void OdDbDxfWriter::rdVector3d(OdGeVector3d&) { notApplicable(); }
void OdDbDxfWriter::rdScale3d(OdGeScale3d&) { notApplicable(); }
OdDbObjectId OdDbDxfWriter::rdObjectId() { notApplicable(); }
OdDbHandle OdDbDxfWriter::rdHandle() { notApplicable(); }

namespace {
// The group code line, right-aligned in three columns, into buf (room for 16); answers its length.
std::size_t codeLine(char* buf, int groupCode) {
  char digits[24];
  std::string_view d = integer(digits, groupCode);
  std::size_t n = 0;
  // 0 becomes "  0" and 62 becomes " 62"; codes of three or more characters get no padding.
  for (std::size_t pad = d.size() < 3 ? 3 - d.size() : 0; pad; --pad) buf[n++] = ' ';
  std::memcpy(buf + n, d.data(), d.size());
  n += d.size();
  buf[n++] = '\r';
  buf[n++] = '\n';
  return n;
}
}  // namespace

// Writes the code line alone, so exactly one value line has to follow or the pairs shift.
void OdDbDxfWriter::code(int groupCode) {
  char buf[16];
  m_text.append(buf, codeLine(buf, groupCode));
}

void OdDbDxfWriter::wrRaw(int groupCode, std::string_view value) {
  // A group of the usual size goes into the text in one piece.
  char buf[272];
  std::size_t n = codeLine(buf, groupCode);
  // The 2 is the closing CR LF. A 256-character text under a four-digit code needs 6 + 256 + 2 =
  // 264 bytes and still fits. The value goes in as it stands, so line breaks must be gone before
  // this point.
  if (value.size() + n + 2 <= sizeof buf) {
    std::memcpy(buf + n, value.data(), value.size());
    n += value.size();
    buf[n++] = '\r';
    buf[n++] = '\n';
    m_text.append(buf, n);
    return;
  }
  m_text.append(buf, n);
  m_text.append(value);
  m_text.append("\r\n", 2);
}

void OdDbDxfWriter::wrSubclassMarker(const OdString& name) { wrString(100, name); }
void OdDbDxfWriter::wrString(int groupCode, const OdString& value) {
  // A line break inside a value would end the group early.
  const OdChar* p = value.c_str();
  std::size_t n = static_cast<std::size_t>(value.getLength());
  bool ascii = true;
  for (std::size_t i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  // ASCII text has the same bytes in UTF-8, so short values skip the conversion and its string.
  // The limit of 256 is the size of buf.
  if (ascii && n <= 256) {
    char buf[256];
    for (std::size_t i = 0; i < n; ++i) {
      char c = static_cast<char>(p[i]);
      buf[i] = c == '\r' || c == '\n' ? ' ' : c;
    }
    wrRaw(groupCode, std::string_view(buf, n));
    return;
  }
  std::string s = kitfile::utf8(value);
  // Replacing single bytes cannot split a character, as the bytes of longer UTF-8 sequences are
  // all 0x80 or above.
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  wrRaw(groupCode, s);
}
void OdDbDxfWriter::wrBool(int groupCode, bool value) { wrRaw(groupCode, value ? "1" : "0"); }
void OdDbDxfWriter::wrInt8(int groupCode, OdInt8 value) {
  char buf[24];
  wrRaw(groupCode, integer(buf, static_cast<int>(value)));
}
void OdDbDxfWriter::wrInt16(int groupCode, OdInt16 value) {
  char buf[24];
  wrRaw(groupCode, integer(buf, value));
}
void OdDbDxfWriter::wrInt32(int groupCode, OdInt32 value) {
  char buf[24];
  wrRaw(groupCode, integer(buf, value));
}
void OdDbDxfWriter::wrInt64(int groupCode, OdInt64 value) {
  char buf[24];
  wrRaw(groupCode, integer(buf, value));
}
void OdDbDxfWriter::wrDouble(int groupCode, double value, int precision) {
  char buf[64];
  wrRaw(groupCode, std::string_view(buf, number(buf, sizeof buf, value, precision > 0 ? precision : m_precision)));
}
namespace {
// Coordinates go to the group code and the codes 10 and 20 above it.
void wrCoordinates(OdDbDxfWriter& w, int groupCode, std::initializer_list<double> xyz, int precision) {
  for (double c : xyz) {
    // Code 11 with three values gives groups 11, 21 and 31, the order in which the reader's
    // coordinate() expects them.
    w.wrDouble(groupCode, c, precision);
    groupCode += 10;
  }
}
}  // namespace

void OdDbDxfWriter::wrPoint2d(int groupCode, const OdGePoint2d& v, int precision) {
  wrCoordinates(*this, groupCode, {v.x, v.y}, precision);
}
void OdDbDxfWriter::wrPoint3d(int groupCode, const OdGePoint3d& v, int precision) {
  wrCoordinates(*this, groupCode, {v.x, v.y, v.z}, precision);
}
void OdDbDxfWriter::wrVector2d(int groupCode, const OdGeVector2d& v, int precision) {
  wrCoordinates(*this, groupCode, {v.x, v.y}, precision);
}
void OdDbDxfWriter::wrVector3d(int groupCode, const OdGeVector3d& v, int precision) {
  wrCoordinates(*this, groupCode, {v.x, v.y, v.z}, precision);
}
void OdDbDxfWriter::wrScale3d(int groupCode, const OdGeScale3d& v, int precision) {
  wrCoordinates(*this, groupCode, {v.sx, v.sy, v.sz}, precision);
}
void OdDbDxfWriter::wrObjectId(int groupCode, const OdDbObjectId& value) {
  // A null id still writes its group, with the null handle as value, and is not asked for a
  // handle.
  wrHandle(groupCode, value.isNull() ? OdDbHandle() : value.getHandle());
}
void OdDbDxfWriter::wrHandle(int groupCode, const OdDbHandle& value) {
  // Sixteen hex digits of a 64-bit handle and the closing null, which the copy loop below relies
  // on.
  OdChar wide[17];
  value.getIntoAsciiBuffer(wide);
  char buf[17];
  std::size_t n = 0;
  for (; wide[n]; ++n) buf[n] = static_cast<char>(wide[n]);
  wrRaw(groupCode, std::string_view(buf, n));
}
void OdDbDxfWriter::wrBinaryChunk(int groupCode, const OdUInt8* buffer, OdUInt32 numBytes) {
  // At most 127 bytes (254 hex digits) per group.
  static const char hex[] = "0123456789ABCDEF";
  OdUInt32 done = 0;
  // The test comes last, so zero bytes still write one group with an empty value. 300 bytes make
  // three groups of 127, 127 and 46 bytes.
  do {
    OdUInt32 n = numBytes - done > 127 ? 127 : numBytes - done;
    std::string s;
    for (OdUInt32 i = 0; i < n; ++i) {
      // High half first: 0x2F gives "2F".
      s += hex[buffer[done + i] >> 4];
      s += hex[buffer[done + i] & 15];
    }
    wrRaw(groupCode, s);
    done += n;
  } while (done < numBytes);
}

// ---- reader

OdDbDxfReader::OdDbDxfReader() = default;
OdDbDxfReader::~OdDbDxfReader() = default;

OdDbDxfReaderPtr OdDbDxfReader::create(OdDbDatabase* database, const OdDbDxfGroup* groups, std::size_t count) {
  OdDbDxfReaderPtr r = OdDbDxfReader::createObject();
  r->m_database = database;
  // Only the pointer is kept, so the caller's groups must stay alive and unmoved while the reader
  // is in use.
  r->m_groups = groups;
  r->m_count = count;
  for (std::size_t i = 0; i < count; ++i)
    if (groups[i].code == 100) r->m_hasMarkers = true;
  return r;
}

// At the end the current group is cleared as well, so a value read after -1 throws instead of
// repeating the last value.
int OdDbDxfReader::nextItem() {
  if (m_next >= m_count) {
    m_current = nullptr;
    return -1;
  }
  // take(i, 1) goes with each group handed out and take(i, 0) with one put back; code that moves
  // m_next has to keep to this.
  take(m_next, 1);
  m_current = &m_groups[m_next++];
  return m_current->code;
}

void OdDbDxfReader::pushBackItem() {
  // Steps back only if the current group is the last one consumed. After a point read took 20 and
  // 30 along with 10, m_next is past them and stays there.
  if (m_current && m_next > 0 && &m_groups[m_next - 1] == m_current) take(--m_next, 0);
  m_current = nullptr;
}

bool OdDbDxfReader::atSubclassData(const OdString& name) {
  // Old files have no markers at all: the answer is yes, and the position does not move.
  if (!m_hasMarkers) return true;
  // Groups the previous subclass did not read (other writers add some) are passed over up to the marker.
  std::size_t i = m_next;
  while (i < m_count && m_groups[i].code != 100 && m_groups[i].code != 0) ++i;
  // The scan uses i, and m_next moves only on a match. After a false answer the reader is where it
  // was, so another name can be tried. Groups passed over are not marked as taken.
  if (i < m_count && m_groups[i].code == 100 && kitfile::dxfTextIs(m_groups[i].value, name)) {
    take(i, 1);
    m_current = &m_groups[i];
    m_next = i + 1;
    return true;
  }
  return false;
}

const OdDbDxfGroup& OdDbDxfReader::cur() {
  // Happens before the first nextItem, after the end and after pushBackItem.
  if (!m_current) throw OdError(eBadDxfSequence, OdString(u"DXF value read without a group"));
  return *m_current;
}

namespace {
[[noreturn]] void badValue(const OdDbDxfGroup& g, const char* kind) {
  char text[160];
  std::snprintf(text, sizeof text, "DXF damaged at line %d: group %d is not %s", g.line + 1, g.code, kind);
  throw OdError(eBadDxfSequence, OdString(text));
}
// Answers a view into s, so s must not be a temporary that ends before the view is used. Text of
// blanks only gives an empty view.
std::string_view trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string_view();
  std::size_t e = s.find_last_not_of(" \t");
  return std::string_view(s).substr(b, e - b + 1);
}
OdInt64 integer(const OdDbDxfGroup& g) {
  std::string_view t = trimmed(g.value);
  // std::from_chars does not accept a leading plus sign.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  OdInt64 v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || t.empty()) badValue(g, "an integer");
  // For "1.0" the integer parse stops at the point, so the whole text is read again as a real;
  // "2.9" gives 2 and "1e3" gives 1000. Text such as "12abc" fails here too, and an integer beyond
  // 64 bits was refused above.
  if (p != t.data() + t.size()) {
    // Some writers put reals where integers belong ("1.0").
    double d = 0;
    auto [q, ec2] = std::from_chars(t.data(), t.data() + t.size(), d);
    // A real beyond the 64-bit range (or NaN) is no integer: converting it would be undefined.
    if (ec2 != std::errc() || q != t.data() + t.size() || !(d >= -0x1p63 && d < 0x1p63)) badValue(g, "an integer");
    v = static_cast<OdInt64>(d);
  }
  return v;
}
double real(const OdDbDxfGroup& g) {
  std::string_view t = trimmed(g.value);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The number must fill the text, and one too large for a double is refused. "inf" and "nan" do
  // parse, so callers that need finite values test for that, as DxfIn::record does.
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) badValue(g, "a number");
  return v;
}
}  // namespace

OdString OdDbDxfReader::rdString() { return kitfile::dxfText(cur().value); }
// Reading a single value leaves the position alone, so the same group can be read again or as
// another type.
bool OdDbDxfReader::rdBool() { return integer(cur()) != 0; }
OdInt8 OdDbDxfReader::rdInt8() { return static_cast<OdInt8>(integer(cur())); }
// Parsed in 64 bits, then cut down: 65535 reads as -1 and is not an error.
OdInt16 OdDbDxfReader::rdInt16() { return static_cast<OdInt16>(integer(cur())); }
OdInt32 OdDbDxfReader::rdInt32() { return static_cast<OdInt32>(integer(cur())); }
OdInt64 OdDbDxfReader::rdInt64() { return integer(cur()); }
double OdDbDxfReader::rdDouble() { return real(cur()); }

double OdDbDxfReader::coordinate(int code) {
  // Consumes the next group only if it has exactly this code. Otherwise the coordinate is 0.0 and
  // the group is left for nextItem.
  if (m_next < m_count && m_groups[m_next].code == code) {
    take(m_next, 1);
    return real(m_groups[m_next++]);
  }
  return 0.0;
}
void OdDbDxfReader::rdPoint2d(OdGePoint2d& v) {
  int c = cur().code;
  v.x = real(cur());
  v.y = coordinate(c + 10);
}
void OdDbDxfReader::rdPoint3d(OdGePoint3d& v) {
  // The current group stays the x group throughout, so y and z are found by offset from its code.
  // With 10 then 30, y is 0.0 and z is still read; with 10, 30, 20, the 20 stays unread.
  int c = cur().code;
  v.x = real(cur());
  v.y = coordinate(c + 10);
  v.z = coordinate(c + 20);
}
void OdDbDxfReader::rdVector2d(OdGeVector2d& v) {
  OdGePoint2d p;
  rdPoint2d(p);
  v = OdGeVector2d(p.x, p.y);
}
void OdDbDxfReader::rdVector3d(OdGeVector3d& v) {
  OdGePoint3d p;
  rdPoint3d(p);
  v = OdGeVector3d(p.x, p.y, p.z);
}
// A factor the file leaves out reads as 0.0, not 1, as it goes through the point reading.
void OdDbDxfReader::rdScale3d(OdGeScale3d& v) {
  OdGePoint3d p;
  rdPoint3d(p);
  v = OdGeScale3d(p.x, p.y, p.z);
}
// The copy into a std::string supplies the closing null that the trimmed view lacks.
OdDbHandle OdDbDxfReader::rdHandle() { return OdDbHandle(std::string(trimmed(cur().value)).c_str()); }
OdDbObjectId OdDbDxfReader::rdObjectId() {
  OdDbHandle h = rdHandle();
  if (h.isNull() || !m_database) return OdDbObjectId();
  // The handle may name an object that comes later in the file. DxfIn::add allows for this: it
  // accepts a handle whose id already exists as long as no object is behind it.
  return m_database->getOdDbObjectId(h, true);
}

void OdDbDxfReader::wrSubclassMarker(const OdString&) { notApplicable(); }
void OdDbDxfReader::wrString(int, const OdString&) { notApplicable(); }
void OdDbDxfReader::wrBool(int, bool) { notApplicable(); }
void OdDbDxfReader::wrInt8(int, OdInt8) { notApplicable(); }
void OdDbDxfReader::wrInt16(int, OdInt16) { notApplicable(); }
void OdDbDxfReader::wrInt32(int, OdInt32) { notApplicable(); }
void OdDbDxfReader::wrInt64(int, OdInt64) { notApplicable(); }
void OdDbDxfReader::wrDouble(int, double, int) { notApplicable(); }
void OdDbDxfReader::wrPoint2d(int, const OdGePoint2d&, int) { notApplicable(); }
void OdDbDxfReader::wrPoint3d(int, const OdGePoint3d&, int) { notApplicable(); }
void OdDbDxfReader::wrVector2d(int, const OdGeVector2d&, int) { notApplicable(); }
void OdDbDxfReader::wrVector3d(int, const OdGeVector3d&, int) { notApplicable(); }
void OdDbDxfReader::wrScale3d(int, const OdGeScale3d&, int) { notApplicable(); }
void OdDbDxfReader::wrObjectId(int, const OdDbObjectId&) { notApplicable(); }
void OdDbDxfReader::wrHandle(int, const OdDbHandle&) { notApplicable(); }
void OdDbDxfReader::wrBinaryChunk(int, const OdUInt8*, OdUInt32) { notApplicable(); }
