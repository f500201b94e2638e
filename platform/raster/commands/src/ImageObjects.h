// Image entities, definitions and the image dictionary of the current drawing as the raster commands
// reach them: lists of the host (sds_entget) read through CResBuf, changed in place and written back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sds.h"

// One image entity and the name its definition has in the image dictionary. A cleared entity (both
// words 0) is one an operation has handled already.
struct ImageInstanceRecord {
    std::u16string name;
    int64_t entity[2] = {0, 0};
};

// Every image of the drawing, in dictionary order and, within a definition, in its reactors' order: the
// number of records; 0 without "ACAD_IMAGE_DICT"; -5001 when the named-object dictionary cannot be read.
int32_t CollectImageInstances(std::vector<ImageInstanceRecord>& records);
// The parts of the text between commas, empty ones left out (blanks are kept): their number.
int32_t SplitNameList(const std::u16string& text, std::vector<std::u16string>& names);
// Asks for a name list (no blanks, 1024 characters), upper-cased: the number of names, 0 for none.
int32_t AskNameList(const char16_t* prompt, std::vector<std::u16string>& names);
// The name matches the wildcard pattern, letter case aside.
bool MatchImageName(const std::u16string& name, const std::u16string& pattern);
// The file path of an image's definition (or of a definition), at most size - 1 characters: 5100.
int32_t GetImageFilePath(const int64_t* object, char16_t* buffer, int32_t size);
// a is nearly b: within t when b is within t of 0, else a / b within t of 1.
bool IsNearlyEqual(double a, double b, double t);

// The object's type (group 0) is `type`, letter case aside.
bool IsObjectOfType(const int64_t* object, const char16_t* type);
// Display bit 1 of an image.
bool IsImageShown(const int64_t* image);
// Sets or clears it; written (without redraw) only when it changes: 5100, -5001 when unreadable.
int32_t SetImageShown(const int64_t* image, bool shown);
// Group 70 of an image: 5100, -5001 when it cannot be read.
int32_t GetImageFlags(const int64_t* image, int16_t& flags);
// Transparency bit 8 cleared and then `value` (0 or 8) set; the write's result.
int32_t SetImageTransparency(const int64_t* image, int16_t value);
// 70 := value | (70 & ~mask), and brightness, contrast and fade (281 to 283); without redraw.
int32_t SetImageDisplay(const int64_t* image, int16_t value, int16_t mask, int16_t brightness, int16_t contrast,
                        int16_t fade);
// Width and height in drawing units and the rotation (radians) of an image; without redraw.
int32_t SetImageSizeAndRotation(const int64_t* image, double width, double height, double rotation);
// The same, on an image's list in place (not written): 5100; -5001 without pixel vectors or pixels.
int32_t ApplyImageSizeAndRotation(sds_resbuf* image, double width, double height, double rotation);
// sds_redraw of the whole current drawing (object word 0, the drawing word of the last entity's name, or
// of layer "0" in a drawing without entities) in the mode.
int32_t RedrawCurrentDrawing(int32_t mode);
// Erases the image and clears the caller's name: the erase's result.
int32_t EraseImage(int64_t* image);
// The host's sds_imageLoad of an image definition (load 1, unload 0, reload 2); load and unload also set
// its 280 to 1 or 0 (without update, only when it changes). The host's result; -5001 for another object.
int32_t LoadImageDefinition(const int64_t* definition);
int32_t UnloadImageDefinition(const int64_t* definition);
int32_t ReloadImageDefinition(const int64_t* definition);
// The text of a string item replaced: in its own buffer when the text fits, else in a new one of the
// host's heap (the old one freed). 5100; -5001 without an item or memory.
int32_t SetItemString(sds_resbuf* item, const std::u16string& text);
// A new file for an image definition (path, pixel size and pixel size in millimetres from the engine's
// image information, 1/180 for a file without resolution; nothing when the engine cannot read it) or for
// an image (the engine's RasterEntgetModified). An empty path does nothing. 5100; -5001 when nothing could
// be changed.
int32_t ChangeDefinitionPath(const int64_t* object, const std::u16string& path);
// Group 280 of an image definition; 0 for anything else.
int16_t IsImageDefinitionLoaded(const int64_t* definition);
// The image name in "ACAD_IMAGE_DICT" of the dictionary; with `path`, the definition's file (260
// characters with the terminator).
bool FindImageByName(const int64_t* dictionary, const std::u16string& name, char16_t* path);

// The list of the drawing's "ACAD_IMAGE_VARS", made (frame 1, quality 1, units 1) when it is missing; null
// when it can be neither read nor made. The caller releases it.
sds_resbuf* GetImageVariables();
int32_t SetImageFrameSetting(int16_t value);
int32_t SetImageQualitySetting(int16_t value);
int16_t GetImageFrameSetting();
int16_t GetImageQualitySetting();
