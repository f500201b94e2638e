// Orva.exe: the headless host program.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AutoApp.h"
#include "AutoDoc.h"
#include "HostScript.h"
#include "OvApp.h"
#include "HostWindows.h"
#include "OvHost.h"
#include "sds.h"
#include "ui/afx.h"
#include "ui/gdiplus.h"
#include "ui/hooks.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/text.h"

namespace {

// The automation server's application object, published to clients under its class and ProgID.
void startAutomation(uint32_t& cookie) {
  COrvaApp* app = orvaApp();
  ORVA_AUTOMATION::IOrvaApplication* itf = CreateOrvaAutoApplication();
  if (!itf) return;
  static_cast<CAutoApp*>(itf)->Init(app);
  app->m_pAutoApp = itf;  // the host's reference
  IClassFactory* factory = nullptr;
  if (SUCCEEDED(itf->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
    CoRegisterClassObject(ORVA_AUTOMATION::CLSID_Application, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    factory->Release();
  }
  OrvaRegisterProgID(u"Orvalis.Application", ORVA_AUTOMATION::CLSID_Application);
  // Every document the host opens gets its automation object.
  ovhost::setDocumentAutomation(autoDocumentAutomation());
}

// The MDI client and its drawing frames, one per window of a document. The client takes the MDI requests
// automation sends it (destroy, activate, tile, cascade); the main window takes the new-window command.
constexpr UINT kMdiDestroy = 0x0221, kMdiActivate = 0x0222, kMdiTile = 0x0226, kMdiCascade = 0x0227;
constexpr UINT kNewWindowCommand = 4009;
HWND g_client = nullptr;
WNDPROC g_mainProc = nullptr;

std::vector<HWND> framesOf(HWND client) {
  std::vector<HWND> frames;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char16_t name[64] = {};
    GetClassNameW(h, name, 64);
    if (std::u16string(name) == u"OrvaDrawingFrame") frames.push_back(h);
  }
  return frames;
}

// Tile: side by side (vertical, 0) or stacked (horizontal, 1); cascade: each 24 pixels down and right.
void arrange(HWND client, bool cascade, bool stacked) {
  RECT area{};
  GetClientRect(client, &area);
  const std::vector<HWND> frames = framesOf(client);
  const int n = static_cast<int>(frames.size());
  for (int i = 0; i < n; ++i) {
    int x = 0, y = 0, w = area.right, h = area.bottom;
    if (cascade) {
      x = y = 24 * i;
      w = area.right * 3 / 4;
      h = area.bottom * 3 / 4;
    } else if (stacked) {
      h = area.bottom / n;
      y = h * i;
    } else {
      w = area.right / n;
      x = w * i;
    }
    SetWindowPos(frames[size_t(i)], nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void startFrames(HWND mainWindow) {
  WNDCLASSEXW frameClass{};
  frameClass.cbSize = sizeof frameClass;
  // A frame paints through the graphics module's surface, when one is loaded.
  frameClass.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_PAINT && ovhost::paintFrame(h)) return 0;
    return DefWindowProcW(h, msg, wp, lp);
  };
  frameClass.lpszClassName = u"OrvaDrawingFrame";
  RegisterClassExW(&frameClass);
  WNDCLASSEXW clientClass{};
  clientClass.cbSize = sizeof clientClass;
  clientClass.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    switch (msg) {
      case kMdiDestroy: ovhost::closeFrame(reinterpret_cast<void*>(wp)); return 0;
      case kMdiActivate: ovhost::activateFrame(reinterpret_cast<void*>(wp)); return 0;
      case kMdiTile: arrange(h, false, wp == 1); return 0;
      case kMdiCascade: arrange(h, true, false); return 0;
      default: return DefWindowProcW(h, msg, wp, lp);
    }
  };
  clientClass.lpszClassName = u"OrvaMdiClient";
  RegisterClassExW(&clientClass);
  g_client = CreateWindowExW(0, u"OrvaMdiClient", u"", WS_CHILD | WS_VISIBLE, 0, 0, 1280, 760, mainWindow, nullptr,
                             nullptr, nullptr);
  g_mainProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(mainWindow, GWLP_WNDPROC));
  SetWindowLongPtrW(mainWindow, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(+[](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                      if (msg == WM_COMMAND && LOWORD(wp) == kNewWindowCommand) {
                        ovhost::newFrameForCurrent();
                        return 0;
                      }
                      return CallWindowProcW(g_mainProc, h, msg, wp, lp);
                    }));
  ovhost::FrameHooks hooks;
  hooks.open = [](const std::u16string& title) -> void* {
    return CreateWindowExW(0, u"OrvaDrawingFrame", title.c_str(), WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 1280,
                           760, g_client, nullptr, nullptr, nullptr);
  };
  hooks.activate = [](void* f) {
    SetWindowPos(static_cast<HWND>(f), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  };
  hooks.close = [](void* f) { DestroyWindow(static_cast<HWND>(f)); };
  hooks.list = [] {
    std::vector<void*> list;
    for (HWND f : framesOf(g_client)) list.push_back(f);
    return list;
  };
  hooks.client = []() -> void* { return g_client; };
  hooks.retitle = [](void* f, const std::u16string& title) { SetWindowTextW(static_cast<HWND>(f), title.c_str()); };
  ovhost::setFrameHooks(std::move(hooks));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(win::utf8ToUtf16(argv[i]));
  ovhost::Options options;
  std::u16string error;
  if (!ovhost::parseCommandLine(args, options, error)) {
    std::fprintf(stderr, "%s\n", win::utf16ToUtf8(error).c_str());
    return 2;
  }
  // The drawing frames show their drawings through the graphics system when it lies beside the program.
  {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec && std::filesystem::exists(folder / "Graphics.dll", ec) &&
        std::filesystem::exists(folder / "OrvaHostGraphics.orx", ec))
      options.modules.insert(options.modules.begin(), u"OrvaHostGraphics.orx");
  }
  // Dialogs of plug-ins take their actions from the script's dialog blocks.
  ui::script::setActionSource(&ovhost::takeDialogActions);
  // The main and view windows: what is typed into the view answers the waiting prompt.
  WNDCLASSEXW viewClass{};
  viewClass.cbSize = sizeof viewClass;
  viewClass.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_CHAR) {
      ovhost::typeIntoPrompt(static_cast<char16_t>(wp));
      return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
  };
  viewClass.lpszClassName = u"OrvaDrawingView";
  RegisterClassExW(&viewClass);
  HWND mainWindow = CreateWindowExW(0, u"Static", u"Orva", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, nullptr, nullptr,
                                    nullptr, nullptr);
  HWND viewWindow = CreateWindowExW(0, u"OrvaDrawingView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 1280, 760, mainWindow,
                                    nullptr, nullptr, nullptr);
  ovhost::setHostWindows(mainWindow, viewWindow);
  // The main window is a window object of the framework, as plug-ins that own windows by it expect; it
  // lives as long as the program.
  (new CWnd)->Attach(mainWindow);
  startFrames(mainWindow);
  // The script's window blocks act on the open modeless window of their template; the host's message
  // filters see each message first.
  ovhost::scriptSetWindowRunner([](int templateId, const std::vector<std::u16string>& lines) {
    void* main = nullptr;
    sds_getmainhwnd(&main);
    HWND window = nullptr;
    std::vector<HWND> tops;
    // By caption, or the frontmost (the last opened) visible window, when the block names no template.
    const std::u16string caption = ovhost::windowBlockCaption();
    auto chosen = [&](HWND h) {
      if (!IsWindowVisible(h) || h == main) return false;
      if (caption.empty()) return static_cast<int>(ui::dialogTemplateId(h)) == templateId;
      if (caption == u"*") return true;
      char16_t text[512] = {};
      GetWindowTextW(h, text, 512);
      return caption == text;
    };
    for (HWND owner : {static_cast<HWND>(nullptr), static_cast<HWND>(main)})
      for (HWND h : ui::ownedWindows(owner)) {
        if (chosen(h)) window = h;
        if (h != main) tops.push_back(h);
      }
    // A window a modeless window owns (its small menu dialog) comes after them.
    if (!window)
      for (HWND top : tops)
        for (HWND h : ui::ownedWindows(top))
          if (chosen(h)) window = h;
    if (!window) {
      ovhost::appendToLog("window block: no open window " +
                          (caption.empty() ? std::to_string(templateId) : win::utf16ToUtf8(caption)));
      return;
    }
    std::u16string text;
    for (const auto& line : lines) text += line + u"\n";
    std::string error;
    // An action the window could not take is told, as a dialog's end tells its own.
    const size_t told = ui::script::log().size();
    if (!ui::script::runOnWindow(window, text, &error, [](MSG* m) { return ovhost::runMessageFilters(m); }))
      ovhost::appendToLog("window block refused: " + error);
    const std::vector<std::string> log = ui::script::log();
    for (size_t i = told; i < log.size(); ++i)
      if (log[i].find("error: ") != std::string::npos) ovhost::appendToLog("window block: " + log[i]);
  });
  ovhost::scriptSetMessagePump([] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (ovhost::runMessageFilters(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  });
  // A right-click's menu is listed on the command line (items, greyed ones, submenus, pictures), then the
  // scripted user's choice is taken from it as from any pop-up menu.
  ovhost::setContextMenuRunner([](void* menuPointer, uint32_t choice) -> uint32_t {
    HMENU menu = *static_cast<HMENU*>(menuPointer);
    std::function<void(HMENU, const std::u16string&)> list = [&](HMENU m, const std::u16string& indent) {
      const int count = GetMenuItemCount(m);
      for (int i = 0; i < count; ++i) {
        char16_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 256;
        if (!GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &item)) continue;
        if (item.fType & MFT_SEPARATOR) {
          ovPrintf(u"%s-\n", indent.c_str());
        } else if (item.hSubMenu) {
          ovPrintf(u"%s> \"%s\"\n", indent.c_str(), text);
          list(item.hSubMenu, indent + u"  ");
        } else {
          ovPrintf(u"%s%u \"%s\"%s%s\n", indent.c_str(), item.wID, text, (item.fState & MF_GRAYED) ? u" greyed" : u"",
                   item.hbmpItem ? u" bitmap" : u"");
        }
      }
    };
    ovPrintf(u"Context menu:\n");
    list(menu, u"  ");
    ui::menuPushAnswer(choice);
    const uint32_t chosen = static_cast<uint32_t>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, nullptr,
                                                                 nullptr));
    if (choice != 0 && chosen == 0) ovPrintf(u"Menu choice %u refused.\n", choice);
    return chosen;
  });
  // What the dialogs showed goes into the host's log as well.
  ui::transcript::setSink(&ovhost::appendToLog);
  // GDI+ runs for the host's whole life, as in a CAD host: plug-ins draw menu pictures and dialogs with it.
  Gdiplus::GdiplusStartupInput gdiplusInput;
  ULONG_PTR gdiplusToken = 0;
  const bool gdiplus = Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) == Gdiplus::Ok;
  uint32_t classCookie = 0;
  startAutomation(classCookie);
  const int code = ovhost::runHost(options);
  if (classCookie) CoRevokeClassObject(classCookie);
  OrvaRegisterProgID(u"Orvalis.Application", CLSID_NULL);
  if (gdiplus) Gdiplus::GdiplusShutdown(gdiplusToken);
  return code;
}
