// ACISIN and ACISOUT: SAT files read into the drawing and written from selected solids, regions and
// bodies through the kit (which reaches the modeler), the file named in the host's file dialog or on the
// command line.
#include "DbBody.h"
#include "OrvaCommon.h"
#include "OvCmdQueues.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvResbuf.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"
#include "sds.h"

using namespace solidcmd;

namespace {
constexpr OdUInt32 kSatText = 0x1000000;

// The file dialog when FILEDIA is 1, no input waits in either command queue and no LISP command has more
// to say; otherwise the command line.
bool useFileDialog(OdDbCommandContext* context) {
  int32_t fileDia = 0, lispHasMore = 0;
  ovedGetVar(u"FILEDIA", fileDia);
  ovedGetVar(u"LISPCOMMANDHASMORE", lispHasMore);
  const OrvaCmdQueues queues = getOrvaCmdQueuesInternal(context);
  const bool firstEmpty = queues.first && queues.first->isEmpty();
  const bool secondEmpty = queues.second && queues.second->isEmpty();
  return fileDia == 1 && firstEmpty && secondEmpty && lispHasMore == 0;
}

// The host's file dialog: true with the file chosen.
bool askFile(IOrvaIOManager* io, const OvString& title, int32_t flags, OvString& fileName) {
  sds_resbuf* result = sds_newrb(-1);
  if (!result) return false;
  result->rbnext = nullptr;
  const std::u16string folder = OrvaSharedGlobals::GetLastOpenFilePath();
  const int32_t rc = io->fileDialog(title.c_str(), folder.c_str(), u"sat", flags, result, 1645, nullptr, 1);
  const bool chosen = rc == RTNORM && result->restype != -1;
  if (chosen && result->restype == RTSTR && result->resval.rstring) fileName = OvString(result->resval.rstring);
  OrvaReleaseResbuf(result);
  return chosen && !fileName.isEmpty();
}

// The ACIS version written for an ACISOUTVER value (700 for values the table does not name).
int32_t acisVersionOf(int32_t acisOutVer) {
  switch (acisOutVer) {
    case 15: return 105;
    case 16: return 106;
    case 17: return 107;
    case 18: return 108;
    case 20: return 200;
    case 21: return 201;
    case 30: return 300;
    case 31: return 301;
    case 40: return 400;
    case 50: return 500;
    case 60: return 600;
    default: return 700;
  }
}
}  // namespace

// ---- ACISIN

void AcisInCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  if (!io) return;
  const OvString title = solidText(4584, u"Open a SAT file");
  OvString fileName;
  if (useFileDialog(context)) {
    if (!askFile(io, title, 0, fileName)) return;
  } else {
    std::u16string answer;
    const int32_t rc = io->getString(true, solidText(4585, u"\nACIS SAT file to load: ").c_str(), answer);
    if (rc == RTNORM && answer == u"~") {
      if (!askFile(io, title, 0, fileName)) return;
    } else if (rc == RTNORM && !answer.empty()) {
      fileName = ChangeSlashToBackslashAndRemovePipe(OvString(answer.c_str()));
    }
  }
  OdDbEntityPtrArray entities;
  if (OdDbBody::acisIn(OdString(fileName.c_str()), entities) != eOk) {
    io->printMessage(solidText(4586, u"ERROR: Failed to load the file.").c_str());
    return;
  }
  for (const OdDbEntityPtr& entity : entities) ovCommitToDB(entity.get(), database);
}

// ---- ACISOUT

AcisOutCommand::~AcisOutCommand() { m_selection.release(); }

int32_t AcisOutCommand::selectAcisEntitiesToSave() {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(solidText(4589, u"\nSelect ACIS entities to save: "), nullptr,
                                   u"REGION,3DSOLID,BODY", m_selection);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  return !m_selection.isNull() && m_selection->numEntities() > 0 ? kNorm : kError;
}

void AcisOutCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_selection = OvEdSelectionSet::createObject(database);
  // The set belongs to the run: the host may end before the module lets its command objects go.
  struct EndOfRun {
    AcisOutCommand& c;
    ~EndOfRun() { c.m_selection.release(); }
  } endOfRun{*this};
  IOrvaIOManager* io = getIOManagerInterface(context);
  const bool dialog = useFileDialog(context);

  const int32_t rc = selectAcisEntitiesToSave();
  if (rc == kCancel) return;
  if (rc != kNorm) throw OdEdCancel();

  OvString fileName;
  if (dialog) {
    if (!io || !askFile(io, solidText(4588, u"Create a SAT file"), 1, fileName)) return;
  } else if (io) {
    std::u16string answer;
    io->getString(true, solidText(4675, u"File name: ").c_str(), answer);
    fileName = OvString(answer.c_str());
  }

  OdDbEntityPtrArray entities;
  for (const OdDbObjectId& id : idsOf(m_selection.get()))
    if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject()); !entity.isNull()) entities.append(entity);

  int32_t acisOutVer = 0;
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  if (!sysvars || sysvars->getInt(u"ACISOUTVER", acisOutVer, database) != RTNORM) acisOutVer = 0;
  const OdUInt32 version = kSatText + static_cast<OdUInt32>(acisVersionOf(acisOutVer));
  const OdResult written = OdDbBody::acisOut(OdString(fileName.c_str()), entities, version);
  // Shown plain again whether the file was written or not.
  for (const OdDbEntityPtr& entity : entities) entity->unhighlight();
  if (written != eOk && io) io->printMessage(solidText(4590, u"ERROR: Failed to save the file.").c_str());
}
