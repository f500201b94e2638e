// A folder per test for colour-book files, made the host's colour-book folder, and a tree control that
// holds an editor's book.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ColorBookEditorModel.h"
#include "ColorBooks.h"
#include "ui/afx.h"
#include "ui/afxext.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/text.h"

namespace colortest {

// Gives each colour-book test its own folder, a way to reach the host's resources and an editor
// tree to fill. SetUp creates the folder and points ORVA_COLORBOOK_PATH at it, so a refresh of the
// collection looks there, and TearDown undoes both. The message box log is emptied at both ends,
// so a test can count the boxes it caused itself. A dialog test brackets its work with open and
// close of the resource helper, and a save test fills the tree and passes its model to the save.
class BookFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("layer_colors_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name repeats if a process id comes round again, so a leftover folder is emptied before
    // use.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("ORVA_COLORBOOK_PATH", win::utf16ToUtf8(win::windowsPath(dir.string())).c_str(), 1);
    win::msgBoxClear();
  }
  void TearDown() override {
    unsetenv("ORVA_COLORBOOK_PATH");
    win::msgBoxClear();
    std::error_code ec;
    // Tests may take write permission away. The folder's own rights come back first, because its
    // entries can't be listed or removed without them. The error code keeps a failure here from
    // throwing.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }

  std::u16string windowsPath(const std::string& name) const { return win::windowsPath((dir / name).string()); }
  CString bookPath(const std::string& name) const { return CString(windowsPath(name)); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir;
};

// The host's resource library as the current resource module while a dialog test runs, and the snapshot
// folder for its pictures.
struct HostResources {
  bool open() {
    std::filesystem::create_directories(LAYER_COLORS_SNAPSHOTS);
    setenv("ORVA_UI_SNAPSHOTS", LAYER_COLORS_SNAPSHOTS, 1);
    module = LoadLibraryW(u"OrvaRes.dll");
    // Kept even when the library fails to load, so close can restore the handle in either case.
    previous = AfxGetResourceHandle();
    if (module) AfxSetResourceHandle(module);
    ui::script::clear();
    return module != nullptr;
  }
  void close() {
    AfxSetResourceHandle(previous);
    ui::script::clear();
    unsetenv("ORVA_UI_SNAPSHOTS");
  }

  HINSTANCE module = nullptr;
  HINSTANCE previous = nullptr;
};

// A tree control in a window of its own, as the editor's tree.
struct EditorTree {
  EditorTree() {
    parent.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &parent, 2724);
    model = std::make_unique<ColorBookEditorModel>(&tree, nullptr);
  }
  ~EditorTree() {
    // The model works on the tree control, so its items go while that window still exists. The
    // child window is then destroyed before its parent.
    colorbooks::clearTree(*model);
    tree.DestroyWindow();
    parent.DestroyWindow();
  }
  CColorPageTreeItem* page(int32_t rgb) {
    CColorPageTreeItem* item = colorbooks::insertPage(*model, TVI_LAST);
    item->rgb = rgb;
    return item;
  }
  CColorTreeItem* color(CColorPageTreeItem* page, const char16_t* name, int32_t rgb) {
    CColorTreeItem* item = colorbooks::insertColor(page, TVI_LAST);
    item->name = name;
    item->rgb = rgb;
    // Comes after the name and colour are set, so the item is updated from its final values.
    item->UpdateItem();
    return item;
  }

  CWnd parent;
  CTreeCtrl tree;
  std::unique_ptr<ColorBookEditorModel> model;
};

}  // namespace colortest
