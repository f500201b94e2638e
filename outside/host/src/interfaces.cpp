// The host's internal interfaces: the path argument, host commands on menus, system variables, and the
// optional ribbon bar.
#include "ui/commdlg.h"
#include "ui/bitmap.h"
#include "ui/palette.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OrvaCommon.h"
#include "OvPlotTools.h"
#include "ResbufKind.h"
#include "sds.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// Holds the print style path as one text with semicolons between folders. Setting the path only
// stores it; the plotting side sees the folders once update() has run.
class FilePreferences final : public IOrvaFilePreferences {
public:
  const char16_t* printStylePath() const override { return m_printStylePath.c_str(); }
  // A null path is stored as empty text, because building a u16string from a null pointer is
  // undefined.
  void setPrintStylePath(const char16_t* path) override { m_printStylePath = path ? path : u""; }
  void update() override {
    std::vector<std::u16string> folders;
    size_t start = 0;
    // Splits at semicolons and drops empty pieces. For "C:\A;;C:\B" (10 characters) the first
    // piece ends at 4, the second is empty at 5, and the third runs from 6 to the end; start then
    // becomes 11 and the loop stops.
    while (start <= m_printStylePath.size()) {
      size_t end = m_printStylePath.find(u';', start);
      if (end == std::u16string::npos) end = m_printStylePath.size();
      if (end > start) folders.push_back(m_printStylePath.substr(start, end - start));
      start = end + 1;
    }
    // Passes the whole list, so an empty path hands over an empty list.
    ovhost::setPlotStyleFolders(std::move(folders));
  }

private:
  std::u16string m_printStylePath;
};

// Keeps the state shared through the main interface. The text getters return pointers into member
// strings, so a pointer holds only until the same member is next assigned; callers that need the
// text longer must copy it.
class MainInternal final : public IOrvaMainInternal {
public:
  IOrvaFilePreferences* filePreferences() override { return &m_files; }
  void setPathArgument(const char16_t* path) override { m_path = path ? path : u""; }
  const char16_t* pathArgument() const override { return m_path.c_str(); }
  const char16_t* colorBookPath() const override {
    // The environment is read on every call, so a changed variable takes effect at once; without
    // it the Color folder beside the program is used. The member is mutable because this const
    // getter refills it.
    const char* env = std::getenv("ORVA_COLORBOOK_PATH");
    m_colorBooks = env ? win::utf8ToUtf16(env) : win::windowsPath(win::moduleFolder(nullptr) + "/Color");
    return m_colorBooks.c_str();
  }

  const char16_t* fontPath() const override {
    const char* env = std::getenv("ORVA_FONT_PATH");
    m_fonts = env ? win::utf8ToUtf16(env) : win::windowsPath(win::moduleFolder(nullptr) + "/Fonts");
    return m_fonts.c_str();
  }

  const char16_t* plotStyleFolder() const override {
    // The setting is looked up afresh each time and its first path copied into the member, which
    // keeps the returned pointer valid after the temporary is gone.
    m_plotStyleFolder = FilePath::GetFirstPath(LocalSearch::PlotStyleFolderSetting()).c_str();
    return m_plotStyleFolder.c_str();
  }

  HPALETTE logicalPalette() override {
    // The palette is created on first request and the handle reused afterwards. If CreatePalette
    // fails the member stays null, and the next call tries again.
    if (!m_palette) {
      // LOGPALETTE already contains one entry, so room for 255 more makes the 256 that
      // palNumEntries announces.
      std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
      auto* description = reinterpret_cast<LOGPALETTE*>(bytes.data());
      description->palVersion = 0x300;
      description->palNumEntries = 256;
      // RGBQUAD stores blue first and PALETTEENTRY red first, so the colours are copied field by
      // field, not as a block.
      const RGBQUAD* colors = OrvaSharedGlobals::Get_PaletteColors();
      for (int i = 0; i < 256; ++i)
        description->palPalEntry[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
      m_palette = CreatePalette(description);
    }
    return m_palette;
  }
  void setPalette(HPALETTE palette) override { m_realized = palette; }

private:
  std::u16string m_path;
  mutable std::u16string m_colorBooks;
  mutable std::u16string m_fonts;
  mutable std::u16string m_plotStyleFolder;
  HPALETTE m_palette = nullptr;
  HPALETTE m_realized = nullptr;
  FilePreferences m_files;
};

// The one instance behind both the exported getter and executeHostCommand, so a path set through
// the interface is the path the next host command reads.
MainInternal& mainInternal() {
  static MainInternal m;
  return m;
}

// Grows with every executed host command and with posted commands other than 5311, until
// clearHostCommandLog empties it.
std::vector<ovhost::HostCommandRecord>& commandLog() {
  static std::vector<ovhost::HostCommandRecord> log;
  return log;
}

// One entry for each variableChanged call with a name, in call order; repeated names are kept.
std::vector<ovhost::VariableAnnouncement>& announcements() {
  static std::vector<ovhost::VariableAnnouncement> log;
  return log;
}

// Carries dialogs, prompts and host commands to the host's own input and output. It has no
// members, so whatever lasts between calls lives in the logs, the host's posted queue or
// MainInternal.
class IOManager final : public IOrvaIOManager {
  static constexpr int32_t kOpenHandedFile = 4136;
  static constexpr int32_t kRegenerate = 4233;

public:
  bool colorDialog(int32_t, const OdCmColor& initial, HWND owner, OdCmColor& result) override {
    // ChooseColorW needs an array of 16 custom colours to write to. This one starts black at each
    // call, so custom colours picked by the user last for that call only.
    COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = RGB(initial.red(), initial.green(), initial.blue());
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Zero means the user cancelled or the dialog failed; result is then left as the caller passed
    // it.
    if (!ChooseColorW(&cc)) return false;
    // A COLORREF keeps red in the low byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10.
    result.setRGB(static_cast<OdUInt8>(cc.rgbResult & 0xFF), static_cast<OdUInt8>((cc.rgbResult >> 8) & 0xFF),
                  static_cast<OdUInt8>((cc.rgbResult >> 16) & 0xFF));
    return true;
  }
  int32_t executeHostCommand(int32_t command, int32_t argument) override {
    std::u16string path = mainInternal().pathArgument();
    // Logged before the command is checked, so commands that end in RTERROR appear in the log too,
    // with the path argument that was set at the time.
    commandLog().push_back({command, argument, path});
    if (command == kOpenHandedFile) {
      // Opens the drawing a module handed over; no file dialog, whatever FILEDIA says.
      const std::u16string file = OrvaSharedGlobals::GetFilePathForOpen();
      // Without a handed-over file there is nothing to open, and the document manager is not
      // called.
      if (file.empty()) return RTERROR;
      return ovDocManagerPtr()->appContextOpenDocument(file.c_str()) == eOk ? RTNORM : RTERROR;
    }
    // Answers RTNORM even when no document is current, as there is then nothing to redraw.
    if (command == kRegenerate) {
      // After a change the display shows only once regenerated (a viewport's frozen layers).
      if (COrvaDoc* document = CastToOrvaDoc(curDoc())) document->regen(false);
      return RTNORM;
    }
    // Of the remaining numbers these two are accepted and only print their number and path; others
    // are refused.
    if (command != 4081 && command != 4070) return RTERROR;
    ovPrintf(u"Menu %d: %s\n", command, path.c_str());
    return RTNORM;
  }
  int32_t postHostCommand(int32_t command, OvApDocument* document) override {
    // This command goes to the host's posted queue instead of the log. The document is found by
    // comparing pointers, and its serial is stored beside it; 0 remains when no open document
    // matches.
    if (command == 5311) {
      uint64_t serial = 0;
      for (const auto& d : ovhost::host().docs)
        if (d->doc.get() == document) serial = d->serial;
      ovhost::host().posted.push_back({command, document, serial});
    }
    else
      commandLog().push_back({command, 0, u""});
    return RTNORM;
  }
  void printMessage(const char16_t* text) override {
    // The text goes in as an argument, not as the format, so a percent sign in a message prints as
    // it stands.
    if (text) ovPrintf(u"%s", text);
  }
  // Records the variable's name with its value at this moment. Only short and long integers carry
  // a value; reals, points, strings and variables that cannot be read are recorded with 0.
  void variableChanged(const char16_t* name) override {
    if (!name) return;
    sds_resbuf rb{};
    int32_t value = 0;
    // A string result is owned by the caller, so it is freed here although its text is not used.
    if (sds_getvar(name, &rb) == RTNORM) {
      if (rb.restype == RTSHORT) value = rb.resval.rint;
      else if (rb.restype == RTLONG) value = rb.resval.rlong;
      else if (rb.restype == RTSTR) free(rb.resval.rstring);
    }
    announcements().push_back({name, value});
  }
  int32_t initGet(int32_t flags, const char16_t* keywords) override { return sds_initget(flags, keywords); }
  int32_t getKeyword(const char16_t* prompt, std::u16string& keyword) override {
    char16_t buffer[512] = {};
    const int32_t rc = sds_getkword(prompt, buffer, 512);
    // The keyword is emptied on any other result, so a caller never sees an earlier answer again.
    keyword = rc == RTNORM ? buffer : u"";
    return rc;
  }
  int32_t getString(bool allowBlanks, const char16_t* prompt, std::u16string& answer) override {
    std::vector<char16_t> buffer(2048, 0);
    const int32_t rc = sds_getstring(allowBlanks ? 1 : 0, prompt, buffer.data(), int32_t(buffer.size()));
    answer = rc == RTNORM ? buffer.data() : u"";
    return rc;
  }
  // Returns RTCAN when no answer could be read and RTNONE for an empty line. A line of just two
  // quote marks is a deliberate empty text: RTNORM with an empty answer.
  int32_t getText(const char16_t* prompt, std::u16string& answer) override {
    answer.clear();
    std::u16string line;
    const bool answered = ovhost::readAnswer(prompt ? prompt : u"", line);
    // Done before the early returns, so a cancelled or empty prompt clears them as well.
    ovhost::resetInputState();  // the keywords set up for this prompt go with it
    if (!answered) return RTCAN;
    if (line.empty()) return RTNONE;
    if (line == u"\"\"") return RTNORM;
    // Only the part before the first space counts: "A1 B2" gives "A1". Without a space find
    // returns npos, and substr then takes the whole line.
    answer = line.substr(0, line.find(u' '));
    return RTNORM;
  }
  int32_t messageById(int32_t id, int32_t, int32_t, int32_t) override {
    std::u16string text;
    // The sign is tested before the cast, since -1 would otherwise turn into the id 4294967295.
    if (id < 0 || !PvPrompts::getPrompt(text, uint32_t(id), u"ORVARES", 0, false, nullptr)) return RTERROR;
    ovPrintf(u"%s\n", text.c_str());
    return RTNORM;
  }
  int32_t findFile(const char16_t* name, std::u16string& found) override {
    std::vector<char16_t> buffer(1024, 0);
    const int32_t rc = sds_findfile(name, buffer.data(), int32_t(buffer.size()));
    found = rc == RTNORM ? buffer.data() : u"";
    return rc;
  }
  int32_t linetypeDialog(int32_t, OdDbDatabase* database, OdDbObjectId& linetype, HWND owner) override {
    return ovhost::runLinetypeDialog(database, linetype, owner);
  }
  int32_t lineweightDialog(OdDbDatabase*, int32_t lineweight, HWND owner, int32_t& chosen) override {
    return ovhost::runLineweightDialog(lineweight, owner, chosen);
  }
  int32_t transparencyDialog(int32_t& percent, int32_t current) override {
    return ovhost::runTransparencyDialog(percent, current);
  }
  // Opens no window: the title serves as a prompt and the line read is the chosen file. The
  // default name, extension and flags are ignored.
  int32_t fileDialog(const char16_t* title, const char16_t*, const char16_t*, int32_t, sds_resbuf* result, int32_t,
                     void*, int32_t) override {
    if (!result) return RTERROR;
    std::u16string answer;
    if (!ovhost::readAnswer(title ? title : u"", answer)) return RTCAN;
    // The type is set along with the text so that the caller reads the result as a string.
    result->restype = RTSTR;
    ovhost::rbSetText(result, answer);
    return RTNORM;
  }
};

// Typed access to system variables on top of sds_getvar and sds_setvar. The numeric and point
// getters share read(), which leaves the type check to a small function given by each getter.
class SysvarManager final : public IOrvaSysvarManager {
public:
  int32_t getVar(const char16_t* name, sds_resbuf* result) override { return sds_getvar(name, result); }
  int32_t setVar(const char16_t* name, const sds_resbuf* value) override { return sds_setvar(name, value); }

  // The host keeps one set of values: that of the current drawing.
  int32_t getInt(const char16_t* name, int32_t& value, const OdDbDatabase*) override {
    // The comma expression stores the value and then yields true, so value changes only when the
    // type fits. Both integer widths are accepted; a real is refused, not rounded.
    return read(name, [&](const sds_resbuf& rb) {
      if (rb.restype == RTSHORT) return value = rb.resval.rint, true;
      if (rb.restype == RTLONG) return value = rb.resval.rlong, true;
      return false;
    });
  }
  int32_t getReal(const char16_t* name, double& value, const OdDbDatabase*) override {
    // The assignment sits behind the type test, so an integer variable gives RTERROR and leaves
    // value alone.
    return read(name, [&](const sds_resbuf& rb) { return rb.restype == RTREAL && (value = rb.resval.rreal, true); });
  }
  int32_t getPoint2d(const char16_t* name, OdGePoint2d& value, const OdDbDatabase*) override {
    return read(name, [&](const sds_resbuf& rb) {
      // Either point type will do, as only x and y are taken.
      if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) return false;
      value.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
      return true;
    });
  }
  int32_t getPoint3d(const char16_t* name, OdGePoint3d& value, const OdDbDatabase*) override {
    return read(name, [&](const sds_resbuf& rb) {
      if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) return false;
      // A 2D point gets z = 0, because its third coordinate is not part of the value.
      value.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0);
      return true;
    });
  }
  int32_t getVector3d(const char16_t* name, OdGeVector3d& value, const OdDbDatabase* database) override {
    OdGePoint3d p;
    const int32_t rc = getPoint3d(name, p, database);
    // Written only on success, so a failed read does not overwrite the caller's vector with the
    // default point.
    if (rc == RTNORM) value = p.asVector();
    return rc;
  }
  // Variables naming a record (CLAYER, TEXTSTYLE, ...) answer its id.
  int32_t getObjectId(const char16_t* name, OdDbObjectId& value, const OdDbDatabase*) override;
  int32_t getString(const char16_t* name, std::u16string& value, const OdDbDatabase*) override {
    sds_resbuf rb{};
    const int32_t rc = sds_getvar(name, &rb);
    if (rc != RTNORM) return rc;
    // Leaving here frees nothing, as only a string result holds allocated memory.
    if (rb.restype != RTSTR) return RTERROR;
    value = rb.resval.rstring ? rb.resval.rstring : u"";
    std::free(rb.resval.rstring);
    return RTNORM;
  }
  int32_t setPoint3d(const char16_t* name, const OdGePoint3d& value, bool notify) override {
    sds_resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = value.x, rb.resval.rpoint[1] = value.y, rb.resval.rpoint[2] = value.z;
    // With notify the value takes the ordinary sds_setvar route; without it the value is written
    // straight to the host's variables, and a refusal becomes RTERROR.
    if (notify) return sds_setvar(name, &rb);
    return ovhost::setHostVar(name ? name : u"", &rb) ? RTNORM : RTERROR;
  }

private:
  // Reads a variable and lets take() judge and copy it. A failed read returns the code of
  // sds_getvar unchanged; a type that take() refuses gives RTERROR.
  template <class Take>
  static int32_t read(const char16_t* name, Take take) {
    sds_resbuf rb{};
    const int32_t rc = sds_getvar(name, &rb);
    if (rc != RTNORM) return rc;
    const bool ok = take(rb);
    // Freed after take() has run, since take() looks at the same buffer, and also when take()
    // refused it.
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    return ok ? RTNORM : RTERROR;
  }
};

int32_t SysvarManager::getObjectId(const char16_t* name, OdDbObjectId& value, const OdDbDatabase* database) {
  // The drawing asked about, else the current one.
  const OdDbDatabase* db = database ? database
                                    : (ovhost::host().current ? ovhost::host().current->database.get() : nullptr);
  // Names are compared in capitals, so "clayer" and "CLayer" both match. A null name becomes empty
  // text and ends in RTERROR.
  const std::u16string upper = win::toUpper(name ? name : u"");
  if (!db) return RTERROR;
  // The ids come directly from the drawing, not from sds_getvar, which is why this getter honours
  // the database argument. An unlisted name leaves value unchanged.
  if (upper == u"CTAB") value = db->currentLayoutId();
  else if (upper == u"CLAYER") value = db->getCLAYER();
  else if (upper == u"TEXTSTYLE") value = db->getTEXTSTYLE();
  else if (upper == u"CELTYPE") value = db->getCELTYPE();
  else if (upper == u"DIMSTYLE") value = db->getDIMSTYLE();
  else if (upper == u"UCSNAME") value = ovedCurrentNamedUCS(db);
  else return RTERROR;
  return RTNORM;
}

// Changes drawings on behalf of modules: inserts blocks with their attributes and renames
// dimension styles.
class EntityManager final : public IOrvaEntityManager {
public:
  int32_t insertBlock(void*, const InsertParameters& p, OdDbObjectId& id) override {
    // Cleared first, so that a failure before the append leaves a null id and not the caller's old
    // one.
    id = OdDbObjectId();
    try {
      OdDbObjectPtr spaceObject;
      // The space is opened for writing because the new reference is appended to it below.
      if (p.spaceID().isNull() || p.spaceID().openObject(spaceObject, OdDb::kForWrite) != eOk) return RTERROR;
      OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceObject);
      OdDbDatabase* db = space.isNull() ? nullptr : space->database();
      if (!db) return RTERROR;
      // safeOpenObject throws when the table cannot be opened; the catch below turns that into
      // RTERROR, so no OdError leaves this method.
      OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject();
      const OdDbObjectId block = blocks->getAt(p.insertName());
      if (block.isNull()) return RTERROR;
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setDatabaseDefaults(db);
      ref->setBlockTableRecord(block);
      ref->setNormal(p.extrusion());
      ref->setPosition(p.insertionPoint());
      ref->setScaleFactors(p.scale3d());
      ref->setRotation(p.rotation());
      id = space->appendOdDbEntity(ref);
      // Comes after normal, position, scale and rotation are set, because the attributes are
      // placed by the transform these produce.
      appendAttributes(ref);
      return RTNORM;
    } catch (const OdError&) {
      return RTERROR;
    }
  }
  // Returns how many attributes were added; 0 also stands for a null reference or a block without
  // attribute definitions.
  int32_t appendAttributes(OdDbBlockReference* ref) override {
    if (!ref) return 0;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
    if (block.isNull() || !block->hasAttributeDefinitions()) return 0;
    // Takes points from the block's own coordinates to where the reference stands, so each
    // attribute lands on its definition's place in the inserted block.
    const OdGeMatrix3d placed = ref->blockTransform();
    int32_t n = 0;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::cast(it->entity());
      // Constant definitions have the same text in every insert and need no attribute of their
      // own; other entities fail the cast.
      if (def.isNull() || def->isConstant()) continue;
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setAttributeFromBlock(def, placed);
      ref->appendAttribute(attribute);
      ++n;
    }
    return n;
  }
  int32_t modifyDimStyle(void*, DimStyleParameters& parameters) override {
    // Only action type 2 is handled, and it renames the style; the new name is the text in the
    // dialog data.
    if (parameters.modifyActionType() != 2) return RTERROR;
    OdDbObjectPtr object;
    if (parameters.dimStyleRecordId().openObject(object, OdDb::kForWrite) != eOk) return RTERROR;
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(object);
    if (style.isNull()) return RTERROR;
    style->setName(parameters.userDialogExchangeData().text);
    return RTNORM;
  }
};

// Stands in the host for a ribbon bar: it keeps a control id and counts the resets asked for.
class RibbonBar final : public OvRibbonBar {
public:
  int32_t dialogControlId() const override { return id; }
  void resetCommands() override { ++resets; }
  int32_t id = 0;
  int32_t resets = 0;
};

RibbonBar& ribbon() {
  static RibbonBar r;
  return r;
}

}  // namespace

extern "C" {

IOrvaMainInternal* getMainInternalInterface(void*) { return &mainInternal(); }

// The context argument is ignored here and in the other getters. The object is a function static
// made on first call, so callers share it and must not delete it.
IOrvaIOManager* getIOManagerInterface(void*) {
  static IOManager m;
  return &m;
}

IOrvaSysvarManager* getSysvarManagerInterface(void*) {
  static SysvarManager m;
  return &m;
}

IOrvaEntityManager* getEntityManagerInterface(void*) {
  static EntityManager m;
  return &m;
}

namespace {
// Wraps the colour dialog of IOManager, so both interfaces show the same one. The parameters are
// changed only when a colour was accepted.
class GUIManager final : public IOrvaGUIManager {
public:
  int32_t colorDialog(DDColorParameters& parameters, HWND owner) override {
    OdCmColor initial, chosen;
    parameters.getData(initial);
    if (!getIOManagerInterface(nullptr)->colorDialog(0, initial, owner, chosen)) return RTCAN;
    parameters.setData(chosen);
    return RTNORM;
  }
};
}  // namespace

IOrvaGUIManager* getGUIManagerInterface(void*) {
  static GUIManager m;
  return &m;
}

// An id of 0 means that there is no ribbon bar, so callers must be ready for null until
// setRibbonBar gives another id.
OvRibbonBar* ovedGetRibbonBar() { return ribbon().id != 0 ? &ribbon() : nullptr; }

void ovedGetRegSectionPath(const char16_t* section, char16_t* buffer, int32_t capacity) {
  // Tested before the subtraction below: with capacity 0, the -1 would become a huge size_t and
  // the copy would run past the buffer.
  if (!buffer || capacity <= 0) return;
  std::u16string path = ovhost::hostUserKey() + u"\\" + (section ? section : u"");
  // Capacity counts characters including the closing zero. With capacity 5 a longer path is cut to
  // 4 characters and the zero goes to buffer[4]; the caller is not told of the cut.
  size_t n = std::min(path.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(buffer, path.data(), n * sizeof(char16_t));
  buffer[n] = 0;
}

}  // extern "C"

namespace ovhost {

// Returns a copy, so the caller's list stays the same when more commands are logged or the log is
// cleared.
std::vector<HostCommandRecord> hostCommandLog() { return commandLog(); }
std::vector<VariableAnnouncement> variableAnnouncements() { return announcements(); }
void clearHostCommandLog() { commandLog().clear(); }
// Starts the reset count anew, so ribbonResetCount counts from the last call of this function.
void setRibbonBar(int32_t dialogControlId) {
  ribbon().id = dialogControlId;
  ribbon().resets = 0;
}
int32_t ribbonResetCount() { return ribbon().resets; }

}  // namespace ovhost

// ---- the interface registry and command contexts
#include "OrvaInterfaces.h"
#include "RxObjectImpl.h"

OdRxObject* OrvaEdCommandContext::baseDatabase() { return m_database; }

OdEdCommandContextPtr OrvaEdCommandContext::createObject(OdRxObject* database, IOrvaInterfaces* interfaces) {
  OdSmartPtr<OrvaEdCommandContext> context = OdRxObjectImpl<OrvaEdCommandContext>::createObject();
  context->m_database = database;
  context->m_interfaces = interfaces;
  return OdEdCommandContextPtr(context.get());
}

namespace {
// The current document's context: its database follows the current document.
class DocumentContext : public OrvaEdCommandContext {
public:
  // Looked up at each call and not stored, so one shared context follows every switch of document;
  // null when no document is current.
  OdRxObject* baseDatabase() override {
    ovhost::Host& h = ovhost::host();
    return h.current ? h.current->database.get() : nullptr;
  }
};

class DocInternal final : public IOrvaDocInternal {
public:
  OdEdCommandContext* currentCommandContext() override {
    // Made once and never deleted, so the pointer stays good even while other statics are
    // destroyed at exit.
    static OdStaticRxObject<DocumentContext>* context = new OdStaticRxObject<DocumentContext>;
    return context;
  }
};

// Gathers the separate interfaces behind one object; it owns no state and hands out the same
// shared instances as the exported getters.
class Interfaces final : public IOrvaInterfaces {
public:
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument, and not the exported function.
  IOrvaSysvarManager* getSysvarManagerInterface() override { return ::getSysvarManagerInterface(nullptr); }
  IOrvaMainInternal* getMainInternalInterface() override { return ::getMainInternalInterface(nullptr); }
  IOrvaDocInternal* getDocInternalInterface() override {
    static DocInternal d;
    return &d;
  }
  IOrvaViewInternal* getViewInternalInterface() override { return ovhost::viewInternal(); }
  IOrvaServicesManager* getServicesManagerInterface() override { return ::getServicesManagerInterface(nullptr); }
  IOrvaGlobalVariablesInternal* getOrvaGlobalVariablesInternal() override { return ovhost::globalVariables(); }
  IOrvaMultiDeviceManager* getOrvaMultiDeviceManagerInterface() override { return ovhost::multiDeviceManager(); }
  IOrvaReactorServices* getReactorServicesInterface() override { return ovhost::reactorServices(); }
  IOrvaIOManager* getIOManagerInterface() override { return ::getIOManagerInterface(nullptr); }
};
}  // namespace

extern "C" IOrvaInterfaces* getOrvaInterfaces() {
  static Interfaces i;
  return &i;
}
