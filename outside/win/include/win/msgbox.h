// Message boxes without a screen. Each box is recorded (owner, caption, text, style, answer) in a
// process-wide log, written to stderr as one line and, when ORVA_MSGBOX_LOG names a file, appended to it.
// It is answered from a queue that scripts and tests fill; an empty queue answers the default button of the
// style. An answer the style does not offer is refused: the default button answers and the log notes it.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define MB_OK 0x0u
#define MB_OKCANCEL 0x1u
#define MB_ABORTRETRYIGNORE 0x2u
#define MB_YESNOCANCEL 0x3u
#define MB_YESNO 0x4u
#define MB_RETRYCANCEL 0x5u
#define MB_CANCELTRYCONTINUE 0x6u
#define MB_ICONHAND 0x10u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x20u
#define MB_ICONEXCLAMATION 0x30u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x40u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0u
#define MB_DEFBUTTON2 0x100u
#define MB_DEFBUTTON3 0x200u
#define MB_DEFBUTTON4 0x300u
#define MB_APPLMODAL 0x0u
#define MB_SYSTEMMODAL 0x1000u
#define MB_TASKMODAL 0x2000u
#define MB_SETFOREGROUND 0x10000u
#define MB_TOPMOST 0x40000u
#define MB_TYPEMASK 0xFu
#define MB_ICONMASK 0xF0u
#define MB_DEFMASK 0xF00u

// The same definitions as the UI framework's, so either header may come first.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11


extern "C" {
// The button that answered; 0 with ERROR_INVALID_MSGBOX_STYLE for an unknown button set. A null caption
// gives "Error", as on Windows.
ORVA_WIN_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
}

namespace win {
struct MsgBoxRecord {
    HWND owner = nullptr;
    std::u16string caption;
    std::u16string text;
    UINT type = 0;
    int answer = 0;
    int refused = 0;  // a queued answer the style did not offer, else 0
    bool queued = false;  // an answer was waiting in the queue (refused or not); false: nobody answered
};

ORVA_WIN_API void msgBoxPushAnswer(int answer);
ORVA_WIN_API std::vector<MsgBoxRecord> msgBoxLog();
// Empties both the log and the queue of answers.
ORVA_WIN_API void msgBoxClear();
// Told of every box once it is answered (the UI framework's log); null: nobody.
ORVA_WIN_API void msgBoxSetObserver(void (*observer)(const MsgBoxRecord& record));
// Told of every box that found no queued answer, so the style's default answered (the host's script run
// names such a box in its output); null: nobody. Called after the observer.
ORVA_WIN_API void msgBoxSetUnansweredHook(void (*hook)(const MsgBoxRecord& record));
// A box takes the keyboard focus while it is open: `take` is called before it is answered and returns the
// window that had the focus, `giveBack` gets that window once the box is closed (the UI framework sets
// them); null: no focus moves.
ORVA_WIN_API void msgBoxSetFocusHooks(HWND (*take)(), void (*giveBack)(HWND had));
}  // namespace win
