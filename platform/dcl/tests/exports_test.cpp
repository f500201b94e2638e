// Tilework.dll loaded as the host loads it: its resource library, the dlg_* functions that need no
// dialog, and the library refusing to load without its resources.
#include <gtest/gtest.h>

#include <filesystem>

#include "Tilework.h"
#include "dcl_fixture.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using dcltest::DclTest;
namespace fs = std::filesystem;

// GetProcAddress gives null for a name the library does not export, and the casts keep that null,
// so a caller can test the result. Nothing checks F against the real function: a wrong signature
// still compiles and goes wrong only at the call.
template <typename F>
F bind(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Holds the library for one test. The destructor also runs when a failed ASSERT returns early.
// Functions bound from the module must not be called after this object is gone.
struct Library {
    HMODULE module = LoadLibraryW(win::utf8ToUtf16(ORVA_BIN_DIR "/Tilework.dll").c_str());
    ~Library()
    {
        if (module) FreeLibrary(module);
    }
};

TEST_F(DclTest, ExportsWithoutADialog)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr) << win::moduleLoadError();
    // The three names share one empty body.
    auto initialize = bind<int32_t (*)()>(lib.module, "dlg_Initialize");
    // Stops here on null, because the next two comparisons would otherwise pass with null equal to
    // null if all three names were missing.
    ASSERT_NE(initialize, nullptr);
    EXPECT_EQ(bind<int32_t (*)()>(lib.module, "dlg_LispCompare"), initialize);
    EXPECT_EQ(bind<int32_t (*)()>(lib.module, "dlg_Uninitialize"), initialize);
    initialize();

    // decltype takes each signature from the declaration in Tilework.h, so a changed parameter
    // list there shows up when the calls below are compiled.
    auto init = bind<decltype(&dlg_init_dialog)>(lib.module, "dlg_init_dialog");
    auto load = bind<decltype(&dlg_load_dialog)>(lib.module, "dlg_load_dialog");
    auto unload = bind<decltype(&dlg_unload_dialog)>(lib.module, "dlg_unload_dialog");
    auto newDialog = bind<decltype(&dlg_new_dialog)>(lib.module, "dlg_new_dialog");
    auto newPositioned = bind<decltype(&dlg_new_positioned_dialog)>(lib.module, "dlg_new_positioned_dialog");
    auto start = bind<decltype(&dlg_start_dialog)>(lib.module, "dlg_start_dialog");
    auto done = bind<decltype(&dlg_done_dialog)>(lib.module, "dlg_done_dialog");
    auto donePositioned = bind<decltype(&dlg_done_positioned_dialog)>(lib.module, "dlg_done_positioned_dialog");
    auto term = bind<decltype(&dlg_term_dialog)>(lib.module, "dlg_term_dialog");
    auto setTile = bind<decltype(&dlg_set_tile)>(lib.module, "dlg_set_tile");
    auto getTile = bind<decltype(&dlg_get_tile)>(lib.module, "dlg_get_tile");
    auto attrString = bind<decltype(&dlg_get_attr_string)>(lib.module, "dlg_get_attr_string");
    auto keyString = bind<decltype(&dlg_get_key_string)>(lib.module, "dlg_get_key_string");
    auto addList = bind<decltype(&dlg_add_list)>(lib.module, "dlg_add_list");
    auto endList = bind<decltype(&dlg_end_list)>(lib.module, "dlg_end_list");
    auto fill = bind<decltype(&dlg_fill_image)>(lib.module, "dlg_fill_image");
    auto vector = bind<decltype(&dlg_vector_image)>(lib.module, "dlg_vector_image");
    auto slide = bind<decltype(&dlg_slide_image)>(lib.module, "dlg_slide_image");
    auto endImage = bind<decltype(&dlg_end_image)>(lib.module, "dlg_end_image");
    auto startImage = bind<decltype(&dlg_start_image)>(lib.module, "dlg_start_image");
    // These names are only looked up, never called here, so a plain void* is enough.
    for (const char* name : {"dlg_action_tile", "dlg_client_data_tile", "dlg_dimensions_tile", "dlg_mode_tile",
                             "dlg_get_attr", "dlg_start_list", "dlg_get_list_string"})
        EXPECT_NE(bind<void*>(lib.module, name), nullptr) << name;

    // One file spelled two ways: this path serves the check at the end of the test, the one with
    // the backslash goes to the library.
    const std::string log = (m_dir / "tw.log").string();
    const std::string logArgument = m_dir.string() + "\\tw.log";
    ASSERT_EQ(init(nullptr, 1, logArgument.c_str()), DCL_OK);
    write("good.dcl", "d : dialog { label = \"D\"; ok_cancel; }\n");
    int32_t number = 0;
    ASSERT_EQ(load(u"good", &number), DCL_OK);
    EXPECT_NE(number, 1);
    EXPECT_NE(number, 2);
    // Dialogs built and ended before they run: placed at the position asked for, or centred on the
    // desktop (no host window) when the position is out of range.
    int32_t* handle = nullptr;
    ASSERT_EQ(newDialog(u"d", number, nullptr, &handle), DCL_OK);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(done(handle, 0), DCL_OK);
    // The cell behind the handle is read after the dialog has ended, and must hold 0 by then.
    EXPECT_EQ(*handle, 0);
    struct Place {
        int32_t x, y;
        bool centred;
    };
    // Each out-of-range case has one bad coordinate and one good one, so a single bad value must
    // centre both. For {10, 0} x has to come back above 100 instead of as 10.
    for (const Place& p : {Place{10, 20, false}, Place{640, 20, true}, Place{10, 0, true}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        handle = nullptr;
        ASSERT_EQ(newPositioned(u"d", number, nullptr, p.x, p.y, &handle), DCL_OK);
        // Starting at -1 makes an output that was never written fail in both branches below.
        int32_t x = -1, y = -1;
        ASSERT_EQ(donePositioned(handle, 0, &x, &y), DCL_OK);
        if (p.centred) {
            // The exact centre depends on the desktop size, so only a lower bound is checked. For
            // {640, 20} it is y that tells centred from placed, since 640 is itself above 100.
            EXPECT_GT(x, 100);
            EXPECT_GT(y, 100);
        } else {
            EXPECT_EQ(x, p.x);
            EXPECT_EQ(y, p.y);
        }
    }
    handle = nullptr;
    // The handle is cleared first, so that a null afterwards shows the failed call handed out no
    // dialog.
    EXPECT_EQ(newDialog(u"nothing", number, nullptr, &handle), DCL_ERROR);
    EXPECT_EQ(handle, nullptr);
    // A name the ANSI code page cannot hold fails the call.
    EXPECT_EQ(load(u"\u4e00\u4e01", &number), DCL_ERROR);

    // The address of this local serves as a handle that belongs to no dialog. Starting the run
    // reports success all the same, and 99 shows that the status was left unwritten.
    int32_t cell = 4242, status = 99;
    EXPECT_EQ(start(&cell, &status), DCL_OK);
    EXPECT_EQ(status, 99);
    EXPECT_EQ(done(&cell, 1), DCL_ERROR);
    int32_t x = 5, y = 6;
    // Unlike the plain form one call earlier, the positioned form accepts an unknown handle and
    // leaves the caller's x as it was.
    EXPECT_EQ(donePositioned(&cell, 1, &x, &y), DCL_OK);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(term(), DCL_OK);
    EXPECT_EQ(setTile(&cell, u"accept", u"1"), DCL_ERROR);
    char16_t buffer[16] = u"";
    EXPECT_EQ(getTile(&cell, u"accept", buffer, 1), DCL_ERROR);
    void* noTile = nullptr;
    // The function takes the address of a tile pointer, so this passes a valid address that holds
    // a null tile.
    EXPECT_EQ(attrString(&noTile, u"key", buffer, 16), DCL_ERROR);
    EXPECT_EQ(keyString(nullptr, nullptr, 0), DCL_ERROR);
    // The list and image calls take no handle and depend on an earlier start call. None has
    // succeeded here, so they fail, except the slide call, which reports success anyway.
    EXPECT_EQ(addList(u"item"), DCL_ERROR);
    EXPECT_EQ(endList(), DCL_ERROR);
    EXPECT_EQ(startImage(&cell, u"image"), DCL_ERROR);
    EXPECT_EQ(fill(0, 0, 10, 10, 1), DCL_ERROR);
    EXPECT_EQ(vector(0, 0, 10, 10, 1), DCL_ERROR);
    EXPECT_EQ(slide(0, 0, 10, 10, u"none"), DCL_OK);
    EXPECT_EQ(endImage(), DCL_ERROR);
    EXPECT_EQ(unload(number), DCL_OK);
    // Although a log path was given at the start, none of the failures above created the file.
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(DclTest, ExportsRefuseToLoadWithoutTheResourceLibrary)
{
    // Loading the library under its own name first shows that it can load here, so the failure
    // below comes from the copy's name.
    Library lib;
    ASSERT_NE(lib.module, nullptr) << win::moduleLoadError();
    // A copy under another name looks for "TileworkCopyRes.dll", which no language folder holds.
    // Beside the tests' program, whose language folder holds only TileworkRes.dll.
    const fs::path copy = fs::read_symlink("/proc/self/exe").parent_path() / ("TileworkCopy" + std::to_string(getpid()) + ".dll");
    // The process id in the name keeps runs at the same time apart, and overwriting replaces a
    // copy left by a run that was cut short.
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "Tilework.dll", copy, fs::copy_options::overwrite_existing);
    HMODULE other = LoadLibraryW(win::utf8ToUtf16(copy.string()).c_str());
    // Removed before the expectations, so a failing one leaves no file beside the program.
    fs::remove(copy);
    EXPECT_EQ(other, nullptr);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), "Can't load TileworkRes.dll");
    // The mask drops the button flags and leaves only the icon bits to compare.
    EXPECT_EQ(win::msgBoxLog().back().type & MB_ICONMASK, MB_ICONERROR);
}

}  // namespace
