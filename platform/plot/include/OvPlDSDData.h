// The sheet-set description of a multi-sheet electronic plot: its sheets (a drawing and one of its
// layouts each), the target, copies and publishing options, written as a UTF-8 file of sections and
// key=value lines.
#pragma once

#include "OvPlObject.h"
#include "OvString.h"

class OvPlDSDEntryImpl;
class OvPlDSDDataImpl;

struct OVPL_API OvPl3dDwfOptions {
  OvPl3dDwfOptions() = default;
  OdUInt8 m_first = 0;
  OdUInt8 m_second = 1;
};

class OVPL_API OvPlDSDEntry : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlDSDEntry);

public:
  enum SheetType { kSingleDWF = 0, kMultiDWF = 1, kOriginalDevice = 2, kSingleDWFx = 3, kMultiDWFx = 4 };

  OvPlDSDEntry();
  OvPlDSDEntry(const OvPlDSDEntry& other);
  OvPlDSDEntry& operator=(const OvPlDSDEntry& other);

  const OvString& dwgName() const;
  void setDwgName(const OvString& name);
  const OvString& layout() const;
  void setLayout(const OvString& layout);
  const OvString& title() const;
  void setTitle(const OvString& title);
  const OvString& NPS() const;
  void setNPS(const OvString& nps);
  const OvString& NPSSourceDWG() const;
  void setNPSSourceDWG(const OvString& path);
  bool has3dDwfSetup() const;
  void setHas3dDwfSetup(bool has);

protected:
  friend class OvPlDSDEntryImpl;
  explicit OvPlDSDEntry(OvPlDSDEntryImpl* impl);
};

class OVPL_API OvPlDSDEntryImpl : public OvPlObjectImpl {
public:
  static OvPlDSDEntryImpl* getImpl(const OvPlDSDEntry* entry);
  OvString m_dwgName;
  OvString m_layout;
  OvString m_title;
  bool m_has3dDwfSetup = false;
  OvString m_npsSourceDwg;
  OvString m_nps;
};

class OVPL_API OvPlDSDData : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlDSDData);

public:
  OvPlDSDData();
  OvPlDSDData(const OvPlDSDData& other);
  OvPlDSDData& operator=(const OvPlDSDData& other);

  const OvString& projectPath() const;
  void setProjectPath(const OvString& path);
  const OvString& destinationName() const;
  void setDestinationName(const OvString& name);
  const OvString& sheetSetName() const;
  void setSheetSetName(const OvString& name);
  OvPlDSDEntry::SheetType sheetType() const;
  void setSheetType(OvPlDSDEntry::SheetType type);
  unsigned majorVersion() const;
  void setMajorVersion(unsigned version);
  unsigned minorVersion() const;
  void setMinorVersion(unsigned version);
  unsigned noOfCopies() const;
  void setNoOfCopies(unsigned copies);
  bool isSheetSet() const;
  void setIsSheetSet(bool is);
  bool isHomogeneous() const;
  void setIsHomogeneous(bool is);

  void getDSDEntries(OdArray<OvPlDSDEntry>& entries) const;
  void setDSDEntries(const OdArray<OvPlDSDEntry>& entries);
  int numberOfDSDEntries() const;
  // Throws the invalid-index error outside the entries; a shared array is made private first.
  OvPlDSDEntry& DSDEntryAt(int index);

  // False when the file cannot be written whole (opened, written, closed).
  bool writeDSD(const OvString& path) const;
  bool readDSD(const OvString& path);

protected:
  friend class OvPlDSDDataImpl;
  explicit OvPlDSDData(OvPlDSDDataImpl* impl);
};

class OVPL_API OvPlDSDDataImpl : public OvPlObjectImpl {
public:
  static OvPlDSDDataImpl* getImpl(const OvPlDSDData* data);
  // The file's text, lines separated by a line feed (the writer turns each into CR LF).
  std::u16string text() const;

  OvPlDSDEntry::SheetType m_sheetType = OvPlDSDEntry::kMultiDWF;
  OdArray<OvPlDSDEntry> m_entries;
  OvString m_projectPath;
  OdUInt32 m_majorVersion = 1;
  OdUInt32 m_minorVersion = 1;
  OdUInt32 m_noOfCopies = 0;
  OvString m_destinationName;
  OvString m_password;
  OvString m_sheetSetName;
  bool m_isSheetSet = false;
  bool m_isHomogeneous = false;
  bool m_plotStampOn = false;
  OvString m_selectionSetName;
  OvString m_category;
  OvString m_logFilePath;
  OvPl3dDwfOptions m_3dDwfOptions;
  bool m_includeLayer = false;
  bool m_promptForDwfName = false;
  bool m_pwdProtectPublishedDwf = false;
  bool m_promptForPwd = false;
};
