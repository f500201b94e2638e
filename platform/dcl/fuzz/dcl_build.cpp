// One DCL file's bytes loaded over the built-in texts, then every dialog it defines through the build
// without windows: screen objects, sizes, stretching, widening and places. The objects, key maps and
// dialog numbers are dropped after each dialog, as the end of a dialog drops them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DialogBuilder.h"
#include "Main.h"
#include "TileTree.h"
#include "dcl_fuzz.h"
#include "ui/transcript.h"
#include "win/msgbox.h"

namespace {

Parser& parser()
{
    static Parser* p = [] {
        Parser* made = &dclMain().m_parser;
        dclfuzz::prepare(*made);
        return made;
    }();
    return *p;
}

void build(Tree& tree, Parser& p)
{
    try {
        if (dclbuild::BuildScreenObjects(tree, p) == DCL_OK && dclbuild::SizeTiles(tree) == DCL_OK &&
            dclbuild::StretchTiles(tree) == DCL_OK && dclbuild::WidenTiles(tree) == DCL_OK)
            dclbuild::PlaceTiles(tree);
    } catch (...) {
        // The export answers -5001.
    }
    Main& state = dclMain();
    if (!tree.m_dialogNumber.empty()) {
        state.m_keyMaps.erase(tree.m_dialogNumber);
        state.m_dialogTrees.erase(tree.m_dialogNumber);
    }
    if (tree.root()) tree.root()->DetachScreenObjects();
    tree.m_keyMap = nullptr;
    tree.m_cancelTile = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Parser& p = parser();
    int32_t number = 0;
    try {
        if (p.LoadText("fuzz.dcl", std::string(reinterpret_cast<const char*>(data), size), &number) == 5100) {
            std::vector<Tree*> dialogs;
            for (const auto& file : p.files())
                if (file->m_number == number)
                    for (const auto& tree : file->trees())
                        if (tree->m_kind == Tree::DialogDefinition && tree->root()) dialogs.push_back(tree.get());
            for (Tree* tree : dialogs) build(*tree, p);
            p.Unload(number);
        }
    } catch (...) {
    }
    win::msgBoxClear();
    ui::transcript::clear();
    return 0;
}
