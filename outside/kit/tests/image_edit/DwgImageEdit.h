// For tests: changes the typed stream of one object inside a saved drawing image, as damage on disk would,
// and packs the image again with right lengths and checksums, so that only the object's own reader can
// notice (docs/drawing-file.md gives the layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The stream of the object with the handle is handed to `edit`, which changes it in place. False (and the
// image unchanged) when the image is no drawing container or holds no such object.
bool EditObjectStream(std::vector<std::uint8_t>& image, std::uint64_t handle,
                      const std::function<void(std::vector<std::uint8_t>& stream)>& edit);

// Puts `packed` in place of the image's packed body, claiming `bodyLength` bytes once inflated, with the
// lengths and checksums of the container made right: damage that only inflating the body can find. False
// (and the image unchanged) when the image is no drawing container.
bool ReplacePackedBody(std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& packed,
                       std::uint64_t bodyLength);

// The object's stream as saved; empty when there is no such object.
std::vector<std::uint8_t> ObjectStream(const std::vector<std::uint8_t>& image, std::uint64_t handle);

// The handles of the image's objects, in file order; empty when the image is no drawing container.
std::vector<std::uint64_t> ObjectHandles(const std::vector<std::uint8_t>& image);

// The fields of a typed stream in order: each one's tag (the filer's field type) and where its value starts.
// The walk ends at the first field it cannot size.
struct StreamField {
  std::uint8_t type;
  std::size_t value;
};
std::vector<StreamField> StreamFields(const std::vector<std::uint8_t>& stream);
