// The host's preparation for the rebar application: its install folder, the profile it runs in (created
// complete on first use, adjusted afterwards) and the switches it is started with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/host_profile.h"
#include "config/ini_config.h"
#include "win/types.h"

// The launcher's own install-letter table (it differs from FeatureLettersToFlags).
uint32_t LauncherInstallFlags(const std::u16string& letters);

// A profile name goes into registry key paths and onto the host's command line: one with a path
// separator, a double quote or a control character is refused.
bool IsAcceptableProfileName(const std::u16string& name);

struct HostStart {
    std::u16string executable;   // <host install folder>\ORVA.EXE
    HostCommandLine commandLine; // the launcher's arguments with p, nologo and ld set
};

// arguments: the launcher's whole argument vector (program first). Only a missing host install folder
// fails, with a message box owned by `owner`; every later registry failure is silent.
bool PrepareHost(HWND owner, const ini_config& config, const std::vector<std::u16string>& arguments,
                 const std::u16string& launcherFolder, HostStart& out);
