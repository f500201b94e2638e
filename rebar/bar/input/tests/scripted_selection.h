// The description plug-in's selection answering from a script (the test module of this folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mod_select/select_entry.h"
#include "win/module.h"

// The description plug-in's selection answering from a script (the test module), loaded by path for one
// scope: each call takes the next entry.
class ScriptedSelection {
public:
  ScriptedSelection();
  ~ScriptedSelection();
  ScriptedSelection(const ScriptedSelection&) = delete;
  ScriptedSelection& operator=(const ScriptedSelection&) = delete;
  bool loaded() const { return m_script && m_calls && m_prompt; }
  void script(std::vector<SelectEntry> entries) const;
  int32_t calls() const { return m_calls(); }
  // The prompt of call i (from 0); empty when there was none.
  std::u16string prompt(int32_t i) const;

private:
  HMODULE m_module = nullptr;
  void (*m_script)(const SelectEntry*, int32_t) = nullptr;
  int32_t (*m_calls)() = nullptr;
  const char16_t* (*m_prompt)(int32_t) = nullptr;
};
