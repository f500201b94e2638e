/*
 * Builds a tree of the references in a drawing and in the drawings nested below it, with siblings
 * chained through next and a level below through firstChild. createReferenceTree makes the root,
 * collectReferences prepares the state of the build, and collect walks one block table and calls
 * itself for a nested drawing. That shared state lists a name once and expands a file once in the
 * whole tree, which is what ends circular nesting. Nodes are bare heap objects, so whoever
 * receives a tree must pass it to freeReferenceTree.
 */
#include "XRefTree.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "XRefOperation.h"
#include "win/text.h"

namespace {

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

// What one top-level build has seen: the block names listed and the files expanded (upper case).
struct BuildState {
  std::unordered_set<std::u16string> names;
  std::unordered_set<std::u16string> files;
};

uint32_t kindBits(const OdDbBlockTableRecord* record) {
  uint32_t bits = 0;
  if (record->isAnonymous()) bits |= kXrNodeAnonymous;
  if (record->hasAttributeDefinitions()) bits |= kXrNodeHasAttributes;
  if (record->isFromExternalReference()) bits |= kXrNodeXref;
  if (record->isFromOverlayReference()) bits |= kXrNodeOverlay;
  if (record->isDependent()) bits |= kXrNodeDependent;
  if (record->isResolved()) bits |= kXrNodeResolved;
  return bits;
}

IOrvaInterfaces* interfacesOf(OdEdCommandContext* context) {
  if (auto* own = dynamic_cast<OrvaEdCommandContext*>(context))
    if (own->interfaces()) return own->interfaces();
  return getOrvaInterfaces();
}

XRefTreeNode* newNode() {
  auto* node = new XRefTreeNode;
  initReferenceNode(node);
  return node;
}

XRefTreeNode* collect(OdEdCommandContext* context, int mask, int depth, BuildState& state) {
  if (!context) return nullptr;
  XRefTreeNode* first = nullptr;
  XRefTreeNode* last = nullptr;
  try {
    OdDbDatabase* db = xrefDatabaseOf(context);
    if (!db) return nullptr;
    IOrvaIOManager* io = getIOManagerInterface(context);
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
      const uint32_t bits = kindBits(record.get());
      if (!(bits & uint32_t(mask))) continue;
      const OdString name = record->getName();
      // The names are shared by all levels and the walk goes depth first. If A's drawing holds a
      // B, that B is listed under A, and a B later in the outer table is skipped with everything
      // below it.
      if (!state.names.insert(u16(name)).second) continue;

      XRefTreeNode* node = newNode();
      (last ? last->next : first) = node;
      last = node;
      node->flags = bits;
      node->name = name;
      if (mask & kXrNodeXref) {
        node->unloaded = record->isUnloaded() ? 1 : 0;
        node->savedPath = record->pathName();
        node->blockId = record->objectId();
      }
      // An unloaded reference stays in the tree as a leaf, as does one whose file is not found.
      if (node->unloaded != 0 || !io) continue;

      std::u16string found;
      if (io->findFile(node->savedPath.c_str(), found) != kXrNormal) continue;
      // Comparing the upper-cased path that was found, not the saved one, lets two spellings of
      // one file count as the same. In a circle A, B, A the second A is listed at most as a leaf.
      if (!state.files.insert(win::toUpper(found)).second) continue;
      OdDbDatabase* nested = record->xrefDatabase(true);
      if (!nested) continue;
      OdEdCommandContextPtr nestedContext = OrvaEdCommandContext::createObject(nested, interfacesOf(context));
      node->firstChild = collect(nestedContext.get(), mask, depth + 1, state);
    }
  } catch (const OdError&) {
    // The chain built so far stands.
  }
  return first;
}

}  // namespace

// The node is overwritten, not released: on one already linked into a tree its next and firstChild
// chains would be lost.
void initReferenceNode(XRefTreeNode* node) {
  if (node) *node = XRefTreeNode();
}

XRefTreeNode* collectReferences(OdEdCommandContext* context, int mask, int depth) {
  if (!context) return nullptr;
  BuildState state;
  if (depth == 0) {
    // The current drawing is never expanded below itself.
    OvApDocument* document = curDoc();
    if (document && document->fileName()) state.files.insert(win::toUpper(std::u16string(document->fileName())));
  }
  return collect(context, mask, depth, state);
}

XRefTreeNode* createReferenceTree(OdEdCommandContext* context) {
  XRefTreeNode* root = newNode();
  root->flags = kXrNodeRoot;
  root->firstChild = collectReferences(context, kXrNodeXref, 0);
  try {
    // If the drawing cannot be had, the root keeps an empty path, for which getNodePath returns
    // false.
    if (OdDbDatabase* db = xrefDatabaseOf(context)) root->savedPath = db->getFilename();
  } catch (const OdError&) {
  }
  return root;
}

// Later siblings go too, since next is followed from the node given; it must be unlinked first if
// they are to stay.
void freeReferenceTree(XRefTreeNode* node) {
  // A worklist, so neither a long chain nor a deep nesting grows the stack.
  std::vector<XRefTreeNode*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    XRefTreeNode* n = pending.back();
    pending.pop_back();
    // Both links are saved before the node is deleted, as they cannot be read afterwards.
    if (n->next) pending.push_back(n->next);
    if (n->firstChild) pending.push_back(n->firstChild);
    delete n;
  }
}

bool getNodePath(const XRefTreeNode* node, OvString& path) {
  if (!node || node->savedPath.isEmpty()) {
    path = OvString();
    return false;
  }
  path = node->savedPath;
  return true;
}

// On failure path keeps its former text, unlike getNodePath, which clears it.
bool getSavedPathByName(OdDbDatabase* database, const XRefTreeNode* node, OvString& path) {
  if (!database || !node || node->name.isEmpty()) return false;
  try {
    OdDbBlockTablePtr table = database->getBlockTableId().safeOpenObject();
    const OdDbObjectId id = table->getAt(node->name);
    if (id.isNull()) return false;
    OdDbBlockTableRecordPtr record = id.safeOpenObject();
    path = record->pathName();
    return true;
  } catch (const OdError&) {
    return false;
  }
}

bool findName(const OdArray<OvString>& names, const OvString& name, int& index) {
  for (unsigned i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      index = int(i);
      return true;
    }
  }
  return false;
}
