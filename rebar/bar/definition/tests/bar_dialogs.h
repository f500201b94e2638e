// The bar dialog library of the module folder (PvReoBar.dll) in the in-process tests, held by path while the
// scope lasts so that the plug-in's lookups by name find it. Its questions are message boxes (Yes 6, No 7)
// answered from the box queue; its dialogs take the scripted user's queued actions. The texts come from the
// delivered text database. The host's main window, which owns the dialogs, is a window of the test's own
// while the scope lasts.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "OdString.h"
#include "YlRcKeywordArray.h"
#include "dialog_user.h"
#include "factory_texts.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

// A text of the database.
inline std::u16string DbText(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return text.c_str();
}

class BarDialogs {
public:
  BarDialogs()
      : m_texts(LoadTextDatabase()),
        m_library(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll").c_str())) {
    win::msgBoxClear();
    ui::script::clear();
  }
  ~BarDialogs() {
    if (m_library) FreeLibrary(m_library);
    win::msgBoxClear();
    ui::script::clear();
  }
  BarDialogs(const BarDialogs&) = delete;
  BarDialogs& operator=(const BarDialogs&) = delete;

  bool loaded() const { return m_texts && m_library != nullptr; }
  // The answers of the next message boxes; the boxes shown before are forgotten.
  void answer(std::initializer_list<int32_t> boxes) const {
    win::msgBoxClear();
    for (int32_t a : boxes) win::msgBoxPushAnswer(a);
  }
  // The scripted user's actions for the next dialogs (`expect <template> { ... }` blocks); the dialogs shown
  // before are forgotten.
  void act(const std::u16string& script) const {
    ui::script::clear();
    if (!script.empty()) ui::script::load(script);
  }
  // The library's questions (Yes/No boxes under its question caption) shown since the last answer.
  std::vector<std::u16string> questions() const {
    std::vector<std::u16string> out;
    const std::u16string caption = DbText(5101);
    for (const win::MsgBoxRecord& box : win::msgBoxLog())
      if ((box.type & MB_TYPEMASK) == MB_YESNO && box.caption == caption) out.push_back(box.text);
    return out;
  }
  // How often a dialog of the template ended since the last act.
  int ended(int templateId) const {
    const std::string prefix = "dialog " + std::to_string(templateId) + ": ended";
    int n = 0;
    for (const std::string& line : ui::script::log())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }

private:
  TestHostWindows m_windows;
  bool m_texts;
  HMODULE m_library;
};

// The user of the library's dialogs of some templates, each opening at the top level with no actions queued:
// the dialog takes the answer's block of actions from `act` (given its window; false: none, it is cancelled)
// and is counted. `painted` gives the texts a control of the dialog paints (self-drawn statics keep their
// text out of the window text).
class DialogAnswers {
public:
  using Act = std::function<bool(HWND dialog, std::u16string& block)>;
  DialogAnswers(std::vector<UINT> templates, Act act) : m_templates(std::move(templates)), m_act(std::move(act)) {
    ui::script::clear();
    ui::script::setActionSource([this](std::vector<std::u16string>& lines) {
      const HWND dialog = ::GetActiveWindow();
      if (!dialog) return false;
      const UINT id = ui::dialogTemplateId(dialog);
      bool watched = false;
      for (UINT t : m_templates) watched = watched || t == id;
      if (!watched) return false;
      ++m_shown;
      std::u16string block;
      if (!m_act(dialog, block)) return false;
      lines = {block};
      return true;
    });
  }
  ~DialogAnswers() { ui::script::setActionSource({}); }
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;
  int shown() const { return m_shown; }

  static std::u16string painted(HWND dialog, int control) {
    std::u16string text;
    if (const HWND window = ::GetDlgItem(dialog, control))
      for (const ui::DrawOp& op : ui::paint(window)) text += op.text;
    return text;
  }

private:
  std::vector<UINT> m_templates;
  Act m_act;
  int m_shown = 0;
};
