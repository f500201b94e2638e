// Helpers shared by the solid and mesh command modules.
#include "SolidCommon.h"

#include "CommandModuleFrame.h"
#include "OvLangResources.h"
#include "ui/afx.h"
#include "win/msgbox.h"

#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "win/text.h"
#include "sds.h"

namespace {
// The test comes before the assignment, so when it throws, localName still holds its old text.
void assignNonEmpty(OdString& localName, const OdString& text) {
  if (text.isEmpty()) throw OdError(eInvalidInput);
  localName = text;
}

// On failure value is left as it was, which lets a caller keep its earlier reading.
bool readOrthoMode(IOrvaSysvarManager* vars, int32_t& value) {
  sds_resbuf rb{};
  if (vars->getVar(u"ORTHOMODE", &rb) != RTNORM) return false;
  // The host may answer with a long or a short; restype tells which member of the union was
  // filled, and the other must not be read.
  value = rb.restype == RTLONG ? rb.resval.rlong : rb.resval.rint;
  return true;
}

// Written as a short, so the value is cut to 16 bits; the 0 and 1 used here fit.
void writeOrthoMode(IOrvaSysvarManager* vars, int32_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<int16_t>(value);
  vars->setVar(u"ORTHOMODE", &rb);
}

// Null when either the interfaces or their manager is absent, so callers need just one test.
IOrvaSysvarManager* sysvars() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  return interfaces ? interfaces->getSysvarManagerInterface() : nullptr;
}
}  // namespace

void AssignNonEmptyName2(OdString& localName, const OdString& text) { assignNonEmpty(localName, text); }
void AssignNonEmptyName3(OdString& localName, const OdString& text) { assignNonEmpty(localName, text); }

bool isKindOf(const OdRxObject* object, const OdRxClass* cls) {
  if (!object || !cls) return false;
  OdRxObject* answer = object->queryX(cls);
  if (!answer) return false;
  // queryX hands back a counted reference; without this release each successful test would leak
  // one.
  answer->release();
  return true;
}

OdDb3dSolidPtr castToSolid(const OdRxObject* object) {
  if (!object) return OdDb3dSolidPtr();
  OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
  if (solid.isNull()) throw OdError_NotThatKindOfClass(object->isA(), OdDb3dSolid::desc());
  return solid;
}

// The current value goes into saved even when it is 0, so that restore has something to compare
// with.
void OrthoModeSaver::suspend() {
  IOrvaSysvarManager* vars = sysvars();
  if (!vars || !readOrthoMode(vars, saved)) return;
  if (saved == 1) writeOrthoMode(vars, 0);
}

// Call it after suspend: a fresh saver holds 0, and restoring from that would switch an ORTHOMODE
// of 1 off.
void OrthoModeSaver::restore() {
  IOrvaSysvarManager* vars = sysvars();
  int32_t current = 0;
  if (!vars || !readOrthoMode(vars, current)) return;
  if (current != saved) writeOrthoMode(vars, saved);
}

std::u16string keywordAnswer() {
  OvString keyword;
  ovGetKeyword(keyword);
  std::u16string word = win::toUpper(std::u16string(keyword.c_str()));
  // One underscore at most is dropped: "_Last" becomes "LAST". The empty test guards the look at
  // the first character.
  if (!word.empty() && word[0] == u'_') word.erase(0, 1);
  return word;
}

OdResBufPtr makeEntityTypeFilter(const OdString& types) {
  OdResBufPtr filter = OdResBuf::newRb(0);
  filter->setString(types);
  return filter;
}

// ---- the module frame

bool acceptCommandModuleResources(HINSTANCE resources, const OdChar* missingText) {
  if (resources) {
    AfxSetResourceHandle(resources);
    return true;
  }
  MessageBoxW(nullptr, missingText, AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
  return false;
}

OdDbCommandContextPtr startCommandRun(OdEdCommandContext* context, bool needsResources, HINSTANCE resources) {
  // This test runs before the cast, so a missing library is reported even when the context is also
  // of the wrong kind.
  if (needsResources && !resources) throw OdError(static_cast<OdResult>(48));
  OdDbCommandContextPtr dbContext = OdDbCommandContext::cast(context);
  if (dbContext.isNull())
    throw OdError_NotThatKindOfClass(context ? context->isA() : nullptr, OdDbCommandContext::desc());
  return dbContext;
}

void removeCommandGroup(const OdChar* group, HINSTANCE& handle) {
  // A failure to remove the group is swallowed, so the handle below is cleared either way.
  try {
    odedRegCmds()->removeGroup(group);
  } catch (...) {
  }
  handle = nullptr;
}
