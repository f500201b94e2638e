// Orva.exe: the headless host program.
#include <cstdio>

#include "HostScript.h"
#include "HostWindows.h"
#include "OvHost.h"
#include "sds.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/text.h"

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(win::utf8ToUtf16(argv[i]));
  ovhost::Options options;
  std::u16string error;
  if (!ovhost::parseCommandLine(args, options, error)) {
    std::fprintf(stderr, "%s\n", win::utf16ToUtf8(error).c_str());
    return 2;
  }
  // Dialogs of plug-ins take their actions from the script's dialog blocks.
  ui::script::setActionSource(&ovhost::takeDialogActions);
  // The main and view windows: Enter or Escape typed into the view answers the waiting prompt.
  WNDCLASSEXW viewClass{};
  viewClass.cbSize = sizeof viewClass;
  viewClass.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_CHAR && (wp == 13 || wp == 27)) {
      ovhost::answerPrompt(wp == 13 ? u"" : u"^C");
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
  // The script's window blocks act on the open modeless window of their template; the host's message
  // filters see each message first.
  ovhost::scriptSetWindowRunner([](int templateId, const std::vector<std::u16string>& lines) {
    void* main = nullptr;
    sds_getmainhwnd(&main);
    HWND window = nullptr;
    for (HWND owner : {static_cast<HWND>(nullptr), static_cast<HWND>(main)})
      for (HWND h : ui::ownedWindows(owner))
        if (static_cast<int>(ui::dialogTemplateId(h)) == templateId && IsWindowVisible(h)) window = h;
    if (!window) {
      ovhost::appendToLog("window block: no open window " + std::to_string(templateId));
      return;
    }
    std::u16string text;
    for (const auto& line : lines) text += line + u"\n";
    std::string error;
    if (!ui::script::runOnWindow(window, text, &error, [](MSG* m) { return ovhost::runMessageFilters(m); }))
      ovhost::appendToLog("window block refused: " + error);
  });
  ovhost::scriptSetMessagePump([] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (ovhost::runMessageFilters(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  });
  // What the dialogs showed goes into the host's log as well.
  ui::transcript::setSink(&ovhost::appendToLog);
  return ovhost::runHost(options);
}
