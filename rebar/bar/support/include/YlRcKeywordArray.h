// Prompt keyword lists built from the text database: each keyword has a local form (typed by the user), a
// global form (what the command tests) and a display text (shown in the prompt's option list).
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "OdString.h"
#include "PvReoBarApi.h"

// The text of id in group 13 of the text database; empty when the database is not loaded or lacks it.
PVREOBAR_API void GetTextById(OdString& text, int32_t id);

class PVREOBAR_API YlRcKeywordInfo {
public:
  YlRcKeywordInfo(const OdString& local, const OdString& global, const OdString& display);
  virtual ~YlRcKeywordInfo();

  const OdString& getLocal() const { return m_local; }
  void setLocal(const OdString& text) { m_local = text; }
  const OdString& getGlobal() const { return m_global; }
  void setGlobal(const OdString& text) { m_global = text; }
  const OdString& getDisplay() const { return m_display; }
  void setDisplay(const OdString& text) { m_display = text; }
  // Listed in the option list.
  bool isShown() const { return m_shown; }
  void setShown(bool value) { m_shown = value; }
  // Left out of the keyword set-up: not accepted.
  bool isExcluded() const { return m_excluded; }
  void setExcluded(bool value) { m_excluded = value; }

private:
  OdString m_local;
  OdString m_global;
  OdString m_display;
  bool m_shown = true;
  bool m_excluded = false;
};

class PVREOBAR_API YlRcKeywordArray {
public:
  // The keywords of the keyword text (separated by "/") with the display texts of the display text.
  YlRcKeywordArray(int32_t keywordTextId, int32_t displayTextId);
  virtual ~YlRcKeywordArray();
  YlRcKeywordArray(const YlRcKeywordArray&) = delete;
  YlRcKeywordArray& operator=(const YlRcKeywordArray&) = delete;

  int32_t getCount() const;
  void load(int32_t keywordTextId, int32_t displayTextId);
  void clear();
  // An index outside the list throws the kit array's index error.
  YlRcKeywordInfo* getAt(int32_t index) const;
  // Index of the first entry whose global keyword is the word exactly (case-sensitive); -1 when none.
  int32_t findKeyword(const OdString& word) const;
  // One-based position to zero-based index; false (index untouched) outside 1..count.
  bool toIndex(int32_t position, int32_t& index) const;
  // Both ignore an index outside the list; excluding an entry also hides it.
  void setKeywordShown(bool value, int32_t index);
  void setKeywordFlag(bool value, int32_t index);
  int32_t getDefault() const { return m_default; }
  // Ignored for an index outside the list.
  void setDefault(int32_t index);
  // Appends "local ... _ global ..." of the entries not excluded (the host's keyword set-up).
  void getInitGetString(OdString& text) const;
  // "[display/display]" of the shown entries, then " <local>" of the default when there is one.
  void getKeywordDisplay(OdString& text) const;
  // The prompt text with "%KWDS%" replaced by the option list; lineFeed puts a line feed in front
  // unless the text starts with one.
  void getPrompt(OdString& text, int32_t promptTextId, bool lineFeed) const;

private:
  OdArray<YlRcKeywordInfo*> m_entries;
  int32_t m_default = -1;
};
