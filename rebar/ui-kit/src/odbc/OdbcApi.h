// The few unixODBC calls of the ODBC back end, behind a header free of ODBC and Windows types (the two
// define the same type names differently).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tzodbc::odbc {

class Environment {
public:
    Environment();
    ~Environment();
    bool valid() const { return handle_ != nullptr; }
    // Installed driver descriptions, one per call; false past the last one.
    bool driver(bool first, std::u16string& description);
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

class Connection {
public:
    // Read-only connection with a driver connection string; valid() tells whether it opened.
    Connection(Environment& env, const std::u16string& connectionString);
    ~Connection();
    bool valid() const { return handle_ != nullptr; }
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

// A forward-only, read-only result set.
class Query {
public:
    Query(Connection& connection, const std::u16string& sql, bool noTimeout);
    ~Query();
    bool opened() const { return opened_; }
    int columns() const;
    std::u16string columnName(int column) const;  // 1-based
    int fetch();                                   // 1 row, 0 no more rows, -1 error
    bool text(int column, bool& null, std::u16string& value);
    bool number(int column, bool& null, int64_t& value);

private:
    void* handle_ = nullptr;
    bool opened_ = false;
};

}  // namespace tzodbc::odbc
