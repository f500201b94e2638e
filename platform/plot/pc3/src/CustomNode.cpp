// The custom section of a configuration: the printer settings that have no node of their own, kept as
// named entries of four kinds.
#include <cstdio>
#include <string>

#include "OvPlotCfg3.h"
#include "PlotCfgItems.h"

using pc3items::text;

namespace {
const OdChar kPrivateData[] = u"RawPrivateDeviceData";
}

// Entries are gathered in a local node and assigned only at the end, so a failed read leaves the
// node as it was and a successful one replaces all earlier entries.
bool OvCustomNode::init(const CPBlock& block)
{
    OvCustomNode n;
    for (uint32_t i = 0; i < block.size(); ++i) {
        const CPItem* item = block.data(static_cast<int>(i)).get();
        // Empty slots and plain items are passed over, but a block that is not a proper entry
        // fails the whole read.
        if (!item || item->type() != CPItem::eBlock) continue;
        auto* entry = static_cast<const CPBlock*>(item);
        // An entry is exactly two items in fixed order: a string labelled "name" (any case), then
        // a value whose kind picks the map.
        if (entry->size() != 2) return false;
        const CPItem* name = entry->data(0).get();
        const CPItem* value = entry->data(1).get();
        if (!name || name->type() != CPItem::eStr || OdString(std::u16string_view(name->label())).iCompare(u"name") != 0)
            return false;
        if (!value || value->type() == CPItem::eBlock) return false;
        OdString key(std::u16string_view(static_cast<const CPStr*>(name)->value()));
        switch (value->type()) {
        // Within a kind, a repeated name keeps its last value; the same name may stand once in
        // each of the four maps.
        case CPItem::eBin: n.binary[key] = OdString(std::u16string_view(static_cast<const CPBin*>(value)->value())); break;
        case CPItem::eBool: n.booleans[key] = static_cast<const CPBool*>(value)->value(); break;
        case CPItem::eStr: n.strings[key] = OdString(std::u16string_view(static_cast<const CPStr*>(value)->value())); break;
        case CPItem::eNum: n.numbers[key] = OdString(std::u16string_view(static_cast<const CPNum*>(value)->value())); break;
        default: return false;
        }
    }
    *this = n;
    return true;
}

bool OvCustomNode::write(CPBlock& block) const
{
    // The counter runs on across the four maps: two numbers and one string become blocks "0", "1"
    // and "2". Entries come out by kind and then by name, not in the order they were read.
    int number = 0;
    auto entry = [&](const OdString& name, CPItem* value) {
        std::string label = std::to_string(number++);
        auto* b = new CPBlock(std::u16string(label.begin(), label.end()).c_str());
        OdSharedPtr<CPItem> item(b);
        b->add(OdSharedPtr<CPItem>(new CPStr(u"name", text(name))));
        b->add(OdSharedPtr<CPItem>(value));
        block.add(item);
    };
    for (const auto& [k, v] : numbers) entry(k, new CPNum(u"value", text(v)));
    for (const auto& [k, v] : binary) entry(k, new CPBin(u"value", text(v)));
    for (const auto& [k, v] : strings) entry(k, new CPStr(u"value", text(v)));
    for (const auto& [k, v] : booleans) entry(k, new CPBool(u"value", v));
    return true;
}

bool OvCustomNode::getPrivateData(OdString& value) const
{
    auto it = binary.find(OdString(kPrivateData));
    if (it == binary.end()) return false;
    value = it->second;
    return true;
}

bool OvCustomNode::setPrivateData(const OdString& value, bool insert)
{
    auto it = binary.find(OdString(kPrivateData));
    if (it != binary.end()) it->second = value;
    else if (insert) binary[OdString(kPrivateData)] = value;
    else return false;
    return true;
}

// True says only that the entry exists. Callers preset `value` to tell unreadable text apart, as
// toDevMode does with -1 for the sizes.
bool OvCustomNode::getInt(int& value, const OdString& name) const
{
    auto it = numbers.find(name);
    if (it == numbers.end()) return false;
    CPNum num(u"", text(it->second));
    (void)num.getInt(value);
    return true;
}

// Without `insert` only an existing entry is rewritten; a missing one gives false and the map
// stays as it is.
bool OvCustomNode::setInt(int value, const OdString& name, bool insert)
{
    std::string digits = std::to_string(value);
    OdString t(digits.c_str());
    auto it = numbers.find(name);
    if (it != numbers.end()) it->second = t;
    else if (insert) numbers[name] = t;
    else return false;
    return true;
}

// Both letter cases count, so 'f' and 'F' give 15. Any other character gives 0, the same as '0'.
int OvCustomNode::hexDigitValue(OdChar c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}
