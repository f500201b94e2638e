/*
 * Answers the table commands' two dialog calls from one shared ScriptedSheet, which a test reaches
 * through ScriptedSheetState and fills beforehand. ColumnBarTable logs its call, then acts by
 * mode: 0 binds the table object, 3 applies the settings to the bound object and 1 unbinds it.
 * ElemLayerTable logs its inputs and can write scripted choices back through its pointers.
 */
#include "ScriptedSheet.h"

#include "ElemLayerTable.h"

namespace {

ScriptedSheet& state()
{
    // Built on first use and not reset here, so logs and settings carry over between calls.
    static ScriptedSheet s;
    return s;
}

// What the real sheet does on apply: clear, the page codes, the export mode, the record, the build.
void apply(InsertTable* object)
{
    ScriptedSheet& s = state();
    object->setValue(-2, 0, 0);
    for (const auto& h : s.heads) object->setValue(0, 0, reinterpret_cast<intptr_t>(h.c_str()));
    // Taken by reference because the address itself is passed; a copy's address would not outlive
    // the iteration.
    for (double& w : s.widths) object->setValue(1, 0, reinterpret_cast<intptr_t>(&w));
    object->setValue(12, 0, reinterpret_cast<intptr_t>(&s.exportMode));
    object->setValue(3, 0, reinterpret_cast<intptr_t>(&s.data));
    object->setValue(-1, 0, 0);
}

// Borrowed, not owned: the object must stay alive from mode 0 until mode 1 or the last mode 3.
InsertTable* g_bound = nullptr;

// Stops at the shorter list and never grows the target: two scripted values for three entries
// leave the third as it was.
template <class T, class U>
void copyBack(OdArray<T>* target, const std::vector<U>& source)
{
    for (size_t i = 0; i < source.size() && i < target->size(); ++i) (*target)[static_cast<unsigned>(i)] = source[i];
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ScriptedSheet* ScriptedSheetState() { return &state(); }

extern "C" __attribute__((visibility("default"))) int32_t ColumnBarTable(int32_t mode, int32_t kind, InsertTable* object,
                                                                        int32_t edit)
{
    ScriptedSheet& s = state();
    s.calls.push_back({mode, kind, edit});
    switch (mode) {
    case 0:
        if (s.openAnswer != 1) return s.openAnswer;
        g_bound = object;
        // When editing, nothing is applied on opening; the object keeps its settings until mode 3.
        if (!edit) apply(object);
        return 1;
    case 1: g_bound = nullptr; return 1;
    case 3:
        if (!g_bound) return 0;
        apply(g_bound);
        return 1;
    case 4:
        if (s.textFile.empty()) return 0;
        object->setValue(4, 0, reinterpret_cast<intptr_t>(s.textFile.c_str()));
        return 1;
    default: return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t ElemLayerTable(
    uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts, OdArray<int32_t>* flags,
    uint8_t* selectLayers, OdArray<OdString>* keyWords, OdArray<int32_t>* keyWordFlags, uint8_t* includeOverwritten,
    int32_t mode)
{
    ScriptedSheet& s = state();
    ScriptedSheet::Shown shown;
    shown.mode = mode;
    shown.selectElements = *selectElements;
    shown.selectLayers = *selectLayers;
    shown.includeOverwritten = *includeOverwritten;
    for (const OdString& n : *names) shown.names.emplace_back(n.c_str());
    for (const OdString& k : *keyWords) shown.keyWords.emplace_back(k.c_str());
    shown.counts.assign(counts->begin(), counts->end());
    shown.flags.assign(flags->begin(), flags->end());
    shown.keyWordFlags.assign(keyWordFlags->begin(), keyWordFlags->end());
    s.filters.push_back(std::move(shown));
    // Runs after the snapshot is stored, so the log keeps the values as shown, not as answered.
    if (s.filterResult == 1 && s.answer) {
        *selectElements = s.selectElements;
        *selectLayers = s.selectLayers;
        *includeOverwritten = s.includeOverwritten;
        copyBack(flags, s.flags);
        copyBack(counts, s.counts);
        copyBack(keyWordFlags, s.keyWordFlags);
    }
    return s.filterResult;
}
