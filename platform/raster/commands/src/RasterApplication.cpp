/*
 * Connects the host with the raster commands. RunRasterApplication registers the commands, loads
 * the text library and then loops on sds_link, where the reply to one request is handed over as
 * the next is fetched. A LISP call arrives as a function code, which picks a handler from a table,
 * and the handler's result is turned into the reply. The numbered operations are a second way to
 * the same features, for callers that hold a code and an argument. One static object shares the
 * library handle, the caption and the selected image among them.
 */
#include "RasterApplication.h"

#include <cstring>

#include "AboutDialog.h"
#include "AttachImage.h"
#include "ImageCommand.h"
#include "ImageClip.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RasterCommands.h"
#include "RasterDialog.h"
#include "RasterEngineBinding.h"
#include "Transparency.h"
#include "OvRxModule.h"
#include "sds_app.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

constexpr int32_t kTextCapacity = 512;

// Used by reference only: argv points into this object's own appName and MFC keeps pointers into
// caption, so a copy would still refer to the first object.
struct ApplicationState {
    HMODULE resources = nullptr;
    char16_t appName[512] = {};
    char16_t appNameCopy[512] = {};
    char16_t* argv[1] = {appName};
    int64_t selectedImage[2] = {0, 0};
    // The caption MFC gives message boxes: library text 115 while the library is loaded.
    std::u16string caption;
};

ApplicationState& state()
{
    static ApplicationState s;
    return s;
}

int32_t imageManager(const sds_resbuf*)
{
    if (!CheckDrawingWindow()) return kRasterError;
    const int32_t rc = RunRasterOperation(1001, nullptr);
    if (rc != kRasterOk) return rc;
    // Keeps LISP from printing a value after the command; other results have gone back before
    // this.
    sds_retvoid();
    return kRasterOk;
}

int32_t imageClip(const sds_resbuf* args) { return ImageClipHandler(args); }
int32_t imageAbout(const sds_resbuf* args) { return ImageAboutHandler(args); }
int32_t transparency(const sds_resbuf* args) { return TransparencyCommand(args); }

struct LispRow {
    const char16_t* name;
    int32_t (*handler)(const sds_resbuf*);
};

// The row index is the function code, so 3 is "c:-image". An added row needs kLispFunctionCount
// raised with it, and a changed order changes the codes.
const LispRow kLispTable[kLispFunctionCount] = {
    {u"c:imageattach", ImageAttachDialogCommand}, {u"c:-imageattach", ImageAttachCommandLine},
    {u"c:image", imageManager},                    {u"c:-image", ImageManagementCommand},
    {u"c:imageclip", imageClip},                   {u"c:imageabout", imageAbout},
    {u"c:transparency", transparency},
};

void setCaption(const std::u16string& caption)
{
    // Assigned first, as this may move the text; both MFC pointers are then set to where it now
    // lies.
    state().caption = caption;
    if (CWinApp* app = AfxGetStaticModuleState()->m_pCurrentWinApp) app->m_pszAppName = state().caption.c_str();
    AfxGetStaticModuleState()->m_lpszCurrentAppName = state().caption.c_str();
}

// The request after `reply` and what it asks; false when the loop is over.
bool serveRequest(int32_t& reply)
{
    const int32_t request = sds_link(reply);
    if (request < 0) {
        sds_printf(u"Templt: bad status from sds_link() = %d\n", request);
        sds_exit(-1);
        return false;
    }
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Requests without a result of their own are answered with 1; only a LISP call replaces it.
    reply = 1;
    switch (request) {
    case SDS_RQQUIT:
        // Commands go first, so that none can start while the images and texts are being freed.
        // freeAllImages is tested because the engine need not have been bound by then.
        RemoveRasterCommands();
        if (RasterEngine().freeAllImages) RasterEngine().freeAllImages();
        FreeRasterResources();
        break;
    case SDS_RQXLOAD:
        if (CWinApp* app = AfxGetStaticModuleState()->m_pCurrentWinApp) {
            void* main = nullptr;
            sds_getmainhwnd(&main);
            // A host without a program window hands out a handle that is none: dialogs then have no parent.
            app->m_pMainWnd = main && ::IsWindow(static_cast<HWND>(main)) ? CWnd::FromHandle(static_cast<HWND>(main)) : nullptr;
        }
        break;
    case SDS_RQSUBR: {
        const int32_t funcode = sds_getfuncode();
        reply = ReplyFor(DispatchLispCall(funcode, sds_getargs()));
        break;
    }
    default:
        break;
    }
    return true;
}

}  // namespace

std::u16string LibraryText(uint32_t id, const char16_t* fallback)
{
    if (HMODULE resources = state().resources) {
        char16_t buffer[kTextCapacity] = {};
        const int n = LoadStringW(resources, id, buffer, kTextCapacity);
        if (n > 0) return std::u16string(buffer, size_t(n));
    }
    return fallback ? fallback : u"";
}

std::u16string HostText(uint32_t id) { return __ResourceString(id, u"RASTERUISTRINGS").str(); }

int ShortHostVariable(const char16_t* name, int fallback)
{
    sds_resbuf rb{};
    // The type is checked before rint is read, since the value lies in a union that may hold
    // another kind of data.
    return sds_getvar(name, &rb) == kRasterOk && rb.restype == RTSHORT ? rb.resval.rint : fallback;
}

void* RasterResources() { return state().resources; }

bool LoadRasterResources()
{
    if (state().resources) return true;
    HMODULE library = LoadLibraryW(kRasterResourceLibrary);
    // Installed in the language folder beside the program, where the engine finds it too.
    if (!library) library = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle,
                                                     kRasterResourceLibrary, nullptr, nullptr);
    if (!library) return false;
    state().resources = library;
    // Must follow the storing of the handle, since LibraryText reads text 115 through it.
    setCaption(LibraryText(115, u"MirenRaster"));
    return true;
}

void FreeRasterResources()
{
    if (!state().resources) return;
    FreeLibrary(state().resources);
    // With null a second call does nothing and LibraryText gives its fallbacks.
    state().resources = nullptr;
}

int64_t* SelectedImage() { return state().selectedImage; }

bool CheckDrawingWindow()
{
    sds_resbuf value{};
    if (sds_getvar(u"WNDLMDI", &value) == kRasterOk && value.restype == RTSHORT && value.resval.rint != 0) return true;
    if (sds_getviewhwnd()) return true;
    sds_printf(u"%s", HostText(116).c_str());
    return false;
}

int32_t RunRasterOperation(int32_t code, void* argument)
{
    switch (code) {
    case 1001:
        return RunImageManager();
    case 1003:
        if (!argument) return kRasterError;
        return NewClipBoundary(static_cast<const int64_t*>(argument));
    case 1004:
    case 1008:
        if (BindRasterEngine() != kRasterOk) return kRasterError;
        // Both codes run the same engine function, told apart by 0 for 1004 and 1 for 1008.
        RasterEngine().rasterNew(code == 1004 ? 0 : 1, argument);
        return kRasterOk;
    case 1006:
        sds_command(RTSTR, u"_.Redraw", 0);
        return kRasterOk;
    case 1007:
        if (argument) ResetClipBoundary(static_cast<const int64_t*>(argument));
        return kRasterOk;
    case 1009:
        if (BindRasterEngine() != kRasterOk) return kRasterError;
        // The result of either form is dropped: once the engine is bound, 1009 returns 5100.
        if (argument)
            ImageCommandArgs(static_cast<const sds_resbuf*>(argument));
        else
            ImageCommandLine();
        return kRasterOk;
    case 1010:
        return BindRasterEngine() == kRasterOk ? kRasterOk : kRasterError;
    default:
        // An unknown code is no error here: nothing runs and 5100 comes back.
        return kRasterOk;
    }
}

const char16_t* LispFunctionName(int32_t funcode)
{
    return funcode >= 0 && funcode < kLispFunctionCount ? kLispTable[funcode].name : nullptr;
}

int32_t DispatchLispCall(int32_t funcode, const sds_resbuf* args)
{
    if (funcode < 0 || funcode >= kLispFunctionCount) {
        sds_fail(u"Received nonexistent function code.");
        return kRasterError;
    }
    return kLispTable[funcode].handler(args);
}

// Not only errors become 3: 5000 does as well, like -5002 for a cancel.
int32_t ReplyFor(int32_t result) { return result == kRasterOk ? 1 : 3; }

void RunRasterApplication()
{
    ApplicationState& s = state();
    bool loaded = false;
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        RegisterRasterCommands();
        SDS_GetGlobals(s.appName, 512);
        // Copies 511 characters and leaves the last place for the terminator set next.
        std::memcpy(s.appNameCopy, s.appName, sizeof(s.appNameCopy) - sizeof(char16_t));
        s.appNameCopy[511] = 0;
        // argv[0] is appName, so SDS_GetGlobals has to fill it before this call.
        sds_init(1, s.argv);
        loaded = LoadRasterResources();
        if (!loaded) {
            const std::u16string text = u"Can't load " + std::u16string(kRasterResourceLibrary);
            MessageBoxW(OrvaSharedGlobals::GetMainHWND(), text.c_str(), nullptr, MB_OK | MB_ICONERROR);
        }
    }
    if (!loaded) {
        // The commands registered above are taken back before the host gets its one link and the
        // exit.
        RemoveRasterCommands();
        sds_link(1);
        sds_exit(-1);
        return;
    }
    // The module's state is in force whenever this module runs; at each link control is the host's.
    int32_t reply = 1;
    while (serveRequest(reply)) {
    }
}
