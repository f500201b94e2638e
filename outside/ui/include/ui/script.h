// The scripted user. Modal dialogs take their user's actions from a queue that tests (and the host's
// script) fill; a dialog whose actions run out is cancelled (IDCANCEL). docs/ui.md gives the syntax.
//
// The queued actions belong to the next modal dialog that opens. Inside them, `expect <template> { ... }`
// names the nested dialog that a later action opens and gives it its own actions. At the top level, a
// sequence of `expect` blocks drives several dialogs one after the other.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/api.h"
#include "win/types.h"

struct MSG;

namespace ui::script {

enum class Kind {
    Click,      // click <id> [<command>|<x> <y>]: a toolbar's button by its command, or a point of the control
    ClickCell,  // cell <id> <row> <column>: a click into a cell of a report list
    Type,       // type <id|focus> "text": replaces the control's text, one character at a time
    Key,        // key <id|focus> <key>
    Select,     // select <id> <index|"text">: combo box, list box, list view, tab control or slider
    Check,      // check <id> 0|1
    Tab,        // tab <index> [<id>]
    Spin,       // spin <id> <steps>: arrow clicks of an up-down control, negative downwards
    Answer,     // answer <button>: the next message box's answer
    Expect,     // expect <template> { ... }
    Ok,         // ok
    Cancel,     // cancel
    Wait,       // wait <ms>: moves the manual timer clock on
    Menu,       // menu <command>: the next pop-up menu's choice (0: dismissed)
    Command,    // command <command>: a choice of the window's menu bar (a grayed item is refused)
    Drop,       // drop <id>: opens a combo box's list and leaves it open
    RightClick, // rclick <id> [<x> <y>]: right button press and release (and so WM_CONTEXTMENU), in the middle or at the point
    Drag,       // drag <id> <x1> <y1> <x2> <y2>: left button pressed at one point, released at the other
    Move,       // move <id> <x> <y>: the mouse moved to a point of the control with no button held
    Wheel,      // wheel <id> <delta>: a wheel turn over the control (120 a notch, away from the user)
    File,       // file "path" | file cancel: the next open or save dialog's answer
    Color,      // color <red> <green> <blue> | color cancel
    Font,       // font "face" <points> [bold] [italic] | font cancel
    Folder,     // folder "path" | folder cancel
    Snapshot,   // snapshot <name>: the dialog's picture as <name>.png in the snapshot folder
    MiddleDrag, // mdrag <id> <x1> <y1> <x2> <y2>: the same as drag with the middle button
    DoubleClick, // dblclick <id> [<x> <y>]: press, release, double click, release (in the middle, or at the point)
    Hover,      // hover <id> <x> <y>: the cursor put on a point of the control (0: the dialog), which is sent
                // WM_MOUSEMOVE
    Cursor,     // cursor <x> <y>: the cursor put on a point of the dialog's client area, no message sent
    Settle,     // settle: posted and thread messages handled until none is due and no thread made by
                // CreateThread runs (at most 20 s of real time)
    Scroll,     // scroll <id> <code> [<position>]: a scroll bar tells its parent WM_HSCROLL or WM_VSCROLL with the
                // SB_ code (a number or lineup, linedown, pageup, pagedown, thumbposition, thumbtrack, top,
                // bottom, endscroll; left/right for up/down) and the position (the bar itself does not move)
};

struct Action {
    Kind kind = Kind::Ok;
    int id = 0;                  // control id; kFocus: the window with the focus
    int number = -1;             // index, row, check state, steps, answer, template id, milliseconds, command
    int column = 0;              // ClickCell
    bool byText = false;         // Select by item text
    std::u16string text;         // Type text, Select text, Key name
    std::vector<Action> nested;  // Expect
    std::vector<int> values;     // Drag, MiddleDrag: x1 y1 x2 y2; Move, Hover, Cursor, Click, DoubleClick and RightClick at a point: x y; Color: red green blue; Font: points, bold, italic
    bool cancel = false;         // a common dialog's answer that cancels it
};
constexpr int kFocus = -1;

// Parses a script; nullopt with the line and reason in *error for a malformed one.
ORVA_UI_API std::optional<std::vector<Action>> parse(std::u16string_view text, std::string* error = nullptr);
// Parses and queues; false (nothing queued) for a malformed script.
ORVA_UI_API bool load(std::u16string_view text, std::string* error = nullptr);
ORVA_UI_API void push(const Action& action);
ORVA_UI_API size_t pendingCount();
// Empties the queue and the log.
ORVA_UI_API void clear();

// Where the actions of a dialog come from when none are queued as it opens at the top level: a block of
// action lines (false: none waiting). The host program sets its script's dialog blocks as the source. A
// block that does not parse is reported and the dialog is cancelled.
using ActionSource = std::function<bool(std::vector<std::u16string>& lines)>;
ORVA_UI_API void setActionSource(ActionSource source);

// How long (real time, ms) a dialog whose actions ran out still waits for its timers before it is
// cancelled; 0, the default, cancels at once. A program that shows a timed window (a splash) without a
// script sets it; under the manual timer clock nothing waits.
ORVA_UI_API void setPatience(DWORD ms);
ORVA_UI_API DWORD patience();

// What the runs did: one line per dialog end ("dialog 135 ended: 1"), per dialog cancelled because its
// actions ran out ("dialog 135: no actions left, cancelled") and per action that could not be done
// ("dialog 135: error: control 1005 is disabled").
// Actions done on a window that is already open (a modeless dialog): at once, each action's messages
// handled before the next one; running out of actions leaves the window open, and so does an action that
// could not be done (it is logged). Messages are taken from the queue with PM_REMOVE (so the thread's
// hooks see them), offered to `filter` first, as a host offers them to its message filters (true
// consumes one), then pre-translated from their window upwards and dispatched. False, with the
// reason in *error, for a script that does not parse or a window that does not exist.
using MessageFilter = std::function<bool(MSG* message)>;
ORVA_UI_API bool runOnWindow(HWND window, std::u16string_view text, std::string* error = nullptr,
                             const MessageFilter& filter = {});

ORVA_UI_API std::vector<std::string> log();
ORVA_UI_API size_t errorCount();

}  // namespace ui::script
