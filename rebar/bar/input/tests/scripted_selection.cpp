/*
 * Loads a plug-in module by path and binds three of its exports by name, so that a test can queue
 * selection answers and read back the prompts.
 */
#include "scripted_selection.h"

#include "ProcAddress.h"
#include "win/text.h"

ScriptedSelection::ScriptedSelection() {
  const std::u16string path = win::utf8ToUtf16(std::string(BAR_INPUT_MODS) + "/PvReoDescription.orx");
  m_module = LoadLibraryW(path.c_str());
  // After a failed load the three pointers stay null and loaded() is false; script() and prompt()
  // call theirs unchecked.
  if (!m_module) return;
  m_script = GetProcAs<void (*)(const SelectEntry*, int32_t)>(m_module, "SelectScript");
  m_calls = GetProcAs<int32_t (*)()>(m_module, "SelectCalls");
  m_prompt = GetProcAs<const char16_t* (*)(int32_t)>(m_module, "SelectPrompt");
}

ScriptedSelection::~ScriptedSelection() {
  if (m_module) FreeLibrary(m_module);
}

void ScriptedSelection::script(std::vector<SelectEntry> entries) const {
  m_script(entries.data(), static_cast<int32_t>(entries.size()));
}

std::u16string ScriptedSelection::prompt(int32_t i) const {
  const char16_t* text = m_prompt(i);
  return text ? text : u"";
}
