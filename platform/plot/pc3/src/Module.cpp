// The plug-in module and its host command PC3GETDEVMODE: the printer and the printer settings of a
// plotter configuration file or of a Windows printer, handed to the caller through named values of the
// command context.
#include <cstring>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "OvPlotCfg3.h"
#include "OvPlotTools.h"
#include "OvPrnHelper.h"
#include "RxModule.h"

namespace {

const OdChar kGroup[] = u"HIDDEN_ORVA_COMMAND_PC3EDITOR";

// A named input of the command: null when it is missing; a value that is not a result buffer fails the
// command with the kit's not-that-kind-of-class error.
OdResBufPtr input(OdEdCommandContext* context, const OdChar* name)
{
    OdRxObjectPtr value = context->arbitraryData(name);
    if (value.isNull()) return OdResBufPtr();
    return OdResBufPtr(value.get());
}

bool isConfigurationName(const OdString& name)
{
    return name.getLength() >= 4 && OdString(name.c_str() + name.getLength() - 4).iCompare(u".pc3") == 0;
}

void pc3GetDevMode(OdEdCommandContext* context)
{
    OdResBufPtr device = input(context, u"deviceName");
    OdResBufPtr printerIn = input(context, u"printerName");
    if (device.isNull() || printerIn.isNull()) return;
    const OdString deviceName = device->getString();
    OdString printerName;
    OdArray<OdUInt8> settings;
    if (isConfigurationName(deviceName)) {
        OdString path;
        bool changed = false;
        OdSharedPtr<OvPlotCfg3> cfg;
        if (LocalSearch::SearchPC3File(deviceName, path)) cfg = OvPlotCfg3::read(path, changed);
        if (!cfg.isNull()) {
            OdArray<unsigned char> block = cfg->toDevMode();
            for (unsigned i = 0; i < block.size(); ++i) settings.append(block[i]);
            if (!settings.isEmpty()) printerName = cfg->meta.win_device_name;
        }
    } else if (!deviceName.isEmpty()) {
        OvPrnRecord printer(deviceName);
        if (printer.isOpen()) printerName = deviceName;
    }
    context->setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, printerName).get());
    OdResBufPtr devMode = OdResBuf::newRb(310);
    devMode->setBinaryChunk(settings);
    context->setArbitraryData(u"devMode", devMode.get());
    OdResBufPtr result = OdResBuf::newRb(290);
    result->setBool(!printerName.isEmpty());
    context->setArbitraryData(u"result", result.get());
}

}  // namespace

class OrvaPC3EditorModule : public OdRxModule {
public:
    void initApp() override
    {
        try {
            CommandUtils::registerCommand(kGroup, u"PC3GETDEVMODE", u"PC3GETDEVMODE", 0, pc3GetDevMode, nullptr);
        } catch (const OdError&) {
            // The commands registered so far stay; the host's start goes on without the others.
        }
    }
    void uninitApp() override
    {
        try {
            odedRegCmds()->removeGroup(kGroup);
        } catch (const OdError&) {
        }
    }
};

ODRX_DEFINE_DYNAMIC_MODULE(OrvaPC3EditorModule)
