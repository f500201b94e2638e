// A plug-in for the host's tests: commands that prompt, select and drag, printing what they got.
#include "DbLine.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "RxModule.h"
#include "sds.h"
#include "ui/controls.h"
#include "ui/user.h"

#include <cstring>

namespace {

void pointCommand(OdEdCommandContext*) {
  sds_point p = {0, 0, 0};
  sds_initget(0, u"Left Right _ Left Right");
  int32_t rc = sds_getpoint(nullptr, u"Pick a point [Left/Right]: ", p);
  char16_t kw[64] = u"";
  if (rc == RTKWORD) sds_getinput(kw, 64);
  ovPrintf(u"HTPOINT rc=%d p=%g,%g,%g kw=%s\n", rc, p[0], p[1], p[2], kw);
}

void kwordCommand(OdEdCommandContext*) {
  char16_t kw[64] = u"";
  sds_initget(RSG_NONULL, u"Yes No");
  int32_t rc = sds_getkword(u"Continue? [Yes/No]: ", kw, 64);
  ovPrintf(u"HTKWORD rc=%d kw=%s\n", rc, kw);
}

void selectCommand(OdEdCommandContext*) {
  sds_name set;
  int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, set);
  int64_t n = 0;
  if (rc == RTNORM) {
    sds_sslength(set, &n);
    sds_ssfree(set);
  }
  ovPrintf(u"HTSEL rc=%d n=%d\n", rc, int(n));
}

// Drags the end of a line from the origin.
class LineJig : public OvEdJig {
public:
  LineJig() : m_line(OdDbLine::createObject()) { setDispPrompt(u"End point [Undo]: "); setKeywordList(u"Undo"); }
  DragStatus sampler() override {
    OdGePoint3d p;
    DragStatus s = acquirePoint(p);
    if (s == kNormal) {
      if (p == m_last) return kNoChange;
      m_last = p;
    }
    return s;
  }
  bool update() override {
    ++updates;
    draggingSeen = ovedIsDragging();
    m_line->setEndPoint(m_last);
    return true;
  }
  OdDbEntity* entity() const override { return m_line.get(); }
  int updates = 0;
  int draggingSeen = 0;

private:
  OdDbLinePtr m_line;
  OdGePoint3d m_last;
};

void jigCommand(OdEdCommandContext*) {
  LineJig jig;
  OvEdJig::DragStatus s = jig.drag();
  if (s == OvEdJig::kNormal) jig.append();
  OdGePoint3d end = static_cast<OdDbLine*>(jig.entity())->endPoint();
  ovPrintf(u"HTJIG status=%d updates=%d end=%g,%g dragging=%d\n", int(s), jig.updates, end.x, end.y,
           jig.draggingSeen);
}

void cancelCommand(OdEdCommandContext*) {
  sds_point p;
  int32_t rc = sds_getpoint(nullptr, u"Point or Escape: ", p);
  ovPrintf(u"HTCANCEL rc=%d\n", rc);
}

// Asks for a point until it gets one: a cancel is taken as "ask again".
void askAgainCommand(OdEdCommandContext*) {
  sds_point p;
  while (sds_getpoint(nullptr, u"Point (asked until given): ", p) != RTNORM) {
  }
  ovPrintf(u"HTASKAGAIN %g,%g\n", p[0], p[1]);
}

// A dialog with no controls, built in memory: Enter ends it with IDOK, Esc with IDCANCEL.
INT_PTR dialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR showDialog() {
  alignas(4) unsigned char bytes[24] = {};  // the head and three empty fields (menu, class, title)
  DLGTEMPLATE head{0x90000080u, 0, 0, 0, 0, 200, 100};
  std::memcpy(bytes, &head, sizeof(head));
  return DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes), nullptr, dialogProc, 0);
}

void dialogCommand(OdEdCommandContext*) { ovPrintf(u"HTDIALOG result=%d\n", int(showDialog())); }

// Shows its dialog until it ends with OK: a Cancel shows it again.
void dialogAgainCommand(OdEdCommandContext*) {
  INT_PTR result = IDCANCEL;
  while (result == IDCANCEL) result = showDialog();
  ovPrintf(u"HTDIALOGAGAIN result=%d\n", int(result));
}

// Prints the commands that end; never removed, on purpose: the host must drop it when the module goes.
class EndWatch : public OvEditorReactor {
public:
  void commandEnded(const char16_t* name) override { ovPrintf(u"HTWATCH ended %s\n", name); }
};

class HostTestModule : public OdRxModule {
public:
  void initApp() override {
    auto* stack = odedRegCmds();
    stack->addCommand(u"HOSTTEST", u"HTPOINT", u"HTPOINT", OdEdCommand::kModal, pointCommand);
    stack->addCommand(u"HOSTTEST", u"HTKWORD", u"HTKWORD", OdEdCommand::kModal, kwordCommand);
    stack->addCommand(u"HOSTTEST", u"HTSEL", u"HTSEL", OdEdCommand::kModal, selectCommand);
    stack->addCommand(u"HOSTTEST", u"HTJIG", u"HTJIG", OdEdCommand::kModal, jigCommand);
    stack->addCommand(u"HOSTTEST", u"HTCANCEL", u"HTCANCEL", OdEdCommand::kModal, cancelCommand);
    stack->addCommand(u"HOSTTEST", u"HTASKAGAIN", u"HTASKAGAIN", OdEdCommand::kModal, askAgainCommand);
    stack->addCommand(u"HOSTTEST", u"HTDIALOG", u"HTDIALOG", OdEdCommand::kModal, dialogCommand);
    stack->addCommand(u"HOSTTEST", u"HTDIALOGAGAIN", u"HTDIALOGAGAIN", OdEdCommand::kModal, dialogAgainCommand);
    ovEditor->addReactor(OdRxObjectImpl<EndWatch>::createObject().get());
    ovPrintf(u"HostTestPlugin init\n");
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"HOSTTEST");
    ovPrintf(u"HostTestPlugin uninit\n");
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(HostTestModule)
