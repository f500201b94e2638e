// The frame of the settings dialog library PvReoConcrete.dll: its application object, the resource
// library each dialog entry point holds for its call, what every dialog does when it starts, the pick loop
// of the dialogs that ask the drawing for a length between two of their runs, and the length pick itself.
#pragma once

#include <cstdint>
#include <string>

#include "CallFunctions.h"
#include "TZDataConcrete.h"
#include "YlTzException.h"
#include "ui/afx.h"

class UnitsAndInputs;

// The library's module state, whose resource handle the entry points set; nothing else.
class CConcreteApp : public CWinApp {
public:
    CConcreteApp();

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kConcreteResourceFile = u"PvReoConcrete.tzr";
inline constexpr int32_t kConcreteTextGroup = 13;
inline constexpr int32_t kConcreteIcon = 106;

// PvReoConcrete.tzr, loaded by its bare name and made the calling module's resource handle for the object's
// life; the handle found before is put back and the library freed at the end. Nested scopes load the same
// library once more and free only their reference.
class ConcreteResources {
public:
    ConcreteResources();
    ConcreteResources(const ConcreteResources&) = delete;
    ConcreteResources& operator=(const ConcreteResources&) = delete;
    ~ConcreteResources();
    bool isLoaded() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

// An entry point that runs a dialog: its work with the library's module state and resource library. A
// resource library that does not load, and any error of the work, is shown in the exception's own box
// (error icon) and answers -1: no exception leaves the library.
template <class Work>
int32_t RunConcreteDialogExport(Work&& work) noexcept
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        ConcreteResources resources;
        if (!resources.isLoaded()) throw YlRcException(nullptr, 0, nullptr, nullptr, 0);
        return work();
    } catch (const YlTzException& error) {
        error.report();
    } catch (...) {
        YlRcException(nullptr, 0, nullptr, nullptr, 0).report();
    }
    return -1;
}

// An entry point that owns its record: the drawing's concrete settings (constructor defaults where the
// drawing gives none) handed to the work once the resource library is in place, and stored back into the
// drawing only when the work answers OK (1).
template <class Work>
int32_t RunOwningConcreteExport(Work&& work) noexcept
{
    return RunConcreteDialogExport([&]() -> int32_t {
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        const int32_t result = work(settings);
        if (result == 1) CallSetConcreteSettings(settings);
        return result;
    });
}

// Icon 106 of the current resource library, for a dialog to show once its window exists.
HICON LoadConcreteIcon();
// The texts of a dialog or page window from the text database (group 13, its template id), only when
// PvReoODBC.dll is loaded already.
void TranslateConcreteDialog(CWnd& dialog, UINT templateId);
// What every dialog of the library does when its window starts: its texts from the text database (group
// 13, its template id; only when PvReoODBC.dll is loaded already) and the icon as its large and small icon.
void PrepareConcreteDialog(CDialog& dialog, UINT templateId, HICON icon);

// The prompt of a length pick from the caption of the button that asked for it: its last non-blank
// character and the blanks after it go ("Pick the length <" gives "Pick the length "), unless the text is
// one character or none, or that character is its first.
std::u16string TrimPickPrompt(const std::u16string& caption);
// Asks the drawing for a distance with the prompt (input flags 0x3000, no keywords, no base point) and the
// default; the base plug-in's answer: 5100 with the distance in `result`, else the default written there,
// or UnitsAndInputs::kUnbound (-5001) and `result` untouched when its input cannot be bound.
int32_t PickLength(UnitsAndInputs& units, const std::u16string& prompt, double defaultValue, double* result);

// A dialog run again after each of its picks (results 10 and up), as the same object.
class ConcreteLoopDialog {
public:
    virtual ~ConcreteLoopDialog() = default;
    virtual int32_t showModal() = 0;
    // The pick of the code; codes the dialog does not know do nothing.
    virtual void pick(int32_t code) = 0;
};
// The first result below 10.
int32_t RunConcretePickLoop(ConcreteLoopDialog& dialog);
