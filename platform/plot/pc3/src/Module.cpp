// The plug-in module and its host command PC3GETDEVMODE: the printer and the printer settings of a
// plotter configuration file or of a Windows printer, handed to the caller through named values of the
// command context.
#include <cstring>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaCommon.h"
#include "OrvaPC3EditorApp.h"
#include "OvPlotCfg3.h"
#include "OvPlotTools.h"
#include "OvPrnHelper.h"
#include "OvString.h"
#include "PC3EditorCommand.h"
#include "RxModule.h"
#include "RxObjectImpl.h"

// A named input of the command: null when it is missing; a value that is not a result buffer fails the
// command with the kit's not-that-kind-of-class error.
OdResBufPtr pc3CommandInput(OdEdCommandContext* context, const OdChar* name)
{
    OdRxObjectPtr value = context->arbitraryData(name);
    if (value.isNull()) return OdResBufPtr();
    return OdResBufPtr(value.get());
}

namespace {

bool isConfigurationName(const OdString& name)
{
    return name.getLength() >= 4 && OdString(name.c_str() + name.getLength() - 4).iCompare(u".pc3") == 0;
}

}  // namespace

PC3EditorCommand::PC3EditorCommand(uint32_t localNameId, const OdChar* text)
    : m_localName(OvString::loadString(OrvaPC3EditorApp::instance()->resourceInstance(), localNameId, text,
                                       u"ORVAPC3EDITORRES")),
      m_globalName(text), m_groupName(kPC3EditorGroup)
{
    if (m_localName.isEmpty()) throw OdError(eInvalidInput, OdString(u"no local name for ") + m_globalName);
}

void PC3EditorCommand::undefine(bool) { throw OdError(eNotApplicable); }

PC3GetDevModeCommand::PC3GetDevModeCommand() : PC3EditorCommand(3002, u"PC3GETDEVMODE") {}

void PC3GetDevModeCommand::execute(OdEdCommandContext* context)
{
    OdResBufPtr device = pc3CommandInput(context, u"deviceName");
    OdResBufPtr printerIn = pc3CommandInput(context, u"printerName");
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

class OrvaPC3EditorModule : public OdRxModule {
public:
    void initApp() override
    {
        try {
            // Without its resource library the editor does not start (its InitInstance said why).
            if (!OrvaPC3EditorApp::instance()->resourceInstance()) throw OdError(eCantOpenFile);
            odedRegCmds()->addCommand(OdRxObjectImpl<PC3EditCommand>::createObject().get());
            odedRegCmds()->addCommand(OdRxObjectImpl<PC3GetDevModeCommand>::createObject().get());
        } catch (const OdError&) {
            // The commands registered so far stay; the host's start goes on without the others.
        }
    }
    void uninitApp() override
    {
        try {
            odedRegCmds()->removeGroup(kPC3EditorGroup);
        } catch (const OdError&) {
        }
    }
};

ODRX_DEFINE_DYNAMIC_MODULE(OrvaPC3EditorModule)
