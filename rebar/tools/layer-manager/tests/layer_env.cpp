/*
 * Starts the host once for the whole test program and gives the tests drawings, standard files and
 * managers to work on. The global environment sets the data folder first, then loads the loader
 * plug-in and the text library, and only then starts the host with the layer manager module. The
 * scratch drawing and the standard folder each switch process-wide state on construction and reset
 * it on destruction, so tests using them must not run in parallel within one process.
 */
#include "layer_env.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>

#include "CallFunctions.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "win/env.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

class LayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The per-user data folder (its menu file) below a folder whose name holds a double quote.
        appData = fs::temp_directory_path() / ("orva-layers-app\"data-" + std::to_string(::getpid()));
        fs::create_directories(appData);
        setenv("ORVA_APPDATA", appData.c_str(), 1);
        // config.ini lies beside the loader plug-in, as in an installation.
        ASSERT_NE(LoadLibraryW((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/PvReoConcrete.orx").c_str()), nullptr);
        // The texts of group 22 from the built database, as the loader provides it.
        HMODULE odbc = LoadLibraryW((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/PvReoODBC.dll").c_str());
        // A fatal assertion returns from SetUp at once, so the host is not started without the
        // texts. googletest then skips the tests but still calls TearDown.
        ASSERT_NE(odbc, nullptr);
        auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(odbc, "tzODBCInitW");
        std::u16string folder = win::windowsPath(ORVA_BIN_DIR);
        // The folder is passed with a closing separator in its own style: a path starting with '/'
        // gets '/', one such as Z:\bin gets a backslash.
        folder += folder.rfind(u'/', 0) == 0 ? u'/' : u'\\';
        ASSERT_TRUE(init && init(folder.c_str(), 1, 1033, nullptr, -1) == 1);
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override
    {
        ovhost::stop();
        fs::remove_all(appData);
    }
    fs::path appData;
};

// The variable exists so that its initializer registers the environment before main runs the
// tests. googletest owns the object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new LayerEnvironment);

int g_folders = 0;

}  // namespace

OdDbDatabase* hostDatabase() { return oddbHostAppServices()->workingDatabase(); }

ScratchDrawing::ScratchDrawing() : m_db(OdDbDatabase::create()), m_previous(hostDatabase())
{
    oddbHostAppServices()->setWorkingDatabase(m_db.get());
}
// Members are destroyed after this body, so m_db still holds the drawing while the host is
// switched away from it. Nested drawings must end in reverse order, or a stale database is put
// back.
ScratchDrawing::~ScratchDrawing() { oddbHostAppServices()->setWorkingDatabase(m_previous); }

StandardFolder::StandardFolder(bool withFiles)
    : m_path(fs::temp_directory_path() / ("orva-layers-" + std::to_string(::getpid()) + "-" + std::to_string(++g_folders)))
{
    // Process id and counter keep folders of one run apart; a leftover from an earlier process
    // with the same id is cleared here.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
    if (withFiles)
        for (const char* name : {"BLAYKEY.BDT", "BLAYUSER.BIN", "BLAYKEY.TXT", "BLAYUSER.TXT"})
            fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / name, m_path / name);
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(m_path.string()));
}

StandardFolder::~StandardFolder()
{
    // The earlier value is not restored, so two of these folders must not be alive at once.
    win::setEnv(u"TZRCBIN", std::nullopt);
    fs::remove_all(m_path);
}

std::string StandardFolder::read(const char* name) const
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(m_path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StandardFolder::write(const char* name, const std::string& bytes) const
{
    // The temporary stream closes at the end of the statement, so a following read sees all the
    // bytes.
    std::ofstream(m_path / name, std::ios::binary | std::ios::trunc) << bytes;
}

std::u16string HostOutput() { return ovhost::output(); }
void ClearHostOutput() { ovhost::clearOutput(); }

std::u16string LayerText(int id)
{
    char16_t buffer[1024] = {};
    CallTzODBCStringW(22, id, buffer, 1024, 0, nullptr, 0);
    return buffer;
}

YlRcLayerManagerPtr MakeManager(const std::vector<std::array<const char16_t*, 3>>& keyWords,
                                const std::vector<const char16_t*>& users)
{
    YlRcLayerManagerPtr manager = YlRcLayerManager::createObject();
    TZdataBDT* keys = nullptr;
    // Each tail points at the link to fill next, so nodes are appended in order and the first
    // needs no special case.
    TZdataBDT** keyTail = &keys;
    TZdataBIN* sets = nullptr;
    TZdataBIN** setTail = &sets;
    for (size_t i = 0; i < keyWords.size(); ++i) {
        *keyTail = new TZdataBDT(keyWords[i][0], keyWords[i][1], keyWords[i][2]);
        keyTail = &(*keyTail)->next;
        *setTail = new TZdataBIN(keyWords[i][0]);
        TZkeyUser** userTail = &(*setTail)->users;
        uint16_t count = 0;
        // A missing or null entry gives the key word a set without users.
        const std::u16string list = i < users.size() && users[i] ? users[i] : u"";
        for (size_t pos = 0; pos < list.size();) {
            size_t bar = list.find(u'|', pos);
            if (bar == std::u16string::npos) bar = list.size();
            const std::u16string user = list.substr(pos, bar - pos);
            // Each user needs both colons: "M:1:C" has them at 1 and 3 and yields "M", 1 and "C".
            const size_t a = user.find(u':'), b = user.find(u':', a + 1);
            *userTail = new TZkeyUser(user.substr(0, a).c_str(),
                                      static_cast<uint16_t>(win::toInt(user.substr(a + 1, b - a - 1).c_str())),
                                      user.substr(b + 1).c_str());
            userTail = &(*userTail)->next;
            ++count;
            pos = bar + 1;
        }
        (*setTail)->setCount(count);
        setTail = &(*setTail)->next;
    }
    manager->replaceKeyWords(keys);
    manager->replaceUserSets(sets);
    // The count is handed over separately from the list and must match its length.
    manager->setNrKeyWord(static_cast<uint16_t>(keyWords.size()));
    return manager;
}
