// External references: a block record that names another drawing by its path. Loading reads that drawing
// into a database of the record's own; its model space is the block's content, and its layers, line types
// and text styles appear in the drawing as dependent records "<block>|<name>".
#pragma once

#include <cstddef>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbHandle.h"

class ORVA_KIT_API OdDbXRefManExt {
public:
  // A new block record of that name with the path and the overlay switch, added to the drawing's block
  // table. A name the table refuses (taken, empty) or an empty path throws OdError. The password and
  // handle are accepted and not kept. The record is not loaded.
  static OdDbBlockTableRecordPtr addNewXRefDefBlock(OdDbDatabase* database, const OdString& pathName,
                                                    const OdString& blockName, bool overlaid,
                                                    const OdString& password = OdString(),
                                                    OdDbHandle handle = OdDbHandle());
};

class ORVA_KIT_API OdDbXRefMan {
public:
  // Reads the record's drawing: its saved path as it stands, else relative to the folder of the drawing
  // that holds the record, else its file name there, else through the host services' search
  // (kXRefDrawing). Only an existing regular file is read; nothing is ever written. The drawing's own
  // references are loaded in turn, overlays of it and drawings already being loaded (a circle) left out.
  // eOk when resolved; otherwise the record stays without a drawing: eCantOpenFile (not found, status
  // kXrfFileNotFound) or eInvalidInput (not a readable drawing, kXrfUnresolved). eNotApplicable for a
  // record that is no reference. The record is opened for write; the unloaded mark is cleared.
  // One load reads at most kMaxDrawingsRead drawings, its nested references' included, and all loads
  // within one OdDbXRefLoadScope share that count. A drawing read again (reached by another path) is read
  // again but not counted again; all reads together are at most kMaxReadsInAll (drawings that each attach
  // the next many times end too). leftForBound receives how many references a load outside a scope left
  // unresolved for that bound, each once, so that the caller can tell them (leftForBoundMessage). A
  // reference is read at most kMaxNesting deep, and never through the drawing that holds the outermost
  // one, nor through one read further out.
  static constexpr std::size_t kMaxNesting = 16;
  static constexpr std::size_t kMaxDrawingsRead = 1024;
  static constexpr std::size_t kMaxReadsInAll = kMaxNesting * kMaxDrawingsRead;
  static OdResult load(OdDbBlockTableRecord* record, std::size_t* leftForBound = nullptr);
  static OdResult load(const OdDbObjectId& recordId, std::size_t* leftForBound = nullptr);
  // Every reference of the drawing that is not unloaded (verify: also those loaded already, read again),
  // all within one bound; leftForBound receives what they left unresolved for it.
  // Answers eOk, or the first failure met after trying them all.
  static OdResult loadAll(OdDbDatabase* database, bool verify = false, std::size_t* leftForBound = nullptr);
  // The line that tells the references a load left unresolved for its bound.
  static OdString leftForBoundMessage(std::size_t count);
  // Drops the record's drawing and marks it unloaded (filed: it stays so when the drawing is reopened).
  static OdResult unload(OdDbBlockTableRecord* record);
  static OdResult unloadAll(OdDbDatabase* database, bool verify = false);
  // Erases the record, its inserts and its dependent records.
  static OdResult detach(OdDbBlockTableRecord* record);
  // Makes the reference an ordinary block holding a copy of its drawing's model space. The dependent
  // records take their own names in insert mode (merged into a record of that name the drawing has),
  // else "<block>$<n>$<name>" with the first n that is free. A record that is no reference, or whose
  // drawing cannot be loaded, throws OdError (eNotApplicable, or the load's answer). leftForBound
  // receives how many nested references its loads (of the record, and of the references the copy
  // brings) left unresolved for their bound.
  static void bind(OdDbBlockTableRecord* record, bool insertMode = false, std::size_t* leftForBound = nullptr);
};

// Loads made while one lives share one count of drawings read, kMaxDrawingsRead in all, so that the
// resolve of a drawing's references at its open, a reload, a bind or an undo step is bounded as a whole,
// however many references the drawing holds. One made within another joins it. The outermost gathers what
// the loads left unresolved that their answers do not tell: nested references not found or not readable,
// and references refused as circular or nested too deep, each path once for each cause.
class ORVA_KIT_API OdDbXRefLoadScope {
public:
  OdDbXRefLoadScope();
  ~OdDbXRefLoadScope();
  OdDbXRefLoadScope(const OdDbXRefLoadScope&) = delete;
  OdDbXRefLoadScope& operator=(const OdDbXRefLoadScope&) = delete;
  // A line for each of them ("The following xref ..."), then leftForBoundMessage's line when the bound
  // refused any; none within another scope, whose outermost tells them. Without notFound, those not found
  // are left out, for a caller that names them itself.
  std::vector<OdString> messages(bool notFound = true) const;
  // Whether messages tells why the last load made at the top of the scope left its reference unresolved
  // (circular, or past the bound), so that its caller does not tell it again.
  bool tellsOfLastLoad() const;

private:
  bool m_outermost;
};
