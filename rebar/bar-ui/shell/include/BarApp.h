// The application object of the bar dialog library: its binding to the bar plug-in, the resource library
// PvReoBar.tzr, the concrete settings whose rounding the sheet edits, and the shape catalogue.
#pragma once

#include <memory>

#include "CModule.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "ui/afx.h"

class CSeznam;
class CTtData;

class CBarApp : public CWinApp {
public:
    CBarApp();
    ~CBarApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Loads PvReoBar.tzr once (every failed attempt shows text 5102 and is tried again next time).
    bool ensureResources();
    bool loadShapeCatalogue();
    bool saveShapeCatalogue();
    CTtData* findShapeType(int32_t shapeType) const;

    HICON dialogIcon = nullptr;
    TZDataConcrete concreteSettings;
    MBarArx bar;
    double registryVersion = 0.1;
    std::unique_ptr<CSeznam> catalogue;
    std::unique_ptr<CResourceTzr> resources;
};

// The library's one application object.
CBarApp& BarApp();

// The application name: the section of the library's registry state.
inline constexpr const char16_t* kBarAppName = u"PvReoBar";
