// The editor's application object, which holds its resource library OrvaPC3EditorRes.dll, and the scope
// that makes that library the current resource module.
#pragma once

#include "OrvaPC3Api.h"
#include "ui/afx.h"

class ORVA_PC3_API OrvaPC3EditorApp : public CWinApp {
public:
    // The one application object, made (and started) by the first call.
    static OrvaPC3EditorApp* instance();
    static OrvaPC3EditorApp* m_instance;

    // The resource library; null when it could not be loaded (the commands are then not registered).
    HINSTANCE resourceInstance() const { return m_resources; }

    // Loads the resource library; without it, says so in an error box and refuses to start.
    BOOL InitInstance() override;
    // What the host's loader finds for this module ("lang\ENU\OrvaPC3EditorRes.dll").
    virtual HINSTANCE LoadAppLangResourceDLL();

protected:
    OrvaPC3EditorApp();

private:
    HINSTANCE m_resources = nullptr;
};

// Makes the editor's resource library the current resource module for its lifetime and puts the previous
// one back after it. A copy remembers the same previous module and switches nothing itself.
class ORVA_PC3_API PC3ResourceSentry {
public:
    PC3ResourceSentry();
    PC3ResourceSentry(const PC3ResourceSentry& other) : m_previous(other.m_previous) {}
    PC3ResourceSentry& operator=(const PC3ResourceSentry& other)
    {
        m_previous = other.m_previous;
        return *this;
    }
    virtual ~PC3ResourceSentry();

private:
    HINSTANCE m_previous = nullptr;
};
