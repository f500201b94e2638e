// The three file interfaces of the modeler: how each field of SAT and SAB looks in a string stream
// and in a kit stream.
#include "MdSatStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OdDToStr.h"
#include "OdError.h"

namespace md {

namespace {
// Takes an int so that the end mark -1 can be passed in and is simply no digit.
bool isDigit(int c) { return c >= '0' && c <= '9'; }
// Errors of the string stream are raised through the kernel, those of the kit stream as OdError.
// Both helpers are noreturn, so functions with a result may end in a call to them.
[[noreturn]] void satError() { sys_error(API_FAILED); }
[[noreturn]] void streamError() { throw OdError(eInvalidInput); }
// Allocates one byte more than asked, for the terminator. The memory comes from malloc, so whoever
// receives it must release it with free and not with delete.
char* kernelBuffer(std::size_t n) {
  auto* p = (char*)std::malloc(n + 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

// CMdSatStream ----------------------------------------------------------------------------------------

CMdSatStream::CMdSatStream() = default;
// A frozen strstream does not release its buffer, so it is unfrozen before the member is
// destroyed.
CMdSatStream::~CMdSatStream() { m_stream.freeze(false); }

// Answers the next nonblank byte without taking it, or -1 at the end, so callers can choose a
// branch and still read the whole token.
int CMdSatStream::skipBlanks() {
  for (;;) {
    int c = m_stream.peek();
    if (c == EOF) {
      // Peeking at the end sets the eof state, which would make later reads and seeks fail; it is
      // cleared here and after the other peek loops.
      m_stream.clear();
      return -1;
    }
    if (c != '\t' && c != '\n' && c != '\r' && c != ' ') return c;
    m_stream.get();
  }
}

// Measures by seeking to the end and then back, so the read position is the same afterwards.
std::size_t CMdSatStream::bytesLeft() {
  std::streampos at = m_stream.tellg();
  m_stream.seekg(0, std::ios::end);
  std::streampos end = m_stream.tellg();
  m_stream.seekg(at);
  return end > at ? (std::size_t)(end - at) : 0;
}

// Bytes up to the next space or zero byte, at most 207 of them; the end of the stream also ends one.
std::string CMdSatStream::numberToken() {
  skipBlanks();
  std::string t;
  for (;;) {
    int c = m_stream.peek();
    if (c == EOF) {
      m_stream.clear();
      break;
    }
    // The ending byte stays in the stream; read_string counts on this when it takes the separator
    // itself. Tabs and line breaks do not end a token, so a number has to be followed by a space,
    // as the writers here do.
    if (c == ' ' || c == 0) break;
    if (t.size() >= 207) satError();
    t += (char)m_stream.get();
  }
  return t;
}

void CMdSatStream::write_logical(bool value, const char* f, const char* t) {
  m_stream << (value ? t : f) << ' ';
}
bool CMdSatStream::read_logical(const char* f, const char* t) {
  int c = skipBlanks();
  // Both spellings are accepted: a token starting with a digit or a minus is a number, true unless
  // 0, and anything else is compared with the two texts.
  if (c == '-' || isDigit(c)) return read_long() != 0;
  std::string token;
  while ((c = m_stream.peek()) != EOF && c != ' ') {
    if (token.size() >= 49) satError();
    token += (char)m_stream.get();
  }
  m_stream.clear();
  // A token matches a text over the token's own length.
  if (!token.empty() && std::strncmp(f, token.c_str(), token.size()) == 0) return false;
  // Reached only when f did not match, so a token that begins both texts reads as false. With f
  // \"forward\" the token \"for\" is enough for false.
  if (!token.empty() && std::strncmp(t, token.c_str(), token.size()) == 0) return true;
  satError();
}
void CMdSatStream::write_enum(int value, const enum_table& table) {
  const char* name = table.name(value);
  if (!name) satError();
  write_literal_string(name);
}
int CMdSatStream::read_enum(const enum_table& table) {
  int c = skipBlanks();
  // A number is returned as it stands, without asking whether the table knows it; only names are
  // looked up.
  if (c == '-' || isDigit(c)) return (int)read_long();
  std::string token;
  while ((c = m_stream.peek()) != EOF && c != ' ') {
    if (token.size() >= 207) satError();
    token += (char)m_stream.get();
  }
  m_stream.clear();
  int value = 0;
  if (!table.value(token.c_str(), value)) satError();
  return value;
}
// No separator is written, and read_char skips no blanks, so a blank can itself be the character.
void CMdSatStream::write_char(char c) { m_stream.put(c); }
char CMdSatStream::read_char() {
  int c = m_stream.get();
  if (c == EOF) {
    m_stream.clear();
    satError();
  }
  return (char)c;
}
void CMdSatStream::write_short(short v) { m_stream << v << ' '; }
short CMdSatStream::read_short() { return (short)read_long(); }
void CMdSatStream::write_long(long v) { m_stream << v << ' '; }
long CMdSatStream::read_long() {
  std::string t = numberToken();
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // When end has not moved, no digit was converted and the token is refused. Text after the digits
  // is ignored: \"12x\" gives 12.
  if (t.empty() || end == t.c_str()) satError();
  return v;
}
void CMdSatStream::write_float(float v) {
  char b[40];
  // Plain %g keeps six significant digits, so 1234567 is written as 1.23457e+06.
  std::snprintf(b, sizeof b, "%g", (double)v);
  m_stream << b << ' ';
}
float CMdSatStream::read_float() { return (float)read_double(); }
void CMdSatStream::write_double(double v) {
  char b[40];
  // Fifteen digits keep decimal values short: 0.1 stays 0.1, where seventeen digits would write
  // 0.10000000000000001. The last bits of a double can be lost.
  std::snprintf(b, sizeof b, "%.15g", v);
  m_stream << b << ' ';
}
double CMdSatStream::read_double() {
  std::string t = numberToken();
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (t.empty() || end == t.c_str()) satError();
  return v;
}
void CMdSatStream::write_string(const char* text, std::size_t length) {
  if (!text) text = "";
  // A length of 0 means that the text is measured up to its terminator. \"abc\" is written as its
  // count, a space and the bytes: 3 abc, then a line break.
  if (!length) length = std::strlen(text);
  write_long((long)length);
  m_stream.write(text, (std::streamsize)length);
  m_stream << "\r\n";
}
char* CMdSatStream::read_string(int& length) {
  long n = read_long();
  // A count the data cannot hold is refused before anything is allocated.
  if (n < 0 || (std::size_t)n + 1 > bytesLeft() + 1) satError();
  m_stream.get();  // the separator
  // The first check still counted the separator, so it is repeated once that is gone. For \"3
  // abc\" four bytes follow the count; a count of 4 would pass the first check and fail here, with
  // three left.
  if ((std::size_t)n > bytesLeft()) satError();
  char* out = kernelBuffer((std::size_t)n);
  m_stream.read(out, n);
  out[n] = 0;
  length = (int)n;
  return out;
}
// Unlike the overload above, this one fills the caller's buffer, and a text that does not fit is
// an error rather than cut. With size 0 no limit applies, so the caller must provide the count
// plus one byte.
std::size_t CMdSatStream::read_string(char* buffer, std::size_t size) {
  long n = read_long();
  if (n < 0 || (std::size_t)n > bytesLeft()) satError();
  // The bytes and their terminator must fit.
  if (size && (std::size_t)n >= size) satError();
  m_stream.get();
  if ((std::size_t)n > bytesLeft()) satError();
  m_stream.read(buffer, n);
  buffer[n] = 0;
  return (std::size_t)n;
}
// The length argument is ignored and no count is written. Since readers stop at a space, a name
// written this way must not contain one.
void CMdSatStream::write_literal_string(const char* text, std::size_t) { m_stream << (text ? text : "") << ' '; }
void CMdSatStream::write_position(const SPAposition& p) {
  for (int i = 0; i < 3; ++i) write_double(p.coordinate(i));
}
SPAposition CMdSatStream::read_position() {
  SPAposition p;
  for (int i = 0; i < 3; ++i) p.coordinate(i) = read_double();
  return p;
}
void CMdSatStream::write_vector(const SPAvector& v) {
  for (int i = 0; i < 3; ++i) write_double(v.component(i));
}
SPAvector CMdSatStream::read_vector() {
  SPAvector v;
  for (int i = 0; i < 3; ++i) v.component(i) = read_double();
  return v;
}
void CMdSatStream::write_pointer(long index) { m_stream << '$' << index << ' '; }
long CMdSatStream::read_pointer() {
  skipBlanks();
  // Everything before the next $ is passed over, whatever it is; only the end of the stream is an
  // error.
  for (int c; (c = m_stream.get()) != '$';)
    if (c == EOF) {
      m_stream.clear();
      satError();
    }
  return read_long();
}
// False means that nothing but blanks follows the header. The position is then put back to where
// it was before the header, although the four values have been filled.
bool CMdSatStream::read_header(int& version, int& records, int& entities, int& flags) {
  std::streampos at = m_stream.tellg();
  FileInterface::read_header(version, records, entities, flags);
  if (skipBlanks() >= 0) return true;
  m_stream.seekg(at);
  return false;
}
// A hyphen joins a name to the next one. Level 2 \"plane\" followed by level 1 \"surface\" gives
// \"plane-surface \", which read_id takes as one token because it stops only at a space.
void CMdSatStream::write_id(const char* name, int level) { m_stream << name << (level > 1 ? '-' : ' '); }
int CMdSatStream::read_id(char* buffer, int size) {
  if (skipBlanks() < 0) satError();
  std::string name;
  for (int c; (c = m_stream.peek()) != EOF && c != ' ';) {
    name += (char)m_stream.get();
    // The size includes the terminator: 5 admits \"face\" and refuses a fifth letter. The buffer
    // is not touched until the whole name has passed, and a size of 0 or less sets no limit.
    if (size > 0 && name.size() + 1 > (std::size_t)size) satError();
  }
  m_stream.clear();
  if (size > 0 && name.size() + 1 > (std::size_t)size) satError();
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return (int)name.size();
}
void CMdSatStream::write_sequence(long number) { m_stream << '-' << number << ' '; }
long CMdSatStream::read_sequence() {
  // Without a leading minus nothing but blanks is consumed and -1 reports that there is no number.
  // \"-12 \" gives 12, as the minus is only a marker.
  if (skipBlanks() != '-') return -1;
  m_stream.get();
  return read_long();
}
void CMdSatStream::write_newline(int count) {
  for (int i = 0; i < count; ++i) m_stream << "\r\n";
}
void CMdSatStream::write_subtype_start() { m_stream << "{ "; }
void CMdSatStream::write_subtype_end() { m_stream << "} "; }
bool CMdSatStream::read_subtype_start() {
  // Another byte is left unread, so after false the caller can try a different field;
  // read_subtype_end works the same way.
  if (skipBlanks() != '{') return false;
  m_stream.get();
  return true;
}
bool CMdSatStream::read_subtype_end() {
  if (skipBlanks() != '}') return false;
  m_stream.get();
  return true;
}
// Takes one field of a record whose layout is not known; false marks the end. \"1 2 $5 #\" gives
// the literal \"1 2 \", then pointer 5, then false.
bool CMdSatStream::read_data(tagged_data& d) {
  d = tagged_data();
  int c = skipBlanks();
  if (c == '#') {
    m_stream.get();
    for (;;) {
      int n = m_stream.peek();
      if (n == EOF) {
        m_stream.clear();
        satError();
      }
      if (n == '\r' || n == '\n') break;
      m_stream.get();
    }
    // After the rest of the terminator's line, this moves on to the first byte of the next record.
    skipBlanks();
    return false;
  }
  if (c == '$') {
    m_stream.get();
    d.type = tagged_data::Pointer;
    d.l = read_long();
    return true;
  }
  if (c == '{' || c == '}') {
    m_stream.get();
    d.type = c == '{' ? tagged_data::SubtypeStart : tagged_data::SubtypeEnd;
    return true;
  }
  d.type = tagged_data::Literal;
  if (c < 0) return false;  // the end of the stream ends the record: nothing more to read
  // Blanks do not end a literal, so neighbouring numbers and names come back as one run with their
  // spacing kept.
  for (int n; (n = m_stream.peek()) != EOF && n != '#' && n != '$' && n != '{' && n != '}';) d.s += (char)m_stream.get();
  m_stream.clear();
  return true;
}
FilePosition CMdSatStream::set_mark() { return (FilePosition)m_stream.tellg(); }
FilePosition CMdSatStream::goto_mark(FilePosition p) {
  // The state must be cleared first, because a seek on a failed stream does nothing.
  m_stream.clear();
  m_stream.seekg(p);
  return 0;
}
void CMdSatStream::write_terminator() {
  m_stream << '#';
  write_newline(1);
}

std::string CMdSatStream::text() {
  // The zero byte terminates the buffer for the copy below. It stays in the stream, so anything
  // written after this call lies behind it and is missing from a later text().
  m_stream << std::ends;
  const char* buffer = m_stream.str();  // freezes the buffer: the stream keeps it
  std::string t = buffer ? std::string(buffer) : std::string();
  // While frozen, the buffer could neither grow nor be freed by the stream, so it is released as
  // soon as the copy exists.
  m_stream.freeze(false);
  return t;
}

char* CMdSatStream::detachText() {
  std::string t = text();
  char* out = kernelBuffer(t.size());
  std::memcpy(out, t.c_str(), t.size() + 1);
  return out;
}

// OdStreamToSATFile -----------------------------------------------------------------------------------

namespace {
// Wider than the blanks of CMdSatStream: all control bytes, zero and 0x7F separate tokens here,
// while -1 does not.
bool isBlank(int c) { return (c >= 0 && c <= 0x20) || c == 0x7F; }
}  // namespace

void OdStreamToSATFile::put(const char* s) { put(s, std::strlen(s)); }
void OdStreamToSATFile::put(const char* s, std::size_t n) {
  if (n) m_stream->putBytes(s, (OdUInt32)n);
}
int OdStreamToSATFile::skipBlanks() {
  while (!m_stream->isEof()) {
    int c = m_stream->getByte();
    if (!isBlank(c)) {
      // The kit stream is read without a peek, so the byte is taken and the position moved back by
      // one.
      pushBack();
      return c;
    }
  }
  return -1;
}
void OdStreamToSATFile::pushBack() { m_stream->seek(-1, OdDb::kSeekFromCurrent); }

// Token bytes up to a blank (pushed back) or the end; a token longer than the buffer is refused.
const char* OdStreamToSATFile::token() {
  // The result points into a member buffer that the next call overwrites, so it must be used or
  // copied before another token is read.
  skipBlanks();
  m_tokenLength = 0;
  while (!m_stream->isEof()) {
    int c = m_stream->getByte();
    if (isBlank(c)) {
      pushBack();
      break;
    }
    if (m_tokenLength + 1 >= kTokenBuffer) streamError();
    m_token[m_tokenLength++] = (char)c;
  }
  m_token[m_tokenLength] = 0;
  return m_token;
}

void OdStreamToSATFile::write_logical(bool value, const char* f, const char* t) {
  put(value ? t : f);
  put(" ");
}
bool OdStreamToSATFile::read_logical(const char* f, const char* t) {
  const char* s = token();
  // Whole texts are compared here, not beginnings as in CMdSatStream. The given texts go before 0
  // and 1, so they win if they use those digits themselves.
  if (std::strcmp(s, f) == 0) return false;
  if (std::strcmp(s, t) == 0) return true;
  if (std::strcmp(s, "0") == 0) return false;
  if (std::strcmp(s, "1") == 0) return true;
  streamError();
}
void OdStreamToSATFile::write_enum(int value, const enum_table& table) {
  const char* name = table.name(value);
  if (!name) streamError();
  put(name);
  put(" ");
}
int OdStreamToSATFile::read_enum(const enum_table& table) {
  int value = 0;
  if (!table.value(token(), value)) streamError();
  return value;
}
void OdStreamToSATFile::write_char(char c) { m_stream->putByte((OdUInt8)c); }
char OdStreamToSATFile::read_char() { return (char)m_stream->getByte(); }
void OdStreamToSATFile::write_short(short v) {
  char b[16];
  std::snprintf(b, sizeof b, "%d ", (int)(std::int16_t)v);
  put(b);
}
short OdStreamToSATFile::read_short() { return (short)std::atoi(token()); }
void OdStreamToSATFile::write_long(long v) {
  char b[32];
  std::snprintf(b, sizeof b, "%ld ", v);
  put(b);
}
long OdStreamToSATFile::read_long() {
  skipBlanks();
  char digits[kTokenBuffer];
  std::size_t n = 0;
  while (!m_stream->isEof()) {
    int c = m_stream->getByte();
    if (isDigit(c) || c == '-') {
      if (n + 1 >= kTokenBuffer) streamError();
      digits[n++] = (char)c;
      continue;
    }
    if (isBlank(c)) {
      pushBack();
      break;
    }
    // Another token byte ends the number: it is taken too, and the answer is the first byte's code.
    if (n == 0) return c;
    // The digits are dropped in this case: \"12x\" answers 49, the code of '1', and a lone \"T\"
    // has already answered 84 above.
    return (unsigned char)digits[0];
  }
  digits[n] = 0;
  return std::atol(digits);
}
void OdStreamToSATFile::write_float(float v) { write_double(v); }
float OdStreamToSATFile::read_float() { return (float)read_double(); }
void OdStreamToSATFile::write_double(double v) {
  char b[64];
  odDToStr(b, v, 'g', 17);
  // Negative zero is written without its sign, so both zeros look the same in the file.
  put(std::strcmp(b, "-0") == 0 ? "0" : b);
  put(" ");
}
double OdStreamToSATFile::read_double() { return odStrToD(token()); }
void OdStreamToSATFile::write_string(const char* text, std::size_t length) {
  if (!text) text = "";
  if (!length) length = std::strlen(text);
  // The mark depends on the version stored by write_header, so the header has to be written before
  // any string. From 700 on \"abc\" becomes \"@3 abc \", below that \"3 abc \".
  if (m_version >= 700) put("@");
  write_long((long)length);
  put(text, length);
  put(" ");
}
// The count of a string and the bytes up to its first byte; a count beyond the stream's bytes is refused.
std::size_t OdStreamToSATFile::countedLength() {
  // The mark is optional when reading, so both forms are accepted without knowing the version.
  if (skipBlanks() == '@') m_stream->getByte();
  long n = read_long();
  skipBlanks();
  OdUInt64 left = m_stream->length() - m_stream->tell();
  if (n < 0 || (OdUInt64)n > left) streamError();
  return (std::size_t)n;
}
char* OdStreamToSATFile::read_string(int& length) {
  std::size_t n = countedLength();
  char* out = kernelBuffer(n);
  // The buffer is plain malloc memory with no owner yet, so a throwing read must free it here.
  try {
    if (n) m_stream->getBytes(out, (OdUInt32)n);
  } catch (...) {
    std::free(out);
    throw;
  }
  out[n] = 0;
  length = (int)n;
  return out;
}
std::size_t OdStreamToSATFile::read_string(char* buffer, std::size_t size) {
  std::size_t n = countedLength();
  std::size_t kept = n;
  // A text that is too long is cut, not refused. With size 4 and a count of 10, three bytes are
  // kept, the fourth is the terminator, and the remaining seven are skipped so that the next field
  // starts in the right place.
  if (size && n >= size) kept = size - 1;
  if (kept) m_stream->getBytes(buffer, (OdUInt32)kept);
  buffer[kept] = 0;
  if (kept < n) m_stream->seek((OdInt64)(n - kept), OdDb::kSeekFromCurrent);
  return kept;
}
void OdStreamToSATFile::write_literal_string(const char* text, std::size_t length) {
  if (!text) text = "";
  put(text, length ? length : std::strlen(text));
  put(" ");
}
void OdStreamToSATFile::write_position(const SPAposition& p) {
  for (int i = 0; i < 3; ++i) write_double(p.coordinate(i));
}
SPAposition OdStreamToSATFile::read_position() {
  SPAposition p;
  for (int i = 0; i < 3; ++i) p.coordinate(i) = read_double();
  return p;
}
void OdStreamToSATFile::write_vector(const SPAvector& v) {
  for (int i = 0; i < 3; ++i) write_double(v.component(i));
}
SPAvector OdStreamToSATFile::read_vector() {
  SPAvector v;
  for (int i = 0; i < 3; ++i) v.component(i) = read_double();
  return v;
}
void OdStreamToSATFile::write_pointer(long index) {
  char b[32];
  std::snprintf(b, sizeof b, "$%ld ", index);
  put(b);
}
long OdStreamToSATFile::read_pointer() {
  // The $ must be the next nonblank byte; nothing else is passed over to find it.
  if (skipBlanks() != '$') streamError();
  m_stream->getByte();
  return read_long();
}
void OdStreamToSATFile::write_header(int version, int records, int entities, int flags) {
  // Stored before the base class writes the header, so that strings written from here on already
  // follow the new version.
  m_version = version;
  OdUInt64 at = m_stream->tell();
  FileInterface::write_header(version, records, entities, flags);
  // In version 105 the header is padded with spaces to at least 43 bytes, not counting the line
  // break: one of 20 bytes gets 23 spaces.
  if (version == 105)
    for (OdUInt64 n = m_stream->tell() - at; n < 43; ++n) put(" ");
  put("\r\n");
}
void OdStreamToSATFile::write_id(const char* name, int level) {
  put(name);
  put(level == 1 ? " " : "-");
}
int OdStreamToSATFile::read_id(char* buffer, int size) {
  skipBlanks();
  std::size_t n = 0;
  while (!m_stream->isEof()) {
    int c = m_stream->getByte();
    if (isBlank(c)) {
      pushBack();
      break;
    }
    if (size > 0 && n + 1 >= (std::size_t)size) streamError();
    // The token buffer's size limits the name even when the caller gives no size, so a caller
    // passing 0 needs a buffer of that many bytes.
    if (n + 1 >= kTokenBuffer) streamError();
    buffer[n++] = (char)c;
  }
  if (n == 0) streamError();
  buffer[n] = 0;
  return (int)n;
}
void OdStreamToSATFile::write_sequence(long number) {
  put("-");
  write_long(number);
}
long OdStreamToSATFile::read_sequence() {
  if (skipBlanks() != '-') return FileInterface::read_sequence();
  m_stream->getByte();
  return read_long();
}
// The count is ignored: each call writes exactly one line break.
void OdStreamToSATFile::write_newline(int) { put("\r\n"); }
void OdStreamToSATFile::write_subtype_start() { put("{"); }
void OdStreamToSATFile::write_subtype_end() { put("}"); }
bool OdStreamToSATFile::read_subtype_start() {
  if (skipBlanks() < 0) return false;
  // The byte is taken whatever it is, so after false the stream stands behind it; CMdSatStream
  // leaves it unread.
  return m_stream->getByte() == '{';
}
bool OdStreamToSATFile::read_subtype_end() {
  if (skipBlanks() < 0) return false;
  return m_stream->getByte() == '}';
}
void OdStreamToSATFile::write_terminator() { put("#\r\n"); }
void OdStreamToSATFile::write_data(const tagged_data& d) {
  switch (d.type) {
    case tagged_data::True: return write_logical(true, "0", "1");
    case tagged_data::False: return write_logical(false, "0", "1");
    // Written raw, with no count or separator, because read_data keeps the spacing inside the run.
    case tagged_data::Literal: return put(d.s.data(), d.s.size());
    default:
      // The range test relies on the order of the enumerators from Char to Enum, so a type added
      // to tagged_data must respect it.
      if (d.type < tagged_data::Char || d.type > tagged_data::Enum) return;  // any other number: nothing
      FileInterface::write_data(d);
  }
}
bool OdStreamToSATFile::read_data(tagged_data& d) {
  d = tagged_data();
  int c = skipBlanks();
  if (c < 0) return false;
  if (c == '#') {
    m_stream->getByte();
    return false;
  }
  if (c == '$') {
    m_stream->getByte();
    d.type = tagged_data::Pointer;
    d.l = read_long();
    return true;
  }
  if (c == '{' || c == '}') {
    m_stream->getByte();
    d.type = c == '{' ? tagged_data::SubtypeStart : tagged_data::SubtypeEnd;
    return true;
  }
  std::string run;
  while (!m_stream->isEof()) {
    int b = m_stream->getByte();
    if (b == '#' || b == '$' || b == '{' || b == '}') {
      // The special byte is given back because it starts the next field. The run is complete only
      // once such a byte is seen.
      pushBack();
      d.type = tagged_data::Literal;
      d.s = run;
      return !run.empty();
    }
    run += (char)b;
  }
  return false;  // a run to the end of the stream gives nothing
}
FilePosition OdStreamToSATFile::set_mark() { return (FilePosition)m_stream->tell(); }
FilePosition OdStreamToSATFile::goto_mark(FilePosition p) {
  // Answers what the seek returns, whereas the other two classes answer 0.
  return (FilePosition)m_stream->seek(p, OdDb::kSeekFromStart);
}

// OdStreamToBinaryFile --------------------------------------------------------------------------------

std::size_t OdStreamToBinaryFile::read(void* buffer, std::size_t length) {
  if (length) m_stream->getBytes(buffer, (OdUInt32)length);
  // This is the requested length, not a count reported by the stream.
  return length;
}
void OdStreamToBinaryFile::write(const void* buffer, std::size_t length) {
  if (length) m_stream->putBytes(buffer, (OdUInt32)length);
}
FilePosition OdStreamToBinaryFile::set_mark() { return (FilePosition)m_stream->tell(); }
FilePosition OdStreamToBinaryFile::goto_mark(FilePosition p) {
  m_stream->seek(p, OdDb::kSeekFromStart);
  return 0;
}

}  // namespace md
