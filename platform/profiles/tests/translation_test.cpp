// The translation assistant switch: the module's start, the start-up command over a scripted command line,
// the assistant's dialog through its stand-in, the host's texts; and the module end to end in Orva.exe.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Fixture.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "TranslationSwitch.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr char16_t kValue[] = u"TranslationEnabledOnStartup";

// A command line that answers one keyword request and keeps what was printed.
class ScriptedInput final : public IOrvaIOManager {
public:
  ScriptedInput(int32_t rc, std::u16string keyword) : m_rc(rc), m_keyword(std::move(keyword)) {}
  int32_t executeHostCommand(int32_t, int32_t) override { return RTERROR; }
  int32_t postHostCommand(int32_t, OvApDocument*) override { return RTERROR; }
  void printMessage(const char16_t* text) override { printed += text; }
  int32_t initGet(int32_t flags, const char16_t* keys) override {
    keywords = keys;
    initFlags = flags;
    return RTNORM;
  }
  int32_t getKeyword(const char16_t* prompt, std::u16string& keyword) override {
    asked = prompt;
    keyword = m_keyword;
    return m_rc;
  }
  std::u16string printed, keywords, asked;
  int32_t initFlags = -1;

private:
  int32_t m_rc;
  std::u16string m_keyword;
};

using StubCalls = int32_t (*)();
using StubWindow = HWND (*)();

template <typename F>
F stubFunction(HMODULE stub, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(stub, name)));
}

}  // namespace

class TranslationSwitchTest : public RegistryTest {
protected:
  void TearDown() override {
    translation::freeAssistant();
    RegistryTest::TearDown();
  }
};

// The module's start writes a missing value as off and loads nothing, with or without the Settings key (a
// new user has none: the key is made); with the switch on it loads the assistant at once.
TEST_F(TranslationSwitchTest, StartWritesAMissingValueAndLoadsTheAssistantWhenOn) {
  ASSERT_FALSE(exists(kSettings));
  translation::startUp();
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 0u);
  EXPECT_EQ(OrvaSharedGlobals::GetTranslationInstance(), nullptr);

  RegDeleteTreeW(HKEY_CURRENT_USER, kSettings.c_str());
  setText(HKEY_CURRENT_USER, kSettings, u"Other", u"kept");
  translation::startUp();
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 0u);
  EXPECT_EQ(OrvaSharedGlobals::GetTranslationInstance(), nullptr);

  setNumber(HKEY_CURRENT_USER, kSettings, kValue, 7);
  translation::startUp();
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 7u);
  HMODULE loaded = OrvaSharedGlobals::GetTranslationInstance();
  ASSERT_NE(loaded, nullptr);
  // One loaded copy for the host and every module.
  translation::startUp();
  EXPECT_EQ(OrvaSharedGlobals::GetTranslationInstance(), loaded);
  translation::freeAssistant();
  EXPECT_EQ(OrvaSharedGlobals::GetTranslationInstance(), nullptr);
}

// The answers to the keyword request, from a stored switch; the state is printed before the request.
TEST_F(TranslationSwitchTest, StartUpCommandAnswers) {
  struct Case {
    const char* what;
    uint32_t before;  // 0xDEAD: no Settings key
    int32_t rc;
    std::u16string keyword;
    uint32_t after;
    bool invalid;
  };
  const Case cases[] = {
      {"enabled in lower case", 0, RTNORM, u"enabled", 1, false},
      {"Disabled", 1, RTNORM, u"Disabled", 0, false},
      {"unknown keyword", 1, RTNORM, u"Maybe", 1, true},
      {"Enter", 0, RTNONE, u"", 1, false},
      {"cancelled", 0, RTCAN, u"", 0, false},
      {"no Settings key, Enter", 0xDEAD, RTNONE, u"", 1, false},
      {"no Settings key, cancelled", 0xDEAD, RTCAN, u"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettings.c_str());
    if (c.before != 0xDEAD) setNumber(HKEY_CURRENT_USER, kSettings, kValue, c.before);
    ScriptedInput io(c.rc, c.keyword);
    translation::askSwitch(&io);
    EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), c.after);
    const std::u16string state = c.before == 1 ? u"Enabled\n" : u"Disabled\n";
    EXPECT_EQ(io.printed.substr(0, io.printed.find(u'\n') + 1), u"Translation assistant on start-up: " + state);
    EXPECT_EQ(io.printed.find(u"\nValue not changed - invalid keyword") != std::u16string::npos, c.invalid);
    EXPECT_EQ(io.keywords, u"Enabled Disabled ~_Enabled ~_Disabled");
    EXPECT_EQ(io.initFlags, 0);
    EXPECT_EQ(io.asked, u"\nLoad the translation assistant on start-up [Enabled/Disabled] <Enabled>: ");
  }
  // Without a command line the command only makes sure the value exists.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettings.c_str());
  translation::askSwitch(nullptr);
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 0u);
}

// The dialog is shown once per command with 4 and the host's main window; the assistant stays loaded.
TEST_F(TranslationSwitchTest, AssistantDialogWithTheMainWindow) {
  translation::showAssistant();
  HMODULE stub = OrvaSharedGlobals::GetTranslationInstance();
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stubFunction<StubCalls>(stub, "stubDialogCalls")(), 1);
  EXPECT_EQ(stubFunction<StubCalls>(stub, "stubDialogNumber")(), 4);
  EXPECT_EQ(stubFunction<StubWindow>(stub, "stubDialogWindow")(), OrvaSharedGlobals::GetMainHWND());
  translation::showAssistant();
  EXPECT_EQ(OrvaSharedGlobals::GetTranslationInstance(), stub);
  EXPECT_EQ(stubFunction<StubCalls>(stub, "stubDialogCalls")(), 2);
}

// The host's texts by table and number, with the default when the table has none.
TEST(HostPrompts, TextsOfTheHostTables) {
  std::u16string text = u"old";
  EXPECT_TRUE(PvPrompts::getPrompt(text, 47011, u"ORVA_RC2", 0, true, u"default"));
  EXPECT_EQ(text, u"TRANSLATION_ENABLEONSTARTUP");
  EXPECT_TRUE(PvPrompts::getPrompt(text, 38489, u"ORVARES", 0, true, nullptr));
  EXPECT_EQ(text, u"Enabled");
  EXPECT_FALSE(PvPrompts::getPrompt(text, 12345, u"ORVA_RC2", 0, true, u"default"));
  EXPECT_EQ(text, u"default");
  EXPECT_FALSE(PvPrompts::getPrompt(text, 47011, u"NOSUCHTABLE", 0, true, nullptr));
  EXPECT_EQ(text, u"");
  text = u"kept";
  EXPECT_FALSE(PvPrompts::getPrompt(text, 12345, u"ORVA_RC2", 0, false, u"default"));
  EXPECT_EQ(text, u"kept");
  // The raster engine's table is the same library's.
  EXPECT_TRUE(PvPrompts::getPrompt(text, 2376, u"RASTERUISTRINGS", 0, true, nullptr));
  EXPECT_EQ(text, u"Close");
  EXPECT_EQ(std::u16string(__ResourceString(38489, u"RASTERUISTRINGS")), u"Enabled");
}

// Orva.exe with the module: its commands listed by group; the start-up command answered in four runs,
// the first without a Settings key, the value read back after each; the dialog and the assistant loaded
// at the start of a run with the switch on and freed at its end. The assistant's stand-in is found on PATH.
class TranslationHost : public RegistryTest {
protected:
  std::string run(const std::string& script) {
    std::ofstream(dir_ + "/run.scr") << script;
    std::remove((dir_ + "/journal").c_str());
    const std::string tests = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests";
    const std::string command = "PATH='" + tests + "':\"$PATH\" ORVA_ASSISTANT_JOURNAL='" + dir_ +
                                "/journal' ORVA_REGISTRY='" + dir_ + "/registry.db' timeout 120 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld PvVardaplanTranslation.orx /b '" + dir_ + "/run.scr' > '" +
                                dir_ + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir_ + "/out.txt");
    std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
    return output;
  }
  std::string journal() {
    std::ifstream in(dir_ + "/journal");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(TranslationHost, CommandsAndSwitchInOrva) {
  ASSERT_FALSE(exists(kSettings));
  std::string out = run("COMMANDS\nVARDAPLANTRANSLATION\nTRANSLATION_ENABLEONSTARTUP\nenabled\n");
  EXPECT_NE(out.find("VARDAPLANTRANSLATION TRANSLATION_ASSIST TRANSLATION_ASSIST 0\n"
                     "VARDAPLANTRANSLATION TRANSLATION_ENABLEONSTARTUP TRANSLATION_ENABLEONSTARTUP 0\n2 commands"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Translation assistant on start-up: Disabled"), std::string::npos) << out;
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 1u);
  EXPECT_EQ(journal(), "");

  // The switch is on: the assistant is loaded at the start, before any command.
  out = run("TRANSLATION_ENABLEONSTARTUP\nDISABLED\n");
  EXPECT_NE(out.find("Translation assistant on start-up: Enabled"), std::string::npos) << out;
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 0u);
  EXPECT_EQ(journal(), "loaded\nfreed\n");

  out = run("TRANSLATION_ENABLEONSTARTUP\n\n");
  EXPECT_EQ(number(HKEY_CURRENT_USER, kSettings, kValue), 1u) << out;
  EXPECT_EQ(journal(), "");

  out = run("TRANSLATION_ASSIST\n");
  // The module's end frees it.
  EXPECT_EQ(journal(), "loaded\nshowDialog 4 main\nfreed\n") << out;
  EXPECT_EQ(out.find("(exit status"), std::string::npos) << out;
}
