// One operation on the current drawing's external references: what the command or dialog asks for, the
// answers given with the command, and the operations themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "DbResBuf.h"
#include "DbXRefMan.h"
#include "EdCommandStack.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "OvString.h"

class IOrvaIOManager;
class XRefParameters;

// Host result codes.
enum : int32_t { kXrNormal = 5100, kXrNone = 5000, kXrError = -5001, kXrCancel = -5002 };

class XRefOperation {
public:
  // Text `id` of the host's tables (ORVARES and ORVA_RC2 are one table).
  static OvString hostText(uint32_t id, const char16_t* fallback = nullptr);
  // Text `id` of the module's own library.
  static OvString moduleText(uint32_t id, const char16_t* fallback = nullptr);

  // Trims blanks and, for a text in double quotes, the quotes and the blanks inside them. -5001 for an
  // empty text (left as it is), else 5100.
  static int32_t normalizeNameText(OdString& text);

  // Tells at its end, a line each, what the loads made while it lives left unresolved inside the
  // references they read, or refused (circular, too deep, past the bound); the loads share one bound.
  // Without notFound, those not found are left to the caller (a bind names them by their blocks).
  class LoadReport {
  public:
    explicit LoadReport(IOrvaIOManager* io, bool notFound = true) : m_io(io), m_notFound(notFound) {}
    ~LoadReport();
    LoadReport(const LoadReport&) = delete;
    LoadReport& operator=(const LoadReport&) = delete;

  private:
    IOrvaIOManager* m_io;
    const bool m_notFound;
    OdDbXRefLoadScope m_scope;
  };

  // Bind type 2 binds in insert mode. Without names the text comes from the pending answers or a prompt.
  int32_t bind(OdEdCommandContext* context, int32_t bindType, const OdArray<OdString>* names = nullptr);
  int32_t insert(OdEdCommandContext* context);
  int32_t detach(OdEdCommandContext* context, const OdArray<OdString>* names = nullptr);
  int32_t unload(OdEdCommandContext* context, const OdArray<OdString>* names = nullptr);
  int32_t reload(OdEdCommandContext* context, const OdArray<OdString>* names = nullptr);
  int32_t rename(OdEdCommandContext* context);

  // New saved paths: the count changed, -5001 when none matched or the one matched failed.
  int32_t changePaths(OdEdCommandContext* context);
  int32_t changePath(IOrvaIOManager* io, const OdDbObjectId& block);

  static int32_t list(OdEdCommandContext* context);

  // Attaches (overlay non-zero: overlays) the file of the parameters, or of the pending answers or a
  // prompt without them, and places one reference of it.
  int32_t attach(OdEdCommandContext* context, int32_t overlay, XRefParameters* parameters = nullptr);

  void setPending(const OdResBufPtr& pending) { m_pending = pending; }
  const OdResBufPtr& pending() const { return m_pending; }

  OvString m_fileName;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGePoint3d m_insertionPoint;
  double m_scale[3] = {1.0, 1.0, 1.0};
  double m_rotation = 0.0;
  bool m_overlay = false;

private:
  // The current pending answer as a text (the pointer moves on); false when it is none.
  bool takePendingString(OdString& text);
  bool pendingIs(int restype) const;
  void skipPending();
  enum class Kind { Bind, Insert, Detach, Unload, Reload };
  int32_t run(OdEdCommandContext* context, Kind kind, int32_t bindType, const OdArray<OdString>* names);

  OdResBufPtr m_pending;
};

// The drawing of the context, or null when it holds none.
OdDbDatabase* xrefDatabaseOf(OdEdCommandContext* context);
