// The DCL grammar: an LL parser with two tokens of look-ahead, one function per rule, that builds one
// file's definitions into tile trees, follows its includes and reports syntax errors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "DLGLexer.h"

class FileInfo;
class Parser;
class TileAttributes;
class TreeNode;

class Grammer {
public:
    Grammer(DLGLexer& lexer, std::string path, FileInfo* info, Parser& parser);
    virtual ~Grammer();

    // Reads the whole file; leaves with the engine exception code 4 after a reported syntax error.
    void dcl_file();

    // Bodies nested deeper than this are a syntax error at their opening brace.
    static constexpr int32_t MaxDepth = 256;

private:
    using TokenSet = bool (*)(int32_t kind);

    void include_list();
    void include_directive();
    void definition_list();
    void definition();
    void definition_header();
    void member_list();
    void member();
    void child_ref();
    void attribute_list();
    void attribute();
    std::unique_ptr<TreeNode> prototype_ref(int32_t mode);
    void inline_child();
    void closingChecks(TreeNode* node);
    void containerCheck();

    const DclToken& la(int i) const { return m_la[i]; }
    void consume();
    void match(int32_t kind, TokenSet recovery);
    // Reports a syntax error at the look-ahead token (`required` the kind a match wanted, -1 for a
    // decision). Raises the engine exception code 4, except at the end of input (or a token of high
    // bytes), where it returns and parsing recovers.
    void syntaxError(int32_t required);
    void recover(TokenSet set);
    std::string shownText() const;
    // Shows a syntax message; a failure held unreported is then told by it.
    void show(std::string message);
    bool building() const;

    DLGLexer& m_lexer;
    std::string m_path;
    FileInfo* m_info;
    Parser& m_parser;
    DclToken m_la[2];
    TreeNode* m_current = nullptr;
    std::string m_definitionName;
    // Keyword settings the catalogue calls redundant, per node in the order written, and the number of
    // children given to each node that cannot hold children; each is reported when its node closes.
    std::unordered_map<TreeNode*, std::vector<std::unique_ptr<TileAttributes>>> m_pendingValues;
    std::unordered_map<TreeNode*, int32_t> m_pendingContainers;
    bool m_lastRecoveryEmpty = false;
    bool m_lastReportAtEnd = false;
    int32_t m_depth = 0;
    // A failed decision that showed nothing yet: shown at the end of the file unless a message came after.
    std::string m_unreported;
};
