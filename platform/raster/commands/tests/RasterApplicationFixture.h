// The raster application loaded by the host with /ld over a drawing made by ezdxf (three images of 40 x
// 20 pixels, one unit each, at (0, 0), (100, 0) and (0, 100): "Site" twice, then "Detail").
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CResBuf.h"
#include "HostScript.h"
#include "ImageObjects.h"
#include "OvHost.h"
#include "sds_app.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

const char16_t* const kLispNames[] = {u"c:imageattach", u"c:-imageattach", u"c:image",        u"c:-image",
                                      u"c:imageclip",   u"c:imageabout",   u"c:transparency", u"c:nosuchrow"};

std::string utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }

class RasterApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
        dir_ = fs::temp_directory_path() / ("raster-application-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        win::registrySetPath((dir_ / "registry.db").string());
        // The profile gives the host the application's LISP names in function-code order; the eighth is
        // a code the application does not know.
        std::u16string names;
        for (const char16_t* n : kLispNames) names += std::u16string(n) + u'\0';
        names += u'\0';
        HKEY key = nullptr;
        const std::u16string path =
            ovhost::hostUserKey() + u"\\Profiles\\<<Unnamed Profile>>\\Applications\\MirenRasterSDS.dll";
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"LispFunctions", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names.data()),
                       DWORD(names.size() * sizeof(char16_t)));
        RegCloseKey(key);
        ovhost::scriptClear();
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(modulePath())};
        ASSERT_TRUE(ovhost::start(o)) << utf8(ovhost::lastFailure()) << utf8(ovhost::output());
        started_ = true;
        const std::string dxf = (dir_ / "objects.dxf").string();
        const std::string make =
            "/usr/bin/python3 '" RASTER_COMMANDS_SOURCE_DIR "/tests/ezdxf_image_objects.py' '" + dxf + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        ASSERT_EQ(run(u"DXFIN\n" + win::utf8ToUtf16(dxf) + u"\n"), 0) << utf8(ovhost::output());
        std::vector<ImageInstanceRecord> records;
        ASSERT_EQ(CollectImageInstances(records), 3);
        // By insertion point: (0, 0), (100, 0), (0, 100).
        auto place = [](const ImageInstanceRecord& r) {
            CResBuf list(sds_entget(r.entity));
            const sds_resbuf* at = list.Find(10);
            return at ? at->resval.rpoint[1] * 1000 + at->resval.rpoint[0] : 0.0;
        };
        std::sort(records.begin(), records.end(), [&](const auto& a, const auto& b) { return place(a) < place(b); });
        for (const ImageInstanceRecord& r : records) {
            images_.push_back({r.entity[0], r.entity[1]});
            char16_t handle[32] = {};
            sds_enthandle(r.entity, handle, 32);
            handles_.push_back(std::u16string(u"#") + handle);
        }
        ovhost::clearOutput();
        ovhost::clearEntityRedraws();
    }
    void TearDown() override
    {
        if (started_) ovhost::stop();
        ovhost::scriptClear();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The module the host loads: the one beside its engine.
    virtual std::string modulePath() { return ORVA_BIN_DIR "/MirenRasterSDS.dll"; }
    static int run(const std::u16string& script)
    {
        ovhost::scriptAppend(script, u"test");
        return ovhost::runCommands();
    }
    // Group `code`'s items of an image: points as their first two coordinates, numbers as themselves.
    std::vector<std::vector<double>> items(int image, int code) const
    {
        std::vector<std::vector<double>> found;
        CResBuf list(sds_entget(images_[size_t(image)].data()));
        for (const sds_resbuf* rb = list.Head(); rb; rb = rb->rbnext) {
            if (rb->restype != code) continue;
            if (code == 14 || code == 13)
                found.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1]});
            else if (code == 91)
                found.push_back({double(rb->resval.rlong)});
            else
                found.push_back({double(rb->resval.rint)});
        }
        return found;
    }
    // The images of the drawing that are not the fixture's three.
    std::vector<std::vector<int64_t>> attached() const
    {
        std::vector<ImageInstanceRecord> records;
        CollectImageInstances(records);
        std::vector<std::vector<int64_t>> added;
        for (const ImageInstanceRecord& r : records) {
            const std::vector<int64_t> name = {r.entity[0], r.entity[1]};
            if (std::find(images_.begin(), images_.end(), name) == images_.end()) added.push_back(name);
        }
        return added;
    }
    // The point of group `code` of an image; empty without one.
    static std::vector<double> point(const std::vector<int64_t>& image, int code)
    {
        CResBuf list(sds_entget(image.data()));
        const sds_resbuf* rb = list.Find(code);
        return rb ? std::vector<double>{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}
                  : std::vector<double>{};
    }
    int flags(int image) const { return int(items(image, 70).at(0).at(0)); }
    int clipState(int image) const { return int(items(image, 280).at(0).at(0)); }
    int kind(int image) const { return int(items(image, 71).at(0).at(0)); }
    std::vector<std::vector<double>> vertices(int image) const { return items(image, 14); }
    const int64_t* image(int i) const { return images_[size_t(i)].data(); }
    std::u16string clip(int i) const { return u"(c:imageclip " + handles_[size_t(i)] + u")\n"; }

    fs::path dir_;
    bool started_ = false;
    std::vector<std::vector<int64_t>> images_;
    std::vector<std::u16string> handles_;
};

}  // namespace
