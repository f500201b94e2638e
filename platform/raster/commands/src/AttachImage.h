// Attaching an image from the command line: the arguments of "c:-imageattach", the choice of the file
// (on the command line or in the file dialog) and the check of a chosen file before it is attached.
#pragma once

#include <cstdint>
#include <string>

#include "raster/RasterRecords.h"
#include "sds.h"
#include "ui/afx.h"

// The file dialog of the file choice; its hook takes the context-help button off the dialog's frame.
class CRasterFileDialog : public CFileDialog {
public:
    CRasterFileDialog(const char16_t* filter, DWORD flags, CWnd* parent);
};
// The hook of CRasterFileDialog: at WM_INITDIALOG the parent of `dialog` loses WS_EX_CONTEXTHELP; every
// message then goes on to the hook the framework had set (0 without one).
UINT_PTR RasterFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The extension (the text after the last dot) is one the engine reads, letter case aside.
bool IsSupportedImageExtension(const std::u16string& extension);

// The command-line defaults, then the arguments: the file (a string), and, each optional and in order,
// a 3D insertion point, a size (2D point: width and height) or scale (real), a rotation in degrees (real
// or short) and an image name. The record's texts point into `args`. 5100; -5001 when the first argument
// is not a string.
int32_t ParseAttachArguments(RasterNewRequest& record, const sds_resbuf* args);

// The image file: asked on the command line while a script runs or FILEDIA is 0 ("~" opens the dialog),
// else from the file dialog (parent: `parent`, or the application's main window). 1 when chosen.
int32_t ChooseImageFile(std::u16string& path, CWnd* parent);

// Chooses files until one is accepted: trailing blanks trimmed, an extension of the table, an image the
// engine reads with a size. 5100 with `path` set; -5002 when the choice ends without one (the reason
// shown in a message box, or none for a cancelled choice or a name without extension).
int32_t ChooseAttachableFile(std::u16string& path);

// The dialog attach: the file passed in (used unchanged) or one chosen and checked, the attach dialog,
// and the engine's attach of what the dialog holds. Operation 1004's result; 5000 for a cancelled
// dialog; -5002 when no usable file was chosen.
int32_t AttachImageWithDialog(const char16_t* fileName);
// The handler of "c:imageattach": the dialog attach of the first argument's file, or of a chosen one.
// 5100; -5001 without a drawing.
int32_t ImageAttachDialogCommand(const sds_resbuf* args);

// The handler of "c:-imageattach": the arguments' image, or a chosen file, attached by the engine with
// its prompts for what the arguments leave open. The last operation's result; -5001 without a drawing.
int32_t ImageAttachCommandLine(const sds_resbuf* args);
