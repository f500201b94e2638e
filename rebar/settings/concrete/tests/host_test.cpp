// End to end in Orva.exe: the bar sheet of PvReoBar.dll over the bar dialog tests' host plug-in and the real
// base plug-in opens the rounding dialog of the real PvReoConcrete.dll from its data page (button 1105); 50
// chosen for the straight and arc segments, OK: the sheet's lists are refilled through SetComboBox and the
// bar defined afterwards takes 50 mm (0.05 m).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "host_run.h"

using namespace bar_host;

TEST(SettingsHost, RoundingDialogFromTheBarSheet)
{
    const HostRun run("settings_rounding",
                      "!dialog\nexpect 135 { click 1015 }\n!end\n"
                      "!dialog\nexpect 135 { expect 113 { select 1004 \"50.0000\"; select 1005 \"50.0000\"; ok }; "
                      "click 1105; ok }\n!end\n"
                      "YlRcMakeDefBar\n0,0\n1000,0\n\nQUIT\n",
                      "", {"PvReoBase.orx"});
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << output;
    // The library's own dialog, from its resource library.
    EXPECT_NE(output.find("dialog PvReoConcrete.tzr 113"), std::string::npos) << output;
    EXPECT_EQ(output.find("script block refused"), std::string::npos) << output;
    const std::vector<std::string> defined = linesStarting(output, "BARCB TypeForms");
    ASSERT_EQ(defined.size(), 1u) << output;
    const BarDialogParams record = recordOf(defined[0]);
    EXPECT_DOUBLE_EQ(record.barRounding[2], 50.0);
}
