// The catalogue file TTvary.dat in the user data folder: loading and saving.
#include <cstdio>

#include "TtData.h"
#include "UiKit.h"
#include "sds.h"
#include "win/env.h"
#include "win/file.h"
#include "win/msgbox.h"

// Finds, loads and saves the catalogue file in the folder named by an environment variable. An
// empty path means that the variable is not set; a path that leaves no room for the terminator
// within MAX_PATH is returned but flagged. Loading first replaces the caller's catalogue with an
// empty list, so after a failure the caller holds that list and not the former one.
std::u16string ShapeCataloguePath(bool* tooLong) {
    if (tooLong) *tooLong = false;
    const std::optional<std::u16string> folder = win::getEnv(u"TZRCUDAT");
    if (!folder) return {};
    std::u16string path = *folder;
    if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) path += u'\\';
    path += u"TTvary.dat";
    if (path.size() >= MAX_PATH && tooLong) *tooLong = true;
    return path;
}

bool LoadShapeCatalogue(std::unique_ptr<CSeznam>& catalogue) {
    catalogue = std::make_unique<CSeznam>();
    bool tooLong = false;
    const std::u16string path = ShapeCataloguePath(&tooLong);
    if (path.empty()) {
        CallMsgBoxByIdEx(nullptr, 5151, MB_ICONERROR, u"TZRCUDAT");
        return false;
    }
    void* mainWindow = nullptr;
    sds_getmainhwnd(&mainWindow);
    // A path that is too long takes the same message as a file that does not open.
    FILE* file = tooLong ? nullptr : win::openFile(path, u"rb");
    if (!file) {
        CallMsgBoxByIdEx(static_cast<HWND>(mainWindow), 5935, MB_ICONERROR, path.c_str());
        return false;
    }
    std::string text;
    char buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    ReadShapeCatalogue(text, *catalogue);
    return true;
}

bool SaveShapeCatalogue(const CSeznam* catalogue) {
    if (!catalogue) return false;
    bool tooLong = false;
    const std::u16string path = ShapeCataloguePath(&tooLong);
    if (path.empty()) {
        CallMsgBoxByIdEx(nullptr, 5151, MB_ICONERROR, u"TZRCUDAT");
        return false;
    }
    // Given up before the catalogue is turned into text; no message is shown in this case.
    if (tooLong) return false;
    // Replaced only once the new catalogue is written whole.
    return win::replaceFileAtomically(path, WriteShapeCatalogue(*catalogue));
}
