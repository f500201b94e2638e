// Reading a profile export file: its profile name and description, and its copy for another name.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProfilesRegEditor.h"
#include "win/text.h"

namespace {

class Editor : public CProfilesRegEditor {
public:
    using CProfilesRegEditor::CProfilesRegEditor;
    using CProfilesRegEditor::copyRegFile;
};

// The process id in the name gives parallel fuzzing processes separate folders, so they do not
// overwrite each other's in.reg and out.reg.
const std::string& folder()
{
    // Kept past the static destructors, for the clean-up at exit.
    static const std::string* dir = [] {
        auto* d = new std::string("/tmp/orva-profiles-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            // With an error code a failed removal is ignored; the throwing form would end the
            // process from inside the exit handler.
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return d;
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = folder() + "/in.reg";
    // Opening with "wb" empties the file, so nothing of a longer earlier input remains behind a
    // shorter one.
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::u16string root = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles";
    Editor editor(root.c_str());
    std::u16string name;
    std::u16string description;
    // Comes before the copy because the name it reads forms the source key: a file for profile A
    // is copied from root\A to root\B. The copy runs whatever this call returns, also with an
    // empty name.
    editor.getInfoFromProfileFile(win::utf8ToUtf16(in).c_str(), name, description);
    editor.copyRegFile(win::utf8ToUtf16(in).c_str(), win::utf8ToUtf16(folder() + "/out.reg").c_str(),
                       (root + u"\\" + name).c_str(), (root + u"\\B").c_str());
    return 0;
}
