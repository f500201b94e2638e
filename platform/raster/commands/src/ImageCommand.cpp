#include "ImageCommand.h"

#include "AttachImage.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "OvRxModule.h"
#include "sds_app.h"
#include "win/text.h"

namespace {

constexpr int32_t kPathCapacity = 260;

std::u16string text(uint32_t id)
{
    switch (id) {
    case 39: return LibraryText(39, u"\nNo images in current drawing.");
    case 40: return LibraryText(40, u"\nCommand not found.");
    case 41: return LibraryText(41, u"\n       Image Name      Path");
    case 42: return LibraryText(42, u"\nNo matching image names found.");
    case 43: return LibraryText(43, u"\nTotal image instances: %i\n");
    case 44: return LibraryText(44, u"\nImage name: %s");
    case 45: return LibraryText(45, u"\nOld path: %s");
    case 46: return LibraryText(46, u"\nEnter New path: ");
    case 47: return LibraryText(47, u"\nImages to list <*>: ");
    case 48: return LibraryText(48, u"\nEnter list of images to detach: ");
    case 49: return LibraryText(49, u"\nEnter list of images to reload: ");
    case 50: return LibraryText(50, u"\nEnter list of images to unload: ");
    case 51: return LibraryText(51, u"\nEnter list of images for path modification: ");
    case 53: return LibraryText(53, u"\nPath unchanged.");
    case 54: return LibraryText(54, u"\n  Reloading...");
    default: return std::u16string();
    }
}

void print(const std::u16string& line) { sds_printf(u"%s", line.c_str()); }

bool handled(const ImageInstanceRecord& r) { return r.entity[0] == 0 && r.entity[1] == 0; }
void markHandled(ImageInstanceRecord& r) { r.entity[0] = r.entity[1] = 0; }

std::u16string filePath(const int64_t* image)
{
    char16_t path[kPathCapacity] = {};
    GetImageFilePath(image, path, kPathCapacity);
    return path;
}

// The drawing's images, or text 39 and false when it has none.
bool collect(std::vector<ImageInstanceRecord>& records)
{
    if (CollectImageInstances(records) > 0) return true;
    print(text(39));
    return false;
}

bool interactive(char16_t option)
{
    std::vector<ImageInstanceRecord> records;
    if (!collect(records)) return false;
    std::vector<std::u16string> names;
    switch (option) {
    case u'L':
        AskNameList(text(47).c_str(), names);
        return ListImages(names, records);
    case u'D':
        return AskNameList(text(48).c_str(), names) > 0 && DetachImages(names, records);
    case u'R':
        return AskNameList(text(49).c_str(), names) > 0 && ReloadImages(names, records, 1);
    case u'U':
        return AskNameList(text(50).c_str(), names) > 0 && ReloadImages(names, records, 0);
    case u'P':
        return AskNameList(text(51).c_str(), names) > 0 && ChangeImagePaths(names, records);
    default:
        return false;
    }
}

}  // namespace

char16_t ImageOption(const std::u16string& answer)
{
    const std::u16string upper = win::toUpper(answer);
    const size_t at = !upper.empty() && upper[0] == u'_' ? 1 : 0;
    if (at >= upper.size()) return 0;
    return upper[at] == u'?' ? u'L' : upper[at];
}

int32_t ImageCommandLine()
{
    sds_initget(0, HostText(85).c_str());
    sds_printf(u"\n");
    char16_t answer[512] = {};
    const int32_t rc = sds_getkword(HostText(86).c_str(), answer, 512);
    if (rc != kRasterOk && rc != kRasterNone) return rc;
    const char16_t option = rc == kRasterNone ? u'A' : ImageOption(answer);
    switch (option) {
    case 0:
    case u'A':
        ImageAttachCommandLine(nullptr);
        break;
    case u'L':
    case u'D':
    case u'P':
    case u'R':
    case u'U':
        interactive(option);
        break;
    default:
        print(text(40));
        return kRasterError;
    }
    return kRasterOk;
}

int32_t ImageCommandArgs(const sds_resbuf* args)
{
    if (!args || args->restype != RTSTR || !args->resval.rstring) return kRasterError;
    const char16_t option = ImageOption(args->resval.rstring);
    std::vector<ImageInstanceRecord> records;
    if (option != u'A' && !collect(records)) return 0;
    const sds_resbuf* second = args->rbnext;
    if (!second || second->restype != RTSTR || !second->resval.rstring) return kRasterError;
    std::vector<std::u16string> names;
    SplitNameList(second->resval.rstring, names);
    switch (option) {
    case u'L':
        ListImages(names, records);
        break;
    case u'A':
        ImageAttachCommandLine(second);
        break;
    case u'D':
        if (!names.empty()) DetachImages(names, records);
        break;
    case u'P':
        if (!names.empty()) ChangeImagePaths(names, records);
        break;
    case u'R':
    case u'U':
        if (!names.empty()) ReloadImages(names, records, option == u'R' ? 1 : 0);
        break;
    default:
        print(text(40));
        break;
    }
    return kRasterOk;
}

bool ListImages(std::vector<std::u16string> names, std::vector<ImageInstanceRecord>& records)
{
    if (names.empty() || names.front() == u"*") names.assign(1, u"*");
    if (records.empty()) return false;
    print(text(41));
    print(u"\n------------------    ---------------------------");
    int32_t count = 0;
    for (const std::u16string& name : names) {
        for (ImageInstanceRecord& r : records) {
            if (handled(r) || !MatchImageName(r.name, name)) continue;
            print(win::format(u"\n%18s      %s", r.name.c_str(), filePath(r.entity).c_str()));
            markHandled(r);
            ++count;
        }
    }
    if (count == 0) print(text(42));
    sds_printf(text(43).c_str(), count);
    return count > 0;
}

bool DetachImages(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records)
{
    bool matched = false;
    for (const std::u16string& name : names) {
        for (ImageInstanceRecord& r : records) {
            if (handled(r) || !MatchImageName(r.name, name)) continue;
            EraseImage(r.entity);
            markHandled(r);
            matched = true;
        }
    }
    if (!matched) print(text(42));
    return matched;
}

bool ReloadImages(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records, int32_t reload)
{
    bool matched = false;
    for (const std::u16string& name : names) {
        for (ImageInstanceRecord& r : records) {
            if (handled(r) || !MatchImageName(r.name, name)) continue;
            if (reload && !matched) print(text(54));
            matched = true;
            SetImageShown(r.entity, reload != 0);
            markHandled(r);
            RunRasterOperation(1006, nullptr);
        }
    }
    if (!matched) print(text(42));
    return matched;
}

bool ChangeImagePaths(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records)
{
    bool matched = false;
    for (const std::u16string& name : names) {
        for (const ImageInstanceRecord& r : records) {
            if (handled(r) || !MatchImageName(r.name, name)) continue;
            matched = true;
            sds_printf(text(44).c_str(), r.name.c_str());
            sds_printf(text(45).c_str(), filePath(r.entity).c_str());
            char16_t answer[kPathCapacity] = {};
            // Cancelled (or failed): nothing more is asked and this image keeps its path.
            if (sds_getstring(0, text(46).c_str(), answer, kPathCapacity) != kRasterOk) return matched;
            if (answer[0] == 0) {
                print(text(53));
                continue;
            }
            ChangeDefinitionPath(r.entity, answer);
            sds_retvoid();
        }
    }
    if (!matched) print(text(42));
    return matched;
}

int32_t ImageManagementCommand(const sds_resbuf* args)
{
    if (!CheckDrawingWindow()) return kRasterError;
    const int32_t rc = RunRasterOperation(1009, const_cast<sds_resbuf*>(args));
    if (rc != kRasterOk) return rc;
    sds_retvoid();
    return kRasterOk;
}
