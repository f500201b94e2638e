/*
 * Runs over four fixed pairs of key word number and settings field, and asks the layer module for
 * the layer names of each key word. One pass fills the fields with the first name reported, the
 * other keeps a field only if a reported name matches its end. Both collect names through one
 * shared pointer, so look-ups must not nest or run on two threads.
 */
#include "SchemeLayers.h"

#include <string>
#include <vector>

#include "SchemeRecords.h"
#include "TZConcreteLayer.h"
#include "win/text.h"

namespace {

struct KeyWordField {
    uint16_t keyWord;
    // A reference to the settings' own array: a write through it changes the settings, which must
    // outlive the entry.
    char16_t (&field)[kSchemeTextChars];
};

std::vector<KeyWordField> Fields(SchemeSettings& settings)
{
    return {{8, settings.PosLayer}, {7, settings.NumLayer}, {11, settings.DescLayer}, {5, settings.SchemeLayer}};
}

// The names GetKeyWordLayers reports while one look-up runs (its callback has no argument of its own).
std::vector<std::u16string>* g_collected = nullptr;
void CollectLayer(const char16_t* name)
{
    if (name && g_collected) g_collected->emplace_back(name);
}

bool Collect(TZConcreteLayer& layers, uint16_t keyWord, std::vector<std::u16string>& names)
{
    if (!layers.GetKeyWordLayers) return false;
    g_collected = &names;
    bool answered = false;
    try {
        answered = layers.GetKeyWordLayers(CollectLayer, keyWord) != 0;
    } catch (...) {
    }
    g_collected = nullptr;
    return answered;
}

}  // namespace

bool ReadKeyWordLayers(TZConcreteLayer& layers, SchemeSettings& settings)
{
    for (const KeyWordField& k : Fields(settings)) {
        std::vector<std::u16string> names;
        // Fields handled before a failing look-up keep their new layer.
        if (!Collect(layers, k.keyWord, names)) return false;
        // A field holds 299 characters and its terminator.
        if (!names.empty()) CopySchemeText(k.field, names.front().c_str());
    }
    return true;
}

void MatchKeyWordLayers(TZConcreteLayer& layers, SchemeSettings& settings)
{
    for (const KeyWordField& k : Fields(settings)) {
        std::vector<std::u16string> names;
        if (!Collect(layers, k.keyWord, names)) continue;
        const std::u16string field(k.field, win::lengthBounded(k.field, kSchemeTextChars));
        std::u16string match;
        for (const std::u16string& name : names) {
            const std::u16string upper = win::toUpper(name);
            // The field's last characters, as many as the name has; a shorter field whole.
            const size_t start = field.size() > upper.size() ? field.size() - upper.size() : 0;
            if (win::compareNoCase(upper, std::u16string_view(field).substr(start)) == 0) {
                match = upper;
                break;
            }
        }
        // Without a match this empties the field. With "X|REBAR" and the name "rebar", start is 2
        // and the field becomes "REBAR".
        CopySchemeText(k.field, match.c_str());
    }
}
