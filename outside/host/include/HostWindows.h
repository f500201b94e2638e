// Modeless windows of plug-ins while a command waits for input: the script's "!window <template>" ...
// "!end" blocks are done on the open window of that template (docs/scripts.md), and the host's message
// filters see each message first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "OvHost.h"

class OdDbDatabase;
class OvGsDrawingSurface;

namespace ovhost {

// Does a block's actions on the open window of the template; the program sets it (it knows the UI).
// A block that names its window by caption (`!window "<caption>"`) or as the frontmost modeless window
// (`!window *`) comes with template 0 and that name in windowBlockCaption ("*" for the frontmost; empty
// for a block by template).
using WindowBlockRunner = std::function<void(int templateId, const std::vector<std::u16string>& lines)>;
ORVA_HOST_API void scriptSetWindowRunner(WindowBlockRunner runner);
ORVA_HOST_API std::u16string windowBlockCaption();
// Delivers the messages waiting for the program's windows (each through the message filters first); the
// program sets it, and the host runs it before it takes each script line, so modeless windows and their
// timers live between the lines as they would between the user's inputs.
using MessagePump = std::function<void()>;
ORVA_HOST_API void scriptSetMessagePump(MessagePump pump);
// True while a command waits for input.
ORVA_HOST_API bool prompting();
// Runs a block while a command waits for input: what the window sent the command line meanwhile
// (sds_sendmessage; "^C" cancels) answers the waiting prompt next. False outside a prompt or without a
// runner.
ORVA_HOST_API bool runWindowBlock(int templateId, const std::vector<std::u16string>& lines);
// The same for a window named by its caption, or "*" for the frontmost modeless window.
ORVA_HOST_API bool runWindowBlockByCaption(const std::u16string& caption, const std::vector<std::u16string>& lines);
// The filters of ovedRegisterFilterWinMsg on one message, in the order they were registered; true as soon
// as one consumed it.
ORVA_HOST_API bool runMessageFilters(void* message);

// The program's main and view windows (windows of the UI framework), which sds_getmainhwnd and
// sds_getviewhwnd then give; without them both are handles of no window.
ORVA_HOST_API void setHostWindows(void* main, void* view);
// An answer for the waiting prompt, taken before the script's next line ("" is Enter, "^C" Escape);
// nothing while no command waits for input.
ORVA_HOST_API void answerPrompt(std::u16string_view text);
// A character typed into the view window (WM_CHAR): the characters gather until a line break (13 or 10)
// answers the waiting prompt with them; Escape (27) answers "^C" and drops them, Backspace takes the
// last one back.
ORVA_HOST_API void typeIntoPrompt(char16_t c);

// Shows an object context menu (a pointer to its HMENU) and takes the user's choice: the command id that
// RCLICK's answer names when it is an enabled item, else 0. The program sets it (it knows the UI); without
// it the answer is taken as given.
using ContextMenuRunner = std::function<uint32_t(void* menu, uint32_t choice)>;
ORVA_HOST_API void setContextMenuRunner(ContextMenuRunner runner);
// The handlers registered with ovedAddObjectContextMenu.
ORVA_HOST_API size_t objectContextMenuCount();

// The drawing frames: the program that shows the documents gives each window of a document a frame, a
// child of its MDI client; the host tells it when a frame is to be made, brought to the top or destroyed.
struct FrameHooks {
  std::function<void*(const std::u16string& title)> open;
  std::function<void(void*)> activate;
  std::function<void(void*)> close;
  std::function<std::vector<void*>()> list;  // the frames in z-order, the active one first
  std::function<void*()> client;             // the MDI client
  std::function<void(void*, const std::u16string& title)> retitle;  // the document was saved under a new name
};
// Also makes a frame for every document open already.
ORVA_HOST_API void setFrameHooks(FrameHooks hooks);
// What the program's MDI client asks of the host: the frame's document becomes current with that frame
// on top; the frame goes, and with the last frame of a document the document closes; a new frame of the
// current document (its new-window command). False when the frame is no document's or nothing is open.
ORVA_HOST_API bool activateFrame(void* frame);
ORVA_HOST_API bool closeFrame(void* frame);
ORVA_HOST_API bool newFrameForCurrent();

// The graphics side of the drawing frames, which a graphics module sets (empty: frames paint nothing): it
// paints a frame when the program's frame paints, is told before the host destroys a frame, and answers a
// frame's drawing surface, which the host's active view gives for the current document's top frame.
struct FrameGraphics {
  std::function<void(void* frame, OdDbDatabase* db)> paint;
  std::function<void(void* frame)> closing;
  std::function<OvGsDrawingSurface*(void* frame)> surface;
};
ORVA_HOST_API void setFrameGraphics(FrameGraphics graphics);
// What the program's frame does on WM_PAINT (the module begins and ends the paint): false when the frame
// is no document's or no module paints.
ORVA_HOST_API bool paintFrame(void* frame);
// The current document's top frame; null without one.
ORVA_HOST_API void* currentFrame();

// Marks the time a command waits for input.
class ORVA_HOST_API PromptScope {
public:
    PromptScope();
    ~PromptScope();
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;
};

}  // namespace ovhost
