// Fixtures of the drawing-file tests: a custom object class with a versioned stream and a database that
// holds one of everything the kit has.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbFile.h"
#include "DbObject.h"
#include "db_test_util.h"

// A custom object: stream version 2 added `count`; version 1 streams still read.
class FileTestObject : public OdDbObject {
  ODRX_DECLARE_MEMBERS(FileTestObject);

public:
  static OdInt16 s_writeVersion;  // what dwgOutFields writes (tests write version 1 too)
  static bool s_readWrongType;    // dwgInFields reads `value` as an integer (a mismatched reader)

  OdString name;
  double value = 0.0;
  OdGePoint3d point;
  OdDbObjectId link;
  OdInt32 count = 0;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
};
typedef OdSmartPtr<FileTestObject> FileTestObjectPtr;

void registerFileTestClasses();
// Takes the custom class out of the registry while alive (its objects then load as proxies).
struct FileTestClassUnloaded {
  FileTestClassUnloaded();
  ~FileTestClassUnloaded();
};

// A database with layers, line types, entities (one erased), a dictionary with an xrecord, an extension
// dictionary, a persistent reactor and two custom objects.
OdDbDatabasePtr makeFileTestDatabase();
// Adds to model space one entity of each kind the kit has, with geometry; with everyClass also one
// default-made entity of every other registered entity class with a DXF name. Answers the class names.
std::vector<std::string> addEntityKinds(OdDbDatabase* db, bool everyClass);
// The id of the named-objects dictionary entry.
OdDbObjectId namedEntry(OdDbDatabase* db, const char* name);
// Every object's handle, class name and filed state as text lines, for comparing databases.
std::vector<std::string> describeObjects(OdDbDatabase* db);
// One object's class and filed state (ids as handles) as text.
std::string describeObject(const OdDbObject* o);

// Runs "ezdxf audit" on the file with Debian's python3-ezdxf: false when that is not installed, else its
// exit code and output.
bool ezdxfAudit(const std::filesystem::path& file, int& rc, std::string& output);
// The drawing written as DXF into a fresh folder of that name and audited by ezdxf (when installed): a
// failed audit is a test failure. The folder goes afterwards.
void expectEzdxfAuditClean(OdDbDatabase* db, const std::string& folder, const std::string& file);

// A fresh folder per test below the system's temporary folder.
std::filesystem::path fileTestFolder(const std::string& name);
