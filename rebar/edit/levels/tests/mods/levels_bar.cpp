// PvReoBar.orx for the level and unification dialog tests: the two marks it knows and their comparison as
// the test sets them; the segments are reported index by index, the first mark's before the second's, then
// the ends of each mark.
#include <stdexcept>
#include <string>

#include "UnifyFixture.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
UnifyFixture g_fixture;
std::u16string g_names[2], g_steel[2];

int markIndex(const char16_t* mark)
{
    for (int i = 0; i < 2; ++i)
        if (mark && g_names[i] == mark) return i;
    return -1;
}
}  // namespace

EXPORT void LevelsBar_SetUnify(const UnifyFixture* fixture)
{
    g_fixture = *fixture;
    for (int i = 0; i < 2; ++i) {
        g_names[i] = fixture->names[i] ? fixture->names[i] : u"";
        g_steel[i] = fixture->steel[i] ? fixture->steel[i] : u"";
    }
}

EXPORT bool GetUnifiBarData(const char16_t* mark, double* diameter, char16_t* material, double* length)
{
    const int i = markIndex(mark);
    if (i < 0) return false;
    *diameter = g_fixture.diameter[i];
    *length = g_fixture.length[i];
    g_steel[i].copy(material, 49);
    material[std::min<size_t>(g_steel[i].size(), 49)] = 0;
    return true;
}

EXPORT bool GetUnifiData(const char16_t* first, const char16_t* second, UnifyAnchorCallback anchors,
                         UnifySegmentCallback segments)
{
    if (markIndex(first) != 0 || markIndex(second) != 1) return false;
    if (g_fixture.compare == UnifyFixture::Refused) return false;
    if (g_fixture.compare == UnifyFixture::Throws) throw std::runtime_error("the definitions cannot be compared");
    for (int s = 0; s < g_fixture.segmentCount && s < 4; ++s)
        for (int m = 0; m < 2; ++m) {
            UnifySegmentData copy = g_fixture.segments[m][s];
            segments(static_cast<uint64_t>(m) | 0xAB00u, &copy);  // only the low byte names the mark
        }
    for (int m = 0; m < 2; ++m) {
        BarAnchorParams a = g_fixture.ends[m][0], b = g_fixture.ends[m][1];
        anchors(static_cast<uint64_t>(m), &a, &b);
    }
    return true;
}
