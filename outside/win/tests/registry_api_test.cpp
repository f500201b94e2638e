// The Win32 registry calls over a registry file of each test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Checks the registry calls end to end against a store file in a temporary folder made for each
// test. SetUp makes the folder and points the registry path at a file in it, and TearDown clears
// that path and removes the folder, so a test starts without keys from the one before. The helpers
// create keys, build UTF-16LE data and collect names or bytes through the same public calls that
// are being tested. A typical test writes through one handle, then reads, reopens, enumerates or
// deletes, and compares both return codes and output arguments. Handles are plain values that the
// tests close by hand.
class RegistryApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "orva-reg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = (dir_ / "registry.db").string();
        // Only the path is set here. The folder is still empty, so the first creating call of a
        // test starts without a store file.
        win::registrySetPath(file_);
    }
    void TearDown() override
    {
        // The path is given up before the folder goes, so the registry no longer points at a file
        // that is about to be deleted.
        win::registrySetPath("");
        // With an error_code, remove_all reports a failure instead of throwing, and a cleanup
        // problem does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Creates the key below HKEY_CURRENT_USER with any missing parents, or opens it if it exists;
    // the caller closes the handle. A failure is only recorded, because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    HKEY create(const char16_t* path, REGSAM access = KEY_ALL_ACCESS)
    {
        HKEY h = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        return h;
    }

    // Lays text out as string data, low byte first. u"abc" becomes 61 00 62 00 63 00 00 00, eight
    // bytes, or six without the terminator. The view carries its length, so zeros inside the text
    // are kept.
    static std::vector<uint8_t> bytes(std::u16string_view s, bool terminator = true)
    {
        std::vector<uint8_t> out;
        for (char16_t c : s) {
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            out.push_back(static_cast<uint8_t>(c >> 8));
        }
        // For REG_MULTI_SZ the text already holds the zero after each string, and this pair closes
        // the list: the five units of a\0bc\0 give 12 bytes.
        if (terminator) out.insert(out.end(), {0, 0});
        return out;
    }

    // Reads a value in two calls, the first with no buffer to learn the size, the second to fetch
    // the data. The name and the handle must be valid; a failure is recorded but does not stop the
    // caller.
    static std::vector<uint8_t> query(HKEY h, const char16_t* name, DWORD* type = nullptr)
    {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(h, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
        std::vector<uint8_t> data(size);
        EXPECT_EQ(RegQueryValueExW(h, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
        // The second call stores the number of bytes it delivered in size, so the result is cut to
        // that.
        data.resize(size);
        return data;
    }

    // Collects the names by counting the index up from 0 until the call reports no more items. The
    // order is the one the enumeration gives, which the ordering test depends on.
    static std::vector<std::u16string> subkeys(HKEY h)
    {
        std::vector<std::u16string> out;
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            // On input this is the room in the buffer, on output the name length without
            // terminator, so it is set again for each index. 256 holds the longest accepted key
            // name, 255 characters, and its terminator.
            DWORD len = 256;
            LONG rc = RegEnumKeyExW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(rc, ERROR_SUCCESS);
            // The loop has no other end, so an error that came back for each index would keep it
            // running forever.
            if (rc != ERROR_SUCCESS) break;
            out.emplace_back(name, len);
        }
        return out;
    }

    // Works like subkeys, but over the values. Type and data are not asked for, so the size of a
    // value's data plays no part.
    static std::vector<std::u16string> valueNames(HKEY h)
    {
        std::vector<std::u16string> out;
        for (DWORD i = 0;; ++i) {
            char16_t name[256];
            DWORD len = 256;
            LONG rc = RegEnumValueW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(rc, ERROR_SUCCESS);
            if (rc != ERROR_SUCCESS) break;
            out.emplace_back(name, len);
        }
        return out;
    }

    // Removed with everything in it after the test, so extra files such as notes.txt are put here
    // too.
    fs::path dir_;
    // Kept so that a test can set the same path again, or come back to it after using another
    // file.
    std::string file_;
};

// Serves as both input and expectation: what is written under the name must come back with the
// same type and the same bytes.
struct TypedValue {
    const char16_t* name;
    DWORD type;
    std::vector<uint8_t> data;
};

TEST_F(RegistryApi, EveryValueTypeComesBackByteForByteAlsoAfterReopeningTheFile)
{
    // Several cases hold data that does not fit its type neatly, such as a string without
    // terminator, empty data or a type number with no name here. The store has to return them
    // unaltered instead of tidying them.
    const std::vector<TypedValue> cases = {
        {u"sz", REG_SZ, bytes(u"Výztuž \"ok\" 日本")},
        {u"sz without terminator", REG_SZ, bytes(u"abc", false)},
        {u"expand", REG_EXPAND_SZ, bytes(u"%TZRCUDAT%\\Dat")},
        {u"multi", REG_MULTI_SZ, bytes(std::u16string(u"a\0bc\0", 5))},
        {u"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x80}},
        {u"binary", REG_BINARY, {0, 0xFF, 0, 0x10}},
        {u"empty binary", REG_BINARY, {}},
        {u"none", REG_NONE, {}},
        {u"", REG_SZ, bytes(u"default value")},
        {u"odd type", 0x12345, {9}},
    };
    // This handle is closed before the passes begin, so the reads go through newly opened handles.
    HKEY h = create(u"Software\\Yldon\\MOBREL RC\\Types");
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExW(h, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS)
            << win::utf16ToUtf8(c.name);
    ASSERT_EQ(RegCloseKey(h), ERROR_SUCCESS);

    // The first pass reads under the path set in SetUp, the second after setting that path again.
    // The key is opened inside the loop so that the second handle belongs to the reopened store.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) win::registrySetPath(file_);  // a fresh connection reads what the file holds
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\MOBREL RC\\Types", 0, KEY_READ, &h),
                  ERROR_SUCCESS);
        for (const auto& c : cases) {
            // No case uses this number, so a call that left the type untouched would be noticed,
            // and so would a type left over from the case before.
            DWORD type = 0xDEAD;
            EXPECT_EQ(query(h, c.name, &type), c.data) << win::utf16ToUtf8(c.name);
            EXPECT_EQ(type, c.type) << win::utf16ToUtf8(c.name);
        }
        RegCloseKey(h);
    }
}

// The size argument works both ways: it goes in as the room in the buffer and comes back as the
// bytes needed or delivered. That is why it is set again before each call that passes a buffer.
TEST_F(RegistryApi, QueryFollowsTheMoreDataRule)
{
    HKEY h = create(u"Software\\Test");
    auto hello = bytes(u"hello");  // 12 bytes with the terminator
    ASSERT_EQ(RegSetValueExW(h, u"s", 0, REG_SZ, hello.data(), 12), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // Asking with no buffer is a success, not ERROR_MORE_DATA, and still delivers type and size.
    EXPECT_EQ(RegQueryValueExW(h, u"s", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    // Too small: the needed size comes back and the buffer is left as it was.
    uint8_t small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(h, u"s", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(small[0], 0xAA);

    uint8_t exact[12];
    size = sizeof exact;
    // A buffer of exactly the data's size is enough, and the type pointer may be left out.
    EXPECT_EQ(RegQueryValueExW(h, u"s", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<uint8_t>(exact, exact + 12), hello);

    EXPECT_EQ(RegQueryValueExW(h, u"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A buffer without a size is refused, since its room is unknown. With neither buffer nor size,
    // as in the next call, only the type is asked for and that succeeds.
    EXPECT_EQ(RegQueryValueExW(h, u"s", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(h, u"s", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);

    // The default value answers to a null name and to the empty name alike.
    EXPECT_EQ(RegQueryValueExW(h, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    DWORD one = 1;
    // Written through the null name and read back through the empty one. The number 1 is stored as
    // the bytes 01 00 00 00, which is the memory layout of a little-endian DWORD.
    ASSERT_EQ(RegSetValueExW(h, nullptr, 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    EXPECT_EQ(query(h, u""), std::vector<uint8_t>({1, 0, 0, 0}));
    RegCloseKey(h);
}

// Covers the two enumeration orders, the buffer rules of both enumeration calls and the totals of
// RegQueryInfoKeyW. The steps build on each other, because the later indexes and counts depend on
// the values written before.
TEST_F(RegistryApi, SubkeysEnumerateByNameValuesInWritingOrder)
{
    HKEY h = create(u"Software\\Order");
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"Beta2"}) {
        HKEY sub = nullptr;
        ASSERT_EQ(RegCreateKeyW(h, name, &sub), ERROR_SUCCESS);
        RegCloseKey(sub);
    }
    // The order ignores case: created as beta, Alpha, gamma, Beta2, they come back with beta
    // before Beta2. Ordering by character code would have put both capitalised names first.
    EXPECT_EQ(subkeys(h), (std::vector<std::u16string>{u"Alpha", u"beta", u"Beta2", u"gamma"}));

    DWORD v = 0;
    for (const char16_t* name : {u"z", u"a", u"M"})
        ASSERT_EQ(RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // Rewriting keeps the place; deleting and writing again moves to the end.
    ASSERT_EQ(RegSetValueExW(h, u"A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // The write to "A" found the existing "a", so there is still one value, in second place and
    // with its old spelling.
    EXPECT_EQ(valueNames(h), (std::vector<std::u16string>{u"z", u"a", u"M"}));
    ASSERT_EQ(RegDeleteValueW(h, u"Z"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, u"z", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // Deleting through "Z" removed "z", and the new "z" joined the end, giving a, M, z.
    EXPECT_EQ(valueNames(h), (std::vector<std::u16string>{u"a", u"M", u"z"}));

    // A name buffer without room for the terminator is refused.
    char16_t name[8];
    DWORD len = 5;  // "Alpha" needs 6
    EXPECT_EQ(RegEnumKeyExW(h, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // A one-letter value name needs two characters of room with its terminator, so one is too few.
    len = 1;
    EXPECT_EQ(RegEnumValueW(h, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    len = 8;
    // The three values have the indexes 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(RegEnumValueW(h, 3, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Enumerated data follows the more-data rule too.
    auto text = bytes(u"longer text");
    // The new value goes to the end and takes index 3, which had just reported no more items.
    ASSERT_EQ(RegSetValueExW(h, u"t", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
    uint8_t data[4];
    DWORD size = sizeof data, type = 0;
    // Set again because the calls above may have stored a length in it.
    len = 8;
    EXPECT_EQ(RegEnumValueW(h, 3, name, &len, nullptr, &type, data, &size), ERROR_MORE_DATA);
    // Eleven characters and a terminator make 24 bytes. The needed size is reported although only
    // 4 bytes were offered.
    EXPECT_EQ(size, text.size());

    // The longest names are counted in characters without terminator, the largest data in bytes.
    // The values are now a, M, z and t, so the longest value name is 1.
    DWORD keys = 0, maxKey = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &keys, &maxKey, nullptr, &values, &maxName, &maxData,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(keys, 4u);
    EXPECT_EQ(maxKey, 5u);  // "Alpha", "Beta2", "gamma"
    EXPECT_EQ(values, 4u);
    EXPECT_EQ(maxName, 1u);
    EXPECT_EQ(maxData, text.size());
    RegCloseKey(h);
}

// Creates a path in one spelling and reaches it through others. The letters Ž, Ť and Ý have to
// match as well, so folding only ASCII letters would not be enough.
TEST_F(RegistryApi, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    HKEY h = nullptr;
    // Tells a new key from one that was already there, which the success code alone does not.
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\MixedCase\\Žluťoučký", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(h);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\mixedcase\\ŽLUŤOUČKÝ", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &h, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    DWORD v = 7;
    ASSERT_EQ(RegSetValueExW(h, u"Value", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    v = 8;
    ASSERT_EQ(RegSetValueExW(h, u"VALUE", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // The second write replaced the data, 7 by 8, but not the name: one value remains and it is
    // still spelled as first written.
    EXPECT_EQ(valueNames(h), std::vector<std::u16string>{u"Value"});
    EXPECT_EQ(query(h, u"value"), std::vector<uint8_t>({8, 0, 0, 0}));
    RegCloseKey(h);

    // MixedCase was never created on its own; it came into being as the parent of the longer path,
    // and it kept that path's spelling.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\MIXEDCASE", 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(h), std::vector<std::u16string>{u"Žluťoučký"});
    RegCloseKey(h);
    // A trailing backslash names the same key; hives are separate trees.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\MixedCase\\", 0, KEY_READ, &h), ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\MixedCase", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // Before this call h still held the number of a closed handle, so null here shows that a
    // failed open clears its output.
    EXPECT_EQ(h, nullptr);
}

// A read answers from the file as it is now: another handle's write, a value gone, the key gone.
TEST_F(RegistryApi, AReadSeesTheLatestStateOfItsKey)
{
    // The reader is opened before anything is written and is never reopened, so whatever it sees
    // of the writer's changes is read anew.
    HKEY writer = create(u"Software\\Widths");
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Widths", 0, KEY_READ, &reader), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(reader, u"0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    // The first round creates the value and the second overwrites it, so an answer remembered from
    // the first would show up as 120 instead of 80.
    for (DWORD width : {120u, 80u}) {
        ASSERT_EQ(RegSetValueExW(writer, u"0", 0, REG_DWORD, reinterpret_cast<BYTE*>(&width), 4), ERROR_SUCCESS);
        DWORD type = 0;
        size = 4;
        EXPECT_EQ(RegQueryValueExW(reader, u"0", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
        EXPECT_EQ(value, width);
        EXPECT_EQ(type, DWORD{REG_DWORD});
    }
    ASSERT_EQ(RegDeleteValueW(writer, u"0"), ERROR_SUCCESS);
    size = 4;
    EXPECT_EQ(RegQueryValueExW(reader, u"0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(writer);
    // The tree is deleted while the reader is still open. That handle does not hold the key back;
    // it outlives it.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Widths"), ERROR_SUCCESS);
    size = 4;
    // A missing value and a missing key have different codes: the same query gave
    // ERROR_FILE_NOT_FOUND while the key was still there.
    EXPECT_EQ(RegQueryValueExW(reader, u"0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_KEY_DELETED);
    RegCloseKey(reader);
    // The store still opens, reads and writes after the failures.
    HKEY again = create(u"Software\\Widths");
    DWORD width = 64;
    ASSERT_EQ(RegSetValueExW(again, u"1", 0, REG_DWORD, reinterpret_cast<BYTE*>(&width), 4), ERROR_SUCCESS);
    size = 4;
    EXPECT_EQ(RegQueryValueExW(again, u"1", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 64u);
    RegCloseKey(again);
}

// One call fetches several values into a single buffer and fills each entry with the type, length
// and address of its data. Either all the values are delivered or the call fails.
TEST_F(RegistryApi, SeveralValuesAreReadInOneCall)
{
    HKEY h = create(u"Software\\Multi");
    DWORD a = 7, b = 0x01020304;
    const std::vector<uint8_t> text = bytes(u"abc");
    ASSERT_EQ(RegSetValueExW(h, u"a", 0, REG_DWORD, reinterpret_cast<BYTE*>(&a), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, u"T", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, u"b", 0, REG_DWORD, reinterpret_cast<BYTE*>(&b), 4), ERROR_SUCCESS);
    // The entries take pointers to writable characters, hence arrays instead of literals. "A" and
    // "t" differ in case from the stored names and must still be found.
    char16_t na[] = u"A", nt[] = u"t", nb[] = u"b", missing[] = u"none";
    VALENTW entries[3] = {{na, 0, 0, 0}, {nt, 0, 0, 0}, {nb, 0, 0, 0}};
    // 4 + 8 + 4 = 16 bytes: the data is counted without padding and without the names.
    const DWORD need = 4 + static_cast<DWORD>(text.size()) + 4;

    DWORD size = 0;
    // Here a missing buffer does give ERROR_MORE_DATA, unlike in RegQueryValueExW, but the needed
    // size is delivered all the same.
    EXPECT_EQ(RegQueryMultipleValuesW(h, entries, 3, nullptr, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, need);
    std::vector<uint8_t> buffer(need);
    size = need - 1;
    EXPECT_EQ(RegQueryMultipleValuesW(h, entries, 3, reinterpret_cast<LPWSTR>(buffer.data()), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, need);

    size = need;
    ASSERT_EQ(RegQueryMultipleValuesW(h, entries, 3, reinterpret_cast<LPWSTR>(buffer.data()), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, need);
    EXPECT_EQ(entries[0].ve_type, DWORD{REG_DWORD});
    EXPECT_EQ(entries[1].ve_type, DWORD{REG_SZ});
    EXPECT_EQ(entries[1].ve_valuelen, text.size());
    // The addresses point into the caller's buffer, starting at its first byte, so they are good
    // only as long as that buffer is.
    EXPECT_EQ(entries[0].ve_valueptr, reinterpret_cast<DWORD_PTR>(buffer.data()));
    DWORD read = 0;
    // Copied instead of read through a DWORD pointer, because packed data need not be aligned.
    std::memcpy(&read, reinterpret_cast<const void*>(entries[2].ve_valueptr), 4);
    EXPECT_EQ(read, b);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(entries[1].ve_valueptr), text.data(), text.size()), 0);

    // One missing value fails the whole call with its error.
    VALENTW withMissing[2] = {{na, 0, 0, 0}, {missing, 0, 0, 0}};
    size = need;
    EXPECT_EQ(RegQueryMultipleValuesW(h, withMissing, 2, reinterpret_cast<LPWSTR>(buffer.data()), &size),
              ERROR_FILE_NOT_FOUND);
    HKEY writeOnly = nullptr;
    // KEY_SET_VALUE does not include the right to query, so the read is refused although the
    // values exist.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Multi", 0, KEY_SET_VALUE, &writeOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryMultipleValuesW(writeOnly, entries, 3, reinterpret_cast<LPWSTR>(buffer.data()), &size),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryMultipleValuesW(h, entries, 3, reinterpret_cast<LPWSTR>(buffer.data()), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(writeOnly);
    RegCloseKey(h);
}

// Goes from the strict delete, which takes only a key without subkeys, to the calls that remove
// whole trees. The key "del" stays open through most of it and must remain usable.
TEST_F(RegistryApi, DeleteKeyRefusesSubkeysAndDeleteTreeRemovesEverything)
{
    HKEY h = create(u"Software\\Del\\A\\B\\C");
    DWORD v = 1;
    ASSERT_EQ(RegSetValueExW(h, u"deep", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(h);
    HKEY del = create(u"Software\\Del");
    ASSERT_EQ(RegSetValueExW(del, u"top", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);

    // Access denied stands here for subkeys still being present. The handle has full access, and
    // both A and A\B have a key below them.
    EXPECT_EQ(RegDeleteKeyW(del, u"A"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(del, u"A\\B"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(del, u"missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(subkeys(del), std::vector<std::u16string>{u"A"});
    // C holds the value "deep" and can still be deleted, so only subkeys block a delete. The
    // 64-bit view flag reaches the same key.
    EXPECT_EQ(RegDeleteKeyExW(del, u"A\\B\\C", KEY_WOW64_64KEY, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(del, u"A\\B\\C", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);

    h = create(u"Software\\Del\\A\\B\\C");
    // A handle to a key deleted under it answers ERROR_KEY_DELETED.
    EXPECT_EQ(RegDeleteTreeW(del, u"A"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(h, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    EXPECT_TRUE(subkeys(del).empty());
    // Deleting the same tree twice is an error the second time, not a silent success.
    EXPECT_EQ(RegDeleteTreeW(del, u"A"), ERROR_FILE_NOT_FOUND);

    // Without a subkey name only the contents go; the key stays open and usable.
    RegCloseKey(create(u"Software\\Del\\X\\Y"));
    RegCloseKey(create(u"Software\\Del\\Z"));
    // The contents include the key's own values: "top" goes along with X and Z.
    EXPECT_EQ(RegDeleteTreeW(del, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(subkeys(del).empty());
    EXPECT_TRUE(valueNames(del).empty());
    EXPECT_EQ(RegSetValueExW(del, u"again", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(del);

    // The recursive delete of the shell takes the key itself too; hives are never deleted.
    RegCloseKey(create(u"Software\\Del\\Q\\R"));
    EXPECT_EQ(SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Del"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Del", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
    // An empty path names the hive itself.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryApi, AReadOnlyHandleRefusesEveryWrite)
{
    RegCloseKey(create(u"Software\\RO\\Sub"));
    HKEY h = nullptr;
    // KEY_READ holds neither the right to set values nor the right to create subkeys, and the
    // 32-bit view flag adds none.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\RO", 0, KEY_READ | KEY_WOW64_32KEY, &h), ERROR_SUCCESS);
    DWORD v = 1;
    HKEY sub = nullptr;
    EXPECT_EQ(RegSetValueExW(h, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
    // There is no value "v" yet, and still the answer is access denied and not file not found. The
    // rights are checked before the name.
    EXPECT_EQ(RegDeleteValueW(h, u"v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(h, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(h, u"Sub"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeW(h, nullptr), ERROR_ACCESS_DENIED);
    // Opening an existing subkey through it is still allowed, and reading works.
    EXPECT_EQ(RegCreateKeyExW(h, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
    EXPECT_EQ(subkeys(h), std::vector<std::u16string>{u"Sub"});
    RegCloseKey(h);

    // A write-only handle cannot read.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\RO", 0, KEY_WRITE, &h), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(h, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    DWORD size = 4;
    // The value was written just above through this very handle, so the refusal comes from the
    // rights and not from a missing value.
    EXPECT_EQ(RegQueryValueExW(h, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_ACCESS_DENIED);
    RegCloseKey(h);
}

TEST_F(RegistryApi, BadHandlesAndBadPathsAreRefused)
{
    DWORD size = 0;
    HKEY h = create(u"Software\\H");
    ASSERT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // Three kinds of bad handle: null, one that has been closed, and a number that was never
    // handed out. Closing the second again must be refused like the others.
    for (HKEY bad : {static_cast<HKEY>(nullptr), h, reinterpret_cast<HKEY>(uintptr_t{0x12345678})}) {
        EXPECT_EQ(RegQueryValueExW(bad, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    }
    // The predefined hives were never opened, and closing one succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    // Starts as something other than null, so that the check below can show that a failed create
    // clears it.
    HKEY out = reinterpret_cast<HKEY>(uintptr_t{1});
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
              161);  // ERROR_BAD_PATHNAME
    EXPECT_EQ(out, nullptr);
    // A key name may have 255 characters. 256 is refused, and the same name one character shorter
    // is accepted.
    std::u16string longName(256, u'k');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out,
                              nullptr),
              ERROR_INVALID_PARAMETER);
    longName.pop_back();
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(out);
}

// The target lies inside the source, so a copy that read and wrote in turn would keep finding its
// own output and go ever deeper. The expected result is one extra level and no more.
TEST_F(RegistryApi, CopyTreeCopiesIntoItsOwnSubtreeOnce)
{
    HKEY src = create(u"Software\\Src");
    DWORD v = 5;
    ASSERT_EQ(RegSetValueExW(src, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    HKEY child = create(u"Software\\Src\\Child");
    ASSERT_EQ(RegSetValueExW(child, u"w", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(child);
    HKEY copy = create(u"Software\\Src\\Copy");
    // At this moment Src holds the value "v", the key Child and the still empty key Copy. That is
    // what has to arrive in Copy.
    ASSERT_EQ(SHCopyKeyW(HKEY_CURRENT_USER, u"Software\\Src", copy, 0), ERROR_SUCCESS);
    RegCloseKey(copy);

    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(src, u"Copy", 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(h), (std::vector<std::u16string>{u"Child", u"Copy"}));
    EXPECT_EQ(valueNames(h), std::vector<std::u16string>{u"v"});
    RegCloseKey(h);
    // The copied Copy key was empty when the source was read.
    ASSERT_EQ(RegOpenKeyExW(src, u"Copy\\Copy", 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_TRUE(subkeys(h).empty());
    RegCloseKey(h);
    ASSERT_EQ(RegOpenKeyExW(src, u"Copy\\Child", 0, KEY_READ, &h), ERROR_SUCCESS);
    // Values below the top level are copied with their data, not only the keys.
    EXPECT_EQ(query(h, u"w"), std::vector<uint8_t>({5, 0, 0, 0}));
    RegCloseKey(h);
    RegCloseKey(src);
}

TEST_F(RegistryApi, AFileThatIsNoRegistryIsReportedAndLeftAlone)
{
    std::string other = (dir_ / "notes.txt").string();
    const std::string content = "These are somebody's notes, not a registry.\n";
    std::ofstream(other, std::ios::binary) << content;
    // Replaces the path chosen in SetUp, so the next call meets a file that exists but holds plain
    // text.
    win::registrySetPath(other);
    HKEY h = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_REGISTRY_CORRUPT);
    std::ifstream in(other, std::ios::binary);
    // The whole content is compared, so neither an addition nor a truncation would go unnoticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

TEST_F(RegistryApi, TheFileComesFromTheEnvironmentUnlessSet)
{
    // The folder "env" does not exist yet, so creating the first key has to make it as well.
    std::string viaEnv = (dir_ / "env" / "reg.db").string();
    setenv("ORVA_REGISTRY", viaEnv.c_str(), 1);
    // An empty path withdraws the one set in SetUp, and the variable then decides.
    win::registrySetPath("");
    EXPECT_EQ(win::registryPath(), viaEnv);
    RegCloseKey(create(u"Software\\FromEnv"));
    EXPECT_TRUE(fs::exists(viaEnv));
    // Unset again so that later tests in this process do not inherit it. The path is then set
    // through OrvaRegistrySetPath, and win::registryPath must report it.
    unsetenv("ORVA_REGISTRY");
    OrvaRegistrySetPath(file_.c_str());
    EXPECT_EQ(win::registryPath(), file_);
    HKEY h = nullptr;
    // The key was written to the other file, so it must not turn up in this one.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\FromEnv", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
}

}  // namespace
