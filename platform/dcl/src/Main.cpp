/*
 * Holds the engine's single state object and links open dialogs to their tiles and trees. Both
 * maps are keyed by the dialog number as decimal text. A callback registered with FileInfo removes
 * entries for a tree, so that no dialog keeps a pointer to it.
 */
#include "Main.h"

#include "Errors.h"

namespace {
Main* g_main = nullptr;

void treeGone(const Tree& tree)
{
    if (!g_main) return;
    // Several numbers may map to one tree, so the loop runs to the end; erase returns the next
    // valid iterator.
    for (auto it = g_main->m_dialogTrees.begin(); it != g_main->m_dialogTrees.end();)
        it = it->second == &tree ? g_main->m_dialogTrees.erase(it) : std::next(it);
}
}  // namespace

Main::Main() : m_defaults(defaultAttributes())
{
    g_main = this;
    FileInfo::s_treeGone = &treeGone;
}

Main::~Main()
{
    // The files go with the parser after the maps: nothing may tell the maps of a tree then.
    FileInfo::s_treeGone = nullptr;
    if (g_main == this) g_main = nullptr;
    for (auto& [number, keys] : m_keyMaps) keys->clear();
    m_keyMaps.clear();
    m_dialogTrees.clear();
}

ScreenObject* Main::FindTile(const int32_t* handle, const std::string& key) const
{
    if (!handle) return nullptr;
    auto keys = m_keyMaps.find(std::to_string(*handle));
    if (keys == m_keyMaps.end()) return nullptr;
    auto tile = keys->second->find(key);
    return tile == keys->second->end() ? nullptr : tile->second;
}

Tree* Main::TreeForNewDialog(Tree* definition, int32_t fileNumber, bool compareNumbers)
{
    bool copy = false;
    for (const auto& [number, tree] : m_dialogTrees)
        if (tree == definition || (compareNumbers && !definition->m_dialogNumber.empty() && number == definition->m_dialogNumber))
            copy = true;
    // The definition itself serves its first dialog; a copy is made only while it is already in
    // use.
    if (!copy) return definition;
    auto root = std::make_unique<TreeNode>();
    TreeNode::DeepCopy(*root, *definition->root(), 0, nullptr);
    auto made = std::make_unique<Tree>(std::move(root), definition->m_kind);
    made->m_copyInFile = fileNumber;
    // Taken before the move, as the parser's file then owns the copy.
    Tree* tree = made.get();
    m_parser.AddTreeToFile(std::move(made), fileNumber);
    return tree;
}

int32_t Main::NextDialogNumber()
{
    for (;;) {
        // Wraps to 1 instead of overflowing, and numbers still present in either map are skipped.
        m_lastNumber = m_lastNumber == INT32_MAX ? 1 : m_lastNumber + 1;
        const std::string text = std::to_string(m_lastNumber);
        if (!m_keyMaps.count(text) && !m_dialogTrees.count(text)) return m_lastNumber;
    }
}

Main& dclMain()
{
    static Main state;
    return state;
}
