// Host preparation: install folder, profile name, workspace type and the registry values the host reads.
#include "launcher/host_setup.h"

#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

constexpr char16_t kCaption[] = u"MobrelRC.exe";

struct Key {
    HKEY handle = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { close(); }
    void close()
    {
        if (handle) RegCloseKey(handle);
        handle = nullptr;
    }
    bool open(HKEY root, const std::u16string& path, REGSAM access)
    {
        close();
        return RegOpenKeyExW(root, path.c_str(), 0, access, &handle) == ERROR_SUCCESS;
    }
    bool create(HKEY root, const std::u16string& path, REGSAM access)
    {
        close();
        return RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &handle,
                               nullptr) == ERROR_SUCCESS;
    }
    void set_dword(const char16_t* name, uint32_t value) const
    {
        if (!handle) return;
        DWORD data = value;
        RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    }
    void set_text(const char16_t* name, const std::u16string& text) const
    {
        if (!handle) return;
        RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
    // A string or expandable string of at most maxBytes, with its terminating zero.
    bool get_text(const char16_t* name, std::u16string& text, DWORD maxBytes) const
    {
        std::vector<char16_t> buffer(maxBytes / 2 + 1, 0);
        DWORD size = maxBytes;
        DWORD type = 0;
        if (!handle || RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
                           ERROR_SUCCESS)
            return false;
        if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
        text.assign(buffer.data(), win::lengthBounded(buffer.data(), size / 2));
        return true;
    }
};

void error_box(HWND owner, const std::u16string& text) { MessageBoxW(owner, text.c_str(), kCaption, MB_ICONERROR); }

std::u16string with_language_folder(const ini_config& config, std::u16string folder)
{
    return AppendLanguageFolder(config, folder);
}

}  // namespace

uint32_t LauncherInstallFlags(const std::u16string& letters)
{
    uint32_t flags = 0;
    for (char16_t c : letters) {
        switch (win::toUpper(c)) {
        case u'A': flags |= 0x20; break;
        case u'B': flags |= 0x200; break;
        case u'D': flags |= 0x4F0; break;
        case u'E': flags |= 0x4; break;
        case u'H': flags |= 0x80F; break;
        case u'K': flags |= 0x10; break;
        case u'M': flags |= 0x80; break;
        case u'S': flags |= 0x40; break;
        case u'T': flags |= 0x8; break;
        case u'V': flags |= 0x2; break;
        case u'Y': flags |= 0x100; break;
        case u'Z': flags |= 0x1; break;
        default: break;
        }
    }
    return flags;
}

bool IsAcceptableProfileName(const std::u16string& name)
{
    for (char16_t c : name)
        if (c == u'\\' || c == u'/' || c == u'"' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool PrepareHost(HWND owner, const ini_config& config, const std::vector<std::u16string>& arguments,
                 const std::u16string& launcherFolder, HostStart& out)
{
    // 1-2. The host's install folder.
    const std::u16string& hostKey = config.host_key();
    std::u16string installDir;
    {
        Key machine;
        if (!machine.open(HKEY_LOCAL_MACHINE, hostKey, KEY_READ | config.host_registry_view())) {
            error_box(owner, win::format(u"Unable to find: HKEY_LOCAL_MACHINE\\%s", hostKey.c_str()));
            return false;
        }
        if (!machine.get_text(u"InstallDir", installDir, 8192)) {
            error_box(owner, win::format(u"Unable to find: HKEY_LOCAL_MACHINE\\%s->%s", hostKey.c_str(), u"InstallDir"));
            return false;
        }
    }
    while (!installDir.empty() && (installDir.back() == u'/' || installDir.back() == u'\\')) installDir.pop_back();
    out.executable = installDir + u"\\ORVA.EXE";

    // 3. The launcher's own arguments.
    std::vector<const char16_t*> argv;
    for (const auto& a : arguments) argv.push_back(a.c_str());
    out.commandLine = HostCommandLine();
    out.commandLine.parse_arguments(argv.data(), static_cast<int32_t>(argv.size()));

    // 4. The host's profiles.
    HostProfileCatalog catalog;
    catalog.set_host_user_key(config.host_user_key());
    catalog.set_host_key(hostKey);
    catalog.load();

    // 5. The profile name. A name that would reach into other keys or break the command line is refused:
    // the default profile is taken instead.
    HostCommandLine& cl = out.commandLine;
    const std::u16string* given = cl.switch_value(HostCommandLine::kP);
    if (given && !given->empty() && IsAcceptableProfileName(*given)) {
        std::u16string name = *given;
        if (LanguageDisplaySuffix(catalog, config.locale_id(), name)) cl.set_switch(HostCommandLine::kP, name.c_str());
    } else {
        std::u16string name;
        const auto* current = catalog.find_default_profile(config.locale_id(), config.profile_name());
        if (current) {
            name = current->data;
        } else {
            name = config.profile_name();
            LanguageDisplaySuffix(catalog, config.locale_id(), name);
        }
        cl.set_switch(HostCommandLine::kP, name.c_str());
    }
    // 6-7.
    cl.set_switch(HostCommandLine::kNoLogo, nullptr);
    const std::u16string loader = launcherFolder + u"\\PvReoConcrete.orx";
    // The host loads every module it is given: the user's own stay beside the loader.
    if (cl.switch_value(HostCommandLine::kLd))
        cl.add_switch(HostCommandLine::kLd, loader.c_str());
    else
        cl.set_switch(HostCommandLine::kLd, loader.c_str());
    const std::u16string* chosen = cl.switch_value(HostCommandLine::kP);
    const std::u16string profileName = chosen ? *chosen : std::u16string();
    catalog.set_profile_name(profileName);

    // 8-9.
    uint32_t changed = 0;
    catalog.choose_workspace_type(LauncherInstallFlags(config.install_letters()), profileName, &changed);
    const uint32_t workspaceType = catalog.workspace_type();
    const int32_t uiLanguage = catalog.ui_language();

    // 10.
    const std::u16string userKey = config.host_user_key();
    {
        Key settings;
        if (settings.open(HKEY_CURRENT_USER, userKey + u"\\Settings", KEY_WRITE)) settings.set_dword(u"DISPLAYTOOLBARS", 1);
    }

    // 11.
    const std::u16string profileKey = userKey + u"\\Profiles\\" + profileName;
    bool exists = false;
    {
        Key profiles;
        Key profile;
        exists = profiles.open(HKEY_CURRENT_USER, userKey + u"\\Profiles", KEY_READ) &&
                 RegOpenKeyExW(profiles.handle, profileName.c_str(), 0, KEY_READ, &profile.handle) == ERROR_SUCCESS;
    }

    const REGSAM createRights = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    if (exists) {
        // 12. An existing profile is only adjusted.
        Key profile;
        if (profile.open(HKEY_CURRENT_USER, profileKey, KEY_WRITE)) profile.set_dword(u"TzWSpaceType", workspaceType);
        std::u16string font;
        bool fontRead = false;
        {
            Key config_;
            if (config_.open(HKEY_CURRENT_USER, profileKey + u"\\Config", KEY_READ))
                fontRead = config_.get_text(u"FONT", font, 8192);
        }
        Key configKey;
        if (configKey.open(HKEY_CURRENT_USER, profileKey + u"\\Config", createRights)) {
            if (fontRead && font.find(u"orva.fmp") != std::u16string::npos)
                configKey.set_text(u"FONT", config.common_data_folder() + u"\\SLB;" + installDir + u"\\Fonts");
            configKey.set_dword(u"WNDLMDI", 0);
        }
        return true;
    }

    // 13. A new profile is created complete.
    Key profile;
    if (profile.create(HKEY_CURRENT_USER, profileKey, createRights)) {
        profile.set_text(u"Version", u"2016.0.1.0");
        profile.set_text(u"LangID", win::format(u"%d", uiLanguage));
        profile.set_dword(u"TzWSpaceType", workspaceType);
        Key configKey;
        if (configKey.create(profile.handle, u"Config", createRights)) {
            const std::u16string slb = with_language_folder(config, config.common_data_folder()) + u"\\Slb";
            configKey.set_text(u"CPROFILE", profileName);
            configKey.set_text(u"HATCHPAT", slb);
            configKey.set_text(u"LINETYPESPATH", slb);
            configKey.set_dword(u"BKGCOLOR", 0xC30000FAu);
            configKey.set_dword(u"WNDLMDI", 0);
            configKey.set_dword(u"DISPLAYLIVEUPDATEDLG", 0);
            configKey.set_dword(u"CHECKLIVEUPDATE", 0);
            configKey.set_text(u"BASEFILE", u"MOBREL.dwt");
            configKey.set_text(u"FONTALT", u"ov-simplex.shx");
            std::u16string menu = with_language_folder(config, config.user_data_folder()) + u"\\Menu";
            if (menu.size() >= 4096) menu.resize(4095);
            configKey.set_text(u"MENU", menu);
        }
        Key statusBar;
        if (statusBar.create(profile.handle, u"StatusBar", createRights)) statusBar.set_text(u"CurrentLayer", u"1");
    }

    // 14.
    if (config.host_release() != 0) {
        Key manager;
        if (manager.create(HKEY_CURRENT_USER, win::format(u"Software\\Pelvare\\VardaManager\\%d", config.host_release()),
                           createRights)) {
            manager.set_dword(u"DisplayLiveUpdateDlg", 0);
            manager.set_dword(u"CheckLiveUpdate", 0);
        }
    }
    return true;
}
