// A test plug-in for the host program: loads the PvReoFormwork.dll that lies beside it, so that the
// formwork plug-in's look-up by file name finds that one (the program's own folder holds the real one,
// which would come first). It holds the library until the program ends.
#include <string>

#include "RxModule.h"
#include "win/module.h"

namespace {

class FormworkDialogsPreload : public OdRxModule {
public:
  void initApp() override {
    char16_t path[1024] = {};
    const DWORD n = GetModuleFileNameW(GetModuleHandleW(u"FormworkDialogsPreload.orx"), path, 1024);
    std::u16string file(path, n);
    const size_t slash = file.find_last_of(u"/\\");
    if (slash == std::u16string::npos) return;
    library = LoadLibraryW((file.substr(0, slash + 1) + u"PvReoFormwork.dll").c_str());
  }
  void uninitApp() override {}

private:
  HMODULE library = nullptr;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FormworkDialogsPreload)
