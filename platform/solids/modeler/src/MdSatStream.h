// The file interfaces the kernel writes and reads through: SAT text into a string stream
// (CMdSatStream), SAT text over a kit stream (OdStreamToSATFile) and SAB over a kit stream
// (OdStreamToBinaryFile).
#pragma once

#include <cstddef>
#include <string>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcpp"
#pragma GCC diagnostic ignored "-Wdeprecated"
#endif
#include <strstream>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "OdStreamBuf.h"
#include "acis.h"

namespace md {

// SAT text into memory. Its own errors are the kernel's (API_FAILED through sys_error).
class CMdSatStream : public FileInterface {
public:
  CMdSatStream();
  ~CMdSatStream() override;
  void write_logical(bool value, const char* f = "F", const char* t = "T") override;
  bool read_logical(const char* f = "F", const char* t = "T") override;
  void write_enum(int value, const enum_table& table) override;
  int read_enum(const enum_table& table) override;
  void write_char(char c) override;
  char read_char() override;
  void write_short(short v) override;
  short read_short() override;
  void write_long(long v) override;
  long read_long() override;
  void write_float(float v) override;
  float read_float() override;
  void write_double(double v) override;
  double read_double() override;
  void write_string(const char* text, std::size_t length = 0) override;
  std::size_t read_string(char* buffer, std::size_t size) override;
  char* read_string(int& length) override;
  void write_literal_string(const char* text, std::size_t length = 0) override;
  void write_position(const SPAposition& p) override;
  SPAposition read_position() override;
  void write_vector(const SPAvector& v) override;
  SPAvector read_vector() override;
  void write_pointer(long index) override;
  long read_pointer() override;
  bool read_header(int& version, int& records, int& entities, int& flags) override;
  void write_id(const char* name, int level) override;
  int read_id(char* buffer, int size) override;
  void write_sequence(long number) override;
  long read_sequence() override;
  void write_newline(int count = 1) override;
  void write_subtype_start() override;
  bool read_subtype_start() override;
  void write_subtype_end() override;
  bool read_subtype_end() override;
  bool read_data(tagged_data& datum) override;
  FilePosition set_mark() override;
  FilePosition goto_mark(FilePosition position) override;
  bool unknown_types_ok() override { return true; }
  void write_terminator() override;

  std::strstream& stream() { return m_stream; }
  // The text written so far, with its terminating zero appended (the buffer stays the stream's).
  std::string text();
  // The same as a buffer from the kernel's allocator the caller frees (acis_free).
  char* detachText();

private:
  int skipBlanks();  // the next byte after TAB, LF, CR and space; -1 at the end
  std::string numberToken();
  std::size_t bytesLeft();
  std::strstream m_stream;
};

// SAT text to and from a kit stream (not owned). Text that does not match raises OdError(eInvalidInput).
class OdStreamToSATFile : public FileInterface {
public:
  explicit OdStreamToSATFile(OdStreamBuf* stream) : m_stream(stream) {}
  void write_logical(bool value, const char* f = "F", const char* t = "T") override;
  bool read_logical(const char* f = "F", const char* t = "T") override;
  void write_enum(int value, const enum_table& table) override;
  int read_enum(const enum_table& table) override;
  void write_char(char c) override;
  char read_char() override;
  void write_short(short v) override;
  short read_short() override;
  void write_long(long v) override;
  long read_long() override;
  void write_float(float v) override;
  float read_float() override;
  void write_double(double v) override;
  double read_double() override;
  void write_string(const char* text, std::size_t length = 0) override;
  std::size_t read_string(char* buffer, std::size_t size) override;
  char* read_string(int& length) override;
  void write_literal_string(const char* text, std::size_t length = 0) override;
  void write_position(const SPAposition& p) override;
  SPAposition read_position() override;
  void write_vector(const SPAvector& v) override;
  SPAvector read_vector() override;
  void write_pointer(long index) override;
  long read_pointer() override;
  void write_header(int version, int records, int entities, int flags) override;
  void write_id(const char* name, int level) override;
  int read_id(char* buffer, int size) override;
  void write_sequence(long number) override;
  long read_sequence() override;
  void write_newline(int count = 1) override;
  void write_subtype_start() override;
  bool read_subtype_start() override;
  void write_subtype_end() override;
  bool read_subtype_end() override;
  void write_data(const tagged_data& datum) override;
  bool read_data(tagged_data& datum) override;
  FilePosition set_mark() override;
  FilePosition goto_mark(FilePosition position) override;
  void write_terminator() override;

  static constexpr std::size_t kTokenBuffer = 256;

private:
  void put(const char* s);
  void put(const char* s, std::size_t n);
  int skipBlanks();  // the next byte, not taken; -1 at the end
  void pushBack();
  const char* token();  // into the token buffer
  std::size_t countedLength();
  OdStreamBuf* m_stream;
  char m_token[kTokenBuffer];
  std::size_t m_tokenLength = 0;
  int m_version = 0;
};

// SAB over a kit stream (not owned): the raw transfer and the marks.
class OdStreamToBinaryFile : public BinaryFile {
public:
  explicit OdStreamToBinaryFile(OdStreamBuf* stream) : m_stream(stream) {}
  std::size_t read(void* buffer, std::size_t length) override;
  void write(const void* buffer, std::size_t length) override;
  FilePosition set_mark() override;
  FilePosition goto_mark(FilePosition position) override;
  FileData* get_file_data() override { return nullptr; }

private:
  OdStreamBuf* m_stream;
};

}  // namespace md
