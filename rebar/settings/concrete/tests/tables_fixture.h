// Small design-code tables written by the reading rules, for the settings dialog tests: every cover and
// minimum reinforcement table with a few rows whose sums the tests know.
#pragma once

#include "settings_fixture.h"

namespace settings_test {

class DesignCodeFolderTest : public DataFolderTest {
protected:
    void writeDesignCodeTables() const
    {
        // Eight element types: the dialog opens on the eighth.
        writeText("CSNELCO.DAT", "# element | diameter factor | basic cover in mm\n"
                                 "Slab | 1.0 | 15\nWall | 1.0 | 20\nBeam | 1.5 | 25\nColumn | 1.5 | 25\n"
                                 "Foundation | 2 | 40\nStairs | 1 | 15\nShell | 1 | 10\nOther | 1.2 | 30\n");
        // The concrete classes, then the second block: the further list.
        writeText("CSNBCO.DAT", "# concrete classes\nB20 | 5\nB30 | 0\n# surfaces\nSmooth | 0\nRough | 5\n"
                                "# not listed\nIgnored | 99\n");
        writeText("CSNENCO.DAT", "# environment\nDry | 0\nHumid | 10\n");
        writeText("EUROENCO.DAT", "XC1 dry | 1.0 | 15\nXC4 cyclic wet and dry | 1.5 | 25\n");
        writeText("EUROBCO.DAT", "# classes that take the addition\nC20/25 C25/30 |\nXC1 | 5\nXC4 | 10\n");
        // Wet's diameters fall after 10: the scan ends there.
        writeText("DINDICO.DAT", "# type | diameter | cover\nDry | 6 | 10\n | 8 | 10\n | 12 | 15\n"
                                 "Wet | 6 | 20\n | 10 | 25\n | 8 | 30\n | 12 | 35\n");
        writeText("DINBCO.DAT", "B15 | 5\nB25 | 0\n");
        writeText("DINTMSDS.DAT", "BSt 420 | III | 0 | 6,8,10, | 420\nBSt 500 | IV | 0 | 6,8,12 | 500\n");
        writeText("NENELNCO.DAT", "# type | environment classes 1 to 5\nSlab | 15 | 20 | 25 | 30 | 35\n"
                                  "Wall | 20 | 25 | 30 | 35 | 40\n");
        writeText("CSNBRS.DAT", "B20 | 0 | 0 | 0 | 0.9\nB30 | 0 | 0 | 0 | 1.2\n");
        writeText("CSNSRS.DAT", "# B20\nB20\n10 425 | 0 | 0 | 300 | 0\n# B30\nB30\n10 425 | 0 | 0 | 375 | 0\n"
                                "Zero | 0 | 0 | 0 | 0\n");
        writeText("CSNTMSDS.DAT", "# grade | mark | 0 | diameters\n10 425 | V | 0 | 6,8,10\nB500B | R | 0 | 8,12\n");
        writeText("EUROELRR.DAT", "Columns | 0.002\nBeams | 0.0013\nSlabs | 0.0013\nWalls | 0.002\nExtra | 0.01\n");
        writeText("EUROSFMB.DAT", "B500B | 500 | 0 | 0 | 0 | 0 | 1 | 8,10,12\nSoft | 0 | 0 | 0 | 0 | 0 | 1 | 8\n");
        writeText("NENRERA.DAT", "B25 | 0.10 | 0.15 | 0.20\nB35 | 0.12 | 0.18 | 0.24\n");
        writeText("NENTMSDS.DAT", "FeB 400 | 400 | 348 | 6,8\nFeB 500 | 500 | 435 | 8,10\n");
    }
};

}  // namespace settings_test
