// PC3EDIT: a configuration file, or a new configuration of a Windows printer, edited in the sheet and
// saved under the name the user confirms.
#include <algorithm>
#include <vector>

#include "OrvaCommon.h"
#include "OrvaPC3EditorApp.h"
#include "OvChangeCfgDlg.h"
#include "OvHost.h"
#include "OvLangResources.h"
#include "OvPCfgDlg.h"
#include "OvPlotTools.h"
#include "PC3EditorCommand.h"
#include "print/winspool.h"
#include "sds.h"
#include "win/file.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// A new configuration of the printer, completed by its driver; null when there is none or the driver
// does not answer.
OdSharedPtr<OvPlotCfg3> configurationOfPrinter(const OdString& printerName)
{
    // The steps are: create the configuration, turn it into a settings block, let the driver
    // complete the block, and read the answer back. A failure at any of them returns null.
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(printerName);
    if (cfg.isNull()) return cfg;
    const OdArray<unsigned char> block = cfg->toDevMode();
    if (block.isEmpty()) return OdSharedPtr<OvPlotCfg3>();
    std::u16string name(cfg->meta.win_device_name.c_str());
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr) || !printer) return OdSharedPtr<OvPlotCfg3>();
    // Mode 0 only asks for the size the driver needs. A negative answer is an error and counts as
    // 0 below.
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    std::vector<unsigned char> input(block.getPtr(), block.getPtr() + block.size());
    // For a block of 300 bytes and a driver size of 1200 the output has 1200 bytes; for an answer
    // of -1 it has 300.
    std::vector<unsigned char> output(std::max<size_t>(input.size(), size > 0 ? static_cast<size_t>(size) : 0));
    bool updated = false;
    // Without DM_IN_PROMPT the driver merges the input into its settings and shows no dialog.
    if (DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<PDEVMODEW>(output.data()),
                            reinterpret_cast<PDEVMODEW>(input.data()), DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK) {
        bool changed = false;
        updated = cfg->updateFromDevMode(*reinterpret_cast<const DEVMODEW*>(output.data()), cfg->meta.win_device_name, changed);
    }
    ClosePrinter(printer);
    // What counts is that the block was taken over, not whether it changed anything; a driver that
    // agrees with every setting is still a success.
    return updated ? cfg : OdSharedPtr<OvPlotCfg3>();
}

// The name proposed for a configuration without a file: the printer's name, its separators made
// underscores, in the first printer-configuration folder (made when missing).
CString proposedName(const OvPlotCfg3& cfg, const OdString& folderSetting)
{
    std::u16string folder(FilePath::GetFirstPath(folderSetting).c_str());
    // The result is ignored, since the folder normally exists already. Only the last folder of the
    // path can be made this way.
    if (!folder.empty()) CreateDirectoryW(folder.c_str(), nullptr);
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    std::u16string name(cfg.meta.win_device_name.c_str());
    // A network printer's name would otherwise read as folders: \\srv\Plotter becomes
    // __srv_Plotter. The extension is left for OvChangeCfgDlg to add.
    std::replace_if(name.begin(), name.end(), [](char16_t c) { return c == u'|' || c == u'/' || c == u'\\'; }, u'_');
    return CString(folder + name);
}

CString nameAndExtension(const CString& path)
{
    // A path without a separator is already a bare name and comes back whole.
    const size_t slash = path.str().find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : CString(path.str().substr(slash + 1));
}

}  // namespace

PC3EditCommand::PC3EditCommand() : PC3EditorCommand(3000, u"PC3EDIT") {}

// Takes its two inputs from the context or from the prompt, loads a configuration, runs the sheet
// and then the save-name dialog, and hands back "fileName" and "result". The early returns set
// neither value.
void PC3EditCommand::execute(OdEdCommandContext* context)
{
    OdResBufPtr name = pc3CommandInput(context, u"plotCfgName");
    OdResBufPtr systemPrinter = pc3CommandInput(context, u"bSystemPrinter");
    // Typed at the prompt (no program named anything): the user names a file or a printer.
    if (name.isNull() && systemPrinter.isNull()) {
        char16_t answer[512] = u"";
        // The first argument, 1, lets the answer contain blanks, which printer names often do.
        if (sds_getstring(1, u"Enter a plotter configuration file (.pc3) or a printer name: ", answer, 512) != RTNORM ||
            !answer[0]) {
            ovPrintf(u"PC3EDIT: no plotter configuration or printer was named; nothing was edited.\n");
            return;
        }
        const std::u16string typed(answer);
        // "a4.PC3" is taken as a file whatever its case. The name needs at least one character
        // before the extension, so ".pc3" alone is taken as a printer.
        const bool file = typed.size() > 4 && win::toUpper(typed.substr(typed.size() - 4)) == u".PC3";
        name = OdResBuf::newRb(OdResBufType::kRtString, OdString(answer));
        systemPrinter = OdResBuf::newRb(290);
        systemPrinter->setBool(!file);
    }
    // A program that names only one of the two: the command line says so instead of nothing.
    if (name.isNull() || systemPrinter.isNull()) {
        ovPrintf(u"PC3EDIT edits the plotter configuration a program names (\"plotCfgName\" and "
                 u"\"bSystemPrinter\" in the command context); none was named, so nothing was edited.\n");
        return;
    }

    OdSharedPtr<OvPlotCfg3> cfg;
    OdString fileName;
    if (systemPrinter->getBool()) {
        cfg = configurationOfPrinter(name->getString());
    } else {
        OdString path;
        bool printerChanged = false;
        // A file that is not found leaves cfg null, and so ends in the same message as one that
        // cannot be read.
        if (LocalSearch::SearchPC3File(name->getString(), path)) cfg = OvPlotCfg3::read(path, printerChanged);
        fileName = path;
    }
    if (cfg.isNull()) {
        ovPrintf(u"PC3EDIT: the plotter configuration %s cannot be read; nothing was edited.\n", name->getString().c_str());
        return;
    }

    bool result = false;
    {
        // Declared before the dialogs and thus destroyed after them, so the editor's resources
        // stay selected for their whole life. The enclosing block ends the scope before the
        // results are handed back.
        PC3ResourceSentry resources;
        const OdString folders = LocalSearch::PC3FolderSetting();
        OvPCfgDlg sheet;
        sheet.setPlotCfg(cfg, CString(fileName.c_str()), CString(FilePath::GetFirstPath(folders).c_str()));
        // A sheet closed with OK but without a change saves nothing, and result stays false.
        if (sheet.DoModal() == IDOK && sheet.isModified()) {
            CString proposal = sheet.fileName();
            // A configuration made from a printer has no file name unless the sheet gave it one,
            // so a name is built from the printer's.
            if (proposal.IsEmpty() && !cfg->meta.win_device_name.isEmpty()) proposal = proposedName(*cfg, folders);
            OvChangeCfgDlg saveName(proposal);
            if (saveName.DoModal() == IDOK) {
                if (cfg->write(OdString(saveName.path().GetString()))) {
                    // The caller gets the name without its folder after a save. Otherwise fileName
                    // keeps the path that was found, or stays empty for a printer.
                    fileName = OdString(nameAndExtension(saveName.path()).GetString());
                    result = true;
                } else {
                    std::u16string message;
                    PvPrompts::getPrompt(message, 201, u"ORVAPC3EDITORRES", 0, true, nullptr);
                    MessageBoxW(nullptr, message.c_str(), AppIdentity::getAppName().c_str(), MB_OK | MB_ICONWARNING);
                }
            }
        }
    }
    context->setArbitraryData(u"fileName", OdResBuf::newRb(OdResBufType::kRtString, fileName).get());
    OdResBufPtr done = OdResBuf::newRb(290);
    done->setBool(result);
    context->setArbitraryData(u"result", done.get());
}
