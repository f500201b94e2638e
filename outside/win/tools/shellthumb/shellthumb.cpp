// shellthumb.exe: what the shell does for a thumbnail. Creates the class by its id, hands it the file
// (IPersistFile::Load), asks for the size (IExtractImage::GetLocation with the flags given), extracts the
// bitmap and writes its pixels as a PNG.
//
//   shellthumb.exe CLSID FILE OUT.png [WIDTH [HEIGHT [FLAGS]]]      (96 x 96, flags 0 by default)
//
// Exit codes: 0 written, 1 the class or a call failed, 2 usage, 3 no bitmap, 4 the PNG could not be written.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "win/shellthumb.h"
#include "win/text.h"

namespace {

int failed(const char* what, HRESULT hr) {
  std::fprintf(stderr, "shellthumb: %s failed (0x%08X)\n", what, static_cast<unsigned>(hr));
  return 1;
}

bool number(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 0);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  long width = 96, height = 96, flags = 0;
  if (argc < 4 || (argc > 4 && !number(argv[4], width)) || (argc > 5 && !number(argv[5], height)) ||
      (argc > 6 && !number(argv[6], flags)) || argc > 7 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: shellthumb.exe CLSID FILE OUT.png [WIDTH [HEIGHT [FLAGS]]]\n");
    return 2;
  }
  CLSID clsid{};
  if (FAILED(CLSIDFromString(win::utf8ToUtf16(argv[1]).c_str(), &clsid))) {
    std::fprintf(stderr, "shellthumb: %s is not a class id\n", argv[1]);
    return 2;
  }
  CoInitialize(nullptr);
  IPersistFile* file = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(hr)) return failed("creating the class", hr);
  const std::u16string name = win::utf8ToUtf16(argv[2]);
  hr = file->Load(name.c_str(), 0);
  if (FAILED(hr)) return failed("Load", hr);
  IExtractImage* extract = nullptr;
  hr = file->QueryInterface(IID_IExtractImage, reinterpret_cast<void**>(&extract));
  file->Release();
  if (FAILED(hr)) return failed("asking for IExtractImage", hr);
  char16_t location[260] = {};
  DWORD priority = 0, wanted = static_cast<DWORD>(flags);
  const SIZE size{LONG(width), LONG(height)};
  hr = extract->GetLocation(location, 260, &priority, &size, 24, &wanted);
  // An extension that extracts later answers E_PENDING: the shell then asks from a background task.
  if (FAILED(hr) && hr != E_PENDING) return failed("GetLocation", hr);
  std::printf("GetLocation 0x%08X\n", static_cast<unsigned>(hr));
  HBITMAP bitmap = nullptr;
  hr = extract->Extract(&bitmap);
  extract->Release();
  if (FAILED(hr)) return failed("Extract", hr);
  if (!bitmap) {
    std::fprintf(stderr, "shellthumb: no thumbnail of %s\n", argv[2]);
    return 3;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  if (!GetDIBits(nullptr, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) return failed("reading the bitmap", E_FAIL);
  const int w = info.bmiHeader.biWidth, h = std::abs(info.bmiHeader.biHeight);
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = -h;  // the top row first, as a PNG holds it
  std::vector<uint8_t> bgra(size_t(w) * size_t(h) * 4);
  if (GetDIBits(nullptr, bitmap, 0, UINT(h), bgra.data(), &info, DIB_RGB_COLORS) != h)
    return failed("reading the bitmap", E_FAIL);
  DeleteObject(bitmap);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_BGRA;
  for (size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 0xFF;
  if (!png_image_write_to_file(&image, argv[3], 0, bgra.data(), 0, nullptr)) {
    std::fprintf(stderr, "shellthumb: cannot write %s: %s\n", argv[3], image.message);
    return 4;
  }
  std::printf("%s written (%d x %d)\n", argv[3], w, h);
  return 0;
}
