/*
 * Starts and ends the bar dialog library and keeps what its dialogs share: the bound plug-in
 * callbacks, the concrete settings, the dialog resources with their icon, and the shape catalogue.
 * InitInstance binds the callbacks before anything else, while the resources wait until a dialog
 * asks for them through ensureResources. ExitInstance lets go of the resources and the catalogue
 * ahead of the base class. The remaining methods are helpers for the dialogs, some of which pass
 * their work on to another module bound for that one call.
 */
#include "BarApp.h"

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "DbTextFormat.h"
#include "TtData.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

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
    // These go before the base class ends the application. LoadIconW hands out a shared icon, so
    // its handle is only forgotten, not destroyed.
    resources.reset();
    dialogIcon = nullptr;
    catalogue.reset();
    WriteRegistryVersion(kBarAppName, registryVersion);
    return CWinApp::ExitInstance();
}

// Cheap to call before every dialog, since a loaded library answers at once. After a failed load
// the pointer is reset, so the next call tries again.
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

// True only when the other module's dialog ends with 1. False covers a cancelled dialog as well as
// a module that could not be bound, so a caller cannot tell them apart.
bool CBarApp::runRoundingDialog(CWnd* parent, UnitsAndInputs& units, double& lineSeg, double& arcSeg,
                                double& overall, uint8_t& divideSame, uint8_t& firstLonger, int32_t& roundingType)
{
    MConcreteDll settings;
    if (!settings.bindAll()) return false;
    auto rounding = CModule::slotAs<ConcreteExport::RoundingDlg>(settings.RoundingDlg);
    return rounding(parent ? parent->GetSafeHwnd() : nullptr, &units, &lineSeg, &arcSeg, &overall, &divideSame,
                    &firstLonger, &roundingType) == 1;
}

bool CBarApp::fillRoundingCombos(UnitsAndInputs& units, CComboBox& segmentCombo, CComboBox& overallCombo,
                                 int32_t& segmentSel, int32_t& overallSel, double* lineSeg, double* arcSeg,
                                 double* overall)
{
    MConcreteDll settings;
    if (!settings.bindAll()) return false;
    auto fill = CModule::slotAs<ConcreteExport::SetComboBox>(settings.SetComboBox);
    fill(&units, &segmentCombo, &overallCombo, &segmentSel, &overallSel, lineSeg, arcSeg, overall);
    return true;
}

bool CBarApp::loadShapeCatalogue() { return LoadShapeCatalogue(catalogue); }

bool CBarApp::saveShapeCatalogue() { return SaveShapeCatalogue(catalogue.get()); }

// The first entry with the type wins, and null means no match or no catalogue yet. The catalogue
// keeps ownership, so the pointer must not be used after the catalogue is reset.
CTtData* CBarApp::findShapeType(int32_t shapeType) const
{
    if (!catalogue) return nullptr;
    for (CSeznam* item = catalogue->getHead(); item; item = CSeznam::getNext(item)) {
        auto* entry = static_cast<CTtData*>(item);
        if (entry->type == shapeType) return entry;
    }
    return nullptr;
}

namespace {
// The combo being filled and the position of the next mark, for the plug-in's callback.
CComboBox* g_fillCombo = nullptr;
int g_fillCounter = 0;

// The item data is the mark's place in the order the plug-in lists them, not its row. If "7" and
// then "3" arrive in a sorting combo, "3" stands in row 0 but carries 1. A failed AddString still
// uses up a place, which keeps the later numbers right.
void AddBarNumberToCombo(const char16_t* text)
{
    if (!text || !g_fillCombo) return;
    const int index = g_fillCombo->AddString(text);
    if (index >= 0) g_fillCombo->SetItemData(index, static_cast<DWORD_PTR>(g_fillCounter));
    ++g_fillCounter;
}
}  // namespace

// The callback has no parameter for a context, so the combo and the counter travel in globals for
// the length of the call. Two fills must not overlap. The combo is not emptied here.
bool CBarApp::fillBarNumberCombo(CComboBox& combo, bool planarOnly)
{
    using GetBarNumbersFn = uint8_t (*)(void (*)(const char16_t*), uint8_t);
    if (!bar.GetBarNumbers) return false;
    g_fillCombo = &combo;
    g_fillCounter = 0;
    const bool listed = CModule::slotAs<GetBarNumbersFn>(bar.GetBarNumbers)(AddBarNumberToCombo, planarOnly) != 0;
    g_fillCombo = nullptr;
    return listed;
}

int CBarApp::LoadDbTextToBuffer(int32_t textId, char16_t* buffer, int32_t size)
{
    if (!buffer || size <= 0) return 0;
    CallTzODBCStringW(13, textId, buffer, size, 0, nullptr, 0);
    // Ends the text even if it filled the whole buffer, so the length count below stops inside it.
    buffer[size - 1] = 0;
    return static_cast<int>(std::u16string_view(buffer).size());
}

// Asks for column after column until the list refuses an index, which saves asking for their
// number.
int CBarApp::GetListColumnsWidth(CListCtrl& list)
{
    int width = 0;
    for (int column = 0;; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH;
        if (!::SendMessageW(list.GetSafeHwnd(), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info))) break;
        width += info.cx;
    }
    return width;
}

// The two texts stay half a diameter apart, the first being the larger. With diameter 20, editing
// the first to 30 sets the second to 20, and editing the second to 20 sets the first to 30. The
// edited text is rewritten too, in the standard format.
void CBarApp::SyncCoverAxisTexts(CString& first, CString& second, bool firstEdited, double diameter)
{
    UnitsAndInputs units;
    char16_t edited[401] = {}, other[401] = {};
    const double half = diameter / 2;
    const double value = win::toDouble(firstEdited ? first.GetString() : second.GetString());
    units.formatujDouble(edited, value, 0);
    units.formatujDouble(other, firstEdited ? value - half : value + half, 0);
    (firstEdited ? first : second) = CString(edited);
    (firstEdited ? second : first) = CString(other);
}

// The number now in the text is both the starting value and the default of the prompt. The scale
// is a copy, so a change to it does not reach the caller.
void CBarApp::PromptDistanceForText(UnitsAndInputs& units, CString& text, double* result, int32_t promptId,
                                    double scale)
{
    const std::u16string prompt = u"\n" + LoadDbText(promptId);
    double value = win::toDouble(text.GetString());
    units.tzGetDistScale(&value, &scale, prompt.c_str(), nullptr, value);
    char16_t formatted[401] = {};
    units.formatujDouble(formatted, value, 0);
    text = CString(formatted);
    if (result) *result = value;
}
