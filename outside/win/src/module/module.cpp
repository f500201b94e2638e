// Modules by name over the dynamic loader. A module handle is the module's load address (as on Windows),
// so a handle can be told for any object of the process, whoever loaded it. Modules loaded here are kept
// in a table with their reference counts; each table entry holds exactly one loader reference.
#include <atomic>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "win/module.h"
#include "unloads.h"
#include "win/path.h"
#include "win/text.h"

namespace {

std::atomic<uint64_t> g_unloads{0};

using AttachHook = int32_t (*)(void*, uint32_t, void*);

struct Entry {
    void* dl = nullptr;
    std::string path;         // absolute Linux path of the file
    uint32_t refs = 0;
    bool attached = false;    // the attach hook has run and the detach hook is owed
    bool preloaded = false;   // already in the process (a dependency) when first loaded here
    bool hookless = false;    // loaded as code and found without an attach hook
};

// Never destroyed: modules unloaded by the C runtime at exit may still call FreeLibrary from their
// static destructors.
std::recursive_mutex& tableLock()
{
    static auto* m = new std::recursive_mutex;
    return *m;
}

std::map<uintptr_t, Entry>& table()
{
    static auto* t = new std::map<uintptr_t, Entry>;
    return *t;
}

thread_local std::string t_loadError;

// ---- names

std::u16string foldCase(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        UChar32 c;
        U16_NEXT(s.data(), i, s.size(), c);
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (c <= 0xFFFF) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(U16_LEAD(c));
            out.push_back(U16_TRAIL(c));
        }
    }
    return out;
}

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

size_t fileNameStart(std::u16string_view name)
{
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (isSeparator(name[i]) || (i == 1 && name[1] == u':')) start = i + 1;
    return start;
}

bool isBareName(std::u16string_view name) { return fileNameStart(name) == 0; }

// Windows rule: a file name without extension gets ".dll"; a trailing '.' stands for "no extension".
std::u16string withDefaultExtension(std::u16string_view name)
{
    std::u16string s(name);
    size_t start = fileNameStart(s);
    std::u16string_view file = std::u16string_view(s).substr(start);
    if (file.empty()) return s;
    if (file.back() == u'.') {
        s.pop_back();
        return s;
    }
    if (file.find(u'.') == std::u16string_view::npos) s += u".dll";
    return s;
}

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string absoluteNormal(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file of that name in the folder, found without regard to case (the exact spelling first; among
// several spellings that differ only in case, the first in byte order).
std::string findInFolder(const std::string& folder, std::u16string_view name)
{
    if (folder.empty() || name.empty()) return {};
    std::string exact = folder + (folder.back() == '/' ? "" : "/") + win::utf16ToUtf8(name);
    if (isFile(exact)) return exact;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::u16string want = foldCase(name);
    std::vector<std::string> matches;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (foldCase(win::utf8ToUtf16(n)) == want) matches.push_back(n);
    }
    ::closedir(dir);
    std::sort(matches.begin(), matches.end());
    for (const std::string& m : matches) {
        std::string p = folder + (folder.back() == '/' ? "" : "/") + m;
        if (isFile(p)) return p;
    }
    return {};
}

// The program's file: the process keeps it until it ends.
std::string programPath()
{
    static const std::string* path = [] {
        char buf[PATH_MAX + 1];
        ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
        return n <= 0 ? new std::string : new std::string(buf, static_cast<size_t>(n));
    }();
    return *path;
}

// The folder of this library, which stays where it was loaded from while it is loaded.
std::string systemFolder()
{
    // Never destroyed, as the module table.
    static const std::string* folder = [] {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&systemFolder), &info) == 0 || !info.dli_fname) return new std::string;
        return new std::string(dirName(absoluteNormal(info.dli_fname)));
    }();
    return *folder;
}

// The entries of PATH as Windows writes it (';') or as Linux does (':'); a drive colon ("C:\bin") is not
// a separator.
std::vector<std::string> pathEntries(const std::string& s)
{
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i <= s.size(); ++i) {
        char c = i < s.size() ? s[i] : ';';
        bool driveColon = c == ':' && cur.size() == 1 && std::isalpha(static_cast<unsigned char>(cur[0])) &&
                          i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '/');
        if ((c == ';' || c == ':') && !driveColon) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

std::string pathVariable()
{
    const char* env = std::getenv("PATH");
    return env ? env : "";
}

std::vector<std::string> pathFolders()
{
    std::vector<std::string> out;
    for (const std::string& entry : pathEntries(pathVariable())) out.push_back(win::hostPath(win::utf8ToUtf16(entry)));
    return out;
}

// Whether every PATH entry is a Linux path that names its folder as written: such a folder list changes
// only with PATH itself, or where a folder comes or goes.
bool literalPath(const std::string& path)
{
    for (const std::string& entry : pathEntries(path)) {
        if (entry[0] != '/') return false;
        std::string normal = std::filesystem::path(entry).lexically_normal().string();
        while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
        if (win::hostPath(win::utf8ToUtf16(entry)) != normal) return false;
    }
    return true;
}

std::string currentFolder()
{
    char cwd[PATH_MAX + 1];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

std::vector<std::string> searchFolders()
{
    std::vector<std::string> folders;
    std::string exe = programPath();
    if (!exe.empty()) folders.push_back(dirName(exe));
    folders.push_back(systemFolder());
    if (std::string cwd = currentFolder(); !cwd.empty()) folders.push_back(std::move(cwd));
    for (std::string& f : pathFolders()) folders.push_back(std::move(f));
    return folders;
}

// A name with a folder: through the file layer, then the file name without regard to case.
std::string resolvePath(std::u16string_view name)
{
    std::string host = win::hostPath(name);
    if (host.empty()) return {};
    if (isFile(host)) return host;
    size_t start = fileNameStart(name);
    return findInFolder(dirName(host), name.substr(start));
}

// ---- objects of the process

struct LoadedObject {
    uintptr_t base = 0;
    std::string path;   // absolute; the program's own file for the program
    const char* name = nullptr;  // the loader's name, "" for the program
    const void* linkName = nullptr;
};

uintptr_t objectBase(const dl_phdr_info* info)
{
    uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<uintptr_t>(lowest, info->dlpi_phdr[i].p_vaddr & ~(page - 1));
    return lowest == UINTPTR_MAX ? 0 : info->dlpi_addr + lowest;
}

// With `normalized` false, the paths of the loader's absolute names are left as the loader gives them.
std::vector<LoadedObject> loadedObjects(bool normalized = true)
{
    std::vector<LoadedObject> out;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* v = static_cast<std::vector<LoadedObject>*>(data);
            LoadedObject o;
            o.base = objectBase(info);
            o.name = info->dlpi_name ? info->dlpi_name : "";
            o.linkName = info->dlpi_name;
            if (o.base != 0) v->push_back(o);
            return 0;
        },
        &out);
    for (size_t i = 0; i < out.size(); ++i) {
        // The first object is the program; its loader name is empty.
        if (i == 0 && out[i].name[0] == '\0')
            out[i].path = programPath();
        else if (out[i].name[0] == '/')
            out[i].path = normalized ? absoluteNormal(out[i].name) : out[i].name;
        else
            out[i].path = out[i].name;
    }
    return out;
}

uintptr_t baseOfHandle(void* dl)
{
    link_map* lm = nullptr;
    if (::dlinfo(dl, RTLD_DI_LINKMAP, &lm) != 0 || !lm) return 0;
    struct Probe { const link_map* lm; uintptr_t base; } probe{lm, 0};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* p = static_cast<Probe*>(data);
            if (info->dlpi_name == p->lm->l_name && info->dlpi_addr == p->lm->l_addr) {
                p->base = objectBase(info);
                return 1;
            }
            return 0;
        },
        &probe);
    return probe.base;
}

std::optional<LoadedObject> findByBase(uintptr_t base)
{
    for (LoadedObject& o : loadedObjects())
        if (o.base == base) return o;
    return std::nullopt;
}

// The first object loaded whose file name equals the name without regard to case.
// Whether a file name (UTF-8) equals a case-folded name; ASCII is compared as it stands, only other
// text is folded.
bool sameFoldedName(std::string_view file, const std::u16string& folded)
{
    if (file.size() == folded.size()) {
        bool ascii = true;
        for (size_t i = 0; ascii && i < file.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(file[i]);
            if (c >= 0x80 || folded[i] >= 0x80) {
                ascii = false;
                break;
            }
            if (static_cast<char16_t>(std::tolower(c)) != folded[i]) return false;
        }
        if (ascii) return true;
    } else if (std::all_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;  // folding keeps the length of ASCII text
    }
    return foldCase(win::utf8ToUtf16(file)) == folded;
}

std::optional<LoadedObject> findByName(std::u16string_view fileName)
{
    const std::u16string want = foldCase(fileName);
    // Only objects whose loader name ends in that file name are looked at further: the walk itself
    // builds nothing for the others.
    struct Walk {
        const std::u16string* want;
        bool first = true;
        std::vector<LoadedObject> named;
    } walk{&want, true, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* w = static_cast<Walk*>(data);
            const char* name = info->dlpi_name ? info->dlpi_name : "";
            const bool program = w->first && name[0] == '\0';
            w->first = false;
            std::string_view raw = name;
            if (!program) {
                const size_t slash = raw.rfind('/');
                if (raw.empty() || !sameFoldedName(slash == raw.npos ? raw : raw.substr(slash + 1), *w->want)) return 0;
            }
            LoadedObject o;
            o.base = objectBase(info);
            o.name = name;
            o.linkName = info->dlpi_name;
            if (o.base != 0) w->named.push_back(o);
            return 0;
        },
        &walk);
    for (LoadedObject& o : walk.named) {
        // The loader's names hold the file name as the path does, so only the match needs its path.
        const std::string raw = o.name[0] == '\0' ? programPath() : std::string(o.name);
        if (raw.empty() || !sameFoldedName(baseName(raw), want)) continue;
        o.path = raw[0] == '/' ? absoluteNormal(raw) : raw;
        if (!o.path.empty() && sameFoldedName(baseName(o.path), want)) return o;
    }
    return std::nullopt;
}

std::optional<LoadedObject> findByFile(const std::string& path)
{
    struct stat want;
    if (::stat(path.c_str(), &want) != 0) return std::nullopt;
    for (LoadedObject& o : loadedObjects()) {
        struct stat st;
        if (!o.path.empty() && ::stat(o.path.c_str(), &st) == 0 && st.st_dev == want.st_dev &&
            st.st_ino == want.st_ino)
            return o;
    }
    return std::nullopt;
}

// ---- names that were not found

// A bare name that no search folder held is remembered, with what the answer depended on: the search
// folders, each folder's modification time (a file added, removed or renamed there changes it) and the
// loader's counts of objects added to and removed from the process (a module of that name may come in
// by path or as a dependency). Searching again costs a walk over every folder; checking costs a stat
// of each.
struct FolderStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
};

struct Miss {
    std::vector<std::string> folders;
    // Per folder the folder itself, or its nearest existing parent while it does not exist (where it
    // would appear), and that one's stamp; each guard once.
    std::vector<std::string> guards;
    std::vector<FolderStamp> stamps;
    std::string pathVariable, currentFolder;
    bool literal = false;  // the folders follow from PATH and the current folder alone
    unsigned long long adds = 0, subs = 0;
};

std::string guardOf(const std::string& folder)
{
    std::string guard = folder;
    struct stat st;
    while (!guard.empty() && ::stat(guard.c_str(), &st) != 0) {
        const std::string parent = dirName(guard);
        if (parent == guard) break;
        guard = parent;
    }
    return guard;
}

std::map<std::u16string, Miss>& misses()
{
    static auto* m = new std::map<std::u16string, Miss>;
    return *m;
}

timespec now()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

FolderStamp stampOf(const std::string& folder)
{
    FolderStamp s;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.mtime = st.st_mtim;
    return s;
}

bool sameStamp(const FolderStamp& a, const FolderStamp& b)
{
    return a.exists == b.exists && a.dev == b.dev && a.ino == b.ino && a.mtime.tv_sec == b.mtime.tv_sec &&
           a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// File times come from a coarse clock: a folder changed shortly before the search may change again
// within the same tick, unseen. Such a stamp proves nothing, and the miss is not kept.
bool settled(const FolderStamp& s, const timespec& searched)
{
    if (!s.exists) return true;
    constexpr long long kMargin = 50'000'000;  // ns, well above any clock tick
    const long long age = (searched.tv_sec - s.mtime.tv_sec) * 1'000'000'000LL + (searched.tv_nsec - s.mtime.tv_nsec);
    return age > kMargin;
}

void loaderCounts(unsigned long long& adds, unsigned long long& subs)
{
    struct Counts { unsigned long long adds = 0, subs = 0; } counts;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) -> int {
            auto* c = static_cast<Counts*>(data);
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
                c->adds = info->dlpi_adds;
                c->subs = info->dlpi_subs;
            }
            return 1;
        },
        &counts);
    adds = counts.adds;
    subs = counts.subs;
}

// A bare name an object of the process answered, with the loader's counts then: while no object came or
// went since, the same object is the first of that name.
struct Found {
    uintptr_t base = 0;
    std::string path;
    unsigned long long adds = 0, subs = 0;
};

std::map<std::u16string, Found>& founds()
{
    static auto* m = new std::map<std::u16string, Found>;
    return *m;
}

// Where a bare name is searched: the objects of the process, then each search folder; empty when
// nothing holds it. `loadedBase` is the load address when an object of the process answered.
std::string findBareName(const std::u16string& name, uintptr_t& loadedBase)
{
    loadedBase = 0;
    const std::u16string folded = foldCase(name);
    unsigned long long adds = 0, subs = 0;
    loaderCounts(adds, subs);
    if (auto found = founds().find(folded); found != founds().end()) {
        if (found->second.adds == adds && found->second.subs == subs) {
            loadedBase = found->second.base;
            return found->second.path;
        }
        founds().erase(found);
    }
    const std::string path = pathVariable(), here = currentFolder();
    std::vector<std::string> folders;
    bool haveFolders = false;
    auto known = misses().find(folded);
    if (known != misses().end()) {
        Miss& m = known->second;
        bool valid = true;
        if (!m.literal || m.pathVariable != path || m.currentFolder != here) {
            folders = searchFolders();
            haveFolders = true;
            valid = m.folders == folders;
        }
        for (size_t i = 0; valid && i < m.guards.size(); ++i) valid = sameStamp(m.stamps[i], stampOf(m.guards[i]));
        if (valid && m.adds == adds && m.subs == subs) return {};
        if (!valid) misses().erase(known);
    }
    // A module of that name already in the process is the one meant, wherever it was found.
    if (std::optional<LoadedObject> o = findByName(name)) {
        misses().erase(folded);
        loadedBase = o->base;
        founds()[folded] = Found{o->base, o->path, adds, subs};
        return o->path;
    }
    known = misses().find(folded);
    if (known != misses().end()) {
        // Modules came and went, none of that name: the folders still hold nothing.
        known->second.adds = adds;
        known->second.subs = subs;
        return {};
    }
    if (!haveFolders) folders = searchFolders();
    Miss miss;
    miss.folders = folders;
    miss.pathVariable = path;
    miss.currentFolder = here;
    miss.literal = literalPath(path);
    miss.adds = adds;
    miss.subs = subs;
    const timespec searched = now();
    bool keep = true;
    for (const std::string& folder : folders) {
        // A folder named twice (PATH often repeats one), or two missing ones under one parent, is
        // checked once.
        std::string guard = guardOf(folder);
        if (std::find(miss.guards.begin(), miss.guards.end(), guard) == miss.guards.end()) {
            miss.guards.push_back(std::move(guard));
            miss.stamps.push_back(stampOf(miss.guards.back()));
            keep = keep && settled(miss.stamps.back(), searched);
        }
        std::string found = findInFolder(folder, name);
        if (!found.empty()) return found;
    }
    if (keep) misses()[folded] = std::move(miss);
    return {};
}

uintptr_t programBase()
{
    std::vector<LoadedObject> all = loadedObjects();
    return all.empty() ? 0 : all.front().base;
}

bool isProgram(const std::string& path)
{
    struct stat a, b;
    return ::stat(path.c_str(), &a) == 0 && ::stat("/proc/self/exe", &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// A loader handle for a module handle; `owned` handles must be closed by the caller.
struct Handle {
    void* dl = nullptr;
    bool owned = false;
    std::string path;
    uintptr_t base = 0;

    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : dl(o.dl), owned(o.owned), path(std::move(o.path)), base(o.base) { o.owned = false; }
    ~Handle()
    {
        if (owned && dl) ::dlclose(dl);
    }
};

std::optional<Handle> openHandle(HMODULE module)
{
    uintptr_t base = module ? reinterpret_cast<uintptr_t>(module) : programBase();
    Handle h;
    h.base = base;
    auto it = table().find(base);
    if (it != table().end()) {
        h.dl = it->second.dl;
        h.path = it->second.path;
        return h;
    }
    std::optional<LoadedObject> o = findByBase(base);
    if (!o) return std::nullopt;
    h.dl = o->name[0] == '\0' ? ::dlopen(nullptr, RTLD_NOW) : ::dlopen(o->name, RTLD_NOW | RTLD_NOLOAD);
    if (!h.dl) return std::nullopt;
    h.owned = true;
    h.path = o->path;
    return h;
}

void* ownSymbol(const Handle& h, const char* name)
{
    ::dlerror();
    void* sym = ::dlsym(h.dl, name);
    if (!sym) return nullptr;
    // The object that holds the address, by the loader's own table: dladdr would also look for the
    // nearest symbol, through every symbol of the object.
    dl_find_object found{};
    link_map* own = nullptr;
    if (::_dl_find_object(sym, &found) == 0 && ::dlinfo(h.dl, RTLD_DI_LINKMAP, &own) == 0 && own)
        return found.dlfo_link_map == own ? sym : nullptr;
    Dl_info info{};
    if (::dladdr(sym, &info) == 0 || reinterpret_cast<uintptr_t>(info.dli_fbase) != h.base) return nullptr;
    return sym;
}

DWORD errorFromLoader(const std::string& text)
{
    if (text.find("cannot open shared object") != std::string::npos) return ERROR_MOD_NOT_FOUND;
    if (text.find("undefined symbol") != std::string::npos) return ERROR_PROC_NOT_FOUND;
    return ERROR_BAD_FORMAT;
}

// Drops one reference; at zero runs the detach hook and unloads.
void release(uintptr_t base)
{
    auto it = table().find(base);
    if (it == table().end()) return;
    if (it->second.refs > 1) {
        --it->second.refs;
        return;
    }
    it->second.refs = 0;
    if (it->second.attached) {
        it->second.attached = false;
        Handle h;
        h.dl = it->second.dl;
        h.base = base;
        if (auto hook = reinterpret_cast<AttachHook>(ownSymbol(h, "OrvaDllMain"))) {
            try {
                hook(reinterpret_cast<void*>(base), DLL_PROCESS_DETACH, nullptr);
            } catch (...) {
            }
        }
        it = table().find(base);  // the hook may have loaded or freed modules
        if (it == table().end()) return;
        if (it->second.refs > 0) return;  // loaded again from its own detach
    }
    void* dl = it->second.dl;
    table().erase(it);
    g_unloads.fetch_add(1);
#ifdef ORVA_WIN_KEEP_FREED_MAPPED
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(base), &info) && info.dli_fname)
        ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
    ::dlclose(dl);
}

HMODULE load(LPCWSTR fileName, DWORD flags)
{
    std::u16string name = withDefaultExtension(fileName);
    if (name.empty() || fileNameStart(name) == name.size()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const bool asData = (flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE |
                                  LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE)) != 0;

    std::lock_guard<std::recursive_mutex> guard(tableLock());
    std::string path;
    if (isBareName(name)) {
        uintptr_t loadedBase = 0;
        path = findBareName(name, loadedBase);
        // Already loaded here and attached (or never to be): another reference is all a load would add.
        auto it = loadedBase ? table().find(loadedBase) : table().end();
        if (it != table().end() && it->second.refs > 0 && it->second.path == path &&
            (asData || it->second.attached || it->second.preloaded || it->second.hookless)) {
            ++it->second.refs;
            t_loadError.clear();
            return reinterpret_cast<HMODULE>(loadedBase);
        }
    } else {
        path = resolvePath(name);
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    path = absoluteNormal(path);
    if (isProgram(path)) {
        // The program is never loaded again nor unloaded; its handle stands for it, as on Windows.
        t_loadError.clear();
        return reinterpret_cast<HMODULE>(programBase());
    }

    bool preloaded = false;
    if (void* probe = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        preloaded = true;
        ::dlclose(probe);
    }
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* err = ::dlerror();
        t_loadError = err ? err : "";
        SetLastError(errorFromLoader(t_loadError));
        return nullptr;
    }
    uintptr_t base = baseOfHandle(dl);
    if (base == 0) {
        ::dlclose(dl);
        t_loadError = "no load address for " + path;
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    auto it = table().find(base);
    if (it != table().end()) {
        ::dlclose(dl);  // the entry keeps its one loader reference
        ++it->second.refs;
    } else {
        Entry e;
        e.dl = dl;
        e.path = path;
        e.refs = 1;
        e.preloaded = preloaded;
        it = table().emplace(base, std::move(e)).first;
    }

    if (!asData && !it->second.attached && !it->second.preloaded) {
        Handle h;
        h.dl = it->second.dl;
        h.base = base;
        auto hook = reinterpret_cast<AttachHook>(ownSymbol(h, "OrvaDllMain"));
        it->second.hookless = !hook;
        if (hook) {
            it->second.attached = true;
            int32_t ok = 0;
            try {
                ok = hook(reinterpret_cast<void*>(base), DLL_PROCESS_ATTACH, nullptr);
            } catch (...) {
                ok = 0;
            }
            if (!ok) {
                // As on Windows: the refused module hears its detach and goes again.
                release(base);
                t_loadError = "attach hook of " + path + " refused the load";
                SetLastError(ERROR_DLL_INIT_FAILED);
                return nullptr;
            }
        }
    }
    t_loadError.clear();
    return reinterpret_cast<HMODULE>(base);
}

}  // namespace

extern "C" {

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags)
{
    constexpr DWORD known = DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE | LOAD_WITH_ALTERED_SEARCH_PATH |
                            LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
    if (!fileName || reserved || (flags & ~known)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        return load(fileName, flags);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

BOOL FreeLibrary(HMODULE module)
{
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    try {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        uintptr_t base = reinterpret_cast<uintptr_t>(module);
        if (table().count(base)) {
            release(base);
            return TRUE;
        }
        // Loaded by the dynamic loader as a dependency: it stays as long as its dependants.
        if (findByBase(base)) return TRUE;
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!procName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (IS_INTRESOURCE(procName)) {
        // An export by number n is the symbol OrvaOrdinal<n> of the module.
        const std::string name = "OrvaOrdinal" + std::to_string(reinterpret_cast<uintptr_t>(procName));
        void* sym = win::moduleSymbol(module, name.c_str());
        if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
        return reinterpret_cast<FARPROC>(sym);
    }
    void* sym = win::moduleSymbol(module, procName);
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    try {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        if (!moduleName) return reinterpret_cast<HMODULE>(programBase());
        std::u16string name = withDefaultExtension(moduleName);
        std::optional<LoadedObject> o;
        if (isBareName(name)) {
            o = findByName(name);
        } else {
            std::string path = resolvePath(name);
            if (!path.empty()) o = findByFile(path);
        }
        if (!o) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<HMODULE>(o->base);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName) return GetModuleHandleW(nullptr);
    const std::u16string name = win::narrowToWide(moduleName);
    return GetModuleHandleW(name.c_str());
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (!fileName && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string path;
    try {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        std::optional<Handle> h = openHandle(module);
        if (!h || h->path.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = win::windowsPath(h->path);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= size) {
        // Windows: cut to size - 1 characters, terminated, and the result is the buffer size.
        std::memcpy(fileName, path.data(), (size - 1) * sizeof(char16_t));
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.data(), path.size() * sizeof(char16_t));
    fileName[path.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

}  // extern "C"

namespace win {

std::string moduleFolder(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    std::optional<Handle> h = openHandle(module);
    if (!h || h->path.empty()) return {};
    return dirName(h->path);
}

void* moduleSymbol(HMODULE module, const char* name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        std::optional<Handle> h = openHandle(module);
        if (!h) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        void* sym = ownSymbol(*h, name);
        if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
        return sym;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

std::string moduleLoadError() { return t_loadError; }

uint64_t moduleUnloads() { return g_unloads.load(); }

}  // namespace win
