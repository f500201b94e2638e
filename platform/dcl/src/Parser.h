// The keeper of loaded DCL files: finds and reads a file with its includes, completes the references to
// tiles defined later, settles the audit level, audits, writes the error log, drops a failed load, and
// answers the look-ups of definitions by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TileTree.h"
#include "TileTypes.h"

class DclInput;
class DLGLexer;

// A name with its hash, computed once for the look-ups in every file.
struct HashedName {
    explicit HashedName(const std::string& name) : text(name), hash(std::hash<std::string_view>()(name)) {}
    std::string_view text;
    size_t hash;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(const std::string& s) const { return std::hash<std::string_view>()(s); }
    size_t operator()(const HashedName& n) const { return n.hash; }
};

struct NameEqual {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const HashedName& a, const std::string& b) const { return a.text == b; }
    bool operator()(const std::string& a, const HashedName& b) const { return a == b.text; }
};

// One file read, top-level or included.
class FileInfo {
public:
    FileInfo(int32_t number, std::string path, int32_t included)
        : m_number(number), m_path(std::move(path)), m_included(included) {}
    // Deletes the screen objects of every tree, tells the dialog state each tree is gone, deletes them.
    virtual ~FileInfo();

    void addTree(std::unique_ptr<Tree> tree);
    // Deletes one tree of the file (its screen objects already gone), telling the dialog state; false when
    // the file does not hold it.
    bool removeTree(const Tree* tree);
    const std::vector<std::unique_ptr<Tree>>& trees() const { return m_trees; }
    // The trees whose root has this tile name, in file order.
    const std::vector<Tree*>* treesNamed(const std::string& name) const { return treesNamed(HashedName(name)); }
    const std::vector<Tree*>* treesNamed(const HashedName& name) const;

    // Told of each tree a file record deletes (the dialog state drops its entry for it).
    static void (*s_treeGone)(const Tree& tree);

    int32_t m_number;
    std::string m_path;
    int32_t m_included;
    bool m_builtIn = false;

private:
    std::vector<std::unique_ptr<Tree>> m_trees;
    std::unordered_map<std::string, std::vector<Tree*>, NameHash, NameEqual> m_byName;
};

class Parser {
public:
    Parser();
    virtual ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // ---- the dialog functions' operations
    int32_t Initialise(const std::string& baseFile, int32_t logSwitch, const std::string& logPath);
    int32_t Load(const std::string& path, int32_t* fileNumber);
    // Refuses the built-in texts (DCL_ERROR, nothing unloaded).
    int32_t Unload(int32_t fileNumber);
    // The texts Initialise loaded (the built-in ones and the host's base file), which every dialog's standard
    // tiles come from: nothing loads them again. Marked on the file, not by its number: a base file that failed
    // to load leaves its number to a user's file.
    bool IsBuiltIn(int32_t fileNumber) const;
    // Whether unloading the file of that number (with the files it included) would delete the tree.
    bool UnloadWouldDelete(int32_t fileNumber, const Tree* tree) const;
    Tree* FindDialog(const std::string& name, int32_t fileNumber) const;

    // ---- the grammar's, the audit's and the completion's
    // `line`: of an include directive, the line it stands on in the file being read.
    int32_t ReadFile(const std::string& path, int32_t* fileNumber, int32_t include, int32_t line = 0);
    // Whether a definition's root and every node below it are complete.
    using DefinedTest = std::function<bool(const TreeNode& root)>;
    int32_t FindTileDefinition(const std::string& name, int32_t kind, TreeNode*& found) const;
    // The same with the completeness answered by `defined` (a caller that keeps count of it, not walking
    // the definition again at each look-up).
    int32_t FindTileDefinition(const std::string& name, int32_t kind, TreeNode*& found,
                               const DefinedTest& defined) const;
    // The same look-up in one file (the build's prototype chains search file by file).
    static TreeNode* FindTileDefinitionIn(const FileInfo& file, const std::string& name, int32_t kind);
    static TreeNode* FindTileDefinitionIn(const FileInfo& file, const HashedName& name, int32_t kind,
                                          const DefinedTest* defined = nullptr);
    bool NameKnown(const std::string& name) const;
    void AddReference(std::unique_ptr<NonDefinedNode> reference);
    // Drops the references standing for a node about to be deleted.
    void DropReferencesTo(const TreeNode* node);
    int32_t AddTreeToFile(std::unique_ptr<Tree> tree, int32_t fileNumber);
    // Deletes a run-time copy from the file it was added to; nothing for a definition.
    void DropCopy(const Tree* tree);
    // Records an audit message; a hint (level 3) is held and its 1-based place answered, else 0.
    int32_t RecordMessage(const std::string& text, int32_t level);

    // Reads a text already in memory as the file `path` (the fuzzing and benchmark entry; includes are
    // followed only while a file of that name can be found).
    int32_t LoadText(const std::string& path, const std::string& text, int32_t* fileNumber);

    // Counts tiles and settings made by the current load; past the budget the load fails with one
    // message (a definition copying itself into itself a few levels over would otherwise exhaust memory).
    void charge(size_t units);
    void setBudget(size_t units) { m_budget = units; }

    // ---- state
    const AttributeCatalogue& catalogue() const { return m_catalogue; }
    int32_t nextHint() { return ++m_hintCounter; }
    int32_t hintCounter() const { return m_hintCounter; }
    int32_t loadFailed() const { return m_loadFailed; }
    void setLoadFailed() { m_loadFailed = 1; }
    void setLevel1() { m_level1 = 1; }
    void setLevel3() { m_level3 = 1; }
    int32_t auditLevel() const { return m_auditLevel; }
    int32_t currentFileNumber() const { return m_currentNumber; }
    const std::vector<std::string>& logMessages() const { return m_log; }
    const std::vector<std::string>& heldMessages() const { return m_held; }
    const std::vector<std::unique_ptr<FileInfo>>& files() const { return m_files; }
    const std::vector<std::unique_ptr<NonDefinedNode>>& references() const { return m_references; }
    const std::string& logPath() const { return m_logPath; }
    int32_t logSwitch() const { return m_logSwitch; }
    // Moves a held hint (1-based place) into the log messages; nothing for a place beyond them.
    void confirmHint(int32_t place);

    // The 100 ms pause before each top-level file is read (left out by the benchmark and fuzzing).
    void setReadWait(bool wait) { m_readWait = wait; }
    // Whether include directives are looked for (the fuzzing entry reads one text alone).
    void setFollowIncludes(bool follow) { m_followIncludes = follow; }
    // The host's file search; by default sds_findfile of the host program, looked up at each call.
    std::function<int32_t(const char16_t* name, char16_t* result, int32_t size)> m_findFile;

    // The draw of a random file number (0 to 32767); by default the run time's generator seeded from the
    // local time and a counter.
    std::function<int32_t()> m_draw;

    static constexpr int32_t MaxIncludeDepth = 32;

private:
    int32_t readStream(DclInput& input, const std::string& path, FileInfo* info);
    int32_t loadBuiltIn(uint32_t id);
    void markBuiltIn(int32_t fileNumber);
    int32_t completeReferences();
    int32_t settleAuditLevel();
    int32_t writeLog();
    int32_t randomFileNumber();
    int32_t seededDraw();
    bool numberInUse(int32_t number) const;
    size_t positionIndex() const;
    int32_t loadWith(const std::string& path, int32_t* fileNumber, const std::string* text);
    bool treeQualifies(const Tree& tree, const std::string& name, int32_t kind) const;

    int32_t m_hintCounter = 0;
    AttributeCatalogue m_catalogue;
    int32_t m_level1 = 0;
    std::vector<std::string> m_held;
    std::vector<std::string> m_log;
    int32_t m_auditLevel = 1;
    const FileInfo* m_position = nullptr;
    int32_t m_currentNumber = 0;
    std::string m_logPath;
    int32_t m_logSwitch = 0;
    int32_t m_loadFailed = 0;
    std::vector<std::unique_ptr<NonDefinedNode>> m_references;
    std::vector<std::unique_ptr<FileInfo>> m_files;
    int32_t m_level2 = 0;
    int32_t m_level3 = 0;

    std::string m_topFolder;
    int32_t m_loadCounter = 0;
    int32_t m_seedCounter = 50000;
    bool m_readWait = true;
    bool m_followIncludes = true;
    bool m_logFailedShown = false;
    size_t m_budget = 2000000;
    size_t m_spent = 0;
    bool m_budgetShown = false;
    std::vector<std::string> m_reading;  // the include chain being read
    std::set<std::string> m_emptyIncludes;  // files this load read that defined nothing
    const DLGLexer* m_lexer = nullptr;  // of the file being read, for the line a limit is reached at
    const std::string* m_memoryText = nullptr;
    std::string m_memoryPath;
};
