// Settings of the current drawing, the active formwork, colours, text styles, line types, the message box
// and the logo file name.
#include <cstdlib>
#include <cstring>
#include <string>

#include "BaseInternal.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbSymbolTable.h"
#include "DllArray.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "YlShDrawingSetting.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// Gives a null pointer for a null database, so callers test only the result. The mode applies to
// the dictionary itself, not to its entries.
OdDbDictionaryPtr namedObjects(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(mode).get());
}

// The text of a host variable; false when it is not a readable text.
bool getTextVar(const char16_t* name, std::u16string& value) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM || rb.restype != RTSTR) return false;
  value = rb.resval.rstring ? rb.resval.rstring : u"";
  // The string handed out by sds_getvar belongs to the caller, so it is freed once value holds its
  // copy.
  std::free(rb.resval.rstring);
  return true;
}

int32_t setTextVar(const char16_t* name, const std::u16string& value) {
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(value.c_str());
  return sds_setvar(name, &rb);
}

// Packed RGB (red + green * 256 + blue * 65536) of a host colour variable holding a kit colour value.
int32_t colourVariable(const char16_t* name) {
  // An unreadable variable counts as 0, which is black. The result type tells which union member
  // was filled: the short one for RTSHORT, otherwise the long one. Red 255, green 128, blue 0
  // gives 255 + 128 * 256 = 33023.
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return 0;
  OdCmEntityColor colour;
  colour.setColor(static_cast<OdUInt32>(rb.restype == RTSHORT ? rb.resval.rint : rb.resval.rlong));
  return colour.red() + colour.green() * 256 + colour.blue() * 65536;
}

// The member pointer picks the table of the working database, opened for reading. The result is
// null without a database or when the opened object is not of the asked class.
template <class Table>
OdSmartPtr<Table> openTable(OdDbObjectId (OdDbDatabase::*tableId)() const) {
  OdDbDatabase* db = workingDatabase();
  if (!db) return OdSmartPtr<Table>();
  return Table::cast((db->*tableId)().openObject(OdDb::kForRead).get());
}

// Calls back once for each named record, in the iterator's order; records with an empty name are
// skipped.
template <class Table>
void eachName(OdDbObjectId (OdDbDatabase::*tableId)() const, PvReoTextCallback callback) {
  OdSmartPtr<Table> table = openTable<Table>(tableId);
  if (table.isNull() || !callback) return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = it->getRecord();
    if (!record.isNull() && !record->getName().isEmpty()) callback(record->getName().c_str());
  }
}

template <class Table>
int32_t hasName(OdDbObjectId (OdDbDatabase::*tableId)() const, const char16_t* name) {
  OdSmartPtr<Table> table = openTable<Table>(tableId);
  return !table.isNull() && name && table->has(OdString(name)) ? 1 : 0;
}

// Lets the user pick a record in the host's command for it; the variable names the current record.
int32_t pickInCommand(char16_t* name, const char16_t* variable, const char16_t* command) {
  // With no command running, or during NEW, the pick is not started: the user gets a message, name
  // stays as it was, and the return value is the message box's answer.
  std::u16string running;
  if (getTextVar(u"CMDNAMES", running) && (running.empty() || win::compareNoCase(running, u"NEW") == 0)) {
    char16_t text[500] = u"";
    CallTzODBCStringW(12, 2001, text, 500, 0, nullptr, 0);
    return MsgBox(text, MB_ICONINFORMATION, nullptr);
  }
  // The variable is borrowed for the pick: its value is saved, the caller's name is set so that
  // the command starts from it, the choice is read back, and the saved value is restored. The
  // drawing's current style or line type is thus not changed by the pick.
  std::u16string saved;
  if (!getTextVar(variable, saved)) saved.clear();
  if (saved.size() > 259) saved.resize(259);
  setTextVar(variable, name ? name : u"");
  sds_command(RTSTR, command, 0);
  std::u16string chosen;
  if (name && getTextVar(variable, chosen)) {
    // At most 259 characters and the terminator are written, so name must have room for
    // kCallerTextCapacity characters.
    const size_t n = std::min<size_t>(chosen.size(), kCallerTextCapacity - 1);
    std::memcpy(name, chosen.data(), n * sizeof(char16_t));
    name[n] = 0;
  }
  // The result is the host's answer to restoring the variable; it does not tell whether the user
  // chose anything.
  return setTextVar(variable, saved);
}

}  // namespace

extern "C" {

// ---- settings

TZDataStore* GetSettingPtr() { return currentStore(); }

// The values are copied, so the caller keeps its object. They go to the current document's entry,
// whereas GetSettingPtr may answer for the working database's document, and nothing is stored if
// that document has no entry yet.
void SetSettingPtr(TZDataStore* settings) {
  if (YlRcBaseDocReactor* docs = pvReoBaseDocReactor()) docs->setCurrentSettings(settings);
}

// This and the getters below return pointers into the live store, not copies: a change through
// them takes effect at once, and they must not be kept past the closing of the document, which
// deletes its entry.
TZDataConcrete* getDataConcrete() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete : nullptr;
}
TZDataBar* getDataBar() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataBar : nullptr;
}
TZDataNet* getDataNet() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataNet : nullptr;
}
TZDataBarDraw* getDataBarDraw() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataBarDraw : nullptr;
}
TZDataNetDraw* getDataNetDraw() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataNetDraw : nullptr;
}
TZDataItemingBar* getDataItemingBar() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataItemingBar : nullptr;
}
TZDataItemingNet* getDataItemingNet() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataItemingNet : nullptr;
}
TZDataFormworkDraw* getDataFormworkDraw() {
  TZDataStore* s = currentStore();
  return s ? &s->concrete.dataFormworkDraw : nullptr;
}

const char16_t* getConcreteClass() {
  TZDataStore* s = currentStore();
  return s ? s->concrete.getConcreteClass() : nullptr;
}

int32_t getConcreteStandard() {
  TZDataStore* s = currentStore();
  return s ? s->concrete.Standard : 0;
}

TZDataConcrete* getConcreteSettings(TZDataConcrete* target) {
  TZDataStore* s = currentStore();
  if (!s || !target) return nullptr;
  // The target may be the live part itself, as getDataConcrete hands it out; copying it onto
  // itself is skipped.
  if (target != &s->concrete) target->copyFrom(s->concrete);
  return target;
}

// Returns the live part after the copy. A null source changes nothing and still gets the pointer.
TZDataConcrete* setConcreteSettings(const TZDataConcrete* source) {
  TZDataStore* s = currentStore();
  if (!s) return nullptr;
  if (source && source != &s->concrete) s->concrete.copyFrom(*source);
  return &s->concrete;
}

TZDataDocumentation* getDocumentationSettings(TZDataDocumentation* target) {
  TZDataStore* s = currentStore();
  if (!s || !target) return nullptr;
  s->getDocumentation(*target);
  return target;
}

TZDataDocumentation* setDocumentationSettings(const TZDataDocumentation* source) {
  TZDataStore* s = currentStore();
  if (!s) return nullptr;
  if (source) s->setDocumentation(*source);
  return &s->documentation;
}

// Files the formwork's id in the drawing's settings object, creating that object when the
// dictionary has none. An entry of another class is left as it is.
void SetActualFormwork(OdDbStub* id) {
  OdDbDatabase* db = workingDatabase();
  OdDbDictionaryPtr dict = namedObjects(db, OdDb::kForRead);
  if (dict.isNull()) return;
  const OdString key(YLRC_DRAWING_SETTINGS_KEY);
  OdDbObjectPtr entry = dict->getAt(key, OdDb::kForWrite);
  if (entry.isNull()) {
    YlShDrawingSettingPtr setting(new YlShDrawingSetting(nullptr), kOdRxObjAttach);
    setting->setActualFormwork(OdDbObjectId(id));
    // The dictionary was opened for reading and is upgraded only here, where an entry is added;
    // changing an existing entry needs write access to that entry alone.
    dict->upgradeOpen();
    dict->setAt(key, setting.get());
    return;
  }
  YlShDrawingSettingPtr setting = YlShDrawingSetting::cast(entry.get());
  if (!setting.isNull()) setting->setActualFormwork(OdDbObjectId(id));
}

// Answers the filed formwork if it can still be opened, otherwise asks the formwork module for one
// and files the answer for the next call. The result is null when neither source has one.
OdDbStub* GetActualFormwork() {
  OdDbObjectId id;
  {
    // This inner block lets go of the dictionary and the settings object before SetActualFormwork
    // below opens the same entry for writing.
    OdDbDictionaryPtr dict = namedObjects(workingDatabase(), OdDb::kForRead);
    if (!dict.isNull()) {
      YlShDrawingSettingPtr setting =
          YlShDrawingSetting::cast(dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDb::kForRead).get());
      if (!setting.isNull()) id = setting->getActualFormwork();
    }
  }
  if (!id.isNull()) {
    OdDbObjectPtr object;
    const OdResult res = id.openObject(object, OdDb::kForRead);
    // An object that someone holds open for writing does exist, so its id is kept; any other
    // failure to open drops the id and leads to the search below.
    if (res != eOk && res != eWasOpenForWrite) id.setNull();
  }
  if (id.isNull()) {
    if (HINSTANCE formwork = GetDllHandle(u"PvReoFormwork.orx"))
      if (auto find = GetProcAs<OdDbStub* (*)()>(formwork, "FindActualElement")) {
        id = OdDbObjectId(find());
        if (!id.isNull()) SetActualFormwork(id);
      }
  }
  return id;
}

// ---- colours

int32_t GetCurrentColors(int32_t* colours) {
  // The caller's array needs two places: the first takes the background colour, the second the
  // paper space one.
  if (!colours) return 0;
  colours[0] = colourVariable(u"BKGCOLOR");
  colours[1] = colourVariable(u"PSPACEPCOLOR");
  return 1;
}

int32_t SetCurrentColors(void*) { return 0; }

int32_t GetRGBColor(int32_t colourIndex, int32_t fallbackIndex) {
  // 256 (by layer) and 0 (by block) name no colour of their own, so the fallback is looked up
  // instead: index 256 with fallback 3 asks for colour 3.
  const int32_t index = colourIndex == 256 || colourIndex == 0 ? fallbackIndex : colourIndex;
  return static_cast<int32_t>(ovedGetRGB(index));
}

int32_t ColorDlg(int32_t* colourIndex, int32_t flag) {
  if (!colourIndex) return 0;
  // The index is both the dialog's starting colour and the place for its answer.
  return ovedSetColorDialog(colourIndex, flag == 1, *colourIndex) ? 1 : 0;
}

// ---- text styles and line types

void GetTextStyleName(PvReoTextCallback callback) {
  eachName<OdDbTextStyleTable>(&OdDbDatabase::getTextStyleTableId, callback);
}

void GetLineType(PvReoTextCallback callback) {
  eachName<OdDbLinetypeTable>(&OdDbDatabase::getLinetypeTableId, callback);
}

double GetTextStyleWidthFactor(const char16_t* styleName) {
  OdDbTextStyleTablePtr table = openTable<OdDbTextStyleTable>(&OdDbDatabase::getTextStyleTableId);
  // 0.8 stands in whenever the style cannot be looked up, here without a table or name and below
  // without such a record.
  if (table.isNull() || !styleName) return 0.8;
  OdDbTextStyleTableRecordPtr style =
      OdDbTextStyleTableRecord::cast(table->getAt(OdString(styleName), OdDb::kForRead).get());
  return style.isNull() ? 0.8 : style->xScale();
}

int32_t IsValidTextStyleName(const char16_t* name) {
  return hasName<OdDbTextStyleTable>(&OdDbDatabase::getTextStyleTableId, name);
}

int32_t IsValidLineTypeName(const char16_t* name) {
  return hasName<OdDbLinetypeTable>(&OdDbDatabase::getLinetypeTableId, name);
}

int32_t TextStyleDlg(char16_t* name) { return pickInCommand(name, u"TEXTSTYLE", u"_FONT"); }
int32_t LineTypeDlg(char16_t* name) { return pickInCommand(name, u"CELTYPE", u"_LINETYPE"); }

// ---- messages and registration

int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner) {
  char16_t caption[260] = u"";
  CallTzODBCStringW(13, 5000, caption, 260, 0, nullptr, 0);
  // Without an owner the host's main frame is used, so the box blocks the host window instead of
  // floating free of it.
  if (!owner) owner = GetAcadFrame();
  return MessageBoxW(owner, text, caption, static_cast<UINT>(flags));
}

int32_t RegisterApp(void*, void*, void*) { return 1; }
void yltzRegisterApp(void*, void*, void*, void*) {}

// ---- logo

const char16_t* GetLogoBlockName() { return u"YLTZLOGOBLOCK"; }

OdDbStub* GetLogoBlockId() {
  OdDbBlockTablePtr blocks = openTable<OdDbBlockTable>(&OdDbDatabase::getBlockTableId);
  return blocks.isNull() ? nullptr : blocks->getAt(OdString(GetLogoBlockName())).stub();
}

// Returns 0 once the name is copied, or the size needed in characters, terminator included, when
// the buffer is null or too small. With folder "C:\Dwg" and stored name "logo.dwg" the full name
// has 6 + 1 + 8 = 15 characters, so a capacity of 15 returns 16. Without a store it returns 0 as
// well and leaves the buffer alone.
int32_t GetLogoDWGName(char16_t* buffer, int32_t capacity) {
  TZDataStore* s = currentStore();
  if (!s) return 0;
  const char16_t* stored = s->getDocumentation().getLogoDwgName();
  const std::u16string name = stored ? stored : u"";
  const size_t n = name.size();
  // A negative capacity counts as no room; cast directly, it would become a huge size.
  const size_t room = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  // Complete as "X:\..." or "\\...", the rule SetLogoDWGName stores by, and as an absolute path of this
  // platform ("/..."), which a file chosen outside any drive root is; an empty name stays empty.
  const bool drive = n > 2 && name[1] == u':' && name[2] == u'\\';
  const bool share = n > 1 && name[0] == u'\\' && name[1] == u'\\';
  const bool absolute = n > 0 && name[0] == u'/';
  if (n == 0 || drive || share || absolute) {
    if (room < n + 1 || !buffer) return static_cast<int32_t>(n + 1);
    std::memcpy(buffer, name.c_str(), (n + 1) * sizeof(char16_t));
    return 0;
  }
  const char16_t* folder = _wgetenv(u"TZRCDWG");
  if (!folder) {
    return MessageBoxW(nullptr, u"Enviroment variable 'TZRCDWG' isn't set", u"Warning", MB_OK);
  }
  // A folder of this platform ("/...") joins with its own separator.
  const std::u16string full = std::u16string(folder) + (folder[0] == u'/' ? u"/" : u"\\") + name;
  if (room < full.size() + 1 || !buffer) return static_cast<int32_t>(full.size() + 1);
  std::memcpy(buffer, full.c_str(), (full.size() + 1) * sizeof(char16_t));
  return 0;
}

int32_t SetLogoDWGName(const char16_t* path) {
  TZDataStore* s = currentStore();
  if (!s || !path) return 0;
  TZDataDocumentation record;
  // The whole record is read, changed in one field and written back, so the other documentation
  // fields keep their values.
  s->getDocumentation(record);
  const std::u16string p = path;
  std::u16string stored = p;
  // Below TZRCDWG the name is kept relative, so the drawings folder can move: "X:\..." paths compare
  // without regard to case, this platform's ("/...") exactly but for the separators, as the loader joins
  // the profile's folder with "\DWG" and a file dialog answers with "/". The folder must end at a
  // separator of the path ("X:\Dwg" is no folder of "X:\Dwg2\a").
  const bool drive = p.size() > 3 && p[1] == u':' && p[2] == u'\\';
  const bool posix = p.size() > 1 && p[0] == u'/';
  // The folder is looked up only for drive and "/" paths; other names, such as "\\server" shares
  // or names already relative, are stored as given.
  const char16_t* folder = drive || posix ? _wgetenv(u"TZRCDWG") : nullptr;
  if (folder && (drive || folder[0] == u'/')) {
    auto separator = [](char16_t c) { return c == u'/' || c == u'\\'; };
    // Trailing separators are dropped so that "C:\Dwg\" and "C:\Dwg" compare alike. The loop stops
    // at one character, so a plain "/" is not emptied.
    std::u16string base = folder;
    while (base.size() > 1 && separator(base.back())) base.pop_back();
    const size_t m = base.size();
    // The path must be longer than the folder, which also makes reading p[m] below valid.
    bool starts = m > 0 && p.size() > m;
    if (starts && drive) starts = win::compareNoCaseN(p.c_str(), base.c_str(), m) == 0;
    for (size_t i = 0; starts && !drive && i < m; ++i)
      starts = p[i] == base[i] || (separator(p[i]) && separator(base[i]));
    // With folder "c:\dwg" m is 6, so "C:\Dwg\logo\a.dwg" is stored as "logo\a.dwg". With
    // "/home/u\DWG" m is 11, and "/home/u/DWG/a.dwg" becomes "a.dwg". GetLogoDWGName puts the
    // folder back in front.
    if (starts && separator(p[m])) stored = p.substr(m + 1);
  }
  record.setLogoDwgName(stored.c_str());
  s->setDocumentation(record);
  return 0;
}

}  // extern "C"
