// InsertTest.orx: a module of the host program that calls the exports of PvReoInsert.dll as the bar
// plug-in would. INSERTTEST reads an export name, then "name=value" lines up to an empty line (fields of
// the export's record or its arguments; "value=" sets the adjust panel's value the module keeps), fills the
// rest with defaults and the host's main window, calls the export and prints "INSERTTEST <export> <code>"
// ("done" for an export without a result), then every field as "name=value" (arrays as their entries,
// "name[i]=value") and the kept adjust value.
// INSERTKEYS prints the kept adjust value as "INSERTKEYS value=<v>", then reads "<template> <control> <text>"
// (an empty line posts nothing) and posts the text's characters and Enter to that control of the open window
// of that template (a combo box's characters to its edit field), as the keyboard does while a command waits:
// nothing delivers them before the command ends.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "InsertTestTables.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using inserttest::ExportEntry;
using inserttest::Field;
using inserttest::FieldKind;

HMODULE g_library = nullptr;
HWND g_main = nullptr;
// The adjust panel writes into this while it is open, across commands.
double g_adjustValue = 0;

void print(const std::string& line) { ovPrintf(u"%s\n", win::utf8ToUtf16(line).c_str()); }

std::string number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

bool parseReal(const std::string& text, double* out)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end) return false;
    *out = v;
    return true;
}

bool parseInt(const std::string& text, long long low, long long high, long long* out)
{
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high) return false;
    *out = v;
    return true;
}

// A block of an export with the storage its array fields point into.
class Block {
public:
    explicit Block(const ExportEntry& entry) : entry(entry), bytes(new unsigned char[entry.size ? entry.size : 1])
    {
        entry.make(bytes.get());
        for (const Field& f : entry.fields)
            if (f.kind == FieldKind::Window) at<HWND>(f) = g_main;
    }
    ~Block() { entry.destroy(bytes.get()); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    void* data() { return bytes.get(); }

    // "name=value" or "name[i]=value"; false for an unknown field or a value that does not fit.
    bool set(const std::string& name, const std::string& value)
    {
        std::string base = name;
        long long index = -1;
        if (const size_t open = name.find('['); open != std::string::npos && name.back() == ']') {
            base = name.substr(0, open);
            if (!parseInt(name.substr(open + 1, name.size() - open - 2), 0, 9999, &index)) return false;
        }
        const Field* f = find(base);
        if (!f || (index >= 0) != (f->kind == FieldKind::RealArray || f->kind == FieldKind::IntArray)) return false;
        long long n = 0;
        double d = 0;
        switch (f->kind) {
        case FieldKind::Int32:
            if (!parseInt(value, INT32_MIN, INT32_MAX, &n)) return false;
            at<int32_t>(*f) = static_cast<int32_t>(n);
            return true;
        case FieldKind::Byte:
            if (!parseInt(value, 0, 255, &n)) return false;
            at<uint8_t>(*f) = static_cast<uint8_t>(n);
            return true;
        case FieldKind::Real:
            if (!parseReal(value, &d)) return false;
            at<double>(*f) = d;
            return true;
        case FieldKind::Window:
            if (value != "main" && value != "null") return false;
            at<HWND>(*f) = value == "main" ? g_main : nullptr;
            return true;
        case FieldKind::Text: {
            const std::u16string text = win::utf8ToUtf16(value);
            if (text.size() >= f->count) return false;
            std::memcpy(&at<char16_t>(*f), text.c_str(), (text.size() + 1) * sizeof(char16_t));
            return true;
        }
        case FieldKind::RealArray: {
            if (!parseReal(value, &d)) return false;
            std::vector<double>& entries = realArrays[base];
            if (entries.size() <= size_t(index)) entries.resize(size_t(index) + 1);
            entries[size_t(index)] = d;
            at<double*>(*f) = entries.data();
            return true;
        }
        case FieldKind::IntArray: {
            if (!parseInt(value, INT32_MIN, INT32_MAX, &n)) return false;
            std::vector<int32_t>& entries = intArrays[base];
            if (entries.size() <= size_t(index)) entries.resize(size_t(index) + 1);
            entries[size_t(index)] = static_cast<int32_t>(n);
            at<int32_t*>(*f) = entries.data();
            return true;
        }
        }
        return false;
    }

    void printFields()
    {
        for (const Field& f : entry.fields) {
            switch (f.kind) {
            case FieldKind::Int32: print(f.name + "=" + std::to_string(at<int32_t>(f))); break;
            case FieldKind::Byte: print(f.name + "=" + std::to_string(at<uint8_t>(f))); break;
            case FieldKind::Real: print(f.name + "=" + number(at<double>(f))); break;
            case FieldKind::Window:
                print(f.name + "=" + (at<HWND>(f) == g_main ? "main" : at<HWND>(f) ? "other" : "null"));
                break;
            case FieldKind::Text: {
                std::u16string text(&at<char16_t>(f), f.count);
                print(f.name + "=" + win::utf16ToUtf8(text.substr(0, text.find(u'\0'))));
                break;
            }
            case FieldKind::RealArray:
                for (int i = 0, n = entryCount(f); i < n && at<double*>(f); ++i)
                    print(f.name + "[" + std::to_string(i) + "]=" + number(at<double*>(f)[i]));
                break;
            case FieldKind::IntArray:
                for (int i = 0, n = entryCount(f); i < n && at<int32_t*>(f); ++i)
                    print(f.name + "[" + std::to_string(i) + "]=" + std::to_string(at<int32_t*>(f)[i]));
                break;
            }
        }
    }

private:
    template <class T>
    T& at(const Field& f)
    {
        return *reinterpret_cast<T*>(bytes.get() + f.offset);
    }
    const Field* find(const std::string& name) const
    {
        for (const Field& f : entry.fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    // The number of entries an array field holds, as its count field tells (a count of real numbers is
    // taken whole), at most 1000; an array this module set holds only the entries it was given.
    int entryCount(const Field& f)
    {
        const Field* count = find(f.countField);
        double n = 0;
        if (count && count->kind == FieldKind::Real) n = at<double>(*count);
        if (count && count->kind == FieldKind::Int32) n = at<int32_t>(*count);
        if (!(n > 0)) return 0;
        n = std::min(n, 1000.0);
        const bool real = f.kind == FieldKind::RealArray;
        const void* pointer = real ? static_cast<const void*>(at<double*>(f)) : at<int32_t*>(f);
        const void* own = real ? static_cast<const void*>(realArrays[f.name].data()) : intArrays[f.name].data();
        const size_t stored = real ? realArrays[f.name].size() : intArrays[f.name].size();
        return int(pointer == own ? std::min(n, double(stored)) : n);
    }

    const ExportEntry& entry;
    std::unique_ptr<unsigned char[]> bytes;
    std::map<std::string, std::vector<double>> realArrays;
    std::map<std::string, std::vector<int32_t>> intArrays;
};

// Reads one line of the command; false when the script cancels.
bool readLine(const char16_t* prompt, std::string* line)
{
    char16_t buffer[512] = {};
    if (sds_getstring(1, prompt, buffer, 512) != RTNORM) return false;
    *line = win::utf16ToUtf8(buffer);
    return true;
}

void insertTest(OdEdCommandContext*)
{
    void* main = nullptr;
    sds_getmainhwnd(&main);
    g_main = static_cast<HWND>(main);
    std::string name;
    if (!readLine(u"\nExport: ", &name)) return;
    const ExportEntry* entry = nullptr;
    for (const ExportEntry& e : inserttest::exportTable())
        if (name == e.name) entry = &e;
    std::unique_ptr<Block> block;
    if (entry) block = std::make_unique<Block>(*entry);
    for (std::string line; readLine(u"\nField: ", &line) && !line.empty();) {
        const size_t equals = line.find('=');
        const std::string field = line.substr(0, equals), value = equals == std::string::npos ? "" : line.substr(equals + 1);
        double kept = 0;
        if (field == "value" && equals != std::string::npos && parseReal(value, &kept)) g_adjustValue = kept;
        else if (!block || equals == std::string::npos || !block->set(field, value)) print("INSERTTEST bad line " + line);
    }
    if (!entry) {
        print("INSERTTEST " + name + " unknown");
        return;
    }
    if (!g_library) g_library = LoadLibraryW(u"PvReoInsert.dll");
    void* fn = g_library ? reinterpret_cast<void*>(GetProcAddress(g_library, entry->name)) : nullptr;
    if (!fn) {
        print("INSERTTEST " + name + " missing");
        return;
    }
    const std::optional<int32_t> code = entry->call(fn, block->data(), &g_adjustValue);
    print("INSERTTEST " + name + " " + (code ? std::to_string(*code) : std::string("done")));
    block->printFields();
    print("value=" + number(g_adjustValue));
}

void insertKeys(OdEdCommandContext*)
{
    void* main = nullptr;
    sds_getmainhwnd(&main);
    g_main = static_cast<HWND>(main);
    print("INSERTKEYS value=" + number(g_adjustValue));
    std::string line;
    if (!readLine(u"\nKeys: ", &line) || line.empty()) return;
    std::istringstream in(line);
    int templateId = 0, control = 0;
    std::string text;
    in >> templateId >> control;
    std::getline(in >> std::ws, text);
    HWND window = nullptr;
    for (HWND h : ui::ownedWindows(g_main))
        if (int(ui::dialogTemplateId(h)) == templateId && IsWindowVisible(h)) window = h;
    HWND target = window ? GetDlgItem(window, control) : nullptr;
    if (!target) {
        print("INSERTKEYS no control " + line);
        return;
    }
    HWND field = GetWindow(target, GW_CHILD);
    if (!field) field = target;
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (char16_t c : win::utf8ToUtf16(text)) PostMessageW(field, WM_CHAR, c, 1);
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
}

class InsertTestModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"INSERT_UI_TEST", u"INSERTTEST", u"INSERTTEST", OdEdCommand::kModal, insertTest);
        odedRegCmds()->addCommand(u"INSERT_UI_TEST", u"INSERTKEYS", u"INSERTKEYS", OdEdCommand::kModal, insertKeys);
    }
    void uninitApp() override
    {
        odedRegCmds()->removeGroup(u"INSERT_UI_TEST");
        if (!g_library) return;
        // An adjust panel still open writes into this module's value: close it first.
        using AdjustFn = int32_t (*)(HWND, uint8_t, int32_t, double*);
        if (auto adjust = reinterpret_cast<AdjustFn>(reinterpret_cast<void*>(GetProcAddress(g_library, "AdjustDlg"))))
            adjust(g_main, 1, 0, &g_adjustValue);
        FreeLibrary(g_library);
        g_library = nullptr;
    }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(InsertTestModule)
