// Tile trees, the vocabulary and catalogue, the default table and the attribute queries.
#include <gtest/gtest.h>

#include "ListOfAttributes.h"
#include "ScreenObject.h"
#include "TileTree.h"
#include "TileTypes.h"
#include "dcl_fixture.h"
#include "ui/gdi.h"

namespace {

using dcltest::DclTest;

// ---------------------------------------------------------------- the tree

TEST_F(DclTest, TreeInheritsFromPrototypesInOrder)
{
    builtIns();
    // A and B both set a label, so d shows which prototype wins: the first one named gives "a",
    // and B only fills in the value that A lacks.
    ASSERT_EQ(load("inherit.dcl",
                   "A : tile { label = \"a\"; key = \"ka\"; }\n"
                   "B : tile { label = \"b\"; value = \"vb\"; }\n"
                   "d : A : B { }\n"
                   "e : A : B { label = \"own\"; label = \"later\"; }\n"
                   "f : C : B { }\n"
                   "C : tile { label = \"c\"; }\n"),
              DCL_OK);
    const ListOfAttributes& d = definition("d")->tile().m_attributes;
    EXPECT_EQ(d.label(), "a");
    EXPECT_EQ(d.text("value"), "vb");
    EXPECT_EQ(d.text("key"), "ka");
    // The tile's own settings beat both prototypes, and of two own settings with the same name the
    // later one stays.
    EXPECT_EQ(definition("e")->tile().m_attributes.label(), "later");
    // A first prototype defined later: completed by the loader in queue order, the earlier still winning.
    const Tile& f = definition("f")->tile();
    EXPECT_EQ(f.m_attributes.label(), "c");
    EXPECT_EQ(f.m_attributes.text("value"), "vb");
    // An empty queue means that C and B have both been applied. The loader must drain it even
    // though C stood after f in the file.
    EXPECT_TRUE(f.m_queue.empty());
    EXPECT_EQ(definition("f")->m_complete, 1);
}

// A tile that names itself among its prototypes takes its own settings once more and keeps them.
TEST_F(DclTest, TreeATileNamingItselfAsItsPrototypeKeepsItsSettings)
{
    builtIns();
    // b can only receive the key if a was completed first, so this also shows that the reference
    // to itself does not leave a waiting forever.
    ASSERT_EQ(load("self.dcl", "a : boxed_row : a { label = \"x\"; key = \"k\"; }\nb : a { }\n"), DCL_OK);
    EXPECT_EQ(definition("a")->tile().m_attributes.label(), "x");
    EXPECT_EQ(definition("b")->tile().m_attributes.text("key"), "k");
}

TEST_F(DclTest, TreePrototypeGivesNoChildrenAChildReferenceItsSubtree)
{
    builtIns();
    // P is used in two ways inside d. With a colon and braces it is a prototype for a new tile,
    // while the bare name places the defined tile itself.
    ASSERT_EQ(load("children.dcl",
                   "P : column { key = \"p\"; : button { key = \"in\"; label = \"x\"; } }\n"
                   "d : column { : P { label = \"inline\"; } P; }\n"),
              DCL_OK);
    TreeNode* d = definition("d");
    ASSERT_EQ(d->children().size(), 2u);
    const TreeNode& inlineChild = *d->children()[0];
    // The type name is passed down from the predefined tile at the bottom of the chain, so it
    // reads "column" and not "P".
    EXPECT_EQ(inlineChild.tile().m_typeName, "column");
    EXPECT_EQ(inlineChild.tile().m_attributes.text("key"), "p");
    EXPECT_TRUE(inlineChild.children().empty());
    const TreeNode& reference = *d->children()[1];
    ASSERT_EQ(reference.children().size(), 1u);
    EXPECT_EQ(reference.children()[0]->tile().m_attributes.text("key"), "in");
    EXPECT_EQ(reference.children()[0]->tile().m_typeName, "button");
    EXPECT_EQ(reference.tile().m_tileName, "P");
}

// Counts its own destructions in an integer of the test, which shows who deletes a screen object
// and when. The integer must outlive the object.
struct Counted : ScreenObject {
    explicit Counted(int& gone) : m_gone(gone) {}
    ~Counted() override { ++m_gone; }
    int32_t Create(CWnd*) override { return 0; }
    int& m_gone;
};

TEST_F(DclTest, TreeDeletesNodesNotScreenObjects)
{
    int gone = 0;
    // These pointers are the only way to free the objects later, because deleting the tree leaves
    // them alone.
    std::vector<Counted*> objects;
    {
        auto root = std::make_unique<TreeNode>();
        for (int i = 0; i < 3; ++i) {
            auto child = std::make_unique<TreeNode>();
            objects.push_back(new Counted(gone));
            child->tile().SetScreenObject(objects.back());
            root->AddChild(std::move(child));
        }
        // The tree takes over the root and dies with this block, so the count read after the
        // closing brace covers the deletion of all four nodes.
        Tree tree(std::move(root), Tree::DialogDefinition);
        EXPECT_EQ(tree.root()->m_childCount, 3);
        EXPECT_EQ(tree.root()->IndexOf(tree.root()->children()[2].get()), 2);
        // A node that is not among the children gives -5001 and not -1. The root is not its own
        // child.
        EXPECT_EQ(tree.root()->IndexOf(tree.root()), -5001);
    }
    EXPECT_EQ(gone, 0);
    // Deleting by hand raises the count to 3, hence the reset before the second half.
    for (Counted* o : objects) delete o;
    gone = 0;
    auto root = std::make_unique<TreeNode>();
    root->tile().SetScreenObject(new Counted(gone));
    auto child = std::make_unique<TreeNode>();
    child->tile().SetScreenObject(new Counted(gone));
    root->AddChild(std::move(child));
    // The walk starts with the node it is called on: the root's object and the child's are both
    // deleted, which gives 2.
    root->DetachScreenObjects();
    EXPECT_EQ(gone, 2);
}

// Trees far deeper than the stack would take by recursion: copied, checked, cleared and deleted.
TEST_F(DclTest, TreeWalksDeepTreesWithoutRecursion)
{
    int gone = 0;
    auto root = std::make_unique<TreeNode>();
    TreeNode* at = root.get();
    // Builds one chain with a single child at each level. Each key holds the loop index, so the
    // node at depth 200000 carries "199999" and a copy can be checked for completeness at its far
    // end.
    for (int i = 0; i < 200000; ++i) {
        auto child = std::make_unique<TreeNode>();
        child->tile().m_attributes.Set("key", "3", std::to_string(i));
        // The raw pointer has to be taken before the move, which leaves child empty.
        TreeNode* next = child.get();
        at->AddChild(std::move(child));
        at = next;
    }
    at->tile().SetScreenObject(new Counted(gone));
    EXPECT_TRUE(root->subtreeDefined());
    // Only the deepest node is marked incomplete, so the check must reach the very bottom to
    // answer false. The mark is put back before the copy is made.
    at->m_complete = 0;
    EXPECT_FALSE(root->subtreeDefined());
    at->m_complete = 1;
    // The copy is a second chain of the same depth. Both are destroyed when the test ends, so the
    // destructor is tested for deep trees as well.
    TreeNode copy;
    EXPECT_EQ(TreeNode::DeepCopy(copy, *root, 0, nullptr), 1);
    const TreeNode* c = &copy;
    int depth = 0;
    while (!c->children().empty()) {
        c = c->children()[0].get();
        ++depth;
    }
    EXPECT_EQ(depth, 200000);
    EXPECT_EQ(c->tile().m_attributes.text("key"), "199999");
    root->DetachScreenObjects();
    // The single object hangs on the deepest node, so a count of 1 proves that the walk got there.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(at->RootName(), root->tile().m_tileName);
}

TEST_F(DclTest, TreeApplyPrototypeModes)
{
    // Mode 0 lets the prototype overwrite the tile's own settings. Modes 1 and 2 keep them and add
    // only what is absent, and mode 2 also leaves the type name and the container flag as they
    // were.
    Tile source;
    source.m_tileName = "S";
    source.m_typeName = "button";
    source.m_container = 0;
    source.m_attributes.Set("label", "3", "from S");
    source.m_attributes.Set("key", "3", "s");
    for (int mode : {0, 1, 2}) {
        Tile target;
        target.m_container = 1;
        target.m_attributes.Set("label", "3", "own");
        // Two names are queued so that the end of the loop can show that applying S removes only
        // the head and leaves T waiting.
        target.QueuePrototype("S");
        target.QueuePrototype("T");
        EXPECT_EQ(target.ApplyPrototype(source, mode, nullptr), 5100);
        EXPECT_EQ(target.m_tileName, "S");
        EXPECT_EQ(target.m_attributes.label(), mode == 0 ? "from S" : "own") << mode;
        // Every copied setting goes to the end, in the prototype's order.
        EXPECT_EQ(target.m_attributes.records().front().m_name, "label") << mode;
        EXPECT_EQ(target.m_attributes.records().back().m_name, "key") << mode;
        EXPECT_EQ(target.m_typeName, mode == 2 ? "" : "button") << mode;
        EXPECT_EQ(target.m_container, mode == 2 ? 1 : 0) << mode;
        EXPECT_EQ(target.QueueHead(), "T");
    }
}

// ---------------------------------------------------------------- vocabulary and catalogue

TEST(DclVocabulary, TypesAndGroups)
{
    // Names are compared with their case, so "Button" is unknown. "tile" is not in the list
    // either, although DCL text may use it as a prototype.
    EXPECT_EQ(dcltypes::predefinedNames().size(), 23u);
    EXPECT_TRUE(dcltypes::isPredefined("text_part"));
    EXPECT_FALSE(dcltypes::isPredefined("Button"));
    EXPECT_FALSE(dcltypes::isPredefined("tile"));
    EXPECT_TRUE(dcltypes::isRowKind("boxed_radio_row"));
    EXPECT_FALSE(dcltypes::isRowKind("Row"));
    EXPECT_TRUE(dcltypes::isColumnKind("radio_column"));
    // The row and column kinds collapse into two words, cluster and radio_cluster, with the box
    // and the direction dropped. A button keeps its name.
    EXPECT_EQ(dcltypes::tileWord("boxed_column"), "cluster");
    EXPECT_EQ(dcltypes::tileWord("radio_row"), "radio_cluster");
    EXPECT_EQ(dcltypes::tileWord("button"), "button");
    EXPECT_TRUE(dcltypes::isActive("image"));
    EXPECT_FALSE(dcltypes::isActive("text"));
    EXPECT_TRUE(dcltypes::isBoxed("boxed_radio_column"));
    EXPECT_TRUE(dcltypes::isUnboxedCluster("radio_row"));
    EXPECT_FALSE(dcltypes::isUnboxedCluster("boxed_row"));
}

// One setting put to the catalogue, with the two independent answers expected: whether its kind
// and value are accepted, and whether it merely repeats what holds anyway.
struct KindCase {
    const char* name;
    int32_t kind;
    const char* value;
    bool accepted;
    bool redundant;
};

TEST(DclVocabulary, CatalogueKindsAndRedundantSettings)
{
    AttributeCatalogue catalogue;
    catalogue.build();
    EXPECT_EQ(catalogue.size(), 35u);
    const AttributeInfo* alignment = catalogue.find("alignment");
    ASSERT_NE(alignment, nullptr);
    // "centered" stands twice because the three horizontal words are followed by the three
    // vertical ones. Code that searches the list must expect the duplicate.
    EXPECT_EQ(alignment->m_words,
              (std::vector<std::string>{"left", "centered", "right", "top", "centered", "bottom"}));
    EXPECT_EQ(catalogue.find("color")->m_words.size(), 13u);
    EXPECT_EQ(catalogue.find("tabs"), nullptr);
    // The kind counts as much as the value: color takes the word "white" with kind 4 but refuses
    // "red" with kind 3. Names the catalogue does not know, such as tabs, are accepted here.
    // is_enabled = true is redundant, while false is accepted and has an effect.
    const KindCase cases[] = {
        {"color", 1, "3", true, false},          {"color", 3, "red", false, false},
        {"color", 4, "purple", false, false},    {"color", 4, "white", true, true},
        {"width", 1, "4", true, false},          {"max_value", 2, "1.5", false, false},
        {"value", 1, "1", false, false},         {"is_enabled", 4, "true", true, true},
        {"is_enabled", 4, "false", true, false}, {"fixed_height", 4, "true", true, false},
        {"tabs", 2, "1.5", true, false},         {"my_own", 1, "1", true, false},
        {"alignment", 4, "centered", true, false}, {"is_enabled", 4, "True", false, false},
        {"layout", 4, "horizontal", true, true}, {"is_tab_stop", 3, "true", false, false},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(catalogue.kindAccepted(c.name, c.kind, c.value), c.accepted) << c.name << " " << c.value;
        EXPECT_EQ(catalogue.isRedundant(c.name, c.kind, c.value), c.redundant) << c.name << " " << c.value;
    }
}

// ---------------------------------------------------------------- the default table

TEST(DclDefaults, Lookups)
{
    DefaultAttributes table;
    std::string s;
    double r = 0;
    int32_t i = 0;
    // The answer is a status, 5100 when found and -5001 when not. Both are non-zero, so callers
    // must compare it and cannot use it as a condition.
    EXPECT_EQ(table.lookupString("button", "is_default", s), -5001);  // before the first build
    ASSERT_EQ(table.Build(), 5100);
    EXPECT_EQ(table.entryCount(), 109u);
    EXPECT_EQ(table.lookupString("button", "is_default", s), 5100);
    EXPECT_EQ(s, "false");
    EXPECT_EQ(table.lookupString("list_box", "allow_accept", s), -5001);
    EXPECT_EQ(table.lookupReal("slider", "width", r), 5100);
    EXPECT_DOUBLE_EQ(r, 12.5);
    EXPECT_EQ(table.lookupReal("dialog", "height", r), -5001);
    EXPECT_EQ(table.lookupReal("button", "fixed_height", r), -5001);
    for (const char* t : {"toggle", "radio_button"}) {
        EXPECT_EQ(table.lookupInteger(t, "value", i), 5100);
        EXPECT_EQ(i, 0);
    }
    EXPECT_EQ(table.lookupInteger("slider", "max_value", i), 5100);
    EXPECT_EQ(i, 10000);
    EXPECT_EQ(table.lookupInteger("edit_box", "edit_limit", i), 5100);
    EXPECT_EQ(i, 132);
    // Entries are not converted between types: the slider's width is found as the real 12.5 above,
    // but asking for it as an integer fails.
    EXPECT_EQ(table.lookupInteger("slider", "width", i), -5001);
    EXPECT_EQ(table.lookupString("", "layout", s), 5100);
    EXPECT_EQ(s, "horizontal");
    EXPECT_EQ(table.lookupString("paragraph", "fixed_height", s), 5100);
    EXPECT_EQ(s, "True");
    EXPECT_EQ(table.lookupString("Button", "width", s), -5001);
    // A second build appends copies; the answers stay.
    table.Build();
    EXPECT_EQ(table.entryCount(), 218u);
    EXPECT_EQ(table.lookupReal("slider", "width", r), 5100);
    EXPECT_DOUBLE_EQ(r, 12.5);
    // Build does not empty the table first, so two builds hold 2 * 109 = 218 entries. Clear is the
    // call that empties it.
    table.Clear();
    EXPECT_EQ(table.entryCount(), 0u);
}

// ---------------------------------------------------------------- the attribute queries

struct Node {
    std::unique_ptr<TreeNode> node = std::make_unique<TreeNode>();
    Node(const std::string& type, std::initializer_list<std::pair<std::string, std::string>> settings)
    {
        node->tile().m_typeName = type;
        for (const auto& [name, value] : settings) node->tile().m_attributes.Set(name, "3", value);
    }
    ListOfAttributes& list() { return node->tile().m_attributes; }
};

TEST_F(DclTest, ListSliderRangesAndIncrements)
{
    // Without increments of its own, a slider derives them from its range: 10000 / 100 = 100 for
    // the small step and 10000 / 10 = 1000 for the big one.
    Node plain("slider", {});
    EXPECT_EQ(plain.list().minValue(), 0);
    EXPECT_EQ(plain.list().maxValue(), 10000);
    EXPECT_EQ(plain.list().smallIncrement(), 100);
    EXPECT_EQ(plain.list().bigIncrement(), 1000);
    // With a range of 50 the small step would be 50 / 100 = 0 in whole numbers, so it is raised to
    // 1. The big step is 50 / 10 = 5.
    Node fifty("slider", {{"min_value", "0"}, {"max_value", "50"}});
    EXPECT_EQ(fifty.list().smallIncrement(), 1);
    EXPECT_EQ(fifty.list().bigIncrement(), 5);
    // A maximum of 0 is not taken and the default 10000 returns. Increments that are negative or
    // no number become 1, and are not derived from the range.
    Node odd("slider", {{"max_value", "0"}, {"small_increment", "-3"}, {"big_increment", "x"}});
    EXPECT_EQ(odd.list().maxValue(), 10000);
    EXPECT_EQ(odd.list().smallIncrement(), 1);
    EXPECT_EQ(odd.list().bigIncrement(), 1);
}

struct SizeCase {
    const char* what;
    const char* type;
    std::vector<std::pair<std::string, std::string>> settings;
    int32_t width;
    int32_t height;
};

TEST_F(DclTest, ListSizesInPixels)
{
    // In these figures a width unit is 6 pixels and a height unit 13. The slider's default width
    // of 12.5 gives 75. The image of height 5 is 65 high and 65 / 0.5 = 130 wide; the one of width
    // 10 is 60 wide and 60 * 0.5 = 30 high. An edit width of 10 gives 60 plus 12 for the frame.
    const SizeCase cases[] = {
        {"a button", "button", {}, 33, 22},
        {"a list box of five lines", "list_box", {}, 24, 70},
        {"a list box of one line", "list_box", {{"height", "1"}}, 24, 21},
        {"a popup list keeps its height", "popup_list", {{"height", "10"}}, 54, 23},
        {"an edit box ten wide", "edit_box", {{"edit_width", "10"}}, 72, 19},
        {"an image from height and ratio", "image", {{"height", "5"}, {"aspect_ratio", "0.5"}}, 130, 65},
        {"an image from width and ratio", "image", {{"width", "10"}, {"aspect_ratio", "0.5"}}, 60, 30},
        {"a width of 3.3 and a height of 1.8", "row", {{"width", "3.3"}, {"height", "1.8"}}, 19, 23},
        {"a width that is no number", "column", {{"width", "wide"}}, 19, 23},
        {"a huge width is clamped", "row", {{"width", "1e300"}, {"height", "1e300"}}, 1000000, 1000000},
        {"a negative width falls back", "row", {{"width", "-5"}, {"height", "-1"}}, 19, 23},
        {"an edit width beyond 32 bits", "edit_box", {{"edit_width", "1e300"}}, 1000000, 19},
        {"a paragraph is one line", "paragraph", {{"height", "7"}}, 6, 13},
        {"a horizontal slider", "slider", {}, 75, 16},
        {"a vertical slider", "slider", {{"layout", "vertical"}}, 75, 16},
        {"a boxed column", "boxed_column", {}, 19, 25},
        {"no default, no size", "tile_of_its_own", {}, DCL_NONE, DCL_NONE},
    };
    // Unusable sizes are not errors: a word or a negative number falls back to the default, and a
    // huge one stops at 1000000. A type without a default answers DCL_NONE, which callers must
    // tell apart from a real size.
    for (const SizeCase& c : cases) {
        Node n(c.type, {});
        for (const auto& [name, value] : c.settings) n.list().Set(name, "4", value);
        EXPECT_EQ(n.list().width(), c.width) << c.what;
        EXPECT_EQ(n.list().height(), c.height) << c.what;
    }
    // The label costs a list box 14 pixels of height: 84 against the 70 of the unlabelled one
    // above.
    Node labelled("list_box", {{"label", "Items"}});
    EXPECT_EQ(labelled.list().height(), 84);
}

TEST_F(DclTest, ListLabelsAreMeasuredOnTheDisplay)
{
    const std::string label = "A label wider than any default width";
    // The expected width is measured here and not written as a number, because it depends on the
    // font of the display that the tests run on.
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, label.c_str(), int(label.size()), &size));
    DeleteDC(dc);
    // Guards the premise of the test: a narrow label would leave the default widths in charge and
    // the cases below would prove nothing.
    EXPECT_GT(size.cx, 100);
    EXPECT_EQ(CreateICA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    // The figure is the label plus 24, the width of a row. The others are offsets from it: a text
    // is exactly as wide as its label, a button adds 12, and a popup list adds its unlabelled
    // width of 54 to the row's figure.
    const int32_t l = size.cx + 24;
    struct { const char* type; int32_t width; } cases[] = {
        {"button", l - 12}, {"text", l - 24}, {"toggle", l - 12}, {"row", l}, {"dialog", l - 8},
        {"edit_box", l + 38}, {"popup_list", l + 54},
    };
    for (const auto& c : cases) {
        Node n(c.type, {{"label", label}});
        EXPECT_EQ(n.list().width(), c.width) << c.type;
    }
    // A label of blanks counts as none.
    Node blank("button", {{"label", "   "}});
    EXPECT_EQ(blank.list().width(), 33);
}

TEST_F(DclTest, ListQueriesFallBackToParentDefaultsAndConstants)
{
    Node column("column", {});
    // A parent's children_ settings count only while it is marked as a container, which is why the
    // flag is set by hand here and cleared again further down.
    column.node->tile().m_container = 1;
    auto child = std::make_unique<TreeNode>();
    child->tile().m_typeName = "paragraph";
    TreeNode* paragraph = child.get();
    column.node->AddChild(std::move(child));
    const ListOfAttributes& p = paragraph->tile().m_attributes;
    // "True" of the default table is not "true".
    EXPECT_EQ(p.fixedHeight(), 0);
    EXPECT_EQ(p.alignment(), dclalign::Other);
    // The child is not touched by these calls. Its answers change because the parent is looked up
    // at the time of each query.
    column.list().Set("children_fixed_height", "4", "true");
    column.list().Set("children_alignment", "4", "right");
    column.list().Set("key", "3", "col");
    EXPECT_EQ(p.fixedHeight(), 1);
    // Queries leave a note here even on a const list: 1 when the answer did not come from the
    // tile's own setting, 0 when it did. Read it straight after the query it belongs to.
    EXPECT_EQ(p.m_notOnTile, 1);
    EXPECT_EQ(p.alignment(), dclalign::Right);
    EXPECT_EQ(p.parentKey(), "col");
    column.node->tile().m_container = 0;
    EXPECT_EQ(p.fixedHeight(), 0);
    EXPECT_EQ(p.alignment(), dclalign::Other);

    Node toggle("toggle", {});
    EXPECT_EQ(toggle.list().valueInteger(), 0);
    Node listBox("list_box", {});
    // A toggle has a default value of 0 in the table and a list box has none, so the same query
    // gives DCL_NONE here.
    EXPECT_EQ(listBox.list().valueInteger(), DCL_NONE);
    Node button("button", {{"is_enabled", "yes"}});
    EXPECT_EQ(button.list().label(), "");
    // "yes" is neither "true" nor "false". This query only rules out "false", so any other text
    // counts as enabled.
    EXPECT_EQ(button.list().isNotFalse("is_enabled"), 1);
    EXPECT_EQ(button.list().m_notOnTile, 0);
    EXPECT_EQ(button.list().isTrue("is_default"), 0);
    EXPECT_EQ(button.list().isNotFalse("is_tab_stop"), 1);
    EXPECT_EQ(button.list().color(), "7");
    EXPECT_EQ(button.list().parentKey(), "");
    Node popup("popup_list", {});
    EXPECT_EQ(popup.list().text("tabs"), "");
    EXPECT_EQ(popup.list().layout(), DCL_NONE);
    EXPECT_EQ(popup.list().editLimit(), 132);
    Node edit("edit_box", {{"edit_limit", "-4"}, {"edit_width", "-2"}});
    EXPECT_EQ(edit.list().editLimit(), 132);
    EXPECT_EQ(edit.list().editWidth(), DCL_NONE);
    // The tile does have an edit_width, but a negative one is treated as absent, and so the note
    // says that the answer came from elsewhere.
    EXPECT_EQ(edit.list().m_notOnTile, 1);
    Node slider("slider", {});
    EXPECT_EQ(slider.list().layout(), dclalign::Horizontal);
    Node settings("tile", {{"audit_level", "3"}});
    EXPECT_EQ(settings.list().auditLevel(), 3);
    // Levels outside the range are dropped and not clamped to the nearest valid one.
    for (const char* bad : {"5", "-1"}) {
        Node s("tile", {{"audit_level", bad}});
        EXPECT_EQ(s.list().auditLevel(), DCL_NONE) << bad;
    }
    Node word("tile", {{"audit_level", "x"}});  // a text that is no number reads as 0
    EXPECT_EQ(word.list().auditLevel(), 0);
    // A text that is neither true nor false gives DCL_NONE, while a missing setting gives a plain
    // 0. The two cases must stay distinct.
    Node font("text", {{"fixed_width_font", "maybe"}});
    EXPECT_EQ(font.list().fixedWidthFont(), DCL_NONE);
    Node noFont("text", {});
    EXPECT_EQ(noFont.list().fixedWidthFont(), 0);
    EXPECT_EQ(noFont.list().childrenAlignment(), DCL_NONE);
}

TEST_F(DclTest, ListAddReplacesAndNumbersRedundantSettings)
{
    Node n("button", {});
    ListOfAttributes& l = n.list();
    // is_enabled = true only repeats the default, so it receives the first hint number, 1. The
    // label is no repetition and keeps 0.
    l.Add(std::make_unique<TileAttributes>("is_enabled", "4", "true"), 0, m_parser.get());
    l.Add(std::make_unique<TileAttributes>("label", "3", "x"), 0, m_parser.get());
    EXPECT_EQ(l.find("is_enabled")->m_hint, 1);
    EXPECT_EQ(l.find("label")->m_hint, 0);
    // With 1 as the second argument an existing setting wins over the new one, so the label stays
    // "x".
    l.Add(std::make_unique<TileAttributes>("label", "3", "y"), 1, nullptr);
    EXPECT_EQ(l.label(), "x");
    EXPECT_EQ(l.records().back().m_name, "label");
    l.Set("label", "1", "z");
    EXPECT_EQ(l.find("label")->m_kind, "3");
    // Has answers with the same two status codes as the table lookups, so -5001 for a missing key
    // would read as true in a condition.
    EXPECT_EQ(l.Has("label"), 5100);
    EXPECT_EQ(l.Has("key"), -5001);
    l.Destroy();
    EXPECT_EQ(l.size(), 0u);
}

}  // namespace
