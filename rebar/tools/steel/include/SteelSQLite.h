// The plug-in's thin layer over SQLite: a connection, prepared statements that take outside values only
// as bound parameters, and the column list of a table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {

class Database {
public:
    enum : int32_t { kReadOnly = 1 };
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // Flags kReadOnly opens an existing file for reading only; 0 opens it for writing, creating it.
    bool open(const char16_t* path, int32_t flags);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    // The engine's last message, for the caller's error text.
    std::string lastError() const;

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    explicit Statement(Database& database) : m_database(database) {}
    virtual ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // False for text that is not one valid statement (trailing statements are refused, not run).
    bool prepare(const std::u16string& sql);
    bool bindParameter(int32_t index, const std::u16string& text);
    bool bindParameter(int32_t index, double value);
    // Runs a statement without a result; true when it completed.
    bool execute();
    void reset();

protected:
    Database& m_database;
    sqlite3_stmt* m_statement = nullptr;
};

class StatementSelect : public Statement {
public:
    using Statement::Statement;
    // True when a first row is available.
    bool exec();
    // Moves to the next row; false after the last.
    bool next();
    int32_t columnCount() const;
    // False when the cell is null or not of that kind: a text cell reads as a number only when the whole
    // text is one.
    bool columnValue(int32_t index, std::u16string& text) const;
    bool columnValue(int32_t index, double& value) const;

private:
    bool step();
    bool m_row = false;
};

// The columns of one table, in their order in the table.
class TableDefinition {
public:
    struct FieldDef {
        std::u16string name;
        std::u16string type;
    };
    explicit TableDefinition(Database& database) : m_database(database) {}
    // True when the database holds a table of that name (the name is a bound value, never pasted).
    bool open(const std::u16string& table);
    int32_t fieldDefCount() const { return static_cast<int32_t>(m_fields.size()); }
    const FieldDef* fieldDef(int32_t index) const;
    void close() { m_fields.clear(); }

private:
    Database& m_database;
    std::vector<FieldDef> m_fields;
};

// The name as an SQL identifier: in double quotes, an embedded quote doubled.
std::u16string quoteIdentifier(const std::u16string& name);

}  // namespace SQLite
