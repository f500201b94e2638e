// The common dialogs: open and save file, colour, font and folder. There is no one to show them to: each
// takes the next answer of its kind that the scripted user gave (`file`, `color`, `font`, `folder`, or
// ui::pushCommonAnswer), and is cancelled when there is none. Every run is logged (ui::commonDialogLog).
// Hook procedures and custom templates are not run.
#pragma once

#include <string>
#include <vector>

#include "ui/gdi.h"

// ---- open and save
#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_EXPLORER 0x00080000u
#define OFN_ENABLESIZING 0x00800000u
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_NOTEMPLATE 0x0003u
#define FNERR_BUFFERTOOSMALL 0x3003u

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// ---- colour
#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_ENABLEHOOK 0x00000010u
#define CC_ENABLETEMPLATE 0x00000020u
#define CC_ENABLETEMPLATEHANDLE 0x00000040u
#define CC_SOLIDCOLOR 0x00000080u
#define CC_ANYCOLOR 0x00000100u
using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;

// ---- font
#define CF_SCREENFONTS 0x00000001u
#define CF_EFFECTS 0x00000100u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u
#define CF_ENABLEHOOK 0x00000008u
#define CF_NOVECTORFONTS 0x00000800u
#define CF_TTONLY 0x00040000u
#define CF_LIMITSIZE 0x00002000u
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
using LPCFHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSEFONTW {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONTW lpLogFont;
    INT iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    HINSTANCE hInstance;
    LPWSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
};
using LPCHOOSEFONTW = CHOOSEFONTW*;

// ---- folder
#define BIF_RETURNONLYFSDIRS 0x00000001u
#define BIF_EDITBOX 0x00000010u
#define BIF_NEWDIALOGSTYLE 0x00000040u
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
struct ITEMIDLIST;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName;  // at least MAX_PATH characters: the folder's own name
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

extern "C" {
// The file chosen: lpstrFile gets the full path (nFileOffset, nFileExtension point into it) and
// lpstrFileTitle its name. A name without a directory lies in lpstrInitialDir; a name without an extension
// gets lpstrDefExt. With OFN_FILEMUSTEXIST a file that does not exist is refused; with
// OFN_OVERWRITEPROMPT an existing file needs a "yes" to the question (a message box). A refused answer
// lets the next file answer follow. A buffer that is too small fails with FNERR_BUFFERTOOSMALL and the
// needed size in its first character.
ORVA_UI_API BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
ORVA_UI_API BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The error of the last common dialog of the thread; 0 after a cancel.
ORVA_UI_API DWORD CommDlgExtendedError();
// Plain: answered by the scripted user's `color`. With CC_ENABLETEMPLATEHANDLE (hInstance the loaded
// template) or CC_ENABLETEMPLATE (hInstance the module, lpTemplateName the template) a modal dialog of that
// template, driven through its controls: the red, green and blue edits 706-708 start from rgbResult
// (CC_RGBINIT) and give it at OK; 712 adds their colour to the next of the 16 custom colours. The hook
// (CC_ENABLEHOOK) sees every message first, WM_INITDIALOG with the structure as lParam; nonzero means
// handled. Without the template: CDERR_NOTEMPLATE.
ORVA_UI_API BOOL ChooseColorW(LPCHOOSECOLORW cc);
// lpLogFont gets the face, the height (points at 96 dots per inch), weight and italic; iPointSize the size.
ORVA_UI_API BOOL ChooseFontW(LPCHOOSEFONTW cf);
// The folder chosen as an item list that SHGetPathFromIDListW turns into its path; free it with
// CoTaskMemFree. Null when cancelled.
ORVA_UI_API PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi);
ORVA_UI_API BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
ORVA_UI_API void CoTaskMemFree(void* memory);
}

namespace ui {

enum class CommonKind { File, Color, Font, Folder };

// The scripted user's answer to one common dialog.
struct CommonAnswer {
    CommonKind kind = CommonKind::File;
    bool cancel = false;
    std::u16string text;  // the file or folder path, the font face
    COLORREF color = 0;
    int points = 0;       // font size
    bool bold = false, italic = false;
};
ORVA_UI_API void pushCommonAnswer(const CommonAnswer& answer);

// One run of a common dialog: its kind, title and what it gave ("" when cancelled or refused).
struct CommonDialogRecord {
    CommonKind kind = CommonKind::File;
    bool save = false;
    std::u16string title;
    std::u16string result;  // path or face; a colour as "r,g,b"
    bool ok = false;
    std::string note;  // why an answer was refused or missing
};
ORVA_UI_API std::vector<CommonDialogRecord> commonDialogLog();
// Forgets the waiting answers and the log.
ORVA_UI_API void commonDialogClear();

}  // namespace ui
