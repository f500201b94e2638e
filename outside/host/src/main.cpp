// Orva.exe: the headless host program.
#include <cstdio>

#include "HostScript.h"
#include "OvHost.h"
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
  // What the dialogs showed goes into the host's log as well.
  ui::transcript::setSink(&ovhost::appendToLog);
  return ovhost::runHost(options);
}
