#include "PIAGrammar.h"

#include <string>
#include <string_view>
#include <vector>

namespace pia {

namespace {

constexpr size_t npos = std::u16string_view::npos;

// The label before the separator at sep: the run of non-blanks from the first non-blank character, with
// only blanks between it and the separator. False for an empty label or other text before the separator.
bool takeLabel(std::u16string_view line, size_t sep, std::u16string& label)
{
    size_t i = 0;
    while (i < sep && line[i] == u' ') ++i;
    size_t j = i;
    while (j < sep && line[j] != u' ') ++j;
    if (j == i) return false;
    for (size_t k = j; k < sep; ++k)
        if (line[k] != u' ') return false;
    label.assign(line.substr(i, j - i));
    return true;
}

bool equalsNoCase(std::u16string_view text, std::u16string_view word)
{
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != word[i]) return false;
    }
    return true;
}

class Reader {
public:
    Reader(LineSource& lines, CPBlock& root) : m_lines(lines), m_root(root) {}

    bool run()
    {
        while (const char16_t* p = m_lines.next()) {
            std::u16string_view line(p);
            if (line.empty()) continue;
            if (!parseElem(line)) return false;
        }
        // The end of the text closes every open block.
        while (!m_open.empty()) closeBlock();
        return true;
    }

private:
    CPBlock& current() { return m_open.empty() ? m_root : static_cast<CPBlock&>(*m_open.back()); }

    void closeBlock()
    {
        OdSharedPtr<CPItem> block = std::move(m_open.back());
        m_open.pop_back();
        current().add(block);
    }

    bool parseElem(std::u16string_view line)
    {
        // A line whose first '=' comes before any brace is an item, whatever its value holds.
        size_t eq = line.find(u'=');
        if (eq != npos) {
            if (line.substr(0, eq).find_first_of(u"{}") != npos) return false;
            return parseItem(line, eq);
        }
        size_t open = line.find(u'{');
        if (!m_open.empty() && line.find(u'}') != npos) {
            closeBlock();
            return true;
        }
        if (open != npos) return parseBlock(line, open);
        return false;
    }

    bool parseItem(std::u16string_view line, size_t eq)
    {
        std::u16string label;
        if (!takeLabel(line, eq, label)) return false;
        std::u16string_view value = line.substr(eq + 1);
        if (value.empty()) return false;
        OdSharedPtr<CPItem> item;
        if (value[0] == u'"') {
            item = new CPStr(label, std::u16string(value.substr(1)));
        } else if (value[0] == u'\\') {
            std::u16string data;
            if (!readBin(value.substr(1), data)) return false;
            item = new CPBin(label.c_str(), data);
        } else if (equalsNoCase(value, u"true") || equalsNoCase(value, u"false")) {
            item = new CPBool(label.c_str(), equalsNoCase(value, u"true"));
        } else {
            item = new CPNum(label, std::u16string(value));
        }
        return current().add(item);
    }

    // Binary data up to the closing backslash, over as many lines as it takes.
    bool readBin(std::u16string_view first, std::u16string& data)
    {
        size_t end = first.find(u'\\');
        if (end != npos) {
            data.assign(first.substr(0, end));
            return true;
        }
        data.assign(first);
        while (const char16_t* p = m_lines.next()) {
            std::u16string_view line(p);
            end = line.find(u'\\');
            if (end != npos) {
                data.append(line.substr(0, end));
                return true;
            }
            data.append(line);
        }
        return false;
    }

    bool parseBlock(std::u16string_view line, size_t open)
    {
        std::u16string label;
        if (!takeLabel(line, open, label)) return false;
        if (current().find(label.c_str(), CPItem::eBlock)) return false;
        m_open.push_back(OdSharedPtr<CPItem>(new CPBlock(label.c_str())));
        return true;
    }

    LineSource& m_lines;
    CPBlock& m_root;
    // Blocks being read, innermost last; each joins its parent when it closes.
    std::vector<OdSharedPtr<CPItem>> m_open;
};

}  // namespace

bool parseText(LineSource& lines, CPBlock& root) { return Reader(lines, root).run(); }

}  // namespace pia
