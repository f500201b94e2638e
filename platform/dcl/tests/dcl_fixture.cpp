/*
 * Gives each test a temporary folder and a Parser of its own, and answers the engine's file
 * searches from that folder. SetUp stores the folder's path in searchFolder(), where sds_findfile
 * looks up relative names, and searched() collects the names asked for. Both are process-wide, so
 * the tests of one process must run one after another.
 */
#include "dcl_fixture.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Main.h"
#include "win/module.h"
#include "win/text.h"

namespace dcltest {

std::vector<std::u16string>& searched()
{
    static std::vector<std::u16string> names;
    return names;
}

std::string& searchFolder()
{
    static std::string folder;
    return folder;
}

HMODULE resources()
{
    // Runs on the first call only, so a failed load stays null for the whole process; SetUp
    // asserts on it.
    static HMODULE module = LoadLibraryExW(win::utf8ToUtf16(DCL_RES_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

void initialiseEngine()
{
    static bool ready = false;
    if (ready) return;
    dclMain().m_parser.setReadWait(false);
    ASSERT_EQ(dclMain().m_parser.Initialise("", 0, "dcl-engine-tests-unused.log"), DCL_OK);
    // Reached only on success, since ASSERT_EQ returns from the function: a failed attempt is
    // repeated by the next call.
    ready = true;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DclTest::SetUp()
{
    ASSERT_NE(resources(), nullptr);
    dcl::setResources(resources());
    if (defaultAttributes().entryCount() == 0) defaultAttributes().Build();
    win::msgBoxClear();
    searched().clear();
    // mkdtemp replaces the X's in place, so this must be a writable array, and m_dir is taken from
    // it afterwards.
    char pattern[] = "/tmp/orva-dcl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    searchFolder() = m_dir.string();
    m_parser = std::make_unique<Parser>();
    m_parser->setReadWait(false);
}

void DclTest::TearDown()
{
    m_parser.reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the clean-up.
    std::filesystem::remove_all(m_dir, ec);
}

std::string DclTest::write(const std::string& name, const std::string& text)
{
    const std::filesystem::path p = m_dir / name;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // caller loads the path.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

void DclTest::restart(const std::vector<std::pair<std::string, std::string>>& files)
{
    TearDown();
    // Makes a new folder, so the files can only be written after it.
    SetUp();
    builtIns();
    for (const auto& [name, text] : files) write(name, text);
}

void DclTest::builtIns()
{
    ASSERT_EQ(m_parser->Initialise("", 0, "dcl-tests-unused.log"), DCL_OK);
    ASSERT_GE(m_parser->files().size(), 2u);
    // Drops what Initialise itself caused, so that boxes() and searched() show only the test's own
    // doings.
    win::msgBoxClear();
    searched().clear();
}

int32_t DclTest::load(const std::string& name, const std::string& text, int32_t* number)
{
    int32_t n = 0;
    const int32_t r = m_parser->Load(write(name, text), &n);
    if (number) *number = n;
    return r;
}

std::vector<std::string> DclTest::boxes() const
{
    std::vector<std::string> out;
    for (const auto& r : win::msgBoxLog()) out.push_back(win::wideToNarrow(r.text));
    return out;
}

std::vector<std::string> DclTest::captions() const
{
    std::vector<std::string> out;
    for (const auto& r : win::msgBoxLog()) out.push_back(win::wideToNarrow(r.caption));
    return out;
}

std::string DclTest::logText() const
{
    // What the error log keeps: the messages whose level is not above the audit level.
    std::string out;
    // The second character is the level digit and the text starts at the fourth: at audit level 1
    // a message with '2' there is left out.
    for (const auto& m : m_parser->logMessages())
        if (m.size() >= 3 && m[1] - '0' <= m_parser->auditLevel()) out += m.substr(3);
    return out;
}

TreeNode* DclTest::definition(const std::string& name) const
{
    // Goes from the newest file back, so a later definition hides an earlier one of the same name.
    for (auto it = m_parser->files().rbegin(); it != m_parser->files().rend(); ++it)
        if (const auto* trees = (*it)->treesNamed(name)) return trees->front()->root();
    return nullptr;
}

}  // namespace dcltest

// The host's file search the engine binds by name: the tests' program exports it. A full path that
// exists is answered as it is; a bare name is looked for in the test's folder.
extern "C" __attribute__((visibility("default"))) int32_t sds_findfile(const char16_t* name, char16_t* result,
                                                                        int32_t size)
{
    dcltest::searched().push_back(name);
    std::string n = win::wideToNarrow(name);
    std::filesystem::path p = n;
    if (!p.is_absolute()) p = std::filesystem::path(dcltest::searchFolder()) / n;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return -5001;
    const std::u16string found = win::utf8ToUtf16(p.string());
    // size counts char16_t units including the terminator: a path of 20 units needs a size of at
    // least 21.
    if (found.size() >= size_t(size)) return -5001;
    std::memcpy(result, found.c_str(), (found.size() + 1) * sizeof(char16_t));
    return 5100;
}
