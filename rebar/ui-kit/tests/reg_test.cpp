// PvReoReg.dll, bound by name as TzRegistry binds it, over a registry file of each test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PvReoReg.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Loads the registry library at run time and checks its exports against a registry file made for
// the running test. RegLib prepares that file, loads the module and fills a function pointer per
// bound export. Test bodies then act through those pointers, while the helpers keyExists,
// createKey, putValue and readValue go straight to the registry API to plant data or check results
// independently. The library holds hive, product type and open keys as process-wide state, so the
// registry path is set before loading and the module is unloaded after the test. kRoot is the
// product root for type 0.
const char16_t* const kRoot = u"Software\\Yldon\\MOBREL RC";

// Opens for reading, which never creates the key, so the check leaves no trace. Any open failure
// counts as absent, not just a missing key.
bool keyExists(HKEY hive, const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Makes missing parent keys too, and succeeds when the key already exists. The ASSERT needs a void
// function and on failure leaves just this helper; the calling test goes on with the failure
// recorded.
void createKey(HKEY hive, const std::u16string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Writes past the library, so tests can store types, name lengths and unterminated text that its
// own setters may not produce. The size is in bytes and is stored as given: ten characters with
// their terminator are passed as 22. The key is created on the way, so no createKey call is needed
// first.
void putValue(HKEY hive, const std::u16string& path, const std::u16string& name, DWORD type, const void* data,
              DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Type and raw bytes of a value; type REG_NONE with no bytes when missing.
struct Raw {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};
// Asks for the size first, then reads into a vector of that size. The bytes come back exactly as
// stored, terminator included, which is what lets tests check lengths.
Raw readValue(HKEY hive, const std::u16string& path, const std::u16string& name) {
    Raw raw;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return raw;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS) {
        raw.bytes.resize(size);
        RegQueryValueExW(key, name.c_str(), nullptr, &raw.type, raw.bytes.data(), &size);
    } else {
        // The failed query was given raw.type to fill, so it is reset to keep the promise that a
        // missing value reads as REG_NONE.
        raw.type = REG_NONE;
    }
    RegCloseKey(key);
    return raw;
}

// Builds the full path below the type 0 root: Dlg\Page becomes Software\Yldon\MOBREL RC\Dlg\Page.
// Tests that select another product type must build their path themselves.
std::u16string under(const char16_t* tail) { return std::u16string(kRoot) + u"\\" + tail; }

// Gives a test its own registry file and a freshly loaded module. A fatal failure in SetUp,
// including one inside bind, makes gtest skip the test body but still run TearDown, so TearDown
// has to cope with a half-finished setup.
class RegLib : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/uikit-reg-XXXXXX";
        // mkdtemp replaces the X characters in place, so the array must be writable and is read
        // for the name only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Set before the load, so the library cannot touch another registry file even while it
        // starts up.
        win::registrySetPath(dir_ + "/registry.db");
        module_ = LoadLibraryW(u"PvReoReg.dll");
        ASSERT_NE(module_, nullptr) << win::moduleLoadError();
        bind(SetTzKey_, "SetTzKey");
        bind(SetTzType_, "SetTzType");
        bind(OpenTzKey_, "OpenTzKey");
        bind(CloseTzKey_, "CloseTzKey");
        bind(TestTzKey_, "TestTzKey");
        bind(DeleteTzKey_, "DeleteTzKey");
        bind(SetTzString_, "SetTzString");
        bind(SetTzDword_, "SetTzDword");
        bind(SetTzBin_, "SetTzBin");
        bind(GetTzString_, "GetTzString");
        bind(GetTzDword_, "GetTzDword");
        bind(GetTzBin_, "GetTzBin");
        bind(OpenKey_, "OpenKey");
        bind(CloseKey_, "CloseKey");
        bind(TestKey_, "TestKey");
        bind(TZDeleteKey_, "TZDeleteKey");
        bind(SetString_, "SetString");
        bind(SetDword_, "SetDword");
        bind(SetBin_, "SetBin");
        bind(GetString_, "GetString");
        bind(GetDword_, "GetDword");
        bind(GetBin_, "GetBin");
    }
    void TearDown() override {
        // The handle is null when SetUp stopped early or a reload failed. Unloading comes before
        // the registry path changes and the directory is deleted.
        if (module_) FreeLibrary(module_);  // unloading drops the process-wide state
        win::registrySetPath("");
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing, so a leftover
        // directory does not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // F is deduced from the pointer passed in, so the call signature follows the header's
    // declaration. The lookup itself matches nothing but the name; it cannot notice an export
    // whose parameters differ from the header.
    template <class F>
    void bind(F*& f, const char* name) {
        f = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
        ASSERT_NE(f, nullptr) << name;
    }

    std::string dir_;
    HMODULE module_ = nullptr;
    // decltype does not evaluate its operand, so naming the function here takes its type without
    // needing to link against the library. The pointers are valid only while module_ stays loaded.
    decltype(::SetTzKey)* SetTzKey_ = nullptr;
    decltype(::SetTzType)* SetTzType_ = nullptr;
    decltype(::OpenTzKey)* OpenTzKey_ = nullptr;
    decltype(::CloseTzKey)* CloseTzKey_ = nullptr;
    decltype(::TestTzKey)* TestTzKey_ = nullptr;
    decltype(::DeleteTzKey)* DeleteTzKey_ = nullptr;
    decltype(::SetTzString)* SetTzString_ = nullptr;
    decltype(::SetTzDword)* SetTzDword_ = nullptr;
    decltype(::SetTzBin)* SetTzBin_ = nullptr;
    decltype(::GetTzString)* GetTzString_ = nullptr;
    decltype(::GetTzDword)* GetTzDword_ = nullptr;
    decltype(::GetTzBin)* GetTzBin_ = nullptr;
    decltype(::OpenKey)* OpenKey_ = nullptr;
    decltype(::CloseKey)* CloseKey_ = nullptr;
    decltype(::TestKey)* TestKey_ = nullptr;
    decltype(::TZDeleteKey)* TZDeleteKey_ = nullptr;
    decltype(::SetString)* SetString_ = nullptr;
    decltype(::SetDword)* SetDword_ = nullptr;
    decltype(::SetBin)* SetBin_ = nullptr;
    decltype(::GetString)* GetString_ = nullptr;
    decltype(::GetDword)* GetDword_ = nullptr;
    decltype(::GetBin)* GetBin_ = nullptr;
};

// The fixture binds 22 of these names; DeleteKey is the one it leaves out, and it is covered here
// by comparing addresses.
TEST_F(RegLib, ExportsAll23NamesAndDeleteKeyIsTZDeleteKey) {
    const char* names[] = {"SetTzKey",   "SetTzType",  "OpenTzKey",  "CloseTzKey", "TestTzKey",   "DeleteTzKey",
                           "SetTzString", "SetTzDword", "SetTzBin",  "GetTzString", "GetTzDword", "GetTzBin",
                           "OpenKey",    "CloseKey",   "TestKey",    "TZDeleteKey", "DeleteKey",  "SetString",
                           "SetDword",   "SetBin",     "GetString",  "GetDword",    "GetBin"};
    EXPECT_EQ(std::size(names), 23u);
    for (const char* n : names) EXPECT_NE(GetProcAddress(module_, n), nullptr) << n;
    // Equal addresses show two names for one function, so the tests of TZDeleteKey hold for
    // DeleteKey as well.
    EXPECT_EQ(GetProcAddress(module_, "DeleteKey"), GetProcAddress(module_, "TZDeleteKey"));
}

// Product type → root, in the hive chosen by SetTzKey.
TEST_F(RegLib, ProductTypeAndHiveChooseTheRoot) {
    struct Case {
        uint8_t localMachine;
        int32_t type;
        HKEY hive;
        const char16_t* root;
    };
    const Case cases[] = {
        {0, 0, HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC"},
        {0, 1, HKEY_CURRENT_USER, u"Software\\Yldon\\Mobrel 2000"},
        {0, 2, HKEY_CURRENT_USER, u"Software\\Yldon\\Mobrel WO"},
        {1, 0, HKEY_LOCAL_MACHINE, u"Software\\Yldon\\MOBREL RC"},
        {1, 2, HKEY_LOCAL_MACHINE, u"Software\\Yldon\\Mobrel WO"},
        // Any other type opens below the default root.
        {0, 7, HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC"},
        {0, -1, HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC"},
    };
    for (const Case& c : cases) {
        // The cast to int makes the uint8_t print as a number rather than as a raw character.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " lm " << int(c.localMachine));
        EXPECT_EQ(SetTzKey_(c.localMachine), 1);
        // The setter returns the type it was given, even for 7 and -1, which have no root of their
        // own.
        EXPECT_EQ(SetTzType_(c.type), c.type);
        const std::u16string path = std::u16string(c.root) + u"\\Dlg\\Page";
        // The first case and the last two share one path. Without this delete, a Width left by
        // type 0 would let types 7 and -1 pass without writing anything. A key that was never
        // there is equally acceptable.
        ASSERT_TRUE(RegDeleteTreeW(c.hive, path.c_str()) == ERROR_SUCCESS || !keyExists(c.hive, path));
        ASSERT_EQ(OpenTzKey_(u"Dlg", u"Page"), 1);
        EXPECT_TRUE(SetTzString_(u"Width", u"12"));
        CloseTzKey_();
        const Raw raw = readValue(c.hive, path, u"Width");
        EXPECT_EQ(raw.type, DWORD(REG_SZ));
        // Two digits and the terminator make 3 UTF-16 units, so 6 bytes.
        EXPECT_EQ(raw.bytes.size(), 6u);
    }
}

// Values go to the newest open product key; each close returns to the one opened before.
TEST_F(RegLib, NestedOpensStackAndCloseReturnsToTheOuterKey) {
    // A null second part opens the section key itself.
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    ASSERT_TRUE(SetTzString_(u"Level", u"outer"));
    // The path starts from the product root again, not from the key already open: the result is
    // Dlg\Page, not Dlg\Dlg\Page, as the reads at the end confirm.
    ASSERT_EQ(OpenTzKey_(u"Dlg", u"Page"), 1);
    ASSERT_TRUE(SetTzString_(u"Level", u"inner"));
    CloseTzKey_();
    ASSERT_TRUE(SetTzString_(u"After", u"outer again"));
    char16_t buffer[32] = {};
    ASSERT_TRUE(GetTzString_(u"Level", buffer, 32));
    EXPECT_EQ(std::u16string(buffer), u"outer");
    CloseTzKey_();
    // No current key: every value operation refuses.
    uint32_t dw = 5;
    EXPECT_FALSE(SetTzString_(u"Level", u"x"));
    EXPECT_FALSE(SetTzDword_(u"N", &dw));
    EXPECT_FALSE(SetTzBin_(u"B", &dw, 4));
    EXPECT_FALSE(GetTzString_(u"Level", buffer, 32));
    EXPECT_FALSE(GetTzDword_(u"N", &dw));
    EXPECT_FALSE(GetTzBin_(u"B", &dw, 4));
    CloseTzKey_();  // nothing open: nothing happens
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, under(u"Dlg\\Page"), u"Level").bytes.size(), 12u);
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, under(u"Dlg"), u"After").type, DWORD(REG_SZ));
    // The value written after the first close must be missing from the inner key, which proves
    // that the write went to the outer one.
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, under(u"Dlg\\Page"), u"After").type, DWORD(REG_NONE));
}

// A refused open leaves the key opened before current and pushes nothing.
TEST_F(RegLib, FailedOpenKeepsTheCurrentKeyAndStack) {
    // The type 0 root has 24 characters, so the shortest path built from this is 24 + 1 + 480 =
    // 505.
    const std::u16string tooLong(480, u'x');  // root + '\' + 480 > 499
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    EXPECT_EQ(OpenTzKey_(nullptr, nullptr), 0);
    // A page cannot stand in for a missing section.
    EXPECT_EQ(OpenTzKey_(u"", u"Page"), 0);
    EXPECT_EQ(OpenTzKey_(tooLong.c_str(), nullptr), 0);
    EXPECT_EQ(OpenTzKey_(u"Dlg", tooLong.c_str()), 0);
    EXPECT_TRUE(SetTzString_(u"Still", u"here"));
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, under(u"Dlg"), u"Still").type, DWORD(REG_SZ));
    CloseTzKey_();  // one close ends the one successful open
    // Had any of the four refused opens been pushed, a key would still be current after that
    // single close and this write would succeed.
    EXPECT_FALSE(SetTzString_(u"Still", u"here"));
}

// Testing and reading create nothing (a dialog cancelled after reading its settings leaves no empty keys);
// the first value written makes the key.
TEST_F(RegLib, TestAndReadsCreateNothingTheFirstValueMakesTheKeyAndSlashIsPartOfTheName) {
    EXPECT_EQ(TestTzKey_(u"Missing", nullptr), 0);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Missing")));
    EXPECT_EQ(TestTzKey_(nullptr, nullptr), 0);
    EXPECT_EQ(TestTzKey_(u"", nullptr), 0);
    // Succeeds although the key does not exist: opening a product key does not create it.
    ASSERT_EQ(OpenTzKey_(u"Missing", u"Page"), 1);
    uint32_t dw = 0;
    char16_t text[8] = {};
    EXPECT_FALSE(GetTzDword_(u"N", &dw));
    EXPECT_FALSE(GetTzString_(u"S", text, 8));
    EXPECT_FALSE(GetTzBin_(u"B", &dw, 4));
    EXPECT_FALSE(SetTzDword_(nullptr, &dw));  // refused: makes nothing either
    CloseTzKey_();
    // Checked again after the close, since closing must not create the key either.
    EXPECT_EQ(TestTzKey_(u"Missing", nullptr), 0);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Missing")));
    ASSERT_EQ(OpenTzKey_(u"Missing", u"Page"), 1);
    dw = 7;
    // This one write has to create both levels, Missing and then Page below it.
    EXPECT_TRUE(SetTzDword_(u"N", &dw));
    dw = 0;
    EXPECT_TRUE(GetTzDword_(u"N", &dw));
    EXPECT_EQ(dw, 7u);
    CloseTzKey_();
    EXPECT_EQ(TestTzKey_(u"Missing", u"Page"), 1);
    // A key made through a later open is read through the earlier one.
    ASSERT_EQ(OpenTzKey_(u"Late", nullptr), 1);
    ASSERT_EQ(OpenTzKey_(u"Late", nullptr), 1);
    EXPECT_TRUE(SetTzString_(u"S", u"x"));
    CloseTzKey_();
    EXPECT_TRUE(GetTzString_(u"S", text, 8));
    EXPECT_EQ(std::u16string(text), u"x");
    CloseTzKey_();
    // '/' in a section is an ordinary character of the key name.
    ASSERT_EQ(OpenTzKey_(u"A/B", nullptr), 1);
    EXPECT_TRUE(SetTzString_(u"S", u"x"));
    CloseTzKey_();
    EXPECT_EQ(TestTzKey_(u"A/B", nullptr), 1);
    // Had the slash been taken as a separator, a key named A would exist. OpenKey and TZDeleteKey
    // behave differently and do treat it as one.
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"A")));
}

// Without a root a test or delete would work directly below the hive: refused.
TEST_F(RegLib, UnknownProductTypeRefusesTestAndDelete) {
    // A decoy directly below the hive, with the same name as the product key. A test or delete
    // that ran with an empty root would find it.
    createKey(HKEY_CURRENT_USER, u"Dlg");
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    ASSERT_TRUE(SetTzString_(u"S", u"x"));
    CloseTzKey_();
    // Types 7 and -1 fall back to the default root when opening, but testing and deleting get no
    // such fallback.
    for (int32_t type : {3, 7, -1}) {
        SetTzType_(type);
        EXPECT_EQ(TestTzKey_(u"Dlg", nullptr), 0) << type;
        EXPECT_EQ(DeleteTzKey_(u"Dlg", nullptr), 0) << type;
    }
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"Dlg"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(u"Dlg")));
    // With a known type the same delete works, so the refusals came from the type. The decoy must
    // outlive this one too.
    SetTzType_(0);
    EXPECT_EQ(DeleteTzKey_(u"Dlg", nullptr), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Dlg")));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"Dlg"));
}

TEST_F(RegLib, DeleteRemovesTheWholeSubtree) {
    const uint32_t one = 1;
    putValue(HKEY_CURRENT_USER, under(u"Dlg"), u"V", REG_DWORD, &one, 4);
    putValue(HKEY_CURRENT_USER, under(u"Dlg\\A"), u"V", REG_DWORD, &one, 4);
    // B is created just as a parent and holds no value, so the delete must also descend through a
    // key that has nothing but subkeys.
    putValue(HKEY_CURRENT_USER, under(u"Dlg\\A\\B\\C"), u"V", REG_DWORD, &one, 4);
    putValue(HKEY_CURRENT_USER, under(u"Dlg\\Z"), u"", REG_DWORD, &one, 4);
    // A sibling under the same root, there to show that the delete stays inside Dlg.
    createKey(HKEY_CURRENT_USER, under(u"Other"));
    EXPECT_EQ(DeleteTzKey_(u"Dlg", nullptr), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Dlg")));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(u"Other")));
    // A missing key is created and removed: true, and nothing is left.
    EXPECT_EQ(DeleteTzKey_(u"Never", u"There"), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Never\\There")));
    EXPECT_EQ(DeleteTzKey_(nullptr, nullptr), 0);
    EXPECT_EQ(DeleteTzKey_(u"", nullptr), 0);
}

TEST_F(RegLib, TZDeleteKeyRefusalsAndSlashes) {
    createKey(HKEY_CURRENT_USER, u"A\\B\\C");
    struct Case {
        HKEY hive;
        const char16_t* path;
    };
    // Refused are a null hive, a null or empty path, and a path that begins with a backslash. The
    // key planted above must survive all of them.
    const Case refused[] = {{nullptr, u"A\\B"}, {HKEY_CURRENT_USER, nullptr}, {HKEY_CURRENT_USER, u""},
                            {HKEY_CURRENT_USER, u"\\A\\B"}, {HKEY_CURRENT_USER, u"\\"}};
    for (const Case& c : refused) EXPECT_EQ(TZDeleteKey_(c.hive, c.path), 0);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"A\\B\\C"));
    // The slash works as a separator here: A\B goes together with its child C, while the parent A
    // stays.
    EXPECT_EQ(TZDeleteKey_(HKEY_CURRENT_USER, u"A/B"), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"A\\B"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"A"));
    // The path comes to 2 + 1022 = 1024 characters, and that length is refused.
    const std::u16string tooLong = u"A\\" + std::u16string(1022, u'x');
    EXPECT_EQ(TZDeleteKey_(HKEY_CURRENT_USER, tooLong.c_str()), 0);
}

// A name over 259 characters cannot be enumerated: the delete fails and leaves that key in place.
TEST_F(RegLib, NamesOverTheLimitStopTheDelete) {
    const uint32_t one = 1;
    const std::u16string longName(260, u'n');
    putValue(HKEY_CURRENT_USER, under(u"Dlg\\Sub"), longName, REG_DWORD, &one, 4);
    // The long value name sits one level down, so a failure in a subkey has to reach the caller as
    // 0.
    EXPECT_EQ(DeleteTzKey_(u"Dlg", nullptr), 0);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(u"Dlg\\Sub")));
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, under(u"Dlg\\Sub"), longName).type, DWORD(REG_DWORD));

    // 259 is still fine (key names stop at 255 in the registry itself).
    putValue(HKEY_CURRENT_USER, under(u"Fits\\") + std::u16string(255, u'k'), std::u16string(259, u'v'), REG_DWORD,
             &one, 4);
    EXPECT_EQ(DeleteTzKey_(u"Fits", nullptr), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, under(u"Fits")));
}

// Sizes count UTF-16 units, not letters in some other encoding: the nine accented letters plus
// terminator give 10 units, 20 bytes. All cases rewrite the same value, so going from 22 bytes to
// 20 also shows that the old data is replaced entirely.
TEST_F(RegLib, TextValuesAreStoredWithTheirTerminator) {
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    struct Case {
        const char16_t* text;
        size_t bytes;
    };
    const Case cases[] = {{u"", 2}, {u"a", 4}, {u"0123456789", 22}, {u"Žluťoučký", 20}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetTzString_(u"T", c.text));
        const Raw raw = readValue(HKEY_CURRENT_USER, under(u"Dlg"), u"T");
        EXPECT_EQ(raw.type, DWORD(REG_SZ));
        EXPECT_EQ(raw.bytes.size(), c.bytes);
        // Left uninitialised on purpose of the check: the comparison below relies on the read to
        // write the terminator. Its 16 units hold the longest case, which needs 11.
        char16_t buffer[16];
        ASSERT_TRUE(GetTzString_(u"T", buffer, 16));
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    EXPECT_FALSE(SetTzString_(u"T", nullptr));
    EXPECT_FALSE(SetTzString_(nullptr, u"x"));
    CloseTzKey_();
}

// Reads of text: too small a buffer fails; a value that is not text, or text stored without its
// terminator, never leaves an unterminated buffer.
TEST_F(RegLib, TextReadsAreTerminatedAndTypeChecked) {
    const std::u16string key = under(u"Dlg");
    const uint32_t number = 0x00410041;  // "AA" if read as text
    // Three units with no terminator, stored below as exactly 6 bytes.
    const char16_t bare[3] = {u'a', u'b', u'c'};
    putValue(HKEY_CURRENT_USER, key, u"Ten", REG_SZ, u"0123456789", 22);
    putValue(HKEY_CURRENT_USER, key, u"Number", REG_DWORD, &number, 4);
    putValue(HKEY_CURRENT_USER, key, u"Bytes", REG_BINARY, &number, 4);
    putValue(HKEY_CURRENT_USER, key, u"Bare", REG_SZ, bare, 6);
    putValue(HKEY_CURRENT_USER, key, u"Expand", REG_EXPAND_SZ, u"%X%", 8);
    struct Case {
        const char16_t* name;
        int32_t capacity;
        bool ok;
        const char16_t* text;
    };
    // Capacity counts char16_t units and must leave room for the terminator. Ten stores 11 units,
    // so 10 fails and 11 works. Bare stores 3, so 3 fails and 4 works because the terminator has
    // to be added. Expand comes back as written, with no variable replaced.
    const Case cases[] = {
        {u"Ten", 4, false, nullptr},  {u"Ten", 10, false, nullptr}, {u"Ten", 11, true, u"0123456789"},
        {u"Number", 8, false, nullptr}, {u"Bytes", 8, false, nullptr}, {u"Bare", 3, false, nullptr},
        {u"Bare", 4, true, u"abc"},   {u"Bare", 8, true, u"abc"},   {u"Expand", 8, true, u"%X%"},
        {u"Missing", 8, false, nullptr}, {u"Ten", 0, false, nullptr}, {u"Ten", -1, false, nullptr},
    };
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    // Opens the same key a second time as the generic key, so both getters can run through one
    // table.
    ASSERT_EQ(OpenKey_(HKEY_CURRENT_USER, key.c_str()), 1);
    for (const Case& c : cases) {
        // Both pointers have the same type, which the braced list needs in order to deduce auto.
        for (auto get : {GetTzString_, GetString_}) {
            SCOPED_TRACE(testing::Message() << win::utf16ToUtf8(c.name) << " cap " << c.capacity);
            char16_t buffer[16];
            // The marker shows whether a read touched the buffer: after a refusal the first
            // character must still be '#'. The largest capacity in the table is 11, within the 16
            // units.
            std::fill(std::begin(buffer), std::end(buffer), u'#');
            EXPECT_EQ(get(c.name, buffer, c.capacity), c.ok ? 1 : 0);
            if (c.ok) EXPECT_EQ(std::u16string(buffer), c.text);
            else EXPECT_EQ(buffer[0], u'#');
        }
    }
    CloseKey_();
    CloseTzKey_();
}

TEST_F(RegLib, NumbersAndByteBlocks) {
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    const uint32_t value = 0xDEADBEEF;
    const uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(SetTzDword_(u"N", &value));
    ASSERT_TRUE(SetTzBin_(u"B", block, 6));
    EXPECT_FALSE(SetTzDword_(u"N", nullptr));
    Raw raw = readValue(HKEY_CURRENT_USER, under(u"Dlg"), u"N");
    EXPECT_EQ(raw.type, DWORD(REG_DWORD));
    // The number is stored low byte first. These bytes also show that the null write just before
    // did not disturb the value.
    EXPECT_EQ(raw.bytes, (std::vector<BYTE>{0xEF, 0xBE, 0xAD, 0xDE}));
    raw = readValue(HKEY_CURRENT_USER, under(u"Dlg"), u"B");
    EXPECT_EQ(raw.type, DWORD(REG_BINARY));
    EXPECT_EQ(raw.bytes.size(), 6u);
    uint32_t got = 0;
    EXPECT_TRUE(GetTzDword_(u"N", &got));
    EXPECT_EQ(got, value);
    uint8_t out[8] = {};
    EXPECT_TRUE(GetTzBin_(u"B", out, 8));
    // The sixth and last byte arrived, so a buffer larger than the stored block is accepted.
    EXPECT_EQ(out[5], 6);
    EXPECT_FALSE(GetTzBin_(u"B", out, 4));    // larger than the buffer
    EXPECT_FALSE(GetTzDword_(u"B", &got));    // 6 bytes do not fit 4
    EXPECT_FALSE(GetTzDword_(nullptr, &got));
    CloseTzKey_();
}

// The generic key has no stack, unlike the product keys: while one is open, another open is
// refused, creates nothing and leaves the first one current.
TEST_F(RegLib, GenericKeyIsOneAtATime) {
    ASSERT_EQ(OpenKey_(HKEY_CURRENT_USER, u"Software/Yldon/First"), 1);
    EXPECT_EQ(OpenKey_(HKEY_CURRENT_USER, u"Software\\Yldon\\Second"), 0);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"Software\\Yldon\\Second"));
    const uint32_t n = 3;
    ASSERT_TRUE(SetDword_(u"N", &n));
    ASSERT_TRUE(SetString_(u"S", u"text"));
    ASSERT_TRUE(SetBin_(u"B", &n, 4));
    // Opened with slashes but found with backslashes, so the path was converted to nested keys.
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, u"Software\\Yldon\\First", u"N").type, DWORD(REG_DWORD));
    uint32_t got = 0;
    EXPECT_TRUE(GetDword_(u"N", &got));
    EXPECT_EQ(got, 3u);
    got = 0;
    EXPECT_TRUE(GetBin_(u"B", &got, 4));
    EXPECT_EQ(got, 3u);
    CloseKey_();
    EXPECT_FALSE(SetDword_(u"N", &n));
    CloseKey_();  // nothing open
    EXPECT_EQ(TestKey_(HKEY_CURRENT_USER, u"Software/Yldon/First"), 1);
    EXPECT_EQ(TestKey_(HKEY_CURRENT_USER, u"Software\\Yldon\\Second"), 0);

    struct Case {
        HKEY hive;
        const char16_t* path;
    };
    const Case refused[] = {{nullptr, u"Software"}, {HKEY_CURRENT_USER, nullptr}, {HKEY_CURRENT_USER, u""},
                            {HKEY_CURRENT_USER, u"\\Software"}};
    // No generic key is open at this point, so a 0 from OpenKey is due to the arguments and not to
    // a key already in use.
    for (const Case& c : refused) {
        EXPECT_EQ(OpenKey_(c.hive, c.path), 0);
        EXPECT_EQ(TestKey_(c.hive, c.path), 0);
    }
    // Succeeding here also shows that the refused opens left nothing open. Unlike OpenTzKey, this
    // creates the key at once, with no value written.
    EXPECT_EQ(OpenKey_(HKEY_LOCAL_MACHINE, u"Software\\Yldon\\Third"), 1);
    CloseKey_();
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Yldon\\Third"));
}

// Unloading the library ends its state: a fresh load starts in the current user's hive with type 0 and no key.
TEST_F(RegLib, ReloadStartsWithFreshState) {
    // Moves hive, type and open key away from their defaults, and the key is deliberately left
    // open across the unload.
    SetTzKey_(1);
    SetTzType_(2);
    ASSERT_EQ(OpenTzKey_(u"Dlg", nullptr), 1);
    ASSERT_TRUE(FreeLibrary(module_));
    // Stored back in module_ so that TearDown frees the new handle rather than the old one.
    module_ = LoadLibraryW(u"PvReoReg.dll");
    ASSERT_NE(module_, nullptr);
    // The fixture's pointers were looked up in the module just unloaded and must not be called any
    // more, so the functions needed are bound again into locals.
    decltype(::OpenTzKey)* open = nullptr;
    decltype(::SetTzString)* set = nullptr;
    decltype(::CloseTzKey)* close = nullptr;
    bind(open, "OpenTzKey");
    bind(set, "SetTzString");
    bind(close, "CloseTzKey");
    EXPECT_FALSE(set(u"V", u"x"));
    ASSERT_EQ(open(u"Fresh", nullptr), 1);
    EXPECT_TRUE(set(u"V", u"x"));
    close();
    // under gives the type 0 root, looked up in the current user's hive, so finding the key there
    // proves that both earlier settings are gone.
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, under(u"Fresh")));
}

}  // namespace
