#include "win/path.h"
#include "win/text.h"

namespace win {

std::string hostPath(std::u16string_view windowsPath)
{
    std::string p = utf16ToUtf8(windowsPath);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace win
