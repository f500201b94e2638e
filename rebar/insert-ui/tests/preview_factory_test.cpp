// newGLObj1 on two preview buttons of the scene tests' dialog with a cut list: the groups and names of
// the start calls, the heavy lines of named cuts, one entity per scene, and the calls it drops.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "GLLines.h"
#include "GLScene.h"
#include "GlObjectFactory.h"
#include "InsertExports.h"
#include "preview_dialog.h"

namespace {

const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0};

// What a scene got, read while the scene lives: the group number (-100 for no group marker), the line
// width and the entity's address.
struct Added {
    int32_t name;
    float width;
    const void* address;
};

int32_t nameOf(GLEntity* entity)
{
    GLName* name = GLName::cast(entity);
    return name ? name->getNumber() : -100;
}

struct Fill {
    std::vector<Added> first, second;
    std::vector<std::pair<std::u16string, int32_t>> cuts;
    int32_t groupAfter = 0;
};

Added added(GLEntity* entity) { return {nameOf(entity), entity->getLineWidth(), entity}; }

// Runs the calls with the first view registered in `firstSlot` (its cut list beside it) and, when
// given, the second view in `secondSlot`.
Fill fill(PreviewSlot firstSlot, std::optional<PreviewSlot> secondSlot, const std::function<void()>& calls)
{
    COpenGLBtn firstView(false, false), secondView(false, false);
    preview::PreviewDialog dialog(firstView);
    Fill result;
    dialog.init = [&](preview::PreviewDialog& d) {
        secondView.SubclassDlgItem(IDOK, &d);
        CComboBox cuts;
        cuts.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, d.m_hWnd,
                                    nullptr, nullptr, nullptr));
        const uint32_t firstBefore = firstView.getScene()->getEntityCount();
        const uint32_t secondBefore = secondView.getScene()->getEntityCount();
        PreviewGroupNumber() = 0;
        RegisterPreview(firstSlot, &firstView, &cuts);
        if (secondSlot) RegisterPreview(*secondSlot, &secondView, &cuts);
        calls();
        RegisterPreview(firstSlot, nullptr, nullptr);
        if (secondSlot) RegisterPreview(*secondSlot, nullptr, nullptr);
        for (uint32_t i = firstBefore; i < firstView.getScene()->getEntityCount(); ++i)
            result.first.push_back(added(firstView.getScene()->getEntity(i)));
        for (uint32_t i = secondBefore; i < secondView.getScene()->getEntityCount(); ++i)
            result.second.push_back(added(secondView.getScene()->getEntity(i)));
        for (int i = 0; i < cuts.GetCount(); ++i) {
            CString text;
            cuts.GetLBText(i, text);
            result.cuts.emplace_back(text.GetString(), int32_t(cuts.GetItemData(i)));
        }
        result.groupAfter = PreviewGroupNumber();
        ::DestroyWindow(cuts.Detach());
    };
    preview::run(dialog, u"cancel");
    return result;
}

TEST(PreviewFactory, NamedCutOnTheLayingPage)
{
    const Fill f = fill(PreviewSlot::LayingPage, std::nullopt, [] {
        newGLObj1(-1, u"A-A", 6, 0);
        newGLObj1(1, p0, p1, 2);
        newGLObj1(-1, u"B-B", 6, 0);
    });
    ASSERT_EQ(f.first.size(), 3u);
    EXPECT_EQ(f.first[0].name, 0);
    EXPECT_EQ(f.first[1].width, 3.0f);
    EXPECT_EQ(f.first[2].name, 1);
    ASSERT_EQ(f.cuts.size(), 2u);
    EXPECT_EQ(f.cuts[0], std::make_pair(std::u16string(u"A-A"), 0));
    EXPECT_EQ(f.cuts[1], std::make_pair(std::u16string(u"B-B"), 1));
    EXPECT_EQ(f.groupAfter, 2);
}

TEST(PreviewFactory, StartCalls)
{
    const struct {
        const char* name;
        PreviewSlot slot;
        const char16_t* cut;
        int32_t kind;
        int32_t group;
        size_t listed;
        int32_t groupAfter;
    } cases[] = {
        {"element", PreviewSlot::LayingPage, u"E", 3, -1, 0, 0},
        {"perpendicular cut", PreviewSlot::IndirectRow, u"C", 1, -1, 0, 0},
        {"further object", PreviewSlot::LayingPage, nullptr, 2, -1, 0, 0},
        {"unnamed parallel cut", PreviewSlot::LayingPage, nullptr, 6, 0, 0, 1},
        {"named cut in the indirect row dialog", PreviewSlot::IndirectRow, u"C", 6, 0, 1, 1},
        {"named cut in the change length dialog", PreviewSlot::ChangeLength, u"C", 6, -1, 0, 0},
        {"unnamed cut in the change length dialog", PreviewSlot::ChangeLength, nullptr, 6, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const Fill f = fill(c.slot, std::nullopt, [&] {
            newGLObj1(-1, c.cut, c.kind, 0);
            newGLObj1(1, p0, p1, 2);
        });
        ASSERT_EQ(f.first.size(), 2u) << c.name;
        EXPECT_EQ(f.first[0].name, c.group) << c.name;
        EXPECT_EQ(f.first[1].width, c.kind == 6 && c.slot != PreviewSlot::ChangeLength ? 3.0f : 1.0f)
            << c.name;
        EXPECT_EQ(f.cuts.size(), c.listed) << c.name;
        EXPECT_EQ(f.groupAfter, c.groupAfter) << c.name;
        EXPECT_EQ(PreviewObjectKind(), c.kind) << c.name;
    }
}

// Each registered preview gets an entity of its own; nothing registered keeps nothing and still counts.
TEST(PreviewFactory, OneEntityPerScene)
{
    const Fill both = fill(PreviewSlot::LayingPage, PreviewSlot::IndirectRow, [] {
        newGLObj1(-1, u"A-A", 6, 0);
        newGLObj1(2, p0, p1, p2, 1, 7);
    });
    ASSERT_EQ(both.first.size(), 2u);
    ASSERT_EQ(both.second.size(), 2u);
    EXPECT_NE(both.first[0].address, both.second[0].address);
    EXPECT_NE(both.first[1].address, both.second[1].address);
    EXPECT_EQ(both.second[0].name, 0);
    EXPECT_EQ(both.cuts.size(), 2u);  // one list for both here: each dialog lists the cut
    EXPECT_EQ(both.groupAfter, 1);

    PreviewGroupNumber() = 0;
    newGLObj1(-1, u"A-A", 6, 0);
    newGLObj1(1, p0, p1, 2);
    EXPECT_EQ(PreviewGroupNumber(), 1);
}

TEST(PreviewFactory, DroppedCalls)
{
    const double axes[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    const Fill f = fill(PreviewSlot::LayingPage, std::nullopt, [&] {
        newGLObj1(7, p0, p1, 2);
        newGLObj1(0);
        newGLObj1(1, p0, nullptr, 2);
        newGLObj1(4, -4, nullptr, 4, p0, nullptr, 1);
        newGLObj1(6, 2, 2, nullptr, nullptr, 1);
        newGLObj1(-2, axes[0], nullptr, axes[2]);
        newGLObj1(-2, axes[0], axes[1], axes[2]);
    });
    EXPECT_TRUE(f.first.empty());
    // Axes with nothing registered change nothing.
    newGLObj1(-2, axes[0], axes[1], axes[2]);
}

}  // namespace
