// The registrar's script parser on random scripts: parsed or refused with a reason, never read past the end
// and never nested without bound. Nothing is written to the registry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "com/registrar.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = win::utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<ATL::RegScriptRoot> roots;
  std::string error;
  ATL::OrvaParseRegistryScript(text, {{u"MODULE", u"C:\\x\\m.dll"}, {u"APPID", u"{0}"}}, roots, &error);
  return 0;
}
