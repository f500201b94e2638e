// MobrelRC.exe
#include "launcher/launcher.h"
#include "ui/script.h"

namespace {
CMobrelRCApp theApp;
}

int main()
{
    // The splash closes by its timers: it waits for them rather than for a user.
    ui::script::setPatience(0x7FFFFFFF);
    return AfxWinMain();
}
