// The UI log and the dialogs' snapshots.
#include "ui/transcript.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "transcript_impl.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/raster.h"
#include "window_impl.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Turns what dialogs show, and what happens to them, into text lines, and takes numbered PNG
// snapshots of them. The framework's calls in ui::detail build the lines, and emit is the one path
// that carries them to the in-memory list, stderr, the file named by ORVA_UI_LOG and the sink. A
// dialog joins the shown set when it opens and leaves it when it ends or closes; pageCreated uses
// that set to decide whether a page still has to be listed. One mutex guards all this state, and
// it is not held while a sink runs or a picture is drawn.
struct Log {
    std::mutex mutex;
    std::vector<std::string> lines;
    ui::transcript::Sink sink;
    std::set<HWND> shown;             // dialogs whose opening was written
    std::map<std::string, int> shots;  // snapshots per <module>-<template>
};

// The log is allocated once and never freed, so calls made while static objects are destroyed at
// exit still find a working mutex and list.
Log& lg() {
    static Log* l = new Log;
    return *l;
}

void writeAll(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        // write may accept only part of the data, so off advances by what was taken and the loop
        // sends the rest. An interrupted call is retried; another error, or a result of zero,
        // drops the remainder silently.
        ssize_t n = ::write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        off += static_cast<size_t>(n);
    }
}

// One line to the UI log; `terminal` false for lines stderr already got from elsewhere.
void emit(const std::string& text, bool terminal) {
    std::string line = "ui: " + text;
    ui::transcript::Sink sink;
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        l.lines.push_back(line);
        // The sink is copied under the lock and called after its release. The mutex is not
        // recursive, so a sink that calls note or lines would deadlock if it ran inside this
        // block.
        sink = l.sink;
    }
    std::string withEnd = line + "\n";
    if (terminal) writeAll(STDERR_FILENO, withEnd);
    // The variable is read and the file opened anew for each line, so a changed path takes effect
    // at the next one. O_APPEND puts each write at the file's current end, even with several
    // writers. If the file can't be opened, the line still reaches the list and the sink.
    if (const char* path = std::getenv("ORVA_UI_LOG"); path && *path) {
        int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAll(fd, withEnd);
            ::close(fd);
        }
    }
    if (sink) sink(line);
}

// Escaping line breaks keeps a log entry on one line, and escaping quotes and backslashes keeps
// the closing quote unambiguous: the text a"b becomes "a\"b". Bytes of multi-byte UTF-8 characters
// match none of the cases and pass unchanged.
std::string quoted(std::u16string_view s) {
    std::string out = "\"";
    for (char c : win::utf16ToUtf8(s)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out.push_back(c);
    }
    return out + "\"";
}

// Lower case lets callers compare with plain literals, since window class names ignore case. The
// buffer holds 63 characters and the terminator; a longer name is cut.
std::u16string classOf(HWND h) {
    char16_t buf[64] = {};
    GetClassNameW(h, buf, 64);
    return win::toLower(buf);
}

// The file name of the module a dialog came from; the program's own for none.
std::string moduleOf(HWND dialog) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    char16_t path[1024] = {};
    DWORD n = GetModuleFileNameW(reinterpret_cast<HMODULE>(instance), path, 1024);
    // A handle that names no loaded module gives length 0, and the program's own name is used
    // instead. A null instance already asked for that name, so it is not tried twice.
    if (n == 0 && instance) n = GetModuleFileNameW(nullptr, path, 1024);
    std::u16string p(path, n);
    size_t cut = p.find_last_of(u"\\/");
    // Only the part after the last separator is kept, with either slash accepted; a path without
    // one is used whole.
    return win::utf16ToUtf8(cut == std::u16string::npos ? p : p.substr(cut + 1));
}

// The common start of the log lines about one dialog, such as "dialog setup.exe 101" for template
// 101 of setup.exe.
std::string nameOf(HWND dialog) {
    return "dialog " + moduleOf(dialog) + " " + std::to_string(ui::dialogTemplateId(dialog));
}

// The index into the table is the button id itself. The null entries at 0, 8 and 9 are ids without
// a name here, so 2 gives "IDCANCEL" while 8, 0 and -1 are written as numbers.
std::string endCode(INT_PTR r) {
    static const char* const names[] = {nullptr,   "IDOK", "IDCANCEL", "IDABORT", "IDRETRY",    "IDIGNORE",
                                        "IDYES",   "IDNO", nullptr,    nullptr,   "IDTRYAGAIN", "IDCONTINUE"};
    if (r >= 1 && r <= 11 && names[r]) return names[r];
    return std::to_string(r);
}

// Both conditions matter: a popup dialog is not part of its owner's content, and an ordinary child
// control is not a page.
bool isChildDialog(HWND h) {
    ui::detail::Window* w = ui::detail::find(h);
    return w && w->isDialog && (w->style & WS_CHILD);
}

// The text of item i of a combo or list box (the length and text messages given).
std::u16string itemText(HWND c, UINT lengthMessage, UINT textMessage, LRESULT i) {
    // A negative index means nothing is selected, and a negative length is the control's error
    // answer; both end in an empty text before a buffer is made.
    LRESULT n = i < 0 ? -1 : SendMessageW(c, lengthMessage, static_cast<WPARAM>(i), 0);
    if (n < 0) return {};
    // The text message also writes a terminator, hence one character more than the length. The
    // resize below takes it off again, so a five-letter item uses a buffer of six and returns
    // five.
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    SendMessageW(c, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// What a script drives besides buttons and tabs: edits, combos, lists, list views, trees, sliders, spins,
// pictures and any control of another class, each with its id, its value and how many items it holds.
// A password edit never shows its text.
bool listDriven(HWND c, const std::u16string& cls, const std::string& id, const std::u16string& text,
                DWORD style, const std::string& flags) {
    // Error answers are negative and are written as zero items.
    auto count = [](LRESULT n) { return std::to_string(n < 0 ? 0 : n); };
    if (cls == u"edit") {
        // An empty password edit is still written as "", so the log tells whether something was
        // entered without telling what.
        std::string value = (style & ES_PASSWORD) ? (text.empty() ? "\"\"" : "(password)") : quoted(text);
        emit("  edit " + id + " " + value + ((style & ES_READONLY) ? " (read-only)" : "") + flags, true);
    } else if (cls == u"combobox") {
        LRESULT sel = SendMessageW(c, CB_GETCURSEL, 0, 0);
        // A drop-down list has no edit part, so its value is read from the selected item; the
        // other combo styles use the window text, which may match no item.
        std::u16string value = (style & 3u) == CBS_DROPDOWNLIST ? itemText(c, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel) : text;
        emit("  combo " + id + " " + quoted(value) + " (" + count(SendMessageW(c, CB_GETCOUNT, 0, 0)) +
                 " items, selected " + std::to_string(sel) + ")" + flags, true);
    } else if (cls == u"listbox") {
        LRESULT sel = SendMessageW(c, LB_GETCURSEL, 0, 0);
        emit("  list " + id + " " + quoted(itemText(c, LB_GETTEXTLEN, LB_GETTEXT, sel)) + " (" +
                 count(SendMessageW(c, LB_GETCOUNT, 0, 0)) + " items, selected " + std::to_string(sel) + ")" + flags, true);
    } else if (cls == u"syslistview32") {
        // Searching from -1 starts before the first row, so the first selected row is found; the
        // answer is -1 when there is none.
        LRESULT sel = SendMessageW(c, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0));
        emit("  listview " + id + " (" + count(SendMessageW(c, LVM_GETITEMCOUNT, 0, 0)) + " rows, selected " +
                 std::to_string(sel) + ")" + flags, true);
    } else if (cls == u"systreeview32") {
        emit("  tree " + id + " (" + count(SendMessageW(c, TVM_GETCOUNT, 0, 0)) + " items)" + flags, true);
    } else if (cls == u"msctls_trackbar32") {
        emit("  slider " + id + " " + std::to_string(SendMessageW(c, TBM_GETPOS, 0, 0)) + flags, true);
    } else if (cls == u"msctls_updown32") {
        emit("  spin " + id + " " + std::to_string(SendMessageW(c, UDM_GETPOS32, 0, 0)) + flags, true);
    } else if (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
        // The one case that returns false: a container of a class not handled above. The caller
        // then lists the controls inside it instead of the container itself.
        return false;
    } else {
        emit("  control " + id + " " + win::utf16ToUtf8(cls) + " " + quoted(text) + flags, true);
    }
    return true;
}

// The texts a person reads in a dialog and the controls a script drives: statics, buttons (with their
// check state), tabs and the driven controls, in tab order; pages are listed on their own.
void listControls(HWND parent, std::vector<HWND>& pages) {
    // Walks the direct children in sibling order. Child dialogs are only collected in pages, so
    // their controls come after those of the parent; containers are entered at once and add to the
    // same vector.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (isChildDialog(c)) {
            pages.push_back(c);
            continue;
        }
        std::u16string cls = classOf(c);
        std::string id = std::to_string(GetDlgCtrlID(c));
        std::u16string text = ui::detail::windowText(c);
        DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
        // This tests the control's own visible bit, so a visible control on a hidden page is not
        // marked hidden.
        std::string hidden = (style & WS_VISIBLE) ? "" : " (hidden)";
        std::string disabled = IsWindowEnabled(c) ? "" : " (disabled)";
        if (cls == u"static") {
            DWORD kind = style & SS_TYPEMASK;
            // A static without text is written only if it is a picture or reports clicks; an empty
            // plain label leaves no line.
            if (!text.empty()) emit("  static " + id + " " + quoted(text) + hidden, true);
            else if (kind == SS_BITMAP || kind == SS_ICON || kind == SS_OWNERDRAW || (style & SS_NOTIFY))
                emit("  static " + id + " \"\" (picture)" + disabled + hidden, true);
        } else if (cls == u"button") {
            DWORD type = style & BS_TYPEMASK;
            std::string kind = "button";
            std::string state;
            LRESULT check = SendMessageW(c, BM_GETCHECK, 0, 0);
            if (type == BS_GROUPBOX) kind = "group";
            else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE)
                kind = "check", state = check == BST_CHECKED ? " [x]" : check == BST_INDETERMINATE ? " [-]" : " [ ]";
            else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                kind = "radio", state = check == BST_CHECKED ? " (o)" : " ( )";
            emit("  " + kind + " " + id + " " + quoted(text) + state + (type == BS_OWNERDRAW && text.empty() ? " (owner-drawn)" : "") +
                     disabled + hidden, true);
        } else if (cls == u"systabcontrol32") {
            int n = static_cast<int>(SendMessageW(c, TCM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) emit("  tab " + std::to_string(i) + " " + quoted(ui::detail::tabText(c, i)), true);
        } else if (!listDriven(c, cls, id, text, style, disabled + hidden)) {
            // The container's controls are written at the same indentation as its siblings, and
            // pages found inside it reach the caller through the shared vector.
            listControls(c, pages);
        }
    }
}

// Nested pages are listed after the page's own controls, by recursion, but with the same
// indentation.
void listPage(HWND page) {
    emit("  page " + moduleOf(page) + " " + std::to_string(ui::dialogTemplateId(page)) + " " + quoted(ui::detail::windowText(page)), true);
    std::vector<HWND> pages;
    listControls(page, pages);
    for (HWND p : pages) listPage(p);
}

// The snapshot folder, with a separator at its end; empty when snapshots are off.
std::string snapshotFolder() {
    const char* f = std::getenv("ORVA_UI_SNAPSHOTS");
    if (!f || !*f) return {};
    std::string s = f;
    if (s.back() != '/') s += '/';
    return s;
}

// Does nothing when no folder is set or the window is already gone, so callers need no check of
// their own.
void autoSnapshot(HWND dialog) {
    std::string folder = snapshotFolder();
    if (folder.empty() || !IsWindow(dialog)) return;
    std::string base = moduleOf(dialog) + "-" + std::to_string(ui::dialogTemplateId(dialog));
    int n = 0;
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        // Numbers start at 1 and count per module and template, so the second picture of template
        // 101 is setup.exe-101-2.png. The number is used up even when the picture fails. Drawing
        // waits until the lock is released, since the failure line takes it again in emit.
        n = ++l.shots[base];
    }
    std::string error;
    if (!ui::renderWindowPng(dialog, folder + base + "-" + std::to_string(n) + ".png", &error))
        emit(nameOf(dialog) + ": snapshot not written: " + error, true);
}

// Message boxes are answered and told on stderr by the Windows layer; the UI log gets them too.
void messageBoxSeen(const win::MsgBoxRecord& r) {
    std::string line = "message box " + quoted(r.caption) + " " + quoted(r.text) + ": " + endCode(r.answer);
    if (r.refused) line += " (answer " + std::to_string(r.refused) + " refused)";
    emit(line, false);
}
// The library may be unloaded before the Windows layer: it stops observing then.
struct Observing {
    // Registration happens when this static object is constructed, so message boxes are logged
    // without a call from the program.
    Observing() { win::msgBoxSetObserver(&messageBoxSeen); }
    ~Observing() { win::msgBoxSetObserver(nullptr); }
} g_observing;

}  // namespace

namespace ui::transcript {

void note(const std::string& line) { emit(line, true); }

void setSink(Sink sink) {
    Log& l = lg();
    std::lock_guard lock(l.mutex);
    l.sink = std::move(sink);
}

std::vector<std::string> lines() {
    Log& l = lg();
    std::lock_guard lock(l.mutex);
    return l.lines;
}

// Resetting the counters makes snapshot numbers start at 1 again. The sink and the set of open
// dialogs stay, so pages of a dialog that is still open are listed as before.
void clear() {
    Log& l = lg();
    std::lock_guard lock(l.mutex);
    l.lines.clear();
    l.shots.clear();
}

bool snapshot(HWND dialog, const std::string& name, std::string* error) {
    return renderWindowPng(dialog, snapshotPath(name), error);
}

// With no folder set, the result is a path relative to the current directory; unlike the automatic
// snapshots, a named one is still attempted then.
std::string snapshotPath(const std::string& name) { return snapshotFolder() + name + ".png"; }

}  // namespace ui::transcript

namespace ui::detail {

void dialogOpened(HWND dialog, bool modal) {
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        // The dialog is entered before its controls are listed. pageCreated ignores pages made
        // before this point, and the listing below picks up those that are still there.
        l.shown.insert(dialog);
    }
    emit(nameOf(dialog) + " " + quoted(ui::detail::windowText(dialog)) + " opened" + (modal ? "" : " (modeless)"), true);
    std::vector<HWND> pages;
    listControls(dialog, pages);
    for (HWND p : pages) listPage(p);
}

void dialogAction(HWND dialog, const std::string& action, bool first) {
    // The picture comes before the first action runs, so it shows the dialog as it opened.
    if (first) autoSnapshot(dialog);
    emit(nameOf(dialog) + ": " + action, true);
}

void dialogEnded(HWND dialog, INT_PTR result, bool outOfActions) {
    // The picture is taken while the window may still exist; autoSnapshot skips a dialog already
    // destroyed.
    autoSnapshot(dialog);
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        l.shown.erase(dialog);
    }
    emit(nameOf(dialog) + " ended: " + endCode(result) + (outOfActions && result == IDCANCEL ? " (cancelled: no actions left)" : ""), true);
}

void modelessClosed(HWND dialog) {
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        // Erasing doubles as the test: a dialog that was never written as opened, or was already
        // told as ended, gives 0 and no second line.
        if (!l.shown.erase(dialog)) return;
    }
    emit(nameOf(dialog) + " closed", true);
}

// A page made while its dialog is open is told when made; earlier ones are listed with the dialog.
void pageCreated(HWND page) {
    // Climbs through child windows to the first one that is not a child, so a page nested in
    // another page is still matched to its dialog.
    HWND top = page;
    while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && GetParent(top)) top = GetParent(top);
    {
        Log& l = lg();
        std::lock_guard lock(l.mutex);
        if (!l.shown.count(top)) return;
    }
    listPage(page);
}

void commonDialogDone(const ui::CommonDialogRecord& r) {
    static const char* const kinds[] = {"file", "colour", "font", "folder"};
    // The kind is used directly as an index, so the order of the names must follow the order of
    // the enum's values.
    std::string line = std::string("common dialog ") + kinds[static_cast<int>(r.kind)] +
                       (r.kind == ui::CommonKind::File ? (r.save ? " (save)" : " (open)") : "");
    if (!r.title.empty()) line += " " + quoted(r.title);
    line += r.ok ? ": " + quoted(r.result) : ": cancelled";
    // A note that only says "cancelled" is left out, as the line already tells it.
    if (!r.note.empty() && r.note != "cancelled") line += " (" + r.note + ")";
    emit(line, true);
}

}  // namespace ui::detail
