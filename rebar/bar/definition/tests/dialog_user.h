// The user of a library's real modal dialogs in the in-process tests: each dialog of the template that opens
// at the top level with no actions waiting takes the next block of scripted actions (the last block again
// once they run out; a block may drive the dialogs that follow with `expect` blocks) and is counted; the texts of the watched controls, found in the dialog and in its pages, are kept as it opened.
// Any other dialog finds no actions and is cancelled.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HostWindows.h"
#include "ui/script.h"
#include "ui/user.h"

class DialogUser {
public:
  explicit DialogUser(UINT templateId, std::vector<std::u16string> blocks = {}, std::vector<int> watched = {})
      : m_template(templateId), m_blocks(std::move(blocks)), m_watched(std::move(watched)) {
    ui::script::clear();
    ui::script::setActionSource([this](std::vector<std::u16string>& lines) { return take(lines); });
  }
  ~DialogUser() { ui::script::setActionSource({}); }
  DialogUser(const DialogUser&) = delete;
  DialogUser& operator=(const DialogUser&) = delete;

  // New blocks for the next showings; the count starts again.
  void answer(std::vector<std::u16string> blocks) {
    m_blocks = std::move(blocks);
    m_next = 0;
    m_shown = 0;
    m_texts.clear();
  }
  int shown() const { return m_shown; }
  // A watched control's text as the last showing opened ("" when it had none).
  std::u16string text(int id) const {
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? std::u16string() : found->second;
  }
  // Whether a watched control was enabled as the last showing opened.
  bool enabled(int id) const { return m_enabled.count(id) && m_enabled.at(id); }

private:
  bool take(std::vector<std::u16string>& lines) {
    const HWND dialog = ::GetActiveWindow();
    if (!dialog || ui::dialogTemplateId(dialog) != m_template || m_blocks.empty()) return false;
    // A block that leaves the dialog shown again would be given for ever: after this many, it is cancelled.
    if (m_shown >= kMostShowings) return false;
    ++m_shown;
    m_texts.clear();
    m_enabled.clear();
    for (int id : m_watched)
      if (const HWND control = find(dialog, id)) {
        char16_t buffer[512] = {};
        ::GetWindowTextW(control, buffer, 511);
        m_texts[id] = buffer;
        m_enabled[id] = ::IsWindowEnabled(control) != FALSE;
      }
    lines = {m_blocks[m_next]};
    if (m_next + 1 < m_blocks.size()) ++m_next;
    return true;
  }
  static HWND find(HWND dialog, int id) {
    if (const HWND direct = ::GetDlgItem(dialog, id)) return direct;
    std::pair<int, HWND> search{id, nullptr};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
          auto& s = *reinterpret_cast<std::pair<int, HWND>*>(param);
          if (::GetDlgCtrlID(child) != s.first) return TRUE;
          s.second = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
  }

  static constexpr int kMostShowings = 100;
  UINT m_template;
  std::vector<std::u16string> m_blocks;
  std::vector<int> m_watched;
  size_t m_next = 0;
  int m_shown = 0;
  std::map<int, std::u16string> m_texts;
  std::map<int, bool> m_enabled;
};

// The host's main and view window, which dialogs of the view are owned by: a window of the test's own while
// it lives.
struct TestHostWindows {
  HWND window = ::CreateWindowExW(0, u"Static", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  TestHostWindows() { ovhost::setHostWindows(window, window); }
  ~TestHostWindows() {
    ovhost::setHostWindows(nullptr, nullptr);
    ::DestroyWindow(window);
  }
  TestHostWindows(const TestHostWindows&) = delete;
  TestHostWindows& operator=(const TestHostWindows&) = delete;
};
