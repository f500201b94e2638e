// The host's module base class and its LISP interface: the functions modules define, the calls a script
// makes of them, and the layer table changes the host is told of.
#include <dlfcn.h>

#include <cstdlib>
#include <map>

#include "HostImpl.h"
#include "OvRxModule.h"
#include "ResbufKind.h"
#include "win/file.h"
#include "win/text.h"

// Keeps one table of LISP functions, filled by modules through sds_defun and by
// defineSdsLispFunction for SDS applications, and runs script lines against it. evaluateLisp
// parses a line into a chain of result buffers, looks the function up by upper-case name and
// publishes code and arguments in the shared LispState before calling the owner. The called code
// takes no parameters: it fetches them with sds_getfuncode and sds_getargs and leaves its result
// with sds_retstr or sds_retvoid, which evaluateLisp prints afterwards. Only one call can run at a
// time.
OvRxModule::OvRxModule() = default;
OvRxModule::~OvRxModule() = default;
int32_t OvRxModule::hostNotification(int32_t, void*) { return 0; }
int32_t OvRxModule::hostNotification2(int32_t, void*) { return 0; }

namespace ovhost {
namespace {

struct LispFunction {
  std::u16string name;    // as defined
  std::u16string module;  // file of the module that defined it
  int32_t funcode = 0;
  bool sdsApplication = false;  // an SDS application's (sds_apps.cpp), called through sds_link
};

struct LispState {
  std::map<std::u16string, LispFunction> functions;  // by upper-case name
  // The call running now.
  bool calling = false;
  // This and args hold for the running call only; the getters refuse them while calling is false.
  int32_t funcode = 0;
  // Borrowed: evaluateLisp owns the chain and releases it when the call ends.
  sds_resbuf* args = nullptr;
  bool hasText = false;
  std::u16string text;
  int32_t layerTableChanges = 0;
};

// Built at first use, so a function can be defined before this file's other statics would be
// ready.
LispState& lisp() {
  static LispState state;
  return state;
}

// The file of the module whose code lies at the address.
std::u16string moduleAt(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  return win::utf8ToUtf16(info.dli_fname);
}

// Looked up by file at each call instead of keeping a pointer in the table, so a module no longer
// loaded gives null. The pointer returned holds no reference of its own.
OvRxModule* loadedHostModule(const std::u16string& file) {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  for (OdUInt32 i = 0; linker && i < linker->getModuleCount(); ++i) {
    OdRxModulePtr module = linker->getModuleAt(i);
    auto* host = dynamic_cast<OvRxModule*>(module.get());
    if (host && win::sameFile(std::u16string(host->moduleName().c_str()), file)) return host;
  }
  return nullptr;
}

// One token of a LISP line: a parenthesis, a text in double quotes, or an atom.
bool nextToken(const std::u16string& line, size_t& pos, std::u16string& token, bool& quoted) {
  while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t')) ++pos;
  // False means the end of the line here and an unclosed text below; callers treat both as a list
  // that never closed.
  if (pos >= line.size()) return false;
  quoted = false;
  token.clear();
  const char16_t c = line[pos];
  if (c == u'(' || c == u')') {
    token = c;
    ++pos;
    return true;
  }
  if (c == u'"') {
    quoted = true;
    // A backslash takes the next character literally, so "a\"b" yields a"b and the inner quote
    // does not end the text.
    for (++pos; pos < line.size() && line[pos] != u'"'; ++pos) {
      if (line[pos] == u'\\' && pos + 1 < line.size()) ++pos;
      token += line[pos];
    }
    if (pos >= line.size()) return false;  // an unclosed text
    ++pos;
    return true;
  }
  // An atom also ends at a parenthesis or quote without a space: ab"c" is two tokens.
  while (pos < line.size() && line[pos] != u' ' && line[pos] != u'\t' && line[pos] != u'(' && line[pos] != u')' &&
         line[pos] != u'"')
    token += line[pos++];
  return true;
}

// An argument as LISP hands it over: integers as RTSHORT (RTLONG beyond 16 bits), reals, texts, T and nil.
sds_resbuf* argumentOf(const std::u16string& token, bool quoted) {
  sds_resbuf* rb = nullptr;
  // Quoted tokens are settled first, so "12" and "nil" in quotes stay texts.
  if (quoted) {
    rb = sds_newrb(RTSTR);
    rbSetText(rb, token);
    return rb;
  }
  const std::u16string upper = win::toUpper(token);
  if (upper == u"NIL") return sds_newrb(RTNIL);
  if (upper == u"T") return sds_newrb(RTT);
  const char16_t* end = nullptr;
  // The number must use up the whole token. 12 becomes RTSHORT and 40000, above 32767, RTLONG; 1.5
  // stops at the point and falls through to the real below.
  const int64_t integer = win::parseInt64(token.c_str(), &end, 10);
  if (end && end != token.c_str() && *end == 0) {
    if (integer >= INT16_MIN && integer <= INT16_MAX) {
      rb = sds_newrb(RTSHORT);
      rb->resval.rint = static_cast<int16_t>(integer);
    } else {
      rb = sds_newrb(RTLONG);
      rb->resval.rlong = static_cast<int32_t>(integer);
    }
    return rb;
  }
  const double real = win::parseDouble(token.c_str(), &end);
  if (end && end != token.c_str() && *end == 0) {
    rb = sds_newrb(RTREAL);
    rb->resval.rreal = real;
    return rb;
  }
  rb = sds_newrb(RTSTR);  // a symbol: its name
  rbSetText(rb, token);
  return rb;
}

// Reverses the unescaping in nextToken: a"b is printed as "a\"b".
std::u16string quotedText(const std::u16string& text) {
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') out += u'\\';
    out += c;
  }
  return out + u"\"";
}

// The text goes through %s, so a percent sign in a script line is not read as a format.
void print(const std::u16string& text) { ovPrintf(u"%s", text.c_str()); }

// The rest of a point list after its "(": two or three numbers and ")"; null for anything else.
sds_resbuf* pointArgument(const std::u16string& line, size_t& pos) {
  // Starts at zero so that (1 2) gives an RTPOINT of 1, 2, 0.
  double c[3] = {0, 0, 0};
  int n = 0;
  std::u16string token;
  bool quoted = false;
  while (nextToken(line, pos, token, quoted)) {
    if (!quoted && token == u")") {
      if (n < 2) return nullptr;
      sds_resbuf* rb = sds_newrb(n == 3 ? RT3DPOINT : RTPOINT);
      for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = c[i];
      return rb;
    }
    const char16_t* end = nullptr;
    // A quoted token or a fourth number skips the parse and is refused on the next line, which
    // also keeps n within the array.
    const double value = quoted || n == 3 ? 0.0 : win::parseDouble(token.c_str(), &end);
    if (quoted || n == 3 || !end || end == token.c_str() || *end != 0) return nullptr;
    c[n++] = value;
  }
  return nullptr;
}

}  // namespace

// Shares the table with sds_defun: the last definition of a name wins, whichever kind it is.
void defineSdsLispFunction(const std::u16string& name, const std::u16string& module, int32_t funcode) {
  if (name.empty()) return;
  lisp().functions[win::toUpper(name)] = LispFunction{name, module, funcode, true};
}

bool lispFunctionDefined(const std::u16string& name, int32_t* funcode) {
  auto it = lisp().functions.find(win::toUpper(name));
  if (it == lisp().functions.end()) return false;
  if (funcode) *funcode = it->second.funcode;
  return true;
}

bool evaluateLisp(const std::u16string& line) {
  size_t pos = 0;
  std::u16string token;
  bool quoted = false;
  if (!nextToken(line, pos, token, quoted) || quoted || token != u"(" || !nextToken(line, pos, token, quoted) ||
      quoted || token == u"(" || token == u")") {
    print(u"; error: malformed list: " + line + u"\n");
    return false;
  }
  const std::u16string name = token;
  // Counts as success whatever follows the name, and before any lookup.
  if (win::compareNoCase(name, u"load") == 0) {
    print(u"LISP not evaluated (the host has no interpreter): " + line + u"\n");
    return true;
  }
  sds_resbuf* args = nullptr;
  // Points at the link to fill next, which keeps the arguments in the order written.
  sds_resbuf** tail = &args;
  bool closed = false;
  while (nextToken(line, pos, token, quoted)) {
    if (!quoted && token == u")") {
      closed = true;
      break;
    }
    if (!quoted && token == u"(") {
      // A point "(x y)" or "(x y z)"; other nested lists are not taken.
      *tail = pointArgument(line, pos);
      // The chain still ends in null here; closed stays false, so the line is reported as
      // malformed.
      if (!*tail) break;
      tail = &(*tail)->rbnext;
      continue;
    }
    if (!quoted && token.size() > 1 && token[0] == u'#') {
      // A pick "#h": the entity of that handle.
      sds_name entity = {0, 0};
      // The handle is what follows the sign: #2F looks up 2F.
      if (sds_handent(token.c_str() + 1, entity) != RTNORM) {
        sds_relrb(args);
        host().lastFailure = u"no entity " + token;
        print(u"; error: " + host().lastFailure + u"\n");
        return false;
      }
      *tail = sds_newrb(RTENAME);
      (*tail)->resval.rlname[0] = entity[0];
      (*tail)->resval.rlname[1] = entity[1];
      tail = &(*tail)->rbnext;
      continue;
    }
    *tail = argumentOf(token, quoted);
    if (*tail) tail = &(*tail)->rbnext;
  }
  auto fail = [&](const std::u16string& why) {
    sds_relrb(args);
    host().lastFailure = why;
    print(u"; error: " + why + u"\n");
    return false;
  };
  if (!closed) return fail(u"malformed list: " + line);
  auto it = lisp().functions.find(win::toUpper(name));
  if (it == lisp().functions.end()) return fail(u"no function definition: " + win::toUpper(name));
  OvRxModule* module = it->second.sdsApplication ? nullptr : loadedHostModule(it->second.module);
  if (!it->second.sdsApplication && (!module || !module->m_requestCallback))
    return fail(u"no module answers " + win::toUpper(name));

  LispState& state = lisp();
  // Refused before the state is touched, so the outer call keeps its code and arguments; only the
  // new chain is released.
  if (state.calling) return fail(u"a LISP call is running already");
  state.calling = true;
  state.funcode = it->second.funcode;
  state.args = args;
  // Drops the previous call's text, which would otherwise be printed for a function that returns
  // none.
  state.hasText = false;
  state.text.clear();
  int32_t answer = RSERR;
  if (it->second.sdsApplication) {
    // Copied because the called code may redefine or remove its own table entry.
    const std::u16string application = it->second.module;
    answer = callSdsApplication(application);
    if (answer < 0) {
      // Reset before fail, which releases the chain that state.args points to.
      state.calling = false;
      state.args = nullptr;
      return fail(u"no application answers " + win::toUpper(name));
    }
  } else {
    // An exception becomes an ordinary failure; if it escaped, calling would stay set and later
    // calls would be refused.
    try {
      answer = reinterpret_cast<OvRxModule::RequestCallback>(module->m_requestCallback)();
    } catch (...) {
      answer = RSERR;
    }
  }
  state.calling = false;
  state.args = nullptr;
  sds_relrb(args);
  // The fail below releases args too, so it must not see the freed chain.
  args = nullptr;
  if (answer != RSRSLT) return fail(win::toUpper(name) + u" failed");
  if (state.hasText) print(quotedText(state.text) + u"\n");
  return true;
}

// Answers -1 when no host module has that name, otherwise the module's own answer. Slot 1 picks
// the first handler, any other value the second.
int32_t sendModuleNotification(const std::u16string& moduleName, int slot, int32_t message, void* argument) {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  OdRxModulePtr module = linker ? linker->getModule(OdString(moduleName)) : OdRxModulePtr();
  auto* host = dynamic_cast<OvRxModule*>(module.get());
  if (!host) return -1;
  return slot == 1 ? host->hostNotification(message, argument) : host->hostNotification2(message, argument);
}

int32_t layerTableChangesApplied() { return lisp().layerTableChanges; }

void resetLisp() {
  lisp().functions.clear();
  lisp().layerTableChanges = 0;
}

}  // namespace ovhost

extern "C" {

int32_t sds_defun(const char16_t* name, int32_t funcode) {
  if (!name || !*name) return RTERROR;
  // The return address identifies the calling module, so it must be taken in this exported
  // function; inside a helper it would point back into the host.
  ovhost::LispFunction f{name, ovhost::moduleAt(__builtin_return_address(0)), funcode};
  ovhost::lisp().functions[win::toUpper(name)] = f;
  return RTNORM;
}

// Removes by name alone, ignoring the function code; RTERROR when nothing was defined under it.
int32_t sds_undef(const char16_t* name, int32_t) {
  if (!name) return RTERROR;
  return ovhost::lisp().functions.erase(win::toUpper(name)) ? RTNORM : RTERROR;
}

int32_t sds_getfuncode() { return ovhost::lisp().calling ? ovhost::lisp().funcode : RTERROR; }

// Hands out the chain itself, valid only until the called function returns.
sds_resbuf* sds_getargs() { return ovhost::lisp().calling ? ovhost::lisp().args : nullptr; }

// Null counts as an empty text and still prints as "", unlike sds_retvoid.
int32_t sds_retstr(const char16_t* text) {
  ovhost::lisp().hasText = true;
  ovhost::lisp().text = text ? text : u"";
  return RTNORM;
}

// Also withdraws a text set earlier in the same call.
int32_t sds_retvoid() {
  ovhost::lisp().hasText = false;
  ovhost::lisp().text.clear();
  return RTNORM;
}

// Only counts the request, for layerTableChangesApplied to report.
void applyCurDwgLayerTableChanges() { ++ovhost::lisp().layerTableChanges; }

}  // extern "C"
