// The image manager over the fixture's drawing ("Site" with two instances of brightness 40 and 60,
// "Detail" with one of 400 x 300 pixels), driven by the scripted user, and its tree of item objects.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <map>

#include "CResBuf.h"
#include "ImageObjects.h"
#include "OrvaCommon.h"
#include "RasterApplication.h"
#include "RasterApplicationFixture.h"
#include "RasterDialog.h"
#include "RasterEngineBinding.h"
#include "image_writers.h"
#include "ui/commdlg.h"
#include "ui/script.h"
#include "ui/tooltips.h"
#include "ui/transcript.h"
#include "win/msgbox.h"
#include "win/shell.h"

namespace {

// Control ids that look() reads into texts and enabled. Both are maps read with operator[], so an
// id left out here would give "" or false without the control having been looked at, and an
// EXPECT_FALSE on it would prove nothing. Add an id here before a test asks for it.
const int kWatched[] = {3, 4, 5, 6, 7, 8, 10, 1005, 1008, 1010, 1012, 1013, 1016, 1020, 1023, 1056, 1058, 2002,
                        2005, 2006, 2009, 2010};

// The manager that notes, as it is closed, what the user sees.
class ProbedManager : public CRasterDlg {
public:
    // The window is read before the base class handles OK, while its controls still hold what the
    // user left in them.
    void OnOK() override
    {
        look();
        // (0, 0) means "do not move". The move stands before the base handler, so the place that
        // handler leaves in WNDPTIMAGEDIA is the new one. It also stands after look(), so position
        // still holds the place where the dialog opened.
        if (moveTo.x || moveTo.y) ::SetWindowPos(m_hWnd, nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CRasterDlg::OnOK();
    }
    // Cancel records the same state as OK but ignores moveTo, so a test that wants the window
    // moved has to end its script with ok.
    void OnCancel() override
    {
        look();
        CRasterDlg::OnCancel();
    }
    // Copies the state of the live window into the members below. The tests read them after
    // DoModal() has returned, when the controls can no longer be asked.
    void look()
    {
        for (int id : kWatched) {
            // Zeroed for each control, so an id without a text leaves "" and not the text of the
            // one before. Texts longer than 599 characters are cut.
            char16_t text[600] = {};
            ::GetDlgItemTextW(m_hWnd, id, text, 600);
            texts[id] = utf8(text);
            enabled[id] = ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE;
        }
        checks[2009] = int(IsDlgButtonChecked(2009));
        checks[2010] = int(IsDlgButtonChecked(2010));
        // Control 1046 is judged by its visibility and not by its enabled state, which is why it
        // is not among the watched ids.
        missingShown = ::IsWindowVisible(::GetDlgItem(m_hWnd, 1046)) != FALSE;
        RECT r{};
        ::GetWindowRect(m_hWnd, &r);
        position = POINT{r.left, r.top};
        // The tips have a list of their own: 1022, 1026 and 9 are asked for their tip but are not
        // in kWatched, so texts and enabled say nothing about them.
        for (int id : {4, 1016, 1022, 1026, 2002, 9}) tips[id] = utf8(ui::controlToolTip(m_hWnd, ::GetDlgItem(m_hWnd, id)));
        // The label is taken from the item object behind the tree's selection. Where there is no
        // such object, selectedLabel stays empty.
        if (CRItemBase* selected = item(m_tree.control().GetSelectedItem())) selectedLabel = utf8(selected->getText());
    }
    // Filled by look() and keyed by control id, the strings in UTF-8 so that they compare with
    // plain literals and with fs::path::string().
    std::map<int, std::string> texts, tips;
    std::map<int, bool> enabled;
    std::map<int, int> checks;
    bool missingShown = false;
    // position is a result, in screen coordinates; moveTo is an input that a test sets before it
    // runs the manager.
    POINT position{0, 0}, moveTo{0, 0};
    std::string selectedLabel;
};

// Fixture for the manager run as a modal dialog: it gives the drawing's images real files and
// known display values, and empties the process-wide script, transcript and message box queues
// around each test.
class ImageManager : public RasterApplication {
protected:
    // The drawing is left with values the tests count on: brightness 40 and 60 on Site, contrast
    // 50 and fade 0 on both, and four decimals for lengths and angles.
    void SetUp() override
    {
        RasterApplication::SetUp();
        // A skip in the base class returns from its SetUp() alone, so it has to be asked for here
        // before the drawing is used.
        if (IsSkipped()) return;
        ASSERT_TRUE(LoadRasterResources());
        // The manager is made, as the command makes it, with the raster library as the resource source.
        previous_ = AfxGetResourceHandle();
        // The resource handle is global to the process. The old one is kept in previous_ and put
        // back in TearDown().
        AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
        ASSERT_EQ(BindRasterEngine(), 5100);
        // "photo.png" and "b/photo.png" share their base name on purpose: the detach test attaches
        // both and tells their dictionary entries apart. The folder "b" does not exist yet, hence
        // the create_directories() for each name.
        for (const char* name : {"site.png", "detail.png", "photo.png", "b/photo.png"}) {
            fs::create_directories((dir_ / name).parent_path());
            ASSERT_TRUE(testimg::writePng((dir_ / name).string(), testimg::pattern(400, 300, 1200), testimg::PngOptions()));
        }
        // The definitions name the files written here; Detail's image is 400 x 300 pixels.
        repath(image(0), "site.png");
        repath(image(2), "detail.png");
        {
            // The pixel size stands in item 13 of the image entity itself and not in the
            // definition that repath() changes. The list is a copy: nothing reaches the drawing
            // before WriteBack().
            CResBuf list(sds_entget(image(2)));
            sds_resbuf* pixels = list.Find(13);
            ASSERT_TRUE(pixels);
            pixels->resval.rpoint[0] = 400;
            pixels->resval.rpoint[1] = 300;
            ASSERT_EQ(list.WriteBack(0), RTNORM);
        }
        // The two instances of Site differ in brightness alone, 40 against 60, with contrast 50
        // and fade 0 on both. The tests of differing values rest on exactly this.
        ASSERT_EQ(SetImageDisplay(image(0), 0, 0, 40, 50, 0), 5100);
        ASSERT_EQ(SetImageDisplay(image(1), 0, 0, 60, 50, 0), 5100);
        // Four decimals in lengths and angles: the expected texts such as "40.0000" and "0.0000"
        // depend on these two settings.
        setShort(u"AUPREC", 4);
        setShort(u"LUPREC", 4);
        // The folder lies beside the binaries and TearDown() here does not remove it, so the
        // pictures can be looked at after the run.
        snapshots_ = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "raster";
        fs::create_directories(snapshots_);
        // Set for the whole process before any dialog opens, and taken back in TearDown().
        setenv("ORVA_UI_SNAPSHOTS", snapshots_.string().c_str(), 1);
        // These queues outlive a test. An answer or a log line left by the test before would
        // otherwise be used or found by this one.
        ui::script::clear();
        ui::transcript::clear();
        ui::commonDialogClear();
        win::msgBoxClear();
    }
    // Runs after a skipped or failed SetUp() too, so it may not count on anything that SetUp()
    // does after its first return.
    void TearDown() override
    {
        unsetenv("ORVA_UI_SNAPSHOTS");
        ui::script::clear();
        ui::commonDialogClear();
        win::msgBoxClear();
        // Still null when SetUp() returned before the handle was changed; there is nothing to put
        // back then.
        if (previous_) AfxSetResourceHandle(previous_);
        RasterApplication::TearDown();
    }
    // Follows the image's item 340 to its definition and replaces the file path there, in item 1.
    // The definition is shared, so one call through image(0) changes the path for both instances
    // of Site. A failed ASSERT ends this helper, not the test that called it.
    void repath(const int64_t* anImage, const char* file)
    {
        CResBuf list(sds_entget(anImage));
        const sds_resbuf* definition = list.Find(340);
        ASSERT_TRUE(definition);
        CResBuf def(sds_entget(definition->resval.rlname));
        ASSERT_EQ(SetItemString(def.Find(1), win::utf8ToUtf16((dir_ / file).string())), 5100);
        ASSERT_EQ(def.WriteBack(0), RTNORM);
    }
    // For system variables of the short integer type; the result of the call is not looked at.
    static void setShort(const char16_t* name, int16_t value)
    {
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        sds_setvar(name, &rb);
    }
    // Loads the script first, since DoModal() returns only when the dialog has been closed: each
    // script has to lead to ok, cancel or another way out. The dialog is the caller's, so what
    // look() noted can be read afterwards. A script that does not load fails the test but the
    // dialog is still run.
    INT_PTR runManager(ProbedManager& dialog, const char16_t* script)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        return dialog.DoModal();
    }
    // The user interface's own lines followed by the script's log. It serves as the message of
    // failed checks, and once as the evidence that a nested dialog ended with IDOK.
    std::string transcript() const
    {
        std::string all;
        for (const std::string& line : ui::transcript::lines()) all += line + "\n";
        for (const std::string& line : ui::script::log()) all += line + "\n";
        return all;
    }
    // The label of Site's definition in the tree: the name, two blanks and the full path in
    // brackets. Selecting goes by this text, so it has to follow the label the tree builds.
    std::u16string siteLabel() const { return u"Site  (" + win::utf8ToUtf16((dir_ / "site.png").string()) + u")"; }
    // Ends with "; " so that the next command of the script can be appended directly.
    std::u16string select(const std::u16string& label) const { return u"select 1014 \"" + label + u"\"; "; }
    // The first value of the image's item with this code, 281 for brightness and 282 for contrast.
    // at() throws on a missing item, so the test fails instead of reading something else.
    int display(int anImage, int code) const { return int(items(anImage, code).at(0).at(0)); }
    // Looks for a name in the drawing's image dictionary, letter case included. Without the
    // dictionary the list is empty and the answer is false.
    bool entry(const char16_t* name) const
    {
        sds_name nod{};
        sds_namedobjdict(nod);
        CResBuf images(sds_dictsearch(nod, u"ACAD_IMAGE_DICT", 0));
        // The entry names are the items with code 3; the other items of the dictionary are passed
        // over.
        for (const sds_resbuf* rb = images.Head(); rb; rb = rb->rbnext)
            if (rb->restype == 3 && rb->resval.rstring && std::u16string(rb->resval.rstring) == name) return true;
        return false;
    }
    fs::path snapshots_;
    HINSTANCE previous_ = nullptr;
};

// Shows the same controls for one instance and for a definition with two, then follows edits on
// the definition down to the values written to each image.
TEST_F(ImageManager, OneInstanceOrADefinitionOfTwoAndTheValuesInWhichTheyDiffer)
{
    ProbedManager one;
    ASSERT_EQ(runManager(one, (select(u"Site (1)") + u"cancel").c_str()), IDCANCEL) << transcript();
    EXPECT_EQ(one.selectedLabel, "Site (1)");
    EXPECT_EQ(one.texts[1005], "40");
    EXPECT_EQ(one.texts[1010], "50");
    EXPECT_EQ(one.texts[1016], "40.0000") << "40 pixels of one unit";
    EXPECT_TRUE(one.enabled[7]) << "an instance can be clipped";
    EXPECT_FALSE(one.enabled[2002]) << "the path belongs to definitions";
    EXPECT_FALSE(one.missingShown);
    EXPECT_EQ(one.tips[4], "Attach a new image");
    EXPECT_EQ(one.tips[1016], "Width of the image in drawing units");
    EXPECT_EQ(one.tips[1026], "40") << "the slider's tip is its edit's text";
    EXPECT_EQ(one.tips[1022], "File: " + (dir_ / "site.png").string());

    // Open hands the file found to the shell; Details shows the file's details dialog.
    win::shellExecuteClear();
    ProbedManager opened;
    // Click 1008 opens a second modal dialog, so what to do in it stands in the braces after
    // "expect 2008"; the cancel behind them is meant for the manager again.
    ASSERT_EQ(runManager(opened, (select(u"Site (1)") + u"click 6; click 1008; expect 2008 { ok }; cancel").c_str()),
              IDCANCEL)
        << transcript();
    const std::vector<win::ShellExecuteCall> calls = win::shellExecuteLog();
    // An ASSERT, since the next lines index calls[0].
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(utf8(calls[0].verb), "open");
    EXPECT_EQ(utf8(calls[0].file), (dir_ / "site.png").string());
    EXPECT_EQ(calls[0].show, SW_SHOW);
    EXPECT_NE(transcript().find("dialog MirenRasterRes.dll 2008 ended: IDOK"), std::string::npos) << transcript();

    ProbedManager two;
    // Selecting the definition, not an instance, makes the controls stand for both images at once.
    const std::u16string script = select(siteLabel()) + u"snapshot raster_image_manager; cancel";
    ASSERT_EQ(runManager(two, script.c_str()), IDCANCEL) << transcript();
    EXPECT_FALSE(two.enabled[7]) << "two instances: no clip";
    EXPECT_TRUE(two.enabled[2002]);
    EXPECT_EQ(two.texts[1005], utf8(CSmartEdit::PlaceholderText())) << "40 and 60";
    EXPECT_EQ(two.texts[1010], "50") << "the same contrast";
    EXPECT_EQ(two.texts[2002], (dir_ / "site.png").string());
    EXPECT_TRUE(fs::exists(snapshots_ / "raster_image_manager.png"));

    // Contrast set on the definition keeps both brightnesses; a brightness then gives both the value.
    ProbedManager contrast;
    // The brightness edit shows the placeholder during this run. OK has to write the contrast to
    // both images without taking that placeholder for a value, so 40 and 60 must survive.
    ASSERT_EQ(runManager(contrast, (select(siteLabel()) + u"type 1010 \"70\"; ok").c_str()), IDOK) << transcript();
    EXPECT_EQ(display(0, 282), 70);
    EXPECT_EQ(display(1, 282), 70);
    EXPECT_EQ(display(0, 281), 40);
    EXPECT_EQ(display(1, 281), 60);
    EXPECT_EQ(display(2, 282), 50) << "Detail is not touched";
    ProbedManager brightness;
    ASSERT_EQ(runManager(brightness, (select(siteLabel()) + u"type 1005 \"70\"; ok").c_str()), IDOK) << transcript();
    EXPECT_EQ(display(0, 281), 70);
    EXPECT_EQ(display(1, 281), 70);
    // A new manager reads its values from the drawing, so this shows what was written and not what
    // the last dialog remembered.
    ProbedManager again;
    ASSERT_EQ(runManager(again, (select(siteLabel()) + u"cancel").c_str()), IDCANCEL);
    EXPECT_EQ(again.texts[1005], "70") << "the mark is gone";
}

// Follows the link between the width edit 1016 and the height edit 1013, whose ratio comes from
// the pixel size, then the dialog for frames and quality.
TEST_F(ImageManager, SizeLinkRotationTextAndTheDisplaySettings)
{
    // Detail is 400 x 300 pixels: width 200 gives height 150, and the width is not written back.
    ProbedManager sized;
    // Typing in 1023 takes the focus from 1016, and that is what brings the width into its
    // four-decimal format. With 400 x 300 pixels the height follows as 200 * 300 / 400 = 150.
    const std::u16string script = select(u"Detail (1)") +
                                  u"type 1016 \"200\"; snapshot raster_manager_width; type 1023 \"abc\"; check 1058 1; cancel";
    ASSERT_EQ(runManager(sized, script.c_str()), IDCANCEL) << transcript();
    EXPECT_EQ(sized.texts[1013], "150.0000");
    EXPECT_EQ(sized.texts[1016], "200.0000") << "rewritten in its format as it lost the focus";
    ProbedManager back;
    // The link the other way round: height 90 gives width 90 * 400 / 300 = 120.
    ASSERT_EQ(runManager(back, (select(u"Detail (1)") + u"type 1013 \"90\"; cancel").c_str()), IDCANCEL);
    EXPECT_EQ(back.texts[1016], "120.0000");
    EXPECT_EQ(back.texts[1013], "90.0000");
    EXPECT_EQ(sized.texts[1023], "0.0000") << "an angle the host cannot read, with AUPREC 4";
    EXPECT_TRUE(sized.enabled[3]) << "changes enable Apply";

    // Without a pixel size the link changes nothing but the other edit's format.
    {
        // Takes away what the ratio is computed from by setting both pixel counts in item 13 of
        // Detail's image to zero.
        CResBuf list(sds_entget(image(2)));
        sds_resbuf* pixels = list.Find(13);
        pixels->resval.rpoint[0] = 0;
        pixels->resval.rpoint[1] = 0;
        ASSERT_EQ(list.WriteBack(0), RTNORM);
    }
    ProbedManager flat;
    // Both edits are typed in, the height first. If a ratio were still applied, the width typed
    // last would change the 50.
    ASSERT_EQ(runManager(flat, (select(u"Detail (1)") + u"type 1013 \"50\"; type 1016 \"200\"; cancel").c_str()),
              IDCANCEL);
    EXPECT_EQ(flat.texts[1016], "200.0000");
    EXPECT_EQ(flat.texts[1013], "50.0000") << "no ratio to apply, and no division by zero";

    // The display settings dialog writes the frame and quality settings.
    ASSERT_EQ(SetImageFrameSetting(0), 5100);
    ProbedManager settings;
    // Click 1018 opens dialog 131, where 1019 is set and 1021 cleared before 1024 is clicked.
    // Frames were switched off just before, so reading 1 afterwards proves the write. The manager
    // itself is cancelled, and the settings hold all the same.
    ASSERT_EQ(runManager(settings, u"click 1018; expect 131 { check 1019 1; check 1021 0; snapshot raster_display_settings; "
                                   u"click 1024 }; cancel"),
              IDCANCEL)
        << transcript();
    EXPECT_TRUE(fs::exists(snapshots_ / "raster_display_settings.png"));
    EXPECT_EQ(GetImageFrameSetting(), 1);
    EXPECT_EQ(GetImageQualitySetting(), 0);
}

// Detaches one instance, the last instance, one of two images with the same file base name, and at
// last the whole drawing. Each step works on what the step before left.
TEST_F(ImageManager, DetachKeepsAnEntryWhileAnInstanceIsLeftAndDropsTheDetachedDefinitionsOwn)
{
    // "photo_1" is another file's image than "photo": its entry is the one that goes.
    ASSERT_EQ(run(u"(c:-imageattach \"" + win::utf8ToUtf16((dir_ / "b/photo.png").string()) +
                  u"\" (0 0 0) 1.0 0 \"photo\")\n"), 0);
    // Names and files are crossed: the entry "photo_1" belongs to the file photo.png, while
    // "photo" belongs to b/photo.png. Code that derived the entry from the file name would remove
    // the wrong one.
    ASSERT_EQ(run(u"(c:-imageattach \"" + win::utf8ToUtf16((dir_ / "photo.png").string()) +
                  u"\" (9 9 0) 1.0 0 \"photo_1\")\n"), 0);
    ASSERT_TRUE(entry(u"photo") && entry(u"photo_1"));

    ProbedManager first;
    // The script ends with cancel and the image is gone nevertheless: detaching acts on the
    // drawing at once and does not wait for OK.
    ASSERT_EQ(runManager(first, (select(u"Site (1)") + u"click 5; cancel").c_str()), IDCANCEL) << transcript();
    EXPECT_FALSE(sds_isvalid(image(0))) << "the image is erased";
    EXPECT_TRUE(entry(u"Site")) << "one instance is left";
    ProbedManager last;
    // Reopened, the tree numbers the instance left as the first.
    ASSERT_EQ(runManager(last, (select(u"Site (1)") + u"key 1014 delete; cancel").c_str()), IDCANCEL) << transcript();
    // Confirms that "Site (1)" was found again. A selection that failed would show up as a script
    // error here.
    EXPECT_EQ(ui::script::errorCount(), 0u) << transcript();
    EXPECT_FALSE(entry(u"Site")) << "the last instance takes the entry with it";
    EXPECT_TRUE(entry(u"Detail"));
    ProbedManager photo;
    ASSERT_EQ(runManager(photo, (select(u"photo_1 (1)") + u"click 5; cancel").c_str()), IDCANCEL) << transcript();
    EXPECT_FALSE(entry(u"photo_1"));
    EXPECT_TRUE(entry(u"photo")) << "not the entry of the file's base name";

    // The drawing item: asked first; No keeps everything.
    ProbedManager refused;
    // "select 1014 0" picks the root by its position instead of its label. The answer is queued
    // ahead of the click, because the question comes up while the click is being handled.
    ASSERT_EQ(runManager(refused, u"select 1014 0; answer no; click 5; cancel"), IDCANCEL) << transcript();
    EXPECT_TRUE(entry(u"Detail"));
    ProbedManager all;
    ASSERT_EQ(runManager(all, u"select 1014 0; answer yes; click 5; cancel"), IDCANCEL) << transcript();
    EXPECT_FALSE(entry(u"Detail"));
    EXPECT_FALSE(entry(u"photo"));

    // Now a drawing without images: only the drawing's item, and almost nothing to do.
    ProbedManager empty;
    // Taken before the run, so the check below compares the delete key's effect on an empty
    // drawing with the state just before it.
    const size_t detached = attached().size();
    ASSERT_EQ(runManager(empty, u"key 1014 delete; cancel"), IDCANCEL) << transcript();
    EXPECT_EQ(attached().size(), detached);
    // Each of these ids is in kWatched, so a false here comes from a control that was asked.
    for (int id : {1020, 1056, 5, 10, 3, 1008, 7, 1005, 1016, 2009, 2002})
        EXPECT_FALSE(empty.enabled[id]) << "control " << id;
    EXPECT_TRUE(empty.enabled[4]) << "attaching stays";
    EXPECT_TRUE(empty.missingShown);
}

// Unloads and reloads Site through the definition, with frames switched on beforehand, and ends
// with the key that leaves the manager to attach an image.
TEST_F(ImageManager, ReloadWithFramesOnUnloadAndTheInsertKey)
{
    ASSERT_EQ(SetImageFrameSetting(1), 5100);
    ProbedManager unload;
    ASSERT_EQ(runManager(unload, (select(siteLabel()) + u"click 1056; cancel").c_str()), IDCANCEL) << transcript();
    // Bit 1 of the flags is the one that unloading clears and reloading sets, here on both
    // instances of the definition.
    EXPECT_FALSE(flags(0) & 1);
    EXPECT_FALSE(flags(1) & 1);
    // The two buttons change places: once unloaded, Site can be reloaded with 1020 but not
    // unloaded again with 1056.
    EXPECT_TRUE(unload.enabled[1020]);
    EXPECT_FALSE(unload.enabled[1056]);
    ProbedManager reload;
    ASSERT_EQ(runManager(reload, (select(siteLabel()) + u"click 1020; cancel").c_str()), IDCANCEL) << transcript();
    EXPECT_TRUE(flags(0) & 1);
    EXPECT_TRUE(flags(1) & 1);
    EXPECT_EQ(GetImageFrameSetting(), 1) << "frames back on after the reload";

    setShort(u"FILEDIA", 0);
    ProbedManager insert;
    // The insert key closes the manager with its own result, so the script needs no cancel. EXPECT
    // and not ASSERT, so that FILEDIA is set back to 1 even when the result is wrong.
    EXPECT_EQ(runManager(insert, u"key 1014 insert"), kManagerAttach);
    setShort(u"FILEDIA", 1);
}

// Here the command opens the dialogs itself, so the plain manager runs and not ProbedManager. The
// checks look at the drawing instead of at noted controls.
TEST_F(ImageManager, TheCommandClipsAndAttachesBetweenRunsOfTheManager)
{
    // Clip on an instance, then attach (the file chosen in the file dialog), then OK.
    const std::u16string photo = win::utf8ToUtf16((dir_ / "photo.png").string());
    // The manager, dialog 129, is expected three times, because clipping and attaching each close
    // it and the command opens it again afterwards. The file name is queued before click 4, which
    // asks for it; dialog 132 is the attach dialog that follows.
    const std::u16string script = u"expect 129 { " + select(u"Detail (1)") + u"click 7 } "
                                  u"expect 129 { file \"" + photo + u"\"; click 4 } "
                                  u"expect 132 { ok } "
                                  u"expect 129 { ok }";
    std::string error;
    // Loaded before the command starts, since run() returns only after the dialogs have been
    // served.
    ASSERT_TRUE(ui::script::load(script, &error)) << error;
    // Placed as typed in the attach dialog.
    OrvaSharedGlobals::SetImageParameters(0, 0, 0, 0, 1);
    // Its boundary is not the whole image any more (400 x 300 pixels now): the old one is deleted first.
    run(u"(c:image)\nNew\nYes\nRectangular\n0,100\n20,110\n");
    // Bit 4 of the flags tells that the image is clipped.
    EXPECT_TRUE(flags(2) & 4) << "Detail clipped" << utf8(ovhost::output()) << transcript();
    // A rectangular boundary is kept as two opposite corners, not as four points.
    EXPECT_EQ(vertices(2).size(), 2u);
    EXPECT_EQ(attached().size(), 1u) << utf8(ovhost::output()) << transcript();
}

// Moves the window, closes it with OK and checks both the stored point and the place of the next
// window.
TEST_F(ImageManager, TheManagerReopensWhereItWasLeft)
{
    ProbedManager moved;
    // ProbedManager moves the window on OK only, hence the "ok" in the script below.
    moved.moveTo = POINT{120, 80};
    ASSERT_EQ(runManager(moved, u"ok"), IDOK) << transcript();
    sds_resbuf at{};
    ASSERT_EQ(sds_getvar(u"WNDPTIMAGEDIA", &at), RTNORM);
    EXPECT_EQ(at.resval.rpoint[0], 120);
    EXPECT_EQ(at.resval.rpoint[1], 80);
    ProbedManager reopened;
    ASSERT_EQ(runManager(reopened, u"cancel"), IDCANCEL);
    EXPECT_EQ(reopened.position.x, 120);
    EXPECT_EQ(reopened.position.y, 80);

    // Zero-initialised, so the point written is (0, 0), which stands for "no place stored".
    sds_resbuf origin{};
    origin.restype = RT3DPOINT;
    ASSERT_EQ(sds_setvar(u"WNDPTIMAGEDIA", &origin), RTNORM);
    ProbedManager placed;
    ASSERT_EQ(runManager(placed, u"cancel"), IDCANCEL);
    EXPECT_FALSE(placed.position.x == 120 && placed.position.y == 80) << "(0, 0): the template's place";
}

}  // namespace

namespace {

// The tree of item objects in a control of its own, over the same drawing.
class RasterTrees : public ImageManager {
protected:
    // Adds a bare tree control to the drawing the base fixture prepared, so that item objects can
    // be tested without a dialog around them.
    void SetUp() override
    {
        ImageManager::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function. Without this check
        // the tree would be built over a half-prepared drawing.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(parent_.CreateEx(0, u"Static", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        tree_ = std::make_unique<CRasterTree>();
        // The same control id, 1014, as the tree has in the manager.
        ASSERT_TRUE(tree_->control().Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 300, 200}, &parent_, 1014));
        tree_->initImageList();
    }
    // The control is destroyed while the CRasterTree that owns it still exists, and the parent
    // window last. The null check covers a SetUp() that stopped before the tree was made.
    void TearDown() override
    {
        if (tree_) tree_->control().DestroyWindow();
        tree_.reset();
        parent_.DestroyWindow();
        ImageManager::TearDown();
    }
    // Makes a new set of item objects from the drawing's present state. Later changes to the
    // drawing do not show in a tree already built.
    CRDrawingItem* build() { return tree_->createDrawingItem(); }
    // Walks the siblings, counting from 0. Past the last child the handle is null and so is the
    // item, which definition() uses to end its loop.
    CRItemBase* child(CRItemBase* of, int n)
    {
        HTREEITEM at = tree_->control().GetChildItem(of->treeItem());
        for (int i = 0; i < n && at; ++i) at = tree_->control().GetNextSiblingItem(at);
        return CRItemBase::of(at);
    }
    // The definition labelled `name` and two blanks, or the drawing's child of that exact label.
    CRImageDefItem* definition(CRItemBase* root, const std::string& name)
    {
        // Comparing with the name, two blanks and the bracket keeps "photo" from matching a
        // definition called "photo_1". The cast is not checked, so root has to be the drawing's
        // item, whose children are definitions.
        for (int i = 0; CRItemBase* d = child(root, i); ++i)
            if (utf8(d->getText()).rfind(name + "  (", 0) == 0 || utf8(d->getText()) == name)
                return static_cast<CRImageDefItem*>(d);
        return nullptr;
    }
    // The icon index of an item, which has to be the same whether the item is selected or not. It
    // stays -1 if the control gives none.
    int icon(CRItemBase* item)
    {
        int image = -1, selected = -1;
        tree_->control().GetItemImage(item->treeItem(), image, selected);
        EXPECT_EQ(image, selected);
        return image;
    }
    CWnd parent_;
    std::unique_ptr<CRasterTree> tree_;
};

// Needs neither host nor tree: it works on plain records. A nonzero field in a mask means that
// this property is left out of the comparison or the assignment.
TEST(ImagePropertiesRecords, RelativeComparisonAndMaskedAssignment)
{
    // Small values count as equal by their plain difference: 0.00005 and 0.00009 are 0.00004
    // apart, though one is nearly twice the other. For 10 the limit lies between a difference of
    // 0.000001 and one of 0.01.
    struct Case {
        double a, b;
        bool equal;
    } widths[] = {{10, 10.000001, true}, {0.00005, 0.00009, true}, {10, 10.01, false}, {0, 0.0002, false}};
    for (const Case& c : widths) {
        ImageProperties a, b;
        a.width = c.a;
        b.width = c.b;
        EXPECT_EQ(equalsMasked(a, b), c.equal) << c.a << " and " << c.b;
    }
    ImageProperties to, from, mask;
    from.brightness = 70;
    from.contrast = 30;
    mask.brightness = 1;
    to.brightness = 40;
    // Starts at 0, so that the 1 found below comes from the assignment. The mask is only pointed
    // to and has to live until the call that uses it.
    to.modified = 0;
    to.mask = &mask;
    assignMasked(to, from);
    EXPECT_EQ(to.brightness, 40) << "masked";
    EXPECT_EQ(to.contrast, 30);
    EXPECT_EQ(to.modified, 1);
    EXPECT_EQ(to.mask, nullptr);
    ImageProperties other = to;
    other.brightness = 99;
    // The mask serves one call and is cleared by it, so it is set again before the comparison. The
    // second comparison then runs without it and sees brightness 40 against 99.
    to.mask = &mask;
    EXPECT_TRUE(equalsMasked(to, other)) << "the masked brightness is not compared";
    EXPECT_EQ(to.mask, nullptr) << "the comparison clears the mask";
    EXPECT_FALSE(equalsMasked(to, other));
}

// Builds one tree and takes it through edits on the definition, on an instance and on an erased
// image, with writeToDrawing() between them.
TEST_F(RasterTrees, LabelsStatesAndTheCommonPropertiesOfADefinition)
{
    // A third instance of Site.
    ASSERT_EQ(run(u"(c:-imageattach \"" + win::utf8ToUtf16((dir_ / "site.png").string()) + u"\" (0 200 0) 1.0 0 \"Site\")\n"),
              0);
    CRDrawingItem* root = build();
    EXPECT_EQ(utf8(root->getText()), "objects.dxf") << "no host text 114: the drawing's name";
    EXPECT_EQ(icon(root), CRasterTree::kDrawing);
    CRImageDefItem* site = definition(root, "Site");
    ASSERT_TRUE(site);
    EXPECT_EQ(utf8(site->getText()), utf8(siteLabel()));
    ASSERT_EQ(site->getChildCount(), 3);
    EXPECT_EQ(utf8(child(site, 2)->getText()), "Site (3)");
    EXPECT_EQ(child(site, 2)->definitionNumber(), site->definitionNumber());
    // The state 1 means that all instances are shown. Nothing shown gives 0, and a mixture gives
    // 2, as the next test has it.
    EXPECT_EQ(site->getState(), 1);
    EXPECT_EQ(icon(site), CRasterTree::kDefinitionLoaded);

    // 40, 60 and the new one's 50: brightness differs and shows its display value.
    EXPECT_EQ(site->properties().brightness, 0);
    EXPECT_EQ(site->differs().brightness, 1);
    EXPECT_EQ(site->differs().contrast, 0);
    EXPECT_EQ(site->properties().contrast, 50);

    // Contrast set while brightness still differs: the brightnesses stay.
    ImageProperties values = site->properties();
    // Starting from differs() leaves brightness masked. Clearing the contrast field then says that
    // this one value is meant for all the instances.
    ImageProperties mask = site->differs();
    values.contrast = 70;
    mask.contrast = 0;
    site->setProperties(values, true, &mask);
    EXPECT_EQ(child(site, 0)->properties().brightness, 40);
    EXPECT_EQ(child(site, 1)->properties().brightness, 60);
    EXPECT_EQ(child(site, 1)->properties().contrast, 70);
    EXPECT_EQ(site->differs().brightness, 1);
    // setProperties() changes the item objects alone; the pending icon stays until
    // writeToDrawing() has passed the change on.
    EXPECT_EQ(icon(child(site, 0)), CRasterTree::kInstanceShownPending);
    // Brightness 70 on all: both take it and the mark is cleared.
    values = site->properties();
    mask = site->differs();
    values.brightness = 70;
    mask.brightness = 0;
    site->setProperties(values, true, &mask);
    EXPECT_EQ(child(site, 0)->properties().brightness, 70);
    EXPECT_EQ(child(site, 1)->properties().brightness, 70);
    EXPECT_EQ(site->differs().brightness, 0);
    EXPECT_EQ(site->properties().brightness, 70);

    // Written: plain icons again, and a second write writes nothing.
    root->writeToDrawing();
    EXPECT_EQ(display(0, 281), 70);
    EXPECT_EQ(display(1, 282), 70);
    EXPECT_EQ(icon(child(site, 0)), CRasterTree::kInstanceShown);
    // Changes the drawing behind the tree's back. The items still hold 70, so a write without a
    // pending change would show as 70 instead of 10.
    ASSERT_EQ(SetImageDisplay(image(0), 0, 0, 10, 10, 10), 5100);
    root->writeToDrawing();
    EXPECT_EQ(display(0, 281), 10) << "nothing pending, nothing written";

    // An erased image's pending change writes nothing and breaks nothing.
    values = child(site, 1)->properties();
    values.fade = 30;
    // A null mask leaves nothing out, so all values of the record count. Most are the instance's
    // own, read just before, and the fade is the change.
    child(site, 1)->setProperties(values, true, nullptr);
    int64_t gone[2] = {image(1)[0], image(1)[1]};
    ASSERT_EQ(sds_entdel(gone), RTNORM);
    root->writeToDrawing();
    EXPECT_EQ(child(site, 1)->properties().modified, 1) << "still pending";
}

// Building the tree is not a mere reading: a definition whose instances are all hidden gets
// unloaded by it, and one shown instance is enough to prevent that.
TEST_F(RasterTrees, HiddenInstancesUnloadTheirDefinitionWhereverTheyStand)
{
    // Both hidden: unloaded at the build.
    ASSERT_EQ(SetImageShown(image(0), false), 5100);
    ASSERT_EQ(SetImageShown(image(1), false), 5100);
    CRDrawingItem* root = build();
    CRImageDefItem* site = definition(root, "Site");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->getState(), 0);
    EXPECT_EQ(icon(site), CRasterTree::kDefinitionUnloaded);
    EXPECT_EQ(IsImageDefinitionLoaded(site->getObjectName()), 0);
    // The item objects go here, the control's own items only with DeleteAllItems() further down.
    // Both are needed before a second tree is built in the same control.
    delete root;

    // The first hidden, the second shown: the definition stays loaded and the second counts as shown.
    CResBuf list(sds_entget(image(1)));
    const sds_resbuf* def = list.Find(340);
    ASSERT_TRUE(def);
    // The first build unloaded the definition, so it is loaded again to give the second build
    // something to keep.
    LoadImageDefinition(def->resval.rlname);
    ASSERT_EQ(SetImageShown(image(1), true), 5100);
    tree_->control().DeleteAllItems();
    root = build();
    site = definition(root, "Site");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->getState(), 2) << "mixed";
    // One instance counts 1 for shown and the other 0 for hidden. The sum is checked, so the order
    // in which the tree lists them does not matter.
    EXPECT_EQ(child(site, 1)->getState() + child(site, 0)->getState(), 1);
    EXPECT_NE(IsImageDefinitionLoaded(def->resval.rlname), 0);
}

TEST_F(RasterTrees, ADefinitionWithoutInstancesAndTheTwoWaysOfRemoving)
{
    // An image attached and erased: its definition has no instance left.
    ASSERT_EQ(run(u"(c:-imageattach \"" + win::utf8ToUtf16((dir_ / "photo.png").string()) + u"\" (0 0 0) 1.0 0 \"lone\")\n"),
              0);
    std::vector<std::vector<int64_t>> added = attached();
    ASSERT_EQ(added.size(), 1u);
    // Erases the image entity alone; the definition and its dictionary entry stay behind, which is
    // the case wanted here.
    ASSERT_EQ(sds_entdel(added[0].data()), RTNORM);
    CRDrawingItem* root = build();
    CRImageDefItem* lone = definition(root, "lone");
    ASSERT_TRUE(lone);
    EXPECT_EQ(lone->getChildCount(), 0);
    // Without instances the state is neither 0 nor 1 but 2, and the definition is left loaded.
    EXPECT_EQ(lone->getState(), 2);
    EXPECT_EQ(icon(lone), CRasterTree::kDefinitionLoaded);
    EXPECT_NE(IsImageDefinitionLoaded(lone->getObjectName()), 0);

    // Removing Site with 15 erases its images and deletes its tree items.
    CRImageDefItem* site = definition(root, "Site");
    ASSERT_TRUE(site);
    // Counts the items of the whole control. Site accounts for three of them, the definition and
    // its two instances, hence before - 3 below.
    const UINT before = tree_->control().GetCount();
    site->remove(15);
    EXPECT_FALSE(sds_isvalid(image(0)));
    EXPECT_FALSE(sds_isvalid(image(1)));
    EXPECT_EQ(tree_->control().GetCount(), before - 3);
    EXPECT_EQ(root->getChildCount(), 2) << "three definitions built, one removed";
    // Removing the root's children with 0: the objects go, the tree items and the images stay.
    root->remove(0);
    EXPECT_EQ(tree_->control().GetCount(), before - 3);
    EXPECT_TRUE(sds_isvalid(image(2)));
    // The tree item is still there but has lost its object, so of() gives null for it.
    EXPECT_EQ(CRItemBase::of(tree_->control().GetChildItem(root->treeItem())), nullptr);
    // remove() takes the children only, so the root object is deleted by hand.
    delete root;
}

}  // namespace
