// The tree of the current drawing's external references, nested ones included, that the manager and
// attach dialogs show.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "EdCommandStack.h"
#include "OdArray.h"
#include "OvString.h"

class OdDbDatabase;

// Kind bits of a node, from its block table record; the root has all of them (255).
enum : uint32_t {
  kXrNodeAnonymous = 1,
  kXrNodeHasAttributes = 2,
  kXrNodeXref = 4,
  kXrNodeOverlay = 8,
  kXrNodeDependent = 16,
  kXrNodeResolved = 32,
  kXrNodeRoot = 255
};

struct XRefTreeNode {
  XRefTreeNode* next = nullptr;
  XRefTreeNode* firstChild = nullptr;
  OvString name;
  OvString savedPath;
  int64_t reserved = 0;
  OdDbObjectId blockId;
  uint32_t flags = 0;
  int16_t unloaded = 1;
  // Kept for the manager dialog; the builder only sets their start values.
  int64_t dialogWord1 = 0;
  int64_t dialogWord2 = 0;
  int64_t dialogWord3 = -1;
  int64_t status = 0;
};

// The root (the context's drawing) with its references below; null without a context. Free it with
// freeReferenceTree.
XRefTreeNode* createReferenceTree(OdEdCommandContext* context);
// The chain of the context's blocks whose kind bits meet the mask; with bit 4, loaded references get
// their own drawing's references as children. Depth 0 starts a build: names already listed are not
// listed again, and a file is expanded once per build, so circles end.
XRefTreeNode* collectReferences(OdEdCommandContext* context, int mask, int depth);
// Frees the node, the nodes after it and everything below them.
void freeReferenceTree(XRefTreeNode* node);
void initReferenceNode(XRefTreeNode* node);
// True with the node's saved path; false (path emptied) when it has none. Nothing is searched.
bool getNodePath(const XRefTreeNode* node, OvString& path);
// True with the saved path of the database's block named like the node.
bool getSavedPathByName(OdDbDatabase* database, const XRefTreeNode* node, OvString& path);
bool findName(const OdArray<OvString>& names, const OvString& name, int& index);
