// The script queue: the lines that answer the host's prompts and name its commands (docs/scripts.md).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OvHost.h"

namespace ovhost {

// One line of a script and where it came from (for messages).
struct ScriptLine {
  std::u16string text;
  std::u16string source;
  int line = 0;
};

// Appends the lines of a script text (UTF-8 or UTF-16 already converted); comments and directives
// stay in the queue and are handled when reached.
ORVA_HOST_API void scriptAppend(std::u16string_view text, std::u16string_view source = u"script");
// Appends the lines of a file; false with a message when it cannot be read.
ORVA_HOST_API bool scriptAppendFile(const std::u16string& path, std::u16string& error);
// Lines the host must handle next (sds_command, sds_sendmessage): before anything still queued.
ORVA_HOST_API void scriptPushFront(const std::vector<std::u16string>& lines);
// Where more lines come from when the queue is empty (standard input); null: nowhere.
ORVA_HOST_API void scriptSetFeeder(std::function<bool(std::u16string& line)> feeder);
ORVA_HOST_API void scriptClear();
// The next answer or command; false when the script is exhausted (which answers Escape). Comments are
// skipped; message-box answers and dialog blocks are handed over on the way.
ORVA_HOST_API bool scriptNext(ScriptLine& line);
// The next line without taking it (directives are handled first); false when exhausted.
ORVA_HOST_API bool scriptPeek(ScriptLine& line);
ORVA_HOST_API bool scriptExhausted();

// Dialog blocks ("!dialog" ... "!end"): the UI framework takes the actions for its next dialog here.
// False when no block is waiting; otherwise the block's lines, in order, are moved into actions.
ORVA_HOST_API bool takeDialogActions(std::vector<std::u16string>& actions);
ORVA_HOST_API size_t pendingDialogBlocks();

// Automation blocks ("!auto" ... "!end"): the lines run as an automation client of the application the
// program publishes ("Orvalis.Application"). The number of lines that failed (each also written to the
// error stream with its place in the script); when the application cannot be reached that counts too.
ORVA_HOST_API int runAutoBlock(const std::vector<ScriptLine>& lines);

// Failures the script's directives met while it was read (failed automation lines), and whether the
// script itself was bad (a block without its "!end"): the host's exit code says so.
ORVA_HOST_API int scriptDirectiveFailures();
ORVA_HOST_API bool scriptWasBad();

// Script answer forms, shared by the prompts.
ORVA_HOST_API bool isEscape(std::u16string_view text);

}  // namespace ovhost
