// Pictures of drawings: the entities of a space drawn through the kit's world draw into its recording
// context, gathered as plain primitives in world coordinates, then painted with cairo into a PNG or PDF,
// zoomed to their extents. The host's PNGOUT command uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "Ge/GePoint2d.h"
#include "OvHost.h"

namespace ovhost {

// A family of a hatch's pattern lines: parallel lines at `angle`, `spacing` apart, one through `through`.
struct PictureHatchLines {
  OdGePoint2d through;
  double angle = 0.0, spacing = 0.0;
};

// One thing to paint, in world coordinates seen from above (Z dropped).
struct PicturePrimitive {
  enum Kind : uint8_t {
    kPath,   // points, open or closed
    kArc,    // center, radius, start angle, sweep (counter-clockwise when positive)
    kFill,   // rings (points counted by ringSizes), filled even-odd
    kHatch,  // rings, drawn with the families of `hatchLines` (none: seen edge on) and outlined
    kText,   // points[0] the base point, angle of the direction, height, widthFactor, oblique, text, face
    kImage,  // an IMAGE entity (`entity`), drawn by the picture's image painter; its frame follows as a path
    kClip,   // points[0], points[1]: the rectangle what follows is cut to, until the next kClip (none: uncut)
  };
  Kind kind = kPath;
  uint32_t rgb = 0xFFFFFF;  // 0xRRGGBB
  uint8_t aci = 0;          // the colour index it came from (0: a true colour); plot styles go by it
  float width = 1.0f;       // pixels
  bool closed = false;
  std::vector<OdGePoint2d> points;
  std::vector<uint32_t> ringSizes;
  OdGePoint2d center;
  double radius = 0.0, start = 0.0, sweep = 0.0;
  double angle = 0.0, height = 0.0, widthFactor = 1.0, oblique = 0.0, spacing = 1.0;
  std::vector<PictureHatchLines> hatchLines;
  std::u16string text, face;
  double advance = 0.0;  // kText: the text's length as the kit measures it (world units, blanks included)
  OdDbObjectId entity;   // kImage
};

struct PictureScene {
  std::vector<PicturePrimitive> primitives;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // extents of what has extents (not xlines and rays)
  bool hasExtents = false;
  uint32_t background = 0x000000;
  size_t drawn = 0;                      // entities that drew something
  std::vector<std::u16string> skipped;   // "<class> <handle>: <why>"
};

// Draws every entity of the block (a space) through the kit's world draw. Colours by layer and by block
// are resolved (ACI 7 is black on a light background, else white); lineweights become pixels at 96 dots
// per inch (at least one).
// With throughViewports a paper layout's floating viewports show model space as well, each cut to its
// rectangle and with the layers as it sees them (its overrides, its frozen layers); the paper entities are
// seen through the layout's own viewport.
ORVA_HOST_API PictureScene collectPicture(OdDbDatabase* database, const OdDbObjectId& space, uint32_t background,
                                          bool throughViewports = false);

// Where the picture puts a world point: pixel ((x - offsetX) * scale, height - (y - offsetY) * scale),
// pixel edges at whole numbers.
struct PictureMapping {
  double scale = 1, offsetX = 0, offsetY = 0, height = 0;
};

// Draws the IMAGE entities of a PNG picture over what the scene painted before them (PNGOUT's comes from
// the raster engine). Without one, or for a PDF, images show as their frames.
class PictureImagePainter {
public:
  virtual ~PictureImagePainter() = default;
  // The width x height pixels the picture is painted into (premultiplied 0xAARRGGBB, rows from the top,
  // no gap between them), kept until the painter goes; null to leave images to their frames.
  virtual uint32_t* pixels(int width, int height) = 0;
  // Draws the IMAGE into those pixels.
  virtual void paint(const OdDbObjectId& image, const PictureMapping& mapping) = 0;
};

// Paints the scene, zoomed to its extents, into a width x height picture: a PDF (points for pixels) when
// the path ends with ".pdf", else a PNG. The path is the platform's (UTF-8). False with the reason.
ORVA_HOST_API bool paintPicture(const PictureScene& scene, const std::string& path, int width, int height,
                                std::string& error, PictureImagePainter* images = nullptr);

// The same painting into memory: width x height pixels 0x00RRGGBB, the top row first, as the PNG holds them.
ORVA_HOST_API bool paintPicturePixels(const PictureScene& scene, int width, int height, std::vector<uint32_t>& pixels,
                                      std::string& error);

// The background of pictures of the current session: BKGCOLOR, a true colour or a colour index.
ORVA_HOST_API uint32_t pictureBackground();

}  // namespace ovhost
