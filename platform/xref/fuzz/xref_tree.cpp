// The reference tree over a drawing whose references name files of any bytes: the drawing itself (a
// circle), a drawing read from the input's own bytes, or paths made of any characters. Building never
// crashes and lists each block name once per build; the manager's pruning of it then leaves sibling names
// unique ignoring case, the top level marked and no overlay below it; whatever was built is freed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OdaKit.h"
#include "OrvaInterfaces.h"
#include "XRefManagerDialog.h"
#include "XRefTree.h"
#include "fuzz_input.h"
#include "fuzz_temp_folder.h"
#include "win/text.h"

namespace {

const std::filesystem::path& folder() { return fuzzTempFolder("orva-fuzz-xref-tree"); }

// A text of up to `longest` UTF-16 units of any value.
std::u16string text(FuzzInput& in, size_t longest) {
  std::u16string t;
  for (size_t n = in.byte() % (longest + 1); n > 0; --n) t += char16_t(in.byte() | (in.byte() << 8));
  return t;
}

std::u16string u16(const std::filesystem::path& p) { return win::utf8ToUtf16(p.string()); }

void walk(const XRefTreeNode* node, std::unordered_set<std::u16string>& names) {
  std::vector<const XRefTreeNode*> pending{node};
  while (!pending.empty()) {
    const XRefTreeNode* n = pending.back();
    pending.pop_back();
    if (!n) continue;
    if (!names.insert(std::u16string(n->name.c_str())).second) __builtin_trap();
    pending.push_back(n->next);
    pending.push_back(n->firstChild);
  }
}

// After pruning: every chain's names unique ignoring case; below the top level no overlays.
void checkPruned(const XRefTreeNode* root) {
  for (const XRefTreeNode* top = root->firstChild; top; top = top->next)
    if (!(top->status & 2)) __builtin_trap();
  std::vector<std::pair<const XRefTreeNode*, bool>> chains{{root->firstChild, true}};
  while (!chains.empty()) {
    auto [node, top] = chains.back();
    chains.pop_back();
    std::unordered_set<std::u16string> seen;
    for (; node; node = node->next) {
      if (!seen.insert(win::toLower(std::u16string(node->name.c_str()))).second) __builtin_trap();
      if (!top && (node->flags & kXrNodeOverlay)) __builtin_trap();
      chains.emplace_back(node->firstChild, false);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = (odInitialize(nullptr), true);
  (void)started;
  FuzzInput r{data, size};
  const std::filesystem::path sheetFile = folder() / "sheet.dwg", nestedFile = folder() / "nested.dwg";
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  for (int count = r.byte() % 5; count > 0; --count) {
    const uint8_t kind = r.byte();
    std::u16string name = text(r, 6);
    std::u16string target = kind % 3 == 0 ? u16(sheetFile) : kind % 3 == 1 ? u16(nestedFile) : text(r, 12);
    try {
      OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(target), OdString(name), (kind & 8) != 0);
    } catch (const OdError&) {
    }
  }
  // What is left of the input is the nested drawing's file.
  {
    std::ofstream out(nestedFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + r.at), static_cast<std::streamsize>(size - r.at));
  }
  try {
    odDbWriteFile(sheet, OdString(u16(sheetFile)));
    sheet->setFilename(OdString(u16(sheetFile)));
    OdDbXRefMan::loadAll(sheet);
  } catch (const OdError&) {
  }
  OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(sheet.get(), nullptr);
  XRefTreeNode* tree = createReferenceTree(context.get());
  if (!tree || tree->flags != 255 || tree->next) __builtin_trap();
  std::unordered_set<std::u16string> names;
  walk(tree->firstChild, names);
  pruneReferenceTree(tree);
  if (tree->flags != 255 || tree->next) __builtin_trap();
  checkPruned(tree);
  freeReferenceTree(tree);
  return 0;
}
