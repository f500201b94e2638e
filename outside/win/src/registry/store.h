// The registry file: one SQLite database per user, shared by every process. Keys form a tree below four
// fixed hive rows; names are kept as written (UTF-16LE) and matched through an upper-cased copy.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace win::reg {

// Ids of the hive rows; no other key can take them.
constexpr int64_t kClassesRoot = 1;
constexpr int64_t kCurrentUser = 2;
constexpr int64_t kLocalMachine = 3;
constexpr int64_t kUsers = 4;
constexpr int64_t kLastHive = 4;

// Windows limits: a key name of 255 characters, a value name of 16383.
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;
// A value larger than this is refused on write and reads as a damaged file.
constexpr int kMaxValueBytes = 64 * 1024 * 1024;
constexpr LONG kErrorBadPathname = 161;

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<uint8_t> data;
};

// One key of a subtree read whole: its parent's index in the list (-1 for the top), its name as stored.
struct Node {
    int parent = -1;
    int64_t id = 0;
    std::u16string name;
    std::vector<Value> values;
};

std::u16string fold(std::u16string_view name);
const char16_t* hiveName(int64_t hive);
// Accepts the full hive names and their usual abbreviations (HKCU, HKLM, HKCR, HKU); 0 when unknown.
int64_t hiveByName(std::u16string_view name);

// Every call holds the store's mutex (recursive, so a caller can hold it across several calls).
class Store {
public:
    static Store& instance();

    std::recursive_mutex& mutex() { return mutex_; }
    void setPath(std::string path);
    std::string path();
    // Counts path changes: a handle from an older generation no longer names a key of the open file.
    uint64_t generation() const { return generation_; }
    // Reason of the last failure, for the programs' error messages.
    const std::string& lastMessage() const { return message_; }

    LONG open();
    // A write transaction takes the write lock at once (so two writers never dead-lock on an upgrade).
    LONG begin(bool write);
    LONG commit();
    void rollback();

    LONG keyExists(int64_t key);  // ERROR_SUCCESS or ERROR_KEY_DELETED
    LONG findChild(int64_t parent, std::u16string_view name, int64_t& child);
    LONG createChild(int64_t parent, std::u16string_view name, int64_t& child, bool& created);
    // Walks a backslash-separated path; with create, missing keys are made. `created` tells whether the
    // last key was new.
    LONG walk(int64_t start, std::u16string_view path, bool create, int64_t& key, bool* created);
    LONG childAt(int64_t parent, uint32_t index, std::u16string& name);
    LONG children(int64_t parent, std::vector<std::pair<int64_t, std::u16string>>& out);
    LONG hasChildren(int64_t key, bool& any);
    LONG keyName(int64_t key, std::u16string& name);
    LONG keyWritten(int64_t key, uint64_t& fileTime);

    // Copies the data when it fits in `limit` bytes; `size` is the stored size. ERROR_KEY_DELETED when the
    // key is gone.
    LONG getValue(int64_t key, std::u16string_view name, DWORD& type, uint8_t* data, uint32_t limit,
                  uint32_t& size);
    LONG valueAt(int64_t key, uint32_t index, std::u16string& name, DWORD& type, uint8_t* data, uint32_t limit,
                 uint32_t& size);
    LONG values(int64_t key, std::vector<Value>& out);
    LONG setValue(int64_t key, std::u16string_view name, DWORD type, const uint8_t* data, uint32_t size);
    LONG deleteValue(int64_t key, std::u16string_view name);
    // Removes a key that has no subkeys.
    LONG deleteKey(int64_t key);
    // Removes everything below the key, and the key itself unless keepRoot. Hives always stay.
    LONG deleteTree(int64_t key, bool keepRoot);
    // The subtree below and including `root`, parents before children, subkeys in enumeration order.
    LONG snapshot(int64_t root, std::vector<Node>& out);
    LONG info(int64_t key, uint32_t& subKeys, uint32_t& maxSubKeyLen, uint32_t& values, uint32_t& maxValueNameLen,
              uint32_t& maxValueLen);

private:
    Store() = default;
    ~Store();
    void close();
    sqlite3_stmt* prepare(const char* sql);
    // Steps a cached statement of no rows (the transaction's own); an sqlite result code.
    int run(const char* sql);
    LONG fail(int rc, bool write);
    LONG initSchema();
    LONG touch(int64_t key);

    std::recursive_mutex mutex_;
    std::string path_;
    bool pathSet_ = false;
    sqlite3* db_ = nullptr;
    uint64_t generation_ = 1;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    std::string message_;
    int depth_ = 0;
    bool writing_ = false;
    bool aborted_ = false;
};

// Runs one transaction; rolls back unless committed.
class Transaction {
public:
    Transaction(Store& store, bool write) : store_(store) { rc_ = store.begin(write); }
    ~Transaction()
    {
        if (rc_ == ERROR_SUCCESS && !done_) store_.rollback();
    }
    LONG status() const { return rc_; }
    LONG commit()
    {
        done_ = true;
        return store_.commit();
    }

private:
    Store& store_;
    LONG rc_;
    bool done_ = false;
};

}  // namespace win::reg
