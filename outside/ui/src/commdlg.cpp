// The common dialogs, answered by the scripted user.
#include "ui/commdlg.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "transcript_impl.h"
#include "window_impl.h"
#include "win/file.h"
#include "win/msgbox.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

// Shared by all threads: the answers waiting for dialogs, in the order they were pushed, and the
// record of each finished dialog. Both are touched only under the mutex.
struct State {
    std::mutex mutex;
    std::deque<ui::CommonAnswer> answers;
    std::vector<ui::CommonDialogRecord> log;
};
State& st() {
    static State* s = new State;
    return *s;
}
// The error of this thread's last file, colour or font dialog. Each of those calls resets it
// first, so after a FALSE result zero means the user cancelled and nonzero means the call failed.
thread_local DWORD t_error = 0;

// The next answer of the kind: a pushed one, else one at the head of the scripted user's queue when no
// dialog is running. Answers of other kinds stay for their dialogs.
bool take(ui::CommonKind kind, ui::CommonAnswer* out) {
    {
        State& s = st();
        // The lock covers only the search of the pushed answers. It is released before the
        // scripted user's queue is asked, so that call runs without this mutex held.
        std::lock_guard lock(s.mutex);
        for (auto it = s.answers.begin(); it != s.answers.end(); ++it)
            if (it->kind == kind) {
                *out = *it;
                s.answers.erase(it);
                return true;
            }
    }
    return ui::detail::takeLeadingCommonAnswer(kind, out);
}

void record(ui::CommonDialogRecord r) {
    // Reported before the lock is taken and before r is moved into the log, since the move leaves
    // r without its contents.
    ui::detail::commonDialogDone(r);
    State& s = st();
    std::lock_guard lock(s.mutex);
    s.log.push_back(std::move(r));
}

std::u16string text16(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// A drive prefix or a leading slash is enough, so "C:a.txt" and "\a.txt" both count and are not
// joined to the initial folder.
bool isAbsolute(const std::u16string& p) {
    return (p.size() >= 2 && p[1] == u':') || (!p.empty() && (p[0] == u'\\' || p[0] == u'/'));
}

// Where the name part of a path starts, and its extension (past the dot; the end when it has none).
void parts(const std::u16string& path, size_t* name, size_t* ext) {
    // For "C:\dir\a.txt" the last slash is at 6 and the last dot at 8, so the name starts at 7 and
    // the extension at 9. With no slash, a drive prefix such as "C:" is still kept out of the
    // name.
    size_t slash = path.find_last_of(u"\\/");
    *name = slash == std::u16string::npos ? (path.size() >= 2 && path[1] == u':' ? 2 : 0) : slash + 1;
    // A dot before the name belongs to a folder: in "a.b\c" the dot at 1 lies before the name at
    // 4, so the path has no extension and ext is its length, 5.
    size_t dot = path.find_last_of(u'.');
    *ext = dot == std::u16string::npos || dot < *name ? path.size() : dot + 1;
}

// Runs both file dialogs without a window. Each scripted answer is completed to a full path and
// then tested. A refused one adds its reason to the note and the next answer is tried, as a user
// would retype a name, until one passes, one cancels or none is left. Every way out writes one
// record.
BOOL fileDialog(LPOPENFILENAMEW ofn, bool save) {
    t_error = 0;
    ui::CommonDialogRecord rec;
    rec.kind = ui::CommonKind::File;
    rec.save = save;
    // A structure that ends just before pvReserved is accepted, so callers with the shorter, older
    // layout pass. Fields from pvReserved on must therefore not be read in this function.
    if (!ofn || ofn->lStructSize < offsetof(OPENFILENAMEW, pvReserved)) {
        t_error = CDERR_STRUCTSIZE;
        rec.note = "bad structure size";
        record(std::move(rec));
        return FALSE;
    }
    rec.title = text16(ofn->lpstrTitle);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        t_error = CDERR_INITIALIZATION;
        rec.note = "no file buffer";
        record(std::move(rec));
        return FALSE;
    }
    ui::CommonAnswer a;
    while (take(ui::CommonKind::File, &a)) {
        if (a.cancel) {
            rec.note = "cancelled";
            record(std::move(rec));
            return FALSE;
        }
        // "*" takes the file name the dialog offers, as a user who accepts it.
        std::u16string path = a.text == u"*" ? std::u16string(ofn->lpstrFile) : a.text;
        // "a.txt" with the initial folder "C:\dir" becomes "C:\dir\a.txt". The separator is added
        // only when the folder does not already end in one. Without an initial folder the name
        // stays relative.
        if (!isAbsolute(path) && ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
            std::u16string dir = ofn->lpstrInitialDir;
            if (dir.back() != u'\\' && dir.back() != u'/') dir += u'\\';
            path = dir + path;
        }
        size_t name = 0, ext = 0;
        parts(path, &name, &ext);
        // True for an empty path and for one that ends in a slash: "C:\dir\" has its name at 7,
        // which is also its length.
        if (name == path.size()) {
            rec.note += "no file name in \"" + win::utf16ToUtf8(a.text) + "\"; ";
            continue;
        }
        if (ext == path.size() && ofn->lpstrDefExt && *ofn->lpstrDefExt) {
            // A default extension given as a filter ("*.lst") appends what follows its "*.".
            std::u16string_view defExt(ofn->lpstrDefExt);
            // "*.lst" becomes "lst". A bare "*." is left alone, because nothing would remain after
            // the cut.
            if (defExt.size() > 2 && defExt.substr(0, 2) == u"*.") defExt.remove_prefix(2);
            path += u'.';
            // Taken between the dot and the extension, so it points at the first character to
            // come: "a" with "lst" gives "a.lst" and ext 2. The name offset does not change, as
            // text is only added at the end.
            ext = path.size();
            path += defExt;
        }
        // Tested only now, because the folder and the default extension decide which file is
        // meant.
        bool exists = PathFileExistsW(path.c_str()) != FALSE;
        // The save dialog refuses a new name under the flag as well, as the system's does.
        if ((ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
            rec.note += "\"" + win::utf16ToUtf8(path) + "\" does not exist; ";
            continue;
        }
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists) {
            // The question names the file without its folder. Any reply but Yes refuses this
            // answer and goes on to the next one.
            std::u16string q = path.substr(name) + u" already exists.\nDo you want to replace it?";
            if (MessageBoxW(ofn->hwndOwner, q.c_str(), ofn->lpstrTitle ? ofn->lpstrTitle : u"Save As",
                            MB_YESNO | MB_ICONWARNING) != IDYES) {
                rec.note += "\"" + win::utf16ToUtf8(path) + "\" not replaced; ";
                continue;
            }
        }
        // The terminator needs a place too: a path of 260 characters wants a buffer of 261. The
        // dialog ends here instead of trying another answer, so that the caller can come back with
        // a larger buffer.
        if (path.size() + 1 > ofn->nMaxFile) {
            t_error = FNERR_BUFFERTOOSMALL;
            // The needed size, in characters, as the first character of the buffer.
            if (ofn->nMaxFile >= 1) ofn->lpstrFile[0] = static_cast<char16_t>(std::min<size_t>(path.size() + 1, 0xFFFF));
            rec.note += "file buffer too small";
            record(std::move(rec));
            return FALSE;
        }
        std::memcpy(ofn->lpstrFile, path.c_str(), (path.size() + 1) * sizeof(char16_t));
        // Offsets count characters from the start of lpstrFile. The CFileDialog getters cut the
        // path by them, and an extension offset of 0 tells them there is none.
        ofn->nFileOffset = static_cast<WORD>(name);
        ofn->nFileExtension = static_cast<WORD>(ext == path.size() ? 0 : ext);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
            // Cut to leave room for the terminator: a title buffer of 8 takes at most 7 characters
            // of the name.
            std::u16string title = path.substr(name).substr(0, ofn->nMaxFileTitle - 1);
            std::memcpy(ofn->lpstrFileTitle, title.c_str(), (title.size() + 1) * sizeof(char16_t));
        }
        rec.result = path;
        rec.ok = true;
        record(std::move(rec));
        return TRUE;
    }
    // Reached when no answer was given at all or when each one was refused. The reasons collected
    // so far stay in front of this text.
    rec.note += "no answer, cancelled";
    record(std::move(rec));
    return FALSE;
}

}  // namespace

namespace ui {
void pushCommonAnswer(const CommonAnswer& answer) {
    State& s = st();
    std::lock_guard lock(s.mutex);
    s.answers.push_back(answer);
}
std::vector<CommonDialogRecord> commonDialogLog() {
    State& s = st();
    std::lock_guard lock(s.mutex);
    return s.log;
}
void commonDialogClear() {
    State& s = st();
    std::lock_guard lock(s.mutex);
    s.answers.clear();
    s.log.clear();
}
}  // namespace ui

namespace {
// ---- the colour dialog on a template of the caller's: its own controls are the template's, a hook sees
// every message first (nonzero: handled), and the red, green and blue edits give the result at OK.
constexpr int kRedEdit = 706, kGreenEdit = 707, kBlueEdit = 708, kAddCustom = 712, kCustomColors = 721;

// One running template dialog. It lives on the stack of templatedColorDialog, and nextCustom
// counts the custom colours added during this run.
struct ColorRun {
    HWND dialog = nullptr;
    CHOOSECOLORW* cc = nullptr;
    int nextCustom = 0;
};
// A stack, so that a hook can open a second colour dialog from inside the first. It is kept per
// thread because a dialog's messages arrive on the thread that runs it.
thread_local std::vector<ColorRun*> t_colorRuns;

// Searched from the newest run back. An entry without a window belongs to a dialog that has not
// had its WM_INITDIALOG yet, so it claims the messages sent while that dialog is being created.
ColorRun* colorRunOf(HWND dialog) {
    for (auto it = t_colorRuns.rbegin(); it != t_colorRuns.rend(); ++it)
        if ((*it)->dialog == dialog || !(*it)->dialog) return *it;
    return nullptr;
}

COLORREF editsColor(HWND dialog) {
    const auto part = [dialog](int id) {
        // An empty or unreadable edit counts as 0, and numbers are held to 0..255: -5 gives 0 and
        // 300 gives 255. Reading them as signed is what lets a minus sign reach the clamp.
        BOOL ok = FALSE;
        const int v = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
        return static_cast<COLORREF>(ok ? (v < 0 ? 0 : v > 255 ? 255 : v) : 0);
    };
    // Red is the lowest byte: 255, 128, 0 gives 0x0080FF.
    return part(kRedEdit) | part(kGreenEdit) << 8 | part(kBlueEdit) << 16;
}

INT_PTR colorDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    ColorRun* run = colorRunOf(dialog);
    if (!run) return FALSE;
    CHOOSECOLORW* cc = run->cc;
    if (message == WM_INITDIALOG) {
        // Ties the run to its window. From here on it is found by handle, and no longer by being
        // the entry without one.
        run->dialog = dialog;
        const COLORREF start = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
        SetDlgItemInt(dialog, kRedEdit, start & 0xFF, FALSE);
        SetDlgItemInt(dialog, kGreenEdit, (start >> 8) & 0xFF, FALSE);
        SetDlgItemInt(dialog, kBlueEdit, (start >> 16) & 0xFF, FALSE);
        // The hook comes after the edits are filled, so it can change them, and it receives the
        // CHOOSECOLORW as its LPARAM. Its answer is not used for this message.
        if ((cc->Flags & CC_ENABLEHOOK) && cc->lpfnHook) cc->lpfnHook(dialog, message, wp, reinterpret_cast<LPARAM>(cc));
        return TRUE;
    }
    if ((cc->Flags & CC_ENABLEHOOK) && cc->lpfnHook && cc->lpfnHook(dialog, message, wp, lp)) return TRUE;
    // A click on the custom colours (control 721, two rows of eight) takes that colour into the edits.
    if (message == WM_LBUTTONDOWN && cc->lpCustColors) {
        HWND wells = GetDlgItem(dialog, kCustomColors);
        RECT r{};
        // The click comes in the dialog's client coordinates while GetWindowRect answers in screen
        // ones, so the point is converted before the two are compared.
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(dialog, &p);
        if (wells && GetWindowRect(wells, &r) && r.right > r.left && r.bottom > r.top && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            // In an area of 160 x 40, a click at (45, 25) gives column 45 * 8 / 160 = 2 and row 25
            // * 2 / 40 = 1, so colour 10. The bounds test above shuts out the right and bottom
            // edges, which keeps the index within 0..15.
            const LONG column = (p.x - r.left) * 8 / (r.right - r.left), row = (p.y - r.top) * 2 / (r.bottom - r.top);
            const COLORREF picked = cc->lpCustColors[row * 8 + column];
            SetDlgItemInt(dialog, kRedEdit, picked & 0xFF, FALSE);
            SetDlgItemInt(dialog, kGreenEdit, (picked >> 8) & 0xFF, FALSE);
            SetDlgItemInt(dialog, kBlueEdit, (picked >> 16) & 0xFF, FALSE);
            return TRUE;
        }
    }
    if (message == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        switch (LOWORD(wp)) {
        case IDOK:
            // The caller's colour is written only here, so a cancelled dialog leaves rgbResult as
            // it was. It must be read before EndDialog, while the edits are still there.
            cc->rgbResult = editsColor(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kAddCustom:
            // Goes round the sixteen places: the seventeenth colour added in one run replaces the
            // first.
            if (cc->lpCustColors) cc->lpCustColors[run->nextCustom++ % 16] = editsColor(dialog);
            return TRUE;
        default:
            break;
        }
    }
    if (message == WM_CLOSE) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// This way takes no scripted answer: a real modal dialog runs, and the result comes from its
// controls. It writes the record itself on both ways out, so ChooseColorW only passes its answer
// on.
BOOL templatedColorDialog(LPCHOOSECOLORW cc, ui::CommonDialogRecord& rec) {
    const DLGTEMPLATE* dialogTemplate = nullptr;
    if (cc->Flags & CC_ENABLETEMPLATEHANDLE) {
        // Under this flag hInstance is not a module but the handle of memory that already holds
        // the template.
        dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(reinterpret_cast<HGLOBAL>(cc->hInstance)));
    } else if (cc->lpTemplateName) {
        auto module = reinterpret_cast<HMODULE>(cc->hInstance);
        if (HRSRC found = FindResourceW(module, cc->lpTemplateName, RT_DIALOG))
            dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
    }
    if (!dialogTemplate) {
        t_error = CDERR_NOTEMPLATE;
        rec.note = "no template";
        record(std::move(rec));
        return FALSE;
    }
    ColorRun run;
    run.cc = cc;
    // Pushed before the dialog is made, because colorDialogProc is called from inside the next
    // call and ignores messages when it finds no run. The pointer to a local is good since the
    // call returns only when the dialog has ended.
    t_colorRuns.push_back(&run);
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, dialogTemplate, cc->hwndOwner, colorDialogProc,
                                                   reinterpret_cast<LPARAM>(cc));
    t_colorRuns.pop_back();
    // Anything but IDOK counts as cancelled, including the error value of a dialog that could not
    // be created.
    const bool ok = result == IDOK;
    rec.note = "template";
    rec.ok = ok;
    if (ok)
        rec.result = win::utf8ToUtf16(std::to_string(cc->rgbResult & 0xFF) + "," + std::to_string((cc->rgbResult >> 8) & 0xFF) +
                                      "," + std::to_string((cc->rgbResult >> 16) & 0xFF));
    record(std::move(rec));
    return ok;
}
}  // namespace

extern "C" {

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return fileDialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return fileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return t_error; }

BOOL ChooseColorW(LPCHOOSECOLORW cc) {
    t_error = 0;
    ui::CommonDialogRecord rec;
    rec.kind = ui::CommonKind::Color;
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORW)) {
        t_error = CDERR_STRUCTSIZE;
        rec.note = "bad structure size";
        record(std::move(rec));
        return FALSE;
    }
    // Must come before an answer is taken, or a template dialog would use up one meant for a plain
    // colour dialog.
    if (cc->Flags & (CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)) return templatedColorDialog(cc, rec);
    ui::CommonAnswer a;
    if (!take(ui::CommonKind::Color, &a) || a.cancel) {
        rec.note = a.cancel ? "cancelled" : "no answer, cancelled";
        record(std::move(rec));
        return FALSE;
    }
    // Only the three colour bytes are kept, so the high byte of a COLORREF is 0 in the result.
    cc->rgbResult = a.color & 0xFFFFFF;
    rec.result = win::utf8ToUtf16(std::to_string(cc->rgbResult & 0xFF) + "," + std::to_string((cc->rgbResult >> 8) & 0xFF) +
                                  "," + std::to_string((cc->rgbResult >> 16) & 0xFF));
    rec.ok = true;
    record(std::move(rec));
    return TRUE;
}

BOOL ChooseFontW(LPCHOOSEFONTW cf) {
    t_error = 0;
    ui::CommonDialogRecord rec;
    rec.kind = ui::CommonKind::Font;
    if (!cf || cf->lStructSize < sizeof(CHOOSEFONTW)) {
        t_error = CDERR_STRUCTSIZE;
        rec.note = "bad structure size";
        record(std::move(rec));
        return FALSE;
    }
    if (!cf->lpLogFont) {
        t_error = CDERR_INITIALIZATION;
        rec.note = "no LOGFONT";
        record(std::move(rec));
        return FALSE;
    }
    ui::CommonAnswer a;
    // Works like the file dialog: an answer with a bad size or no face is noted and the next one
    // is taken. Only a usable answer leaves the loop by the break.
    for (;;) {
        if (!take(ui::CommonKind::Font, &a) || a.cancel) {
            rec.note += a.cancel ? "cancelled" : "no answer, cancelled";
            record(std::move(rec));
            return FALSE;
        }
        // A size outside the allowed range is refused, as the dialog does.
        if ((cf->Flags & CF_LIMITSIZE) && (a.points < cf->nSizeMin || a.points > cf->nSizeMax)) {
            rec.note += "size " + std::to_string(a.points) + " out of range; ";
            continue;
        }
        if (a.text.empty() || a.points <= 0) {
            rec.note += "no face or size; ";
            continue;
        }
        break;
    }
    LOGFONTW& lf = *cf->lpLogFont;
    // With the flag, fields that are not set below, such as the character set, stay as the caller
    // gave them. Without it they are all cleared, so nothing uninitialised is returned.
    if (!(cf->Flags & CF_INITTOLOGFONTSTRUCT)) lf = LOGFONTW{};
    // Points to pixels at 96 to the inch, where adding 36 rounds to the nearest: 12 points give
    // (1152 + 36) / 72 = 16, so lfHeight is -16. The minus sign asks for character height and not
    // cell height.
    lf.lfHeight = -((a.points * 96 + 36) / 72);
    lf.lfWidth = 0;
    lf.lfWeight = a.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = a.italic ? 1 : 0;
    // lfFaceName holds 32 characters. A cut to 31 leaves the last one to the zeros set next, which
    // also end shorter names.
    std::u16string face = a.text.substr(0, 31);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.c_str(), face.size() * sizeof(char16_t));
    // Tenths of a point: 12 points are 120.
    cf->iPointSize = a.points * 10;
    cf->nFontType = static_cast<WORD>((a.bold ? BOLD_FONTTYPE : 0) | (a.italic ? ITALIC_FONTTYPE : 0) |
                                      (!a.bold && !a.italic ? REGULAR_FONTTYPE : 0));
    rec.result = face;
    rec.ok = true;
    record(std::move(rec));
    return TRUE;
}

// Returns a block from malloc that the caller owns and gives back through CoTaskMemFree. Unlike
// the other dialogs it leaves the thread's dialog error untouched.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi) {
    ui::CommonDialogRecord rec;
    rec.kind = ui::CommonKind::Folder;
    if (!bi) {
        rec.note = "no BROWSEINFO";
        record(std::move(rec));
        return nullptr;
    }
    rec.title = text16(bi->lpszTitle);
    ui::CommonAnswer a;
    if (!take(ui::CommonKind::Folder, &a) || a.cancel || a.text.empty()) {
        rec.note = a.cancel ? "cancelled" : "no answer, cancelled";
        record(std::move(rec));
        return nullptr;
    }
    std::u16string path = a.text;
    while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
    // SHGetPathFromIDListW is given no buffer size, so the limit is enforced here: at most 259
    // characters, which with the terminator fill a buffer of MAX_PATH.
    if (path.size() >= MAX_PATH) {
        rec.note = "path too long";
        record(std::move(rec));
        return nullptr;
    }
    // The item list of a folder is its path, with the terminator.
    auto* list = static_cast<char16_t*>(std::malloc((path.size() + 1) * sizeof(char16_t)));
    if (!list) return nullptr;
    std::memcpy(list, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    if (bi->pszDisplayName) {
        size_t slash = path.find_last_of(u"\\/");
        // The last part of the path, or the whole of it for a root: "C:\" ends in its slash and
        // would otherwise give an empty name.
        std::u16string name = slash == std::u16string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
        std::memcpy(bi->pszDisplayName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    }
    rec.result = path;
    rec.ok = true;
    record(std::move(rec));
    return reinterpret_cast<PIDLIST_ABSOLUTE>(list);
}

// Reads the list as terminated text, which is the form SHBrowseForFolderW gives it. The buffer
// must have room for the path and its terminator.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
    if (!list || !path) return FALSE;
    const auto* f = reinterpret_cast<const char16_t*>(list);
    size_t n = std::char_traits<char16_t>::length(f);
    std::memcpy(path, f, (n + 1) * sizeof(char16_t));
    return TRUE;
}

// Has to stay paired with the malloc in SHBrowseForFolderW.
void CoTaskMemFree(void* memory) { std::free(memory); }

}  // extern "C"

// ---------------------------------------------------------------- the framework's classes
#include "ui/afx.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName, DWORD flags,
                         const char16_t* filter, CWnd* parent, DWORD, BOOL)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog) {
    // Filled with zeros, so the buffer is a valid empty string before any name is copied in. Its
    // size is what fileDialog tests the chosen path against.
    m_file.assign(MAX_PATH * 2, u'\0');
    m_fileTitle.assign(MAX_PATH, u'\0');
    if (fileName) {
        std::u16string f(fileName);
        // A longer name is cut one short of the buffer, which keeps the last zero as its
        // terminator.
        std::copy(f.begin(), f.begin() + static_cast<long>(std::min(f.size(), m_file.size() - 1)), m_file.begin());
    }
    if (filter) {
        // '|' separates the pairs; the dialog takes them separated by terminators.
        m_filter = filter;
        for (char16_t& c : m_filter)
            if (c == u'|') c = u'\0';
        // Together with the string's own terminator this makes the double one that ends the list:
        // "Text|*.txt" becomes Text, 0, *.txt, 0, 0.
        m_filter += u'\0';
    }
    if (defaultExt) m_defExt = defaultExt;
    m_ofn.lStructSize = sizeof m_ofn;
    // m_ofn points into the members m_file, m_fileTitle, m_filter and m_defExt. They must not be
    // resized or reassigned while the dialog object is in use.
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpstrFileTitle = m_fileTitle.data();
    m_ofn.nMaxFileTitle = static_cast<DWORD>(m_fileTitle.size());
    m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrDefExt = defaultExt ? m_defExt.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    // Looked up at the call and not in the constructor, because the parent's window may be created
    // in between.
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }
CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }
CString CFileDialog::GetFileExt() const {
    // Offset 0 is the mark for a path without an extension. Used as a real offset it would return
    // the whole path.
    return m_ofn.nFileExtension ? CString(m_ofn.lpstrFile + m_ofn.nFileExtension) : CString();
}
CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}
CString CFileDialog::GetFolderPath() const {
    // One less than the name's offset drops the separator: in "C:\dir\a.txt" the name is at 7, so
    // six characters remain, "C:\dir".
    return m_ofn.nFileOffset ? CString(m_ofn.lpstrFile, m_ofn.nFileOffset > 1 ? m_ofn.nFileOffset - 1 : 0) : CString();
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = m_custom;
    // Black is 0 and sets no flag. That changes nothing in the template dialog, which starts from
    // 0 without the flag too.
    m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(const LOGFONTW* initial, DWORD flags, CDC*, CWnd* parent) : CCommonDialog(parent) {
    m_cf.lStructSize = sizeof m_cf;
    // The result is written into the member m_lf, which therefore has to live as long as m_cf is
    // used.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags;
    if (initial) {
        m_lf = *initial;
        // Makes ChooseFontW keep those fields of the initial font that the answer does not set.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    return ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}
