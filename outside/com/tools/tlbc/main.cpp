// orva-tlbc SOURCE --tlb OUT.tlb --header OUT.h --invokers OUT.cpp [--namespace NS]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tlbc.h"

namespace {

// Writes only what changed, so that a build does not recompile what includes an unchanged header.
bool writeIfChanged(const std::string& path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == bytes) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, tlb, header, invokers, ns = "ORVA_AUTOMATION";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 < argc) v = argv[++i];
    };
    if (a == "--tlb") next(tlb);
    else if (a == "--header") next(header);
    else if (a == "--invokers") next(invokers);
    else if (a == "--namespace") next(ns);
    else source = a;
  }
  if (source.empty() || tlb.empty() || header.empty() || invokers.empty()) {
    std::fprintf(stderr, "usage: orva-tlbc SOURCE --tlb OUT --header OUT.h --invokers OUT.cpp [--namespace NS]\n");
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", source.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tlbc::Result r;
  std::string error;
  const std::string headerName = header.substr(header.find_last_of('/') + 1);
  if (!tlbc::compile(text, ns, headerName, r, error)) {
    std::fprintf(stderr, "%s:%s\n", source.c_str(), error.substr(5).c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = com::tlb::write(r.library);
  if (!writeIfChanged(tlb, std::string(bytes.begin(), bytes.end())) || !writeIfChanged(header, r.header) ||
      !writeIfChanged(invokers, r.invokers)) {
    std::fprintf(stderr, "cannot write the outputs\n");
    return 1;
  }
  return 0;
}
