// The registrar: registry scripts written and taken back, and scripts refused whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "com/registrar.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

class Registrar : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("orva_registrar_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    win::registrySetPath((m_dir / "registry.db").string());
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // The whole tree below HKCU\Software\Test as .reg text (empty when the key is gone).
  static std::string tree() {
    std::u16string text;
    if (win::regExportText(u"HKEY_CURRENT_USER\\Software\\Test", text) != 0) return "";
    std::string t = win::utf16ToUtf8(text);
    return t.substr(t.find('['));
  }
  static void makeKey(const char16_t* path) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    RegCloseKey(k);
  }
  std::filesystem::path m_dir;
};

const char16_t* kScript = uR"(HKCU
{
  NoRemove Software
  {
    NoRemove Test
    {
      'Plain' = s 'It''s %NAME% at 100%%'
      {
        val Count = d '0x2A'
        val Bytes = b '0aFF'
        val List = m 'one\0two'
        val Path = e '%NAME%'
        Sub
      }
      ForceRemove Fresh = s 'new'
      {
        Inner
      }
      Delete Old
      {6F4D6B0A-0000-4000-8000-000000000001} = s 'a class id'
    }
  }
})";

// Registration writes every kind of value and replacement; ForceRemove replaces what was there and Delete
// removes a key. Unregistration takes back what the script made, except keys marked never to be removed
// and keys that hold something the script did not make.
TEST_F(Registrar, ScriptsAreWrittenAndTakenBack) {
  makeKey(u"Software\\Test\\Fresh\\Stale");
  makeKey(u"Software\\Test\\Old\\Below");
  ATL::CRegObject ro;
  ASSERT_EQ(ro.AddReplacement(u"NAME", u"C:\\x"), S_OK);
  ASSERT_EQ(ro.StringRegister(kScript), S_OK);
  EXPECT_EQ(tree(),
            "[HKEY_CURRENT_USER\\Software\\Test]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Fresh]\r\n@=\"new\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Fresh\\Inner]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Plain]\r\n@=\"It's C:\\\\x at 100%\"\r\n\"Count\"=dword:0000002a\r\n"
            "\"Bytes\"=hex:0a,ff\r\n\"List\"=hex(7):6f,00,6e,00,65,00,00,00,74,00,77,00,6f,00,00,00,00,00\r\n"
            "\"Path\"=hex(2):43,00,3a,00,5c,00,78,00,00,00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Plain\\Sub]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\{6F4D6B0A-0000-4000-8000-000000000001}]\r\n@=\"a class id\"\r\n\r\n");

  makeKey(u"Software\\Test\\Plain\\Foreign");
  ASSERT_EQ(ro.StringUnregister(kScript), S_OK);
  EXPECT_EQ(tree(),
            "[HKEY_CURRENT_USER\\Software\\Test]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Plain]\r\n@=\"It's C:\\\\x at 100%\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test\\Plain\\Foreign]\r\n\r\n")
      << "a key holding another's key stays, without the script's values";
  EXPECT_EQ(ro.StringUnregister(kScript), S_OK) << "what is gone already is no failure";
}

// A script that cannot be read whole writes nothing, and says where it went wrong.
TEST_F(Registrar, AScriptThatCannotBeReadWritesNothing) {
  std::u16string deep = u"HKCU { NoRemove Software { Test { ";
  for (int i = 0; i < 100; ++i) deep += u"K { ";
  for (int i = 0; i < 100; ++i) deep += u"} ";
  deep += u"} } }";
  struct Case {
    std::u16string script;
    const char* why;
  };
  const std::vector<Case> cases = {
      {u"HKCU { Software { Test { A = s 'x' } }", "'}' is missing"},
      {u"HKCU { Software { Test { A = s 'x } } }", "a quoted text is not closed"},
      {u"HKCU { Software { Test { A = s '%NOPE%' } } }", "unknown replacement"},
      {u"HKCU { Software { Test { A = d 'ten' } } }", "a DWORD value is not a number"},
      {u"HKCU { Software { Test { A = d '4294967296' } } }", "a DWORD value is not a number"},
      {u"HKCU { Software { Test { A = b '0g' } } }", "binary data holds a non-hex digit"},
      {u"HKCU { Software { Test { A = q 'x' } } }", "unknown value type"},
      {u"HKCU { Software { Test { val A { B } } } }", "a named value needs '='"},
      {u"HKCU { Software { Test { Delete A = s 'x' } } }", "a deleted key takes no value"},
      {u"HKXX { A }", "unknown root key"},
      {u"HKCU { Software { Test { " + std::u16string(256, u'n') + u" } } }", "a name is longer than 255 characters"},
      {deep, "keys nest too deep"},
  };
  for (const Case& c : cases) {
    std::vector<ATL::RegScriptRoot> roots;
    std::string error;
    EXPECT_EQ(ATL::OrvaParseRegistryScript(c.script, {}, roots, &error), E_FAIL) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_TRUE(roots.empty());
    ATL::CRegObject ro;
    EXPECT_EQ(ro.StringRegister(c.script.c_str()), E_FAIL);
    EXPECT_EQ(tree(), "") << c.why;
  }
}

}  // namespace
