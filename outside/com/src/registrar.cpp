// The registrar: registry scripts parsed whole, then written or taken back.
#include "com/registrar.h"

#include <cctype>
#include <cstring>

#include "win/module.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/text.h"

namespace ATL {
namespace {

constexpr HRESULT hresultOf(LONG error) {
  return error == 0 ? S_OK : static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(error) & 0xFFFFu));
}
// Deeper nesting than any server's script: a script that nests further is refused, not followed.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxKeyName = 255;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool sameCaseless(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

struct Token {
  enum Kind { kEnd, kWord, kQuoted, kOpen, kClose, kEquals } kind = kEnd;
  std::u16string text;
  size_t at = 0;
};

class Parser {
public:
  Parser(std::u16string_view text, const std::vector<std::pair<std::u16string, std::u16string>>& replacements)
      : m_text(text), m_replacements(replacements) {}

  bool script(std::vector<RegScriptRoot>& out) {
    if (!next()) return false;
    while (m_tok.kind != Token::kEnd) {
      if (m_tok.kind != Token::kWord) return fail("a root key was expected");
      RegScriptRoot root;
      root.root = rootKey(m_tok.text);
      if (!root.root) return fail("unknown root key");
      if (!next()) return false;
      if (m_tok.kind != Token::kOpen) return fail("'{' was expected after the root key");
      if (!next() || !items(root.items, 1)) return false;
      out.push_back(std::move(root));
    }
    return true;
  }

  std::string error() const { return m_error; }

private:
  static HKEY rootKey(std::u16string_view name) {
    if (sameCaseless(name, u"HKCR") || sameCaseless(name, u"HKEY_CLASSES_ROOT")) return HKEY_CLASSES_ROOT;
    if (sameCaseless(name, u"HKCU") || sameCaseless(name, u"HKEY_CURRENT_USER")) return HKEY_CURRENT_USER;
    if (sameCaseless(name, u"HKLM") || sameCaseless(name, u"HKEY_LOCAL_MACHINE")) return HKEY_LOCAL_MACHINE;
    if (sameCaseless(name, u"HKU") || sameCaseless(name, u"HKEY_USERS")) return HKEY_USERS;
    return nullptr;
  }

  // Items up to the closing brace, which is taken.
  bool items(std::vector<RegScriptItem>& out, int depth) {
    if (depth > kMaxDepth) return fail("keys nest too deep");
    while (m_tok.kind != Token::kClose) {
      if (m_tok.kind == Token::kEnd) return fail("'}' is missing");
      RegScriptItem item;
      if (m_tok.kind == Token::kWord) {
        if (sameCaseless(m_tok.text, u"NoRemove")) item.flag = RegScriptItem::kNoRemove;
        else if (sameCaseless(m_tok.text, u"ForceRemove")) item.flag = RegScriptItem::kForceRemove;
        else if (sameCaseless(m_tok.text, u"Delete")) item.flag = RegScriptItem::kDelete;
        else if (sameCaseless(m_tok.text, u"val")) item.isValue = true;
        if (item.flag != RegScriptItem::kPlain || item.isValue)
          if (!next()) return false;
      }
      if (m_tok.kind != Token::kWord && m_tok.kind != Token::kQuoted) return fail("a key name was expected");
      if (m_tok.text.empty() && !item.isValue) return fail("a key has no name");
      if (m_tok.text.size() > kMaxKeyName) return fail("a name is longer than 255 characters");
      item.name = m_tok.text;
      if (!next()) return false;
      if (m_tok.kind == Token::kEquals) {
        if (item.flag == RegScriptItem::kDelete) return fail("a deleted key takes no value");
        if (!next()) return false;
        if (m_tok.kind != Token::kWord || m_tok.text.size() != 1) return fail("a value type was expected");
        const char16_t t = m_tok.text[0];
        if (t != u's' && t != u'e' && t != u'd' && t != u'b' && t != u'm') return fail("unknown value type");
        item.type = static_cast<char>(t);
        if (!next()) return false;
        if (m_tok.kind != Token::kWord && m_tok.kind != Token::kQuoted) return fail("a value was expected");
        item.text = m_tok.text;
        if (!checkValue(item)) return false;
        if (!next()) return false;
      } else if (item.isValue) {
        return fail("a named value needs '='");
      }
      if (m_tok.kind == Token::kOpen) {
        if (item.isValue || item.flag == RegScriptItem::kDelete) return fail("only a key takes subkeys");
        if (!next() || !items(item.children, depth + 1)) return false;
      }
      out.push_back(std::move(item));
    }
    return next();
  }

  bool checkValue(const RegScriptItem& item) {
    if (item.type == 'd') {
      uint32_t v = 0;
      if (!dwordOf(item.text, v)) return fail("a DWORD value is not a number");
    } else if (item.type == 'b') {
      if (item.text.size() % 2) return fail("binary data needs two hex digits a byte");
      for (char16_t c : item.text)
        if (!std::isxdigit(c < 128 ? static_cast<int>(c) : 0)) return fail("binary data holds a non-hex digit");
    }
    return true;
  }

  bool fail(const char* why) {
    if (m_error.empty()) m_error = std::string(why) + " (at character " + std::to_string(m_tok.at) + ")";
    return false;
  }

  // Replacements inside a token: %NAME% gives the registered text, %% a percent sign.
  bool replace(std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'%') {
        out += text[i];
        continue;
      }
      size_t end = text.find(u'%', i + 1);
      if (end == std::u16string::npos) return fail("a replacement is not closed with '%'");
      std::u16string_view name(text.data() + i + 1, end - i - 1);
      if (name.empty()) {
        out += u'%';
      } else {
        bool found = false;
        for (const auto& r : m_replacements)
          if (sameCaseless(r.first, name)) {
            out += r.second;
            found = true;
            break;
          }
        if (!found) return fail("unknown replacement");
      }
      i = end;
    }
    text = std::move(out);
    return true;
  }

  bool next() {
    size_t& p = m_pos;
    while (p < m_text.size() && isBlank(m_text[p])) ++p;
    m_tok = Token{};
    m_tok.at = p;
    if (p >= m_text.size()) return true;
    const char16_t c = m_text[p];
    // A brace stands alone; one that starts a word is part of its name ({CLSID} keys).
    const bool alone = p + 1 >= m_text.size() || isBlank(m_text[p + 1]) || m_text[p + 1] == u'{' ||
                       m_text[p + 1] == u'}';
    if (((c == u'{' || c == u'}') && alone) || c == u'=') {
      m_tok.kind = c == u'{' ? Token::kOpen : c == u'}' ? Token::kClose : Token::kEquals;
      ++p;
      return true;
    }
    if (c == u'\'') {
      ++p;
      std::u16string text;
      for (;;) {
        if (p >= m_text.size()) return fail("a quoted text is not closed");
        if (m_text[p] == u'\'') {
          if (p + 1 < m_text.size() && m_text[p + 1] == u'\'') {
            text += u'\'';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        text += m_text[p++];
      }
      m_tok.kind = Token::kQuoted;
      m_tok.text = std::move(text);
      return replace(m_tok.text);
    }
    size_t start = p;
    while (p < m_text.size() && !isBlank(m_text[p]) && m_text[p] != u'=' && m_text[p] != u'\'') ++p;
    m_tok.kind = Token::kWord;
    m_tok.text.assign(m_text.substr(start, p - start));
    return replace(m_tok.text);
  }

public:
  static bool dwordOf(const std::u16string& text, uint32_t& v) {
    std::string a;
    for (char16_t c : text) {
      if (c > 127) return false;
      a += static_cast<char>(c);
    }
    if (a.empty()) return false;
    const bool hex = a.size() > 2 && a[0] == '0' && (a[1] == 'x' || a[1] == 'X');
    uint64_t n = 0;
    for (size_t i = hex ? 2 : 0; i < a.size(); ++i) {
      const char ch = a[i];
      int d = ch >= '0' && ch <= '9' ? ch - '0' : hex && ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : hex && ch >= 'A' && ch <= 'F'                                   ? ch - 'A' + 10
                                                                                : -1;
      if (d < 0) return false;
      n = n * (hex ? 16 : 10) + d;
      if (n > 0xFFFFFFFFull) return false;
    }
    v = static_cast<uint32_t>(n);
    return true;
  }

private:
  std::u16string_view m_text;
  const std::vector<std::pair<std::u16string, std::u16string>>& m_replacements;
  size_t m_pos = 0;
  Token m_tok;
  std::string m_error;
};

LONG setValue(HKEY key, const std::u16string& name, const RegScriptItem& item) {
  const char16_t* n = name.empty() ? nullptr : name.c_str();
  switch (item.type) {
    case 'd': {
      uint32_t v = 0;
      Parser::dwordOf(item.text, v);
      return RegSetValueExW(key, n, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }
    case 'b': {
      std::vector<BYTE> bytes;
      for (size_t i = 0; i + 1 < item.text.size(); i += 2) {
        auto hex = [](char16_t c) { return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10; };
        bytes.push_back(static_cast<BYTE>(hex(item.text[i]) * 16 + hex(item.text[i + 1])));
      }
      return RegSetValueExW(key, n, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    case 'm': {
      // "\0" in the text separates the strings.
      std::u16string multi;
      for (size_t i = 0; i < item.text.size(); ++i) {
        if (item.text[i] == u'\\' && i + 1 < item.text.size() && item.text[i + 1] == u'0') {
          multi += u'\0';
          ++i;
        } else {
          multi += item.text[i];
        }
      }
      multi += u'\0';
      multi += u'\0';
      return RegSetValueExW(key, n, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                            static_cast<DWORD>(multi.size() * sizeof(char16_t)));
    }
    default: {
      const DWORD type = item.type == 'e' ? REG_EXPAND_SZ : REG_SZ;
      return RegSetValueExW(key, n, 0, type, reinterpret_cast<const BYTE*>(item.text.c_str()),
                            static_cast<DWORD>((item.text.size() + 1) * sizeof(char16_t)));
    }
  }
}

LONG registerItems(HKEY key, const std::vector<RegScriptItem>& items) {
  for (const RegScriptItem& item : items) {
    if (item.flag == RegScriptItem::kDelete) {
      LONG e = SHDeleteKeyW(key, item.name.c_str());
      if (e != 0 && e != 2) return e;  // a key that is not there is deleted already
      continue;
    }
    if (item.isValue) {
      if (LONG e = setValue(key, item.name, item)) return e;
      continue;
    }
    if (item.flag == RegScriptItem::kForceRemove) SHDeleteKeyW(key, item.name.c_str());
    HKEY sub = nullptr;
    if (LONG e = RegCreateKeyExW(key, item.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr)) return e;
    LONG e = item.type ? setValue(sub, u"", item) : 0;
    if (!e) e = registerItems(sub, item.children);
    RegCloseKey(sub);
    if (e) return e;
  }
  return 0;
}

bool hasSubkeys(HKEY key) {
  DWORD subkeys = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr) == 0 &&
         subkeys > 0;
}

// The reverse: keys the script made go again, unless marked never to be removed or still holding keys of
// something else.
void unregisterItems(HKEY key, const std::vector<RegScriptItem>& items) {
  for (const RegScriptItem& item : items) {
    if (item.flag == RegScriptItem::kDelete) continue;
    if (item.isValue) {
      RegDeleteValueW(key, item.name.c_str());
      continue;
    }
    if (item.flag == RegScriptItem::kForceRemove) {
      SHDeleteKeyW(key, item.name.c_str());
      continue;
    }
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, item.name.c_str(), 0, KEY_ALL_ACCESS, &sub) != 0) continue;
    unregisterItems(sub, item.children);
    const bool keep = item.flag == RegScriptItem::kNoRemove || hasSubkeys(sub);
    RegCloseKey(sub);
    if (!keep) RegDeleteKeyW(key, item.name.c_str());
  }
}

}  // namespace

HRESULT OrvaParseRegistryScript(std::u16string_view script,
                                const std::vector<std::pair<std::u16string, std::u16string>>& replacements,
                                std::vector<RegScriptRoot>& out, std::string* error) {
  out.clear();
  Parser p(script, replacements);
  std::vector<RegScriptRoot> roots;
  if (!p.script(roots)) {
    if (error) *error = p.error();
    return E_FAIL;
  }
  out = std::move(roots);
  return S_OK;
}

HRESULT CRegObject::AddReplacement(LPCOLESTR key, LPCOLESTR item) {
  if (!key || !item || !*key) return E_INVALIDARG;
  m_replacements.emplace_back(key, item);
  return S_OK;
}

HRESULT CRegObject::ClearReplacements() {
  m_replacements.clear();
  return S_OK;
}

HRESULT CRegObject::apply(std::u16string_view script, bool reg) {
  std::vector<RegScriptRoot> roots;
  HRESULT hr = OrvaParseRegistryScript(script, m_replacements, roots);
  if (FAILED(hr)) return hr;
  for (const RegScriptRoot& r : roots) {
    HKEY base = r.root;
    HKEY classes = nullptr;
    if (r.root == HKEY_CLASSES_ROOT) {
      if (LONG e = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &classes, nullptr))
        return hresultOf(e);
      base = classes;
    }
    LONG e = 0;
    if (reg) e = registerItems(base, r.items);
    else unregisterItems(base, r.items);
    if (classes) RegCloseKey(classes);
    if (e) return hresultOf(e);
  }
  return S_OK;
}

HRESULT CRegObject::StringRegister(LPCOLESTR script) { return script ? apply(script, true) : E_INVALIDARG; }
HRESULT CRegObject::StringUnregister(LPCOLESTR script) { return script ? apply(script, false) : E_INVALIDARG; }

HRESULT CRegObject::resource(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type, bool reg) {
  if (!moduleFileName || !type) return E_INVALIDARG;
  HMODULE module = LoadLibraryExW(moduleFileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return hresultOf(2);
  HRESULT hr = E_FAIL;
  HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  const auto* bytes = r ? static_cast<const uint8_t*>(LockResource(LoadResource(module, r))) : nullptr;
  const size_t size = r ? SizeofResource(module, r) : 0;
  if (bytes) {
    std::u16string text;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
      text.resize((size - 2) / 2);
      std::memcpy(text.data(), bytes + 2, text.size() * 2);
    } else {
      text = win::utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), size));
    }
    // A resource may end with the terminator its compiler added.
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    hr = apply(text, reg);
  }
  FreeLibrary(module);
  return hr;
}

HRESULT CRegObject::ResourceRegister(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type) {
  return resource(moduleFileName, id, type, true);
}
HRESULT CRegObject::ResourceUnregister(LPCOLESTR moduleFileName, UINT id, LPCOLESTR type) {
  return resource(moduleFileName, id, type, false);
}

}  // namespace ATL
