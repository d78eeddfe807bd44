#pragma once
// Skyline packer for atlas pages: places rectangles bottom-left first, keeping the top outline
// of what is already placed. Pure arithmetic, no pixels and no GL.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class SkylinePacker {
  public:
    SkylinePacker(int width, int height);

    // Reserves a w x h rectangle and returns its top-left corner, or nothing when it does not
    // fit. Rectangles never overlap and never leave the page.
    std::optional<glm::ivec2> Insert(int w, int h);

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    struct Segment {
        int x, y, width;
    };
    // Lowest y at which a w-wide rectangle can sit starting at segment i, or -1 if none.
    int FitAt(size_t i, int w, int h) const;
    void Place(size_t i, int x, int y, int w, int h);

    int width_, height_;
    std::vector<Segment> skyline_;
};

}  // namespace eng
