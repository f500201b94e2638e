// MessageBoxW answered from a queue and recorded.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

#include "../file/internal.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/text.h"

namespace win {
namespace {

struct Boxes {
    std::mutex mutex;
    std::deque<int> answers;
    std::vector<MsgBoxRecord> log;
    void (*observer)(const MsgBoxRecord&) = nullptr;
    void (*unanswered)(const MsgBoxRecord&) = nullptr;
    HWND (*takeFocus)() = nullptr;
    void (*giveFocusBack)(HWND) = nullptr;
};

Boxes& boxes()
{
    static auto* b = new Boxes;
    return *b;
}

std::vector<int> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

std::string escaped(std::u16string_view s)
{
    std::string out;
    for (char c : utf16ToUtf8(s)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out.push_back(c);
    }
    return out;
}

std::string lineOf(const MsgBoxRecord& r)
{
    char head[96];
    std::snprintf(head, sizeof head, "MessageBox type=0x%08X answer=%d", r.type, r.answer);
    std::string line = head;
    if (r.refused) line += " refused=" + std::to_string(r.refused);
    line += " caption=\"" + escaped(r.caption) + "\" text=\"" + escaped(r.text) + "\"\n";
    return line;
}

void writeAll(int fd, const std::string& s)
{
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = ::write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        off += static_cast<size_t>(n);
    }
}

}  // namespace

void msgBoxPushAnswer(int answer)
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    b.answers.push_back(answer);
}

std::vector<MsgBoxRecord> msgBoxLog()
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    return b.log;
}

void msgBoxSetObserver(void (*observer)(const MsgBoxRecord& record))
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    b.observer = observer;
}

void msgBoxSetUnansweredHook(void (*hook)(const MsgBoxRecord& record))
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    b.unanswered = hook;
}

void msgBoxSetFocusHooks(HWND (*take)(), void (*giveBack)(HWND had))
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    b.takeFocus = take;
    b.giveFocusBack = giveBack;
}

void msgBoxClear()
{
    auto& b = boxes();
    std::lock_guard lock(b.mutex);
    b.answers.clear();
    b.log.clear();
}

}  // namespace win

extern "C" {

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    using namespace win;
    MsgBoxRecord r;
    r.owner = owner;
    r.text = text ? std::u16string(text, detail::length16(text)) : std::u16string();
    r.caption = caption ? std::u16string(caption, detail::length16(caption)) : std::u16string(u"Error");
    r.type = type;
    std::vector<int> buttons = buttonsOf(type);
    std::string line;
    void (*observer)(const MsgBoxRecord&) = nullptr;
    void (*unanswered)(const MsgBoxRecord&) = nullptr;
    void (*giveBack)(HWND) = nullptr;
    HWND (*take)() = nullptr;
    {
        auto& b = boxes();
        std::lock_guard lock(b.mutex);
        take = b.takeFocus;
        giveBack = b.giveFocusBack;
    }
    // Called without the lock: losing the focus may show a box of its own.
    HWND hadFocus = take ? take() : nullptr;
    {
        auto& b = boxes();
        std::lock_guard lock(b.mutex);
        observer = b.observer;
        unanswered = b.unanswered;
        if (!buttons.empty()) {
            size_t def = (type & MB_DEFMASK) >> 8;
            int fallback = def < buttons.size() ? buttons[def] : buttons[0];
            r.answer = fallback;
            if (!b.answers.empty()) {
                r.queued = true;
                int a = b.answers.front();
                b.answers.pop_front();
                if (std::find(buttons.begin(), buttons.end(), a) != buttons.end())
                    r.answer = a;
                else
                    r.refused = a;
            }
        }
        b.log.push_back(r);
        line = lineOf(r);
    }
    writeAll(STDERR_FILENO, line);
    if (auto path = detail::envGet("ORVA_MSGBOX_LOG"); path && !path->empty()) {
        std::string host = hostPath(utf8ToUtf16(*path));
        int fd = host.empty() ? -1 : ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAll(fd, line);
            ::close(fd);
        }
    }
    if (observer) observer(r);
    if (unanswered && !r.queued && !buttons.empty()) unanswered(r);
    if (giveBack) giveBack(hadFocus);
    if (buttons.empty()) SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return r.answer;
}

}  // extern "C"
