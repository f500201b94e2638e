#include "BarApp.h"

#include "CallFunctions.h"
#include "TtData.h"

CBarApp::CBarApp() : CWinApp(kBarAppName) {}

CBarApp::~CBarApp() = default;

BOOL CBarApp::InitInstance()
{
    // A missing callback has shown text 5102 with its name; the library then refuses to load.
    if (!bar.bindAll()) return FALSE;
    CallGetConcreteSettings(concreteSettings);
    CheckRegistryVersion(kBarAppName, registryVersion);
    return CWinApp::InitInstance();
}

int CBarApp::ExitInstance()
{
    resources.reset();
    dialogIcon = nullptr;
    catalogue.reset();
    WriteRegistryVersion(kBarAppName, registryVersion);
    return CWinApp::ExitInstance();
}

bool CBarApp::ensureResources()
{
    if (resources && resources->isLoaded()) return true;
    resources = std::make_unique<CResourceTzr>(u"PvReoBar.tzr");
    if (!resources->isLoaded()) {
        resources.reset();
        return false;
    }
    dialogIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(169));
    return true;
}

bool CBarApp::loadShapeCatalogue() { return LoadShapeCatalogue(catalogue); }

bool CBarApp::saveShapeCatalogue() { return SaveShapeCatalogue(catalogue.get()); }

CTtData* CBarApp::findShapeType(int32_t shapeType) const
{
    if (!catalogue) return nullptr;
    for (CSeznam* item = catalogue->getHead(); item; item = CSeznam::getNext(item)) {
        auto* entry = static_cast<CTtData*>(item);
        if (entry->type == shapeType) return entry;
    }
    return nullptr;
}
