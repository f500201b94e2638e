// The configuration model against its file: the keys read and written, the defaults, the failures, the
// custom section and the printer found again by its driver.
#include <cmath>
#include <cstdio>
#include <string>

#include "PIAItem.h"
#include "pc3_fixture.h"

namespace {

// Every key of every node, in the written order; the custom entries out of order and numbered
// arbitrarily, "ism_max", "ole_max" and "preference" missing.
const std::string kFull =
    "meta{\n"
    " user_defined_model_pathname=\"C:\\models\\lj.pc3\n"
    " user_defined_model_basename=\"lj\n"
    " driver_pathname=\"gdiplot7.hdi\n"
    " driver_version=\"not specified\n"
    " driver_tag_line=\"Windows System Driver\n"
    " toolkit_version=1\n"
    " driver_type=1\n"
    " canonical_family_name=\"System\n"
    " show_custom_first=TRUE\n"
    " truetype_as_text=FALSE\n"
    " canonical_model_name=\"System\n"
    " localized_family_name=\"System\n"
    " localized_model_name=\"System\n"
    " file_only=TRUE\n"
    " model_abilities=\"500005500500505555000005550000\n"
    " udm_description=\"a laser printer\n"
    " win_device_name=\"Laser 1\n"
    " win_driver_name=\"LaserDrv\n"
    " short_net_name=\"Laser 1\n"
    " friendly_net_name=\"Laser 1\n"
    " dm_driver_version=1537\n"
    " default_system_cfg=FALSE\n"
    " platform=\"Windows NT\n"
    " locale=\"0x00000409\n"
    " config_description=\"for the site plans\n"
    " config_autospool=TRUE\n"
    "}\n"
    "media{\n"
    " selection_method=1\n"
    " type=\"plain\n"
    " dm_orientation=2\n"
    " actual_printable_bounds_llx=4.23333\n"
    " actual_printable_bounds_lly=6.35\n"
    " actual_printable_bounds_urx=201.507\n"
    " actual_printable_bounds_ury=284.311\n"
    " number_of_copies=3\n"
    " size{\n"
    "  name=\"A4\n"
    "  group=4\n"
    "  landscape_mode=TRUE\n"
    "  longplot_reduction=0.5\n"
    "  dm_scale=90\n"
    "  media_description{\n"
    "   printable_bounds_llx=4.23333\n"
    "   printable_bounds_lly=6.35\n"
    "   printable_bounds_urx=201.507\n"
    "   printable_bounds_ury=284.311\n"
    "   printable_area=54834.2\n"
    "   dimensional=FALSE\n"
    "   media_bounds{\n"
    "    urx=209.973\n"
    "    ury=297.011\n"
    "   }\n"
    "  }\n"
    " }\n"
    " destination{\n"
    "  name=\"Default\n"
    "  collating_type=1\n"
    "  collating_name=\"Regular\n"
    " }\n"
    "}\n"
    "io{\n"
    " type=3\n"
    " pathname=\"C:\\out\n"
    " allsysvalid=TRUE\n"
    " plot_to_file=TRUE\n"
    "}\n"
    "res_color_mem{\n"
    " name=\"256 colours\n"
    " num_colors=16777216\n"
    " color_depth=24\n"
    " num_undithered_colors=16777216\n"
    " color_system=1\n"
    " dm_color=2\n"
    " icm_method=2\n"
    " icm_intent=3\n"
    " hard_soft=1\n"
    " lines_overwrite=TRUE\n"
    " color_mono=FALSE\n"
    " resolution{\n"
    "  name=\"600x600_HIGH\n"
    "  phys_resolution_x=600.0\n"
    "  phys_resolution_y=600.0\n"
    "  addr_resolution_x=600.0\n"
    "  addr_resolution_y=600.0\n"
    "  effective_resolution_x=600.0\n"
    "  effective_resolution_y=600.0\n"
    " }\n"
    "}\n"
    "custom{\n"
    " 7{\n"
    "  name=\"dmSize\n"
    "  value=220\n"
    " }\n"
    " 3{\n"
    "  name=\"RawPrivateDeviceData\n"
    "  value=\\0A0B\\\n"
    " }\n"
    " 9{\n"
    "  name=\"dmFields\n"
    "  value=65793\n"
    " }\n"
    " 1{\n"
    "  name=\"note\n"
    "  value=\"kept\n"
    " }\n"
    " 0{\n"
    "  name=\"flag\n"
    "  value=TRUE\n"
    " }\n"
    "}\n";

// Swaps only the first occurrence of from. When from is missing the expectation fails and the text
// comes back unedited, so a case whose pattern no longer matches kFull is reported instead of
// silently testing the full file.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// A few fields of several nodes are spot-checked after reading, then the whole written text is
// compared with the input. A key that is dropped, moved or formatted differently in either
// direction therefore shows up, even if no field check names it.
TEST_F(Pc3Test, FileReadAndWrittenAgainKeepsItsKeys)
{
    writeContainer("full.pc3", kFull);
    // Starts as the opposite of the expected result, so the check below passes only if a
    // successful read really assigns it.
    bool changed = true;
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::read(path("full.pc3"), changed);
    ASSERT_FALSE(cfg.isNull());
    EXPECT_FALSE(changed);  // no printer of that driver is installed: the name stays
    EXPECT_EQ(cfg->meta.dm_driver_version, 1537);
    ASSERT_TRUE(cfg->meta.default_system_cfg.has_value());
    EXPECT_FALSE(*cfg->meta.default_system_cfg);
    EXPECT_EQ(cfg->media.size.dm_scale, 90);
    ASSERT_TRUE(cfg->media.destination.has_value());
    EXPECT_EQ(cfg->media.destination->collating_name, OdString(u"Regular"));
    // kFull has no ism_max, so this 6 is the default of the node and not a value from the file.
    // The same 6 turns up as a written line in the expected text further down.
    EXPECT_EQ(cfg->res_color_mem.ism_max, 6);
    EXPECT_EQ(cfg->res_color_mem.resolution.phys_resolution_x, 600.0);
    ASSERT_NE(cfg->customData(), nullptr);
    // The entry sits under number 7 in the file but is looked up by its name; the numbers of the
    // custom blocks carry no meaning for the reader.
    int size = 0;
    EXPECT_TRUE(cfg->customData()->getInt(size, u"dmSize"));
    EXPECT_EQ(size, 220);

    ASSERT_TRUE(cfg->write(path("again.pc3")));
    // The three counts whose defaults are not 0 are written; the custom entries are renumbered by kind
    // (numbers, binary, strings, booleans), each kind in name order.
    std::string expected = replaced(kFull, " hard_soft=1\n", " ism_max=6\n ole_max=6\n hard_soft=1\n preference=50\n");
    // Everything before the custom section must come back as it was read, so only that section is
    // spelled out anew. The entries numbered 9, 7, 3, 1 and 0 in kFull become 0 to 4: dmFields
    // goes before dmSize because 'F' sorts before 'S', and the binary, string and boolean entries
    // follow although their old numbers were lower.
    expected = expected.substr(0, expected.find("custom{\n")) +
               "custom{\n"
               " 0{\n  name=\"dmFields\n  value=65793\n }\n"
               " 1{\n  name=\"dmSize\n  value=220\n }\n"
               " 2{\n  name=\"RawPrivateDeviceData\n  value=\\0A0B\\\n }\n"
               " 3{\n  name=\"note\n  value=\"kept\n }\n"
               " 4{\n  name=\"flag\n  value=TRUE\n }\n"
               "}\n";
    EXPECT_EQ(containerText("again.pc3"), expected);
}

TEST_F(Pc3Test, NewConfigurationIsWrittenAsTheGoldenText)
{
    OvPlotCfg3 cfg;
    ASSERT_TRUE(cfg.write(path("new.pc3")));
    const std::string golden = sourceFile("tests/data/new_config.txt");
    // Stops here if the golden file could not be loaded, because the searches for absent names
    // below would all succeed on an empty text.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(containerText("new.pc3"), golden);
    // Each name is searched both as a key, with a blank before it and "=" after it, and as a
    // block, with "{" after it. The bare word would not do: "custom" also occurs inside
    // show_custom_first.
    for (const char* absent : {"win_device_name", "win_driver_name", "dm_driver_version", "default_system_cfg",
                               "platform", "locale", "destination", "longplot_reduction", "dm_scale", "icm_method",
                               "icm_intent", "hard_soft", "lines_overwrite", "color_mono", "custom"})
    {
        EXPECT_EQ(golden.find(" " + std::string(absent) + "="), std::string::npos) << absent;
        EXPECT_EQ(golden.find(std::string(absent) + "{"), std::string::npos) << absent;
    }

    // The container checked by a reader of its own: head, lengths, checksum and the inflated text.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The script gets the written container and the golden text as its two arguments, and only its
    // exit status is looked at. The skip stands this late because GTEST_SKIP leaves the test at
    // once; the comparisons above have already run on a machine without python3.
    std::string cmd = "python3 " + std::string(ORVA_SOURCE_DIR) + "/platform/plot/pc3/tests/check_container.py " +
                      (dir / "new.pc3").string() + " " + ORVA_SOURCE_DIR + "/platform/plot/pc3/tests/data/new_config.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// Works in two passes over edited copies of kFull. The table settles only whether the read yields
// a configuration at all; the part after the loop looks at what the fields hold when a key or
// block was left out.
TEST_F(Pc3Test, RequiredAndOptionalKeys)
{
    // One edit of kFull: from is replaced by to, and an empty to deletes the text. The field reads
    // is true when the edited file must still give a configuration.
    struct Case {
        const char* what;
        std::string from, to;
        bool reads;
    };
    // Blocks are renamed, not deleted, so that their braces stay balanced: "metadata{" fails for
    // want of a meta block and not because the text is broken. The two resolution rows are a
    // deliberate pair to keep apart: addr_resolution_x is required, while phys_resolution_x may be
    // missing.
    const Case cases[] = {
        {"io without plot_to_file", " plot_to_file=TRUE\n", "", false},
        {"resolution without addr_resolution_x", "  addr_resolution_x=600.0\n", "", false},
        {"resolution without phys_resolution_x", "  phys_resolution_x=600.0\n", "", true},
        {"toolkit_version as a string", " toolkit_version=1\n", " toolkit_version=\"1\n", false},
        {"number_of_copies not a number", " number_of_copies=3\n", " number_of_copies=many\n", false},
        {"bound not a number", "    urx=209.973\n", "    urx=wide\n", false},
        {"no meta block", "meta{\n", "metadata{\n", false},
        {"no media_bounds block", "   media_bounds{\n", "   bounds{\n", false},
        {"meta without its optional keys", " win_device_name=\"Laser 1\n win_driver_name=\"LaserDrv\n", "", true},
        {"destination malformed", "  collating_type=1\n", "", true},
        {"custom entry of three items", "  value=220\n", "  value=220\n  more=1\n", true},
        {"custom entry whose value is a block", "  value=220\n", "  value{\n  }\n", true},
        {"custom name label in capitals", "  name=\"dmSize\n", "  NAME=\"dmSize\n", true},
        {"custom name label as the second item", "  name=\"note\n  value=\"kept\n", "  value=\"kept\n  name=\"note\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeContainer("case.pc3", replaced(kFull, c.from, c.to));
        bool changed = false;
        OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::read(path("case.pc3"), changed);
        EXPECT_EQ(!cfg.isNull(), c.reads);
    }

    // Repeats the edit and read of the loop but hands back the configuration, so that single
    // values can be examined. The changed result is dropped, as it plays no part here.
    auto readCase = [&](const std::string& from, const std::string& to) {
        writeContainer("case.pc3", replaced(kFull, from, to));
        bool changed = false;
        return OvPlotCfg3::read(path("case.pc3"), changed);
    };
    auto cfg = readCase("  phys_resolution_x=600.0\n", "");
    // The missing key falls back to 1.0 on its own; its neighbour phys_resolution_y is still taken
    // from the file as 600.
    EXPECT_EQ(cfg->res_color_mem.resolution.phys_resolution_x, 1.0);
    EXPECT_EQ(cfg->res_color_mem.resolution.phys_resolution_y, 600.0);
    cfg = readCase(" win_device_name=\"Laser 1\n win_driver_name=\"LaserDrv\n", "");
    EXPECT_TRUE(cfg->meta.win_device_name.isEmpty());
    EXPECT_TRUE(cfg->meta.win_driver_name.isEmpty());
    cfg = readCase("  collating_type=1\n", "");
    // The destination is taken whole or not at all. Its name and collating_name are still in the
    // file, but without collating_type the optional stays empty, and the rest of the configuration
    // is read all the same.
    EXPECT_FALSE(cfg->media.destination.has_value());
    cfg = readCase("  value=220\n", "  value=220\n  more=1\n");
    EXPECT_EQ(cfg->customData(), nullptr);  // one bad entry drops the whole section
    cfg = readCase("  name=\"dmSize\n", "  NAME=\"dmSize\n");
    ASSERT_NE(cfg->customData(), nullptr);
    // The label "NAME" is accepted in capitals, while the entry's own name keeps its spelling as
    // the key of the map.
    EXPECT_EQ(cfg->customData()->numbers.count(u"dmSize"), 1u);
    cfg = readCase(" default_system_cfg=FALSE\n", "");
    // A missing key must stay distinct from a stored FALSE. The first test reads FALSE and gets an
    // optional that holds false; here the optional holds nothing.
    EXPECT_FALSE(cfg->meta.default_system_cfg.has_value());

    bool changed = true;
    EXPECT_TRUE(OvPlotCfg3::read(path("missing.pc3"), changed).isNull());
    EXPECT_TRUE(changed);  // untouched by a failed read
    writeBytes(dir / "garbage.pc3", "not a container at all");
    EXPECT_TRUE(OvPlotCfg3::read(path("garbage.pc3"), changed).isNull());
}

// The first half covers the two size keys that are written only for some values, the second the
// precision of decimals in the file and after reading them back.
TEST_F(Pc3Test, ConditionalKeysAndDecimals)
{
    struct Case {
        double longplot;
        int scale;
        const char* longplotLine;  // null: not written
        const char* scaleLine;
    };
    // The first row holds the values at which both keys are left out. The neighbours -0.999 and
    // 101 and the zeros must be written, so a condition such as "negative" or "not 0" in the
    // writer would fail one of these rows.
    const Case cases[] = {
        {-1.0, 100, nullptr, nullptr},
        {-0.999, 101, "  longplot_reduction=-0.999\n", "  dm_scale=101\n"},
        {0.0, 0, "  longplot_reduction=0\n", "  dm_scale=0\n"},
    };
    for (const Case& c : cases) {
        OvPlotCfg3 cfg;
        cfg.media.size.longplot_reduction = c.longplot;
        cfg.media.size.dm_scale = c.scale;
        ASSERT_TRUE(cfg.write(path("cond.pc3")));
        std::string text = containerText("cond.pc3");
        // The bare key is searched first, so that it is noticed with any value when it should be
        // absent. The full line is checked only when one is expected, and its two leading blanks
        // also pin the depth of the node.
        EXPECT_EQ(text.find("longplot_reduction") != std::string::npos, c.longplotLine != nullptr) << c.longplot;
        if (c.longplotLine) {
            EXPECT_NE(text.find(c.longplotLine), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("dm_scale") != std::string::npos, c.scaleLine != nullptr) << c.scale;
        if (c.scaleLine) {
            EXPECT_NE(text.find(c.scaleLine), std::string::npos);
        }
    }

    // Decimals keep six significant digits in the file and come back in single precision; the
    // resolutions keep one digit after the point.
    OvPlotCfg3 cfg;
    // Six significant digits turn 210.000001 into "210", so the last digits are lost in the file
    // already. 209.9 fits and is written unchanged.
    cfg.media.size.media_description.media_bounds.urx = 210.000001;
    cfg.media.size.media_description.media_bounds.ury = 209.9;
    cfg.media.size.media_description.printable_area = 1.0 / 3.0;
    cfg.res_color_mem.resolution.addr_resolution_x = 600;
    ASSERT_TRUE(cfg.write(path("dec.pc3")));
    std::string text = containerText("dec.pc3");
    EXPECT_NE(text.find("    urx=210\n"), std::string::npos);
    EXPECT_NE(text.find("    ury=209.9\n"), std::string::npos);
    EXPECT_NE(text.find("   printable_area=0.333333\n"), std::string::npos);
    EXPECT_NE(text.find("  addr_resolution_x=600.0\n"), std::string::npos);
    bool changed = false;
    auto back = OvPlotCfg3::read(path("dec.pc3"), changed);
    ASSERT_FALSE(back.isNull());
    // Compared through float because a plain double 209.9 would not equal the value read back. For
    // urx the cast also absorbs the lost digits: floats near 210 lie about 0.000015 apart, so
    // 210.000001f is exactly 210, the number the file holds.
    EXPECT_EQ(back->media.size.media_description.media_bounds.urx, double(210.000001f));
    EXPECT_EQ(back->media.size.media_description.media_bounds.ury, double(209.9f));
}

// A name is unique only within one map, so "x" may stand in all four at once. The entries must
// survive writing and reading without one kind replacing another.
TEST_F(Pc3Test, CustomEntriesOfOneNameInEveryMap)
{
    OvPlotCfg3 cfg;
    auto custom = std::make_unique<OvCustomNode>();
    custom->numbers[u"x"] = u"-5";
    custom->binary[u"x"] = u"FF";
    custom->strings[u"x"] = u"text";
    custom->booleans[u"x"] = false;
    custom->numbers[u"B"] = u"1";  // capitals sort first
    // The configuration takes over the section through the moved pointer; custom must not be used
    // after this line.
    cfg.setCustomData(std::move(custom));
    ASSERT_TRUE(cfg.write(path("custom.pc3")));
    // Only the tail from the custom section on is compared. The four kinds are spelled
    // differently: a bare number, digits between backslashes, text after an opening quote, and
    // TRUE or FALSE. The read below must put each entry back into the map it came from.
    EXPECT_EQ(containerText("custom.pc3").substr(containerText("custom.pc3").find("custom{")),
              "custom{\n"
              " 0{\n  name=\"B\n  value=1\n }\n"
              " 1{\n  name=\"x\n  value=-5\n }\n"
              " 2{\n  name=\"x\n  value=\\FF\\\n }\n"
              " 3{\n  name=\"x\n  value=\"text\n }\n"
              " 4{\n  name=\"x\n  value=FALSE\n }\n"
              "}\n");
    bool changed = false;
    auto back = OvPlotCfg3::read(path("custom.pc3"), changed);
    ASSERT_FALSE(back.isNull());
    ASSERT_NE(back->customData(), nullptr);
    // The numbers map holds "B" and "x"; the other three kinds of "x" are not counted in it.
    EXPECT_EQ(back->customData()->numbers.size(), 2u);
    EXPECT_EQ(back->customData()->binary.at(u"x"), OdString(u"FF"));
    EXPECT_EQ(back->customData()->strings.at(u"x"), OdString(u"text"));
    EXPECT_FALSE(back->customData()->booleans.at(u"x"));

    // A copy owns its own custom section and destination.
    OvPlotCfg3 copy(*back);
    // Setting 7 in the copy must leave -5 in the source. A copy that shared the section would
    // change both.
    copy.customData()->numbers[u"x"] = u"7";
    copy.media.destination = OvDestinationNode();
    EXPECT_EQ(back->customData()->numbers.at(u"x"), OdString(u"-5"));
    EXPECT_FALSE(back->media.destination.has_value());
    // Assignment is tested apart from copy construction, since each could go wrong by itself.
    // Clearing the numbers of assigned must leave both entries of copy in place.
    OvPlotCfg3 assigned;
    assigned = copy;
    assigned.customData()->numbers.clear();
    EXPECT_EQ(copy.customData()->numbers.size(), 2u);
}

TEST_F(Pc3Test, CustomNumbersAndPrivateData)
{
    OvCustomNode custom;
    int v = 42;
    EXPECT_FALSE(custom.getInt(v, u"dmSize"));
    // The last argument decides what happens when the entry does not exist: with false the call
    // refuses and returns false, with true it creates the entry. setPrivateData below follows the
    // same rule, and there false is enough to turn "0A" into "0B" once the entry exists.
    EXPECT_FALSE(custom.setInt(220, u"dmSize", false));
    EXPECT_TRUE(custom.setInt(-220, u"dmSize", true));
    EXPECT_EQ(custom.numbers.at(u"dmSize"), OdString(u"-220"));
    EXPECT_TRUE(custom.getInt(v, u"dmSize"));
    EXPECT_EQ(v, -220);
    custom.numbers[u"odd"] = u"abc";
    // Set back to 42 to show that text which does not parse leaves the variable alone. The true
    // returned by getInt tells only that the entry exists, so a caller has to give the variable a
    // sensible value beforehand.
    v = 42;
    EXPECT_TRUE(custom.getInt(v, u"odd"));  // the entry exists; its text does not parse
    EXPECT_EQ(v, 42);

    OdString data;
    EXPECT_FALSE(custom.getPrivateData(data));
    EXPECT_FALSE(custom.setPrivateData(u"00", false));
    EXPECT_TRUE(custom.setPrivateData(u"0A", true));
    EXPECT_TRUE(custom.setPrivateData(u"0B", false));
    EXPECT_TRUE(custom.getPrivateData(data));
    EXPECT_EQ(data, OdString(u"0B"));

    // Both cases of the letters count, and any other character tried gives 0. The result alone
    // therefore cannot tell u'0' from a character that is no hex digit.
    const std::pair<char16_t, int> digits[] = {{u'0', 0}, {u'9', 9}, {u'A', 10}, {u'F', 15}, {u'a', 10},
                                               {u'f', 15}, {u'G', 0}, {u'g', 0}, {u' ', 0}, {u'-', 0}};
    for (auto [c, value] : digits) EXPECT_EQ(OvCustomNode::hexDigitValue(c), value) << char(c);
}

TEST_F(Pc3Test, PrinterIsFoundAgainByItsDriver)
{
    // The device field is the name expected in the configuration after reading, and changed tells
    // whether the read had to replace the stored "Laser 1".
    struct Case {
        const char* what;
        std::vector<winspool::Printer> printers;
        const char* device;  // after reading
        bool changed;
    };
    // Driver names match regardless of case. The stored name wins if its printer has the right
    // driver, even when a network printer is listed earlier; next comes a local printer of that
    // driver, then a network one. The name alone is not enough: a "Laser 1" driven by InkDrv is
    // passed over for "Second". Without a match the stored name stays.
    const Case cases[] = {
        {"own printer installed", {printer("Net", "LaserDrv", true), printer("Laser 1", "laserdrv"), printer("Other", "LaserDrv")},
         "Laser 1", false},
        {"a local printer before a network one", {printer("Net", "LaserDrv", true), printer("Local", "LASERDRV")}, "Local", true},
        {"a network printer when no local one", {printer("Net", "laserDRV", true), printer("Local", "InkDrv")}, "Net", true},
        {"own name with another driver", {printer("Laser 1", "InkDrv"), printer("Second", "LaserDrv")}, "Second", true},
        {"no printer of the driver", {printer("Local", "InkDrv")}, "Laser 1", false},
        {"no printers", {}, "Laser 1", false},
    };
    writeContainer("full.pc3", kFull);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        winspool::setPrinters(c.printers);
        // Preset to the opposite of the expected value, so that each row proves the read assigns
        // the flag whether or not the printer was replaced.
        bool changed = !c.changed;
        auto cfg = OvPlotCfg3::read(path("full.pc3"), changed);
        ASSERT_FALSE(cfg.isNull());
        EXPECT_EQ(cfg->meta.win_device_name, OdString(win::utf8ToUtf16(c.device)));
        EXPECT_EQ(changed, c.changed);
    }
}

// A configuration reached through a symbolic link is written into the link's target, which keeps its mode;
// the link stays a link.
TEST_F(Pc3Test, WritingThroughALinkReplacesItsTargetAndKeepsItsMode)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "shared");
    OvPlotCfg3 first;
    ASSERT_TRUE(first.write(path("shared/Laser.pc3")));
    // Mode 0640 is set by hand so that it can be told from that of a new file, which under the
    // common umask 022 would be 0644.
    fs::permissions(dir / "shared/Laser.pc3", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(dir / "shared/Laser.pc3", dir / "Laser.pc3");

    OvPlotCfg3 changed;
    changed.meta.config_description = u"Changed";
    ASSERT_TRUE(changed.write(path("Laser.pc3")));
    // symlink_status examines the link itself, whereas status in the next check follows it to the
    // target. Using status here would report a regular file even for an intact link.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "Laser.pc3")));
    EXPECT_EQ(fs::status(dir / "shared/Laser.pc3").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    bool renamed = false;
    // Read by the path of the target, not through the link: had the write replaced the link with a
    // file of its own, the target would still lack the new description.
    OdSharedPtr<OvPlotCfg3> back = OvPlotCfg3::read(path("shared/Laser.pc3"), renamed);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->meta.config_description, OdString(u"Changed"));
}
