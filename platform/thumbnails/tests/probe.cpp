// A program that asks the loader for a thumbnail, as the shell or the host would: the tests run it under
// the program names the loader tells apart.
//
//   thumb-probe LOADER.dll DRAWING
//
// prints "Load <hr>", "GetLocation <hr>" and "Extract <hr> <bitmap|null>".
#include <cstdio>

#include "win/module.h"
#include "win/shellthumb.h"
#include "win/text.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HMODULE loader = LoadLibraryW(win::utf8ToUtf16(argv[1]).c_str());
  auto get = loader ? reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(reinterpret_cast<void*>(GetProcAddress(loader, "DllGetClassObject")))
                    : nullptr;
  if (!get) return 3;
  const CLSID loaderClass = {0x41C81A83, 0xF274, 0x4C12, {0x8E, 0x61, 0xCA, 0x9C, 0xD6, 0xB0, 0x3C, 0x0C}};
  IClassFactory* factory = nullptr;
  if (FAILED(get(loaderClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return 4;
  IPersistFile* file = nullptr;
  HRESULT hr = factory->CreateInstance(nullptr, IID_IPersistFile, reinterpret_cast<void**>(&file));
  factory->Release();
  if (FAILED(hr)) return 5;
  std::printf("Load 0x%08X\n", unsigned(file->Load(win::utf8ToUtf16(argv[2]).c_str(), 0)));
  IExtractImage* extract = nullptr;
  file->QueryInterface(IID_IExtractImage, reinterpret_cast<void**>(&extract));
  file->Release();
  const SIZE size{64, 48};
  DWORD priority = 0, flags = 0;
  std::printf("GetLocation 0x%08X\n", unsigned(extract->GetLocation(nullptr, 0, &priority, &size, 24, &flags)));
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
  hr = extract->Extract(&bitmap);
  std::printf("Extract 0x%08X %s\n", unsigned(hr), bitmap ? "bitmap" : "null");
  extract->Release();
  return 0;
}
