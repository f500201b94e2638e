/*
 * Registers six raster command objects on the host's command stack and forwards each run to its
 * handler. IMAGE, -IMAGE and the dialog route of IMAGEATTACH go on only when CheckDrawingWindow
 * agrees. Both attach commands first turn the host's pending files into a linked string list; when
 * one exists it is handed to the handler, released, and the pending path is cleared so that the
 * next run does not attach the same files again. Removal works on the whole group at once.
 */
#include "RasterCommands.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "AboutDialog.h"
#include "AttachImage.h"
#include "ImageClip.h"
#include "ImageCommand.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvResbuf.h"
#include "OvRxModule.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "sds_app.h"

namespace {

// The host's pending attach files as the argument list the attach handlers take; null for none.
sds_resbuf* pendingAttachRequest()
{
    sds_resbuf* head = nullptr;
    // Points at the link to fill next, so the files keep their order and an empty list needs no
    // special case. A failed allocation ends the loop and the nodes linked so far are still
    // returned.
    sds_resbuf** tail = &head;
    for (const std::u16string& path : OrvaSharedGlobals::GetImageAttachPath()) {
        sds_resbuf* rb = sds_newrb(RTSTR);
        if (!rb) break;
        auto* text = static_cast<char16_t*>(std::malloc((path.size() + 1) * sizeof(char16_t)));
        if (!text) {
            sds_relrb(rb);
            break;
        }
        // copy() writes no terminator, hence the extra element and the zero after it.
        path.copy(text, path.size());
        text[path.size()] = 0;
        rb->resval.rstring = text;
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

template <typename T>
void registerOne()
{
    OdSmartPtr<T> command = OdRxObjectImpl<T>::createObject();
    CommandUtils::registerCommand(command.get());
}

}  // namespace

RasterCommand::RasterCommand(uint32_t localText, const char16_t* globalName)
    : m_localName(__ResourceString(localText, u"RASTERUISTRINGS").str().c_str()), m_globalName(globalName),
      m_groupName(kGroup)
{
}

// Result code 3, as the host expects of a command that cannot be undefined.
void RasterCommand::undefine(bool) { throw OdError(eNotImplementedYet); }

void ImageCommand::execute(OdEdCommandContext*)
{
    if (!CheckDrawingWindow()) return;
    RunRasterOperation(1001, nullptr);
    sds_retvoid();
}

void ImageCLCommand::execute(OdEdCommandContext*)
{
    if (!CheckDrawingWindow()) return;
    if (BindRasterEngine() != kRasterError) ImageCommandLine();
    sds_retvoid();
}

void ImageAttachCommand::execute(OdEdCommandContext*)
{
    if (sds_resbuf* pending = pendingAttachRequest()) {
        ImageAttachDialogCommand(pending);
        OrvaReleaseResbuf(pending);
        OrvaSharedGlobals::SetImageAttachPath(nullptr);
        return;
    }
    if (!CheckDrawingWindow()) return;
    AttachImageWithDialog(nullptr);
    sds_retvoid();
}

void ImageAttachCLCommand::execute(OdEdCommandContext*)
{
    sds_resbuf* pending = pendingAttachRequest();
    ImageAttachCommandLine(pending);
    OrvaReleaseResbuf(pending);
    OrvaSharedGlobals::SetImageAttachPath(nullptr);
}

void ImageClipCommand::execute(OdEdCommandContext*) { ImageClipHandler(nullptr); }

void ImageAboutCommand::execute(OdEdCommandContext*) { ImageAboutHandler(nullptr); }

void RegisterRasterCommands()
{
    // Registration stops at the first command that raises an OdError; those after it in this order
    // are not tried.
    try {
        registerOne<ImageClipCommand>();
        registerOne<ImageAboutCommand>();
        registerOne<ImageAttachCLCommand>();
        registerOne<ImageAttachCommand>();
        registerOne<ImageCLCommand>();
        registerOne<ImageCommand>();
    } catch (const OdError&) {
        // Already there from an earlier start of the application: those stay.
    }
}

void RemoveRasterCommands() { odedRegCmds()->removeGroup(RasterCommand::kGroup); }
