// The file interfaces: the base class's own members, SAB (BinaryFile) and the kernel's SAT and SAB over
// C files.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "internal.h"

// enum_table ------------------------------------------------------------------------------------------

const char* enum_table::name(int value) const {
  // The search is linear and the first matching entry wins, so where two entries share a value,
  // the earlier name is the one written.
  for (const enum_entry& e : m_entries)
    if (e.value == value) return e.name;
  return nullptr;
}
// The result is left untouched unless a name matches. SatTextFile::read_enum relies on the false
// return to try the token as a number instead.
bool enum_table::value(const char* name, int& value) const {
  if (!name) return false;
  for (const enum_entry& e : m_entries)
    if (std::strcmp(e.name, name) == 0) {
      value = e.value;
      return true;
    }
  return false;
}

// FileInterface -----------------------------------------------------------------------------------------

FileInterface::~FileInterface() = default;

// Encodes the text as UTF-8 and passes it to the virtual write_string, so each format stores wide
// text as an ordinary counted string. A null pointer is written as an empty string.
void FileInterface::write_wstring(const wchar_t* text) {
  std::string utf8;
  for (const wchar_t* p = text ? text : L""; *p; ++p) {
    auto c = (std::uint32_t)*p;
    if (c < 0x80) utf8 += (char)c;
    else if (c < 0x800) {
      // Two-byte form: the lead byte holds the top five bits and the next byte the low six. For
      // 0xE9, 0xE9 >> 6 is 3, which gives 0xC3, and 0xE9 & 0x3F is 0x29, which gives 0xA9.
      utf8 += (char)(0xC0 | (c >> 6));
      utf8 += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += (char)(0xE0 | (c >> 12));
      utf8 += (char)(0x80 | ((c >> 6) & 0x3F));
      utf8 += (char)(0x80 | (c & 0x3F));
    } else {
      utf8 += (char)(0xF0 | (c >> 18));
      utf8 += (char)(0x80 | ((c >> 12) & 0x3F));
      utf8 += (char)(0x80 | ((c >> 6) & 0x3F));
      utf8 += (char)(0x80 | (c & 0x3F));
    }
  }
  write_string(utf8.c_str(), utf8.size());
}

// Reverses write_wstring. The result is a zero-terminated malloc block that belongs to the caller,
// while the narrow string from read_string is released here.
wchar_t* FileInterface::read_wstring() {
  int length = 0;
  char* s = read_string(length);
  std::wstring w;
  for (int i = 0; i < length;) {
    auto b = (unsigned char)s[i];
    // The lead byte tells how many continuation bytes follow: 0xC3 is below 0xE0 and so has one,
    // 0xE2 is below 0xF0 and so has two.
    int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    std::uint32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    // Each continuation byte adds six bits. The test against length stops a sequence cut off by
    // the end of the string from reading past the buffer.
    for (int k = 0; k < more && i < length; ++k, ++i) c = (c << 6) | ((unsigned char)s[i] & 0x3F);
    w += (wchar_t)c;
  }
  acis_free(s);
  auto* out = (wchar_t*)std::malloc((w.size() + 1) * sizeof(wchar_t));
  if (!out) throw std::bad_alloc();
  std::memcpy(out, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
  return out;
}

void FileInterface::write_header(int version, int records, int entities, int flags) {
  write_long(version);
  write_long(records);
  write_long(entities);
  write_long(flags);
}

// The true return carries no check of its own. A malformed number is reported by read_long through
// sys_error, and the order of the four reads must match write_header.
bool FileInterface::read_header(int& version, int& records, int& entities, int& flags) {
  version = (int)read_long();
  records = (int)read_long();
  entities = (int)read_long();
  flags = (int)read_long();
  return true;
}

// The default says that no sequence number is present; SatTextFile overrides it and also returns
// -1 when it finds none.
long FileInterface::read_sequence() { return -1; }

// Writes back one item as read_data delivers it, choosing the writer by d.type. The type must
// agree with the member that was filled: l for integers and pointers, d for reals, s for text, p
// and v for triples.
void FileInterface::write_data(const tagged_data& d) {
  switch (d.type) {
    case tagged_data::Char:
    case tagged_data::UChar: write_char((char)d.l); break;
    case tagged_data::Short: write_short((short)d.l); break;
    case tagged_data::Long:
    case tagged_data::Enum: write_long(d.l); break;
    case tagged_data::Float: write_float((float)d.d); break;
    case tagged_data::Double: write_double(d.d); break;
    case tagged_data::String:
    case tagged_data::String2:
    // The three string types share one call because the writer derives the count width from the
    // length. An item read as String2 with a short text is therefore written by BinaryFile as
    // String.
    case tagged_data::String3: write_string(d.s.c_str(), d.s.size()); break;
    case tagged_data::True: write_logical(true, "0", "1"); break;
    case tagged_data::False: write_logical(false, "0", "1"); break;
    case tagged_data::Pointer: write_pointer(d.l); break;
    // Level 1 marks the last or only part of a name and level 2 a part that another one follows.
    case tagged_data::Id: write_id(d.s.c_str(), 1); break;
    case tagged_data::IdPart: write_id(d.s.c_str(), 2); break;
    case tagged_data::SubtypeStart: write_subtype_start(); break;
    case tagged_data::SubtypeEnd: write_subtype_end(); break;
    case tagged_data::Terminator: write_terminator(); break;
    case tagged_data::Literal: write_literal_string(d.s.c_str(), d.s.size()); break;
    case tagged_data::Position: write_position(d.p); break;
    case tagged_data::Vector: write_vector(d.v); break;
    default: break;
  }
}

FileData* FileInterface::get_file_data() { return nullptr; }
bool FileInterface::unknown_types_ok() { return true; }
const char* FileInterface::file_type_name() { return "sat"; }
bool FileInterface::binary_target() { return false; }

// BinaryFile --------------------------------------------------------------------------------------------

namespace {
// Writing uses the first signature; read_header accepts either. Both are compared by length,
// without their terminating zero, which is why the assertion below subtracts one.
const char kSabSignature[] = "ACIS BinaryFile";
const char kAsmSignature[] = "ASM BinaryFile4";
constexpr std::size_t kSignatureLength = 15;
static_assert(sizeof kSabSignature - 1 == kSignatureLength && sizeof kAsmSignature - 1 == kSignatureLength,
              "SAB signatures are 15 bytes");

// Writes the low bytes of v, least significant first, whatever the byte order of the machine. With
// v = 0x012C and two bytes the output is 2C 01. The count must not exceed eight, the size of the
// local buffer.
void putLE(BinaryFile& f, std::uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = (unsigned char)(v >> (8 * i));
  f.write(b, bytes);
}
}  // namespace

// Turns a short read into an error, so callers never work on a partly filled buffer. A zero length
// does not touch the file.
void BinaryFile::read_exact(void* buffer, std::size_t length) {
  if (length && read(buffer, length) != length) sys_error(ACIS_BAD_ARGUMENT);
}

int BinaryFile::read_tag() {
  unsigned char t = 0;
  read_exact(&t, 1);
  return t;
}

// Looks at the next tag without consuming it by marking the position and returning to it. At the
// end of the data it gives -1, which matches no tag, where read_tag would raise an error.
int BinaryFile::peek_tag() {
  FilePosition at = set_mark();
  unsigned char t = 0;
  std::size_t n = read(&t, 1);
  goto_mark(at);
  return n == 1 ? t : -1;
}

namespace {
// Reverses putLE and raises an error when fewer bytes arrive than asked for.
std::int64_t getLE(BinaryFile& f, int bytes, bool sign) {
  unsigned char b[8] = {};
  if (f.read(b, bytes) != (std::size_t)bytes) sys_error(ACIS_BAD_ARGUMENT);
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[i];
  // Extends the sign of a narrow value. The bytes FE FF give 65534, bit 15 is set, and filling the
  // bits above it yields -2. The test bytes < 8 comes first because shifting a 64-bit value by 64
  // is undefined.
  if (sign && bytes < 8 && (v >> (8 * bytes - 1)) & 1) v |= ~std::uint64_t(0) << (8 * bytes);
  return (std::int64_t)v;
}
double getDouble(BinaryFile& f) {
  // The bits travel as an integer and are copied into the double, so getLE settles the byte order
  // and no numeric conversion takes place.
  std::uint64_t bits = (std::uint64_t)getLE(f, 8, false);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}
void putDouble(BinaryFile& f, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  putLE(f, bits, 8);
}
void expectTag(int got, int want) {
  if (got != want) sys_error(ACIS_BAD_ARGUMENT);
}

// A string read from a file as the caller frees it (acis_free), zero-terminated, and its length.
char* allocatedCopy(const std::string& s, int& length) {
  auto* out = (char*)std::malloc(s.size() + 1);
  if (!out) throw std::bad_alloc();
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = 0;
  length = (int)s.size();
  return out;
}
}  // namespace

// Counted bytes, read in pieces so that a count the data cannot hold fails before it costs memory.
std::string BinaryFile::read_counted(int tag) {
  // The tag has already been consumed by the caller and fixes the width of the count: one byte for
  // String, Id and IdPart, two for String2, four for String3 and Literal. Any other tag is an
  // error.
  std::size_t n = 0;
  if (tag == tagged_data::String || tag == tagged_data::Id || tag == tagged_data::IdPart) n = (std::size_t)getLE(*this, 1, false);
  else if (tag == tagged_data::String2) n = (std::size_t)getLE(*this, 2, false);
  else if (tag == tagged_data::String3 || tag == tagged_data::Literal) n = (std::size_t)(std::uint32_t)getLE(*this, 4, false);
  else sys_error(ACIS_BAD_ARGUMENT);
  std::string s;
  char chunk[4096];
  while (s.size() < n) {
    // Each piece is at most 4096 bytes, so a count of 10000 is read as 4096, 4096 and 1808. If the
    // file ends early, read_exact fails with only the bytes really present in memory.
    std::size_t k = std::min(sizeof chunk, n - s.size());
    read_exact(chunk, k);
    s.append(chunk, k);
  }
  return s;
}

// The tag itself is the value and no payload follows. The two names matter only to the text
// format.
void BinaryFile::write_logical(bool value, const char*, const char*) {
  unsigned char t = value ? tagged_data::True : tagged_data::False;
  write(&t, 1);
}
bool BinaryFile::read_logical(const char*, const char*) {
  int t = read_tag();
  if (t == tagged_data::True) return true;
  if (t == tagged_data::False) return false;
  sys_error(ACIS_BAD_ARGUMENT);
}
void BinaryFile::write_enum(int value, const enum_table&) {
  putLE(*this, tagged_data::Enum, 1);
  putLE(*this, (std::uint32_t)value, 4);
}
int BinaryFile::read_enum(const enum_table&) {
  int t = read_tag();
  // A plain Long is accepted as well, since both tags carry the same four-byte signed payload. The
  // table is not consulted, so the number is returned without checking that it has a name.
  if (t != tagged_data::Enum && t != tagged_data::Long) sys_error(ACIS_BAD_ARGUMENT);
  return (int)getLE(*this, 4, true);
}
void BinaryFile::write_char(char c) {
  putLE(*this, tagged_data::UChar, 1);
  putLE(*this, (unsigned char)c, 1);
}
char BinaryFile::read_char() {
  int t = read_tag();
  // Both character tags are accepted, although write_char writes only UChar.
  if (t != tagged_data::Char && t != tagged_data::UChar) sys_error(ACIS_BAD_ARGUMENT);
  return (char)getLE(*this, 1, false);
}
void BinaryFile::write_short(short v) {
  putLE(*this, tagged_data::Short, 1);
  putLE(*this, (std::uint16_t)v, 2);
}
short BinaryFile::read_short() {
  expectTag(read_tag(), tagged_data::Short);
  return (short)getLE(*this, 2, true);
}
void BinaryFile::write_long(long v) {
  putLE(*this, tagged_data::Long, 1);
  // Four bytes are stored whatever the size of long, so a value must fit in 32 bits to come back
  // unchanged. Negative values survive because read_long extends the sign.
  putLE(*this, (std::uint32_t)(std::int32_t)v, 4);
}
long BinaryFile::read_long() {
  expectTag(read_tag(), tagged_data::Long);
  return (long)getLE(*this, 4, true);
}
void BinaryFile::write_float(float v) {
  putLE(*this, tagged_data::Float, 1);
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  putLE(*this, bits, 4);
}
float BinaryFile::read_float() {
  expectTag(read_tag(), tagged_data::Float);
  auto bits = (std::uint32_t)getLE(*this, 4, false);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
void BinaryFile::write_double(double v) {
  putLE(*this, tagged_data::Double, 1);
  putDouble(*this, v);
}
double BinaryFile::read_double() {
  expectTag(read_tag(), tagged_data::Double);
  return getDouble(*this);
}
void BinaryFile::write_string(const char* text, std::size_t length) {
  if (!text) text = "";
  // A zero length asks for the text to be measured up to its terminating zero. Text with embedded
  // zeros therefore needs its length passed explicitly.
  if (!length) length = std::strlen(text);
  // The smallest count that fits is chosen. A length of 255 still uses one byte; 300 needs String2
  // and the count bytes 2C 01.
  if (length < 0x100) {
    putLE(*this, tagged_data::String, 1);
    putLE(*this, length, 1);
  } else if (length < 0x10000) {
    putLE(*this, tagged_data::String2, 1);
    putLE(*this, length, 2);
  } else {
    putLE(*this, tagged_data::String3, 1);
    putLE(*this, length, 4);
  }
  write(text, length);
}
std::size_t BinaryFile::read_string(char* buffer, std::size_t size) {
  int t = read_tag();
  if (t != tagged_data::String && t != tagged_data::String2 && t != tagged_data::String3 && t != tagged_data::Literal)
    sys_error(ACIS_BAD_ARGUMENT);
  std::string s = read_counted(t);
  // One byte is kept for the terminating zero: with a size of 8, seven characters fit and eight
  // are refused.
  if (size && s.size() >= size) sys_error(ACIS_BAD_ARGUMENT);
  std::memcpy(buffer, s.data(), s.size());
  buffer[s.size()] = 0;
  return s.size();
}
char* BinaryFile::read_string(int& length) {
  int t = read_tag();
  if (t != tagged_data::String && t != tagged_data::String2 && t != tagged_data::String3 && t != tagged_data::Literal)
    sys_error(ACIS_BAD_ARGUMENT);
  return allocatedCopy(read_counted(t), length);
}
void BinaryFile::write_literal_string(const char* text, std::size_t length) {
  if (!text) text = "";
  if (!length) length = std::strlen(text);
  putLE(*this, tagged_data::Literal, 1);
  // A literal has a four-byte count even when short, and read_counted expects that width for this
  // tag.
  putLE(*this, length, 4);
  write(text, length);
}
void BinaryFile::write_position(const SPAposition& p) {
  putLE(*this, tagged_data::Position, 1);
  for (int i = 0; i < 3; ++i) putDouble(*this, p.coordinate(i));
}
SPAposition BinaryFile::read_position() {
  int t = read_tag();
  // Points and vectors have the same payload of three doubles, so either tag is accepted here and
  // in read_vector.
  if (t != tagged_data::Position && t != tagged_data::Vector) sys_error(ACIS_BAD_ARGUMENT);
  SPAposition p;
  for (int i = 0; i < 3; ++i) p.coordinate(i) = getDouble(*this);
  return p;
}
void BinaryFile::write_vector(const SPAvector& v) {
  putLE(*this, tagged_data::Vector, 1);
  for (int i = 0; i < 3; ++i) putDouble(*this, v.component(i));
}
SPAvector BinaryFile::read_vector() {
  int t = read_tag();
  if (t != tagged_data::Position && t != tagged_data::Vector) sys_error(ACIS_BAD_ARGUMENT);
  SPAvector v;
  for (int i = 0; i < 3; ++i) v.component(i) = getDouble(*this);
  return v;
}
void BinaryFile::write_pointer(long index) {
  putLE(*this, tagged_data::Pointer, 1);
  putLE(*this, (std::uint32_t)(std::int32_t)index, 4);
}
long BinaryFile::read_pointer() {
  expectTag(read_tag(), tagged_data::Pointer);
  return (long)getLE(*this, 4, true);
}
// Unlike the base version, the four numbers carry no tags. The header is thus a fixed 31 bytes: 15
// of signature and four times 4.
void BinaryFile::write_header(int version, int records, int entities, int flags) {
  write(kSabSignature, kSignatureLength);
  for (int v : {version, records, entities, flags}) putLE(*this, (std::uint32_t)v, 4);
}
bool BinaryFile::read_header(int& version, int& records, int& entities, int& flags) {
  char sig[kSignatureLength];
  // A short or unknown signature returns false with the output arguments untouched, and the bytes
  // read are not put back. Once the signature matches, a truncated header raises an error instead.
  if (read(sig, kSignatureLength) != kSignatureLength) return false;
  if (std::memcmp(sig, kSabSignature, kSignatureLength) != 0 && std::memcmp(sig, kAsmSignature, kSignatureLength) != 0)
    return false;
  version = (int)getLE(*this, 4, true);
  records = (int)getLE(*this, 4, true);
  entities = (int)getLE(*this, 4, true);
  flags = (int)getLE(*this, 4, true);
  return true;
}
void BinaryFile::write_id(const char* name, int level) {
  std::size_t n = std::strlen(name);
  // The count is a single byte, so a longer name part cannot be represented.
  if (n > 0xFF) sys_error(ACIS_BAD_ARGUMENT);
  putLE(*this, level > 1 ? tagged_data::IdPart : tagged_data::Id, 1);
  putLE(*this, n, 1);
  write(name, n);
}
// Joins the parts of a name with hyphens until a part tagged Id ends it. IdPart "plane" followed
// by Id "surface" gives "plane-surface", the same form that SatTextFile::read_id returns from a
// single token.
int BinaryFile::read_id(char* buffer, int size) {
  std::string name;
  for (;;) {
    int t = read_tag();
    if (t != tagged_data::Id && t != tagged_data::IdPart) sys_error(ACIS_BAD_ARGUMENT);
    if (!name.empty()) name += '-';
    name += read_counted(t);
    if (t == tagged_data::Id) break;
    // Bounds the name while parts keep coming, so a run of IdPart tags that never ends in an Id
    // cannot grow it without limit.
    if (name.size() > 4096) sys_error(ACIS_BAD_ARGUMENT);
  }
  // The terminating zero counts: "plane-surface" has 13 characters and needs a size of at least
  // 14.
  if (size > 0 && name.size() + 1 > (std::size_t)size) sys_error(ACIS_BAD_ARGUMENT);
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return (int)name.size();
}
void BinaryFile::write_subtype_start() { putLE(*this, tagged_data::SubtypeStart, 1); }
void BinaryFile::write_subtype_end() { putLE(*this, tagged_data::SubtypeEnd, 1); }
bool BinaryFile::read_subtype_start() {
  // The tag is consumed only on a match. On false the position is unchanged, so the caller can
  // read the same item as something else.
  if (peek_tag() != tagged_data::SubtypeStart) return false;
  read_tag();
  return true;
}
bool BinaryFile::read_subtype_end() {
  if (peek_tag() != tagged_data::SubtypeEnd) return false;
  read_tag();
  return true;
}
void BinaryFile::write_terminator() { putLE(*this, tagged_data::Terminator, 1); }

// Reads one item of whatever type comes next. False means the terminator was reached and consumed,
// and d.type then says Terminator; an unknown tag is an error because the size of its payload is
// not known.
bool BinaryFile::read_data(tagged_data& d) {
  d = tagged_data();
  int t = read_tag();
  d.type = t;
  switch (t) {
    case tagged_data::Char:
    case tagged_data::UChar: d.l = (long)getLE(*this, 1, false); break;
    case tagged_data::Short: d.l = (long)getLE(*this, 2, true); break;
    case tagged_data::Long:
    case tagged_data::Pointer:
    case tagged_data::Enum: d.l = (long)getLE(*this, 4, true); break;
    case tagged_data::Float: {
      auto bits = (std::uint32_t)getLE(*this, 4, false);
      float v;
      std::memcpy(&v, &bits, 4);
      d.d = v;
      break;
    }
    case tagged_data::Double:
    // Tag 0x17 is followed by eight bytes read like a double. The type is changed to Double, so
    // write_data later writes the item with the Double tag.
    case 0x17: d.type = tagged_data::Double; d.d = getDouble(*this); break;
    case tagged_data::String:
    case tagged_data::String2:
    case tagged_data::String3:
    case tagged_data::Literal:
    case tagged_data::Id:
    case tagged_data::IdPart: d.s = read_counted(t); break;
    case tagged_data::True:
    case tagged_data::False:
    case tagged_data::SubtypeStart:
    case tagged_data::SubtypeEnd: break;
    case tagged_data::Terminator: return false;
    case tagged_data::Position:
      for (int i = 0; i < 3; ++i) d.p.coordinate(i) = getDouble(*this);
      break;
    case tagged_data::Vector:
      for (int i = 0; i < 3; ++i) d.v.component(i) = getDouble(*this);
      break;
    default: sys_error(ACIS_BAD_ARGUMENT);
  }
  return true;
}

// The kernel's own files -------------------------------------------------------------------------------

namespace acis_internal {

void SatTextFile::put(const char* s, std::size_t n) { putBytes(s, n); }
void SatTextFile::put(const std::string& s) { putBytes(s.data(), s.size()); }

// Every byte up to 0x20, and 0x7F, counts as blank, line ends included. Returns the next byte
// without consuming it, or a negative value at the end of the data.
int SatTextFile::skipBlanks() {
  int c;
  while ((c = peekByte()) >= 0 && (c <= 0x20 || c == 0x7F)) getByte();
  return c;
}

// Takes bytes up to the next blank and leaves that blank unread; counted depends on this. At the
// end of the data the token is empty, which the number and name readers treat as an error.
std::string SatTextFile::token() {
  skipBlanks();
  std::string t;
  int c;
  while ((c = peekByte()) > 0x20 && c != 0x7F) {
    t += (char)getByte();
    // Limits what data without any blanks can accumulate.
    if (t.size() > 1024) sys_error(ACIS_BAD_ARGUMENT);
  }
  return t;
}

void SatTextFile::write_logical(bool value, const char* f, const char* t) {
  put(value ? t : f);
  put(" ");
}
bool SatTextFile::read_logical(const char* f, const char* t) {
  std::string s = token();
  // Besides the two names given by the caller, the digits 1 and 0 are accepted. The true name is
  // tested first.
  if (s == t || s == "1") return true;
  if (s == f || s == "0") return false;
  sys_error(ACIS_BAD_ARGUMENT);
}
void SatTextFile::write_enum(int value, const enum_table& table) {
  const char* n = table.name(value);
  // A value without a name is refused rather than written as a number, although read_enum accepts
  // numbers.
  if (!n) sys_error(ACIS_BAD_ARGUMENT);
  put(n);
  put(" ");
}
int SatTextFile::read_enum(const enum_table& table) {
  std::string s = token();
  int v = 0;
  // Names take precedence; only a token that is not in the table is tried as a decimal number.
  if (table.value(s.c_str(), v)) return v;
  char* end = nullptr;
  long l = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) sys_error(ACIS_BAD_ARGUMENT);
  return (int)l;
}
void SatTextFile::write_char(char c) { put(&c, 1); }
char SatTextFile::read_char() {
  // Takes the very next byte, blank or not, since write_char puts neither a count nor a separator
  // around it.
  int c = getByte();
  if (c < 0) sys_error(ACIS_BAD_ARGUMENT);
  return (char)c;
}
void SatTextFile::write_short(short v) { write_long(v); }
short SatTextFile::read_short() { return (short)read_long(); }
void SatTextFile::write_long(long v) { put(std::to_string(v) + " "); }
long SatTextFile::read_long() {
  std::string s = token();
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole token must be a number: for "12x" the conversion stops at x, *end is not zero, and
  // the token is rejected.
  if (s.empty() || *end) sys_error(ACIS_BAD_ARGUMENT);
  return v;
}
void SatTextFile::write_float(float v) { write_double(v); }
float SatTextFile::read_float() { return (float)read_double(); }
void SatTextFile::write_double(double v) {
  char b[40];
  // Seventeen significant digits are enough for any finite double to be read back exactly.
  std::snprintf(b, sizeof b, "%.17g", v);
  // Negative zero is written as plain 0, so its sign is not kept.
  put(std::strcmp(b, "-0") == 0 ? "0" : b);
  put(" ");
}
double SatTextFile::read_double() {
  std::string s = token();
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) sys_error(ACIS_BAD_ARGUMENT);
  return v;
}
void SatTextFile::write_string(const char* text, std::size_t length) {
  if (!text) text = "";
  if (!length) length = std::strlen(text);
  // From version 700 on, the count is preceded by @. The version comes from the header, so the
  // header has to be handled before any string is written.
  if (m_version >= 700) put("@");
  put(std::to_string(length) + " ");
  put(text, length);
  put(" ");
}
// Reads a count and then exactly that many bytes, which may include blanks and line ends. The @ is
// optional regardless of the version.
std::string SatTextFile::counted() {
  skipBlanks();
  if (peekByte() == '@') getByte();
  long n = read_long();
  // Exactly one blank is skipped, because further blanks belong to the string: in "@3  ab " the
  // count is 3, one blank goes, and the result is " ab".
  if (peekByte() == ' ') getByte();  // the one blank between the count and the bytes
  // The count is checked against the bytes left before memory is reserved, so a huge count fails
  // without a large allocation.
  if (n < 0 || (std::size_t)n > remaining()) sys_error(ACIS_BAD_ARGUMENT);
  std::string s;
  s.reserve((std::size_t)n);
  for (long i = 0; i < n; ++i) {
    int c = getByte();
    if (c < 0) sys_error(ACIS_BAD_ARGUMENT);
    s += (char)c;
  }
  return s;
}
std::size_t SatTextFile::read_string(char* buffer, std::size_t size) {
  std::string s = counted();
  if (size && s.size() >= size) sys_error(ACIS_BAD_ARGUMENT);
  std::memcpy(buffer, s.data(), s.size());
  buffer[s.size()] = 0;
  return s.size();
}
char* SatTextFile::read_string(int& length) {
  return allocatedCopy(counted(), length);
}
void SatTextFile::write_literal_string(const char* text, std::size_t length) {
  if (!text) text = "";
  if (!length) length = std::strlen(text);
  // No count is written, so the text blends into the surrounding fields and the reader cannot tell
  // where it ended.
  put(text, length);
  put(" ");
}
void SatTextFile::write_position(const SPAposition& p) {
  for (int i = 0; i < 3; ++i) write_double(p.coordinate(i));
}
SPAposition SatTextFile::read_position() {
  SPAposition p;
  for (int i = 0; i < 3; ++i) p.coordinate(i) = read_double();
  return p;
}
void SatTextFile::write_vector(const SPAvector& v) {
  for (int i = 0; i < 3; ++i) write_double(v.component(i));
}
SPAvector SatTextFile::read_vector() {
  SPAvector v;
  for (int i = 0; i < 3; ++i) v.component(i) = read_double();
  return v;
}
void SatTextFile::write_pointer(long index) { put("$" + std::to_string(index) + " "); }
long SatTextFile::read_pointer() {
  // Blanks before the dollar sign are skipped, but none is required after it. An index of -1 is
  // written as "$-1 " and read back by read_long.
  if (skipBlanks() != '$') sys_error(ACIS_BAD_ARGUMENT);
  getByte();
  return read_long();
}
void SatTextFile::write_header(int version, int records, int entities, int flags) {
  // Kept for write_string, which decides by it whether to write the @ mark.
  m_version = version;
  FileInterface::write_header(version, records, entities, flags);
  write_newline();
}
bool SatTextFile::read_header(int& version, int& records, int& entities, int& flags) {
  FileInterface::read_header(version, records, entities, flags);
  m_version = version;
  return true;
}
void SatTextFile::write_id(const char* name, int level) {
  put(name);
  // A part that is not the last ends in a hyphen instead of a blank, so writing "plane" at level 2
  // and "surface" at level 1 gives the single token "plane-surface".
  put(level > 1 ? "-" : " ");
}
int SatTextFile::read_id(char* buffer, int size) {
  std::string s = token();
  if (s.empty() || (size > 0 && s.size() + 1 > (std::size_t)size)) sys_error(ACIS_BAD_ARGUMENT);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return (int)s.size();
}
void SatTextFile::write_sequence(long number) { put("-" + std::to_string(number) + " "); }
// The leading hyphen is the marker, not a sign: "-5 " yields 5. Without it the result is -1 and
// the next byte stays unread, though blanks before it are gone.
long SatTextFile::read_sequence() {
  if (skipBlanks() != '-') return -1;
  getByte();
  return read_long();
}
void SatTextFile::write_newline(int count) {
  for (int i = 0; i < count; ++i) put("\n");
}
void SatTextFile::write_subtype_start() { put("{ "); }
void SatTextFile::write_subtype_end() { put("} "); }
bool SatTextFile::read_subtype_start() {
  // A mismatch leaves the byte in place for the next reader; only the blanks before it have been
  // consumed.
  if (skipBlanks() != '{') return false;
  getByte();
  return true;
}
bool SatTextFile::read_subtype_end() {
  if (skipBlanks() != '}') return false;
  getByte();
  return true;
}
// Splits a record into pointers, braces and the raw text between them, since untagged text does
// not reveal the types of its fields. False means the closing # was consumed or the data ended.
bool SatTextFile::read_data(tagged_data& d) {
  d = tagged_data();
  int c = skipBlanks();
  if (c < 0) return false;
  if (c == '#') {
    getByte();
    return false;
  }
  if (c == '$') {
    getByte();
    d.type = tagged_data::Pointer;
    d.l = read_long();
    return true;
  }
  if (c == '{' || c == '}') {
    getByte();
    d.type = c == '{' ? tagged_data::SubtypeStart : tagged_data::SubtypeEnd;
    return true;
  }
  // Everything up to the next #, $ or brace is kept verbatim, inner and trailing blanks included.
  // From "1 2.5 $7 #" the calls deliver the literal "1 2.5 ", then pointer 7, then false.
  d.type = tagged_data::Literal;
  while ((c = peekByte()) >= 0 && c != '#' && c != '$' && c != '{' && c != '}') d.s += (char)getByte();
  return true;
}
FilePosition SatTextFile::set_mark() { return tellPos(); }
FilePosition SatTextFile::goto_mark(FilePosition p) {
  seekPos(p);
  return 0;
}
void SatTextFile::write_terminator() { put("#\n"); }
void SatTextFile::write_data(const tagged_data& d) {
  // A literal from read_data already contains its own blanks, so it is written as it stands;
  // write_literal_string would add another one.
  if (d.type == tagged_data::Literal) put(d.s);
  else FileInterface::write_data(d);
}

// Over a C file.
namespace {
// Supplies the byte access that SatTextFile builds on. The FILE is borrowed: the class does not
// close it, and it must stay open while the object is in use.
class CTextFile : public SatTextFile {
public:
  explicit CTextFile(FILE* f) : m_f(f) {}
  void putBytes(const char* s, std::size_t n) override {
    if (n && std::fwrite(s, 1, n, m_f) != n) sys_error(API_FAILED);
  }
  int getByte() override { return std::fgetc(m_f); }
  int peekByte() override {
    int c = std::fgetc(m_f);
    // The byte goes back at once, so at most one is pending, which is as much as ungetc
    // guarantees. The end of the file is not pushed back.
    if (c != EOF) std::ungetc(c, m_f);
    return c;
  }
  // Measures by seeking to the end and back, so the stream must be seekable. When the position
  // cannot be obtained the answer is 0, and counted then refuses every string that is not empty.
  std::size_t remaining() override {
    long at = std::ftell(m_f);
    if (at < 0 || std::fseek(m_f, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(m_f);
    std::fseek(m_f, at, SEEK_SET);
    return end > at ? (std::size_t)(end - at) : 0;
  }
  FilePosition tellPos() override { return std::ftell(m_f); }
  void seekPos(FilePosition p) override { std::fseek(m_f, p, SEEK_SET); }

private:
  FILE* m_f;
};

class CBinaryFile : public BinaryFile {
public:
  explicit CBinaryFile(FILE* f) : m_f(f) {}
  // A short count is returned, not raised: peek_tag and read_header need to see the end of the
  // data, and read_exact and getLE turn it into an error.
  std::size_t read(void* b, std::size_t n) override { return std::fread(b, 1, n, m_f); }
  void write(const void* b, std::size_t n) override {
    if (n && std::fwrite(b, 1, n, m_f) != n) sys_error(API_FAILED);
  }
  // Marks are plain file offsets, so peek_tag, and with it the subtype readers, needs a seekable
  // stream.
  FilePosition set_mark() override { return std::ftell(m_f); }
  FilePosition goto_mark(FilePosition p) override {
    std::fseek(m_f, p, SEEK_SET);
    return 0;
  }

private:
  FILE* m_f;
};
}  // namespace

// Over memory.
void MemoryTextFile::putBytes(const char* s, std::size_t n) { m_out->append(s, n); }
// The cast to unsigned char keeps bytes from 0x80 up positive. Otherwise 0xFF could come out as -1
// and look like the end of the data.
int MemoryTextFile::getByte() { return m_at < m_size ? (unsigned char)m_data[m_at++] : -1; }
int MemoryTextFile::peekByte() { return m_at < m_size ? (unsigned char)m_data[m_at] : -1; }
std::size_t MemoryTextFile::remaining() { return m_size - m_at; }
FilePosition MemoryTextFile::tellPos() { return (FilePosition)m_at; }
// Clamping keeps m_at between 0 and m_size; remaining subtracts the two as unsigned numbers and
// would wrap if m_at were larger.
void MemoryTextFile::seekPos(FilePosition p) { m_at = p < 0 ? 0 : std::min((std::size_t)p, m_size); }

}  // namespace acis_internal

// Wraps the C file in the adapter for the chosen format and hands over to the general save
// function. The adapter lives only for this call, and the file stays open for the caller.
outcome api_save_entity_list(FILE* file, bool text, const ENTITY_LIST& entities) {
  if (!file) return outcome(ACIS_BAD_ARGUMENT);
  if (text) {
    acis_internal::CTextFile f(file);
    return api_save_entity_list_file(&f, entities);
  }
  acis_internal::CBinaryFile f(file);
  return api_save_entity_list_file(&f, entities);
}

// The format is taken from the text flag and not detected from the content, so the flag must match
// the one used for saving.
outcome api_restore_entity_list(FILE* file, bool text, ENTITY_LIST& entities) {
  if (!file) return outcome(ACIS_BAD_ARGUMENT);
  if (text) {
    acis_internal::CTextFile f(file);
    return api_restore_entity_list_file(&f, entities);
  }
  acis_internal::CBinaryFile f(file);
  return api_restore_entity_list_file(&f, entities);
}
