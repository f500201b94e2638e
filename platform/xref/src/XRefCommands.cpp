// XREF, EXTERNALREFERENCES and -XREF.
#include <string>

#include "DbDatabase.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvXRef.h"
#include "XRefManagerDialog.h"
#include "XRefModule.h"
#include "XRefOperation.h"
#include "sds.h"
#include "ui/afx.h"
#include "win/text.h"

namespace {

// MOUSEOVERHIGHLIGHT is off for the length of a run and has its old value afterwards, on every way out.
class HighlightOff {
public:
  explicit HighlightOff(IOrvaSysvarManager* sysvars) : m_sysvars(sysvars) {
    if (m_sysvars && m_sysvars->getInt(u"MOUSEOVERHIGHLIGHT", m_value) == kXrNormal) {
      m_read = true;
      set(0);
    }
  }
  ~HighlightOff() {
    if (m_read) set(m_value);
  }

private:
  void set(int32_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<int16_t>(value);
    m_sysvars->setVar(u"MOUSEOVERHIGHLIGHT", &rb);
  }
  IOrvaSysvarManager* m_sysvars;
  int32_t m_value = 0;
  bool m_read = false;
};

// Keeps the keyword list for one prompt and clears it on every way out.
struct KeywordsFor {
  explicit KeywordsFor(IOrvaIOManager* io) : io(io) {}
  ~KeywordsFor() { io->initGet(0, u""); }
  IOrvaIOManager* io;
};

void runMinusXref(OdEdCommandContext* context) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  if (!xrefDatabaseOf(context)) {
    if (io) io->messageById(33838, -1);
    return;
  }
  XRefOperation operation;
  HighlightOff highlight(getSysvarManagerInterface(context));

  OdRxObjectPtr data = context->arbitraryData(OdString(u"XREFPARAMS"));
  OdResBufPtr chain = OdResBuf::cast(data);
  if (!data.isNull()) context->setArbitraryData(OdString(u"XREFPARAMS"), nullptr);

  std::u16string option;
  OdResBufPtr answers;
  if (!chain.isNull()) {
    static const struct {
      int code;
      const char16_t* name;
    } kCodes[] = {{1, u"ATTACH"}, {2, u"INSERT"}, {3, u"PATH"},   {4, u"RELOAD"},
                  {5, u"UNLOAD"}, {6, u"DETACH"}, {7, u"RENAME"}, {64, u"BIND"}};
    const int code = chain->restype() == OdResBufType::kRtShort || chain->restype() == OdResBufType::kRtLong
                         ? chain->getInt16()
                         : -1;
    for (const auto& c : kCodes)
      if (c.code == code) option = c.name;
    if (option.empty()) return;
    answers = chain->next();
  } else if (io) {
    KeywordsFor keywords(io);
    io->initGet(0, XRefOperation::hostText(51837).c_str());
    std::u16string typed;
    const int32_t rc = io->getKeyword(XRefOperation::hostText(34643).c_str(), typed);
    if (rc == kXrCancel) {
      OrvaEditor::commandCancelled(u"_-XREF");
      return;
    }
    if (rc == kXrError) {
      OrvaEditor::commandFailed(u"_-XREF");
      return;
    }
    option = rc == kXrNone ? std::u16string(u"ATTACH") : typed;
  } else {
    return;
  }
  operation.setPending(answers);

  const std::u16string upper = win::toUpper(option);
  if (upper == u"?" || upper == u"LIST") {
    XRefOperation::list(context);
  } else if (upper == u"ATTACH" || upper == u"OVERLAY") {
    operation.m_overlay = upper == u"OVERLAY";
    operation.attach(context, upper == u"OVERLAY" ? 1 : 0, nullptr);
  } else if (upper == u"PATH") {
    const int32_t n = operation.changePaths(context);
    if (n > 0 && io) {
      const OvString word = XRefOperation::hostText(n == 1 ? 34495 : 34493);
      io->printMessage(win::format(XRefOperation::hostText(34802).c_str(), n, word.c_str()).c_str());
      OrvaEditor::commandEnded(u"_-XREF");
    }
  } else if (upper == u"RELOAD") {
    operation.reload(context);
  } else if (upper == u"DETACH") {
    operation.detach(context);
  } else if (upper == u"BIND") {
    operation.bind(context, 64);
  } else if (upper == u"INSERT") {
    operation.insert(context);
  } else if (upper == u"UNLOAD") {
    operation.unload(context);
  } else if (upper == u"RENAME") {
    // Only with answers handed over: typed at the prompt it does nothing.
    if (!answers.isNull()) operation.rename(context);
  }
}

}  // namespace

HINSTANCE& tolvane::resourceLibrary() {
  static HINSTANCE library = nullptr;
  return library;
}

tolvane::ResourceScope::ResourceScope() : m_previous(AfxGetResourceHandle()) {
  if (resourceLibrary()) AfxSetResourceHandle(resourceLibrary());
}

tolvane::ResourceScope::~ResourceScope() { AfxSetResourceHandle(m_previous); }

void tolvane::runCommandLine(OdEdCommandContext* context) {
  ResourceScope resources;
  runMinusXref(context);
}

void tolvane::runDialogCommand(OdEdCommandContext* context, const char16_t* globalName) {
  ResourceScope resources;
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  if (!xrefDatabaseOf(context)) {
    if (io) io->messageById(33838, 0);
    return;
  }
  const bool fromExplorer = OrvaSharedGlobals::IsXrefAttachFromOrvaExplorer();
  XRefParameters parameters;
  if (fromExplorer) OrvaEdCommandContext::getXrefParams(parameters);
  int32_t filedia = 1;
  HighlightOff highlight(sysvars);
  if (sysvars) sysvars->getInt(u"FILEDIA", filedia);
  if (filedia == 0) {
    odedRegCmds()->executeCommand(OdString(u"_-XREF"), context);
    return;
  }
  CXRefDialog dialog(context, parameters, hostMainWindow());
  OrvaEditor::commandWillStart(globalName);
  int32_t result = kXrManagerAttach;
  if (!fromExplorer) {
    result = int32_t(dialog.DoModal());
    if (result == IDCANCEL) {
      OrvaEditor::commandCancelled(globalName);
      return;
    }
  }
  if (result == kXrManagerAttach) {
    // The attach runs on the command's own drawing, also when the dialog worked on another one.
    XRefOperation operation;
    operation.m_overlay = parameters.isOverlay();
    result = operation.attach(context, parameters.isOverlay() ? 1 : 0, &parameters);
  }
  if (result == kXrManagerPathChanged || result == kXrNormal) OrvaEditor::commandEnded(globalName);
  else OrvaEditor::commandFailed(globalName);
}
