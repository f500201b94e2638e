// The reference-line block over the tagged field stream of the kit's memory filer. Nothing read may
// crash; a refused block leaves the nodes as they were; what was read files itself again and reads back
// the same.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "YlShRefLine.h"

namespace {

OdInt32 lineCount(const YlShRefLineNodeArray& nodes) {
  OdInt32 count = 0;
  for (OdInt32 i = 0; i < nodes.lengthRefLineNode(); ++i)
    if (const YlShRefLineNode* node = nodes.refLineNode(i)) count += node->length();
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);  // an id is a handle, never a pointer taken on trust
  f->setData(data, size);
  YlShRefLineNodeArray nodes;
  nodes.appendNode(new YlShRefLineNode());
  nodes.appendRefLine(0, new YlShRefLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), 2));
  try {
    if (nodes.dwgInFields(f.get()) != eOk && (nodes.lengthRefLineNode() != 1 || lineCount(nodes) != 1))
      __builtin_trap();  // a refused block changed the nodes
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  nodes.dwgOutFields(out.get());
  out->rewind();
  YlShRefLineNodeArray again;
  if (again.dwgInFields(out.get()) != eOk || again.lengthRefLineNode() != nodes.lengthRefLineNode() ||
      lineCount(again) != lineCount(nodes))
    __builtin_trap();
  return 0;
}
