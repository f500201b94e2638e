// The tile trees of loaded definitions: a Tree over a root TreeNode, each node holding its Tile with the
// tile's settings and its ordered children, and the records of names used before they were defined.
// Every walk over a tree is iterative: a tree may be deeper than the stack would allow for recursion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ListOfAttributes.h"

class Parser;
class ScreenObject;
class TreeNode;

// The prototype names a tile has not applied yet, in order; free while empty, and taking the head costs
// the same however many names wait.
class PrototypeQueue {
public:
    void push(const std::string& name) { m_names.push_back(name); }
    bool empty() const { return m_head >= m_names.size(); }
    size_t size() const { return m_names.size() - m_head; }
    const std::string& front() const { return m_names[m_head]; }
    void pop()
    {
        if (++m_head >= m_names.size()) {
            m_names.clear();
            m_head = 0;
        }
    }

private:
    std::vector<std::string> m_names;
    size_t m_head = 0;
};

class Tile {
public:
    explicit Tile(TreeNode* owner = nullptr);
    virtual ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    std::string Name() const { return m_tileName; }
    std::string PrototypeName() const { return m_prototypeName; }
    std::string TypeName() const { return m_typeName; }

    // Sets the predefined flag by whether `name` is a predefined type name and answers it.
    int32_t TestPredefined(const std::string& name);
    void QueuePrototype(const std::string& name);
    std::string QueueHead() const { return m_queue.empty() ? std::string() : m_queue.front(); }
    // Deletes the object held before and keeps the new one (none: null).
    int32_t SetScreenObject(ScreenObject* object);
    ScreenObject* screenObject() const { return m_screenObject; }
    // Prototype and type name where the own ones are empty; predefined and container flag always.
    int32_t CopyIdentity(const Tile& source);
    // Inherits from `source`: names, identity (modes 0 and 1) and a copy of every setting; mode 0 lets the
    // copy's value win, other modes keep the value already here. The copies carry no hint: a hint belongs
    // to the setting written in the file. Drops the head of the prototype queue. 5100; 0 when it failed.
    int32_t ApplyPrototype(const Tile& source, int32_t mode, Parser* parser);

    TreeNode* m_owner;
    ScreenObject* m_screenObject = nullptr;
    ListOfAttributes m_attributes;
    std::string m_prototypeName;
    std::string m_tileName;
    std::string m_typeName;
    int32_t m_predefined = 0;
    int32_t m_container = 0;
    int32_t m_dialog = 0;
    PrototypeQueue m_queue;
};

class TreeNode {
public:
    TreeNode();
    // Deletes the whole subtree without recursion; screen objects stay (DetachScreenObjects deletes them).
    virtual ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    Tile& tile() { return m_tile; }
    const Tile& tile() const { return m_tile; }

    int32_t AddChild(std::unique_ptr<TreeNode> child);
    TreeNode* FirstChild();
    TreeNode* NextChild();
    TreeNode* ChildAt(int32_t index);
    int32_t IndexOf(const TreeNode* child) const;
    std::string RootName() const;
    // Deletes the screen object of the node and of every node below it.
    void DetachScreenObjects();
    // Copies the definition under `source` into `target`: the root's tile by ApplyPrototype in `mode`, then
    // every node below in pre-order as new nodes. 1 when nodes were copied, 5100 when the source has no
    // children; a failure raises the engine exception code 2 (the budget's code 0 passes unchanged).
    static int32_t DeepCopy(TreeNode& target, const TreeNode& source, int32_t mode, Parser* parser);
    // Whether the node and every node below it are complete.
    bool subtreeDefined() const;

    TreeNode* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<TreeNode>>& children() const { return m_children; }

    // Layout fields of the dialog build: extra sizes around the children, the children's sums along the
    // layout (known once computed, also when 0), the spacer share of a row, the all-swatch flag, growth.
    int32_t m_widthSum = 0;
    int32_t m_heightSum = 0;
    bool m_widthSumKnown = false;
    bool m_heightSumKnown = false;
    int32_t m_growth = 0;
    int32_t m_spacerShare = 0;
    int32_t m_allSwatch = 0;
    int32_t m_layout[6] = {};
    int32_t m_extraHeight = 0;
    int32_t m_extraWidth = 0;
    int32_t m_word = 0;
    int32_t m_complete = 1;
    int32_t m_childCount = 0;
    int32_t m_cursor = 0;

private:
    Tile m_tile;
    TreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> m_children;
};

// One top-level definition, or the run-time copy of a dialog.
class Tree {
public:
    Tree(std::unique_ptr<TreeNode> root, int32_t kind) : m_kind(kind), m_root(std::move(root)) {}
    virtual ~Tree() = default;

    enum Kind : int32_t { DialogDefinition = 0, PrototypeDefinition = 1, BaseDialog = 2 };

    TreeNode* root() const { return m_root.get(); }

    std::string m_dialogNumber;
    // The file a run-time copy was added to (0 for a definition): the copy goes once its dialog has run.
    int32_t m_copyInFile = 0;
    int32_t m_words[2] = {};
    void* m_window = nullptr;
    int32_t m_kind;
    int32_t m_okOrCancel = 0;
    int32_t m_flag = 0;
    // What the build finds: the key map of the dialog (owned by the dialog state), the button acting for
    // Cancel, whether it is a pure Cancel (0) or both default and cancel (1), whether a pure one was found.
    std::map<std::string, ScreenObject*>* m_keyMap = nullptr;
    ScreenObject* m_cancelTile = nullptr;
    int32_t m_cancelKind = 0;
    int32_t m_pureCancelFound = 0;

private:
    std::unique_ptr<TreeNode> m_root;
};

// A use of a name not yet defined: where it was read, what kind of use, the node standing for it.
class NonDefinedNode {
public:
    enum UseKind : int32_t { Child = 0, FirstPrototype = 1, FurtherPrototype = 2 };
    NonDefinedNode(std::string fileName, int32_t line, int32_t useKind, TreeNode* node, std::string name)
        : m_fileName(std::move(fileName)), m_line(line), m_useKind(useKind), m_node(node), m_name(std::move(name)) {}
    virtual ~NonDefinedNode() = default;
    const std::string& Name() const { return m_name; }

    std::string m_fileName;
    int32_t m_line;
    int32_t m_useKind;
    TreeNode* m_node;
    std::string m_name;
};
