/*
 * Turns DCL text into trees of tiles, grouped by file under a number, and answers look-ups by name
 * in them. A load runs through loadWith: ReadFile finds the text, adds a FileInfo and parses it,
 * reading includes under the same number, while tiles used before they are defined are queued as
 * references. completeReferences then copies the wanted definitions into the waiting nodes, an
 * audit may follow, and the load's files are either kept whole or dropped whole. Look-ups go by
 * the order of m_files: built-in files at the front, a top-level file directly followed by its
 * includes. Initialise belongs before other loads, since the first two loads get the numbers 1 and
 * 2 and built-in tiles are sought in the first two files.
 */
#include "Parser.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>

#include "AuditLevelProcessor.h"
#include "DLGLexer.h"
#include "DclText.h"
#include "Errors.h"
#include "Grammer.h"
#include "HostBinding.h"
#include "win/file.h"
#include "win/module.h"
#include "win/path.h"
#include "win/process.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

// Strings of the loader.
constexpr uint32_t StrLogFolder = 12, StrPair = 22, StrUndefined = 40, StrCannotOpen = 42;
constexpr uint32_t StrLogWritten = 61208, StrNotFound = 61214, StrNoSuchPath = 61215;
constexpr uint32_t StrTooManyTiles = 61225, StrIncludeLoop = 61226, StrIncludedAt = 61227;
constexpr uint32_t StrLimitAt = 61228;

// Changes the path in place and returns how many backslashes it replaced. Callers use the count as
// a sign that the name was written as a path: ReadFile then skips its search, and Initialise keeps
// the folder given for the log. "a\b.dcl" becomes "a/b.dcl" and gives 1.
size_t slashes(std::string& path)
{
    size_t n = 0;
    for (char& c : path)
        if (c == '\\') {
            c = '/';
            ++n;
        }
    return n;
}

// The folder comes back without a trailing separator, so callers add their own. A module path that
// fills the whole buffer counts as cut off and gives an empty string.
std::string programFolder()
{
    char16_t buffer[4096] = {};
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    std::string path = win::wideToNarrow(std::u16string_view(buffer, n < 4096 ? n : 0));
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A folder of that name does not count as a file.
bool fileExists(const std::string& path)
{
    const DWORD a = GetFileAttributesW(dcl::fromAnsi(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The outcome is ignored, so a file that is not there is no error.
void deleteFile(const std::string& path) { DeleteFileW(dcl::fromAnsi(path).c_str()); }

}  // namespace

// ---------------------------------------------------------------- FileInfo

void (*FileInfo::s_treeGone)(const Tree& tree) = nullptr;

// Screen objects are detached and the hook is told while the trees still exist; m_trees itself
// goes after this body has run.
FileInfo::~FileInfo()
{
    for (auto& tree : m_trees) {
        if (tree->root()) tree->root()->DetachScreenObjects();
        if (s_treeGone) s_treeGone(*tree);
    }
}

// Takes ownership in m_trees and files a plain pointer under the root's tile name. The tree
// therefore needs a root with its final name by now: removeTree looks for the index entry under
// the name the root has at that time.
void FileInfo::addTree(std::unique_ptr<Tree> tree)
{
    try {
        Tree* t = tree.get();
        m_trees.push_back(std::move(tree));
        m_byName[t->root()->tile().m_tileName].push_back(t);
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(1);
    }
}

// Returns false when this file does not hold the tree. Otherwise the order matters: the index
// entry goes first because finding it needs the root's name, then screen objects and the hook are
// served, and the erase that destroys the tree comes last.
bool FileInfo::removeTree(const Tree* tree)
{
    // Copies are the latest trees added: the searches from the back end at once.
    auto at = std::find_if(m_trees.rbegin(), m_trees.rend(), [&](const auto& t) { return t.get() == tree; });
    if (at == m_trees.rend()) return false;
    if (auto named = m_byName.find(tree->root()->tile().m_tileName); named != m_byName.end()) {
        std::vector<Tree*>& trees = named->second;
        // erase wants a forward iterator, and base() of a reverse iterator points one past its
        // element. With three trees and a match on the last, it.base() is position 3 and
        // next(it).base() is position 2, the match itself.
        if (auto it = std::find(trees.rbegin(), trees.rend(), tree); it != trees.rend()) trees.erase(std::next(it).base());
        // An empty list may not stay behind: NameKnown takes the mere presence of a list as proof
        // that the name exists.
        if (trees.empty()) m_byName.erase(named);
    }
    if (tree->root()) tree->root()->DetachScreenObjects();
    if (s_treeGone) s_treeGone(*tree);
    m_trees.erase(std::next(at).base());
    return true;
}

// The pointer leads into the index, so it holds only until trees of that name are added or
// removed. It is null for an unknown name.
const std::vector<Tree*>* FileInfo::treesNamed(const HashedName& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- Parser

Parser::Parser() : m_findFile(&dclhost::findFile)
{
    try {
        m_catalogue.build();
    } catch (const CExceptionManager&) {
        // The catalogue stays as far as it got.
    }
}

Parser::~Parser() = default;

// Levels 1 to 3 raise a flag that loadWith judges the load by. The level is also put in front of
// the text, as in "<2>text", for writeLog to filter on; a level outside 0 to 3 gets no prefix.
// Level 3 messages are held back, and the result is their place counted from 1, to be handed to
// confirmHint. Other messages enter the log at once and give 0.
int32_t Parser::RecordMessage(const std::string& text, int32_t level)
{
    switch (level) {
    case 1: m_level1 = 1; break;
    case 2: m_level2 = 1; break;
    case 3: m_level3 = 1; break;
    default: break;
    }
    const std::string prefixed = level >= 0 && level <= 3 ? "<" + std::to_string(level) + ">" + text : text;
    if (level == 3) {
        m_held.push_back(prefixed);
        return int32_t(m_held.size());
    }
    m_log.push_back(prefixed);
    return 0;
}

// Moves a held message's text into the log by the place RecordMessage returned, so place 1 is
// m_held[0]. A 0, which the other levels return, or a place past the end does nothing.
void Parser::confirmHint(int32_t place)
{
    if (place >= 1 && size_t(place) <= m_held.size()) m_log.push_back(m_held[size_t(place) - 1]);
}

// Counts work against the budget of one load; loadWith sets the count back to 0. Using up the
// budget exactly is allowed, and the first unit beyond it raises. The message appears once per
// load, but later calls still raise.
void Parser::charge(size_t units)
{
    m_spent += units;
    if (m_spent <= m_budget) return;
    if (!m_budgetShown) {
        m_budgetShown = true;
        std::string text = dcl::formatString(StrTooManyTiles, {m_position ? m_position->m_path : std::string()});
        // m_lexer is set while readStream runs, so the file and line are added when the budget
        // runs out during reading and left off when it runs out while references are completed.
        if (m_lexer) text += dcl::formatString(StrLimitAt, {m_lexer->fileName(), std::to_string(m_lexer->line())});
        ErrorMessage().ShowText(text);
    }
    CExceptionManager::Raise(0);
}

// The queue keeps the order of reading, which is the order completeReferences walks it in.
void Parser::AddReference(std::unique_ptr<NonDefinedNode> reference)
{
    try {
        m_references.push_back(std::move(reference));
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(1);
    }
}

// References hold plain pointers to their nodes, so a node that goes away before the completion
// must have its references removed, or the completion would follow a dead pointer.
void Parser::DropReferencesTo(const TreeNode* node)
{
    m_references.erase(std::remove_if(m_references.begin(), m_references.end(),
                                      [&](const auto& r) { return r->m_node == node; }),
                       m_references.end());
}

// Files of one load share a number and the top-level one stands first, so the tree ends up there
// and not in an include. An unknown number raises.
int32_t Parser::AddTreeToFile(std::unique_ptr<Tree> tree, int32_t fileNumber)
{
    for (auto& f : m_files)
        if (f->m_number == fileNumber) {
            f->addTree(std::move(tree));
            return DCL_OK;
        }
    CExceptionManager::Raise(1);
}

// A nonzero m_copyInFile is the number of the file that holds the copy; a tree with 0 there is
// left alone. Several files can have that number, so they are tried in turn until one of them held
// the tree.
void Parser::DropCopy(const Tree* tree)
{
    if (!tree || !tree->m_copyInFile) return;
    for (auto& f : m_files)
        if (f->m_number == tree->m_copyInFile && f->removeTree(tree)) return;
}

// ---------------------------------------------------------------- look-ups

size_t Parser::positionIndex() const
{
    // Without a position, or with one not in the list, the result is the size of the list, so
    // loops that start from it do not run.
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].get() == m_position) return i;
    return m_files.size();
}

TreeNode* Parser::FindTileDefinitionIn(const FileInfo& file, const std::string& name, int32_t kind)
{
    return FindTileDefinitionIn(file, HashedName(name), kind);
}

// Trees of another kind or not yet defined are skipped without ending the search, so the first
// usable one in the order of adding wins. `defined` lets completeReferences put its counts in
// place of the walk over the whole subtree.
TreeNode* Parser::FindTileDefinitionIn(const FileInfo& file, const HashedName& name, int32_t kind,
                                       const DefinedTest* defined)
{
    const std::vector<Tree*>* trees = file.treesNamed(name);
    if (!trees) return nullptr;
    for (Tree* t : *trees) {
        if (t->m_kind != kind) continue;
        const TreeNode& root = *t->root();
        if (defined ? (*defined)(root) : root.m_complete == 1 && root.subtreeDefined()) return t->root();
    }
    return nullptr;
}

int32_t Parser::FindTileDefinition(const std::string& text, int32_t kind, TreeNode*& found) const
{
    const DefinedTest walk = [](const TreeNode& root) { return root.m_complete == 1 && root.subtreeDefined(); };
    return FindTileDefinition(text, kind, found, walk);
}

// Built-in files come first, so their tiles win over tiles of the same name in the current load.
// The second loop covers that load, from its top-level file through its includes. A built-in file
// still being loaded is not marked yet, so its own tiles are found by the second loop. `found` is
// null when the result is DCL_ERROR.
int32_t Parser::FindTileDefinition(const std::string& text, int32_t kind, TreeNode*& found,
                                   const DefinedTest& defined) const
{
    const HashedName name(text);
    found = nullptr;
    for (size_t i = 0; i < std::min<size_t>(2, m_files.size()); ++i)
        if (m_files[i]->m_builtIn && (found = FindTileDefinitionIn(*m_files[i], name, kind, &defined))) return DCL_OK;
    for (size_t i = positionIndex(); i < m_files.size(); ++i)
        if (m_files[i]->m_number == m_currentNumber && (found = FindTileDefinitionIn(*m_files[i], name, kind, &defined)))
            return DCL_OK;
    return DCL_ERROR;
}

// Looks in the same places as FindTileDefinition, but a tree of another kind or one still
// incomplete counts too.
bool Parser::NameKnown(const std::string& text) const
{
    const HashedName name(text);
    for (size_t i = 0; i < std::min<size_t>(2, m_files.size()); ++i)
        if (m_files[i]->m_builtIn && m_files[i]->treesNamed(name)) return true;
    for (size_t i = positionIndex(); i < m_files.size(); ++i)
        if (m_files[i]->m_number == m_currentNumber && m_files[i]->treesNamed(name)) return true;
    return false;
}

// Files are searched from the back, so among the files of one load a dialog in a later include
// wins over one in the top-level file. Inside a file the first complete dialog wins, which keeps
// the definition ahead of copies added after it.
Tree* Parser::FindDialog(const std::string& text, int32_t fileNumber) const
{
    const HashedName name(text);
    for (size_t i = m_files.size(); i-- > 0;) {
        if (m_files[i]->m_number != fileNumber) continue;
        if (const std::vector<Tree*>* trees = m_files[i]->treesNamed(name))
            for (Tree* t : *trees)
                if (t->m_kind == Tree::DialogDefinition && t->root()->m_complete == 1) return t;
    }
    return nullptr;
}

// ---------------------------------------------------------------- numbers

bool Parser::numberInUse(int32_t number) const
{
    for (const auto& f : m_files)
        if (f->m_number == number) return true;
    return false;
}

// The seed is the sum of the calendar fields and a counter. The counter is what makes repeated
// draws within one second differ: fields adding up to 500 give the seeds 501 and 502 for counters
// 1 and 2. Without it, the retries in randomFileNumber would draw the same number over and over.
// The result lies in 0 to 32767, and the C library's shared random sequence is seeded anew.
int32_t Parser::seededDraw()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    unsigned seed;
    if (now != std::time_t(-1) && localtime_r(&now, &local)) {
        ++m_seedCounter;
        seed = unsigned(local.tm_yday + local.tm_wday + local.tm_year + local.tm_mon + local.tm_mday + local.tm_hour +
                        local.tm_min + local.tm_sec + m_seedCounter);
    } else {
        seed = unsigned(m_seedCounter++);
    }
    std::srand(seed);
    return std::rand() & 0x7FFF;
}

int32_t Parser::randomFileNumber()
{
    // A number that names a loaded file is drawn again, so that every loaded file keeps a number of its
    // own (Find dialog and Unload go by the number).
    for (int attempt = 0; attempt < 65536; ++attempt) {
        // m_draw, when set, takes the place of the clock-based draw.
        const int32_t n = m_draw ? m_draw() : seededDraw();
        if (!numberInUse(n)) return n;
    }
    // When the draws keep hitting taken numbers, the first free one is taken in order. The scan
    // starts above 1 and 2, which ReadFile gives to the first two loads. With no number free the
    // load ends in a raise.
    for (int32_t n = 3; n <= 0x7FFF; ++n)
        if (!numberInUse(n)) return n;
    CExceptionManager::Raise(7);
}

// ---------------------------------------------------------------- reading

int32_t Parser::readStream(DclInput& input, const std::string& path, FileInfo* info)
{
    DLGLexer lexer(input, path, this);
    // Puts the outer lexer back on leaving, by exception too. After an include ends, charge thus
    // names the including file again, and m_lexer does not keep pointing at a lexer that is gone.
    struct Reading {
        const DLGLexer*& current;
        const DLGLexer* outer;
        ~Reading() { current = outer; }
    } reading{m_lexer, m_lexer};
    m_lexer = &lexer;
    Grammer grammar(lexer, path, info, *this);
    grammar.dcl_file();
    return DCL_OK;
}

// Reads one file. With `include` 0 it starts a load and picks its number; otherwise it runs inside
// an outer call and keeps that load's number. Failures set m_loadFailed besides returning
// DCL_ERROR, so a failed include still sinks the whole load if the outer parse goes on to its end.
int32_t Parser::ReadFile(const std::string& name, int32_t* fileNumber, int32_t include, int32_t line)
{
    try {
        // An include that is not there names the directive that asked for it.
        const std::string includer = include && !m_reading.empty() ? m_reading.back() : std::string();
        auto missing = [&](uint32_t id, const std::string& path) {
            m_loadFailed = 1;
            std::string text = dcl::formatString(id, {path});
            if (!includer.empty()) text += dcl::formatString(StrIncludedAt, {includer, std::to_string(line)});
            ErrorMessage().ShowText(text);
            return DCL_ERROR;
        };
        std::string path = name;
        const size_t backslashes = slashes(path);
        // A dot before the last slash belongs to a folder name: "my.dir/box" has its dot at 2 and
        // its slash at 6 and becomes "my.dir/box.dcl", while "box.txt" stays as it is.
        const size_t dot = path.rfind('.'), slash = path.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".dcl";

        // Only the top-level text can come from memory. What it includes is still looked for on
        // disk.
        const bool fromMemory = !include && m_memoryText;
        if (fromMemory) {
            path = m_memoryPath;
        } else if (backslashes > 0) {
            // As a name the search does not find: an include that is not there fails the load.
            if (!fileExists(path)) return missing(StrNoSuchPath, path);
        } else {
            std::string found;
            if (include && m_followIncludes) {
                // Beside the including file first (a nested include names files beside itself), then beside
                // the top-level file.
                const size_t cut = includer.rfind('/');
                const std::string own = cut == std::string::npos ? std::string() : includer.substr(0, cut);
                std::vector<std::string> folders{own};
                // A file beside the top-level one has the same folder twice; the second search
                // would find nothing new.
                if (m_topFolder != own) folders.push_back(m_topFolder);
                for (const std::string& folder : folders) {
                    if (!found.empty()) break;
                    std::vector<char> buffer(260);
                    DWORD n = SearchPathA(folder.c_str(), path.c_str(), nullptr, DWORD(buffer.size()), buffer.data(), nullptr);
                    // A result as large as the buffer or larger is the size needed, so the search
                    // is repeated once with more room. After that, 0 means not found, and a result
                    // still too large is not used.
                    if (n >= buffer.size()) {
                        buffer.resize(n + 1);
                        n = SearchPathA(folder.c_str(), path.c_str(), nullptr, DWORD(buffer.size()), buffer.data(), nullptr);
                    }
                    if (n > 0 && n < buffer.size()) found.assign(buffer.data(), n);
                }
            }
            if (found.empty()) {
                char16_t result[513] = {};
                const std::u16string wide = dcl::fromAnsi(path);
                int32_t answer = DCL_ERROR;
                // Includes reach the host's search only when m_followIncludes is set; without it,
                // an include written without backslashes ends as not found.
                if (!include || m_followIncludes) answer = m_findFile ? m_findFile(wide.c_str(), result, 513) : DCL_ERROR;
                if (answer == DCL_ERROR) return missing(StrNotFound, path);
                // Ends the string even if the host's search filled all 513 characters.
                result[512] = u'\0';
                found = win::wideToNarrow(result);
            }
            path = found;
            // The chain of open files and the set of empty includes compare paths as text, and
            // folders are cut at '/', so the found name must have the same slashes.
            slashes(path);
        }

        // A file this load read already and that defined nothing, itself or through its includes, adds
        // nothing when read again: files including the next one twice, a few dozen deep, would otherwise
        // be read an exponential number of times.
        if (include && m_emptyIncludes.count(path)) return DCL_OK;
        // Refuses a file that is already open further up, and a chain that has reached
        // MaxIncludeDepth with the top-level file counted. If a includes b and b includes a, the
        // chain holds a and b when a is asked for again, and the load fails here instead of
        // recursing without end.
        if (include && (m_reading.size() >= size_t(MaxIncludeDepth) ||
                        std::find(m_reading.begin(), m_reading.end(), path) != m_reading.end())) {
            m_loadFailed = 1;
            ErrorMessage().ShowText(dcl::formatString(StrIncludeLoop, {path}));
            return DCL_ERROR;
        }

        if (!include) {
            if (m_readWait) Sleep(100);
            // The count rises only once the file has been found, so a missing file uses up no
            // number. The caller gets the number here already, even if the load fails later.
            ++m_loadCounter;
            const int32_t number = m_loadCounter <= 2 ? m_loadCounter : randomFileNumber();
            m_currentNumber = number;
            if (fileNumber) *fileNumber = number;
        }
        // The file joins the list before it is parsed, so its own tiles can be looked up during
        // the parse and its includes line up behind it, which Unload depends on. `info` stays
        // valid while includes make the vector grow, because the vector holds pointers.
        m_files.push_back(std::make_unique<FileInfo>(m_currentNumber, path, include));
        FileInfo* info = m_files.back().get();
        const size_t first = m_files.size() - 1;
        if (!include) {
            const size_t cut = path.rfind('/');
            m_topFolder = cut == std::string::npos ? std::string() : path.substr(0, cut);
            m_position = info;
        }

        m_reading.push_back(path);
        // Takes the path off the chain on every way out. A path left behind would make a later
        // include of the same file look like a loop.
        struct Pop {
            std::vector<std::string>& chain;
            ~Pop() { chain.pop_back(); }
        } pop{m_reading};
        int32_t result = DCL_OK;
        if (fromMemory) {
            MemoryInput input(m_memoryText->data(), m_memoryText->size());
            result = readStream(input, path, info);
        } else {
            FILE* file = win::openTextFile(dcl::fromAnsi(path), u"rt");
            // A file that was found can still refuse to open. The raise is caught at the end of
            // this method, and loadWith removes the entry already added.
            if (!file) {
                ErrorMessage().ShowText(dcl::formatString(StrCannotOpen, {path}));
                CExceptionManager::Raise(3);
            }
            struct Close {
                FILE* f;
                ~Close() { std::fclose(f); }
            } close{file};
            FileInput input(file);
            result = readStream(input, path, info);
        }
        // Nested reads append to m_files, so from `first` on it holds this file and what it
        // included. One tree in any of them keeps the path out of the set.
        if (include && !m_loadFailed &&
            std::all_of(m_files.begin() + std::ptrdiff_t(first), m_files.end(), [](const auto& f) { return f->trees().empty(); }))
            m_emptyIncludes.insert(path);
        return result;
    } catch (const CExceptionManager&) {
        m_loadFailed = 1;
        return DCL_ERROR;
    }
}

// ---------------------------------------------------------------- completing references

int32_t Parser::completeReferences()
{
    // Works in stages: count the open nodes of each definition that holds a reference, group the
    // references, resolve them in alternating walks, then report what is left. The queue is empty
    // when the method returns. Unresolved references and children in a leaf make the result
    // DCL_ERROR unless the audit level is 0; a pair of tiles that want each other does so at any
    // level.
    try {
        bool pair = false, leafChildren = false, unresolved = false;
        // Passes: a walk from the last reference to the first, then (while any is left) from the first to
        // the last, until a pass resolves none. A reference resolves when its node has the wanted name at
        // the head of its queue and that name has a defined tile; only a resolution changes either, for
        // its own node and for the definition holding that node. So the references that would resolve are
        // kept in order, and a reference is asked again only when its node or the tile it wants changed:
        // the walks resolve the same references in the same order without asking every reference again at
        // every step (a file of forward references in a zigzag order took minutes).
        const size_t count = m_references.size();
        auto kindOf = [](const std::string& name) {
            return name == "dialog" ? Tree::BaseDialog : Tree::PrototypeDefinition;
        };
        // Only a resolution completes a node, and copies add complete nodes only. So each definition holding
        // a reference keeps a count of its open nodes, and it is defined when that count is 0; any other
        // definition stays as it is during the completion and is walked once. A wide definition that
        // something waits for was walked again at each resolution inside it.
        std::vector<const TreeNode*> rootOf(count);
        std::unordered_map<const TreeNode*, const TreeNode*> rootOfNode;
        std::unordered_map<const TreeNode*, size_t> open;
        // Climbs from each node to the top of its tree and notes the root for the nodes passed. A
        // later climb stops at the first node already noted, so shared ancestors are climbed once.
        for (size_t i = 0; i < count; ++i) {
            std::vector<const TreeNode*> path;
            const TreeNode* n = m_references[i]->m_node;
            const TreeNode* root = nullptr;
            for (; n; n = n->parent()) {
                if (auto known = rootOfNode.find(n); known != rootOfNode.end()) {
                    root = known->second;
                    break;
                }
                path.push_back(n);
                root = n;
            }
            for (const TreeNode* p : path) rootOfNode.emplace(p, root);
            rootOf[i] = root;
            // Another reference already had this definition counted; counting again would double
            // the number and it would not get down to 0.
            if (!open.try_emplace(root, 0).second) continue;
            size_t& opened = open[root];
            std::vector<const TreeNode*> pending{root};
            while (!pending.empty()) {
                const TreeNode* node = pending.back();
                pending.pop_back();
                if (node->m_complete != 1) ++opened;
                for (const auto& child : node->children()) pending.push_back(child.get());
            }
        }
        std::unordered_map<const TreeNode*, bool> unchanged;
        const DefinedTest defined = [&](const TreeNode& root) {
            // A definition with references is judged by its count, which resolve keeps current.
            // The others are walked on first use and the answer is kept.
            if (auto it = open.find(&root); it != open.end()) return it->second == 0;
            auto [it, fresh] = unchanged.try_emplace(&root, false);
            if (fresh) it->second = root.m_complete == 1 && root.subtreeDefined();
            return it->second;
        };
        auto definitionOf = [&](const std::string& name) {
            TreeNode* found = nullptr;
            return FindTileDefinition(name, kindOf(name), found, defined) == DCL_OK ? found : nullptr;
        };
        // References by node and wanted name: every reference of a group has the same answer, and a
        // resolution changes only its node's queue head, so only the group it left and the group of the new
        // head can change (a long prototype list, one that repeats or alternates names). Of a ready group
        // only the member the walk reaches next is kept in `ready`: behind the walk, that is the last member
        // before `edge`, ahead of it the first from `edge` on. The walk takes the last (or first) of them,
        // so the others stay the ones it reaches next.
        struct Group {
            const TreeNode* node;
            std::string name;
            std::set<size_t> members;
            // The member of this group now in `ready`, or SIZE_MAX for none.
            size_t next = SIZE_MAX;
            bool ready = false, waiting = false;
        };
        std::vector<Group> groups;
        std::vector<size_t> groupOf(count);
        std::map<std::pair<const TreeNode*, std::string>, size_t> byUse;
        for (size_t i = 0; i < count; ++i) {
            auto [it, fresh] = byUse.try_emplace({m_references[i]->m_node, m_references[i]->m_name}, groups.size());
            if (fresh) groups.push_back({m_references[i]->m_node, m_references[i]->m_name, {}});
            groupOf[i] = it->second;
            // Indexes come in rising order, so the hint at the end is right each time and the
            // insert is cheap.
            groups[it->second].members.insert(groups[it->second].members.end(), i);
        }
        std::set<size_t> ready, readyGroups;
        std::unordered_map<std::string, std::vector<size_t>> waiting;  // groups by a wanted name not yet defined
        bool backward = true;
        // Where the walk stands. Going backward, the references below `edge` are still to come;
        // going forward, those from `edge` on.
        size_t edge = count;
        // Renews the group's single entry in `ready`; the old one is removed first so that no
        // stale member stays. With members 1, 4 and 7 and `edge` 5, a backward walk gets 4 and a
        // forward one 7. If no member lies ahead, nothing is entered and the group has to wait for
        // the next turn.
        auto place = [&](size_t g) {
            Group& u = groups[g];
            if (u.next != SIZE_MAX) ready.erase(u.next);
            u.next = SIZE_MAX;
            if (!u.ready) {
                readyGroups.erase(g);
                return;
            }
            readyGroups.insert(g);
            auto it = u.members.lower_bound(edge);
            if (backward) it = it == u.members.begin() ? u.members.end() : std::prev(it);
            if (it != u.members.end()) ready.insert(u.next = *it);
        };
        // Decides anew whether a group can resolve. A group whose name is defined nowhere yet is
        // listed under that name once, guarded by `waiting`. One whose name is not at the head of
        // the queue is not listed; resolve asks it again when the head gets there.
        auto ask = [&](size_t g) {
            Group& u = groups[g];
            u.ready = false;
            if (!u.members.empty() && u.node->tile().QueueHead() == u.name) {
                if (definitionOf(u.name)) {
                    u.ready = true;
                } else if (!u.waiting) {
                    u.waiting = true;
                    waiting[u.name].push_back(g);
                }
            }
            place(g);
        };
        for (size_t g = 0; g < groups.size(); ++g) ask(g);
        size_t left = count;
        // Expects an index taken from `ready`, so the definition it copies from is known to exist.
        auto resolve = [&](size_t i) {
            std::unique_ptr<NonDefinedNode>& ref = m_references[i];
            TreeNode* node = ref->m_node;
            TreeNode::DeepCopy(*node, *definitionOf(ref->m_name), ref->m_useKind, this);
            // A node can have several references. The first one resolved completes it, and the
            // count of its definition may drop only that once.
            if (node->m_complete != 1) {
                node->m_complete = 1;
                --open[rootOf[i]];
            }
            // A tile that cannot hold children, given some in its own body.
            if (ref->m_useKind != NonDefinedNode::Child && node->tile().m_container == 0 && !node->children().empty()) {
                AuditLevelProcessor(*this, node->RootName(), node->tile().m_typeName, node->tile().m_attributes.text("key"))
                    .Report(auditstr::LevelOne, auditstr::ChildOfLeaf, 1);
                leafChildren = true;
            }
            const size_t g = groupOf[i];
            // The resolved member must leave its group before the group is asked again, or it
            // could be chosen a second time.
            groups[g].members.erase(i);
            ask(g);
            const std::string head = node->tile().QueueHead();
            // If the same name is at the head again, the group asked just above was the right one.
            // Otherwise the group for the new head, if there is one, gets its chance.
            if (head != ref->m_name)
                if (auto use = byUse.find({node, head}); use != byUse.end()) ask(use->second);
            ref.reset();
            --left;
            // This resolution may have closed the last open node of its definition. Groups that
            // wanted a tile of that name are asked again once a definition of it can be found.
            auto w = waiting.find(rootOf[i]->tile().m_tileName);
            if (w != waiting.end() && definitionOf(w->first)) {
                // The list is moved out before its entry is erased, and clearing `waiting` lets a
                // group be listed again later.
                const std::vector<size_t> again = std::move(w->second);
                waiting.erase(w);
                for (size_t h : again) {
                    groups[h].waiting = false;
                    ask(h);
                }
            }
        };
        // Turning the walk places the next member of every ready group again; each of them resolves at
        // least once in that walk, so this costs no more than the walk does.
        auto turn = [&](bool toBackward) {
            backward = toBackward;
            edge = backward ? count : 0;
            // place only enters numbers that readyGroups already holds here, so the set does not
            // change while it is walked.
            for (size_t g : readyGroups) place(g);
        };
        for (bool progress = count > 0; progress;) {
            progress = false;
            // The bound is looked up afresh because resolve changes `ready`. `edge` moves before
            // the resolution so that groups made ready by it are placed from the new position: if
            // resolving 3 makes reference 4 ready, 4 is already behind the walk and waits for the
            // forward one.
            for (auto it = ready.lower_bound(edge); it != ready.begin(); it = ready.lower_bound(edge)) {
                edge = *std::prev(it);
                resolve(edge);
                progress = true;
            }
            if (left == 0) break;
            turn(false);
            for (auto it = ready.lower_bound(edge); it != ready.end(); it = ready.lower_bound(edge)) {
                const size_t at = *it;
                // Moves past the current reference before resolving, so that only later ones can
                // join this walk.
                edge = at + 1;
                resolve(at);
                progress = true;
            }
            turn(true);
        }
        // Closes the gaps left by resolved references. Indexes change here, so rootOf and groupOf
        // no longer fit m_references below.
        m_references.erase(std::remove(m_references.begin(), m_references.end(), nullptr), m_references.end());

        // No progress: pairs that want each other's tile, then every reference left.
        std::map<std::pair<std::string, std::string>, std::vector<size_t>> byNames;
        for (size_t i = 0; i < m_references.size(); ++i)
            byNames[{m_references[i]->m_node->tile().m_tileName, m_references[i]->m_name}].push_back(i);
        std::vector<bool> gone(m_references.size(), false);
        for (size_t i = 0; i < m_references.size(); ++i) {
            if (gone[i]) continue;
            const NonDefinedNode& p = *m_references[i];
            // Looks for the mirror image. If tile a wants b and tile b wants a, the first is filed
            // under {a, b} and finds the second under {b, a}. A tile that wants itself finds just
            // its own index, which the test on j skips, and is reported as unresolved.
            auto it = byNames.find({p.m_name, p.m_node->tile().m_tileName});
            if (it == byNames.end()) continue;
            for (size_t j : it->second) {
                if (j <= i || gone[j]) continue;
                const NonDefinedNode& q = *m_references[j];
                try {
                    RecordMessage(dcl::formatString(StrPair, {p.m_node->tile().m_tileName}), 1);
                    RecordMessage(dcl::formatString(StrPair, {q.m_node->tile().m_tileName}), 1);
                } catch (...) {
                    CExceptionManager::Raise(12);
                }
                // Both are marked so that neither joins another pair or is reported again as
                // unresolved.
                gone[i] = gone[j] = true;
                pair = true;
                break;
            }
        }
        for (size_t i = 0; i < m_references.size(); ++i) {
            if (gone[i]) continue;
            unresolved = true;
            const NonDefinedNode& r = *m_references[i];
            const std::string prototype = r.m_node->tile().m_prototypeName;
            // Audit level 0 records nothing here, so m_level1 stays unset and an unresolved
            // reference does not fail the load.
            if (m_auditLevel != 0) RecordMessage(dcl::formatString(StrUndefined, {prototype.empty() ? r.m_name : prototype}), 1);
        }
        m_references.clear();
        if (m_auditLevel == 0 && !pair) return DCL_OK;
        return unresolved || pair || leafChildren ? DCL_ERROR : DCL_OK;
    } catch (const CExceptionManager&) {
        // A raise from inside keeps its own code; other exceptions become code 8.
        throw;
    } catch (...) {
        CExceptionManager::Raise(8);
    }
}

// The first settings tile that states a level decides, with "dcl_settings" ahead of the default
// one, and 1 applies if neither does. loadWith calls this before references are completed, so a
// settings tile that still has open nodes is not found.
int32_t Parser::settleAuditLevel()
{
    try {
        for (const char* name : {"dcl_settings", "default_dcl_settings"}) {
            TreeNode* found = nullptr;
            if (FindTileDefinition(name, Tree::PrototypeDefinition, found) == DCL_OK) {
                const int32_t level = found->tile().m_attributes.auditLevel();
                if (level != DCL_NONE) return level;
            }
        }
        return 1;
    } catch (...) {
        CExceptionManager::Raise(10);
    }
}

int32_t Parser::writeLog()
{
    if (m_logSwitch != 1 || m_auditLevel == 0) return DCL_OK;
    try {
        // A plain stream: writeText makes each line end CR LF.
        FILE* file = win::openFile(dcl::fromAnsi(m_logPath), u"wb");
        if (!file) {
            // The reason is shown once and then not again until the log could be opened in
            // between.
            if (!m_logFailedShown) {
                m_logFailedShown = true;
                ErrorMessage().ShowText(std::string(std::strerror(errno)).substr(0, 255));
            }
            return DCL_ERROR;
        }
        m_logFailedShown = false;
        ErrorMessage().ShowText(dcl::formatString(StrLogWritten, {m_logPath}));
        const std::string level = std::to_string(m_auditLevel);
        for (const std::string& m : m_log) {
            const bool prefixed = m.size() >= 3 && m[0] == '<' && m[2] == '>';
            // Drops messages above the audit level. One-digit levels compare correctly as text: at
            // level 2, "<3>..." is left out and "<0>..." stays. Messages without a prefix are
            // written at any level, and the three characters of a prefix are cut off.
            if (prefixed && std::string(1, m[1]) > level) continue;
            win::writeText(file, prefixed ? std::string_view(m).substr(3) : std::string_view(m));
        }
        std::fclose(file);
        return DCL_OK;
    } catch (...) {
        CExceptionManager::Raise(11);
    }
}

// ---------------------------------------------------------------- loading

int32_t Parser::loadWith(const std::string& path, int32_t* fileNumber, const std::string* text)
{
    // All files beyond this count belong to the load now starting, so dropping back to it undoes
    // the load, includes and all.
    const size_t noted = m_files.size();
    auto clearFlags = [&] { m_loadFailed = m_level1 = m_level2 = m_level3 = 0; };
    // m_position is cleared before its file is destroyed, and the references go because they point
    // into the dropped trees.
    auto dropLoad = [&] {
        while (m_files.size() > noted) {
            if (m_files.back().get() == m_position) m_position = nullptr;
            m_files.pop_back();
        }
        m_position = nullptr;
        m_references.clear();
    };
    try {
        m_auditLevel = 1;
        m_hintCounter = 0;
        m_log.clear();
        m_held.clear();
        m_spent = 0;
        m_budgetShown = false;
        m_emptyIncludes.clear();
        RecordMessage("*** DCL semantic audit of " + path + "***\n\n", 0);
        m_references.clear();
        // Only the address of the caller's text is kept, so it is cleared right after the read and
        // in both handlers below.
        m_memoryText = text;
        m_memoryPath = path;
        int32_t result = ReadFile(path, fileNumber, 0);
        m_memoryText = nullptr;
        // After a failed read the settings tiles are not consulted and level 1 applies.
        m_auditLevel = m_loadFailed ? 1 : settleAuditLevel();
        if (result == DCL_OK && !m_loadFailed) {
            result = completeReferences();
            // The audit also runs when references stayed open, so that its messages reach the same
            // log.
            if (m_auditLevel == 2 || m_auditLevel == 3) {
                try {
                    AuditLevelProcessor(*this, m_currentNumber, m_auditLevel).Audit();
                } catch (...) {
                    CExceptionManager::Raise(13);
                }
            }
        }
        if (m_level1) m_loadFailed = 1;
        // Level 3 messages count against the load only when the audit level asks for them.
        if (m_auditLevel < 3) m_level3 = 0;
        // The log is written before the flags are cleared. A load that failed without any recorded
        // level 1 to 3 message writes none.
        if (m_level2 || m_level1 || m_level3) writeLog();
        const bool ok = result != DCL_ERROR && !m_loadFailed && !m_level2 && !m_level3;
        m_references.clear();
        if (!ok) {
            dropLoad();
            result = DCL_ERROR;
        }
        clearFlags();
        return result;
    } catch (const CExceptionManager&) {
        // The same cleanup as for an ordinary failure, so a caller that catches the exception
        // finds the state as it was before the load and can load again.
        m_memoryText = nullptr;
        dropLoad();
        clearFlags();
        throw;
    } catch (...) {
        m_memoryText = nullptr;
        dropLoad();
        clearFlags();
        CExceptionManager::Raise(7);
    }
}

int32_t Parser::Load(const std::string& path, int32_t* fileNumber) { return loadWith(path, fileNumber, nullptr); }

// `path` serves as the name of the text in messages and in the file list; the text itself is not
// looked for on disk.
int32_t Parser::LoadText(const std::string& path, const std::string& text, int32_t* fileNumber)
{
    return loadWith(path, fileNumber, &text);
}

// Built-in files are refused, while a number that is not loaded counts as done.
int32_t Parser::Unload(int32_t fileNumber)
{
    if (IsBuiltIn(fileNumber)) return DCL_ERROR;
    try {
        auto it = std::find_if(m_files.begin(), m_files.end(), [&](const auto& f) { return f->m_number == fileNumber; });
        if (it == m_files.end()) return DCL_OK;
        // Includes stand directly behind their top-level file, so the range ends at the next file
        // that was not included. With files numbered 1, 2, 7, 7 (an include) and 9, unloading 7
        // erases the third and fourth.
        auto end = std::next(it);
        while (end != m_files.end() && (*end)->m_included) ++end;
        for (auto i = it; i != end; ++i)
            if (i->get() == m_position) m_position = nullptr;
        m_files.erase(it, end);
        return DCL_OK;
    } catch (...) {
        CExceptionManager::Raise(9);
    }
}

// Walks the same range as Unload but changes nothing. The tree is compared by address and not
// looked into, and a null tree or an unknown number gives false.
bool Parser::UnloadWouldDelete(int32_t fileNumber, const Tree* tree) const
{
    auto it = std::find_if(m_files.begin(), m_files.end(), [&](const auto& f) { return f->m_number == fileNumber; });
    if (it == m_files.end() || !tree) return false;
    for (auto i = it; i != m_files.end() && (i == it || (*i)->m_included); ++i)
        for (const auto& t : (*i)->trees())
            if (t.get() == tree) return true;
    return false;
}

// Writes the resource to a temporary file and sends it through Load, so built-in text is parsed by
// the same path as a user's file. The temporary file is deleted once Load returns, since the trees
// no longer need it.
int32_t Parser::loadBuiltIn(uint32_t id)
{
    HMODULE module = dcl::resources();
    HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(id), u"DCL") : nullptr;
    if (!resource) return DCL_ERROR;
    const void* bytes = LockResource(LoadResource(module, resource));
    const DWORD size = SizeofResource(module, resource);
    if (!bytes) return DCL_ERROR;
    std::vector<char> folder(255);
    DWORD n = GetTempPathA(DWORD(folder.size()), folder.data());
    // As with the file search, a result not below the buffer size is the room needed, and the call
    // is made once more.
    if (n >= folder.size()) {
        folder.resize(n + 1);
        n = GetTempPathA(DWORD(folder.size()), folder.data());
    }
    if (n == 0 || n >= folder.size()) return DCL_ERROR;
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.data(), "ZXC", 0, name) == 0) return DCL_ERROR;
    FILE* file = win::openFile(dcl::fromAnsi(name), u"wb");
    if (!file) return DCL_ERROR;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // Closing flushes what is still buffered, so a full disk may show up only here. fclose stands
    // first in the condition so that it runs even after a short write.
    if (std::fclose(file) != 0 || !written) {
        deleteFile(name);
        return DCL_ERROR;
    }
    int32_t number = 0;
    const int32_t result = Load(name, &number);
    deleteFile(name);
    if (result != DCL_ERROR) markBuiltIn(number);
    return result;
}

// Marks all files of that number, includes among them. From then on Unload refuses the number.
void Parser::markBuiltIn(int32_t fileNumber)
{
    for (const auto& file : m_files)
        if (file->m_number == fileNumber) file->m_builtIn = true;
}

bool Parser::IsBuiltIn(int32_t fileNumber) const
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const auto& f) { return f->m_number == fileNumber && f->m_builtIn; });
}

// Settles where the log goes, then loads the first built-in file and after it either the second or
// `baseFile`, which takes the second one's place and is marked built-in as well.
int32_t Parser::Initialise(const std::string& baseFile, int32_t logSwitch, const std::string& logPath)
{
    try {
        m_logSwitch = logSwitch;
        std::string path = logPath;
        const size_t backslashes = slashes(path);
        m_logPath = path;
        if (logSwitch == 1 && backslashes > 0) {
            // At least one backslash was turned into '/', so a slash is sure to be found. For
            // "\a.log" the folder is empty and the root is tried instead.
            const size_t cut = path.rfind('/');
            const std::string folder = path.substr(0, cut);
            char16_t previous[4096] = {};
            const DWORD had = GetCurrentDirectoryW(4096, previous);
            // The folder is tested by entering it, and the previous one is restored if its name
            // fitted the buffer. If it cannot be entered, the log moves to Error.log beside the
            // program.
            if (SetCurrentDirectoryW(dcl::fromAnsi(folder.empty() ? "/" : folder).c_str())) {
                if (had > 0 && had < 4096) SetCurrentDirectoryW(previous);
            } else {
                ErrorMessage().ShowString(StrLogFolder);
                m_logPath = programFolder() + "\\Error.log";
                deleteFile(m_logPath);
            }
        }
        // A name without backslashes is placed in the program's folder with leading blanks
        // removed: "  audit.log" becomes "audit.log" there, and an empty or blank name becomes
        // "Error.log". An old log of that name is deleted.
        if (backslashes == 0) {
            const size_t first = logPath.find_first_not_of(' ');
            const std::string given = first == std::string::npos ? std::string() : logPath.substr(first);
            m_logPath = programFolder() + "\\" + (given.empty() ? std::string("Error.log") : given);
            deleteFile(m_logPath);
        }
        int32_t result;
        // Exceptions from the built-in files all become code 6. The base file is loaded outside
        // this block, so a raise from it keeps its own code.
        try {
            result = loadBuiltIn(136);
            if (result == DCL_ERROR) return DCL_ERROR;
            if (baseFile.empty()) return loadBuiltIn(137);
        } catch (...) {
            CExceptionManager::Raise(6);
        }
        int32_t number = 0;
        result = Load(baseFile, &number);
        if (result != DCL_ERROR) markBuiltIn(number);
        return result;
    } catch (const CExceptionManager&) {
        throw;
    } catch (...) {
        CExceptionManager::Raise(5);
    }
}
