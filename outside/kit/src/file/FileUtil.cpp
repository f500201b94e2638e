/*
 * Converts between OdString and UTF-8, decodes DXF strings, and words the errors and warnings that
 * arise around drawing files. Warnings reach the caller through warn, which drops them when the
 * options carry no list. DXF decoding depends on a code page kept per thread: a DxfCodePageScope
 * sets it for its lifetime, and dxfText falls back on it for bytes that are not valid UTF-8.
 * dxfTextIs must agree with dxfText, so it hands over to it whenever a plain comparison could
 * mislead.
 */
#include "FileUtil.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"

#include "win/path.h"
#include "win/text.h"

namespace kitfile {

// The length is passed along, so a zero character inside the text does not end it early.
std::string utf8(const OdString& text) {
  return win::utf16ToUtf8(std::u16string_view(text.c_str(), static_cast<std::size_t>(text.getLength())));
}

OdString fromUtf8(std::string_view text) { return OdString(std::u16string_view(win::utf8ToUtf16(text))); }

// Does not return: it throws OdError with the reader's own code. The offset adds m_done to the
// position m_pos, and snprintf cuts a long message to 159 characters.
void ByteReader::fail(const char* what) const {
  char text[160];
  std::snprintf(text, sizeof text, "Drawing file damaged at byte %llu: %s",
                static_cast<unsigned long long>(m_done + m_pos), what);
  throw OdError(m_code, OdString(text));
}

bool isCustomClass(const OdRxClass* c) {
  static const OdString kKitApp(u"ObjectDBX Classes");
  return c && c->appName() != kKitApp;
}

void warn(const OdDbFileReadOptions& options, const OdString& text) {
  if (options.warnings) options.warnings->push_back(text);
}

// Gives, for example, "Entity 2F (LINE) could not be written: " and the reason. A class with an
// empty DXF name is shown by its class name. The object must not be null.
OdString notWrittenText(const OdDbObject* o, const OdString& handle, const OdString& why) {
  const OdString dxfName = o->isA()->dxfName();
  return OdString(o->isKindOf(OdDbEntity::desc()) ? u"Entity " : u"Object ") + handle + OdString(u" (") +
         (dxfName.isEmpty() ? o->isA()->name() : dxfName) + OdString(u") could not be written: ") + why;
}

// The special cases must come before the general text, which says that the default was kept.
OdString refusedValueWarning(const OdString& type, int code) {
  // Values put right, not replaced: an ellipse's major axis turned into the plane of its normal.
  if (code == 11 && type == OdString(u"ELLIPSE"))
    return OdString(u"Entities of type ELLIPSE: values of group 11 not square to group 210, turned into its plane");
  // Not replaced either: a hatch's loop that is no numbers is left out, its other loops kept.
  if (code == 92 && type == OdString(u"HATCH"))
    return OdString(u"Entities of type HATCH: loops whose points are no numbers left out");
  return OdString(u"Entities of type ") + type + OdString(u": values of group ") +
         OdString(std::to_string(code).c_str()) + OdString(u" out of range, the default kept");
}

void reportBlockCycles(OdDbDatabase* database, const OdDbFileReadOptions& options) {
  if (!database || !options.warnings) return;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject(OdDb::kForRead));
  if (table.isNull()) return;
  // The blocks each definition places, by its references and its dimensions' blocks (layouts cannot be
  // inserted and are not walked).
  std::map<OdDbObjectId, std::vector<OdDbObjectId>> inserts;
  std::map<OdDbObjectId, OdString> names;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
    if (record.isNull() || record->isLayout()) continue;
    names[record->objectId()] = record->getName();
    std::vector<OdDbObjectId>& out = inserts[record->objectId()];
    for (OdDbObjectIteratorPtr e = record->newIterator(); !e->done(); e->step()) {
      OdDbEntityPtr entity = e->entity();
      if (const OdDbBlockReference* ref = OdDbBlockReference::cast(entity).get()) out.push_back(ref->blockTableRecord());
      else if (const OdDbDimension* dim = OdDbDimension::cast(entity).get()) out.push_back(dim->dimBlockId());
    }
  }
  // Depth first, without recursion: a definition met again while its own walk is open closes a cycle.
  enum State { kNew, kOpen, kDone };
  // An entry first made by operator[] is zero, which is kNew, so that state must stay first in the
  // enum.
  std::map<OdDbObjectId, State> state;
  for (const auto& start : inserts) {
    if (state[start.first] != kNew) continue;
    std::vector<std::pair<OdDbObjectId, std::size_t>> stack{{start.first, 0}};
    state[start.first] = kOpen;
    while (!stack.empty()) {
      // Both names refer into the top of the stack, so they must not be used after the
      // emplace_back below, which may move its elements.
      auto& [block, next] = stack.back();
      const std::vector<OdDbObjectId>& targets = inserts[block];
      if (next == targets.size()) {
        state[block] = kDone;
        stack.pop_back();
        continue;
      }
      const OdDbObjectId target = targets[next++];
      if (!inserts.count(target)) continue;  // a layout, or no definition of this drawing
      // With A placing B and B placing A, the walk from A opens B, finds A still open and names A.
      // A second reference from B to A would warn again.
      if (state[target] == kOpen) {
        warn(options, OdString(u"Block ") + names[target] +
                          OdString(u" inserts itself: its references are not drawn inside it"));
      } else if (state[target] == kNew) {
        state[target] = kOpen;
        stack.emplace_back(target, 0);
      }
    }
  }
}

std::string hostFilePath(const OdString& path) {
  return win::hostPath(std::u16string_view(path.c_str(), static_cast<std::size_t>(path.getLength())));
}
}  // namespace kitfile

namespace kitfile {
// Sizes that differ prove nothing, since one character can take several bytes or an escape, so the
// decoded text decides.
bool dxfTextIs(std::string_view value, const OdString& text) {
  if (value.size() != static_cast<std::size_t>(text.getLength())) return dxfText(value) == text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80 || c == '\\') return dxfText(value) == text;  // decoded first
    if (text.c_str()[i] != c) return false;
  }
  return true;
}

namespace {
thread_local unsigned t_dxfCodePage = 1252;
}

// The old page is saved before the new one is set, so nested scopes restore properly if they end
// in reverse order on the same thread.
DxfCodePageScope::DxfCodePageScope(unsigned codePage) : m_previous(t_dxfCodePage) { t_dxfCodePage = codePage; }
DxfCodePageScope::~DxfCodePageScope() { t_dxfCodePage = m_previous; }

OdString dxfText(std::string_view value) {
  // Plain ASCII without escapes (names, numbers, most texts) needs no decoding.
  bool plain = true;
  for (char c : value) plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\\';
  if (plain) {
    OdString ascii;
    std::copy(value.begin(), value.end(), ascii.getBufferSetLength(static_cast<int>(value.size())));
    return ascii;
  }
  std::u16string s;
  // UTF-8 is tried first because text in a code page seldom passes the strict check: a lone byte
  // E9 fails and becomes é under 1252.
  if (!win::utf8ToUtf16Strict(value, s)) s = win::narrowToWide(value, t_dxfCodePage);
  // \U+XXXX escapes of older files.
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The last digit sits at i + 6, so an escape ending the string still counts: \U+00E9 has 7
    // characters, and 6 < 7.
    if (s[i] == u'\\' && i + 6 < s.size() && (s[i + 1] == u'U' || s[i + 1] == u'u') && s[i + 2] == u'+') {
      unsigned v = 0;
      bool ok = true;
      for (std::size_t k = 3; k < 7; ++k) {
        char16_t c = s[i + k];
        int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (d < 0) { ok = false; break; }
        v = v * 16 + static_cast<unsigned>(d);
      }
      if (ok) {
        out.push_back(static_cast<char16_t>(v));
        // The loop's own step adds the seventh character. A malformed escape skips this and is
        // copied as it stands.
        i += 6;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return OdString(std::u16string_view(out));
}
}  // namespace kitfile
