// A plug-in for the editor's end-to-end test: PC3EDITRUN hands PC3EDIT a printer through the command
// context, prints what it answered, then asks PC3GETDEVMODE for the file it wrote.
#include <cstring>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "print/winspool.h"
#include "sds.h"

namespace {

// A command may leave a key unset, so the results are tested with isNull before they are read.
OdResBufPtr value(OdEdCommandContext* context, const OdChar* key)
{
    return OdResBuf::cast(context->arbitraryData(key).get());
}

void editRun(OdEdCommandContext* context)
{
    char16_t printer[256] = u"";
    // A cancelled or failed prompt ends the command without printing, before anything is put into
    // the context.
    if (sds_getstring(1, u"Printer: ", printer, 256) != RTNORM) return;
    // The context carries both the arguments and the answers: the command reads these keys and
    // leaves fileName and result in the same place.
    context->setArbitraryData(u"plotCfgName", OdResBuf::newRb(OdResBufType::kRtString, OdString(printer)).get());
    OdResBufPtr system = OdResBuf::newRb(290);
    system->setBool(true);
    context->setArbitraryData(u"bSystemPrinter", system.get());
    odedRegCmds()->executeCommand(u"_PC3EDIT", context, OdEdCommandStack::kBothNames);
    OdResBufPtr fileName = value(context, u"fileName");
    OdResBufPtr result = value(context, u"result");
    if (fileName.isNull() || result.isNull()) {
        ovPrintf(u"PC3EDIT set no result\n");
        return;
    }
    ovPrintf(u"fileName=%s result=%d\n", fileName->getString().c_str(), result->getBool() ? 1 : 0);

    // The file name PC3EDIT answered becomes the device name of the second command, which ties the
    // two steps together.
    context->setArbitraryData(u"deviceName", OdResBuf::newRb(OdResBufType::kRtString, fileName->getString()).get());
    context->setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString()).get());
    odedRegCmds()->executeCommand(u"_PC3GETDEVMODE", context, OdEdCommandStack::kBothNames);
    OdResBufPtr printerName = value(context, u"printerName");
    OdResBufPtr devMode = value(context, u"devMode");
    if (printerName.isNull() || devMode.isNull()) return;
    const OdArray<OdUInt8>& block = devMode->getBinaryChunk();
    // Stays -1 when the block is too short for a DEVMODEW, so the printed line tells that from a
    // real number of copies.
    int copies = -1;
    if (block.size() >= sizeof(DEVMODEW)) {
        DEVMODEW dm;
        // Copied out rather than cast in place, because a byte array promises no alignment for the
        // structure. Bytes beyond the structure are ignored.
        std::memcpy(&dm, block.getPtr(), sizeof dm);
        copies = dm.dmCopies;
    }
    ovPrintf(u"printerName=%s copies=%d\n", printerName->getString().c_str(), copies);
}

class Pc3EditRunModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"PC3EDIT_TEST", u"PC3EDITRUN", u"PC3EDITRUN", 0, editRun, this);
    }
    // The registered command points at a function inside this module, so the group has to go
    // before the module is unloaded.
    void uninitApp() override { odedRegCmds()->removeGroup(u"PC3EDIT_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(Pc3EditRunModule)
