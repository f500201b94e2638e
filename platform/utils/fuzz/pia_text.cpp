// The line grammar of the PIA text alone: any lines give a tree or a rejected line.
#include <cstdint>
#include <string>

#include "PIAGrammar.h"
#include "win/text.h"

namespace {
class Lines : public pia::LineSource {
public:
    Lines(const uint8_t* data, size_t size) : m_text(win::narrowToWide(std::string_view(reinterpret_cast<const char*>(data), size))) {}
    const char16_t* next() override
    {
        // A closing line break starts no further line: "a\n" gives just "a", yet empty text still
        // gives one empty line before null.
        if (m_at > m_text.size() || (m_at == m_text.size() && !m_text.empty() && m_text.back() == u'\n')) return nullptr;
        size_t end = m_text.find(u'\n', m_at);
        if (end == std::u16string::npos) end = m_text.size();
        m_line = m_text.substr(m_at, end - m_at);
        // Drops whatever follows an embedded null character, so the stored length matches the
        // null-terminated text handed out.
        m_line.resize(std::char_traits<char16_t>::length(m_line.c_str()));
        m_at = end + 1;
        // Points into m_line, so it holds only until the next call overwrites that string.
        return m_line.c_str();
    }

private:
    std::u16string m_text, m_line;
    size_t m_at = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Lines lines(data, size);
    CPBlock root(u"");
    pia::parseText(lines, root);
    return 0;
}
