/*
 * Builds, copies, searches and frees the node tree of an XML document, and implements the string
 * type the nodes hold. A node owns its children through plain pointers, and subtrees are walked
 * with explicit work lists instead of recursion, so deep documents don't exhaust the stack.
 * Counting children or looking them up can make the document read on, because readRemain pulls
 * further input while the node is incomplete. Removal, whether by destructor, destroy or the erase
 * methods, ends in deleteTree.
 */
#include <cstdarg>

#include "OrvaXML.h"
#include "win/text.h"

// ---- OrvaXMLString -------------------------------------------------------------------------------------

OrvaXMLString::OrvaXMLString(const char16_t* text) : m_text(text ? text : u""), m_present(text != nullptr) {}

OrvaXMLString::OrvaXMLString(const char16_t* text, size_t length)
    : m_text(text ? std::u16string(text, length) : std::u16string()), m_present(text != nullptr)
{
}

int OrvaXMLString::length() const { return m_present ? static_cast<int>(m_text.size()) : 0; }

void OrvaXMLString::format(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // A null format gives an empty string that still counts as present.
    m_text = fmt ? win::formatV(fmt, args) : std::u16string();
    va_end(args);
    m_present = true;
}

// Appending makes the result present even when both sides were absent: absent plus absent gives an
// empty, present string.
OrvaXMLString& OrvaXMLString::operator+=(const OrvaXMLString& text)
{
    m_text += text.m_text;
    m_present = true;
    return *this;
}

OrvaXMLString& OrvaXMLString::operator+=(char16_t c)
{
    m_text.push_back(c);
    m_present = true;
    return *this;
}

// ---- XMLNode -------------------------------------------------------------------------------------------

namespace {
// One string shared by all lookups that miss; being static, it outlives the call to attribute that
// returns its address.
OrvaXMLString& missingAttribute()
{
    static OrvaXMLString missing;
    return missing;
}
}  // namespace

// A nameless node starts incomplete, the state in which readRemain asks the document for more. The
// constructors that take a name build complete nodes, whose lookups read nothing.
XMLNode::XMLNode() : m_name(u""), m_value(u""), m_attributes(new XMLAttributeMap), m_complete(false) {}

XMLNode::XMLNode(const OrvaXMLString& name)
    : m_name(name), m_value(u""), m_attributes(new XMLAttributeMap), m_complete(true)
{
}

XMLNode::XMLNode(const OrvaXMLString& name, const OrvaXMLString& value)
    : m_name(name), m_value(value), m_attributes(new XMLAttributeMap), m_complete(true)
{
}

// Trees may be deeper than the stack: each node is deleted with its children already taken away.
void XMLNode::deleteTree(std::vector<XMLNode*>& nodes)
{
    while (!nodes.empty()) {
        XMLNode* node = nodes.back();
        nodes.pop_back();
        // The children join the list before their parent is deleted, so the list always holds what
        // is still to be freed.
        nodes.insert(nodes.end(), node->m_children.begin(), node->m_children.end());
        // Without this the destructor would find the same children again and delete them a second
        // time.
        node->m_children.clear();
        delete node;
    }
}

// The parent's child list isn't touched here; a node still listed under a parent has to go through
// destroy(true) or one of the parent's erase methods.
XMLNode::~XMLNode()
{
    std::vector<XMLNode*> children;
    children.swap(m_children);
    deleteTree(children);
    delete m_attributes;
}

// The node deletes itself, so it must come from new and can't be used afterwards. Pass detach as
// false only for a node that no parent lists, such as the temporary clone in reset.
void XMLNode::destroy(bool detach)
{
    eraseAllChildren();
    if (detach && m_parent) {
        auto& siblings = m_parent->m_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (*it == this) {
                siblings.erase(it);
                break;
            }
    }
    delete this;
}

// The caller owns the copy. A shallow clone carries the name and value but neither attributes nor
// children, because reset stops there.
XMLNode* XMLNode::clone(bool deep) const
{
    auto* copy = new XMLNode(m_name);
    copy->reset(*this, deep);
    return copy;
}

// Makes this node a copy of the other while keeping its own place in the tree: the parent link is
// left alone. Attributes and children are replaced only when deep is set.
void XMLNode::reset(const XMLNode& other, bool deep)
{
    if (&other == this) return;
    // A node of this subtree would go with the children erased below: the copy is taken from a clone.
    if (deep)
        for (const XMLNode* p = other.m_parent; p; p = p->m_parent)
            if (p == this) {
                // The clone shares no node with this subtree, so it outlasts the erasing of the
                // children and can be copied from at leisure.
                XMLNode* copy = other.clone(true);
                reset(*copy, true);
                copy->destroy(false);
                return;
            }
    m_name = other.m_name;
    m_value = other.m_value;
    if (!deep) return;
    *m_attributes = *other.m_attributes;
    eraseAllChildren();
    // Deep copies of the subtree, level by level without recursion: each pending pair is an original
    // whose children still have to be copied under its copy.
    std::vector<std::pair<const XMLNode*, XMLNode*>> pending{{&other, this}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        // Each child list is copied whole and in order, so the order in which pending pairs are
        // taken doesn't show in the result.
        for (const XMLNode* child : from->m_children) {
            auto* copy = new XMLNode(child->m_name, child->m_value);
            *copy->m_attributes = *child->m_attributes;
            copy->m_parent = to;
            to->m_children.push_back(copy);
            if (!child->m_children.empty()) pending.emplace_back(child, copy);
        }
    }
}

// True when the name is new. Adding id=1 returns true; adding id=2 afterwards returns false and
// leaves the value 2.
bool XMLNode::addAttribute(const OrvaXMLString& name, const OrvaXMLString& value)
{
    auto [it, added] = m_attributes->emplace(name, value);
    if (!added) it->second = value;
    return added;
}

// The result is never null. After a miss it points to the shared string, which the next miss on
// any node clears again.
OrvaXMLString* XMLNode::attribute(const OrvaXMLString& name)
{
    auto it = m_attributes->find(name);
    if (it != m_attributes->end()) return &it->second;
    OrvaXMLString& missing = missingAttribute();
    missing = OrvaXMLString();  // callers only read it; whatever one wrote goes
    return &missing;
}

int XMLNode::nAttribute() const { return static_cast<int>(m_attributes->size()); }
XMLNode::attrIterator XMLNode::attrBegin() const { return attrIterator(m_attributes->cbegin()); }
XMLNode::attrIterator XMLNode::attrEnd() const { return attrIterator(m_attributes->cend()); }

void XMLNode::eraseAttr(OrvaXMLString& name) { m_attributes->erase(name); }

// On success the node owns the child, which must not be listed under another parent, or both would
// delete it. A refused child is dropped silently and stays the caller's.
void XMLNode::addChild(XMLNode* child)
{
    if (!child || child == this) return;
    // The node itself or one of its ancestors would make a cycle every walk follows for ever. Only a node
    // with children can be an ancestor, so adding a new leaf walks nothing.
    if (!child->m_children.empty())
        for (const XMLNode* up = m_parent; up; up = up->m_parent)
            if (up == child) return;
    child->m_parent = this;
    m_children.push_back(child);
}

void XMLNode::readRemain()
{
    // Reading stops once this node or the root is complete. A failed read marks the root complete,
    // so later lookups anywhere in the document don't try again.
    while (!m_complete && m_document && !m_document->m_root.m_complete)
        if (!m_document->readNext()) m_document->m_root.m_complete = true;
}

int XMLNode::nChild()
{
    readRemain();
    return static_cast<int>(m_children.size());
}

XMLNode* XMLNode::childNode(int index)
{
    if (index < 0) return nullptr;
    // Input is read only for an index beyond the children known so far; then the rest of this node
    // is read, not just up to the index.
    if (static_cast<size_t>(index) >= m_children.size() && !m_complete) readRemain();
    return static_cast<size_t>(index) < m_children.size() ? m_children[static_cast<size_t>(index)] : nullptr;
}

XMLNode* XMLNode::childNode(const OrvaXMLString& name)
{
    readRemain();
    // Searching backwards makes the last of several children with the same name win.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->m_name == name) return *it;
    return nullptr;
}

XMLNode* XMLNode::childNode(const OrvaXMLString& name, const OrvaXMLString& attrName, const OrvaXMLString& attrValue)
{
    readRemain();
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->m_name == name && *(*it)->attribute(attrName) == attrValue) return *it;
    return nullptr;
}

// Depth first, without recursion: a frame is a node and the next of its children to descend into.
XMLNode* XMLNode::findChildNode(const OrvaXMLString& name)
{
    // Direct children come first, then the search goes down branch by branch. With a before c, a
    // match at a/b/x is returned ahead of one at c/x.
    if (XMLNode* hit = childNode(name)) return hit;
    std::vector<std::pair<XMLNode*, size_t>> frames{{this, 0}};
    while (!frames.empty()) {
        auto& [node, next] = frames.back();
        if (next >= node->m_children.size()) {
            frames.pop_back();
            continue;
        }
        // The counter is advanced before emplace_back below, which may move the frames and leave
        // node and next dangling.
        XMLNode* child = node->m_children[next++];
        if (XMLNode* hit = child->childNode(name)) return hit;
        frames.emplace_back(child, 0);
    }
    return nullptr;
}

// Tests the children of all of a node's children before entering any of them. In the tree a/b/x
// and c/x this returns c/x, where the search by name alone returns the one under a.
XMLNode* XMLNode::findChildNode(const OrvaXMLString& name, const OrvaXMLString& attrName, const OrvaXMLString& attrValue)
{
    // A frame: the node, whether its children's own children were searched, and the next child to enter.
    struct Frame {
        XMLNode* node;
        bool searched;
        size_t next;
    };
    std::vector<Frame> frames{{this, false, 0}};
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.searched) {
            f.node->readRemain();
            f.searched = true;
            for (size_t i = 0; i < f.node->m_children.size(); ++i)
                if (XMLNode* hit = f.node->m_children[i]->childNode(name, attrName, attrValue)) return hit;
        }
        if (f.next >= f.node->m_children.size()) {
            frames.pop_back();
            continue;
        }
        // As above, f must not be used after the push_back that follows.
        XMLNode* child = f.node->m_children[f.next++];
        frames.push_back({child, false, 0});
    }
    return nullptr;
}

void XMLNode::eraseAllChildren()
{
    std::vector<XMLNode*> children;
    children.swap(m_children);
    deleteTree(children);
}

// The last child moves into the gap, so the order changes: erasing index 1 of a, b, c, d leaves a,
// d, c. Indexes count the children read so far, and one out of range is ignored.
void XMLNode::eraseChild(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_children.size()) return;
    std::vector<XMLNode*> doomed{m_children[static_cast<size_t>(index)]};
    m_children[static_cast<size_t>(index)] = m_children.back();
    m_children.pop_back();
    deleteTree(doomed);
}
