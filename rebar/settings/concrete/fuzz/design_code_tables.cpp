// The design-code tables over any bytes: every table of the cover and minimum reinforcement dialogs and the
// steel class lists read from the same file. Nothing may crash, read past a line or a field, or give a
// cover, factor or ratio that is not a finite number; a ratio by the length and height stays in 0.05-0.25.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DesignCodeTables.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

const char* const kTables[] = {"CSNELCO.DAT", "CSNBCO.DAT",   "CSNENCO.DAT",  "EUROENCO.DAT", "EUROBCO.DAT",
                               "DINDICO.DAT", "DINBCO.DAT",   "DINTMSDS.DAT", "NENELNCO.DAT", "CSNBRS.DAT",
                               "CSNSRS.DAT",  "EUROELRR.DAT", "EUROSFMB.DAT", "NENRERA.DAT",  "CSNTMSDS.DAT",
                               "NENTMSDS.DAT"};

const std::string& folder()
{
    static const std::string dir = [] {
        std::string d = "/tmp/fuzz_design_codes_" + std::to_string(::getpid());
        std::system(("mkdir -p " + d).c_str());
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(d));
        return d;
    }();
    return dir;
}

void check(bool ok)
{
    if (!ok) std::abort();
}
void mustBeFinite(double value) { check(std::isfinite(value)); }
void mustBeFinite(const CoverResult& r)
{
    mustBeFinite(r.coverMm);
    mustBeFinite(r.diameterFactor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = folder();
    for (const char* name : kTables) {
        std::FILE* file = std::fopen((dir + "/" + name).c_str(), "wb");
        if (!file) return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    win::msgBoxClear();
    TableErrors errors;
    // Keys from the file itself, so the lookups meet its rows.
    const std::vector<std::u16string> keys = ReadTableKeys(u"CSNELCO.DAT", errors);
    const std::u16string first = keys.empty() ? u"" : keys.front();
    const std::u16string last = keys.empty() ? u"" : keys.back();
    for (const std::u16string& key : keys) check(!key.empty() && key.size() < kTableListField);

    const SteelClassLists steel = ReadSteelClassLists(0, first, errors);
    check(steel.selected >= 0 && (steel.names.empty() || steel.selected < int(steel.names.size())));
    ReadCsnCoverBlockList(errors);
    for (const std::u16string& type : ReadDinCoverTypes(errors)) check(!type.empty());
    for (const std::u16string& d : ReadDinDiameters(first, errors)) check(d.size() <= 9);

    mustBeFinite(ComputeCoverCSN(first, last, first, last, errors));
    mustBeFinite(ComputeCoverEUR(first, last, errors));
    mustBeFinite(ComputeCoverDIN(first, last, last, errors));
    for (int32_t environment = -1; environment <= 5; ++environment)
        mustBeFinite(ComputeCoverNEN(first, environment, true, false, true, last, errors));
    for (int32_t type = -1; type <= 5; ++type) {
        mustBeFinite(ComputeMinReinforcementEUR(type, first, 500, 0.125, 1.15, last, errors));
        mustBeFinite(ComputeMinReinforcementEUR(type, last, 0, 0, 0, first, errors));
    }
    mustBeFinite(ComputeMinReinforcementCSN(0, 0, 0, first, last, errors));
    for (double height : {0.0, -1.0, 1e-300, 2.0}) {
        const double ratio = ComputeMinReinforcementCSN(1, 3, height, first, last, errors);
        check(ratio >= 0.05 && ratio <= 0.25);
    }
    check(ReadMinReinforcementNEN(first, last, errors).size() < kTableListField);
    check(!errors.any());
    return 0;
}
