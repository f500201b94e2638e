// The host's application object as the automation server reaches it: the objects it keeps for automation
// clients and the operations behind the application object's members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OvHost.h"
#include "com/com.h"
#include "win/types.h"

// The kinds of location of the host's search-paths record.
enum class OvSearchPath : int32_t {
  Drawings, Fonts, Help, TempXRefs, Menu, HatchPatterns, Blocks, Templates, PrintStyles, PrintOutput, ColorBooks
};

class ORVA_HOST_API COrvaApp {
public:
  COrvaApp();
  ~COrvaApp();
  COrvaApp(const COrvaApp&) = delete;
  COrvaApp& operator=(const COrvaApp&) = delete;

  // The automation application object (counted; set once the server made it) and the workspace object.
  IDispatch* m_pAutoApp = nullptr;
  IDispatch* m_pWorkspace = nullptr;

  // The framework main window and the MDI frame the host keeps (the same window here); null without one.
  HWND mainWindow() const;
  HWND mainFrame() const;
  // The drawing frames (MDI children of the main window) in z-order, the active one first, and the MDI
  // client window; the headless host keeps none.
  std::vector<HWND> drawingFrames() const;
  HWND mdiClient() const;
  // The program's full path in Windows form.
  std::u16string moduleFileName() const;
  // Runs a command line as typed; S_OK when it ran, else E_FAIL.
  HRESULT runCommand(const std::u16string& text);
  // A command that invokes the macro's default member (counted while defined); S_OK or E_FAIL.
  HRESULT defineCommand(const std::u16string& name, IDispatch* macro, const std::u16string& globalName,
                        int32_t number);
  HRESULT undefineCommand(const std::u16string& name, const std::u16string& globalName, int32_t flags);
  // Help files open in the host's help viewer; the request is logged.
  HRESULT help(const std::u16string& file, const std::u16string& topic, int32_t command);
  // kind 1 SDS, 0 LISP; action 1 load, 0 unload.
  HRESULT loadApplication(const std::u16string& name, int32_t kind, int32_t action);
  std::vector<std::u16string> loadedSdsApplications() const;
  bool isFunctionLoaded(const std::u16string& name) const;
  // Makes the first drawing open from the file current; E_FAIL when none is, or document activation is off.
  HRESULT activateDocument(const std::u16string& path);
  HRESULT closeAll();
  // Opens a drawing (read-only when asked), or makes a new one for an empty path; it becomes current.
  // 0, or -1 when it cannot be opened (the reason on the command line).
  int32_t openDocumentFile(const std::u16string& path, bool readOnly);
  // 0 when the drawing may be opened, 1 when a drawing of that file is open already.
  int32_t checkPath(const std::u16string& path) const;
  // LISP variables of a document (names without regard to case; null: the current one; -5001 without any). get: 5100 with a copy in value (a text
  // allocated, the caller frees it), -5001 for a name not set. set: takes the buffer over (freed with
  // sds_relrb) and records the assignment text; 5100.
  int32_t getLispVariable(void* document, const std::u16string& name, struct sds_resbuf* value) const;
  int32_t setLispVariable(void* document, const std::u16string& expression, struct sds_resbuf* value);
  // The assignment texts handed over, in order.
  std::vector<std::u16string> lispAssignments() const;

  // The search-paths record: one text per kind; commit makes the changed texts the host's (0: all).
  std::u16string searchPath(OvSearchPath kind) const;
  void setSearchPath(OvSearchPath kind, const std::u16string& text);
  void commitSearchPaths(int32_t flags);
  int32_t searchPathCommits() const;

  struct Impl;

private:
  Impl* m_impl;
};

// The host's application object (what ovedGetOrvaWinApp answers).
ORVA_HOST_API COrvaApp* orvaApp();
