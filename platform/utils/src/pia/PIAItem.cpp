// The PIA item tree, its parser and its writer.
#include "PIAItem.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "PIAGrammar.h"
#include "win/text.h"

namespace {

// Numbers are scanned as the C run time does in its "C" locale, whatever the process locale is.
locale_t cLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The ASCII prefix of a text (a scan stops at the first other character anyway).
std::string asciiPrefix(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == 0 || c > 0x7F) break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// Leading white space and a sign are allowed, and what follows the digits is ignored: " 12mm"
// gives 12 and "1.9" gives 1. Without a digit there the result is false and out stays as it was.
bool scanInt(const std::u16string& text, int& out)
{
    std::string s = asciiPrefix(text);
    const char* p = s.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const char* digits = p + (*p == '+' || *p == '-');
    if (*digits < '0' || *digits > '9') return false;
    long long v = strtoll_l(p, nullptr, 10, cLocale());
    // Values beyond 32 bits stop at the limits instead of wrapping: "3000000000" gives 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    out = static_cast<int>(v);
    return true;
}

// The text is read in float precision and then widened, so "0.1" gives about 0.100000001, not the
// double nearest to 0.1. When no number starts the text, out is untouched.
bool scanFloat(const std::u16string& text, double& out)
{
    std::string s = asciiPrefix(text);
    char* end = nullptr;
    float f = strtof_l(s.c_str(), &end, cLocale());
    if (end == s.c_str()) return false;
    out = static_cast<double>(f);
    return true;
}

// The kind goes in front as one character, so items of different kinds can share a label in one
// index: "a" under kind 2 becomes "2a".
std::u16string indexKey(CPItem::EType kind, const std::u16string& label)
{
    std::u16string key(1, static_cast<char16_t>(u'0' + static_cast<int>(kind)));
    return key += label;
}

// Below this many children a block is searched child by child.
constexpr size_t kIndexFrom = 32;

}  // namespace

// ---- items ---------------------------------------------------------------------------------------------

CPItem::CPItem(EType type, const std::u16string& label) : m_type(type), m_label(label) {}
CPItem::~CPItem() = default;
CPItem::CPItem(const CPItem& other) = default;
CPItem& CPItem::operator=(const CPItem& other) = default;

std::u16string CPItem::typeToStr() const
{
    switch (m_type) {
    case eBin: return u"eBin";
    case eBlock: return u"eBlock";
    case eBool: return u"eBool";
    case eStr: return u"eStr";
    case eNum: return u"eNum";
    }
    return u"UNKNOWN";
}

CPBool::CPBool(const char16_t* label, bool value) : CPItem(eBool, label ? label : u""), m_value(value) {}

CPStr::CPStr(const std::u16string& label, const std::u16string& value) : CPItem(eStr, label), m_value(value) {}

CPBin::CPBin(const char16_t* label, const std::u16string& value) : CPItem(eBin, label ? label : u""), m_value(value) {}

CPNum::CPNum(const std::u16string& label, const std::u16string& text) : CPItem(eNum, label), m_value(text) {}

CPNum::CPNum(const std::u16string& label, int value) : CPItem(eNum, label), m_value(win::intToText(value)) {}

// A precision of zero or more fixes the decimals, a negative one picks the short form of up to six
// significant digits: 2.5 gives "2.50" at precision 2 and "2.5" at -1.
CPNum::CPNum(const std::u16string& label, double value, int precision)
    : CPItem(eNum, label),
      m_value(precision >= 0 ? win::format(u"%.*f", precision, value) : win::format(u"%g", value))
{
}

bool CPNum::getInt(int& out) const { return scanInt(m_value, out); }
bool CPNum::getDbl(double& out) const { return scanFloat(m_value, out); }

// ---- blocks --------------------------------------------------------------------------------------------

CPBlock::CPBlock(const char16_t* label) : CPItem(eBlock, label ? label : u"") {}

// A tree may be deeper than the stack: blocks that go with this one hand their children over to a list
// instead of releasing them themselves.
CPBlock::~CPBlock()
{
    std::vector<OdSharedPtr<CPItem>> pending = std::move(m_children);
    while (!pending.empty()) {
        OdSharedPtr<CPItem> item = std::move(pending.back());
        pending.pop_back();
        // A block with another owner lives on and must keep its children, so only one held by this
        // list alone is emptied. It then dies at the end of this pass with nothing left to
        // release, and its destructor does not recurse: depth costs list entries, not stack
        // frames.
        if (item.refCount() == 1)
            if (auto* block = dynamic_cast<CPBlock*>(item.get())) {
                for (auto& child : block->m_children) pending.push_back(std::move(child));
                block->m_children.clear();
            }
    }
}

// Refuses a null item and one whose kind and label are already here; a string and a number of the
// same label can stand side by side. The order of adding is kept, and the writer follows it.
bool CPBlock::add(const OdSharedPtr<CPItem>& item)
{
    if (item.isNull() || find(item->label().c_str(), item->type())) return false;
    m_children.push_back(item);
    // The index is built in one go when the 32nd child arrives; from then on each add enters its
    // own position. It holds positions in m_children, so the two must grow together.
    if (!m_index.empty()) {
        m_index.emplace(indexKey(item->type(), item->label()), m_children.size() - 1);
    } else if (m_children.size() >= kIndexFrom) {
        for (size_t i = 0; i < m_children.size(); ++i)
            m_index.emplace(indexKey(m_children[i]->type(), m_children[i]->label()), i);
    }
    return true;
}

// The index serves only while it covers every child; otherwise the children are searched in order.
// Labels are compared exactly, case included, and a null label counts as an empty one.
const CPItem* CPBlock::find(const char16_t* label, EType kind) const
{
    std::u16string_view wanted(label ? label : u"");
    if (!m_index.empty() && m_index.size() == m_children.size()) {
        auto it = m_index.find(indexKey(kind, std::u16string(wanted)));
        return it == m_index.end() ? nullptr : m_children[it->second].get();
    }
    for (const auto& child : m_children)
        if (child->type() == kind && child->label() == wanted) return child.get();
    return nullptr;
}

// The cast relies on find matching the kind as well as the label. On false, out keeps its value.
bool CPBlock::getStr(std::u16string& out, const char16_t* label) const
{
    auto* item = static_cast<const CPStr*>(find(label, eStr));
    if (!item) return false;
    out = item->value();
    return true;
}

bool CPBlock::getBool(bool& out, const char16_t* label) const
{
    auto* item = static_cast<const CPBool*>(find(label, eBool));
    if (!item) return false;
    out = item->value();
    return true;
}

bool CPBlock::getInt(int& out, const char16_t* label) const
{
    auto* item = static_cast<const CPNum*>(find(label, eNum));
    return item && item->getInt(out);
}

bool CPBlock::getDbl(double& out, const char16_t* label) const
{
    auto* item = static_cast<const CPNum*>(find(label, eNum));
    return item && item->getDbl(out);
}

// ---- parser --------------------------------------------------------------------------------------------

namespace {
// Feeds the grammar from the open file. The returned pointer is the file's own line buffer, which
// the next call overwrites.
class FileLines : public pia::LineSource {
public:
    explicit FileLines(CPIAFileIn& file) : m_file(file) {}
    const char16_t* next() override { return m_file.readString(); }

private:
    CPIAFileIn& m_file;
};
}  // namespace

CPIAParser::CPIAParser() = default;

CPIAParser::~CPIAParser() { clear(); }

void CPIAParser::clear()
{
    delete m_root;
    m_root = nullptr;
    m_current = nullptr;
    m_file.clear();
}

// A rejected line gives false, yet the tree keeps the items added before it until the next read or
// clear. The text of the file is released in either case.
bool CPIAParser::read(const char16_t* fileName)
{
    clear();
    if (m_file.startRead(fileName) != 0) {
        m_file.clear();
        return false;
    }
    m_root = new CPBlock(u"");
    m_current = m_root;
    FileLines lines(m_file);
    bool whole = pia::parseText(lines, *m_root);
    m_current = nullptr;
    m_file.clear();
    return whole;
}

// ---- writer --------------------------------------------------------------------------------------------

namespace {
// A line end inside a value would end the line and make the file unreadable: it is written as a blank.
void blankLineEnds(char16_t* from, char16_t* to)
{
    for (char16_t* p = from; p < to; ++p)
        if (*p == u'\r' || *p == u'\n') *p = u' ';
}

// A label reads back only as one run of characters the grammar does not take for blanks, separators or
// braces; any other is refused rather than written into a file that cannot be read.
bool readableLabel(const std::u16string& label)
{
    return !label.empty() && label.find_first_of(u" ={}\r\n") == std::u16string::npos;
}

// Room for a line's text in the 512-character buffer (its line end is written apart).
constexpr size_t kLineRoom = 511;
// Smaller than kLineRoom, which leaves places behind a piece for the closing backslash and the
// null.
constexpr size_t kBinPiece = 502;
}  // namespace

CPIAOutput::CPIAOutput() { m_buffer[0] = 0; }

void CPIAOutput::doIndent()
{
    size_t n = std::min<size_t>(static_cast<size_t>(std::max(m_indent, 0)), kLineRoom);
    for (size_t i = 0; i < n; ++i) m_buffer[i] = u' ';
    m_buffer[n] = 0;
}

char16_t* CPIAOutput::buf()
{
    return m_buffer + std::min<size_t>(static_cast<size_t>(std::max(m_indent, 0)), kLineRoom);
}

bool CPIAOutput::write(const CPBlock* root, const char16_t* fileName)
{
    if (!root) return false;
    m_indent = 0;
    // The result is not needed here: the file object remembers an error, skips later writes and
    // returns it from endWrite. The destination is not touched before endWrite, so a tree refused
    // by writeBlock leaves it alone.
    m_file.startWrite();
    if (!writeBlock(root)) {
        m_file.clear();
        return false;
    }
    if (m_file.endWrite(fileName) == 0) return true;
    m_file.clear();
    return false;
}

// One line of the block at the current indent; a line that does not fit the buffer fails the write.
bool CPIAOutput::writeBlock(const CPBlock* block)
{
    // Lines are assembled behind `blanks` blanks: the opening and closing lines one less than the items.
    auto line = [&](int blanks, std::initializer_list<std::u16string_view> parts, bool blankEnds) {
        if (blanks < 0) blanks = 0;
        size_t n = static_cast<size_t>(blanks);
        for (auto part : parts) n += part.size();
        // Checked before anything is copied. With 1 blank and a label of 4 characters, a string
        // value may have up to 504: 1 + 4 + 2 + 504 = 511.
        if (n > kLineRoom) return false;
        char16_t* p = m_buffer;
        for (int i = 0; i < blanks; ++i) *p++ = u' ';
        char16_t* valueStart = nullptr;
        size_t k = 0;
        for (auto part : parts) {
            if (++k == parts.size()) valueStart = p;
            p = std::copy(part.begin(), part.end(), p);
        }
        *p = 0;
        if (blankEnds && valueStart) blankLineEnds(valueStart, p);
        m_file.writeString(m_buffer, true);
        return true;
    };
    const int d = m_indent;
    // The root, at indent 0, gets no label line and no braces. A block directly inside it has
    // indent 1: its label and braces start at the margin and its items one blank in.
    if (d > 0 && (!readableLabel(block->label()) || !line(d - 1, {block->label(), u"{"}, false))) return false;
    for (uint32_t i = 0; i < block->size(); ++i) {
        const CPItem* item = block->data(static_cast<int>(i)).get();
        if (!item) continue;
        if (item->type() != CPItem::eBlock && !readableLabel(item->label())) return false;
        switch (item->type()) {
        case CPItem::eBool:
            if (!line(d, {item->label(), u"=", static_cast<const CPBool*>(item)->value() ? u"TRUE" : u"FALSE"}, false))
                return false;
            break;
        case CPItem::eStr:
            // No closing quote is written: the reader takes all that follows the first quote, up
            // to the line end, as the value.
            if (!line(d, {item->label(), u"=\"", static_cast<const CPStr*>(item)->value()}, true)) return false;
            break;
        case CPItem::eNum:
            if (!line(d, {item->label(), u"=", static_cast<const CPNum*>(item)->value()}, true)) return false;
            break;
        case CPItem::eBin:
            if (!writeBin(static_cast<const CPBin*>(item))) return false;
            break;
        case CPItem::eBlock: {
            // The nested call takes its depth from m_indent, which is put back before the result
            // is tested, so a failed block leaves it balanced.
            ++m_indent;
            bool ok = writeBlock(static_cast<const CPBlock*>(item));
            --m_indent;
            if (!ok) return false;
            break;
        }
        }
    }
    if (d > 0 && !line(d - 1, {u"}"}, false)) return false;
    return true;
}

// label=\data\ as one line, handed to the file in pieces of at most 502 characters.
bool CPIAOutput::writeBin(const CPBin* item)
{
    const std::u16string& data = item->value();
    // An item without data leaves no line in the file, and the write goes on.
    if (data.empty()) return true;
    doIndent();
    char16_t* p = buf();
    // Blanks, label, equals sign and opening backslash must leave room for data in the first
    // piece, or the item is refused. A label of 3 characters at indent 1 takes 1 + 3 + 2 = 6,
    // which leaves 496 for data.
    size_t head = static_cast<size_t>(p - m_buffer) + item->label().size() + 2;
    if (head >= kBinPiece) return false;
    p = std::copy(item->label().begin(), item->label().end(), p);
    *p++ = u'=';
    *p++ = u'\\';
    size_t at = 0;
    for (;;) {
        size_t room = kBinPiece - static_cast<size_t>(p - m_buffer);
        size_t n = std::min(room, data.size() - at);
        p = std::copy(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n), p);
        at += n;
        bool last = at == data.size();
        // The closing backslash joins the last piece if a place is left. With a head of 6, 495
        // data characters go out in one piece; 496 fill it to 502, so it is written without a line
        // end and the backslash follows by itself.
        if (last && static_cast<size_t>(p - m_buffer) < kBinPiece) {
            *p++ = u'\\';
            *p = 0;
            m_file.writeString(m_buffer, true);
            return true;
        }
        *p = 0;
        m_file.writeString(m_buffer, false);
        p = m_buffer;
        if (last) {
            m_file.writeString(u"\\", true);
            return true;
        }
    }
}
