// Key readers and writers of the configuration's nodes over a PIA block. A reader notes the first
// required key that is missing, of another kind or does not parse; optional keys keep their default.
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
    void decimal(const char16_t* label, double& out)
    {
        if (!src.getDbl(out, label)) ok = false;
    }
    void optDecimal(const char16_t* label, double& out) { (void)src.getDbl(out, label); }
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
    void integer(const char16_t* label, int value) { add(new CPNum(label, value)); }
    // Six significant digits: 209.9 stays 209.9.
    void decimal(const char16_t* label, double value) { add(new CPNum(label, value, -1)); }
    // One digit after the point: 600 is 600.0.
    void fixed(const char16_t* label, double value) { add(new CPNum(label, value, 1)); }
    void boolean(const char16_t* label, bool value) { add(new CPBool(label, value)); }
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
};

}  // namespace pc3items
