// Attach and overlay: a drawing file becomes a reference block of the current drawing, and one reference
// of it is placed.
#include <sys/stat.h>

#include <cmath>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvGe.h"
#include "OvHostInterfaces.h"
#include "OvXRef.h"
#include "XRefDialogs.h"
#include "XRefFiles.h"
#include "XRefJigs.h"
#include "XRefModule.h"
#include "XRefOperation.h"
#include "sds.h"
#include "win/path.h"
#include "win/text.h"

namespace {

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

// Whether the path is the file of the context's drawing.
bool isCurrentDrawing(OdEdCommandContext* context, const OvString& path) {
  OdDbDatabase* db = xrefDatabaseOf(context);
  return db && !path.isEmpty() && win::toUpper(u16(db->getFilename())) == win::toUpper(u16(path));
}

// A new reference of the block in the space, with the defaults of the space's drawing.
OdDbObjectId appendBlockReference(OdDbBlockTableRecord* space, const OdDbObjectId& block) {
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setDatabaseDefaults(space->database());
  const OdDbObjectId id = space->appendOdDbEntity(reference);
  reference->setBlockTableRecord(block);
  return id;
}

int32_t XRefOperation::attach(OdEdCommandContext* context, int32_t overlay, XRefParameters* given) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  OdDbDatabase* db = xrefDatabaseOf(context);
  if (!io || !sysvars || !db) return kXrError;
  double angbase = 0.0;
  sysvars->getReal(u"ANGBASE", angbase);
  OrvaEditor::xrefSubcommandAttachItem(0, u"");
  XRefParameters own;
  XRefParameters& parameters = given ? *given : own;

  if (given) {
    OdGeScale3d scale;
    bool overlaid = false;
    parameters.getData(m_fileName, m_normal, m_insertionPoint, scale, m_rotation, overlaid);
    m_overlay = overlaid;
    m_scale[0] = scale.sx, m_scale[1] = scale.sy, m_scale[2] = scale.sz;
    m_rotation += angbase;
    std::u16string folder;
    sysvars->getString(u"XREFSAVEPATH", folder);
    if (parameters.pathType() == XRefParameters::kFullPath) {
      m_fileName = OvString(std::u16string_view(folder + u16(m_fileName)));
    } else if (parameters.pathType() == XRefParameters::kRelativePath) {
      OvApDocument* document = curDoc();
      std::u16string docFolder = document && document->fileName() ? document->fileName() : u"";
      const size_t cut = docFolder.find_last_of(u"\\/");
      if (cut != std::u16string::npos)
        m_fileName = NameBase::ConvertToRelative(OvString(std::u16string_view(folder + u16(m_fileName))),
                                                 OvString(std::u16string_view(docFolder.substr(0, cut + 1))));
    } else {
      const std::u16string f = u16(m_fileName);
      const size_t cut = f.find_last_of(u"\\/");
      if (cut != std::u16string::npos) m_fileName = OvString(std::u16string_view(f.substr(cut + 1)));
    }
  } else {
    OdString typed;
    if (takePendingString(typed)) {
      m_fileName = typed;
    } else {
      const int32_t rc = getReferenceFileName(overlay ? 1 : 0, context, m_fileName);
      if (rc != kXrNormal) {
        OrvaEditor::xrefSubcommandAttachItem(6, m_fileName.c_str());
        return rc;
      }
    }
    const OdGeVector3d xAxis = OvUcsToWcsTransform().getCsXAxis();
    double start = std::atan2(xAxis.y, xAxis.x), end = start;
    normalizeAngle(start, end);
    m_rotation = start + angbase;
  }

  if (m_fileName.isEmpty()) return kXrError;
  normalizeNameText(m_fileName);
  std::u16string found;
  int32_t search = io->findFile(m_fileName.c_str(), found);
  if (search != kXrNormal || found.empty()) {
    std::u16string folder;
    sysvars->getString(u"XREFSAVEPATH", folder);
    if (!folder.empty() && !isSeparator(folder.back())) folder += u'\\';
    search = io->findFile((folder + u16(m_fileName)).c_str(), found);
  }
  if (isCurrentDrawing(context, OvString(std::u16string_view(found)))) {
    io->printMessage(hostText(38439).c_str());
    OrvaEditor::xrefSubcommandAttachItem(6, m_fileName.c_str());
    return kXrError;
  }
  if (search != kXrNormal) {
    OrvaEditor::xrefSubcommandAttachItem(6, m_fileName.c_str());
    return search;
  }
  OrvaEditor::xrefSubcommandAttachItem(2, m_fileName.c_str());
  int32_t cvport = 2;
  sysvars->getInt(u"CVPORT", cvport);

  OdDbObjectId spaceId = parameters.spaceId();
  if (spaceId.isNull())
    spaceId = db->getTILEMODE() || cvport != 1 ? db->getModelSpaceId() : db->getPaperSpaceId();

  OvString blockName = parameters.GetBlockName();
  if (blockName.isEmpty()) {
    std::u16string name = found;
    const size_t cut = name.find_last_of(u"\\/");
    if (cut != std::u16string::npos) name = name.substr(cut + 1);
    const size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    blockName = OvString(std::u16string_view(name));
    if (!isValidBlockName(blockName)) {
      // Owned by the host's main window when it has one.
      const HWND main = OrvaSharedGlobals::GetMainHWND();
      BlockNameDialog dialog(context, parameters, main && ::IsWindow(main) ? CWnd::FromHandle(main) : nullptr);
      if (dialog.DoModal() != IDOK) return 0;
      blockName = parameters.GetBlockName();
    }
  }

  db->startTransaction();
  auto fail = [&](uint32_t message, const OvString& shown, int32_t result) {
    if (message) io->printMessage(win::format(hostText(message).c_str(), shown.c_str()).c_str());
    db->abortTransaction();
    OrvaEditor::xrefSubcommandAttachItem(6, m_fileName.c_str());
    return result;
  };
  OdDbObjectId blockId;
  try {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    const OvString shownName(std::u16string_view(io->convertName(blockName.c_str())));
    blockId = table->getAt(blockName);
    if (!blockId.isNull()) {
      OdDbBlockTableRecordPtr existing = blockId.safeOpenObject(OdDb::kForWrite);
      if (!existing->isFromExternalReference() && !existing->isFromOverlayReference())
        return fail(38436, shownName, kXrError);
      io->printMessage(win::format(hostText(38440).c_str(), shownName.c_str()).c_str());
    } else {
      OdDbBlockTableRecordPtr created;
      try {
        created = OdDbXRefManExt::addNewXRefDefBlock(db, m_fileName, blockName, overlay != 0);
      } catch (const OdError&) {
      }
      if (created.isNull()) {
        io->messageById(33803, 0);
        return fail(0, OvString(), kXrCancel);
      }
      blockId = created->objectId();
      OvApDocument* document = curDoc();
      if (document && !ovXRefWatchHas(document, blockId)) {
        OvString resolved;
        resolveRelativeToDrawing(OvString(created->pathName()), resolved);
        struct stat info{};
        const std::string file = win::hostPath(resolved.c_str());
        if (!file.empty() && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
          ovXRefWatchAdd(document, {std::u16string(resolved.c_str()), static_cast<int64_t>(info.st_mtime), blockId});
      }
    }

    {
      const LoadReport report(io);
      OdDbXRefMan::load(blockId);
    }
    {
      OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
      if (OdDbDatabase* referenced = block->xrefDatabase()) {
        if (millimetresPerUnit(referenced->getINSUNITS()) != millimetresPerUnit(db->getINSUNITS()))
          io->printMessage(hostText(60114).c_str());
      }
    }

    OdDbBlockTableRecordPtr space = spaceId.safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId referenceId = appendBlockReference(space.get(), blockId);
    OdDbBlockReferencePtr reference = referenceId.safeOpenObject(OdDb::kForWrite);
    OdResBufPtr out = OdResBuf::newRb(330, blockId);
    out->setNext(OdResBuf::newRb(330, referenceId));
    context->setArbitraryData(OdString(u"XREFPARAMSOUT"), out);

    // Insertion point.
    bool cancelled = false;
    const bool noPending = m_pending.isNull();
    if ((parameters.insertionPointOnScreen() == 1 && noPending) ||
        (!noPending && !pendingIs(OdResBufType::kRt3dPoint))) {
      for (;;) {
        reference->setVisibility(OdDb::kInvisible);
        OvEdXRefReferenceInsertJig jig(reference);
        const OvEdJig::DragStatus status = dragInsertionPoint(jig);
        reference->setVisibility(OdDb::kVisible);
        if (status == OvEdJig::kNormal) {
          m_insertionPoint = jig.m_point;
          reference->setPosition(m_insertionPoint);
          break;
        }
        if (status == OvEdJig::kCancel) {
          cancelled = true;
          break;
        }
        if (status >= 1 && status <= 5) {
          static const uint32_t kPrompts[] = {59542, 59543, 59544, 59545, 59546};
          int32_t rc;
          double value = 0.0;
          do {
            rc = status == 5 ? ovedGetAngle(nullptr, hostText(kPrompts[4]).c_str(), value)
                             : sds_getreal(hostText(kPrompts[status - 1]).c_str(), &value);
          } while (rc != kXrNormal && rc != kXrCancel);
          if (rc == kXrCancel) {
            cancelled = true;
            break;
          }
          if (status == 5) {
            m_rotation = value;
            reference->setRotation(m_rotation);
            parameters.setRotationOnScreen(0);
          } else {
            if (status == 1) m_scale[0] = m_scale[1] = m_scale[2] = value;
            else m_scale[status - 2] = value;
            reference->setScaleFactors(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
            parameters.setScaleOnScreen(0);
          }
          continue;
        }
        break;
      }
      if (!noPending) skipPending();
    } else if (!noPending) {
      m_insertionPoint = m_pending->getPoint3d();
      skipPending();
      reference->setPosition(m_insertionPoint);
    } else {
      reference->setPosition(m_insertionPoint);
    }

    // Scale.
    if (!cancelled) {
      const bool none = m_pending.isNull();
      if ((parameters.scaleOnScreen() == 1 && none) || (!none && !pendingIs(OdResBufType::kRt3dPoint))) {
        reference->setVisibility(OdDb::kInvisible);
        OvEdXRefReferenceScalingJig jig(reference);
        jig.m_base = m_insertionPoint;
        const OvEdJig::DragStatus status = dragScale(jig);
        reference->setVisibility(OdDb::kVisible);
        if (status == OvEdJig::kNormal) {
          m_scale[0] = jig.m_x, m_scale[1] = jig.m_y, m_scale[2] = jig.m_z;
          reference->setScaleFactors(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
        } else if (status == OvEdJig::kCancel) {
          cancelled = true;
        }
        if (!none) skipPending();
      } else if (!none) {
        const OdGePoint3d p = m_pending->getPoint3d();
        m_scale[0] = p.x, m_scale[1] = p.y, m_scale[2] = p.z;
        skipPending();
        reference->setScaleFactors(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
      } else {
        reference->setScaleFactors(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
      }
    }

    // Rotation.
    if (!cancelled) {
      const bool none = m_pending.isNull();
      if ((parameters.rotationOnScreen() == 1 && none) || (!none && !pendingIs(OdResBufType::kRtReal))) {
        reference->setVisibility(OdDb::kInvisible);
        OvEdXRefReferenceRotationJig jig(reference);
        jig.m_base = m_insertionPoint;
        const OvEdJig::DragStatus status = dragRotation(jig);
        reference->setVisibility(OdDb::kVisible);
        if (status == OvEdJig::kNormal) {
          m_rotation = jig.m_angle;
          reference->setRotation(m_rotation);
        } else if (status == OvEdJig::kCancel) {
          cancelled = true;
        }
        if (!none) skipPending();
      } else if (!none) {
        m_rotation = m_pending->getDouble();
        skipPending();
        reference->setRotation(m_rotation);
      } else {
        reference->setRotation(m_rotation);
      }
    }

    if (cancelled) {
      reference.release();
      space.release();
      context->setArbitraryData(OdString(u"XREFPARAMSOUT"), nullptr);
      return fail(0, OvString(), kXrCancel);
    }
  } catch (const OdError&) {
    context->setArbitraryData(OdString(u"XREFPARAMSOUT"), nullptr);
    return fail(0, OvString(), kXrError);
  }

  db->endTransaction();
  OrvaEditor::xrefSubcommandAttachItem(3, m_fileName.c_str());
  if (OvApDocument* document = curDoc()) ovXRefWatchPlaced(document, blockId);
  sds_resbuf dbmod{};
  dbmod.restype = RTSHORT;
  dbmod.resval.rint = 1;
  const int32_t result = sysvars->setVar(u"DBMOD", &dbmod);
  OrvaEditor::xrefSubcommandAttachItem(4, m_fileName.c_str());
  return result;
}
