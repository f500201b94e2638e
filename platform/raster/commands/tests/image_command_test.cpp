// -IMAGE over the fixture's drawing: "Site" with two images (C:\plans\site.png), "Detail" with one.
#include <gtest/gtest.h>

#include "ImageCommand.h"
#include "RasterApplicationFixture.h"
#include "image_writers.h"

namespace {

const std::string kRule = "\n------------------    ---------------------------";
const std::string kHeading = "\n       Image Name      Path" + kRule;
const std::string kSite = "\n              Site      C:\\plans\\site.png";
const std::string kDetail = "\n            Detail      C:\\plans\\detail.png";

class ImageManagement : public RasterApplication {
protected:
    // The output of one script, from its command line on.
    std::string outputOf(const std::u16string& script, int failures = 0)
    {
        ovhost::clearOutput();
        EXPECT_EQ(run(script), failures) << utf8(script);
        return utf8(ovhost::output());
    }
    static size_t count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    std::string path(int image) const
    {
        char16_t buffer[260] = {};
        GetImageFilePath(images_[size_t(image)].data(), buffer, 260);
        return utf8(buffer);
    }
    bool exists(int image) const { return sds_isvalid(images_[size_t(image)].data()) != 0; }
};

TEST_F(ImageManagement, TheListingShowsEachMatchingInstanceOnce)
{
    // Dictionary order: its names sorted.
    const std::string all = kHeading + kDetail + kSite + kSite + "\nTotal image instances: 3\n";
    struct Case {
        const char* what;
        std::u16string script;
        std::string listing;
    } cases[] = {
        {"L and *", u"(c:-image \"L\" \"*\")\n", all},
        {"L after an underscore", u"(c:-image \"_L\" \"*\")\n", all},
        {"? in lower-case company", u"(c:-image \"?\" \"*\")\n", all},
        {"* then another name: cut to *", u"(c:-image \"l\" \"*,Detail\")\n", all},
        {"two names matching the same instances", u"(c:-image \"L\" \"S*,site,si?e\")\n",
         kHeading + kSite + kSite + "\nTotal image instances: 2\n"},
        {"names in their order", u"(c:-image \"L\" \"detail,site\")\n",
         kHeading + kDetail + kSite + kSite + "\nTotal image instances: 3\n"},
        {"no match", u"(c:-image \"L\" \"plan\")\n",
         kHeading + "\nNo matching image names found.\nTotal image instances: 0\n"},
        {"interactive, *", u"(c:-image)\nL\n*\n", all},
        {"interactive, Enter lists all", u"(c:-image)\n?\n\n", all},
    };
    for (const Case& c : cases) {
        const std::string out = outputOf(c.script);
        const size_t at = out.find("\n       Image Name");
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << out;
        EXPECT_EQ(out.substr(at, c.listing.size()), c.listing) << c.what << "\n" << out;
        EXPECT_EQ(count(out, "Image Name"), 1u) << c.what;
    }
}

TEST_F(ImageManagement, ArgumentsThatAreMissingOrUnknown)
{
    // "L" without names does nothing and fails; so does an option that is not a string.
    sds_resbuf* only = sds_buildlist(RTSTR, u"L", 0);
    ovhost::clearOutput();
    EXPECT_EQ(ImageCommandArgs(only), -5001);
    EXPECT_EQ(utf8(ovhost::output()).find("Image Name"), std::string::npos);
    sds_relrb(only);
    sds_resbuf* number = sds_buildlist(RTSHORT, 3, RTSTR, u"*", 0);
    EXPECT_EQ(ImageCommandArgs(number), -5001);
    sds_relrb(number);
    // An option outside the table: text 40, the call itself still answers normally.
    EXPECT_NE(outputOf(u"(c:-image \"X\" \"*\")\n").find("Command not found."), std::string::npos);
    EXPECT_TRUE(exists(0) && exists(1) && exists(2));
    // The options by their character.
    struct Option {
        const char16_t* answer;
        char16_t option;
    } options[] = {{u"list", u'L'}, {u"_detach", u'D'}, {u"?", u'L'}, {u"_?", u'L'}, {u"", 0}, {u"_", 0}, {u"path", u'P'}};
    for (const Option& o : options) EXPECT_EQ(ImageOption(o.answer), o.option) << utf8(o.answer);
}

TEST_F(ImageManagement, DetachErasesTheInstancesAndKeepsTheDefinitions)
{
    EXPECT_NE(outputOf(u"(c:-image \"D\" \"nothing\")\n").find("No matching image names found."), std::string::npos);
    EXPECT_TRUE(exists(0) && exists(1) && exists(2));
    outputOf(u"(c:-image \"D\" \"site\")\n");
    EXPECT_FALSE(exists(0));
    EXPECT_FALSE(exists(1));
    EXPECT_TRUE(exists(2));
    sds_name dictionary = {0, 0};
    ASSERT_EQ(sds_namedobjdict(dictionary), RTNORM);
    char16_t file[260] = {};
    EXPECT_TRUE(FindImageByName(dictionary, u"Site", file));
    EXPECT_EQ(utf8(file), "C:\\plans\\site.png");
    // Interactive, with an empty answer: nothing happens.
    outputOf(u"(c:-image)\nDetach\n\n");
    EXPECT_TRUE(exists(2));
    outputOf(u"(c:-image)\nDetach\n*\n");
    EXPECT_FALSE(exists(2));
    // Now the drawing has no images: text 39 for every option but attach.
    for (const char16_t* script : {u"(c:-image \"L\" \"*\")\n", u"(c:-image \"U\" \"*\")\n", u"(c:-image)\nL\n"})
        EXPECT_NE(outputOf(script).find("No images in current drawing."), std::string::npos) << utf8(script);
}

TEST_F(ImageManagement, UnloadAndReloadSwitchTheShownFlag)
{
    const int others = flags(2) & ~1;
    std::string out = outputOf(u"(c:-image \"U\" \"detail\")\n");
    EXPECT_FALSE(flags(2) & 1);
    EXPECT_EQ(flags(2) & ~1, others);
    EXPECT_TRUE(flags(0) & 1);
    EXPECT_EQ(out.find("Reloading"), std::string::npos);
    // Unloading an unloaded image leaves it as it is.
    outputOf(u"(c:-image \"U\" \"detail\")\n");
    EXPECT_FALSE(flags(2) & 1);
    // Reload: the message once for all matches, every match shown again.
    outputOf(u"(c:-image \"U\" \"*\")\n");
    EXPECT_FALSE(flags(0) & 1);
    out = outputOf(u"(c:-image)\nReload\nsite,detail\n");
    EXPECT_EQ(count(out, "\n  Reloading..."), 1u) << out;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(flags(i) & 1) << i;
    EXPECT_EQ(flags(2) & ~1, others);
    EXPECT_NE(outputOf(u"(c:-image \"R\" \"none\")\n").find("No matching image names found."), std::string::npos);
}

TEST_F(ImageManagement, PathChangeAsksEveryInstanceAndStopsWhenCancelled)
{
    const std::string plan = (dir_ / "plan.png").string();
    ASSERT_TRUE(testimg::writePng(plan, testimg::pattern(30, 10, 30 * 3), testimg::PngOptions()));
    // Cancelled at the first of the two instances: nothing more is asked, nothing is written.
    std::string out = outputOf(u"(c:-image \"P\" \"site\")\n\x1b\n");
    EXPECT_EQ(count(out, "Enter New path"), 1u) << out;
    EXPECT_NE(out.find("\nImage name: Site\nOld path: C:\\plans\\site.png"), std::string::npos) << out;
    EXPECT_EQ(path(0), "C:\\plans\\site.png");
    // An empty answer keeps the path.
    out = outputOf(u"(c:-image \"P\" \"detail\")\n\n");
    EXPECT_NE(out.find("Path unchanged."), std::string::npos) << out;
    EXPECT_EQ(path(2), "C:\\plans\\detail.png");
    // A new file: the definition's path and the image's size in pixels follow it.
    out = outputOf(u"(c:-image)\nPath\ndetail\n" + win::utf8ToUtf16(plan) + u"\n");
    EXPECT_EQ(path(2), plan) << out;
    EXPECT_EQ(items(2, 13), (std::vector<std::vector<double>>{{30, 10}}));
    EXPECT_EQ(path(0), "C:\\plans\\site.png");
}

}  // namespace
