// The text store of PvReoODBC.dll and its two back ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/types.h"

struct HMENU__;
using HMENU = HMENU__*;

namespace tzodbc {

constexpr int kGroupCount = 28;

struct Project {
    const char16_t* name;
    const char16_t* library;        // string tables that serve as fall-back; null for none
    const char16_t* secondLibrary;  // tried when the first is not loaded
};
extern const Project kProjects[kGroupCount];

struct TextEntry {
    std::u16string dev, ui, cz, assist;
    bool useAssist = false;
    const std::u16string& shown() const { return useAssist ? assist : ui; }
};

using ControlMap = std::map<uint32_t, TextEntry>;
using DialogMap = std::map<uint32_t, ControlMap>;
using TextMap = std::unordered_map<std::u16string, DialogMap>;

// One cell of a result row: null, text or integer, as the database delivered it.
struct Cell {
    bool null = true;
    bool isText = false;
    std::u16string text;
    int64_t number = 0;
};

class TzDbBase {
public:
    TzDbBase(int32_t uiLanguageId, HWND mainWindow, int32_t assistLanguageId);
    virtual ~TzDbBase() = default;

    // Reads the tables for the UI language; 0 when the store cannot be used.
    virtual int32_t load(bool loadTexts, const std::u16string& folder);

    const TextMap& texts() const { return map_; }
    int32_t uiLanguageId() const { return uiLanguageId_; }
    int32_t assistLanguageId() const { return assistLanguageId_; }
    const std::u16string& uiLanguageName() const { return uiName_; }
    const std::u16string& assistLanguageName() const { return assistName_; }
    const std::u16string& databasePath() const { return databasePath_; }
    HMODULE assistantModule() const { return assistant_; }
    void clearAssistantModule() { assistant_ = nullptr; }

    void addRow(const std::u16string& project, uint32_t dialogId, uint32_t controlId, TextEntry entry);
    void notifyAssistant(const TextEntry& entry, int32_t id, int32_t group, int32_t dialogId, HWND window,
                         int32_t flags) const;
    // The entry (group, dialogId, id); null for an unknown group or a missing entry.
    const TextEntry* findById(int32_t group, uint32_t dialogId, uint32_t id) const;

    // Window, menu and sheet translation: texts found replace the template's, others stay.
    void translateDialog(HWND window, int32_t group, int32_t dialogId) const;
    void translateControls(HWND window, int32_t group, int32_t dialogId) const;
    void translateMenu(HMENU menu, uint32_t& popupCounter, int32_t group, int32_t dialogId, int depth) const;
    void translateSheet(HWND sheet, int32_t group, int32_t flags) const;
    bool assisting() const { return assistLanguageId_ != -1; }

protected:
    // Back end hooks used by load.
    virtual bool open(const std::u16string& folder) = 0;
    // The LanguageName of the id; nullopt when no row was found.
    virtual std::optional<std::u16string> languageName(int32_t languageId) = 0;
    // Column names of a table; empty when it cannot be read.
    virtual std::vector<std::u16string> columns(const char16_t* table) = 0;
    // Runs a query and hands every row read in full to storeRow; false when it cannot be opened.
    virtual bool run(const std::u16string& query) = 0;
    virtual void close() = 0;
    virtual bool odbc() const = 0;

    void storeRow(const std::vector<Cell>& cells);

    std::u16string databasePath_;

private:
    int32_t uiLanguageId_;
    int32_t assistLanguageId_;
    HWND mainWindow_;
    std::u16string uiName_ = u"CZ";
    std::u16string assistName_ = u"DEV";
    HMODULE assistant_ = nullptr;
    TextMap map_;
};

class TzDbSqlite final : public TzDbBase {
public:
    using TzDbBase::TzDbBase;
    ~TzDbSqlite() override;

protected:
    bool open(const std::u16string& folder) override;
    std::optional<std::u16string> languageName(int32_t languageId) override;
    std::vector<std::u16string> columns(const char16_t* table) override;
    bool run(const std::u16string& query) override;
    void close() override;
    bool odbc() const override { return false; }

private:
    struct sqlite3* db_ = nullptr;
};

// Present when the library is built with unixODBC.
class TzDbODBC final : public TzDbBase {
public:
    TzDbODBC(int32_t uiLanguageId, HWND mainWindow, int32_t assistLanguageId);
    ~TzDbODBC() override;

    // 0 connected, 3 database file missing, 4 connection failed, 5 no suitable driver.
    int32_t connect(const std::u16string& folder, int32_t* usesPlatformDriver);

protected:
    bool open(const std::u16string& folder) override;
    std::optional<std::u16string> languageName(int32_t languageId) override;
    std::vector<std::u16string> columns(const char16_t* table) override;
    bool run(const std::u16string& query) override;
    void close() override;
    bool odbc() const override { return true; }

private:
    struct Link;  // environment and connection
    std::unique_ptr<Link> link_;
    bool noTimeout_ = false;
};

bool fileExists(const std::u16string& windowsPath);
// The translation assistant's contextStart or contextEnd with the application code, when it is loaded.
void assistantContext(const char* entryPoint);

}  // namespace tzodbc
