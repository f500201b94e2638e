// OrvaPlotSettingsValidator.orx: the kit's plot-settings validator learns the plot devices, their media
// and the plot-style tables from the plot library through this extension.
#include "DbPlotSettingsValidator.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPrinterInfo.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "SheetTable.h"
#include "win/text.h"

namespace {

class OrvaPlotSettingsValidatorPEImpl : public OdDbPlotSettingsValidatorPE {
public:
  // The list is refreshed on each call, so devices added since the last one are seen. Names are
  // appended and the array is not cleared: a caller who passes the same array twice gets each
  // device twice.
  OdResult getDeviceList(OdArray<OdString>& deviceList) override {
    OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
    manager->refreshList(OvPlPlotConfigManager::kAll);
    OdArray<OvPlPlotConfigInfo> devices;
    manager->getDevicesList(devices);
    for (const OvPlPlotConfigInfo& d : devices) deviceList.append(d.deviceName());
    return eOk;
  }

  OdResult getMediaList(const OdString& deviceName, psvPaperInfoArray& mediaList) override {
    // The device name is compared by its length, the literal up to its terminator (-1). The whole
    // name must match apart from case, and the sheets then come from the built-in table without a
    // printer being asked.
    if (CompareStringW(0, NORM_IGNORECASE, deviceName.c_str(), deviceName.getLength(), u"DWG To PDF.pc3", -1) ==
        CSTR_EQUAL) {
      for (const psvPaperInfo& r : pdfSheets()) mediaList.append(r);
      return eOk;
    }
    OvPlPrinterInfo info(deviceName);
    return info.getPSVPaperInfoList(mediaList);
  }

  // The printer has to open first. If it does not, its error is returned and defaultMedia keeps
  // the caller's value.
  OdResult getDefaultMedia(const OdString& deviceName, OdString& defaultMedia) override {
    OvPlPrinterInfo info(deviceName);
    OdResult result = info.openPrinter();
    return result == eOk ? info.getDefaultPaper(defaultMedia) : result;
  }

  OdResult getClosestMediaName(const OdString&, double, double, int, bool, OdString&) override {
    return eNotImplementedYet;
  }

  OdResult getPlotStyleSheetList(OdArray<OdString>& styleSheetList) override {
    OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
    manager->refreshList(OvPlPlotConfigManager::kAll);
    OdArray<OdString> styles;
    manager->getStyleList(styles, 65535);
    styleSheetList.append(styles);
    return eOk;
  }
};

class OrvaPlotSettingsValidatorModule : public OdRxModule {
public:
  // The validator class must already be registered, because the extension is attached to its
  // descriptor; without it loading fails with eNotInitializedYet.
  void initApp() override {
    OdRxClass* validator = OdDbPlotSettingsValidator::desc();
    if (!validator) throw OdError(eNotInitializedYet);
    validator->addX(OdDbPlotSettingsValidatorPE::desc(), &m_extension);
  }
  void uninitApp() override {
    // Withdrawn before the module and its m_extension go away, or the class would keep a pointer
    // to a destroyed object. A missing class is accepted here, as there is then nothing to
    // withdraw.
    if (OdRxClass* validator = OdDbPlotSettingsValidator::desc()) validator->delX(OdDbPlotSettingsValidatorPE::desc());
  }

private:
  // Lives and dies with the module: OdStaticRxObject ignores reference counts, so a smart pointer
  // that lets go of it does not delete it.
  OdStaticRxObject<OrvaPlotSettingsValidatorPEImpl> m_extension;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OrvaPlotSettingsValidatorModule)
