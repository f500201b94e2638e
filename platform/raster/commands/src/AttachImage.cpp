/*
 * Collects an image file and its placement from command arguments, prompts or dialogs, packs them
 * into a RasterNewRequest and hands that to RunRasterOperation. The command-line handler parses
 * its arguments first and asks for a file when the first one is not a string. The dialog handler
 * goes through AttachImageWithDialog, which checks a chosen file and then copies the attach
 * dialog's values into the record. The record points to its texts, so the strings behind them must
 * live until the operation returns.
 */
#include "AttachImage.h"

#include <cmath>

#include "AttachDialog.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "OvRxModule.h"
#include "sds_app.h"
#include "win/text.h"

namespace {

// Radians in one degree: the rotation argument comes in degrees, the record keeps radians.
constexpr double kDegree = 0.017453292519943295;
constexpr double kZero = 1e-12;
constexpr int32_t kFileCapacity = 4096;
// Overwrite prompt, hide read-only, file must exist, explorer style, resizable.
constexpr DWORD kFileDialogFlags = 0x881006;

// Letter case may be mixed here because the lookup ignores it. ChooseAttachableFile turns away an
// extension not listed here before the engine is asked about the file.
const char16_t* const kExtensions[] = {u"BMP", u"TIF", u"TIFF", u"JPG", u"JPEG", u"PNG", u"JPE",
                                       u"JFIF", u"DIB", u"RLE", u"GIF", u"GFA", u"GIFF", u"EMF",
                                       u"EMZ", u"ICO", u"WMF", u"WMZ", u"ecw", u"ers", u"ntf"};

// The hook the framework had put in the dialog's record; the raster hook passes every message on to it.
LPOFNHOOKPROC& frameworkHook()
{
    // One slot shared by all file dialogs of this module: the CRasterFileDialog constructor fills
    // it and RasterFileDialogHook reads it on each message.
    static LPOFNHOOKPROC hook = nullptr;
    return hook;
}

CWnd* mainWindow() { return AfxGetMainWnd(); }

bool chooseInDialog(std::u16string& path, CWnd* parent)
{
    std::u16string patterns;
    // The engine entry may be unset; the filter then has its label but no patterns.
    if (RasterEngine().getSupportedFormats) {
        std::u16string buffer(kFileCapacity, u'\0');
        RasterEngine().getSupportedFormats(buffer.data(), kFileCapacity, 0);
        patterns.assign(buffer.c_str());
    }
    const std::u16string filter = HostText(5) + u"|" + patterns + u"|";
    const std::u16string title = HostText(6);
    HINSTANCE previous = AfxGetResourceHandle();
    if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    CRasterFileDialog dialog(filter.c_str(), kFileDialogFlags, parent ? parent : mainWindow());
    // The dialog's record keeps only this pointer, so the title string has to stay alive until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title.c_str();
    const INT_PTR answer = dialog.DoModal();
    AfxSetResourceHandle(previous);
    if (answer != IDOK) return false;
    path = dialog.GetPathName().GetString();
    if (path.empty()) {
        sds_printf(u"%s", HostText(1).c_str());
        return false;
    }
    return true;
}

void warn(const std::u16string& text, UINT icon) { AfxMessageBox(text.c_str(), MB_OK | icon); }

}  // namespace

CRasterFileDialog::CRasterFileDialog(const char16_t* filter, DWORD flags, CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, flags, filter, parent)
{
    // The framework's hook is saved before it is replaced. The test keeps the raster hook from
    // being stored as its own successor, which would make it call itself without end.
    if (m_ofn.lpfnHook != RasterFileDialogHook) frameworkHook() = m_ofn.lpfnHook;
    m_ofn.lpfnHook = RasterFileDialogHook;
    m_ofn.Flags |= OFN_ENABLEHOOK;
}

UINT_PTR RasterFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // For an explorer-style dialog the hook receives a child window; the visible frame with
        // the title bar buttons is its parent.
        if (HWND frame = ::GetParent(dialog))
            ::SetWindowLongPtrW(frame, GWL_EXSTYLE, ::GetWindowLongPtrW(frame, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_CONTEXTHELP));
    }
    return frameworkHook() ? frameworkHook()(dialog, message, wParam, lParam) : 0;
}

bool IsSupportedImageExtension(const std::u16string& extension)
{
    for (const char16_t* known : kExtensions)
        if (win::compareNoCase(extension, known) == 0) return true;
    return false;
}

int32_t ParseAttachArguments(RasterNewRequest& record, const sds_resbuf* args)
{
    // The reset and the defaults come before the argument check, so a failed parse still leaves a
    // usable record that asks for point, size and rotation. ImageAttachCommandLine relies on this
    // when it fills in a chosen file.
    record = RasterNewRequest{};
    record.pickInsertion = 1;
    record.pickSize = 1;
    record.size = 1.0;
    record.height = 1.0;
    record.pickRotation = 1;
    record.displayFlags = 7;
    if (!args || args->restype != RTSTR || !args->resval.rstring) return kRasterError;
    record.loadPath = record.storedPath = args->resval.rstring;
    const sds_resbuf* next = args->rbnext;
    if (next && next->restype == RT3DPOINT) {
        record.insertionX = next->resval.rpoint[0];
        record.insertionY = next->resval.rpoint[1];
        record.insertionZ = next->resval.rpoint[2];
        // A given point also settles the rotation.
        record.pickInsertion = 0;
        record.pickRotation = 0;
        next = next->rbnext;
    }
    // Each optional argument is consumed only when its type fits; otherwise the same argument is
    // tried against the next kind. A file followed directly by the real 2.5 thus gives a scale
    // with the insertion point still picked.
    if (next && next->restype == RTPOINT) {
        record.size = next->resval.rpoint[0];
        record.height = next->resval.rpoint[1];
        // Both sides must differ from zero to count as given: (4, 3) settles the size, (4, 0)
        // leaves it to be asked.
        record.pickSize = std::fabs(record.size) <= kZero || std::fabs(record.height) <= kZero ? 1 : 0;
        next = next->rbnext;
    } else if (next && next->restype == RTREAL) {
        record.size = next->resval.rreal;
        record.height = 0.0;
        // A zero scale leaves pickSize at its default of 1, so the size is still asked. With 2.5
        // the record holds size 2.5, height 0 and pickSize 0.
        if (std::fabs(record.size) > kZero) record.pickSize = 0;
        next = next->rbnext;
    }
    // After a scale, a second real lands here: 2.5 then 90.0 gives a rotation of about 1.5708.
    // Without a scale or size in between, a lone real is taken as the scale, while a short such as
    // 90 is taken as the rotation.
    if (next && (next->restype == RTREAL || next->restype == RTSHORT)) {
        record.rotation = (next->restype == RTREAL ? next->resval.rreal : double(next->resval.rint)) * kDegree;
        record.pickRotation = 0;
        next = next->rbnext;
    }
    if (next && next->restype == RTSTR) record.imageName = next->resval.rstring;
    return kRasterOk;
}

int32_t ChooseImageFile(std::u16string& path, CWnd* parent)
{
    sds_resbuf filedia{};
    // If FILEDIA cannot be read as a short, the dialog is used.
    const bool askInDialog = sds_getvar(u"FILEDIA", &filedia) == RTNORM && filedia.restype == RTSHORT
                                 ? filedia.resval.rint != 0
                                 : true;
    const bool queued = sds_isuiqueueempty() == 0;
    if (queued || !askInDialog) {
        for (;;) {
            std::u16string answer(kFileCapacity, u'\0');
            // The first argument lets the answer contain blanks, which file paths may have. Any
            // result but RTNORM ends the choice with 0; a name that is not found only prompts
            // again.
            if (sds_getstring(1, HostText(32).c_str(), answer.data(), kFileCapacity) != RTNORM) return 0;
            answer.resize(std::char_traits<char16_t>::length(answer.c_str()));
            if (answer == u"~") break;
            std::u16string found(kFileCapacity, u'\0');
            if (sds_findfile(answer.c_str(), found.data(), kFileCapacity) == RTNORM) {
                path.assign(found.c_str());
                return 1;
            }
            sds_printf(u"%s", HostText(33).c_str());
        }
    }
    return chooseInDialog(path, parent) ? 1 : 0;
}

int32_t ChooseAttachableFile(std::u16string& path)
{
    for (;;) {
        // Cleared on each round, so a cancelled choice leaves an empty path. That has no dot and
        // ends the loop below, which is why the result of ChooseImageFile is not needed.
        path.clear();
        ChooseImageFile(path, nullptr);
        while (!path.empty() && (path.back() == u' ' || path.back() == u'\t' || path.back() == u'\r' ||
                                 path.back() == u'\n'))
            path.pop_back();
        const size_t dot = path.rfind(u'.');
        if (dot == std::u16string::npos) return kRasterCancel;
        if (!IsSupportedImageExtension(path.substr(dot + 1))) {
            warn(u"Vardaplan does not support this file format.", 0);
            return kRasterCancel;
        }
        RunRasterOperation(1010, nullptr);
        RasterImageInfo info{};
        const int32_t read = RasterEngine().getImageInfo ? RasterEngine().getImageInfo(path.c_str(), &info) : 0;
        // An unreadable or empty image shows a warning and starts a new choice, unlike an
        // unsupported extension, which ends the command.
        if (read && info.width != 0 && info.height != 0) return kRasterOk;
        warn(read ? LibraryText(126, u"The image file holds no picture (its size is 0).")
                  : LibraryText(87, u"The image file cannot be read."),
             MB_ICONWARNING);
    }
}

int32_t ImageAttachCommandLine(const sds_resbuf* args)
{
    if (!CheckDrawingWindow()) return kRasterError;
    RunRasterOperation(1010, nullptr);
    RasterNewRequest record{};
    int32_t rc = ParseAttachArguments(record, args);
    // Declared outside the branch because the record points into it while the operation runs. If
    // no file is chosen either, rc keeps the parse error.
    std::u16string chosen;
    if (rc == kRasterOk) {
        rc = RunRasterOperation(1008, &record);
    } else if (ChooseImageFile(chosen, mainWindow())) {
        record.loadPath = record.storedPath = chosen.c_str();
        rc = RunRasterOperation(1008, &record);
    }
    sds_retvoid();
    return rc;
}

int32_t AttachImageWithDialog(const char16_t* fileName)
{
    RunRasterOperation(1010, nullptr);
    CRasterInsert dialog(mainWindow());
    std::u16string path;
    if (fileName && *fileName) {
        path = fileName;
    } else if (const int32_t rc = ChooseAttachableFile(path); rc != kRasterOk) {
        return rc;
    }
    dialog.m_imagePath = path;
    HINSTANCE previous = AfxGetResourceHandle();
    // The dialog template is looked up through this global handle, so it is switched for the run
    // and put back on either answer.
    if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    const INT_PTR answer = dialog.DoModal();
    AfxSetResourceHandle(previous);
    if (answer != IDOK) return kRasterNone;
    // Named copies, since the record takes pointers that must stay valid through operation 1004.
    const std::u16string stored = dialog.m_storedPath.GetString();
    const std::u16string name = dialog.m_imageName.GetString();
    RasterNewRequest record{};
    record.pickInsertion = dialog.m_pointOnScreen;
    record.insertionX = dialog.m_x;
    record.insertionZ = dialog.m_z;
    record.insertionY = dialog.m_y;
    record.pickSize = dialog.m_sizeOnScreen;
    record.size = dialog.m_width;
    record.height = dialog.m_height;
    record.pickRotation = dialog.m_rotationOnScreen;
    record.rotation = dialog.m_rotation;
    record.loadPath = path.c_str();
    record.storedPath = stored.c_str();
    record.imageName = name.c_str();
    record.displayFlags = dialog.m_displayFlags;
    return RunRasterOperation(1004, &record);
}

int32_t ImageAttachDialogCommand(const sds_resbuf* args)
{
    if (!CheckDrawingWindow()) return kRasterError;
    AttachImageWithDialog(args && args->restype == RTSTR ? args->resval.rstring : nullptr);
    sds_retvoid();
    return kRasterOk;
}
