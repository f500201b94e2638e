// The tests' drawing explorer: its text styles command EXPFONTS lets the user make a style current and
// ends as the host's STYLE command does, which is what the table plug-in's style dialog waits for.
#include "EdCommandStack.h"
#include "RxModule.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"TABLE_TEST_EXPFONTS";

// STYLE: the answer, when not empty, becomes the current text style.
void style(OdEdCommandContext*) {
    char16_t name[256] = {};
    if (sds_getstring(1, u"Text style: ", name, 256) != RTNORM) throw OdEdCancel();
    if (!name[0]) return;
    sds_resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = name;
    sds_setvar(u"TEXTSTYLE", &value);
}

void expfonts(OdEdCommandContext* context) { odedRegCmds()->executeCommand(OdString(u"STYLE"), context); }

class ExpFonts : public OdRxModule {
public:
    void initApp() override {
        odedRegCmds()->addCommand(kGroup, u"EXPFONTS", u"EXPFONTS", OdEdCommand::kTransparent, expfonts);
        odedRegCmds()->addCommand(kGroup, u"STYLE", u"STYLE", OdEdCommand::kTransparent, style);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ExpFonts)
