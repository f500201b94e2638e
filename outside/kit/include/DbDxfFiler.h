// Text DXF filers: OdDbDxfWriter writes group code / value pairs, OdDbDxfReader walks pairs that were
// read from a DXF text (one object's groups at a time when the file reader hands them out).
#pragma once

#include <string_view>

#include <string>
#include <vector>

#include "DbFiler.h"

// One group of a DXF text: the code and the value as it stands in the file.
struct OdDbDxfGroup {
  int code = 0;
  std::string value;  // UTF-8
  int line = 0;       // line of the code in the file (for messages)
};

// Splits a DXF text into groups. Throws OdError(eBadDxfSequence) for a code line that is not a number or
// a value missing at the end; a missing "EOF" group is no error. Binary DXF is refused the same way.
ORVA_KIT_API std::vector<OdDbDxfGroup> odDbDxfGroups(const char* data, std::size_t size);

class ORVA_KIT_API OdDbDxfWriter : public OdDbDxfFiler {
  ODRX_DECLARE_MEMBERS(OdDbDxfWriter);

public:
  OdDbDxfWriter();
  ~OdDbDxfWriter() override;
  static OdSmartPtr<OdDbDxfWriter> create(OdDbDatabase* database, int precision = 16);

  OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }
  OdDbDatabase* database() const override { return m_database; }
  int precision() const override { return m_precision; }
  // The text written so far (CR LF line ends, UTF-8).
  const std::string& text() const { return m_text; }
  std::string& text() { return m_text; }

  // Reading is not what this filer does: every read fails with eNotApplicable.
  int nextItem() override;
  bool atEOF() override { return true; }
  bool atEndOfObject() override { return true; }
  bool atSubclassData(const OdString&) override { return false; }
  void pushBackItem() override {}
  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  double rdDouble() override;
  void rdPoint2d(OdGePoint2d& value) override;
  void rdPoint3d(OdGePoint3d& value) override;
  void rdVector2d(OdGeVector2d& value) override;
  void rdVector3d(OdGeVector3d& value) override;
  void rdScale3d(OdGeScale3d& value) override;
  OdDbObjectId rdObjectId() override;
  OdDbHandle rdHandle() override;

  void wrSubclassMarker(const OdString& subClassName) override;
  void wrString(int groupCode, const OdString& value) override;
  void wrBool(int groupCode, bool value) override;
  void wrInt8(int groupCode, OdInt8 value) override;
  void wrInt16(int groupCode, OdInt16 value) override;
  void wrInt32(int groupCode, OdInt32 value) override;
  void wrInt64(int groupCode, OdInt64 value) override;
  void wrDouble(int groupCode, double value, int precision = -1) override;
  void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = -1) override;
  void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = -1) override;
  void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = -1) override;
  void wrScale3d(int groupCode, const OdGeScale3d& value, int precision = -1) override;
  void wrObjectId(int groupCode, const OdDbObjectId& value) override;
  void wrHandle(int groupCode, const OdDbHandle& value) override;
  void wrBinaryChunk(int groupCode, const OdUInt8* buffer, OdUInt32 numBytes) override;
  // A group with its value text as given.
  void wrRaw(int groupCode, std::string_view value);

private:
  void code(int groupCode);
  std::string m_text;
  OdDbDatabase* m_database = nullptr;
  int m_precision = 16;
};
typedef OdSmartPtr<OdDbDxfWriter> OdDbDxfWriterPtr;

class ORVA_KIT_API OdDbDxfReader : public OdDbDxfFiler {
  ODRX_DECLARE_MEMBERS(OdDbDxfReader);

public:
  OdDbDxfReader();
  ~OdDbDxfReader() override;
  // A reader of the groups (kept by the caller while reading); ids resolve in database by handle.
  static OdSmartPtr<OdDbDxfReader> create(OdDbDatabase* database, const OdDbDxfGroup* groups, std::size_t count);

  OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }
  OdDbDatabase* database() const override { return m_database; }

  // The code of the next group (which becomes the current one), -1 at the end.
  int nextItem() override;
  bool atEOF() override { return m_next >= m_count; }
  bool atEndOfObject() override { return atEOF() || m_groups[m_next].code == 0; }
  // When the next marker is this one: it and the unread groups before it are passed (and always true
  // for groups without any marker, as old files have).
  bool atSubclassData(const OdString& subClassName) override;
  void pushBackItem() override;
  // The current group; a value that is not of the asked kind fails with eBadDxfSequence.
  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  double rdDouble() override;
  // Points read the current group as x and the following groups (code + 10, code + 20) as y and z.
  void rdPoint2d(OdGePoint2d& value) override;
  void rdPoint3d(OdGePoint3d& value) override;
  void rdVector2d(OdGeVector2d& value) override;
  void rdVector3d(OdGeVector3d& value) override;
  void rdScale3d(OdGeScale3d& value) override;
  OdDbObjectId rdObjectId() override;
  OdDbHandle rdHandle() override;
  const OdDbDxfGroup* current() const { return m_current; }
  // How many of the groups were passed: the next group read is groups[position()].
  std::size_t position() const { return m_next; }
  // From here on, which groups a reading took (a flag per group, set when read, cleared when pushed
  // back): what was passed over is what the reading did not understand. Null stops it.
  void trackTaken(std::vector<char>* taken) { m_taken = taken; }
  // The current group's value was refused: the object kept its default in its place. The file reader
  // warns of the codes noted.
  void refuseCurrent() {
    if (m_current) m_refused.push_back(m_current->code);
  }
  // The same for a group read with another (a point's coordinate) or checked once all were read.
  void refuse(int code) { m_refused.push_back(code); }
  const std::vector<int>& refused() const { return m_refused; }

  // Writing is not what this filer does: every write fails with eNotApplicable.
  void wrSubclassMarker(const OdString&) override;
  void wrString(int, const OdString&) override;
  void wrBool(int, bool) override;
  void wrInt8(int, OdInt8) override;
  void wrInt16(int, OdInt16) override;
  void wrInt32(int, OdInt32) override;
  void wrInt64(int, OdInt64) override;
  void wrDouble(int, double, int = -1) override;
  void wrPoint2d(int, const OdGePoint2d&, int = -1) override;
  void wrPoint3d(int, const OdGePoint3d&, int = -1) override;
  void wrVector2d(int, const OdGeVector2d&, int = -1) override;
  void wrVector3d(int, const OdGeVector3d&, int = -1) override;
  void wrScale3d(int, const OdGeScale3d&, int = -1) override;
  void wrObjectId(int, const OdDbObjectId&) override;
  void wrHandle(int, const OdDbHandle&) override;
  void wrBinaryChunk(int, const OdUInt8*, OdUInt32) override;

private:
  const OdDbDxfGroup& cur();
  double coordinate(int code);
  const OdDbDxfGroup* m_groups = nullptr;
  std::size_t m_count = 0;
  std::size_t m_next = 0;
  const OdDbDxfGroup* m_current = nullptr;
  bool m_hasMarkers = false;
  OdDbDatabase* m_database = nullptr;
  std::vector<char>* m_taken = nullptr;
  std::vector<int> m_refused;
  void take(std::size_t i, char on) {
    if (m_taken && i < m_taken->size()) (*m_taken)[i] = on;
  }
};
typedef OdSmartPtr<OdDbDxfReader> OdDbDxfReaderPtr;
