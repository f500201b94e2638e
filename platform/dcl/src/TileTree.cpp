/*
 * Builds, copies, walks and destroys the trees of tile definitions. A node owns its children and
 * holds one Tile; DeepCopy inherits a definition by running ApplyPrototype on the root's tile and
 * then hanging fresh nodes below the target with AddChild. FirstChild, NextChild and ChildAt share
 * one cursor per node, so two interleaved walks over the same children disturb each other. Screen
 * objects outlive their nodes unless DetachScreenObjects runs before the tree is destroyed.
 */
#include "TileTree.h"

#include <utility>

#include "Errors.h"
#include "Parser.h"
#include "ScreenObject.h"
#include "TileTypes.h"

Tile::Tile(TreeNode* owner) : m_owner(owner), m_attributes(this) {}

Tile::~Tile() = default;

int32_t Tile::TestPredefined(const std::string& name)
{
    m_predefined = dcltypes::isPredefined(name) ? 1 : 0;
    return m_predefined;
}

void Tile::QueuePrototype(const std::string& name)
{
    try {
        m_queue.push(name);
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(1);
    }
}

int32_t Tile::SetScreenObject(ScreenObject* object)
{
    // Setting the object already held must not delete it, or the tile would keep a dangling
    // pointer.
    if (m_screenObject != object) delete m_screenObject;
    m_screenObject = object;
    return 5100;
}

int32_t Tile::CopyIdentity(const Tile& source)
{
    if (m_prototypeName.empty()) m_prototypeName = source.m_prototypeName;
    if (m_typeName.empty()) m_typeName = source.m_typeName;
    m_predefined = source.m_predefined;
    m_container = source.m_container;
    return 5100;
}

int32_t Tile::ApplyPrototype(const Tile& source, int32_t mode, Parser* parser)
{
    try {
        if (m_tileName.empty()) m_tileName = source.m_tileName;
        // In other modes the prototype name, type name and both flags stay as they are; the
        // settings below are still merged.
        if (mode == 0 || mode == 1) CopyIdentity(source);
        if (parser) parser->charge(source.m_attributes.size());
        // A tile that names itself as its prototype is its own source: adding to the list being walked
        // would free the place the walk stands on, so the walk goes over a copy then.
        ListOfAttributes::Records copied;
        if (&source == this) copied = source.m_attributes.records();
        for (const auto& r : &source == this ? copied : source.m_attributes.records())
            m_attributes.Add(TileAttributes(r.m_name, r.m_kind, r.m_value), mode, nullptr);
        // The head goes last, so a throw above leaves it queued; names and settings taken before
        // the throw stay in the tile.
        if (!m_queue.empty()) m_queue.pop();
        return 5100;
    } catch (...) {
        return 0;
    }
}

TreeNode::TreeNode() : m_tile(this) {}

TreeNode::~TreeNode()
{
    // Moving the children to a heap list first means every node dies childless, so destructor
    // calls do not nest with the depth of the tree.
    std::vector<std::unique_ptr<TreeNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children) pending.push_back(std::move(child));
        // The moved-from pointers are null but still counted; left in place, the node's own
        // destructor would dereference them.
        node->m_children.clear();
    }
}

int32_t TreeNode::AddChild(std::unique_ptr<TreeNode> child)
{
    try {
        // The parent is set first because the move on the next line empties the pointer.
        child->m_parent = this;
        m_children.push_back(std::move(child));
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(1);
    }
    ++m_childCount;
    return 5100;
}

TreeNode* TreeNode::FirstChild()
{
    m_cursor = 0;
    return m_children.empty() ? nullptr : m_children.front().get();
}

TreeNode* TreeNode::NextChild()
{
    // Past the end the cursor keeps counting, so later calls go on answering null until FirstChild
    // or ChildAt sets it back.
    ++m_cursor;
    return m_cursor >= 0 && size_t(m_cursor) < m_children.size() ? m_children[size_t(m_cursor)].get() : nullptr;
}

TreeNode* TreeNode::ChildAt(int32_t index)
{
    if (index < 0 || size_t(index) >= m_children.size()) return nullptr;
    // NextChild goes on from here: after ChildAt(2) it answers child 3. A refused index leaves the
    // cursor alone.
    m_cursor = index;
    return m_children[size_t(index)].get();
}

int32_t TreeNode::IndexOf(const TreeNode* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return int32_t(i);
    return -5001;
}

std::string TreeNode::RootName() const
{
    const TreeNode* n = this;
    while (n->m_parent) n = n->m_parent;
    return n->m_tile.m_tileName;
}

void TreeNode::DetachScreenObjects()
{
    std::vector<TreeNode*> pending{this};
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        node->m_tile.SetScreenObject(nullptr);
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it) pending.push_back(it->get());
    }
}

bool TreeNode::subtreeDefined() const
{
    // A leaf is answered without allocating the work list.
    if (m_children.empty()) return m_complete == 1;
    std::vector<const TreeNode*> pending{this};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        if (node->m_complete != 1) return false;
        for (const auto& child : node->m_children) pending.push_back(child.get());
    }
    return true;
}

int32_t TreeNode::DeepCopy(TreeNode& target, const TreeNode& source, int32_t mode, Parser* parser)
{
    try {
        if (target.m_tile.m_tileName.empty()) target.m_tile.m_tileName = source.m_tile.m_tileName;
        target.m_tile.ApplyPrototype(source.m_tile, mode, parser);
        if (source.m_children.empty()) return 5100;
        // Pre-order: each source node before its children, children in list order; the copies of a
        // node's children are taken from the source as it stood before this copy began.
        std::vector<std::pair<const TreeNode*, TreeNode*>> pending;
        // Pushed backwards because the list is taken from its end. With children A (holding A1)
        // and B, B and A are pushed, A is taken and pushes A1, and the copies are made as A, A1,
        // B.
        for (auto it = source.m_children.rbegin(); it != source.m_children.rend(); ++it)
            pending.emplace_back(it->get(), &target);
        while (!pending.empty()) {
            auto [from, parent] = pending.back();
            pending.pop_back();
            if (parser) parser->charge(1);
            auto copy = std::make_unique<TreeNode>();
            copy->m_tile.ApplyPrototype(from->m_tile, 0, parser);
            // The raw pointer stays good after the move: the parent then owns the node, and growth
            // of its child list moves pointers, not nodes.
            TreeNode* made = copy.get();
            parent->AddChild(std::move(copy));
            for (auto it = from->m_children.rbegin(); it != from->m_children.rend(); ++it)
                pending.emplace_back(it->get(), made);
        }
        return 1;
    } catch (const CExceptionManager& e) {
        // Other codes, such as the 1 AddChild raises, are turned into 2.
        if (e.code() == 0) throw;
        CExceptionManager::Raise(2);
    } catch (...) {
        CExceptionManager::Raise(2);
    }
}
