// The profile editor.
#include "ProfilesRegEditor.h"

#include <cstdio>

#include "ExportFile.h"
#include "OrvaProfilesManager.h"
#include "OvLanguageTools.h"
#include "RegUtil.h"
#include "ui/user.h"
#include "win/file.h"
#include "win/locale.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/systext.h"
#include "win/text.h"

using profiles::Key;

namespace {

constexpr size_t kNameChars = 261;
constexpr size_t kDescriptionChars = 4096 / sizeof(char16_t);
constexpr size_t kLangIdChars = 10;

std::u16string str(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

bool holdsQuote(std::u16string_view s) { return s.find(u'"') != std::u16string_view::npos; }

// Registry key names ignore case, so names that differ only in case are one profile.
bool sameName(const char16_t* a, const char16_t* b) { return win::compareNoCase(a, b) == 0; }

// A profile is one key right below the root: an empty name would be the root itself (deleting it would
// take every profile), a backslash a key of another profile.
bool validName(const char16_t* name) { return name && *name && std::u16string_view(name).find(u'\\') == std::u16string_view::npos; }

// The application's wait cursor while it lives.
class WaitCursor {
public:
    explicit WaitCursor(bool show) : m_shown(show)
    {
        if (m_shown) m_previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    }
    // A copy would restore the previous cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor()
    {
        if (m_shown) SetCursor(m_previous);
    }

private:
    bool m_shown;
    HCURSOR m_previous = nullptr;
};

// The language id of a profile's "LangID" text; 1033 when missing or empty.
uint16_t langIdOf(HKEY profile, std::u16string* text = nullptr)
{
    std::u16string value;
    // An empty text is treated like a missing one. The raw text goes back through `text` because
    // getProfileInformation takes its buffer limit from the length.
    if (!profiles::readText(profile, u"LangID", kLangIdChars, value) || value.empty()) {
        if (text) text->clear();
        return 1033;
    }
    if (text) *text = value;
    return static_cast<uint16_t>(win::parseULong(value.c_str(), nullptr, 10));
}

// A quoted .reg text from `from` on (after its opening quote): its escapes undone, line breaks that the
// text spans kept (CR CR LF as written through a text-mode stream read back as CR LF). False without a
// closing quote.
bool quotedText(std::u16string_view text, size_t from, std::u16string& out)
{
    std::u16string value;
    for (size_t i = from; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            // Repeated until no CR CR LF is left: CR CR CR LF loses one CR per pass and ends as CR
            // LF.
            size_t crcrlf;
            while ((crcrlf = value.find(u"\r\r\n")) != std::u16string::npos) value.erase(crcrlf, 1);
            out = std::move(value);
            return true;
        }
        // Steps over the backslash so that the escaped character is taken as text and an escaped
        // quote never reaches the test for the closing one: a\\b\"c" in the file gives a\b"c. A
        // backslash before any other character is kept.
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'"' || text[i + 1] == u'\\')) ++i;
        value += text[i];
    }
    return false;
}

// A hex(1) text (REG_SZ that is not plain text): comma-separated bytes with '\' continuation lines.
bool hexText(const std::vector<std::u16string_view>& lines, size_t line, size_t from, std::u16string& out)
{
    std::string bytes;
    for (; line < lines.size(); ++line, from = 0) {
        std::u16string_view rest = lines[line].substr(std::min(from, lines[line].size()));
        bool more = false;
        while (!rest.empty() && (rest.back() == u'\n' || rest.back() == u'\r' || rest.back() == u' ')) rest.remove_suffix(1);
        if (!rest.empty() && rest.back() == u'\\') {
            more = true;
            rest.remove_suffix(1);
        }
        size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && (rest[i] == u' ' || rest[i] == u',')) ++i;
            if (i >= rest.size()) break;
            const char16_t* end = nullptr;
            const std::u16string digits(rest.substr(i, std::min<size_t>(2, rest.size() - i)));
            const uint32_t value = win::parseULong(digits.c_str(), &end, 16);
            // The parse must use up exactly two characters; a single digit or other text fails the
            // whole value and leaves `out` untouched.
            if (end != digits.c_str() + digits.size() || digits.size() != 2) return false;
            bytes += static_cast<char>(value);
            i += 2;
        }
        if (!more) break;
    }
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    out = std::move(text);
    return true;
}

bool writeUtf16File(const std::u16string& path, const std::u16string& text)
{
    FILE* file = win::openFile(path, u"wb");
    if (!file) return false;
    std::string bytes("\xFF\xFE", 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first, so the file is closed even after a short write, and a failure to flush
    // the last bytes counts too.
    return std::fclose(file) == 0 && written;
}

}  // namespace

OvProfileLoadFailure::~OvProfileLoadFailure() = default;

CProfilesRegEditor::CProfilesRegEditor() = default;

CProfilesRegEditor::CProfilesRegEditor(const char16_t* rootPath)
{
    if (rootPath && *rootPath) m_rootPath = rootPath;
}

CProfilesRegEditor::~CProfilesRegEditor() = default;

// The editor keeps the pointer without owning it, so the observer must outlive its use here; null
// detaches it.
void CProfilesRegEditor::SetObserver(MProfilesRegEditorObserver* observer) { m_observer = observer; }

const std::u16string& CProfilesRegEditor::regRootName() const { return m_rootPath; }

bool CProfilesRegEditor::setRegRootName(const char16_t* rootPath)
{
    if (!rootPath || !*rootPath) return false;
    m_rootPath = rootPath;
    return true;
}

bool CProfilesRegEditor::isValid() const
{
    Key key;
    // Only opens the key, whereas hasProfile or getProfiles would create a missing root.
    return !m_rootPath.empty() && key.open(HKEY_CURRENT_USER, m_rootPath.c_str(), KEY_READ | KEY_WRITE);
}

bool CProfilesRegEditor::rootKey(HKEY& key) const
{
    key = nullptr;
    if (m_rootPath.empty()) return false;
    return RegCreateKeyExW(HKEY_CURRENT_USER, m_rootPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr) == ERROR_SUCCESS;
}

bool CProfilesRegEditor::hasProfile(const char16_t* name) const
{
    Key root;
    Key profile;
    // validName comes first: an empty subkey name would open the root itself and report it as a
    // profile.
    return validName(name) && root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) &&
           profile.open(root.get(), name, KEY_READ);
}

bool CProfilesRegEditor::getProfiles(std::vector<std::u16string>& names) const
{
    names.clear();
    Key root;
    if (m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str())) return false;
    for (DWORD i = 0;; ++i) {
        char16_t name[kNameChars] = {};
        DWORD length = kNameChars;
        const LONG r = RegEnumKeyExW(root.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;  // no profile name is that long
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return true;
}

bool CProfilesRegEditor::getProfilesByLang(std::vector<std::u16string>& names, uint16_t langId) const
{
    std::vector<std::u16string> all;
    names.clear();
    if (!getProfiles(all)) return false;
    Key root;
    if (!root.create(HKEY_CURRENT_USER, m_rootPath.c_str())) return false;
    for (std::u16string& name : all) {
        Key profile;
        if (profile.open(root.get(), name.c_str(), KEY_READ) && langIdOf(profile.get()) == langId)
            names.push_back(std::move(name));
    }
    return true;
}

bool CProfilesRegEditor::getProfileDescription(const char16_t* name, std::u16string& description) const
{
    description.clear();
    Key root;
    Key profile;
    if (!validName(name) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) || !profile.open(root.get(), name, KEY_READ))
        return false;
    // The description is the key's default value. Its read may fail without changing the result:
    // true says that the profile exists.
    profiles::readText(profile.get(), nullptr, kDescriptionChars, description);
    return true;
}

bool CProfilesRegEditor::setProfileDescription(const char16_t* name, const char16_t* description) const
{
    Key root;
    Key profile;
    // The profile is opened, not created, so a description cannot bring a profile into being. Null
    // is stored as an empty text.
    return validName(name) && !m_rootPath.empty() && root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) &&
           profile.open(root.get(), name, KEY_ALL_ACCESS) &&
           profiles::writeText(profile.get(), nullptr, description ? description : u"");
}

bool CProfilesRegEditor::getProfileInformation(const char16_t* name, uint16_t& langId, char16_t* version) const
{
    Key root;
    Key profile;
    if (!validName(name) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) || !profile.open(root.get(), name, KEY_READ))
        return false;
    std::u16string langText;
    langId = langIdOf(profile.get(), &langText);
    if (!version) return true;
    std::u16string text;
    // The limit counts the terminator: "1031" allows 5 characters, so "21.0" fits and "21.10" does
    // not. The caller's buffer must have room for that many.
    if (!profiles::readText(profile.get(), u"Version", langText.size() + 1, text)) {
        DWORD type = 0;
        // A missing version is an empty one; one that does not fit fails.
        if (RegQueryValueExW(profile.get(), u"Version", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS) return false;
        text.clear();
    }
    std::copy(text.begin(), text.end(), version);
    version[text.size()] = u'\0';
    return true;
}

bool CProfilesRegEditor::setProfileInformation(const char16_t* name, uint16_t langId, const char16_t* version) const
{
    Key root;
    Key profile;
    if (!validName(name) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) ||
        !profile.open(root.get(), name, KEY_ALL_ACCESS))
        return false;
    // Kept in a variable so that LangID is written even when the version could not be.
    const bool versionWritten = profiles::writeText(profile.get(), u"Version", version ? version : u"");
    return profiles::writeText(profile.get(), u"LangID", win::intToText(langId)) && versionWritten;
}

bool CProfilesRegEditor::createEmptyProfile(const char16_t* name, const char16_t* description, uint16_t langId,
                                            const char16_t* version)
{
    Key root;
    if (!validName(name) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str())) return false;
    // An existing profile is removed first. deleteProfile refuses when it is the current one or no
    // host reports a current profile, and then nothing is created.
    if (hasProfile(name) && !deleteProfile(name)) return false;
    Key profile;
    if (!profile.create(root.get(), name)) return false;
    // From here the profile exists, and the result stays true even if its description or
    // information could not be written.
    setProfileDescription(name, description);
    setProfileInformation(name, langId, version);
    return true;
}

bool CProfilesRegEditor::copyProfile(const char16_t* source, const char16_t* target, const char16_t* description)
{
    Key root;
    if (!validName(target) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) ||
        !hasProfile(source))
        return false;
    // Deleting the target first would delete the source.
    if (sameName(source, target)) return false;
    if (hasProfile(target)) deleteProfile(target);
    if (!OvCopyRegistryKey(root.get(), root.get(), source, target)) return false;
    // The copy has already brought the source's description along as the default value; null keeps
    // it.
    return description ? setProfileDescription(target, description) : true;
}

bool CProfilesRegEditor::renameProfile(const char16_t* oldName, const char16_t* newName, const char16_t* description)
{
    Key root;
    if (!validName(newName) || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) ||
        !hasProfile(oldName))
        return false;
    if (sameName(oldName, newName)) return false;
    // A failed copy keeps the old profile, and the current one stays current.
    if (!OvCopyRegistryKey(root.get(), root.get(), oldName, newName)) return false;
    // Only after the copy succeeded, since the old key is the sole source.
    SHDeleteKeyW(root.get(), oldName);
    // Unlike in copyProfile, null here empties the description.
    setProfileDescription(newName, description);
    std::u16string current;
    // When the host still names the old profile, it has to be moved to the new key. Without a
    // report from the host nothing is switched.
    if (getCurrentProfile(current) && sameName(current.c_str(), oldName)) setCurrentProfile(newName, false, false);
    return true;
}

bool CProfilesRegEditor::deleteProfile(const char16_t* name)
{
    Key root;
    // hasProfile also rejects an empty name and one with a backslash, which SHDeleteKeyW would
    // otherwise apply to the root or to a nested key.
    if (!name || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) || !hasProfile(name)) return false;
    std::u16string current;
    // Without a report from the host the current profile is uncertain, and the deletion is
    // refused.
    if (!getCurrentProfile(current) || sameName(current.c_str(), name)) return false;
    return SHDeleteKeyW(root.get(), name) == ERROR_SUCCESS;
}

bool CProfilesRegEditor::getCurrentProfile(std::u16string& name) const
{
    name.clear();
    if (m_observer) {
        m_observer->getVariable(u"CPROFILE", name);
        if (!name.empty()) return true;
    }
    // The registry's name is filled in for information, but false tells the caller that no host
    // confirmed it; deleteProfile, renameProfile and deleteConfigHive act only on true.
    name = getCurrentRegistryProfileNameL(true);
    return false;
}

// Records the new name in the registry, lets the host load the profile and only then updates the
// host's variables. A failed load leads back to the previous profile through a nested call without
// wait cursor or first notice, and the result is false. Without an observer only the registry
// record changes.
bool CProfilesRegEditor::setCurrentProfile(const char16_t* name, bool withWaitCursor, bool notifyFirst)
{
    if (!name || !hasProfile(name)) return false;
    const WaitCursor cursor(withWaitCursor);
    if (notifyFirst && m_observer) m_observer->profileChanging();
    // Copied before the next line, because the returned pointer refers to the cache that the new
    // name overwrites.
    const std::u16string before = getCurrentRegistryProfileNameL(true);
    const bool recorded = setCurrentRegistryProfileName(name);
    if (m_observer) {
        std::u16string previous;
        m_observer->getVariable(u"CPROFILE", previous);
        if (previous.empty()) previous = before;
        const std::u16string keyPath = std::u16string(getRegistryProfilesRootL()) + u'\\' + name;
        OvProfileLoadFailure* failure = nullptr;
        m_observer->loadProfile(keyPath.c_str(), withWaitCursor, failure);
        if (failure) {
            delete failure;
            // The comparison prevents falling back to the very profile that has just failed.
            if (!previous.empty() && !sameName(previous.c_str(), name)) setCurrentProfile(previous.c_str(), false, false);
            return false;
        }
        if (withWaitCursor) m_observer->profileChanged();
        m_observer->setVariable(u"CPROFILE", name);
        char16_t abbreviation[16] = {};
        GetLocaleInfoW(OvLanguageTools::GetAppLangId(), LOCALE_SABBREVLANGNAME, abbreviation, 16);
        m_observer->setVariable(u"UILANG", abbreviation);
    }
    return recorded;
}

bool CProfilesRegEditor::runRegistryEditor(const std::u16string& parameters) const
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Keeps the process handle open, which the wait and the exit code below need; it must be
    // closed here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"regedit";
    info.lpParameters = parameters.c_str();
    info.nShow = 10;  // SW_SHOWDEFAULT
    ShellExecuteExW(&info);
    // ShellExecuteExW reports a start that worked as a value above 32; smaller ones are error
    // codes and go into the message lookup.
    const auto result = static_cast<DWORD>(reinterpret_cast<intptr_t>(info.hInstApp));
    if (result <= 32) {
        char16_t text[512] = {};
        const std::u16string message = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                                      nullptr, result, 0, text, 512, nullptr) > 0
                                           ? std::u16string(text)
                                           : std::u16string(u"\n<No system message defined>");
        MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK);
        return false;
    }
    // The start alone is no success: an import or export that regedit refused reports false.
    DWORD exitCode = 1;
    // Without a process handle the exit code stays 1 and the call reports failure. The wait has no
    // time limit and blocks the calling thread until regedit ends.
    if (info.hProcess) {
        WaitForSingleObject(info.hProcess, INFINITE);
        GetExitCodeProcess(info.hProcess, &exitCode);
        CloseHandle(info.hProcess);
    }
    return exitCode == 0;
}

bool CProfilesRegEditor::exportProfile(const char16_t* name, const char16_t* filePath)
{
    Key root;
    Key profile;
    if (!validName(name) || !filePath || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) ||
        !profile.open(root.get(), name, KEY_READ))
        return false;
    // A quote would end the argument early and let the rest of the text become regedit's switches.
    if (holdsQuote(filePath) || holdsQuote(m_rootPath) || holdsQuote(name)) return false;
    // For profile P under root R and file F this gives /s /e "F" "HKEY_CURRENT_USER\R\P". The
    // quotes keep paths with spaces together, and /s suppresses regedit's dialogs.
    return runRegistryEditor(u" /s /e \"" + str(filePath) + u"\" \"HKEY_CURRENT_USER\\" + m_rootPath + u"\\" +
                             str(name) + u"\"");
}

bool CProfilesRegEditor::importProfile(const char16_t* filePath)
{
    Key root;
    if (!filePath || m_rootPath.empty() || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str()) || holdsQuote(filePath)) return false;
    // The file may name any key of the user's registry: one naming a key outside the profiles imports
    // nothing at all.
    std::u16string text;
    if (!profiles::readExportText(filePath, text)) return false;
    // Leading blanks are cut because keyLineBelow expects the bracket in the first position; a
    // deleting line, [-key], goes through the same test.
    for (std::u16string_view line : profiles::splitLines(text)) {
        while (!line.empty() && (line.front() == u' ' || line.front() == u'\t')) line.remove_prefix(1);
        if (!line.empty() && line.front() == u'[' && !profiles::keyLineBelow(line, m_rootPath)) return false;
    }
    return runRegistryEditor(u" /s /i \"" + str(filePath) + u"\"");
}

// Works on a rewritten copy: the profile's name is read from the file, copyRegFile replaces its
// path by the new one in a temporary file, and the one-argument importProfile checks and imports
// that file.
bool CProfilesRegEditor::importProfile(const char16_t* filePath, const char16_t* newName)
{
    if (m_rootPath.empty() || !filePath || !validName(newName)) return false;
    std::u16string name;
    std::u16string description;
    std::u16string temporary;
    if (!getInfoFromProfileFile(filePath, name, description) || !getTemporaryFileName(temporary)) return false;
    bool imported = false;
    if (copyRegFile(filePath, temporary.c_str(), (m_rootPath + u'\\' + name).c_str(),
                    (m_rootPath + u'\\' + newName).c_str()))
        imported = importProfile(temporary.c_str());
    // Needed on both outcomes, because getTemporaryFileName has already created the file.
    DeleteFileW(temporary.c_str());
    return imported;
}

bool CProfilesRegEditor::getInfoFromProfileFile(const char16_t* filePath, std::u16string& name,
                                                std::u16string& description) const
{
    name.clear();
    description.clear();
    std::u16string text;
    if (m_rootPath.empty() || !filePath || !profiles::readExportText(filePath, text)) return false;
    const std::vector<std::u16string_view> lines = profiles::splitLines(text);
    size_t i = 0;
    // The loop ends after its own increment, so `i` then stands on the line after the key line,
    // where the description is expected.
    for (; i < lines.size() && name.empty(); ++i) {
        const std::u16string_view line = lines[i];
        if (line.empty() || line[0] != u'[') continue;
        const size_t close = line.find(u']');
        // With a root ending in Profiles, [...\Profiles\Plans\Config] gives Plans: the name runs
        // from the backslash after the root to the next backslash or bracket. A line with the root
        // alone gives no name, and the search goes on.
        if (const size_t at = line.find(m_rootPath); at != std::u16string_view::npos) {
            const size_t from = at + m_rootPath.size();
            if (line.size() - from > 2 && line[from] == u'\\') {
                const size_t end = line.find_first_of(u"\\]", from + 1);
                if (end != std::u16string_view::npos) name = line.substr(from + 1, end - from - 1);
            }
        } else if (line.find(u"Profiles") != std::u16string_view::npos &&
                   line.find(u"Software\\Pelvare\\Vardaplan") != std::u16string_view::npos &&
                   close != std::u16string_view::npos) {
            // An export from another root path is accepted too: here the name is the last part
            // before the bracket, Plans in [...\Software\Pelvare\Vardaplan\2016\Profiles\Plans].
            const size_t slash = line.rfind(u'\\', close);
            if (slash != std::u16string_view::npos) name = line.substr(slash + 1, close - slash - 1);
        }
    }
    if (name.empty()) return false;
    // The description is the default value right after the profile's key line.
    if (i < lines.size() && lines[i].substr(0, 2) == u"@=") {
        const std::u16string_view value = lines[i].substr(2);
        if (!value.empty() && value[0] == u'"') {
            // The text may run over the following lines, up to its closing quote.
            const size_t start = static_cast<size_t>(lines[i].data() - text.data()) + 3;
            // The text ends at the next key line at the latest, so a value without its closing
            // quote cannot take in other keys.
            size_t end = text.size();
            for (size_t j = i + 1; j < lines.size(); ++j)
                if (!lines[j].empty() && lines[j][0] == u'[') {
                    end = static_cast<size_t>(lines[j].data() - text.data());
                    break;
                }
            quotedText(std::u16string_view(text).substr(0, end), start, description);
        } else if (value.substr(0, 7) == u"hex(1):") {
            // 2 + 7 skips "@=" and "hex(1):". A value that cannot be read leaves the description
            // empty, and the profile is still reported.
            hexText(lines, i, 2 + 7, description);
        }
    }
    return true;
}

bool CProfilesRegEditor::getTemporaryFileName(std::u16string& name) const
{
    name.clear();
    char16_t folder[1024] = {};
    const DWORD n = GetTempPathW(1024, folder);
    if (n == 0 || n >= 1024) return false;
    char16_t file[1024 + 16] = {};
    // With 0 as the number Windows picks a unique name and creates the empty file, so the caller
    // has to delete it.
    if (GetTempFileNameW(folder, u"prf", 0, file) == 0) return false;
    name = file;
    return true;
}

bool CProfilesRegEditor::copyRegFile(const char16_t* sourceFile, const char16_t* targetFile, const char16_t* oldKeyPath,
                                     const char16_t* newKeyPath) const
{
    if (!sourceFile || !targetFile || !oldKeyPath || !newKeyPath) return false;
    std::u16string text;
    if (!profiles::readExportText(sourceFile, text)) return false;
    const std::u16string oldPath = oldKeyPath;
    const std::u16string newPath = newKeyPath;
    const auto replaceOld = [&](std::u16string& line) {
        if (oldPath.empty()) return;
        if (const size_t at = line.find(oldPath); at != std::u16string::npos) line.replace(at, oldPath.size(), newPath);
    };
    std::u16string out;
    // Only the new profile's keys are written: the file may name any key of the user's registry.
    bool keep = true;
    bool seenKey = false;
    bool keptKey = false;
    for (const std::u16string_view view : profiles::splitLines(text)) {
        std::u16string line(view);
        // In a line with '=', a control character standing alone between two quotes is taken out,
        // leaving an empty text; only the first such place is changed.
        if (line.find(u'=') != std::u16string::npos)
            for (size_t q = line.find(u'"'); q != std::u16string::npos && q + 2 < line.size(); q = line.find(u'"', q + 1))
                if (line[q + 1] < 0x20 && line[q + 2] == u'"') {
                    line.erase(q + 1, 1);
                    break;
                }
        replaceOld(line);
        const size_t vardaplan = line.find(u"Vardaplan");
        const size_t profilesAt = line.find(u"Profiles");
        if (vardaplan != std::u16string::npos && vardaplan > 0 && profilesAt != std::u16string::npos && profilesAt > 0 &&
            profilesAt > vardaplan) {
            // Brings the path to this platform version: Vardaplan\2016\Profiles\Plans becomes
            // Vardaplan\2018\Profiles\Plans. The old path may match only after that, hence the
            // second replacement.
            line = line.substr(0, vardaplan) + u"Vardaplan\\2018\\" + line.substr(profilesAt);
            replaceOld(line);
        }
        if (!line.empty() && line[0] == u'[') {
            seenKey = true;
            // Decided on the rewritten line, so the comparison is with the new path; its subkeys
            // pass as well.
            keep = profiles::keyLineBelow(line, newPath);
            keptKey = keptKey || keep;
        }
        // Lines before the first key, such as the file's header, are copied; after that each line
        // follows the decision made for the last key line.
        if (!seenKey || keep) out += line;
    }
    // A file without a key of the profile would import nothing and look imported.
    return keptKey && writeUtf16File(targetFile, out);
}

bool CProfilesRegEditor::copyConfigHive(const char16_t* source, const char16_t* target)
{
    Key root;
    // Both profiles must exist, since the copy would otherwise create the target's key together
    // with Config.
    if (!source || !target || !hasProfile(source) || !hasProfile(target) || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str())) return false;
    return OvCopyRegistryKey(root.get(), root.get(), (str(source) + u"\\Config").c_str(),
                             (str(target) + u"\\Config").c_str());
}

bool CProfilesRegEditor::deleteConfigHive(const char16_t*)
{
    std::u16string current;
    Key root;
    // The name passed in is not used: the hive deleted is that of the profile the host reports,
    // and without such a report nothing is deleted.
    if (!getCurrentProfile(current) || !root.create(HKEY_CURRENT_USER, m_rootPath.c_str())) return false;
    return SHDeleteKeyW(root.get(), (current + u"\\Config").c_str()) == ERROR_SUCCESS;
}
