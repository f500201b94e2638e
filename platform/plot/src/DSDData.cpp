/*
 * Holds the entries and settings of a DSD and writes them to disk as sections of key=value lines.
 * The public classes keep no fields here: each accessor goes through getImpl to an implementation
 * object behind m_pImpl, and copying an object copies that implementation. For output, writeDSD
 * takes the UTF-16 text that text() builds from the settings and entries, turns it into UTF-8 with
 * CR LF line ends and reports whether all of it reached the file.
 */
#include <cstdio>

#include "OvPlDSDData.h"
#include "win/path.h"
#include "win/text.h"

// ---- OvPlDSDEntry

ODRX_NO_CONS_DEFINE_MEMBERS(OvPlDSDEntry, OvPlObject)

OvPlDSDEntryImpl* OvPlDSDEntryImpl::getImpl(const OvPlDSDEntry* entry) {
  // The unchecked cast holds because the constructors below pass nothing but an OvPlDSDEntryImpl
  // to the base. A const entry still yields a writable implementation, which lets getters and
  // setters share this function.
  return static_cast<OvPlDSDEntryImpl*>(entry->m_pImpl);
}

OvPlDSDEntry::OvPlDSDEntry() : OvPlObject(new OvPlDSDEntryImpl) {}
// Takes the given implementation as it is, without a copy, unlike the copy constructor.
OvPlDSDEntry::OvPlDSDEntry(OvPlDSDEntryImpl* impl) : OvPlObject(impl) {}
// A new implementation is made from the other's, so a later setter on one entry does not show in
// the other.
OvPlDSDEntry::OvPlDSDEntry(const OvPlDSDEntry& other) : OvPlObject(new OvPlDSDEntryImpl(*OvPlDSDEntryImpl::getImpl(&other))) {}
OvPlDSDEntry& OvPlDSDEntry::operator=(const OvPlDSDEntry& other) {
  // Copies the contents and leaves both pointers alone, so each entry keeps its own
  // implementation.
  if (this != &other) *OvPlDSDEntryImpl::getImpl(this) = *OvPlDSDEntryImpl::getImpl(&other);
  return *this;
}

// Makes a getter and setter pair for one field. The getter returns a reference into the
// implementation, so it shows later changes and must not outlive the entry.
#define OVPL_ENTRY_FIELD(Get, Set, Type, Field)                                          \
  const Type& OvPlDSDEntry::Get() const { return OvPlDSDEntryImpl::getImpl(this)->Field; } \
  void OvPlDSDEntry::Set(const Type& v) { OvPlDSDEntryImpl::getImpl(this)->Field = v; }
OVPL_ENTRY_FIELD(dwgName, setDwgName, OvString, m_dwgName)
OVPL_ENTRY_FIELD(layout, setLayout, OvString, m_layout)
OVPL_ENTRY_FIELD(title, setTitle, OvString, m_title)
OVPL_ENTRY_FIELD(NPS, setNPS, OvString, m_nps)
OVPL_ENTRY_FIELD(NPSSourceDWG, setNPSSourceDWG, OvString, m_npsSourceDwg)
#undef OVPL_ENTRY_FIELD
bool OvPlDSDEntry::has3dDwfSetup() const { return OvPlDSDEntryImpl::getImpl(this)->m_has3dDwfSetup; }
void OvPlDSDEntry::setHas3dDwfSetup(bool has) { OvPlDSDEntryImpl::getImpl(this)->m_has3dDwfSetup = has; }

// ---- OvPlDSDData

ODRX_NO_CONS_DEFINE_MEMBERS(OvPlDSDData, OvPlObject)

OvPlDSDDataImpl* OvPlDSDDataImpl::getImpl(const OvPlDSDData* data) { return static_cast<OvPlDSDDataImpl*>(data->m_pImpl); }

OvPlDSDData::OvPlDSDData() : OvPlObject(new OvPlDSDDataImpl) {}
OvPlDSDData::OvPlDSDData(OvPlDSDDataImpl* impl) : OvPlObject(impl) {}
OvPlDSDData::OvPlDSDData(const OvPlDSDData& other) : OvPlObject(new OvPlDSDDataImpl(*OvPlDSDDataImpl::getImpl(&other))) {}
OvPlDSDData& OvPlDSDData::operator=(const OvPlDSDData& other) {
  if (this != &other) *OvPlDSDDataImpl::getImpl(this) = *OvPlDSDDataImpl::getImpl(&other);
  return *this;
}

// Passes by value, unlike the entry macro, since the fields are numbers, flags and an enumeration.
#define OVPL_DATA_FIELD(Get, Set, Type, Field)                                            \
  Type OvPlDSDData::Get() const { return OvPlDSDDataImpl::getImpl(this)->Field; }         \
  void OvPlDSDData::Set(Type v) { OvPlDSDDataImpl::getImpl(this)->Field = v; }
OVPL_DATA_FIELD(sheetType, setSheetType, OvPlDSDEntry::SheetType, m_sheetType)
OVPL_DATA_FIELD(majorVersion, setMajorVersion, unsigned, m_majorVersion)
OVPL_DATA_FIELD(minorVersion, setMinorVersion, unsigned, m_minorVersion)
OVPL_DATA_FIELD(noOfCopies, setNoOfCopies, unsigned, m_noOfCopies)
OVPL_DATA_FIELD(isSheetSet, setIsSheetSet, bool, m_isSheetSet)
OVPL_DATA_FIELD(isHomogeneous, setIsHomogeneous, bool, m_isHomogeneous)
#undef OVPL_DATA_FIELD
const OvString& OvPlDSDData::projectPath() const { return OvPlDSDDataImpl::getImpl(this)->m_projectPath; }
void OvPlDSDData::setProjectPath(const OvString& v) { OvPlDSDDataImpl::getImpl(this)->m_projectPath = v; }
const OvString& OvPlDSDData::destinationName() const { return OvPlDSDDataImpl::getImpl(this)->m_destinationName; }
void OvPlDSDData::setDestinationName(const OvString& v) { OvPlDSDDataImpl::getImpl(this)->m_destinationName = v; }
const OvString& OvPlDSDData::sheetSetName() const { return OvPlDSDDataImpl::getImpl(this)->m_sheetSetName; }
void OvPlDSDData::setSheetSetName(const OvString& v) { OvPlDSDDataImpl::getImpl(this)->m_sheetSetName = v; }

// Replaces whatever the caller's array held. Changes to that array reach the data only through
// setDSDEntries; DSDEntryAt edits an entry in place.
void OvPlDSDData::getDSDEntries(OdArray<OvPlDSDEntry>& entries) const { entries = OvPlDSDDataImpl::getImpl(this)->m_entries; }
void OvPlDSDData::setDSDEntries(const OdArray<OvPlDSDEntry>& entries) { OvPlDSDDataImpl::getImpl(this)->m_entries = entries; }
int OvPlDSDData::numberOfDSDEntries() const { return static_cast<int>(OvPlDSDDataImpl::getImpl(this)->m_entries.size()); }

OvPlDSDEntry& OvPlDSDData::DSDEntryAt(int index) {
  OdArray<OvPlDSDEntry>& entries = OvPlDSDDataImpl::getImpl(this)->m_entries;
  // With three entries 0 to 2 are valid, and -1 and 3 throw; an empty list throws for any index.
  // The negative test has to come before the cast to unsigned.
  if (index < 0 || index >= static_cast<int>(entries.size())) throw OdError(eInvalidIndex);
  return entries[static_cast<unsigned>(index)];  // the non-constant access makes a shared array private
}

std::u16string OvPlDSDDataImpl::text() const {
  std::u16string t;
  // The line feed stands before each line, not after it, so the text begins with one and ends
  // without one: version 6 gives a line feed, [DWF6Version], a line feed and Ver=6.
  auto line = [&](const char16_t* key, const std::u16string& value) { t += u"\n" + std::u16string(key) + u"=" + value; };
  // Numbers are written as signed 32-bit values, so an unsigned 4294967295 comes out as -1.
  auto number = [](long long v) { return win::utf8ToUtf16(std::to_string(static_cast<int32_t>(v))); };
  auto flag = [](bool v) { return std::u16string(v ? u"1" : u"0"); };
  t += u"\n[DWF6Version]";
  line(u"Ver", number(m_majorVersion));
  t += u"\n[DWF6MinorVersion]";
  line(u"MinorVer", number(m_minorVersion));
  // One section for each entry, in array order, with the title in the section's name.
  for (const OvPlDSDEntry& e : m_entries) {
    const OvPlDSDEntryImpl* d = OvPlDSDEntryImpl::getImpl(&e);
    t += u"\n[DWF6Sheet:" + d->m_title.str() + u"]";
    line(u"DWG", d->m_dwgName.str());
    line(u"Layout", d->m_layout.str());
    line(u"OriginalSheetPath", d->m_npsSourceDwg.str());
    line(u"Has3DDWF", flag(d->m_has3dDwfSetup));
  }
  t += u"\n[Target]";
  line(u"Type", number(m_sheetType));
  line(u"OUT", m_projectPath.str());
  line(u"DWF", m_destinationName.str());
  t += u"\n[Vardaplan Block Data]";
  line(u"NoOfCopies", number(m_noOfCopies));
  line(u"PWD", m_password.str());
  line(u"SheetSet Name", m_sheetSetName.str());
  line(u"IsSheetSet", flag(m_isSheetSet));
  line(u"IsHomogeneous", flag(m_isHomogeneous));
  line(u"PlotStampOn", flag(m_plotStampOn));
  line(u"SelectionSetName", m_selectionSetName.str());
  line(u"Category", m_category.str());
  line(u"LogFilePath", m_logFilePath.str());
  line(u"IncludeLayer", flag(m_includeLayer));
  line(u"PromptForDwfName", flag(m_promptForDwfName));
  line(u"PwdProtectPublishedDWF", flag(m_pwdProtectPublishedDwf));
  line(u"PromptForPwd", flag(m_promptForPwd));
  // Two numbers share one value, divided by a blank: 1 and 0 give 3DDWFOptions=1 0.
  line(u"3DDWFOptions", number(m_3dDwfOptions.m_first) + u" " + number(m_3dDwfOptions.m_second));
  return t;
}

bool OvPlDSDData::writeDSD(const OvString& path) const {
  // The UTF-8 byte order mark, put in front of the converted text.
  std::string bytes = "\xEF\xBB\xBF";
  // Text mode: every line feed, also one inside a value, goes out as CR LF.
  for (char c : win::utf16ToUtf8(OvPlDSDDataImpl::getImpl(this)->text())) {
    // Working on single bytes is enough, because in UTF-8 a line feed byte is never part of a
    // longer character.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  std::string file = win::hostPath(path.str());
  // Checked before fopen, so a path without a host form fails with no file touched.
  if (file.empty()) return false;
  // Binary mode, because the CR bytes are already in place. An existing file is emptied at this
  // point, so a write that fails later does not leave the old contents.
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write. The result counts too, since buffered bytes may
  // fail only when fclose flushes them.
  bool closed = std::fclose(f) == 0;
  return written && closed;
}

bool OvPlDSDData::readDSD(const OvString&) { return false; }
