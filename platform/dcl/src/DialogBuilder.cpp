/*
 * Turns a parsed dialog tree into sized, positioned windows in separate passes over the nodes.
 * BuildScreenObjects() gives each node its screen object, SizeTiles() works out sizes from the
 * leaves up, StretchTiles() shares a parent's space among its children, WidenTiles() restores
 * widths that came out too small, PlaceTiles() sets the rectangles and CreateTileWindows() makes
 * the windows. The passes talk through the nodes: m_width and m_height are the inner size,
 * m_extraWidth and m_extraHeight the gaps and margins on top. Each pass needs the screen objects
 * of the first, and placing needs finished sizes.
 */
#include "DialogBuilder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "DclText.h"
#include "Errors.h"
#include "Main.h"
#include "Parser.h"
#include "ScreenObject.h"
#include "TileTree.h"
#include "win/msgbox.h"

namespace {

// Sizes are sums of many tiles: kept in 64 bits and brought back within what a rectangle holds.
int32_t fit(int64_t v) { return int32_t(std::clamp<int64_t>(v, -100000000, 100000000)); }
// A size below zero becomes 0, whereas fit() lets positions and differences stay negative.
int32_t fitSize(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 100000000)); }

const std::string& typeOf(const TreeNode& n) { return n.tile().m_typeName; }
bool isSpacerType(const std::string& t) { return t == "spacer" || t == "spacer_0" || t == "spacer_1"; }
bool isContainer(const TreeNode& n) { return n.tile().m_container == 1; }
ListOfAttributes& attrs(TreeNode& n) { return n.tile().m_attributes; }
ScreenObject& obj(TreeNode& n) { return *n.tile().screenObject(); }
// A negative width attribute counts as 0, so sums over children cannot shrink because of it.
int32_t initialWidth(TreeNode& n) { return std::max(attrs(n).width(), 0); }
int32_t initialHeight(TreeNode& n) { return std::max(attrs(n).height(), 0); }
// The space a tile takes in its parent: its inner width plus its own gaps and margins. A leaf has
// no extras after SizeTiles(), so there both widths are equal.
int32_t outerWidth(TreeNode& n) { return fit(int64_t(obj(n).m_width) + n.m_extraWidth); }
int32_t outerHeight(TreeNode& n) { return fit(int64_t(obj(n).m_height) + n.m_extraHeight); }

// Every node in pre-order: a node, then its children in order, depth first.
std::vector<TreeNode*> preOrder(TreeNode* root)
{
    // The root must not be null; the callers check it first. The result is a fixed list of
    // pointers, so nodes must not be removed while a caller walks it.
    std::vector<TreeNode*> out, pending{root};
    while (!pending.empty()) {
        TreeNode* n = pending.back();
        pending.pop_back();
        out.push_back(n);
        // Pushed last to first, so that the first child is on top of the stack and comes out next.
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) pending.push_back(it->get());
    }
    return out;
}

// Follows a prototype chain: `answer` says 1 or 2 for a node or -1 to ask its prototype's definitions,
// looked up in every loaded file in load order; the first non-zero answer wins. A chain that comes back
// to a definition it passed answers 0.
template <typename F>
int32_t throughPrototypes(TreeNode& start, const Parser& parser, F answer)
{
    std::set<const TreeNode*> seen;
    std::vector<TreeNode*> pending{&start};
    while (!pending.empty()) {
        TreeNode* n = pending.back();
        pending.pop_back();
        // Skips a definition met before. This ends a loop such as a tile whose prototype leads
        // back to itself.
        if (!seen.insert(n).second) continue;
        const int32_t a = answer(*n);
        if (a > 0) return a;
        // An answer of 0 ends this branch only; definitions still waiting from other files are
        // asked too.
        if (a == 0) continue;
        const std::string proto = n->tile().m_prototypeName;
        if (proto.empty()) continue;
        std::vector<TreeNode*> found;
        for (const auto& file : parser.files())
            if (TreeNode* d = Parser::FindTileDefinitionIn(*file, proto, Tree::PrototypeDefinition)) found.push_back(d);
        // Pushed in reverse so that the definition from the first loaded file is followed first,
        // with its whole chain, before the one from the next file.
        for (auto it = found.rbegin(); it != found.rend(); ++it) pending.push_back(*it);
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- node operations

namespace dclnode {

// Gives 1 when the node, or a definition in its prototype chain, is named swatch or has swatch as
// its prototype. A container marked m_allSwatch counts as well. SizeTiles() works from the leaves
// up, so the marks of inner containers are set before their parent asks.
int32_t SwatchTest(TreeNode& node, const Parser& parser)
{
    if (node.m_allSwatch == 1) return 1;
    return throughPrototypes(node, parser, [&](TreeNode& n) -> int32_t {
        if (&n != &node && n.m_allSwatch == 1) return 1;
        const Tile& t = n.tile();
        if (t.m_prototypeName == "swatch" || t.m_tileName == "swatch") return 1;
        // A definition named image_button ends this chain without a swatch, so its own prototype
        // is not followed.
        if (t.m_tileName == "image_button") return 0;
        return -1;
    });
}

// A tile's own action wins; the parent's is copied only where the tile has none.
int32_t ActionFromCluster(TreeNode& node)
{
    try {
        TreeNode* parent = node.parent();
        if (parent && attrs(*parent).Has("action") == 5100 && attrs(node).Has("action") != 5100)
            attrs(node).Set("action", "s", attrs(*parent).text("action"));
        return 5100;
    } catch (...) {
        return DCL_ERROR;
    }
}

// A button is chosen when its key equals the parent's value or its own value is "1". Choosing one
// unchecks its radio siblings first, and sizeContainer() calls this for the buttons in order, so
// the last match stays checked. With parent value b, keys a, b, c and value "1" on c, first b is
// checked and then c replaces it.
int32_t RadioSelection(TreeNode& node)
{
    TreeNode* parent = node.parent();
    if (parent) {
        const std::string clusterValue = attrs(*parent).text("value");
        // The test for an empty value keeps a parent without a value from matching buttons without
        // a key.
        if ((!clusterValue.empty() && clusterValue == attrs(node).text("key")) || attrs(node).text("value") == "1") {
            const int32_t cursor = parent->m_cursor;
            for (const auto& child : parent->children())
                if (typeOf(*child) == "radio_button" && child->tile().screenObject()) child->tile().screenObject()->m_checked = 0;
            if (node.tile().screenObject()) node.tile().screenObject()->m_checked = 1;
            parent->m_cursor = cursor;
        }
    }
    ActionFromCluster(node);
    return 5100;
}

// Gives 1 for a chain that reaches cluster, 2 for radio_cluster and 0 for neither.
int32_t ClusterKind(TreeNode& node, const Parser& parser)
{
    return throughPrototypes(node, parser, [](TreeNode& n) -> int32_t {
        const Tile& t = n.tile();
        if (t.m_prototypeName == "cluster" || t.m_tileName == "cluster") return 1;
        if (t.m_prototypeName == "radio_cluster" || t.m_tileName == "radio_cluster") return 2;
        return -1;
    });
}

// Works out how much room follows each spacer of a row, for use by placeChild(). It needs the
// sizes and extras of the earlier passes and leaves m_spacerShare as it was when the node has no
// extra width. A row 300 wide with three buttons of 60 and one spacer of 10 gets (300 + 6 - 10 -
// 180) / 1 = 116.
int32_t SpacerShare(TreeNode& node)
{
    if (node.m_extraWidth <= 0 || attrs(node).layout() != dclctl::Horizontal || !node.tile().screenObject()) return 5100;
    int64_t spacers = 0, spacerWidths = 0, others = 0;
    for (const auto& child : node.children()) {
        ScreenObject* o = child->tile().screenObject();
        const int64_t w = o ? o->m_width : 0;
        // Only the type spacer shares the room; spacer_0 and spacer_1 count among the other tiles
        // with their plain width.
        if (typeOf(*child) == "spacer") {
            ++spacers;
            spacerWidths += w;
        } else {
            others += w + child->m_extraWidth;
        }
    }
    node.m_spacerShare = 0;
    // Horizontal containers other than a plain row keep a share of 0.
    if (typeOf(node) == "row" && spacers > 0)
        node.m_spacerShare = fit((int64_t(obj(node).m_width) + 6 * spacers - spacerWidths - others) / spacers);
    return 5100;
}

}  // namespace dclnode

// ---------------------------------------------------------------- the build steps

namespace dclbuild {

// Matches whole names, unlike underOkCancel(), which looks for a part of the name. Tiles with
// these names keep their computed size in StretchTiles() and are centred in vertical containers
// when they are containers.
bool isOkCancelName(const std::string& name)
{
    return name == "ok_cancel" || name == "ok_cancel_help" || name == "ok_cancel_help_info" ||
           name == "ok_cancel_help_errtile" || name == "ok_only" || name == "ok_cancel_err";
}

// A layout other than vertical gives the row form. A kind of 0 would leave the type empty, but the
// caller does not pass it.
void ResolveClusterType(TreeNode& node, int32_t kind)
{
    const bool vertical = attrs(node).layout() == dclctl::Vertical;
    if (kind == 1) node.tile().m_typeName = vertical ? "column" : "row";
    if (kind == 2) node.tile().m_typeName = vertical ? "radio_column" : "radio_row";
}

// Picks the screen object class from the type name, hands the object to the tile and registers
// buttons, dialog and key with the tree. Parents have to come before their children: the dialog
// node creates the key map that the keys of its descendants go into.
void CreateScreenObject(Tree& tree, TreeNode& node, const Parser& parser)
{
    try {
        Tile& tile = node.tile();
        if (tile.m_typeName.empty())
            if (const int32_t kind = dclnode::ClusterKind(node, parser)) ResolveClusterType(node, kind);
        // A copy, because becomeBoxed() changes m_typeName while the comparisons below still need
        // the type the tile came with.
        const std::string type = tile.m_typeName;
        ListOfAttributes& a = tile.m_attributes;
        const int32_t layout = node.parent() ? attrs(*node.parent()).layout() : DCL_NONE;
        const bool labelled = !a.label().empty();
        // The new type name matters to later passes, which choose margins and offsets by it. A
        // column with a label is sized and placed as a boxed_column from here on.
        auto becomeBoxed = [&](const char* name) {
            tile.m_typeName = name;
            tile.m_prototypeName = name;
        };
        std::unique_ptr<ScreenObject> made;
        if (type == "dialog") made = std::make_unique<Dialog>();
        else if (type == "button") made = std::make_unique<Button>(Button::Push, layout);
        else if (type == "radio_button") made = std::make_unique<Button>(Button::Radio, layout);
        else if (type == "toggle") made = std::make_unique<Button>(Button::Toggle, layout);
        else if (type == "image") made = std::make_unique<ImageButton>(0, layout);
        else if (type == "image_button") made = std::make_unique<ImageButton>(1, layout);
        else if (type == "text") made = std::make_unique<Text>(0, layout);
        else if (type == "text_part") made = std::make_unique<Text>(1, layout);
        else if (type == "errtile") made = std::make_unique<Text>(2, layout);
        else if (type == "spacer") made = std::make_unique<Spacer>(0, layout);
        else if (type == "spacer_0") made = std::make_unique<Spacer>(1, layout);
        else if (type == "spacer_1") made = std::make_unique<Spacer>(2, layout);
        else if (type == "slider") made = std::make_unique<Slider>(layout);
        else if (type == "edit_box") made = std::make_unique<EditBox>(layout);
        else if (type == "list_box") made = std::make_unique<ListBox>(layout);
        else if (type == "popup_list") made = std::make_unique<PopUpList>(layout);
        else if (type == "boxed_column") made = std::make_unique<InactiveCtrl>(0, 1, 0, 0, 0);
        else if (type == "boxed_radio_column") made = std::make_unique<InactiveCtrl>(0, 1, 1, 0, 0);
        else if (type == "boxed_row") made = std::make_unique<InactiveCtrl>(1, 1, 0, 0, 0);
        else if (type == "boxed_radio_row") made = std::make_unique<InactiveCtrl>(1, 1, 1, 0, 0);
        else if (type == "column" || type == "radio_column") {
            if (labelled) becomeBoxed(type == "column" ? "boxed_column" : "boxed_radio_column");
            made = std::make_unique<InactiveCtrl>(0, labelled ? 1 : 0, 0, 0, 0);
        } else if (type == "row" || type == "radio_row") {
            if (labelled) becomeBoxed(type == "row" ? "boxed_row" : "boxed_radio_row");
            made = std::make_unique<InactiveCtrl>(1, labelled ? 1 : 0, 0, 0, 0);
        } else if (type == "concatenation") made = std::make_unique<InactiveCtrl>(1, 0, 0, 1, 0);
        else if (type == "paragraph") made = std::make_unique<InactiveCtrl>(1, 0, 0, 0, 1);
        else made = std::make_unique<InactiveCtrl>(1, 0, 0, 0, 0);
        if (type != "dialog" && dynamic_cast<InactiveCtrl*>(made.get()) == nullptr) made->m_parentLayout = layout;
        ScreenObject* o = made.get();
        // The tile takes over the object, and o stays as a plain pointer for the rest of the
        // method. The object in turn points at the tile's attributes, so these must stay where
        // they are while it is in use.
        tile.SetScreenObject(made.release());
        o->m_attributes = &a;

        if (type == "button") {
            const bool isDefault = a.isTrue("is_default"), isCancel = a.isTrue("is_cancel");
            if (isDefault || isCancel) tree.m_okOrCancel = 1;
            if (isCancel) {
                // A button that is cancel but not default is preferred as the cancel tile. The
                // first such button is kept, and it replaces one that is both. A button that is
                // both is taken only while no pure cancel has been found, and a later one of that
                // sort replaces an earlier one. With OK being both and Cancel being pure, Cancel
                // ends up as the cancel tile in either order.
                if (!isDefault && (tree.m_cancelKind == 1 || !tree.m_cancelTile)) {
                    tree.m_cancelTile = o;
                    tree.m_cancelKind = 0;
                    tree.m_pureCancelFound = 1;
                } else if (isDefault && (!tree.m_pureCancelFound || !tree.m_cancelTile)) {
                    tree.m_cancelTile = o;
                    tree.m_cancelKind = 1;
                }
                o->m_cancelMark = 1;
            }
        }
        Main& state = dclMain();
        if (type == "dialog") {
            auto* d = static_cast<Dialog*>(o);
            const std::string number = std::to_string(state.NextDialogNumber());
            tree.m_dialogNumber = number;
            d->m_number = number;
            auto keys = std::make_unique<Main::KeyMap>();
            // The tree keeps a plain pointer while the map itself is owned by m_keyMaps. Moving
            // the unique_ptr does not move the map, so the pointer stays good until that entry is
            // removed or replaced.
            tree.m_keyMap = keys.get();
            state.m_keyMaps[number] = std::move(keys);
            state.m_dialogTrees[number] = &tree;
        }
        std::string key = a.text("key");
        // Cuts leading blanks only. For a key of nothing but blanks the search finds no position,
        // the minimum becomes the full length, and the key ends up empty and unregistered.
        key.erase(0, std::min(key.find_first_not_of(" \t\r\n"), key.size()));
        if (!key.empty() && tree.m_keyMap) {
            // The first tile keeps a key that is used twice. The later tile still exists but
            // cannot be reached through the map.
            if (tree.m_keyMap->count(key)) {
                const std::u16string text = dcl::fromAnsi(dcl::formatText("%s : redefining key", {key}));
                MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK);
            } else {
                (*tree.m_keyMap)[key] = o;
            }
        }
    } catch (const CExceptionManager& e) {
        // Code 0 is passed on as it is; other failures are turned into code 0, so callers see a
        // single code from here.
        if (e.code() == 0) throw;
        CExceptionManager::Raise(0);
    } catch (...) {
        CExceptionManager::Raise(0);
    }
}

int32_t BuildScreenObjects(Tree& tree, const Parser& parser)
{
    TreeNode* root = tree.root();
    if (!root) return DCL_ERROR;
    for (TreeNode* n : preOrder(root)) CreateScreenObject(tree, *n, parser);
    // Can be tested only after the loop, because the flag is set while the buttons are created. A
    // root without children is let through.
    if (!tree.m_okOrCancel && !root->children().empty()) {
        ErrorMessage().ShowText("Dialog has neither an OK nor a CANCEL button");
        return DCL_ERROR;
    }
    return DCL_OK;
}

namespace {

// Base margins (across, down) of a container type.
std::pair<int32_t, int32_t> margins(const std::string& t)
{
    // These margins belong with the offsets in placeChild(): a boxed_column has 20 across, of
    // which 10 lie to the left of its tiles.
    if (t == "dialog") return {16, 6};
    if (t == "boxed_row") return {16, 24};
    if (t == "boxed_radio_row") return {12, 24};
    if (t == "boxed_column") return {20, 25};
    if (t == "boxed_radio_column") return {8, 23};
    if (t == "row" || t == "column" || t == "radio_row" || t == "radio_column" || t == "paragraph" || t == "concatenation")
        return {0, 0};
    return {16, 21};
}

// Works out a container's inner size from its children's outer sizes and its extras from their
// number and kind. The children have to be sized already. The extras must agree with the offsets
// in placeChild(), so a gap changed in one place has to change in the other.
void sizeContainer(TreeNode& c, const Parser& parser)
{
    ScreenObject& o = obj(c);
    const std::string& t = typeOf(c);
    const auto [hx, vy] = margins(t);
    const int64_t n = int64_t(c.children().size());
    int64_t s = 0, sliders = 0;
    bool allSwatch = true, firstRadio = true;
    for (size_t i = 0; i < c.children().size(); ++i) {
        TreeNode& child = *c.children()[i];
        ScreenObject* co = child.tile().screenObject();
        if (typeOf(child) == "radio_button") {
            dclnode::RadioSelection(child);
            if (firstRadio && co) co->m_firstRadio = 1;
            firstRadio = false;
        }
        if (co) co->m_position = i + 1 == c.children().size() ? 3 : 1;
        if (isSpacerType(typeOf(child))) ++s;
        if (typeOf(child) == "slider") ++sliders;
        // Only image buttons and containers can pass as swatches, so a single text or spacer among
        // the children is enough to clear the flag.
        const bool swatchKind = typeOf(child) == "image_button" || isContainer(child);
        if (!swatchKind || dclnode::SwatchTest(child, parser) != 1) allSwatch = false;
    }
    if (allSwatch && n > 0) c.m_allSwatch = 1;
    const int64_t w0 = initialWidth(c), h0 = initialHeight(c);
    const int32_t layout = attrs(c).layout();
    int64_t width = 0, height = 0;
    if (layout == dclctl::Horizontal) {
        int64_t sum = 0, m = 0, y = 0;
        for (const auto& child : c.children()) {
            sum += outerWidth(*child);
            m = std::max<int64_t>(m, child->m_extraHeight);
            // Keeps the extra and inner heights apart while searching for the tallest child. Their
            // sum does not fall below any child's outer height.
            if (m + y < int64_t(child->m_extraHeight) + obj(*child).m_height) {
                m = child->m_extraHeight;
                y = obj(*child).m_height;
            }
        }
        width = std::max(w0, sum);
        height = std::max(h0, y + m);
        int64_t extra = 0;
        const std::string parentName = c.parent() ? c.parent()->tile().m_tileName : std::string();
        // A plain row has gaps of 6 between tiles that are not spacers: three buttons give 6 * 2 =
        // 12. When spacers already stand between the tiles, as in button, spacer, button, 2 equals
        // 1 + 1 and nothing is added. Inside the ok_cancel tiles the row gets no gaps either.
        if (t == "row" || t == "radio_row")
            extra = (n - s == s + 1 || isOkCancelName(parentName)) ? 0 : 6 * (n - 1) - 6 * s;
        else if (t == "boxed_radio_row")
            extra = 6 * n + 6 - 6 * s;
        else if (t == "concatenation")
            extra = 0;
        else
            extra = 8 * n + 8 - 8 * s;
        // Swatches stand edge to edge, so the margin replaces the gaps.
        if (c.m_allSwatch == 1) extra = hx;
        // Many spacers can push the sum below zero, which counts as no extra. Each slider adds 8
        // of its own.
        c.m_extraWidth = fit(std::max<int64_t>(extra, 0) + 8 * sliders);
        c.m_extraHeight = std::max(vy, 0);
    } else if (layout == dclctl::Vertical) {
        int64_t sum = 0, e = 0, x = 0;
        for (const auto& child : c.children()) {
            sum += outerHeight(*child);
            if (x + e < int64_t(child->m_extraWidth) + obj(*child).m_width) {
                e = child->m_extraWidth;
                x = std::max<int64_t>(x, obj(*child).m_width);
            }
        }
        height = std::max(h0, sum);
        width = std::max(w0, x + e);
        int64_t extra = 0;
        // The amounts cover the offsets from placeChild(). A boxed_column of three tiles gets 3 *
        // 3 + 22 = 31, which is 21 above the first tile, two gaps of 3 and 4 below the last.
        if (t == "dialog") extra = 6 * n - 1 - 12 * s;
        else if (t == "column") extra = 4 * n - 4 - 4 * s;
        else if (t == "radio_column") extra = 8 * n - 8 - 8 * s;
        else if (t == "boxed_column") extra = 3 * n + 22 - 3 * s;
        else if (t == "boxed_radio_column") extra = 6 * n + 17 - 6 * s;
        else if (t == "paragraph") extra = vy;
        else extra = 3 * n + 18;
        if (c.m_allSwatch == 1) extra = vy;
        c.m_extraHeight = fit(std::max<int64_t>(extra, 0));
        c.m_extraWidth = std::max(hx, 0);
    } else {
        return;  // no layout: no size
    }
    // Holds the inner size without the extras, at position 0,0; the real position comes from
    // PlaceTiles().
    o.m_rect = RECT{0, 0, fitSize(width), fitSize(height)};
    o.m_width = fitSize(width);
    o.m_height = fitSize(height);
}

}  // namespace

// Gives leaves their initial size and builds containers up from it, then compares the dialog with
// the desktop. It needs a screen object on every node. A root without children is accepted and
// left unsized.
int32_t SizeTiles(Tree& tree)
{
    try {
        TreeNode* root = tree.root();
        if (!root || root->children().empty()) return DCL_OK;
        const Parser& parser = dclMain().m_parser;
        std::vector<TreeNode*> order = preOrder(root);
        // Reversed, every child comes before its parent.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            TreeNode& n = **it;
            ScreenObject& o = obj(n);
            // The extras are reset because a leaf has no gaps to hold, and outerWidth() and
            // outerHeight() read them for its parent.
            if (n.children().empty()) {
                const int32_t w = initialWidth(n), h = initialHeight(n);
                o.m_rect = RECT{0, 0, w, h};
                o.m_width = w;
                o.m_height = h;
                n.m_extraWidth = n.m_extraHeight = 0;
            } else {
                sizeContainer(n, parser);
            }
        }
        ScreenObject& d = obj(*root);
        if (d.m_rect.right < d.m_rect.left) std::swap(d.m_rect.left, d.m_rect.right);
        if (d.m_rect.bottom < d.m_rect.top) std::swap(d.m_rect.top, d.m_rect.bottom);
        // The rectangle is raised together with the height, since later passes read both.
        if (d.m_height < 40) {
            d.m_height = 40;
            d.m_rect.bottom = d.m_rect.top + 40;
        }
        RECT desktop{};
        GetClientRect(GetDesktopWindow(), &desktop);
        // Compares the outer size, gaps included. A dialog that does not fit is reported and fails
        // here, before any window exists.
        if (int64_t(desktop.right - desktop.left) < int64_t(d.m_width) + root->m_extraWidth ||
            int64_t(desktop.bottom - desktop.top) < int64_t(root->m_extraHeight) + d.m_height) {
            ErrorMessage().ShowString(61211);
            return DCL_ERROR;
        }
        return DCL_OK;
    } catch (...) {
        return DCL_ERROR;
    }
}

// Walks parents before children, so a parent has its new size when its children divide it. The
// root keeps the size from SizeTiles(). Tiles with special rules are settled first; the others get
// a share in proportion to their own size along the parent's layout.
int32_t StretchTiles(Tree& tree)
{
    try {
        TreeNode* root = tree.root();
        if (!root) return DCL_ERROR;
        for (TreeNode* cp : preOrder(root)) {
            if (cp == root) continue;
            TreeNode& c = *cp;
            TreeNode& p = *c.parent();
            ScreenObject& co = obj(c);
            const ScreenObject& po = obj(p);
            const int64_t pw = po.m_width, ph = po.m_height;
            const int32_t layout = attrs(p).layout();
            const bool last = p.children().back().get() == cp;
            const bool fixedW = attrs(c).fixedWidth() == 1, fixedH = attrs(c).fixedHeight() == 1;
            const bool container = isContainer(c);
            // The height is worked on with the extra height included, because the extra is taken
            // off again at the end of the loop. The width is handled without it.
            int64_t tw = co.m_width, th = int64_t(co.m_height) + c.m_extraHeight;
            bool done = true;
            if (isSpacerType(typeOf(c))) {
                tw = initialWidth(c);
                th = initialHeight(c);
            } else if (isOkCancelName(c.tile().m_tileName)) {
                tw = co.m_rect.right - co.m_rect.left;
                // A fixed-width tile at the end of a row keeps its width; its siblings leave that
                // width out of what they share.
                th = co.m_rect.bottom - co.m_rect.top;
            } else if (last && layout == dclctl::Horizontal && fixedW) {
                tw = co.m_width;
                th = !container ? initialHeight(c) : fixedH ? int64_t(co.m_height) + c.m_extraHeight : ph;
            } else {
                done = false;
                // Settles a last tile of fixed height. One without it goes on to the proportional
                // share below, where its width is set anew.
                if (last && layout == dclctl::Vertical) {
                    tw = fixedW ? co.m_width : pw - c.m_extraWidth;
                    if (fixedH) {
                        th = int64_t(co.m_height) + c.m_extraHeight;
                        done = true;
                    }
                }
            }
            if (!done && layout == dclctl::Horizontal) {
                TreeNode& l = *p.children().back();
                // The room of a fixed last tile is taken off both the space and the sum. In a row
                // 300 wide whose last tile is fixed at 60, tiles of 80 and 40 share 240 over a sum
                // of 120 and become 160 and 80.
                const int64_t less = attrs(l).fixedWidth() == 1 ? outerWidth(l) : 0;
                const int64_t a = pw - less;
                // Kept on the parent from its first child on, because the siblings' widths are
                // overwritten one by one during this pass. Summing again for a later child would
                // mix old and new widths.
                if (!p.m_widthSumKnown) {
                    int64_t sum = 0;
                    for (const auto& k : p.children()) sum += isContainer(*k) ? outerWidth(*k) : initialWidth(*k);
                    p.m_widthSum = fit(sum - less);
                    p.m_widthSumKnown = true;
                }
                const int64_t sum = p.m_widthSum;
                // Children none of which has a width share nothing: each keeps its own.
                const int64_t own = container ? co.m_width : initialWidth(c);
                // The division drops fractions, so the shares can add up to slightly less than the
                // space.
                tw = sum != 0 ? own * a / sum : own;
                // Across the row a container without fixed height fills the parent's height, while
                // a leaf keeps its initial one.
                th = container ? (fixedH ? int64_t(co.m_height) + c.m_extraHeight : ph) : initialHeight(c);
            } else if (!done && layout == dclctl::Vertical) {
                TreeNode& l = *p.children().back();
                const int64_t less = attrs(l).fixedHeight() == 1 ? outerHeight(l) : 0;
                const int64_t a = ph - less;
                // Summed once for the same reason as the widths: the heights of earlier siblings
                // have changed by the time later ones are handled.
                if (!p.m_heightSumKnown) {
                    int64_t sum = 0;
                    for (const auto& k : p.children()) sum += isContainer(*k) ? outerHeight(*k) : initialHeight(*k);
                    p.m_heightSum = fit(sum - less);
                    p.m_heightSumKnown = true;
                }
                const int64_t sum = p.m_heightSum;
                const int64_t own = container ? int64_t(co.m_height) + c.m_extraHeight : initialHeight(c);
                th = sum != 0 ? own * a / sum : own;
                tw = container ? (fixedW ? co.m_width : pw - c.m_extraWidth) : pw;
            }
            co.m_width = fitSize(tw);
            // Goes back to the inner height. A share of 100 for a container with 24 extra leaves
            // 76 for its children.
            co.m_height = fitSize(th - c.m_extraHeight);
            co.m_rect = RECT{0, 0, co.m_width, co.m_height};
        }
        return DCL_OK;
    } catch (...) {
        return DCL_ERROR;
    }
}

// Raises tiles that ended up below their initial size and passes the gained width up to their
// parents. Children are finished before their parent takes over their growth, using an explicit
// path of nodes instead of recursion.
int32_t WidenTiles(Tree& tree)
{
    try {
        TreeNode* root = tree.root();
        if (!root || root->children().empty()) return DCL_OK;
        int64_t r = 0;
        auto rule = [&](TreeNode& t) {
            ScreenObject& o = obj(t);
            const int32_t w = initialWidth(t), h = initialHeight(t);
            // Height is raised without being recorded; only width counts as growth.
            o.m_height = std::max(o.m_height, h);
            if (o.m_width < w) {
                r += int64_t(w) - o.m_width;
                o.m_width = w;
                o.m_rect = RECT{0, 0, w, o.m_height};
                t.m_growth = fit(r);
            }
        };
        // One level of the path: a parent and the index of the child being worked on.
        struct Frame {
            TreeNode* node;
            size_t index;
        };
        std::vector<Frame> path;
        TreeNode* current = root;
        auto descend = [&] {
            // Goes down along the first children to a leaf, noting each parent on the path. The
            // running growth restarts on the way, so that it does not carry over from an outer
            // level.
            while (!current->children().empty()) {
                path.push_back({current, 0});
                current = current->children().front().get();
                r = 0;
            }
            rule(*current);
        };
        descend();
        while (!path.empty()) {
            Frame& f = path.back();
            // The next sibling comes before the parent. If it has children of its own, they are
            // walked first, and its size is then settled when the path returns to it.
            if (f.index + 1 < f.node->children().size()) {
                current = f.node->children()[++f.index].get();
                rule(*current);
                if (!current->children().empty()) descend();
                continue;
            }
            TreeNode* p = f.node;
            path.pop_back();
            ScreenObject& po = obj(*p);
            int64_t growth = 0;
            for (const auto& child : p->children()) growth += child->m_growth;
            p->m_growth = fit(growth);
            po.m_height = fitSize(po.m_rect.bottom - po.m_rect.top);
            // The parent starts from its rectangle and not from m_width, so the rectangle has to
            // be current here. If its only child grew by 5, the parent becomes 5 wider.
            po.m_width = fitSize(int64_t(po.m_rect.right - po.m_rect.left) + p->m_growth);
            po.m_rect = RECT{0, 0, po.m_width, po.m_height};
            // The root takes its children's growth but is not held to its own initial width.
            if (p == root) break;
            r = 0;
            rule(*p);
            current = p;
        }
        return DCL_OK;
    } catch (...) {
        return DCL_ERROR;
    }
}

namespace {

bool verticalType(const std::string& t)
{
    return t == "dialog" || t == "column" || t == "radio_column" || t == "boxed_column" || t == "boxed_radio_column" ||
           t == "paragraph";
}
bool horizontalType(const std::string& t)
{
    return t == "row" || t == "radio_row" || t == "boxed_row" || t == "boxed_radio_row" || t == "concatenation";
}
bool radioType(const std::string& t)
{
    return t == "radio_row" || t == "radio_column" || t == "boxed_radio_row" || t == "boxed_radio_column";
}
// Tells whether the tile being placed goes without a gap in front of it. previousIsSpacer() asks
// the same of its neighbour and also accepts the type spacer_1; spacer_0 is in neither.
bool countsAsSpacer(const TreeNode& n) { return typeOf(n) == "spacer" || n.tile().m_tileName == "spacer_1"; }
bool previousIsSpacer(const TreeNode& n) { return typeOf(n) == "spacer" || typeOf(n) == "spacer_1" || n.tile().m_tileName == "spacer_1"; }

// Whether the nearest tile name from the node upwards contains "ok_cancel".
bool underOkCancel(const TreeNode* n)
{
    for (; n; n = n->parent())
        if (!n->tile().m_tileName.empty()) return n->tile().m_tileName.find("ok_cancel") != std::string::npos;
    return false;
}

// Sets one child's rectangle in dialog coordinates. The parent's area and the previous sibling
// must have their final places, so children are handled in order. Later rules overwrite earlier
// ones, which makes the order of the steps part of the result.
void placeChild(TreeNode& p, const RECT& area, size_t i)
{
    TreeNode& c = *p.children()[i];
    ScreenObject& co = obj(c);
    const std::string& pt = typeOf(p);
    const size_t n = p.children().size();
    const bool first = i == 0, lastChild = i + 1 == n;
    const int32_t layout = attrs(p).layout();
    // In the plain types a tile is 3 at the end and 1 elsewhere; other containers also mark the
    // middle with 2. A single child gets 1 in both cases. This replaces the value given in
    // sizeContainer().
    co.m_position = (pt == "row" || pt == "column" || pt == "boxed_column") ? (lastChild && !first ? 3 : 1)
                                                                              : (first ? 1 : lastChild ? 3 : 2);
    TreeNode* prev = first ? nullptr : p.children()[i - 1].get();
    const RECT prevRect = prev ? obj(*prev).m_rect : RECT{};
    // Starts at the corner of the area, or at the previous tile's right or lower edge along the
    // layout. A child that none of the rules below cover stays there.
    int64_t x0 = area.left, y0 = area.top;
    if (prev) {
        if (layout == dclctl::Horizontal) x0 = prevRect.right;
        else y0 = prevRect.bottom;
    }
    // The rectangle takes the outer size because it becomes the area for the child's own children,
    // and their gaps have to fit into it.
    const int64_t w = outerWidth(c), h = outerHeight(c);
    int64_t x = x0, y = y0;
    const bool container = isContainer(c);
    const bool vertical = layout == dclctl::Vertical && verticalType(pt);
    const bool horizontal = layout == dclctl::Horizontal && horizontalType(pt);
    const int32_t align = attrs(c).alignment();
    const bool swatches = p.m_allSwatch == 1;
    // The offsets apply only where type and layout agree. A container inside a radio container
    // keeps the plain starting point.
    if ((vertical || horizontal) && !(container && radioType(pt))) {
        const std::string& name = c.tile().m_tileName;
        const int64_t centreX = (int64_t(area.left) + area.right) / 2 - w / 2;
        if (vertical) {
            // A last tile is set from the lower edge in the column types, so space left over falls
            // in front of it. In a boxed_column from 100 to 191, three tiles 20 high start at 121,
            // 144 and 167, which leaves 4 below the last.
            if (pt == "dialog") y = first ? y0 + 3 : y0 + 6;
            else if (pt == "column") y = first ? y0 : lastChild ? area.bottom - h : swatches ? y0 : y0 + 4;
            else if (pt == "radio_column") y = first ? y0 : lastChild ? area.bottom - h : y0 + 8;
            else if (pt == "boxed_column") y = first ? y0 + 21 : lastChild ? area.bottom - h - 4 : swatches ? y0 : y0 + 3;
            else if (pt == "boxed_radio_column") y = first ? y0 + 20 : lastChild ? area.bottom - h - 3 : y0 + 6;
            else y = y0;
            const int64_t leftX = pt == "dialog" ? x0 + 8 : pt == "boxed_column" ? x0 + 10 : pt == "boxed_radio_column" ? x0 + 4 : x0;
            if (align == dclalign::Right) x = area.right - w - (pt == "column" || pt == "paragraph" ? 0 : 8);
            else if (align == dclalign::Centered) x = centreX;
            else x = leftX;
            // A container without fixed width goes to the left whatever its alignment says. The
            // next line then centres the ok_cancel containers, so it has to come second.
            if (container && attrs(c).fixedWidth() != 1) x = leftX;
            if (container && isOkCancelName(name)) x = centreX;
            // Next to a spacer the tile joins its predecessor directly. This also overrides the
            // placing at the lower edge for a last tile.
            if (prev && (countsAsSpacer(c) || previousIsSpacer(*prev))) y = prevRect.bottom;
        } else {
            if (pt == "row" || pt == "radio_row") {
                const bool okParent = p.parent() && isOkCancelName(p.parent()->tile().m_tileName);
                // The last tile ends at the right edge and the others follow their predecessor.
                // The gap of 6 is left out where sizeContainer() made no room for it, under an
                // ok_cancel parent and between swatches.
                x = first ? x0 : lastChild ? area.right - w : (swatches || okParent) ? x0 : countsAsSpacer(c) ? x0 : x0 + 6;
            } else if (pt == "boxed_row") {
                x = first ? x0 + 8 : lastChild ? area.right - w - 8 : swatches ? x0 : x0 + 8;
            } else if (pt == "boxed_radio_row") {
                x = lastChild && !first ? area.right - w - 6 : x0 + 6;
            } else {
                x = x0;
            }
            const int64_t top = area.top, bottom = area.bottom, middle = (int64_t(area.top) + area.bottom) / 2 - h / 2;
            auto byAlignment = [&]() -> int64_t {
                if (pt == "boxed_radio_row") return top + 20;
                if (align == dclalign::Top) return pt == "boxed_row" ? top + 24 : top;
                if (align == dclalign::Bottom) return pt == "boxed_row" ? bottom - h - 3 : bottom - h;
                return pt == "boxed_row" ? middle + 3 : middle;
            };
            // A container of free height starts at the top, below the frame offset in the boxed
            // types, since its height already fills the row. Alignment matters only for the other
            // tiles.
            if (container && attrs(c).fixedHeight() != 1) {
                y = pt == "boxed_row" ? top + 21 : pt == "boxed_radio_row" ? top + 20 : top;
            } else if (container && pt == "boxed_radio_row") {
                y = align == dclalign::Top ? top + 20 : align == dclalign::Bottom ? bottom - h - 4 : middle;
            } else {
                y = byAlignment();
            }
            // Behind a spacer the tile moves by the share from SpacerShare(), even when it is the
            // last one. With a spacer ending at 70 and a share of 116 it starts at 186.
            if (prev && previousIsSpacer(*prev)) {
                if (pt == "row") x = prevRect.right + (underOkCancel(p.parent()) ? 0 : p.m_spacerShare);
                else if (pt == "boxed_row") x = int64_t(prevRect.right) + p.m_spacerShare;
                else if (pt == "concatenation") x = prevRect.right;
            }
        }
        // Comes after the other rules so that it wins over them: outside a plain row this tile is
        // centred in its container.
        if (name == "ok_button" && pt != "row") x = centreX;
        if (typeOf(c) == "slider") y += 1;
    }
    co.m_rect = RECT{fit(x), fit(y), fit(x + w), fit(y + h)};
}

}  // namespace

// Places parents before children, because a child's position is counted from its parent's finished
// rectangle. SpacerShare() runs for each parent before its children, as placeChild() reads the
// result.
int32_t PlaceTiles(Tree& tree)
{
    try {
        TreeNode* root = tree.root();
        if (!root) return DCL_ERROR;
        ScreenObject& d = obj(*root);
        // The children are laid out in the dialog's outer size from 0,0. The dialog's own
        // rectangle is set afterwards and is 5 wider and 32 higher than this area.
        const RECT dialogArea{0, 0, outerWidth(*root), outerHeight(*root)};
        for (TreeNode* p : preOrder(root)) {
            if (p->children().empty()) continue;
            dclnode::SpacerShare(*p);
            const RECT area = p == root ? dialogArea : obj(*p).m_rect;
            for (size_t i = 0; i < p->children().size(); ++i) placeChild(*p, area, i);
        }
        d.m_rect = RECT{0, 0, fit(int64_t(dialogArea.right) + 5), fit(int64_t(dialogArea.bottom) + 32)};
        return DCL_OK;
    } catch (...) {
        return DCL_ERROR;
    }
}

// The dialog window has to be created first, because the tiles are created inside it. Nested tiles
// get the dialog as parent as well and not their container, which fits the dialog coordinates set
// by PlaceTiles().
int32_t CreateTileWindows(Tree& tree)
{
    try {
        TreeNode* root = tree.root();
        if (!root) return DCL_ERROR;
        ScreenObject& d = obj(*root);
        CWinApp* app = AfxGetApp();
        d.Create(app ? app->m_pMainWnd : nullptr);
        CWnd* window = d.Window();
        // Stays null when the dialog has no window, so the tree does not keep a handle from
        // before.
        tree.m_window = window ? window->GetSafeHwnd() : nullptr;
        for (TreeNode* n : preOrder(root))
            if (n != root) obj(*n).Create(window);
        return DCL_OK;
    } catch (...) {
        return DCL_ERROR;
    }
}

}  // namespace dclbuild
