// Turning a dialog's tile tree into windows: the node questions the build asks, and its six steps in
// their order (screen objects, sizes, stretching, widening, places, windows). Every size is in pixels of
// the dialog's client area; every walk is iterative.
#pragma once

#include <cstdint>
#include <string>

class Parser;
class Tree;
class TreeNode;

namespace dclnode {
// 1 when the node is a swatch: its own flag, its name or prototype "swatch", or a prototype chain that is.
int32_t SwatchTest(TreeNode& node, const Parser& parser);
// Makes the node its cluster's selected radio button when the cluster's value names it or its own value
// is "1"; then Action from cluster. 5100.
int32_t RadioSelection(TreeNode& node);
// A node without an action takes its parent's. 5100; -5001 on an exception.
int32_t ActionFromCluster(TreeNode& node);
// 1 for a cluster derivative, 2 for a radio_cluster one (through the prototype chain), else 0.
int32_t ClusterKind(TreeNode& node, const Parser& parser);
// The spare width each spacer of a horizontal row absorbs, stored in the node. 5100.
int32_t SpacerShare(TreeNode& node);
}  // namespace dclnode

namespace dclbuild {
// The six ok-cancel row names.
bool isOkCancelName(const std::string& name);

int32_t BuildScreenObjects(Tree& tree, const Parser& parser);
void CreateScreenObject(Tree& tree, TreeNode& node, const Parser& parser);
void ResolveClusterType(TreeNode& node, int32_t kind);
int32_t SizeTiles(Tree& tree);
int32_t StretchTiles(Tree& tree);
int32_t WidenTiles(Tree& tree);
int32_t PlaceTiles(Tree& tree);
int32_t CreateTileWindows(Tree& tree);
}  // namespace dclbuild
