// Prompts fed by the script, system variables, environment, commands and geometry helpers.
#include <dlfcn.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <functional>

#include "DbCmColor.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "DbSymbolTable.h"
#include "DbSysVarDesc.h"
#include "GiProxyGraphics.h"
#include "HostImpl.h"
#include "HostWindows.h"
#include "ResbufKind.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace ovhost {
namespace {

struct Keyword {
  std::u16string local, global;
};

struct InputState {
  int32_t flags = 0;
  std::vector<Keyword> keywords;
  std::u16string input;  // what the last RTKWORD carried
};

InputState& input() {
  static InputState s;
  return s;
}

std::u16string trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return std::u16string(s.substr(b, e - b));
}

std::vector<std::u16string> words(std::u16string_view s) {
  std::vector<std::u16string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u',')) ++i;
    size_t b = i;
    while (i < s.size() && s[i] != u' ' && s[i] != u',') ++i;
    if (i > b) out.emplace_back(s.substr(b, i - b));
  }
  return out;
}

// "Local1 Local2 _ Global1 Global2", or words each given as "_Global" (local and global alike).
std::vector<Keyword> parseKeywords(const char16_t* list) {
  std::vector<Keyword> kws;
  if (!list) return kws;
  std::vector<std::u16string> all = words(list);
  auto split = std::find(all.begin(), all.end(), u"_");
  if (split != all.end()) {
    std::vector<std::u16string> locals(all.begin(), split), globals(split + 1, all.end());
    for (size_t i = 0; i < locals.size(); ++i)
      kws.push_back({locals[i], i < globals.size() ? globals[i] : locals[i]});
    return kws;
  }
  for (auto& w : all) {
    std::u16string n = (w.size() > 1 && w[0] == u'_') ? w.substr(1) : w;
    kws.push_back({n, n});
  }
  return kws;
}

// The capitals of a keyword are its short form ("eXit" answers to "X").
std::u16string shortForm(const std::u16string& kw) {
  std::u16string s;
  for (char16_t c : kw)
    if (c >= u'A' && c <= u'Z') s += c;
  return s;
}

// The global keyword the answer names, or empty.
std::u16string matchKeyword(const std::u16string& answer) {
  if (answer.empty()) return {};
  bool global = answer[0] == u'_';
  std::u16string a = win::toUpper(global ? answer.substr(1) : answer);
  if (a.empty()) return {};
  const Keyword* prefixMatch = nullptr;
  int prefixCount = 0;
  for (auto& k : input().keywords) {
    const std::u16string& name = global ? k.global : k.local;
    std::u16string up = win::toUpper(name);
    if (up == a || (!shortForm(name).empty() && shortForm(name) == a)) return k.global;
    if (up.rfind(a, 0) == 0) {
      prefixMatch = &k;
      ++prefixCount;
    }
  }
  return prefixCount == 1 ? prefixMatch->global : std::u16string();
}

// A script line the prompt did not take: the script goes on, but the line is a failed one.
void refused(const char16_t* why) {
  ScriptLine line = host().lastAnswer;
  line.text = u"the answer \"" + line.text + u"\" was refused: " + (why ? why : u"");
  host().refusedAnswers.push_back(std::move(line));
}

// The outcome of one answer that is not the value asked for.
enum class Other { Value, Empty, Keyword, Cancel, Error };

// Reads answers until one is the value (parse answers true), Enter, a keyword, Escape or the scripted
// input error ("!error").
Other ask(const char16_t* prompt, const std::function<bool(const std::u16string&)>& parse, const char16_t* invalid) {
  std::u16string p = prompt ? prompt : u"";
  for (;;) {
    std::u16string answer;
    if (!readAnswer(p, answer)) return Other::Cancel;
    if (win::toUpper(answer) == u"!ERROR") return Other::Error;
    if (answer.empty()) {
      if (input().flags & RSG_NONULL) {
        ovPrintf(u"Requires a value.\n");
        refused(u"Requires a value.");
        continue;
      }
      return Other::Empty;
    }
    if (parse(answer)) return Other::Value;
    std::u16string kw = matchKeyword(answer);
    if (!kw.empty()) {
      input().input = kw;
      return Other::Keyword;
    }
    if (input().flags & RSG_OTHER) {
      input().input = answer;
      return Other::Keyword;
    }
    ovPrintf(u"%s\n", invalid);
    refused(invalid);
  }
}

int32_t status(Other o) {
  switch (o) {
    case Other::Value: return RTNORM;
    case Other::Empty: return RTNONE;
    case Other::Keyword: return RTKWORD;
    case Other::Error: return RTERROR;
    default: return RTCAN;
  }
}

// Applies RSG_NOZERO / RSG_NONEG, with the message the user sees.
bool checkNumber(double v) {
  if ((input().flags & RSG_NOZERO) && v == 0.0) {
    ovPrintf(u"Value must be nonzero.\n");
    return false;
  }
  if ((input().flags & RSG_NONEG) && v < 0.0) {
    ovPrintf(u"Value must be positive.\n");
    return false;
  }
  return true;
}

OdGePoint3d toPoint(const sds_point p) { return OdGePoint3d(p[0], p[1], p[2]); }
void fromPoint(const OdGePoint3d& p, sds_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

OdGePoint3d& lastPoint() {
  static OdGePoint3d none;
  return host().current ? host().current->lastPoint : none;
}

int32_t getPointLike(const char16_t* prompt, sds_point result) {
  OdGePoint3d p;
  Other o = ask(prompt, [&](const std::u16string& a) { return parsePoint(a, lastPoint(), p); }, u"Invalid point.");
  int32_t rc = status(o);
  if (rc == RTNORM) {
    fromPoint(p, result);
    lastPoint() = p;
    monitorPoint(p, false);
  }
  resetInputState();
  return rc;
}

}  // namespace

bool keywordAnswer(const std::u16string& answer) {
  std::u16string kw = matchKeyword(answer);
  if (kw.empty() && (input().flags & RSG_OTHER) && !answer.empty()) kw = answer;
  if (kw.empty()) return false;
  input().input = kw;
  return true;
}

void resetInputState() {
  input().flags = 0;
  input().keywords.clear();
}

bool parseReal(const std::u16string& text, double& value) {
  std::u16string s = trimmed(text);
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) return false;
  // The project's reader: '.' is the decimal point whatever the process locale says.
  const char16_t* e = nullptr;
  double v = win::parseDouble(s.c_str(), &e);
  if (e != s.c_str() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parsePoint(const std::u16string& text, const OdGePoint3d& last, OdGePoint3d& point) {
  std::u16string t = trimmed(text);
  bool relative = !t.empty() && t[0] == u'@';
  if (relative) t = t.substr(1);
  if (relative && t.empty()) {
    point = last;
    return true;
  }
  std::vector<std::u16string> parts;
  size_t pos = 0;
  for (;;) {
    size_t c = t.find(u',', pos);
    parts.push_back(t.substr(pos, c == std::u16string::npos ? std::u16string::npos : c - pos));
    if (c == std::u16string::npos) break;
    pos = c + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return false;
  double v[3] = {0, 0, 0};
  for (size_t i = 0; i < parts.size(); ++i)
    if (!parseReal(parts[i], v[i])) return false;
  if (relative) {
    point.set(last.x + v[0], last.y + v[1], last.z + v[2]);
  } else {
    point.set(v[0], v[1], parts.size() == 3 ? v[2] : 0.0);
  }
  return true;
}

bool readAnswer(const std::u16string& prompt, std::u16string& answer) {
  ScriptLine line;
  ovhost::PromptScope waiting;
  // A transparent command runs at the prompt, which then asks again.
  do {
    echo(prompt);
    if (!scriptNext(line)) {
      host().cancelledByExhaustion = true;
      echo(u"\n");
      // Each unanswered prompt is cancelled; a command that takes the cancel as "ask again" would loop:
      // a thousand prompts in a row without a line of script end the run.
      if (++host().promptsAfterScript > kUnansweredInARow)
        endStuckRun(u"The script ended inside a command that keeps asking: " + prompt);
      return false;
    }
    host().promptsAfterScript = 0;  // the script goes on: what counts is prompts in a row without an answer
    echo(line.text + u"\n");
  } while (runTransparentCommand(line.text));
  if (isEscape(line.text)) return false;
  host().lastAnswer = line;
  answer = line.text;
  return true;
}

void monitorPoint(const OdGePoint3d& point, bool dragging) {
  auto list = host().monitors;
  for (auto& m : list) {
    bool append = false;
    char16_t* tip = nullptr;
    m->monitorInputPoint(append, tip, lastPoint(), point, point, dragging);
  }
  notifyDocumentMonitors(true, 0, point);
}

void notifyDocumentMonitors(bool computed, int32_t history, const OdGePoint3d& point) {
  OvApDocument::Impl* doc = host().current;
  if (!doc || doc->inputPoints.pointMonitors().empty()) return;
  OdDbObjectIdArray picked;
  if (computed && doc->inputPoints.forcedPickOn())
    for (const OdDbObjectId& id : entitiesUnderPickBox(point)) picked.append(id);
  // A monitor may take itself out while it is told.
  const std::vector<OvEdInputPointMonitor*> monitors = doc->inputPoints.pointMonitors();
  for (OvEdInputPointMonitor* m : monitors) {
    try {
      m->onInputPoint(computed, history, point, picked);
    } catch (...) {
    }
  }
}

// ---- system variables
namespace {

enum class VarType { Short, Real, Text, Point2d, Point3d, Long };

struct SysVar {
  VarType type;
  bool readOnly;
  std::function<void(sds_resbuf*)> get;
  std::function<bool(const sds_resbuf*)> set;
};

std::map<std::u16string, SysVar>& sysvars() {
  static std::map<std::u16string, SysVar> vars;
  return vars;
}

int16_t rbType(VarType t) {
  switch (t) {
    case VarType::Short: return RTSHORT;
    case VarType::Real: return RTREAL;
    case VarType::Text: return RTSTR;
    case VarType::Point2d: return RTPOINT;
    case VarType::Point3d: return RT3DPOINT;
    case VarType::Long: return RTLONG;
  }
  return RTNONE;
}

// A variable kept by the host itself.
struct Stored {
  VarType type;
  double real = 0;
  int32_t integer = 0;
  std::u16string text;
  double point[3] = {0, 0, 0};
};

void addStored(const std::u16string& name, Stored initial, bool readOnly = false) {
  auto value = std::make_shared<Stored>(initial);
  SysVar v;
  v.type = initial.type;
  v.readOnly = readOnly;
  v.get = [value](sds_resbuf* rb) {
    switch (value->type) {
      case VarType::Short: rb->resval.rint = int16_t(value->integer); break;
      case VarType::Long: rb->resval.rlong = value->integer; break;
      case VarType::Real: rb->resval.rreal = value->real; break;
      case VarType::Text: rbSetText(rb, value->text); break;
      default: std::memcpy(rb->resval.rpoint, value->point, sizeof(value->point));
    }
  };
  v.set = [value](const sds_resbuf* rb) {
    switch (value->type) {
      case VarType::Short:
      case VarType::Long:
        if (rb->restype == RTSHORT) value->integer = rb->resval.rint;
        else if (rb->restype == RTLONG) value->integer = rb->resval.rlong;
        else return false;
        if (value->type == VarType::Short && (value->integer < -32768 || value->integer > 32767)) return false;
        return true;
      case VarType::Real:
        if (rb->restype == RTREAL || rb->restype == RTANG) value->real = rb->resval.rreal;
        else if (rb->restype == RTSHORT) value->real = rb->resval.rint;
        else if (rb->restype == RTLONG) value->real = rb->resval.rlong;
        else return false;
        return true;
      case VarType::Text:
        if (rb->restype != RTSTR) return false;
        value->text = rb->resval.rstring ? rb->resval.rstring : u"";
        return true;
      default:
        if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return false;
        std::memcpy(value->point, rb->resval.rpoint, sizeof(value->point));
        if (value->type == VarType::Point2d || rb->restype == RTPOINT) value->point[2] = 0;
        return true;
    }
  };
  sysvars()[name] = v;
}

void addComputed(const std::u16string& name, VarType type, std::function<void(sds_resbuf*)> get,
                 std::function<bool(const sds_resbuf*)> set = nullptr) {
  sysvars()[name] = SysVar{type, !set, std::move(get), std::move(set)};
}

// A setting the current drawing keeps in its "*Active" viewport record, which the host keeps in step with
// its one view; with no drawing (or no record) the value is kept as a stored one.
void addViewportVar(const std::u16string& name, Stored initial,
                    std::function<void(const OdDbViewportTableRecord*, sds_resbuf*)> get,
                    std::function<bool(OdDbViewportTableRecord*, const sds_resbuf*)> set);

OdDbDatabase* curDb() { return host().current ? host().current->database.get() : nullptr; }

Stored shortVar(int v) { Stored s; s.type = VarType::Short; s.integer = v; return s; }
Stored longVar(int32_t v) { Stored s; s.type = VarType::Long; s.integer = v; return s; }

OdDbViewportTableRecordPtr activeViewportRecord(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db) return OdDbViewportTableRecordPtr();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
  if (table.isNull()) return OdDbViewportTableRecordPtr();
  return OdDbViewportTableRecord::cast(table->getAt(OdString(u"*Active"), mode));
}

void addViewportVar(const std::u16string& name, Stored initial,
                    std::function<void(const OdDbViewportTableRecord*, sds_resbuf*)> get,
                    std::function<bool(OdDbViewportTableRecord*, const sds_resbuf*)> set) {
  addStored(name, initial);
  const SysVar stored = sysvars()[name];
  SysVar v = stored;
  v.get = [stored, get](sds_resbuf* rb) {
    OdDbViewportTableRecordPtr record = activeViewportRecord(curDb(), OdDb::kForRead);
    if (record.isNull()) stored.get(rb);
    else get(record.get(), rb);
  };
  v.set = [stored, set](const sds_resbuf* rb) {
    OdDbViewportTableRecordPtr record = activeViewportRecord(curDb(), OdDb::kForWrite);
    return record.isNull() ? stored.set(rb) : set(record.get(), rb);
  };
  sysvars()[name] = v;
}

// The layout of the drawing's paper space (the sheet TILEMODE 0 shows), or null.
OdDbLayoutPtr paperLayoutOf(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  return paper.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(paper->getLayoutId().openObject());
}

// The sheet a drawing shows (TILEMODE 0): its layout, or null in model space.
OdDbLayoutPtr sheetShown(OdDbDatabase* db) {
  return !db || db->getTILEMODE() ? OdDbLayoutPtr() : paperLayoutOf(db);
}
OdDbLayoutPtr currentSheet() { return sheetShown(curDb()); }

// The active viewport of the sheet a drawing shows, or null (model space, or a sheet without one).
OdDbViewportPtr activeOnSheet(OdDbDatabase* db, OdDb::OpenMode mode) {
  OdDbLayoutPtr sheet = sheetShown(db);
  return sheet.isNull() ? OdDbViewportPtr() : OdDbViewport::cast(sheet->activeViewportId().openObject(mode));
}

// A setting each viewport keeps: on a sheet, the one of the layout's active viewport entity (the one the
// graphics system draws it in); in model space, or on a sheet without an active viewport, as above.
void addViewportVar(const std::u16string& name, Stored initial,
                    std::function<void(const OdDbViewportTableRecord*, sds_resbuf*)> get,
                    std::function<bool(OdDbViewportTableRecord*, const sds_resbuf*)> set,
                    std::function<void(const OdDbViewport*, sds_resbuf*)> getOnSheet,
                    std::function<bool(OdDbViewport*, const sds_resbuf*)> setOnSheet) {
  addViewportVar(name, initial, get, set);
  const SysVar inModel = sysvars()[name];
  SysVar v = inModel;
  v.get = [inModel, getOnSheet](sds_resbuf* rb) {
    OdDbViewportPtr viewport = activeOnSheet(curDb(), OdDb::kForRead);
    if (viewport.isNull()) inModel.get(rb);
    else getOnSheet(viewport.get(), rb);
  };
  v.set = [inModel, setOnSheet](const sds_resbuf* rb) {
    OdDbViewportPtr viewport = activeOnSheet(curDb(), OdDb::kForWrite);
    return viewport.isNull() ? inModel.set(rb) : setOnSheet(viewport.get(), rb);
  };
  sysvars()[name] = v;
}

bool shortOf(const sds_resbuf* rb, int lo, int hi, int& value) {
  if (rb->restype == RTSHORT) value = rb->resval.rint;
  else if (rb->restype == RTLONG) value = rb->resval.rlong;
  else return false;
  return value >= lo && value <= hi;
}

// A viewport setting that is on (1) or off (0).
void addViewportSwitch(const std::u16string& name, bool (OdDbViewportTableRecord::*recordOn)() const,
                       void (OdDbViewportTableRecord::*setRecord)(bool), bool (OdDbViewport::*viewportOn)() const,
                       void (OdDbViewport::*setOn)(), void (OdDbViewport::*setOff)()) {
  addViewportVar(name, shortVar(0),
                 [recordOn](const OdDbViewportTableRecord* r, sds_resbuf* rb) { rb->resval.rint = (r->*recordOn)() ? 1 : 0; },
                 [setRecord](OdDbViewportTableRecord* r, const sds_resbuf* rb) {
                   int v = 0;
                   if (!shortOf(rb, 0, 1, v)) return false;
                   (r->*setRecord)(v != 0);
                   return true;
                 },
                 [viewportOn](const OdDbViewport* vp, sds_resbuf* rb) { rb->resval.rint = (vp->*viewportOn)() ? 1 : 0; },
                 [setOn, setOff](OdDbViewport* vp, const sds_resbuf* rb) {
                   int v = 0;
                   if (!shortOf(rb, 0, 1, v)) return false;
                   (vp->*(v != 0 ? setOn : setOff))();
                   return true;
                 });
}
bool pointOf(const sds_resbuf* rb, OdGePoint2d& p) {
  if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return false;
  if (!std::isfinite(rb->resval.rpoint[0]) || !std::isfinite(rb->resval.rpoint[1])) return false;
  p.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
  return true;
}
void putPoint(sds_resbuf* rb, double x, double y) {
  rb->resval.rpoint[0] = x;
  rb->resval.rpoint[1] = y;
  rb->resval.rpoint[2] = 0;
}

Stored realVar(double v) { Stored s; s.type = VarType::Real; s.real = v; return s; }
Stored textVar(std::u16string v) { Stored s; s.type = VarType::Text; s.text = std::move(v); return s; }
Stored point2Var(double x, double y) { Stored s; s.type = VarType::Point2d; s.point[0] = x; s.point[1] = y; return s; }
Stored point3Var(double x, double y, double z) {
  Stored s; s.type = VarType::Point3d;
  s.point[0] = x; s.point[1] = y; s.point[2] = z;
  return s;
}


// Header variables of the current drawing: numbers, flags, enumerations and points.
template <class T>
constexpr bool kHeaderSupported = std::is_same_v<T, bool> || std::is_same_v<T, OdInt16> ||
                                  std::is_same_v<T, double> || std::is_same_v<T, OdGePoint3d> ||
                                  std::is_same_v<T, OdGePoint2d> || std::is_enum_v<T>;

template <class T>
constexpr VarType headerType() {
  if constexpr (std::is_same_v<T, double>) return VarType::Real;
  else if constexpr (std::is_same_v<T, OdGePoint3d>) return VarType::Point3d;
  else if constexpr (std::is_same_v<T, OdGePoint2d>) return VarType::Point2d;
  else return VarType::Short;
}

template <class T>
void headerGet(const T& v, sds_resbuf* rb) {
  if constexpr (std::is_same_v<T, double>) rb->resval.rreal = v;
  else if constexpr (std::is_same_v<T, OdGePoint3d>) { rb->resval.rpoint[0] = v.x; rb->resval.rpoint[1] = v.y; rb->resval.rpoint[2] = v.z; }
  else if constexpr (std::is_same_v<T, OdGePoint2d>) { rb->resval.rpoint[0] = v.x; rb->resval.rpoint[1] = v.y; rb->resval.rpoint[2] = 0; }
  else rb->resval.rint = int16_t(v);
}

template <class T>
bool headerSet(T& v, const sds_resbuf* rb) {
  if constexpr (std::is_same_v<T, double>) {
    if (rb->restype == RTREAL || rb->restype == RTANG) v = rb->resval.rreal;
    else if (rb->restype == RTSHORT) v = rb->resval.rint;
    else return false;
  } else if constexpr (std::is_same_v<T, OdGePoint3d>) {
    if (rb->restype != RT3DPOINT && rb->restype != RTPOINT) return false;
    v.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]);
  } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
    if (rb->restype != RT3DPOINT && rb->restype != RTPOINT) return false;
    v.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (rb->restype != RTSHORT || (rb->resval.rint != 0 && rb->resval.rint != 1)) return false;
    v = rb->resval.rint != 0;
  } else {
    if (rb->restype != RTSHORT) return false;
    v = T(rb->resval.rint);
  }
  return true;
}

template <class T, class Get, class Set>
void addHeader(const char16_t* name, Get get, Set set) {
  if constexpr (kHeaderSupported<T>) {
    addComputed(
        name, headerType<T>(),
        [get](sds_resbuf* rb) {
          if (OdDbDatabase* db = curDb()) headerGet<T>((db->*get)(), rb);
        },
        [name, set](const sds_resbuf* rb) {
          OdDbDatabase* db = curDb();
          T v{};
          if (!db || !headerSet<T>(v, rb)) return false;
          // The kit's ranges, as its setSysVar keeps them.
          if constexpr (std::is_enum_v<T>) {
            if (!odDbSysVarTakes(OdString(name), static_cast<double>(static_cast<long long>(v)))) return false;
          } else if constexpr (std::is_arithmetic_v<T>) {
            if (!odDbSysVarTakes(OdString(name), static_cast<double>(v))) return false;
          }
          (db->*set)(v);
          return true;
        });
    // The extents are the drawing's own: the host keeps them up to date (setHostVar), nobody sets them.
    sysvars()[name].readOnly = odDbSysVarReadOnly(OdString(name));
  }
}

#define HOST_HEADER_VAR(NAME, T) addHeader<T>(u## #NAME, &OdDbDatabase::get##NAME, &OdDbDatabase::set##NAME);

std::u16string docFolder() {
  if (!host().current || !host().current->named) return {};
  const std::u16string& f = host().current->fileName;
  size_t cut = f.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : f.substr(0, cut + 1);
}

// A variable naming the current record of a symbol table; setting it to a name the table lacks fails.
// `refused`: told when the record named is an external reference's, which never becomes current (its detach
// or reload takes it from new objects).
void addRecordVar(const char16_t* name, OdDbObjectId (OdDbDatabase::*table)() const,
                  OdDbObjectId (OdDbDatabase::*get)() const, void (OdDbDatabase::*set)(OdDbObjectId),
                  const char16_t* fallback, const char16_t* refused) {
  addComputed(name, VarType::Text, [=](sds_resbuf* rb) {
    std::u16string text = fallback;
    if (OdDbDatabase* db = curDb()) {
      OdDbObjectPtr record = (db->*get)().openObject();
      if (auto rec = OdDbSymbolTableRecord::cast(record); !rec.isNull()) text = rec->getName().c_str();
    }
    rbSetText(rb, text);
  }, [=](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSTR || !rb->resval.rstring) return false;
    OdDbSymbolTablePtr records = (db->*table)().safeOpenObject();
    OdDbObjectId id = records->getAt(OdString(rb->resval.rstring));
    if (id.isNull()) return false;
    if (OdDbSymbolTableRecordPtr(id.safeOpenObject())->isDependent()) {
      ovPrintf(refused);
      return false;
    }
    (db->*set)(id);
    return true;
  });
}

}  // namespace

void registerSysvarDefaults() {
  sysvars().clear();
  ODDB_HEADER_VARIABLES(HOST_HEADER_VAR)
  // TILEMODE and CTAB pick the current layout through the layout manager, so that its reactors hear of
  // the switch as well as the header's: TILEMODE 0 goes to the sheet holding the paper space.
  addComputed(u"TILEMODE", VarType::Short, [](sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    rb->resval.rint = !db || db->getTILEMODE() ? 1 : 0;
  }, [](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSHORT || (rb->resval.rint != 0 && rb->resval.rint != 1)) return false;
    OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
    OdString name(u"Model");
    if (rb->resval.rint == 0) {
      OdDbLayoutPtr sheet = paperLayoutOf(db);
      if (sheet.isNull()) {
        layouts->ensureLayouts(db);
        sheet = paperLayoutOf(db);
      }
      if (sheet.isNull()) return false;
      name = sheet->getLayoutName();
    }
    return layouts->setCurrentLayout(db, name) == eOk;
  });
  addComputed(u"CTAB", VarType::Text, [](sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    rbSetText(rb, db ? oddbHostAppServices()->layoutManager()->getActiveLayoutName(db).c_str() : u"Model");
  }, [](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSTR || !rb->resval.rstring || !*rb->resval.rstring) return false;
    return oddbHostAppServices()->layoutManager()->setCurrentLayout(db, OdString(rb->resval.rstring)) == eOk;
  });
  addComputed(u"CLAYER", VarType::Text, [](sds_resbuf* rb) {
    std::u16string name = u"0";
    if (OdDbDatabase* db = curDb()) {
      OdDbObjectPtr layer = db->getCLAYER().openObject();
      if (auto rec = OdDbSymbolTableRecord::cast(layer); !rec.isNull()) name = rec->getName().c_str();
    }
    rbSetText(rb, name);
  }, [](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSTR || !rb->resval.rstring) return false;
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject();
    OdDbObjectId id = layers->getAt(OdString(rb->resval.rstring));
    if (id.isNull()) return false;
    // A reference's layer is the reference's: new objects never go to it.
    if (OdDbSymbolTableRecordPtr(id.safeOpenObject())->isDependent()) {
      ovPrintf(u"Cannot set current layer to an xref-dependent layer.\n");
      return false;
    }
    db->setCLAYER(id);
    return true;
  });
  // Whether saves carry the proxy graphics of custom entities: the current drawing's, 0 without one.
  addComputed(u"PROXYGRAPHICS", VarType::Short, [](sds_resbuf* rb) { rb->resval.rint = odDbProxyGraphics(curDb()); },
              [](const sds_resbuf* rb) {
                OdDbDatabase* db = curDb();
                if (!db || rb->restype != RTSHORT || (rb->resval.rint != 0 && rb->resval.rint != 1)) return false;
                odDbSetProxyGraphics(db, rb->resval.rint);
                return true;
              });
  addComputed(u"CMDNAMES", VarType::Text, [](sds_resbuf* rb) { rbSetText(rb, cmdnames()); });
  addComputed(u"CMDACTIVE", VarType::Short, [](sds_resbuf* rb) { rb->resval.rint = int16_t(cmdactive()); });
  // The current text style and line type by record name, as CLAYER.
  addRecordVar(u"TEXTSTYLE", &OdDbDatabase::getTextStyleTableId, &OdDbDatabase::getTEXTSTYLE,
               &OdDbDatabase::setTEXTSTYLE, u"Standard", u"Cannot set current text style to an xref-dependent style.\n");
  addRecordVar(u"CELTYPE", &OdDbDatabase::getLinetypeTableId, &OdDbDatabase::getCELTYPE,
               &OdDbDatabase::setCELTYPE, u"ByLayer", u"Cannot set current linetype to an xref-dependent linetype.\n");
  // Background colours of model and paper space as kit colour values (black and white).
  addStored(u"BKGCOLOR", longVar(static_cast<int32_t>(OdCmEntityColor(0, 0, 0).color())));
  addStored(u"PSPACEPCOLOR", longVar(static_cast<int32_t>(OdCmEntityColor(255, 255, 255).color())));
  // 1: a sheet's paper stands on grey; 0: on PSPACEPCOLOR.
  addStored(u"PSPACEPAPER", shortVar(1));
  addComputed(u"CPROFILE", VarType::Text, [](sds_resbuf* rb) { rbSetText(rb, host().profileName); });
  addComputed(u"DWGNAME", VarType::Text,
              [](sds_resbuf* rb) { rbSetText(rb, host().current ? host().current->title : u""); });
  addComputed(u"DWGPREFIX", VarType::Text, [](sds_resbuf* rb) { rbSetText(rb, docFolder()); });
  // The drawing windows open: one per document.
  addComputed(u"WNDLMDI", VarType::Short, [](sds_resbuf* rb) { rb->resval.rint = int16_t(host().docs.size()); });
  addComputed(u"DWGTITLED", VarType::Short,
              [](sds_resbuf* rb) { rb->resval.rint = host().current && host().current->named ? 1 : 0; });
  addComputed(u"LASTPOINT", VarType::Point3d, [](sds_resbuf* rb) { fromPoint(lastPoint(), rb->resval.rpoint); },
              [](const sds_resbuf* rb) {
                if (rb->restype != RT3DPOINT && rb->restype != RTPOINT) return false;
                lastPoint() = toPoint(rb->resval.rpoint);
                return true;
              });
  addComputed(u"UCSORG", VarType::Point3d, [](sds_resbuf* rb) {
    OdGeMatrix3d m;
    ovedGetCurrentUCS(m);
    OdGePoint3d origin;
    fromPoint(origin.transformBy(m), rb->resval.rpoint);
  });
  // The named coordinate system the current UCS was set from (empty: none); 1 when the UCS is the world's.
  addComputed(u"UCSNAME", VarType::Text, [](sds_resbuf* rb) {
    std::u16string name;
    const OdDbObjectId id = ovedCurrentNamedUCS(nullptr);
    OdDbObjectPtr object;
    if (!id.isNull() && id.openObject(object, OdDb::kForRead) == eOk)
      if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object); !record.isNull())
        name = record->getName().c_str();
    rbSetText(rb, name);
  });
  addComputed(u"WORLDUCS", VarType::Short, [](sds_resbuf* rb) {
    OdGeMatrix3d m;
    ovedGetCurrentUCS(m);
    rb->resval.rint = m.isEqualTo(OdGeMatrix3d::kIdentity) ? 1 : 0;
  });
  // The UCS axes in world coordinates, as UCSORG.
  addComputed(u"UCSXDIR", VarType::Point3d, [](sds_resbuf* rb) {
    OdGeMatrix3d m;
    ovedGetCurrentUCS(m);
    fromPoint(OdGePoint3d::kOrigin + m.getCsXAxis().normal(), rb->resval.rpoint);
  });
  addComputed(u"UCSYDIR", VarType::Point3d, [](sds_resbuf* rb) {
    OdGeMatrix3d m;
    ovedGetCurrentUCS(m);
    fromPoint(OdGePoint3d::kOrigin + m.getCsYAxis().normal(), rb->resval.rpoint);
  });
  // The surface densities of the mesh commands: a drawing's values, 1 to 32766 (others are refused).
  for (const char16_t* name : {u"SURFTAB1", u"SURFTAB2"}) {
    const bool first = name[7] == u'1';
    addComputed(name, VarType::Short, [first](sds_resbuf* rb) {
      if (OdDbDatabase* db = curDb()) rb->resval.rint = first ? db->getSURFTAB1() : db->getSURFTAB2();
      else rb->resval.rint = 6;
    }, [first](const sds_resbuf* rb) {
      OdDbDatabase* db = curDb();
      if (!db || rb->restype != RTSHORT || rb->resval.rint < 1 || rb->resval.rint > 32766) return false;
      if (first) db->setSURFTAB1(rb->resval.rint);
      else db->setSURFTAB2(rb->resval.rint);
      return true;
    });
  }
  // The colour of new entities by its index (256 by layer, 0 by block).
  addComputed(u"CECOLOR", VarType::Short, [](sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    rb->resval.rint = db ? static_cast<int16_t>(db->getCECOLOR().colorIndex()) : 256;
  }, [](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSHORT || rb->resval.rint < 0 || rb->resval.rint > 256) return false;
    OdCmColor color;
    color.setColorIndex(static_cast<OdUInt16>(rb->resval.rint));
    db->setCECOLOR(color);
    return true;
  });
  // Whether the default light shows while the drawing has no light of its own: the drawing's, 0 or 1.
  addComputed(u"DEFAULTLIGHTING", VarType::Short, [](sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    rb->resval.rint = db ? static_cast<int16_t>(db->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16()) : 1;
  }, [](const sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    if (!db || rb->restype != RTSHORT || (rb->resval.rint != 0 && rb->resval.rint != 1)) return false;
    db->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(rb->resval.rint)));
    return true;
  });
  // The drawing's plot-style mode, read only: 1 colour-dependent tables, 0 named plot styles.
  addComputed(u"PSTYLEMODE", VarType::Short, [](sds_resbuf* rb) {
    OdDbDatabase* db = curDb();
    rb->resval.rint = db ? static_cast<int16_t>(db->getSysVar(OdString(u"PSTYLEMODE"))->getInt16()) : 1;
  });
  // What the solid commands keep between runs and read.
  addStored(u"PYRASIDES", shortVar(4));
  addStored(u"LASTBOXHEIGHT", realVar(0.0));
  addStored(u"DELOBJ", shortVar(1));
  addStored(u"ROSMODE", shortVar(0));
  addStored(u"ACISOUTVER", shortVar(70));
  addStored(u"LISPCOMMANDHASMORE", shortVar(0));
  addStored(u"OSMODE", shortVar(0));
  addStored(u"ORTHOMODE", shortVar(0));
  addStored(u"ERRNO", shortVar(0));
  addStored(u"CMDECHO", shortVar(1));
  addStored(u"FILEDIA", shortVar(1));
  addStored(u"CMDDIA", shortVar(1));
  addStored(u"EXPERT", shortVar(0));
  // How the last DCL dialog ended: 1 by OK, 0 otherwise (the dialog engine sets it).
  addStored(u"DIASTAT", shortVar(0));
  addStored(u"PICKBOX", shortVar(3));
  addStored(u"PICKFIRST", shortVar(1));
  addStored(u"DRAGMODE", shortVar(2));
  // Snap and grid are each viewport's, as the drawing files them.
  addViewportSwitch(u"SNAPMODE", &OdDbViewportTableRecord::snapEnabled, &OdDbViewportTableRecord::setSnapEnabled,
                    &OdDbViewport::isSnapOn, &OdDbViewport::setSnapOn, &OdDbViewport::setSnapOff);
  addViewportSwitch(u"GRIDMODE", &OdDbViewportTableRecord::gridEnabled, &OdDbViewportTableRecord::setGridEnabled,
                    &OdDbViewport::isGridOn, &OdDbViewport::setGridOn, &OdDbViewport::setGridOff);
  addStored(u"HIGHLIGHT", shortVar(1));
  addStored(u"APERTURE", shortVar(10));
  addStored(u"SAVETIME", shortVar(10));
  // The number of the viewport taking the input, kept as set (2 at start; callers read 1 on a sheet as
  // paper space). On a sheet, a number one of its viewports has (1 its own; others when on) also makes
  // that viewport the layout's active one.
  {
    auto number = std::make_shared<int16_t>(2);
    addComputed(u"CVPORT", VarType::Short, [number](sds_resbuf* rb) { rb->resval.rint = *number; },
                [number](const sds_resbuf* rb) {
      if (rb->restype != RTSHORT) return false;
      *number = rb->resval.rint;
      OdDbLayoutPtr sheet = currentSheet();
      if (sheet.isNull()) return true;
      OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(sheet->getBlockTableRecordId().openObject());
      if (paper.isNull()) return true;
      for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr vp = OdDbViewport::cast(it->entity());
        if (vp.isNull() || vp->number() != rb->resval.rint || (vp->number() != 1 && !vp->isOn())) continue;
        if (sheet->activeViewportId() == vp->objectId()) break;
        sheet->upgradeOpen();
        sheet->setActiveViewportId(vp->objectId());
        break;
      }
      return true;
    });
  }
  // 1: the icon is shown, 2: at the origin when it fits there.
  addViewportVar(u"UCSICON", shortVar(3),
                 [](const OdDbViewportTableRecord* r, sds_resbuf* rb) {
                   rb->resval.rint = int16_t((r->iconEnabled() ? 1 : 0) | (r->iconAtOrigin() ? 2 : 0));
                 },
                 [](OdDbViewportTableRecord* r, const sds_resbuf* rb) {
                   int v = 0;
                   if (!shortOf(rb, 0, 3, v)) return false;
                   r->setIconEnabled((v & 1) != 0);
                   r->setIconAtOrigin((v & 2) != 0);
                   return true;
                 });
  addStored(u"UNDOCTL", shortVar(5), true);
  addStored(u"SHORTCUTMENU", shortVar(11));
  addStored(u"LASTANGLE", realVar(0.0), true);
  addStored(u"VIEWSIZE", realVar(100.0), true);
  addStored(u"VIEWCTR", point3Var(0, 0, 0), true);
  addStored(u"VIEWDIR", point3Var(0, 0, 1), true);
  addStored(u"TARGET", point3Var(0, 0, 0), true);
  addStored(u"VIEWTWIST", realVar(0.0), true);
  // The graphics system's virtual screen of the current view, in the UCS: written by it, read by others.
  addStored(u"VSMIN", point3Var(0, 0, 0), true);
  addStored(u"VSMAX", point3Var(0, 0, 0), true);
  addStored(u"VSSHADOWS", shortVar(0));
  addStored(u"SCREENSIZE", point2Var(1024, 768), true);
  addStored(u"PROGRAM", textVar(u"Orva"), true);
  addStored(u"_VERNUM", textVar(u"7.0.0"), true);
  // The user interface's settings that automation clients read and write (application preferences).
  addStored(u"CURSORSIZE", shortVar(5));
  addStored(u"COLORX", shortVar(1));
  addStored(u"COLORY", shortVar(3));
  addStored(u"COLORZ", shortVar(5));
  addStored(u"WNDLSCRL", shortVar(1));
  addStored(u"WNDSCMD", point3Var(0, 66, 0));
  // Where the image manager was last shown (its left and top); (0, 0): where its template puts it.
  addStored(u"WNDPTIMAGEDIA", point3Var(0, 0, 0));
  addStored(u"SCRLHIST", shortVar(256));
  // External references: the drawing's modified mark (the reference commands set it), the folder the
  // last reference came from, whether the reference commands show file dialogs, bind as plain blocks and
  // overlay (the attach dialog), the command-line modes they read, and the snap setting of their
  // insertion jig.
  addStored(u"DBMOD", shortVar(0));
  addStored(u"XREFSAVEPATH", textVar(u""));
  // The folders searched for reference files, ';'-separated (the reference manager's search path).
  addStored(u"XLOADPATH", textVar(u""));
  // The drawing explorer's thumbnail sizes of its block and reference lists (0 to 3: 36 to 144 pixels).
  addStored(u"EXPBLOCKSIMAGESIZE", shortVar(0));
  addStored(u"EXPXREFSIMAGESIZE", shortVar(0));
  // The explorer window: its state (0 normal, 1 minimized, 2 maximized), the corners of its normal
  // rectangle (none yet: 0, 0), the tree's width (0: none yet) and whether its status bar shows.
  // REGENMODE: whether changes regenerate at once.
  addStored(u"WNDLTEXP", shortVar(0));
  addStored(u"WNDPTEXP", point3Var(0, 0, 0));
  addStored(u"WNDSTEXP", point3Var(0, 0, 0));
  addStored(u"WNDBTEXP", shortVar(0));
  addStored(u"WNDLSTAT", shortVar(1));
  addStored(u"REGENMODE", shortVar(1));
  // 1 while the dimension style dialog is shown: the explorer then leaves dimension styles alone.
  addStored(u"DIMDIALOGDISPLAY", shortVar(0));
  // The code page of the drawing's texts, as the kit numbers code pages: ANSI 1252 (30), the code page
  // the kit writes its files in.
  addStored(u"DWGCODEPAGE", shortVar(30), true);
  // Whether a view saved from the screen keeps the current UCS, and whether selection areas are shaded.
  addStored(u"UCSVIEW", shortVar(1));
  addStored(u"SELECTIONAREA", shortVar(1));
  addStored(u"RFILEDIA", shortVar(1));
  addStored(u"BINDTYPE", shortVar(0));
  addStored(u"XREFTYPE", shortVar(0));
  addStored(u"MOUSEOVERHIGHLIGHT", shortVar(1));
  addStored(u"OCMDACTIVE", shortVar(0));
  addStored(u"IGNOREOSNAPTANPER", shortVar(0));
  addStored(u"WNDLMAIN", shortVar(2));
  // Where the colour dialog was last closed (its top-left corner).
  addStored(u"WNDPTCOLORDIA", point3Var(0, 0, 0));
  addStored(u"LOGFILENAME", textVar(u"orva.log"));
  addStored(u"LOGFILEMODE", shortVar(0));
  addStored(u"FONT", textVar(u"txt"));
  addStored(u"FONTALT", textVar(u"simplex.shx"));
  // The document preferences of automation clients.
  addStored(u"DISPSILH", shortVar(0));
  addStored(u"MAXACTVP", shortVar(64));
  addStored(u"FACETRES", realVar(0.5));
  addStored(u"SPLINESEGS", shortVar(8));
  addStored(u"QTEXTMODE", shortVar(0));
  addStored(u"VISRETAIN", shortVar(1));
  addStored(u"INSNAME", textVar(u""));
  addStored(u"SRCHPATH", textVar(u""));
  addStored(u"FONTMAP", textVar(u""));
  addStored(u"HATCHPAT", textVar(u""));
  addStored(u"MENU", textVar(u"orva"));
  addStored(u"BASEFILE", textVar(u""));
  addStored(u"SAVEFILEPATH", textVar(u""));
  addStored(u"TEMPLATES", textVar(u""));
  // The plot styles: the current one of new objects, and the folders of the plot-style tables.
  addStored(u"CPLOTSTYLE", textVar(u"ByLayer"));
  addStored(u"PRINTSTYLEPATH", textVar(u""));
  addStored(u"USERI1", shortVar(0));
  addStored(u"USERR1", realVar(0));
  addStored(u"USERS1", textVar(u""));
  // The graphics system: the device module (ORVA, MULTI or SERVER), drawing through a Gs model, the
  // primary device configuration, the device's debugging output, the snap's marker and the grid.
  addStored(u"ORVABASEGS", textVar(u"ORVA"));
  addStored(u"GSMODEL", shortVar(1));
  addStored(u"GSPRIMARY", textVar(u"ORVA"));
  addStored(u"DISPDEBUGINFO", shortVar(0));
  addStored(u"AUTOSNAP", shortVar(63));
  addViewportVar(u"GRIDUNIT", point2Var(10, 10),
                 [](const OdDbViewportTableRecord* r, sds_resbuf* rb) {
                   putPoint(rb, r->gridIncrements().x, r->gridIncrements().y);
                 },
                 [](OdDbViewportTableRecord* r, const sds_resbuf* rb) {
                   OdGePoint2d p;
                   if (!pointOf(rb, p) || p.x < 0 || p.y < 0) return false;
                   r->setGridIncrements(OdGeVector2d(p.x, p.y));
                   return true;
                 },
                 [](const OdDbViewport* vp, sds_resbuf* rb) { putPoint(rb, vp->gridIncrement().x, vp->gridIncrement().y); },
                 [](OdDbViewport* vp, const sds_resbuf* rb) {
                   OdGePoint2d p;
                   if (!pointOf(rb, p) || p.x < 0 || p.y < 0) return false;
                   vp->setGridIncrement(OdGeVector2d(p.x, p.y));
                   return true;
                 });
  addStored(u"SNAPUNIT", point2Var(10, 10));
  addViewportVar(u"SNAPBASE", point2Var(0, 0),
                 [](const OdDbViewportTableRecord* r, sds_resbuf* rb) { putPoint(rb, r->snapBase().x, r->snapBase().y); },
                 [](OdDbViewportTableRecord* r, const sds_resbuf* rb) {
                   OdGePoint2d p;
                   if (!pointOf(rb, p)) return false;
                   r->setSnapBase(p);
                   return true;
                 });
  addViewportVar(u"SNAPANG", realVar(0.0),
                 [](const OdDbViewportTableRecord* r, sds_resbuf* rb) { rb->resval.rreal = r->snapAngle(); },
                 [](OdDbViewportTableRecord* r, const sds_resbuf* rb) {
                   double v = 0;
                   if (rb->restype == RTREAL || rb->restype == RTANG) v = rb->resval.rreal;
                   else if (rb->restype == RTSHORT) v = rb->resval.rint;
                   else return false;
                   if (!std::isfinite(v)) return false;
                   r->setSnapAngle(v);
                   return true;
                 });
  // The command line's own text, which a message written over a prompt is followed by again.
  addStored(u"CMDLNTEXT", textVar(u"Command:"));
  // The current UCS's axes; ORIGIN is its origin, as UCSORG (the graphics system's grid reads it so).
  auto ucsPart = [](int part) {
    return [part](sds_resbuf* rb) {
      OdGeMatrix3d m;
      ovedGetCurrentUCS(m);
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      m.getCoordSystem(o, x, y, z);
      const OdGePoint3d v = part == 0 ? o : OdGePoint3d::kOrigin + (part == 1 ? x : y);
      fromPoint(v, rb->resval.rpoint);
    };
  };
  addComputed(u"ORIGIN", VarType::Point3d, ucsPart(0));
  addComputed(u"UCSXDIR", VarType::Point3d, ucsPart(1));
  addComputed(u"UCSYDIR", VarType::Point3d, ucsPart(2));
}

// The value of a host variable the host itself reads; false when unknown.
bool hostVar(const std::u16string& name, sds_resbuf& rb) {
  rb = sds_resbuf{};
  return sds_getvar(name.c_str(), &rb) == RTNORM;
}

// A variable the host changes itself, read-only ones included; false when unknown or refused.
bool setHostVar(const std::u16string& name, const sds_resbuf* value) {
  auto it = sysvars().find(win::toUpper(name));
  if (it == sysvars().end() || !it->second.set || !value) return false;
  return it->second.set(value);
}

}  // namespace ovhost

// Another drawing's snap, where SNAPMODE keeps the current drawing's.
bool ovedSnapOf(const OdDbDatabase* database, bool& on) {
  OdDbDatabase* db = const_cast<OdDbDatabase*>(database);
  if (OdDbViewportPtr viewport = ovhost::activeOnSheet(db, OdDb::kForRead); !viewport.isNull()) {
    on = viewport->isSnapOn();
    return true;
  }
  OdDbViewportTableRecordPtr record = ovhost::activeViewportRecord(db, OdDb::kForRead);
  if (record.isNull()) return false;
  on = record->snapEnabled();
  return true;
}

bool ovedSetSnapOf(OdDbDatabase* database, bool on) {
  if (OdDbViewportPtr viewport = ovhost::activeOnSheet(database, OdDb::kForWrite); !viewport.isNull()) {
    on ? viewport->setSnapOn() : viewport->setSnapOff();
    return true;
  }
  OdDbViewportTableRecordPtr record = ovhost::activeViewportRecord(database, OdDb::kForWrite);
  if (record.isNull()) return false;
  record->setSnapEnabled(on);
  return true;
}

using namespace ovhost;

extern "C" {

int32_t sds_printf(const char16_t* format, ...) {
  if (!format) return RTERROR;
  va_list args;
  va_start(args, format);
  std::u16string text = win::formatV(format, args);
  va_end(args);
  echo(text);
  return RTNORM;
}

int32_t sds_prompt(const char16_t* text) {
  echo(text ? text : u"");
  return RTNORM;
}

int32_t sds_initget(int32_t flags, const char16_t* keywords) {
  input().flags = flags;
  input().keywords = parseKeywords(keywords);
  return RTNORM;
}

int32_t sds_getpoint(const sds_point base, const char16_t* prompt, sds_point result) {
  if (!result) return RTERROR;
  return getPointLike(prompt, result);
}

int32_t sds_getcorner(const sds_point base, const char16_t* prompt, sds_point result) {
  if (!result || !base) return RTERROR;
  return getPointLike(prompt, result);
}

namespace {

int16_t shortVariable(const char16_t* name) {
  sds_resbuf rb{};
  return sds_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

double realVariable(const char16_t* name) {
  sds_resbuf rb{};
  return sds_getvar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}

// An angle as sds_getangle answers it, relative to ANGBASE: typed in the units of AUNITS (2 grads,
// 3 radians, any other degrees) and turned clockwise with ANGDIR 1.
double typedAngle(double typed) {
  const int16_t units = shortVariable(u"AUNITS");
  double a = units == 3 ? typed : units == 2 ? typed * M_PI / 200.0 : typed * M_PI / 180.0;
  if (shortVariable(u"ANGDIR") == 1) a = -a;
  return a;
}

// A direction pointed from the X axis, relative to ANGBASE in the sense of ANGDIR, into [0, 2 pi).
double pointedAngle(double fromXAxis) {
  double a = fromXAxis - realVariable(u"ANGBASE");
  if (shortVariable(u"ANGDIR") == 1) a = -a;
  a = std::fmod(a, 2 * M_PI);
  if (a < 0) a += 2 * M_PI;
  return a;
}

}  // namespace

static int32_t getDistOrAngle(const sds_point base, const char16_t* prompt, sds_real* result, bool angle,
                              bool settings = false) {
  if (!result) return RTERROR;
  double value = 0;
  OdGePoint3d from = base ? toPoint(base) : OdGePoint3d();
  bool needSecond = false;
  Other o = ask(
      prompt,
      [&](const std::u16string& a) {
        double v;
        if (parseReal(a, v)) {
          if (angle) v = settings ? typedAngle(v) : v * M_PI / 180.0;
          if (!checkNumber(v)) return false;
          value = v;
          return true;
        }
        OdGePoint3d p;
        if (!parsePoint(a, lastPoint(), p)) return false;
        monitorPoint(p, false);
        // A picked point is the last point, as a point prompt's is.
        lastPoint() = p;
        if (!base) {
          from = p;
          needSecond = true;
          return true;
        }
        OdGeVector3d d = p - from;
        value = angle ? std::atan2(d.y, d.x) : ((input().flags & RSG_2D) ? std::hypot(d.x, d.y) : d.length());
        if (angle && value < 0) value += 2 * M_PI;
        if (angle && settings) value = pointedAngle(value);
        return checkNumber(value);
      },
      angle ? u"Requires valid numeric angle or second point." : u"Requires numeric distance or second point.");
  if (o == Other::Value && needSecond) {
    OdGePoint3d p;
    std::u16string answer;
    for (;;) {
      if (!readAnswer(u"Specify second point: ", answer)) {
        resetInputState();
        return RTCAN;
      }
      if (parsePoint(answer, from, p)) break;
      ovPrintf(u"Invalid point.\n");
    }
    monitorPoint(p, false);
    lastPoint() = p;
    OdGeVector3d d = p - from;
    value = angle ? std::atan2(d.y, d.x) : d.length();
    if (angle && value < 0) value += 2 * M_PI;
    if (angle && settings) value = pointedAngle(value);
  }
  int32_t rc = status(o);
  if (rc == RTNORM) *result = value;
  resetInputState();
  return rc;
}

int32_t sds_getdist(const sds_point base, const char16_t* prompt, sds_real* result) {
  return getDistOrAngle(base, prompt, result, false);
}

int32_t sds_getangle(const sds_point base, const char16_t* prompt, sds_real* result) {
  return getDistOrAngle(base, prompt, result, true, true);
}

int32_t sds_getorient(const sds_point base, const char16_t* prompt, sds_real* result) {
  return getDistOrAngle(base, prompt, result, true);
}

int32_t sds_getreal(const char16_t* prompt, sds_real* result) {
  if (!result) return RTERROR;
  double v = 0;
  Other o = ask(prompt, [&](const std::u16string& a) { return parseReal(a, v) && checkNumber(v); },
                u"Requires numeric value.");
  if (o == Other::Value) *result = v;
  resetInputState();
  return status(o);
}

int32_t sds_getint(const char16_t* prompt, int32_t* result) {
  if (!result) return RTERROR;
  double v = 0;
  Other o = ask(
      prompt,
      [&](const std::u16string& a) {
        if (!parseReal(a, v) || v != std::floor(v) || v < -32768 || v > 32767) return false;
        return checkNumber(v);
      },
      u"Requires an integer value.");
  if (o == Other::Value) *result = int32_t(v);
  resetInputState();
  return status(o);
}

int32_t sds_getstring(int32_t cronly, const char16_t* prompt, char16_t* result, int32_t capacity) {
  if (!result) return RTERROR;
  if (capacity <= 0) capacity = 512;
  std::u16string answer;
  resetInputState();
  if (!readAnswer(prompt ? prompt : u"", answer)) return RTCAN;
  if (!cronly) {
    size_t blank = answer.find(u' ');
    if (blank != std::u16string::npos) answer.resize(blank);
  }
  bool cut = answer.size() >= size_t(capacity);
  if (cut) answer.resize(size_t(capacity) - 1);
  std::memcpy(result, answer.c_str(), (answer.size() + 1) * sizeof(char16_t));
  return cut ? RTINPUTTRUNCATED : RTNORM;
}

int32_t sds_getkword(const char16_t* prompt, char16_t* result, int32_t capacity) {
  if (!result) return RTERROR;
  if (capacity <= 0) capacity = 512;
  std::u16string kw;
  Other o = ask(
      prompt,
      [&](const std::u16string& a) {
        kw = matchKeyword(a);
        return !kw.empty();
      },
      u"Invalid option keyword.");
  if (o == Other::Keyword) {  // arbitrary input allowed (RSG_OTHER)
    kw = input().input;
    o = Other::Value;
  }
  int32_t rc = status(o);
  if (rc == RTNORM) {
    // sds_getinput reads the keyword back afterwards.
    input().input = kw;
    if (kw.size() >= size_t(capacity)) kw.resize(size_t(capacity) - 1);
    std::memcpy(result, kw.c_str(), (kw.size() + 1) * sizeof(char16_t));
  } else if (rc == RTNONE) {
    result[0] = 0;
  }
  resetInputState();
  return rc;
}

int32_t sds_getinput(char16_t* result, int32_t capacity) {
  if (!result) return RTERROR;
  if (capacity <= 0) capacity = 512;
  std::u16string s = input().input;
  if (s.size() >= size_t(capacity)) s.resize(size_t(capacity) - 1);
  std::memcpy(result, s.c_str(), (s.size() + 1) * sizeof(char16_t));
  return RTNORM;
}

int32_t sds_alert(const char16_t* text) {
  ovPrintf(u"%s\n", text ? text : u"");
  MessageBoxW(nullptr, text ? text : u"", u"Orva", 0);
  return RTNORM;
}

int32_t sds_getmainhwnd(void** handle) {
  static int mainWindow;
  if (!handle) return RTERROR;
  *handle = ovhost::hostWindows().main ? ovhost::hostWindows().main : &mainWindow;
  return RTNORM;
}

void* sds_getviewhwnd() {
  static int viewWindow;
  // No drawing, no view.
  if (!ovhost::host().current) return nullptr;
  return ovhost::hostWindows().view ? ovhost::hostWindows().view : &viewWindow;
}

// ---- commands
static std::u16string number(double v) {
  std::u16string s = win::format(u"%.16g", v);
  return s;
}

static std::vector<std::u16string> linesOf(const sds_resbuf* rb) {
  std::vector<std::u16string> lines;
  for (; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case RTSTR: lines.push_back(rb->resval.rstring ? rb->resval.rstring : u""); break;
      case RTREAL: case RTANG: case RTORINT: lines.push_back(number(rb->resval.rreal)); break;
      case RTSHORT: lines.push_back(number(rb->resval.rint)); break;
      case RTLONG: lines.push_back(number(rb->resval.rlong)); break;
      case RTPOINT: lines.push_back(number(rb->resval.rpoint[0]) + u"," + number(rb->resval.rpoint[1])); break;
      case RT3DPOINT:
        lines.push_back(number(rb->resval.rpoint[0]) + u"," + number(rb->resval.rpoint[1]) + u"," +
                        number(rb->resval.rpoint[2]));
        break;
      case RTENAME: {
        OdDbObjectId id = idFromName(rb->resval.rlname);
        lines.push_back(id.isNull() ? u"" : u"#" + std::u16string(id.getHandle().ascii().c_str()));
        break;
      }
      default: break;
    }
  }
  return lines;
}

int32_t sds_cmd(const sds_resbuf* args) {
  if (!args) return RTERROR;
  auto lines = linesOf(args);
  int32_t rc = RTNORM;
  if (runBuiltinNow(lines, rc)) return rc;
  auto& pending = host().pendingLines;
  pending.insert(pending.end(), lines.begin(), lines.end());
  return RTNORM;
}

int32_t sds_command(int32_t type, ...) {
  va_list args;
  va_start(args, type);
  sds_resbuf* list = rbFromArgs(type, args);
  va_end(args);
  if (!list) return RTNORM;  // an empty call cancels nothing here
  int32_t rc = sds_cmd(list);
  sds_relrb(list);
  return rc;
}

sds_resbuf* sds_arxloaded() {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker) return nullptr;
  sds_resbuf* head = nullptr;
  sds_resbuf** tail = &head;
  for (OdUInt32 i = 0; i < linker->getModuleCount(); ++i) {
    OdRxModulePtr module = linker->getModuleAt(i);
    if (module.isNull()) continue;
    std::u16string name = module->moduleName().c_str();
    const size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos) name = name.substr(slash + 1);
    sds_resbuf* rb = sds_newrb(RTSTR);
    rbSetText(rb, name.c_str());
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

int32_t sds_sendmessage(const char16_t* text) {
  if (!text) return RTERROR;
  std::u16string t = text;
  size_t pos = 0;
  auto& pending = host().pendingLines;
  for (;;) {
    size_t nl = t.find(u'\n', pos);
    if (nl == std::u16string::npos) {
      if (pos < t.size()) pending.push_back(t.substr(pos));
      break;
    }
    pending.push_back(t.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return RTNORM;
}

// ---- system variables
int32_t sds_getvar(const char16_t* name, sds_resbuf* result) {
  if (!name || !result) return RTERROR;
  auto it = sysvars().find(win::toUpper(name));
  if (it == sysvars().end()) return RTERROR;
  result->restype = rbType(it->second.type);
  result->resval = sds_u_val{};
  it->second.get(result);
  return RTNORM;
}

int32_t sds_setvar(const char16_t* name, const sds_resbuf* value) {
  if (!name || !value) return RTERROR;
  std::u16string upper = win::toUpper(name);
  auto it = sysvars().find(upper);
  if (it == sysvars().end() || it->second.readOnly || !it->second.set) return RTERROR;
  // No variable holds an infinite or NaN number: refused before anyone is told.
  const bool point = value->restype == RTPOINT || value->restype == RT3DPOINT;
  if ((value->restype == RTREAL && !std::isfinite(value->resval.rreal)) ||
      (point && !(std::isfinite(value->resval.rpoint[0]) && std::isfinite(value->resval.rpoint[1]) &&
                  (value->restype == RTPOINT || std::isfinite(value->resval.rpoint[2])))))
    return RTERROR;
  forEachEditorReactor([&](OvEditorReactor* r) { r->sysVarWillChange(upper.c_str()); });
  tellRegistryVariable(upper, false);
  tellDisplayVariable(upper, false);
  bool ok = false;
  try {
    ok = it->second.set(value);
  } catch (const OdError&) {
    ok = false;
  }
  // A reactor refuses the new value by raising an error (having set the variable back): the caller gets
  // RTERROR and the refusal's text on the command line, and the reactors after it are still told.
  bool refused = false;
  forEachEditorReactor([&](OvEditorReactor* r) {
    try {
      r->sysVarChanged(upper.c_str(), ok);
    } catch (const OdError& e) {
      if (!refused) ovPrintf(u"%s\n", e.description().c_str());
      refused = true;
    }
  });
  tellDisplayVariable(upper, true);
  tellRegistryVariable(upper, true);
  return ok && !refused ? RTNORM : RTERROR;
}

// The environment lives in the profile's "General" key; the process environment answers the rest.
static std::u16string envKey() {
  return hostUserKey() + u"\\Profiles\\" + host().profileName + u"\\General";
}

int32_t sds_getenv(const char16_t* name, char16_t* result, int32_t capacity) {
  if (!name || !*name || !result) return RTERROR;
  if (capacity <= 0) capacity = 512;
  std::u16string value;
  bool found = false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, envKey().c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char16_t buffer[4096] = {};
    DWORD size = sizeof(buffer) - sizeof(char16_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      value = buffer;
      found = true;
    }
    RegCloseKey(key);
  }
  if (!found) {
    const char* env = std::getenv(win::utf16ToUtf8(name).c_str());
    if (!env) return RTERROR;
    value = win::utf8ToUtf16(env);
  }
  if (value.size() >= size_t(capacity)) value.resize(size_t(capacity) - 1);
  std::memcpy(result, value.c_str(), (value.size() + 1) * sizeof(char16_t));
  return RTNORM;
}

int32_t sds_setenv(const char16_t* name, const char16_t* value) {
  if (!name || !*name || !value) return RTERROR;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, envKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return RTERROR;
  LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           DWORD((win::length(value) + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? RTNORM : RTERROR;
}

// Symbols of the (absent) interpreter: kept by name so a plug-in reads back what was put.
static std::map<std::u16string, std::vector<std::pair<int16_t, std::u16string>>>& symbols() {
  static std::map<std::u16string, std::vector<std::pair<int16_t, std::u16string>>> s;
  return s;
}

int32_t sds_getsym(const char16_t* name, sds_resbuf** value) {
  if (!name || !value) return RTERROR;
  *value = nullptr;
  auto it = symbols().find(win::toUpper(name));
  if (it == symbols().end()) return RTNORM;  // an unset symbol is nil
  sds_resbuf** tail = value;
  for (auto& [type, text] : it->second) {
    sds_resbuf* rb = sds_newrb(type);
    if (type == RTSTR) rbSetText(rb, text);
    else if (type == RTREAL) parseReal(text, rb->resval.rreal);
    else if (type == RTSHORT) { double v = 0; parseReal(text, v); rb->resval.rint = int16_t(v); }
    *tail = rb;
    tail = &rb->rbnext;
  }
  return RTNORM;
}

int32_t sds_putsym(const char16_t* name, const sds_resbuf* value) {
  if (!name) return RTERROR;
  std::vector<std::pair<int16_t, std::u16string>> v;
  for (; value; value = value->rbnext) {
    if (value->restype == RTSTR) v.emplace_back(RTSTR, value->resval.rstring ? value->resval.rstring : u"");
    else if (value->restype == RTREAL) v.emplace_back(RTREAL, number(value->resval.rreal));
    else if (value->restype == RTSHORT) v.emplace_back(RTSHORT, number(value->resval.rint));
    else if (value->restype == RTT || value->restype == RTNIL) v.emplace_back(value->restype, u"");
    else return RTERROR;
  }
  symbols()[win::toUpper(name)] = v;
  return RTNORM;
}

int32_t sds_findfile(const char16_t* name, char16_t* result, int32_t capacity) {
  if (!name || !*name || !result) return RTERROR;
  if (capacity <= 0) capacity = 260;
  std::u16string n = name;
  std::vector<std::u16string> candidates{n};
  bool bare = n.find_first_of(u"\\/:") == std::u16string::npos;
  if (bare) {
    if (auto f = docFolder(); !f.empty()) candidates.push_back(f + n);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(win::utf8ToUtf16(exe.parent_path().string()) + u"/" + n);
  }
  for (auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(win::hostPath(c), ec)) {
      if (c.size() >= size_t(capacity)) return RTERROR;
      std::memcpy(result, c.c_str(), (c.size() + 1) * sizeof(char16_t));
      return RTNORM;
    }
  }
  return RTERROR;
}

// Linetype files are looked for as named, then by their name in the drawing's folder, the host's own
// folder (beside the host program) and the program's folder; a name matches without regard to case.
int32_t ovdbLoadLineTypeFile(const char16_t* linetypeName, const char16_t* fileName, OdDbDatabase* database) {
  OdDbDatabase* db = database ? database : oddbHostAppServices()->workingDatabase();
  if (!db || !linetypeName || !*linetypeName || !fileName || !*fileName) return eInvalidInput;
  std::u16string n = fileName;
  std::vector<std::u16string> candidates{n};
  if (n.find_first_of(u"\\/:") == std::u16string::npos) {
    if (auto f = docFolder(); !f.empty()) candidates.push_back(f + n);
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ovdbLoadLineTypeFile), &info) && info.dli_fname)
      candidates.push_back(win::utf8ToUtf16(std::filesystem::path(info.dli_fname).parent_path().string()) + u"/" + n);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(win::utf8ToUtf16(exe.parent_path().string()) + u"/" + n);
  }
  for (auto& c : candidates) {
    const std::string path = win::hostPath(c);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    try {
      return db->loadLineTypeFile(OdString(linetypeName), OdString(win::utf8ToUtf16(path).c_str()));
    } catch (const OdError& e) {
      return e.code();
    }
  }
  return eCantOpenFile;
}

// ---- geometry helpers
int32_t sds_polar(const sds_point base, sds_real angle, sds_real distance, sds_point result) {
  if (!base || !result) return RTERROR;
  result[0] = base[0] + distance * std::cos(angle);
  result[1] = base[1] + distance * std::sin(angle);
  result[2] = base[2];
  return RTNORM;
}

sds_real sds_angle(const sds_point from, const sds_point to) {
  if (!from || !to) return 0.0;
  double a = std::atan2(to[1] - from[1], to[0] - from[0]);
  return a < 0 ? a + 2 * M_PI : a;
}

sds_real sds_distance(const sds_point from, const sds_point to) {
  if (!from || !to) return 0.0;
  return std::sqrt((to[0] - from[0]) * (to[0] - from[0]) + (to[1] - from[1]) * (to[1] - from[1]) +
                   (to[2] - from[2]) * (to[2] - from[2]));
}

// A coordinate system of sds_trans as the matrix from it to world; false when not understood.
static bool systemToWorld(const sds_resbuf* rb, OdGeMatrix3d& m) {
  if (!rb) return false;
  m.setToIdentity();
  if (rb->restype == RTSHORT || rb->restype == RTLONG) {
    int code = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
    if (code == 1) ovedGetCurrentUCS(m);
    return code >= 0 && code <= 3;
  }
  OdGeVector3d normal;
  if (rb->restype == RT3DPOINT) {
    normal.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  } else if (rb->restype == RTENAME) {
    if (idFromName(rb->resval.rlname).isNull()) return false;
    normal = OdGeVector3d::kZAxis;  // entities are treated as lying in the world plane
  } else {
    return false;
  }
  if (normal.length() <= 1e-12) return false;
  m = OdGeMatrix3d::planeToWorld(normal.normal());
  return true;
}

int32_t sds_trans(const sds_point point, const sds_resbuf* from, const sds_resbuf* to, int32_t disp,
                  sds_point result) {
  if (!point || !result) return RTERROR;
  OdGeMatrix3d a, b;
  if (!systemToWorld(from, a) || !systemToWorld(to, b)) return RTERROR;
  OdGeMatrix3d m = b.inverse() * a;
  if (disp) {
    OdGeVector3d v(point[0], point[1], point[2]);
    v.transformBy(m);
    result[0] = v.x; result[1] = v.y; result[2] = v.z;
  } else {
    OdGePoint3d p = toPoint(point).transformBy(m);
    fromPoint(p, result);
  }
  return RTNORM;
}

}  // extern "C"
