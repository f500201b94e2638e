/*
 * Holds the keywords of a command prompt, read from slash-separated texts, and builds the strings
 * a prompt needs from them. load splits three parallel texts into entries with a local, a global
 * and a display wording. Flags on each entry then decide what getInitGetString accepts and what
 * getKeywordDisplay shows, and getPrompt places that display in a prompt text. The array owns its
 * entries, so pointers from getAt die with the next load or clear.
 */
#include "YlRcKeywordArray.h"

#include <string>

#include "CallFunctions.h"

namespace {

constexpr int32_t kTextGroup = 13;

// A keyword text as read: 100 characters, zeroed first so that a missing text reads as empty. Flag 1 asks
// for the entry's neutral (development-language) wording.
std::u16string readKeywordText(int32_t id, int32_t flag) {
  char16_t buffer[100] = {};
  CallTzODBCStringW(kTextGroup, id, buffer, 100, 0, nullptr, flag);
  // Ends the string even when the text fills the whole buffer.
  buffer[99] = u'\0';
  return std::u16string(buffer);
}

}  // namespace

void GetTextById(OdString& text, int32_t id) {
  // Prompts are longer than keywords, so up to 1023 characters are kept here.
  char16_t buffer[1024] = {};
  CallTzODBCStringW(kTextGroup, id, buffer, 1024, 0, nullptr, 0);
  buffer[1023] = u'\0';
  text = buffer;
}

YlRcKeywordInfo::YlRcKeywordInfo(const OdString& local, const OdString& global, const OdString& display)
    : m_local(local), m_global(global), m_display(display) {}

YlRcKeywordInfo::~YlRcKeywordInfo() = default;

YlRcKeywordArray::YlRcKeywordArray(int32_t keywordTextId, int32_t displayTextId) { load(keywordTextId, displayTextId); }

YlRcKeywordArray::~YlRcKeywordArray() { clear(); }

int32_t YlRcKeywordArray::getCount() const { return static_cast<int32_t>(m_entries.size()); }

// Replaces the entries. Global "Yes/No", local "Ja/Nein" and display "ja/nein" give two entries;
// if display were just "ja", a single entry would remain. Empty texts still give one entry with
// empty wordings. The default index is not reset.
void YlRcKeywordArray::load(int32_t keywordTextId, int32_t displayTextId) {
  clear();
  const std::u16string global = readKeywordText(keywordTextId, 1);
  const std::u16string local = readKeywordText(keywordTextId, 0);
  const std::u16string display = readKeywordText(displayTextId, 0);
  size_t g = 0, l = 0, d = 0;
  // One entry per separator found in all three texts; the list ends with the shortest text.
  for (;;) {
    const size_t gs = global.find(u'/', g), ls = local.find(u'/', l), ds = display.find(u'/', d);
    if (gs == std::u16string::npos || ls == std::u16string::npos || ds == std::u16string::npos) break;
    m_entries.append(new YlRcKeywordInfo(OdString(local.substr(l, ls - l)), OdString(global.substr(g, gs - g)),
                                         OdString(display.substr(d, ds - d))));
    g = gs + 1;
    l = ls + 1;
    d = ds + 1;
  }
  // The last entry: each text up to its next separator, or its rest.
  auto piece = [](const std::u16string& text, size_t start) {
    const size_t end = text.find(u'/', start);
    return OdString(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
  };
  m_entries.append(new YlRcKeywordInfo(piece(local, l), piece(global, g), piece(display, d)));
}

void YlRcKeywordArray::clear() {
  // The array stores plain pointers, so emptying it alone would leak the entries.
  for (unsigned i = 0; i < m_entries.size(); ++i) delete m_entries[i];
  m_entries.clear();
}

YlRcKeywordInfo* YlRcKeywordArray::getAt(int32_t index) const { return m_entries.at(static_cast<unsigned>(index)); }

int32_t YlRcKeywordArray::findKeyword(const OdString& word) const {
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->getGlobal().compare(word.c_str()) == 0) return static_cast<int32_t>(i);
  return -1;
}

// Turns a position counted from 1 into an index counted from 0; on false index is untouched.
bool YlRcKeywordArray::toIndex(int32_t position, int32_t& index) const {
  if (position < 1 || position > getCount()) return false;
  index = position - 1;
  return true;
}

void YlRcKeywordArray::setKeywordShown(bool value, int32_t index) {
  if (index < 0 || index >= getCount()) return;
  m_entries[static_cast<unsigned>(index)]->setShown(value);
}

void YlRcKeywordArray::setKeywordFlag(bool value, int32_t index) {
  if (index < 0 || index >= getCount()) return;
  YlRcKeywordInfo* entry = m_entries[static_cast<unsigned>(index)];
  entry->setExcluded(value);
  // Excluding an entry also hides it. Lifting the exclusion does not show it again; that takes
  // setKeywordShown.
  if (value) entry->setShown(false);
}

void YlRcKeywordArray::setDefault(int32_t index) {
  // An index out of range is ignored and the earlier default stays.
  if (index >= 0 && index < getCount()) m_default = index;
}

// Appends to what text already holds: local words, an underscore, then the global words in the
// same order. The example entries of load give "Ja Nein _ Yes No". Both halves must skip the same
// entries, because the words are paired by position.
void YlRcKeywordArray::getInitGetString(OdString& text) const {
  std::u16string s = text.str();
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (!m_entries[i]->isExcluded()) s += m_entries[i]->getLocal().str() + u" ";
  s += u"_ ";
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (!m_entries[i]->isExcluded()) s += m_entries[i]->getGlobal().str() + u" ";
  if (!s.empty()) s.pop_back();
  text = OdString(s);
}

void YlRcKeywordArray::getKeywordDisplay(OdString& text) const {
  std::u16string s = u"[";
  for (unsigned i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->isShown()) s += m_entries[i]->getDisplay().str() + u"/";
  // Turns the last slash into the closing bracket: "[ja/nein/" becomes "[ja/nein]", followed by "
  // <Ja>" if the first entry is the default.
  s.back() = u']';
  // A list loaded again may be shorter than its default: such a default names no entry and is not shown.
  if (m_default >= 0 && m_default < getCount())
    s += u" <" + m_entries[static_cast<unsigned>(m_default)]->getLocal().str() + u">";
  text = OdString(s);
}

void YlRcKeywordArray::getPrompt(OdString& text, int32_t promptTextId, bool lineFeed) const {
  GetTextById(text, promptTextId);
  std::u16string s = text.str();
  if (s.find(u"%KWDS%") != std::u16string::npos) {
    OdString options;
    getKeywordDisplay(options);
    // The search goes on behind the inserted options, so a placeholder inside them cannot cause an
    // endless loop.
    for (size_t at = s.find(u"%KWDS%"); at != std::u16string::npos; at = s.find(u"%KWDS%", at + options.getLength()))
      s.replace(at, 6, options.str());
  }
  // A text that already begins with a line feed does not get a second one.
  if (lineFeed && (s.empty() || s[0] != u'\n')) s.insert(s.begin(), u'\n');
  text = OdString(s);
}
