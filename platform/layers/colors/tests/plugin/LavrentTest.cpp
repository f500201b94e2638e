// The colour tools in the host for the end-to-end tests: TRANSPDLG <percent> runs the transparency dialog
// and prints "TRANSPDLG <result> <value>"; BOOKEDIT [<path>] runs the colour-book editor (an empty answer:
// a new book) and prints "BOOKEDIT <result>"; COLORDLG <colour> (an index, r,g,b, or <book>|<name> for a
// true colour with those names) runs the colour dialog and prints
// "COLORDLG <result> <method in hex> <index or r,g,b> <book>|<name>".
#include <string>

#include "ColorBookEditorDialog.h"
#include "ColorDialog.h"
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

OdCmColor colorFromText(const std::u16string& text) {
  OdCmColor color;
  const size_t bar = text.find(u'|');
  if (bar != std::u16string::npos) {
    color.setRGB(0, 0, 0);
    color.setNames(OdString(text.substr(bar + 1).c_str()), OdString(text.substr(0, bar).c_str()));
  } else if (text.find(u',') != std::u16string::npos) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int& part : parts) {
      part = win::toInt(text.c_str() + at) & 0xFF;
      at = text.find(u',', at);
      if (at == std::u16string::npos) break;
      ++at;
    }
    color.setRGB(static_cast<OdUInt8>(parts[0]), static_cast<OdUInt8>(parts[1]), static_cast<OdUInt8>(parts[2]));
  } else {
    const int32_t index = win::toInt(text.c_str());
    color.setColorIndex(static_cast<OdInt16>(index < 0 || index > 257 ? 7 : index));
  }
  return color;
}

void colorCommand(OdEdCommandContext*) {
  char16_t text[512] = u"";
  if (sds_getstring(1, u"Color: ", text, 512) != RTNORM) return;
  HostResources resources;
  if (!resources.loaded()) {
    ovPrintf(u"COLORDLG no resources\n");
    return;
  }
  COrvaColorDialog dialog(colorFromText(text), nullptr);
  const INT_PTR result = dialog.DoModal();
  const OdCmColor& c = dialog.color;
  const std::u16string value =
      c.colorMethod() == OdCmEntityColor::kByColor
          ? win::intToText(c.red()) + u"," + win::intToText(c.green()) + u"," + win::intToText(c.blue())
          : win::intToText(c.colorIndex());
  ovPrintf(u"COLORDLG %d %x %s %s|%s\n", static_cast<int>(result), static_cast<unsigned>(c.colorMethod()),
           value.c_str(), c.bookName().c_str(), c.colorName().c_str());
}

class LavrentTestModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(u"LAVRENT_TEST", u"TRANSPDLG", u"TRANSPDLG", 0, transparencyCommand, this);
    odedRegCmds()->addCommand(u"LAVRENT_TEST", u"BOOKEDIT", u"BOOKEDIT", 0, bookEditCommand, this);
    odedRegCmds()->addCommand(u"LAVRENT_TEST", u"COLORDLG", u"COLORDLG", 0, colorCommand, this);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(u"LAVRENT_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(LavrentTestModule)
