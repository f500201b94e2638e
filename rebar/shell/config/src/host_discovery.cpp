// Which host the product runs in: the own platform (the maker word in the host key) or an outside vendor's.
#include <vector>

#include "config/ini_config.h"
#include "win/registry.h"
#include "win/text.h"

#ifndef INI_CONFIG_PLUGIN
#define INI_CONFIG_PLUGIN 0
#endif

namespace {

size_t last_separator(const std::u16string& text) { return text.find_last_of(u"\\/"); }

bool read_reg_text(reg_store& store, const char16_t* name, std::u16string& out)
{
    char16_t* text = nullptr;
    if (!store.get_string(name, &text, nullptr)) return false;
    out.assign(text);
    ini_store::release(text);
    return true;
}

}  // namespace

int32_t HostReleaseYear(int32_t kind, int32_t major, int32_t minor)
{
    if (kind == 1 || kind == 2) {
        switch (major) {
        case 15: return 2000;
        case 16: return minor >= 0 && minor <= 2 ? 2004 + minor : 2012;
        case 17: return minor >= 0 && minor <= 2 ? 2007 + minor : 2012;
        case 18: return minor >= 0 && minor <= 2 ? 2010 + minor : 2012;
        case 19: return minor >= 0 && minor <= 1 ? 2013 + minor : 2012;
        case 20: return minor >= 0 && minor <= 1 ? 2015 + minor : 2012;
        case 21: return minor == 0 ? 2017 : 2012;
        case 22: return minor == 0 ? 2018 : 2012;
        case 23: return INI_CONFIG_PLUGIN ? 2012 : 2019;  // the plug-ins' table ends with 2018
        default: return 2012;
        }
    }
    if (kind == 0) {
        switch (major) {
        case 7:
        case 2000: return 2000;
        case 8: return 2002;
        case 9: return 2004;
        case 10: return 2005;
        case 11: return 2006;
        case 12: return 2007;
        case 13: return 2008;
        case 14: return 2009;
        case 15: return 2010;
        case 16: return 2011;
        case 17: return 2012;
        case 18: return 2013;
        case 19:
        case 20: return 2014;
        case 21: return 2015;
        case 22: return 2016;
        case 23: return 2017;
        case 24: return 2018;
        case 25: return INI_CONFIG_PLUGIN ? 2012 : 2019;
        default: return 2012;
        }
    }
    return 2012;
}

std::u16string IsoLanguageName(uint32_t languageId)
{
    // By primary language; the few languages whose sublanguages have their own ISO 639 names first.
    switch (languageId & 0xFFFF) {
    case 0x0414: return u"nb";
    case 0x0814: return u"nn";
    default: break;
    }
    static const struct {
        uint16_t primary;
        const char16_t* name;
    } names[] = {
        {0x01, u"ar"}, {0x02, u"bg"}, {0x03, u"ca"}, {0x04, u"zh"}, {0x05, u"cs"}, {0x06, u"da"},
        {0x07, u"de"}, {0x08, u"el"}, {0x09, u"en"}, {0x0a, u"es"}, {0x0b, u"fi"}, {0x0c, u"fr"},
        {0x0d, u"he"}, {0x0e, u"hu"}, {0x0f, u"is"}, {0x10, u"it"}, {0x11, u"ja"}, {0x12, u"ko"},
        {0x13, u"nl"}, {0x15, u"pl"}, {0x16, u"pt"}, {0x18, u"ro"}, {0x19, u"ru"}, {0x1a, u"hr"},
        {0x1b, u"sk"}, {0x1c, u"sq"}, {0x1d, u"sv"}, {0x1e, u"th"}, {0x1f, u"tr"}, {0x22, u"uk"},
        {0x23, u"be"}, {0x24, u"sl"}, {0x25, u"et"}, {0x26, u"lv"}, {0x27, u"lt"}, {0x2a, u"vi"},
    };
    const uint16_t primary = languageId & 0x3FF;
    for (const auto& n : names)
        if (n.primary == primary) return n.name;
    return {};
}

bool ini_config::discover_host(bool ownPlatform)
{
    if (ownPlatform) {
        discover_own_platform();
        return true;
    }
    return discover_outside_host();
}

void ini_config::discover_own_platform()
{
    m_hostKind = 3;
    m_languageAbbreviation = u"cs";
    reg_store settings;
    if (settings.open(HKEY_LOCAL_MACHINE, (m_hostKey + u"\\Settings").c_str(), false, m_hostRegistryView)) {
        settings.set_text_mode(false);
        int32_t languageId = 0;
        if (settings.get_int(u"UILANGID", &languageId)) {
            std::u16string name = IsoLanguageName(static_cast<uint32_t>(languageId));
            if (!name.empty()) m_languageAbbreviation = name;
        }
    }
    size_t cut = last_separator(m_hostKey);
    if (cut != std::u16string::npos && cut + 1 < m_hostKey.size()) m_hostRelease = win::toInt(m_hostKey.c_str() + cut + 1);
    m_ddeName.clear();
    m_hostFolder.clear();
    m_hostSupportFolder.clear();
    m_hostRoamingFolder.clear();
    m_hostAllUsersFolder.clear();
    m_hostLocalFolder.clear();
    for (auto& name : m_windowNames) name.clear();
    m_loaded = true;
}

bool ini_config::discover_outside_host()
{
    reg_store machine;
    if (!machine.open(HKEY_LOCAL_MACHINE, m_hostKey.c_str(), false, m_hostRegistryView)) return false;
    if (!read_reg_text(machine, u"AcadLocation", m_hostFolder) && !read_reg_text(machine, u"Location", m_hostFolder))
        return false;
    m_hostSupportFolder = m_hostFolder + u"\\support";

    std::u16string product;
    if (!read_reg_text(machine, u"ProductName", product)) return false;
    static const char16_t* const verticals[] = {
        u"Autodesk Architectural Desktop", u"AutoCAD Architecture", u"Autodesk MAP",
        u"Autodesk AutoCAD MAP",           u"Autodesk Civil 3D",    u"Autodesk AutoCAD Civil 3D",
        u"Autodesk Mechanical Desktop",    u"AutoCAD MEP",
    };
    auto startsWith = [&](const char16_t* name) {
        return win::compareNoCaseN(product.c_str(), name, win::length(name)) == 0;
    };
    m_hostKind = 1;
    bool vertical = false;
    for (const char16_t* name : verticals) vertical = vertical || startsWith(name);
    if (vertical)
        m_hostKind = 2;
    else if (startsWith(u"AutoCAD LT"))
        m_hostKind = 0;

    // "...\R22.0\ACAD-1001:409": the element before the last one names the release.
    int32_t major = 0, minor = 0;
    size_t cut = last_separator(m_hostKey);
    std::u16string head = cut == std::u16string::npos ? m_hostKey : m_hostKey.substr(0, cut);
    size_t start = last_separator(head);
    std::u16string element = start == std::u16string::npos ? head : head.substr(start + 1);
    const char16_t* p = element.c_str();
    if (*p == u'R') ++p;
    const char16_t* end = p;
    major = win::parseLong(p, &end, 10);
    if (*end == u'.') minor = win::parseLong(end + 1, nullptr, 10);
    m_hostRelease = HostReleaseYear(m_hostKind, major, minor);

    if (m_hostRelease < 2003) {
        reg_store location;
        if (location.open(HKEY_LOCAL_MACHINE, m_hostKey.c_str(), false, m_hostRegistryView))
            read_reg_text(location, u"AcadLocation", m_hostRoamingFolder);
    } else {
        reg_store user;
        if (user.open(HKEY_CURRENT_USER, m_hostKey.c_str(), false, m_hostRegistryView)) {
            if (m_hostRoamingFolder.empty()) read_reg_text(user, u"RoamableRootFolder", m_hostRoamingFolder);
            if (m_hostLocalFolder.empty()) read_reg_text(user, u"LocalRootFolder", m_hostLocalFolder);
            if (m_hostRoamingFolder.empty()) read_reg_text(user, u"LocalRootFolder", m_hostRoamingFolder);
            if (m_hostAllUsersFolder.empty()) read_reg_text(user, u"AllUsersFolder", m_hostAllUsersFolder);
        }
    }

    if (m_ddeName.empty()) {
        if (m_hostKind == 0) {
            m_ddeName = u"AutoCAD LT.DDE";
        } else {
            size_t back = m_hostKey.rfind(u'\\');
            std::u16string upTo = back == std::u16string::npos ? m_hostKey : m_hostKey.substr(0, back);
            size_t prev = upTo.rfind(u'\\');
            std::u16string last = prev == std::u16string::npos ? upTo : upTo.substr(prev + 1);
            auto n = static_cast<uint32_t>(last.size() > 1 ? win::toInt(last.c_str() + 1) : 0);
            m_ddeName = win::format(u"AutoCAD.r%u.DDE", n);
        }
    }
    if (m_windowNames[2].empty()) m_windowNames[2] = win::format(u"AutoCAD LT %i", m_hostRelease);
    if (m_windowNames[3].empty()) m_windowNames[3] = win::format(u"AutoCAD LT %i - ", m_hostRelease);
    m_loaded = true;
    return true;
}

void ini_config::read_toolbar_rows(const std::u16string& configPath)
{
    if (!open(configPath.c_str(), u"ORVA_TBPOS")) return;
    bool topGoing = true, rightGoing = true;
    for (int i = 0; i < 8; ++i) {
        std::u16string value;
        if (topGoing) {
            topGoing = read_text_value(win::format(u"TOP_ROW_%i", i).c_str(), value);
            if (topGoing) m_topRows.push_back(value);
        }
        if (rightGoing) {
            rightGoing = read_text_value(win::format(u"RIGHT_ROW_%i", i).c_str(), value);
            if (rightGoing) m_rightRows.push_back(value);
        }
        // Left rows skip gaps.
        if (read_text_value(win::format(u"LEFT_ROW_%i", i).c_str(), value)) m_leftRows.push_back(value);
    }
}

bool ini_config::parse_host_ids(uint32_t* productId, uint32_t* languageId) const
{
    // Runs between '-'; empty runs are skipped, as the tokenizer of the C runtime does.
    std::vector<std::u16string> tokens;
    size_t pos = 0;
    while (pos <= m_hostKey.size()) {
        size_t next = m_hostKey.find(u'-', pos);
        if (next == std::u16string::npos) next = m_hostKey.size();
        if (next > pos) tokens.push_back(m_hostKey.substr(pos, next - pos));
        pos = next + 1;
    }
    if (tokens.size() < 2 || tokens[1].empty()) return false;
    const std::u16string& ids = tokens[1];
    size_t colon = ids.find(u':');
    if (colon == std::u16string::npos || colon == 0 || colon + 1 >= ids.size()) return false;
    std::u16string product = ids.substr(0, colon), language = ids.substr(colon + 1);
    const char16_t* end = nullptr;
    uint32_t p = win::parseULong(product.c_str(), &end, 16);
    if (end == product.c_str()) return false;
    uint32_t l = win::parseULong(language.c_str(), &end, 16);
    if (end == language.c_str()) return false;
    if (productId) *productId = p;
    if (languageId) *languageId = l;
    return true;
}

const std::u16string& ini_config::build_host_switches()
{
    m_hostSwitches.clear();
    uint32_t productId = 0, languageId = 0;
    if (m_hostKind == 3 || !parse_host_ids(&productId, &languageId)) return m_hostSwitches;
    if (m_hostKind == 0) {
        if (m_hostRelease < 2013) return m_hostSwitches;
        m_hostSwitches = u" ";
    } else {
        const char16_t* product = nullptr;
        switch (productId & 0xFF) {
        case 0: product = m_hostRelease >= 2016 ? u" /product \"C3D\" " : nullptr; break;
        case 1: product = u" /product \"ACAD\" "; break;
        case 2: product = m_hostRelease >= 2016 ? u" /product \"MAP\" " : nullptr; break;
        case 4: product = u" /product \"ACA\" "; break;
        case 5: product = u" /product \"ACADM\" "; break;
        case 6: product = u" /product \"MEP\" "; break;
        default: break;
        }
        if (!product) return m_hostSwitches;
        m_hostSwitches = product;
    }
    const char16_t* language = u"/language \"en-US\"";
    switch (languageId) {
    case 1028: language = u"/language \"zh-TW\""; break;
    case 1029: language = u"/language \"cs-CZ\""; break;
    case 1031: language = u"/language \"de-DE\""; break;
    case 1034: language = u"/language \"es-ES\""; break;
    case 1036: language = u"/language \"fr-FR\""; break;
    case 1038: language = u"/language \"hu-HU\""; break;
    case 1040: language = u"/language \"it-IT\""; break;
    case 1041: language = u"/language \"ja-JP\""; break;
    case 1042: language = u"/language \"ko-KR\""; break;
    case 1045: language = u"/language \"pl-PL\""; break;
    case 1046: language = u"/language \"pt-BR\""; break;
    case 1049: language = u"/language \"ru-RU\""; break;
    case 2052: language = u"/language \"zh-CN\""; break;
    default: break;
    }
    m_hostSwitches += language;
    return m_hostSwitches;
}
