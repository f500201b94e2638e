// Key readers and writers of the configuration's nodes over a PIA block. A reader notes the first
// required key that is missing, of another kind or does not parse; optional keys keep their default.
// Reader and Writer take the same calls, so that one key list per node (readKeys, writeKeys) serves both
// directions: an optional key is written unless it holds the value given as `skip`.
#pragma once

#include <optional>

#include "OdString.h"
#include "PIAItem.h"

namespace pc3items {

inline std::u16string text(const OdString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.getLength())); }

struct Reader {
    explicit Reader(const CPBlock& b) : src(b) {}
    const CPBlock& src;
    bool ok = true;

    void str(const char16_t* label, OdString& out)
    {
        std::u16string v;
        if (src.getStr(v, label)) out = OdString(std::u16string_view(v));
        else ok = false;
    }
    void optStr(const char16_t* label, OdString& out)
    {
        std::u16string v;
        if (src.getStr(v, label)) out = OdString(std::u16string_view(v));
    }
    void integer(const char16_t* label, int& out)
    {
        if (!src.getInt(out, label)) ok = false;
    }
    void optInteger(const char16_t* label, int& out) { (void)src.getInt(out, label); }
    void optInteger(const char16_t* label, int& out, int /*skip*/) { optInteger(label, out); }
    void decimal(const char16_t* label, double& out)
    {
        if (!src.getDbl(out, label)) ok = false;
    }
    void optDecimal(const char16_t* label, double& out) { (void)src.getDbl(out, label); }
    void optDecimal(const char16_t* label, double& out, double /*skip*/) { optDecimal(label, out); }
    void fixed(const char16_t* label, double& out) { decimal(label, out); }
    void optFixed(const char16_t* label, double& out) { optDecimal(label, out); }
    void boolean(const char16_t* label, bool& out)
    {
        if (!src.getBool(out, label)) ok = false;
    }
    void optBoolean(const char16_t* label, std::optional<bool>& out)
    {
        bool v = false;
        if (src.getBool(v, label)) out = v;
    }
    const CPBlock* block(const char16_t* label) const
    {
        return static_cast<const CPBlock*>(src.find(label, CPItem::eBlock));
    }
    template <class Node>
    void node(const char16_t* label, Node& out)
    {
        const CPBlock* b = block(label);
        if (!b || !out.init(*b)) ok = false;
    }
    // A malformed optional node is dropped; the rest still reads.
    template <class Node>
    void optNode(const char16_t* label, std::optional<Node>& out)
    {
        if (const CPBlock* b = block(label)) {
            Node n;
            if (n.init(*b)) out = n;
        }
    }
};

struct Writer {
    explicit Writer(CPBlock& b) : block(b) {}
    CPBlock& block;
    bool ok = true;

    void add(CPItem* item)
    {
        if (!block.add(OdSharedPtr<CPItem>(item))) ok = false;
    }
    void str(const char16_t* label, const OdString& value) { add(new CPStr(label, text(value))); }
    void optStr(const char16_t* label, const OdString& value)
    {
        if (!value.isEmpty()) str(label, value);
    }
    void integer(const char16_t* label, int value) { add(new CPNum(label, value)); }
    void optInteger(const char16_t* label, int value, int skip)
    {
        if (value != skip) integer(label, value);
    }
    // Six significant digits: 209.9 stays 209.9.
    void decimal(const char16_t* label, double value) { add(new CPNum(label, value, -1)); }
    void optDecimal(const char16_t* label, double value, double skip)
    {
        if (value != skip) decimal(label, value);
    }
    // One digit after the point: 600 is 600.0.
    void fixed(const char16_t* label, double value) { add(new CPNum(label, value, 1)); }
    // Read only when present, always written.
    void optFixed(const char16_t* label, double value) { fixed(label, value); }
    void boolean(const char16_t* label, bool value) { add(new CPBool(label, value)); }
    void optBoolean(const char16_t* label, const std::optional<bool>& value)
    {
        if (value) boolean(label, *value);
    }
    // The sub-block is filled first and added only when its node wrote.
    template <class Node>
    void node(const char16_t* label, const Node& n)
    {
        auto* sub = new CPBlock(label);
        OdSharedPtr<CPItem> item(sub);
        if (!n.write(*sub)) {
            ok = false;
            return;
        }
        if (!block.add(item)) ok = false;
    }
    template <class Node>
    void optNode(const char16_t* label, const std::optional<Node>& n)
    {
        if (n) node(label, *n);
    }
};

// A node read whole into a fresh one through its key list, assigned on success.
template <class Node, class Keys>
bool readKeys(const CPBlock& block, Node& node, Keys keys)
{
    Node n;
    Reader r(block);
    keys(r, n);
    if (!r.ok) return false;
    node = n;
    return true;
}

template <class Node, class Keys>
bool writeKeys(CPBlock& block, const Node& node, Keys keys)
{
    Writer w(block);
    keys(w, node);
    return w.ok;
}

}  // namespace pc3items
