/*
 * Checks a doubly linked list whose elements are lists themselves: swapping, removal, access by
 * index and ownership. Items append their name to a shared string when deleted, which makes the
 * deletions and their order visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSeznam.h"

namespace {
// An item that notes its deletion.
struct Item : CSeznam {
    Item(char n, std::string* log) : name(n), deleted(log) {}
    ~Item() override { *deleted += name; }
    char name;
    std::string* deleted;
};

// Walks the list from both ends and expects the same sequence and a matching count, so a broken
// backward link is noticed too. The casts require every element to be an Item.
std::string order(const CSeznam& list)
{
    std::string s;
    for (CSeznam* p = list.getHead(); p; p = CSeznam::getNext(p)) s += static_cast<Item*>(p)->name;
    std::string back;
    for (CSeznam* p = list.getTail(); p; p = CSeznam::getPrev(p)) back.insert(back.begin(), static_cast<Item*>(p)->name);
    EXPECT_EQ(s, back) << "the backward links disagree";
    EXPECT_EQ(static_cast<int>(s.size()), list.getCount());
    return s;
}

struct Fixture {
    // Must stay declared before the list: members are destroyed in reverse order, and the items
    // the list deletes still write here.
    std::string deleted;
    CDoubleDataArray list;
    // Does not own the items; an entry dangles once its item is removed.
    std::vector<CSeznam*> items;
    explicit Fixture(const char* names)
    {
        for (const char* c = names; *c; ++c) {
            items.push_back(new Item(*c, &deleted));
            list.addTail(items.back());
        }
    }
};
}  // namespace

TEST(Seznam, SwapKeepsLinksHeadAndTail)
{
    struct Case {
        int a, b;
        const char* after;
    } cases[] = {{1, 2, "acbd"}, {2, 1, "acbd"}, {0, 3, "dbca"}, {0, 1, "bacd"}, {2, 3, "abdc"}, {1, 1, "abcd"}, {0, 2, "cbad"}};
    for (const Case& c : cases) {
        Fixture f("abcd");
        CSeznam* a = f.items[c.a];
        CSeznam* b = f.items[c.b];
        EXPECT_TRUE(f.list.swap(a, b));
        EXPECT_EQ(order(f.list), c.after) << c.a << " " << c.b;
        // For places 0 and 3, a now points to item d, which stands first.
        EXPECT_EQ(a, f.items[c.b]);  // the pointers follow the places
        EXPECT_EQ(b, f.items[c.a]);
    }
    Fixture f("ab");
    CSeznam* none = nullptr;
    EXPECT_FALSE(f.list.swap(f.items[0], none));
}

TEST(Seznam, RemoveGetAtAndOwnership)
{
    Fixture f("abc");
    EXPECT_FALSE(f.list.addTail(nullptr));
    EXPECT_EQ(f.list.getAt(2), f.items[2]);
    EXPECT_EQ(f.list.getAt(3), nullptr);
    EXPECT_EQ(f.list.getAt(-1), nullptr);
    EXPECT_TRUE(f.list.contains(f.items[1]));
    // Removing also deletes the item.
    EXPECT_TRUE(f.list.remove(f.items[0]));
    EXPECT_EQ(order(f.list), "bc");
    EXPECT_EQ(f.deleted, "a");
    EXPECT_TRUE(f.list.remove(f.items[2]));
    EXPECT_TRUE(f.list.remove(f.items[1]));
    EXPECT_EQ(f.list.getHead(), nullptr);
    EXPECT_EQ(f.list.getTail(), nullptr);
    EXPECT_EQ(f.list.getCount(), 0);

    // Items own items: deleting the list deletes the tree.
    std::string deleted;
    {
        CSeznam root;
        auto* parent = new Item('p', &deleted);
        parent->addTail(new Item('x', &deleted));
        root.addTail(parent);
        root.addTail(new Item('q', &deleted));
    }
    // The body of p's destructor runs before its base deletes the child x; q follows.
    EXPECT_EQ(deleted, "pxq");
}
