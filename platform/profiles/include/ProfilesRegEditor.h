// The profile editor: lists, creates, copies, renames, deletes, exports and imports the user profiles
// below one root key of HKEY_CURRENT_USER and switches the current profile, telling the host through its
// observer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvaProfilesApi.h"
#include "win/types.h"

// What a host's refused profile load hands back; the editor deletes it.
class ORVA_PROFILES_API OvProfileLoadFailure {
public:
    OvProfileLoadFailure() = default;
    explicit OvProfileLoadFailure(std::u16string message) : m_message(std::move(message)) {}
    virtual ~OvProfileLoadFailure();
    const std::u16string& message() const { return m_message; }

private:
    std::u16string m_message;
};

// Implemented by the host.
class MProfilesRegEditorObserver {
public:
    virtual void profileChanging() = 0;
    virtual void profileChanged() = 0;
    // Loads the profile at keyPath (profile tree root, '\', name); on failure sets `failure` to an
    // object it allocated.
    virtual void loadProfile(const char16_t* keyPath, bool withWaitCursor, OvProfileLoadFailure*& failure) = 0;
    virtual void setVariable(const char16_t* name, const char16_t* value) = 0;
    virtual void getVariable(const char16_t* name, std::u16string& value) = 0;

protected:
    ~MProfilesRegEditorObserver() = default;
};

class ORVA_PROFILES_API CProfilesRegEditor {
public:
    CProfilesRegEditor();
    explicit CProfilesRegEditor(const char16_t* rootPath);
    CProfilesRegEditor(const CProfilesRegEditor&) = default;
    CProfilesRegEditor& operator=(const CProfilesRegEditor&) = default;
    virtual ~CProfilesRegEditor();

    void SetObserver(MProfilesRegEditorObserver* observer);
    const std::u16string& regRootName() const;
    bool setRegRootName(const char16_t* rootPath);
    bool isValid() const;

    bool hasProfile(const char16_t* name) const;
    bool getProfiles(std::vector<std::u16string>& names) const;
    // A profile without "LangID" counts as 1033.
    bool getProfilesByLang(std::vector<std::u16string>& names, uint16_t langId) const;
    bool getProfileDescription(const char16_t* name, std::u16string& description) const;
    bool setProfileDescription(const char16_t* name, const char16_t* description) const;
    // The version buffer (may be null) takes at most as many characters as the "LangID" text read,
    // terminator included; a longer version fails with the language id still delivered.
    bool getProfileInformation(const char16_t* name, uint16_t& langId, char16_t* version) const;
    bool setProfileInformation(const char16_t* name, uint16_t langId, const char16_t* version) const;

    bool createEmptyProfile(const char16_t* name, const char16_t* description, uint16_t langId,
                            const char16_t* version);
    bool copyProfile(const char16_t* source, const char16_t* target, const char16_t* description);
    bool renameProfile(const char16_t* oldName, const char16_t* newName, const char16_t* description);
    // Only with the host reporting a current profile other than this one.
    bool deleteProfile(const char16_t* name);
    bool setCurrentProfile(const char16_t* name, bool withWaitCursor, bool notifyFirst);

    // Through regedit.exe; a name or path holding a double quote is refused.
    bool exportProfile(const char16_t* name, const char16_t* filePath);
    bool importProfile(const char16_t* filePath);
    // Imports only the keys of the exported profile, under the new name and this platform version.
    bool importProfile(const char16_t* filePath, const char16_t* newName);
    bool getInfoFromProfileFile(const char16_t* filePath, std::u16string& name, std::u16string& description) const;

    bool copyConfigHive(const char16_t* source, const char16_t* target);
    // The hive of the current profile as the host reports it.
    bool deleteConfigHive(const char16_t* name);

protected:
    // True when the host reported the current profile.
    bool getCurrentProfile(std::u16string& name) const;
    // Opens or creates the root key; the caller closes it.
    bool rootKey(HKEY& key) const;
    bool getTemporaryFileName(std::u16string& name) const;
    bool copyRegFile(const char16_t* sourceFile, const char16_t* targetFile, const char16_t* oldKeyPath,
                     const char16_t* newKeyPath) const;

private:
    bool runRegistryEditor(const std::u16string& parameters) const;

    std::u16string m_rootPath;
    MProfilesRegEditorObserver* m_observer = nullptr;
};
