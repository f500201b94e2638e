/*
 * Counts the entities that a DXF file filer writes for one watched drawing and prints a single
 * message when the write ends. begin sets the drawing, zeroes the count and keeps the display
 * name; noteEntity adds to the count; end reports and clears; forget clears silently. One set of
 * globals holds this state, so a begin for a second drawing replaces the first watch.
 */
#include "DxfWriteWatch.h"

#include <string>

#include "OvHost.h"

namespace {
OdDbDatabase* g_database = nullptr;
unsigned g_count = 0;
std::u16string g_name;
}  // namespace

namespace dxfwatch {

void begin(OdDbDatabase* database, const std::u16string& name) {
  g_database = database;
  g_count = 0;
  g_name = name.empty() ? std::u16string(u"The drawing") : name;
}

void noteEntity(const OdDbDxfFiler* filer) {
  // Only the file writer: LIST and the entity queries file through other filers.
  if (g_database && filer && filer->filerType() == OdDb::kFileFiler && filer->database() == g_database) ++g_count;
}

void end(OdDbDatabase* database) {
  if (!database || database != g_database) return;
  // Count and name are copied out because forget clears both before the message is built.
  const unsigned count = g_count;
  const std::u16string name = g_name;
  forget(database);
  if (count == 0) return;
  const bool one = count == 1;
  std::u16string text = u"\n" + name + u": ";
  for (char c : std::to_string(count)) text += char16_t(c);
  text += one ? u" reinforcement object was" : u" reinforcement objects were";
  text += u" written to DXF without ";
  text += one ? u"its" : u"their";
  text += u" reinforcement data (bar definitions, links, geometry): that data is kept only in DWG. Save the "
          u"drawing as DWG to keep it.\n";
  ovPrintf(u"%s", text.c_str());
}

void forget(OdDbDatabase* database) {
  if (database != g_database) return;
  g_database = nullptr;
  g_count = 0;
  g_name.clear();
}

}  // namespace dxfwatch
