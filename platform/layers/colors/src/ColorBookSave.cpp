/*
 * Saves the editor's tree as an XML colour book without putting the existing file at risk. The
 * target's attributes are checked first, then the name box and the tree are read into memory, and
 * an encrypted page or colour stops the save before a file is made. The XML goes to a temporary
 * file in the target's folder, which is copied over the target only after a successful write. The
 * model's modified mark is cleared at the very end, so a failed save leaves it set.
 */
#include <string>
#include <vector>

#include "ColorBookEditorModel.h"
#include "ColorBooks.h"
#include "OrvaCommon.h"
#include "OrvaXML.h"
#include "ui/user.h"
#include "win/crt.h"
#include "win/file.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {
struct SavedColor {
  std::u16string name;
  int32_t rgb;
};
struct SavedPage {
  int32_t rgb;
  std::vector<SavedColor> colors;
};

void message(UINT text, UINT icon) {
  MessageBoxW(nullptr, __ResourceString(text, u"ORVARES"), __ResourceString(60065, u"ORVARES"), MB_OK | icon);
}

// The tree read whole before any file is made; false (with the warning) when it holds an encrypted
// colour, which cannot be written back.
bool readTree(CTreeCtrl* tree, std::vector<SavedPage>& pages) {
  for (HTREEITEM item = tree ? tree->GetRootItem() : nullptr; item; item = tree->GetNextSiblingItem(item)) {
    auto* page = dynamic_cast<CColorPageTreeItem*>(colorbooks::itemObject(tree, item));
    // Rows whose object is missing or of another type are passed over, not treated as an error.
    if (!page) continue;
    if (page->encrypted) {
      message(60056, MB_ICONWARNING);
      return false;
    }
    SavedPage saved{page->rgb, {}};
    for (HTREEITEM child = tree->GetChildItem(item); child; child = tree->GetNextSiblingItem(child)) {
      auto* color = dynamic_cast<CColorTreeItem*>(colorbooks::itemObject(tree, child));
      if (!color) continue;
      if (color->encrypted) {
        message(60056, MB_ICONWARNING);
        // Pages gathered so far stay in the vector on failure, so the caller must not use them
        // after a false answer.
        return false;
      }
      saved.colors.push_back({color->name.str(), color->rgb});
    }
    pages.push_back(std::move(saved));
  }
  return true;
}

// Without a text the element keeps no value and serves as a container; the returned node is what
// callers nest further children in.
XMLNode* addChild(XMLNode& parent, const char16_t* name, const std::u16string* text = nullptr) {
  auto* node = new XMLNode(OrvaXMLString(name));
  if (text) node->value() = OrvaXMLString(*text);
  parent.addChild(node);
  return node;
}

void addColor(XMLNode& parent, int32_t rgb) {
  XMLNode* rgb8 = addChild(parent, u"RGB8");
  // Red sits in the lowest byte. For 0x0080FF the shifts 0, 8 and 16 give red 255, green 128 and
  // blue 0. The unsigned cast keeps a negative value from being shifted with its sign.
  const auto byte = [rgb](int shift) { return win::intToText((static_cast<uint32_t>(rgb) >> shift) & 0xFF); };
  const std::u16string red = byte(0), green = byte(8), blue = byte(16);
  addChild(*rgb8, u"red", &red);
  addChild(*rgb8, u"green", &green);
  addChild(*rgb8, u"blue", &blue);
}

// The target's drive and folder, then a fresh name there.
std::u16string tempPathBeside(const CString& target) {
  char16_t drive[_MAX_DRIVE], dir[_MAX_DIR];
  _wsplitpath(target.GetString(), drive, dir, nullptr, nullptr);
  std::u16string pattern = std::u16string(drive) + dir + u"~orvatmpacbXXXXXX";
  // _wmktemp replaces the six X characters and only forms a name; it creates no file. Its failure
  // becomes an empty path, which the caller takes as a failed save.
  if (!_wmktemp(pattern.data())) return {};
  return pattern + u".tmp";
}
}  // namespace

bool SaveColorBookFile(const CString& target, ColorBookEditorModel& model, HWND editor) {
  const DWORD attributes = GetFileAttributesW(target.GetString());
  // Invalid attributes normally mean that the target does not exist yet, and the save goes on to
  // create it.
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      // MB_OK has no bits set, so this box appears without an icon.
      message(60057, MB_OK);
      return false;
    }
  }
  if (HWND box = editor ? GetDlgItem(editor, colorbooks::kBookNameEdit) : nullptr) {
    // One extra character makes room for the terminator, and the resize then cuts to what was
    // really copied: a title of 5 gets a buffer of 6 and ends at 5. The model keeps this name even
    // if the save fails later.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(box)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    model.bookName = CString(text);
  }
  std::vector<SavedPage> pages;
  if (!readTree(model.tree, pages)) return false;

  const std::u16string temp = tempPathBeside(target);
  if (temp.empty()) return false;
  bool written = false;
  {
    // The inner scope destroys the document before the temporary file is copied or deleted below.
    XMLDocument doc(0);
    if (doc.setFile(OrvaXMLString(temp), false, true)) {
      XMLNode& root = doc.rootNode();
      root.name() = OrvaXMLString(u"colorBook");
      addChild(root, u"bookName", &model.bookName.str());
      for (const SavedPage& page : pages) {
        XMLNode* colorPage = addChild(root, u"colorPage");
        addColor(*addChild(*colorPage, u"pageColor"), page.rgb);
        for (const SavedColor& color : page.colors) {
          XMLNode* entry = addChild(*colorPage, u"colorEntry");
          addChild(*entry, u"colorName", &color.name);
          addColor(*entry, color.rgb);
        }
      }
      // A write that failed (a full disk) must not be copied over the book.
      written = doc.write(0);
    }
  }
  if (!written) {
    DeleteFileW(temp.c_str());
    return false;
  }
  SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
  if (!CopyFileW(temp.c_str(), target.GetString(), FALSE)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  // CopyFileW carries the attributes along with the contents, so the book would otherwise stay
  // hidden and marked temporary like its source.
  SetFileAttributesW(target.GetString(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(temp.c_str());
  model.ClearModified();
  return true;
}
