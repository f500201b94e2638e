// The raster operations as command objects of the kit's command stack (IMAGE, -IMAGE, IMAGEATTACH,
// -IMAGEATTACH, IMAGECLIP, IMAGEABOUT), each forwarding to the operation its LISP function runs.
#pragma once

#include <cstdint>

#include "EdCommandStack.h"
#include "RxObjectImpl.h"

// A command's three names: the local one from "RASTERUISTRINGS", the global one, the group. The command
// context is never read: input comes through the sds_ interface.
class RasterCommand : public OdStaticRxObject<OdEdCommand> {
public:
    static constexpr const char16_t* kGroup = u"ORVA_COMMAND_MIREN";
    RasterCommand(uint32_t localText, const char16_t* globalName);
    const OdString groupName() const override { return m_groupName; }
    const OdString globalName() const override { return m_globalName; }
    const OdString localName() const override { return m_localName; }
    const OdRxModule* module() const override { return nullptr; }
    // Refused with the kit's error of result code 3: the commands stay defined.
    void undefine(bool undefineIt) override;
    OdInt32 flags() const override { return 0; }

private:
    OdString m_localName;
    OdString m_globalName;
    OdString m_groupName;
};

// IMAGE: the image manager.
class ImageCommand : public RasterCommand {
public:
    ImageCommand() : RasterCommand(32782, u"_IMAGE") {}
    void execute(OdEdCommandContext* context) override;
};
// -IMAGE: the images on the command line.
class ImageCLCommand : public RasterCommand {
public:
    ImageCLCommand() : RasterCommand(32783, u"_-IMAGE") {}
    void execute(OdEdCommandContext* context) override;
};
// IMAGEATTACH: the host's pending files, or the attach dialog.
class ImageAttachCommand : public RasterCommand {
public:
    ImageAttachCommand() : RasterCommand(32780, u"_IMAGEATTACH") {}
    void execute(OdEdCommandContext* context) override;
};
// -IMAGEATTACH: the command-line attach of the pending files, or of a file it asks.
class ImageAttachCLCommand : public RasterCommand {
public:
    ImageAttachCLCommand() : RasterCommand(32781, u"_-IMAGEATTACH") {}
    void execute(OdEdCommandContext* context) override;
};
class ImageClipCommand : public RasterCommand {
public:
    ImageClipCommand() : RasterCommand(32784, u"_IMAGECLIP") {}
    void execute(OdEdCommandContext* context) override;
};
class ImageAboutCommand : public RasterCommand {
public:
    ImageAboutCommand() : RasterCommand(32785, u"_IMAGEABOUT") {}
    void execute(OdEdCommandContext* context) override;
};

// Creates the six and hands them to the host's command stack, which then holds the only reference, in
// this order: IMAGECLIP, IMAGEABOUT, -IMAGEATTACH, IMAGEATTACH, -IMAGE, IMAGE.
void RegisterRasterCommands();
// Takes the group off the command stack before the module goes (the objects' code goes with it).
void RemoveRasterCommands();
