// The colour tools in the host for the end-to-end tests: TRANSPDLG <percent> runs the transparency dialog
// and prints "TRANSPDLG <result> <value>"; BOOKEDIT [<path>] runs the colour-book editor (an empty answer:
// a new book) and prints "BOOKEDIT <result>".
#include <string>

#include "ColorBookEditorDialog.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TransparencyDialog.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// The host's resource library is the current resource module while a dialog runs.
class HostResources {
public:
  HostResources() : library_(LoadLibraryW(u"OrvaRes.dll")), previous_(AfxGetResourceHandle()) {
    if (library_) AfxSetResourceHandle(library_);
  }
  ~HostResources() {
    AfxSetResourceHandle(previous_);
    if (library_) FreeLibrary(library_);
  }
  HostResources(const HostResources&) = delete;
  HostResources& operator=(const HostResources&) = delete;
  bool loaded() const { return library_ != nullptr; }

private:
  HINSTANCE library_;
  HINSTANCE previous_;
};

void transparencyCommand(OdEdCommandContext*) {
  int32_t percent = 0;
  if (sds_getint(u"Percent: ", &percent) != RTNORM) return;
  HostResources resources;
  if (!resources.loaded()) {
    ovPrintf(u"TRANSPDLG no resources\n");
    return;
  }
  TransparencyDialog dialog;
  dialog.value = percent;
  const INT_PTR result = dialog.DoModal();
  ovPrintf(u"TRANSPDLG %d %d\n", static_cast<int>(result), static_cast<int>(dialog.value));
}

void bookEditCommand(OdEdCommandContext*) {
  char16_t path[512] = u"";
  if (sds_getstring(1, u"Color book file <new>: ", path, 512) != RTNORM) return;
  HostResources resources;
  if (!resources.loaded()) {
    ovPrintf(u"BOOKEDIT no resources\n");
    return;
  }
  const CString file(path);
  CColorBookEditorDialog editor(nullptr, file.IsEmpty() ? nullptr : &file);
  ovPrintf(u"BOOKEDIT %d\n", static_cast<int>(editor.DoModal()));
}

class LavrentTestModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(u"LAVRENT_TEST", u"TRANSPDLG", u"TRANSPDLG", 0, transparencyCommand, this);
    odedRegCmds()->addCommand(u"LAVRENT_TEST", u"BOOKEDIT", u"BOOKEDIT", 0, bookEditCommand, this);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(u"LAVRENT_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(LavrentTestModule)
