#pragma once
// What the pixel tests share: one window on SDL's offscreen driver per test suite, so they run
// without a display (a machine where no GL context can be made fails them rather than
// skipping), and the frame read back with its pixels addressed from the bottom left.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/desktop/desktop_window.h"
#include "engine/render/gl.h"
#include "engine/render/screenshot.h"
#include "tests/engine/render/test_images.h"

namespace eng::test {

inline constexpr glm::ivec2 kViewport{100, 200};  // 20 pixels per world unit, size-5 camera
inline const Rgba kBlack(0, 0, 0, 255);

class GlPixelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.size = kViewport;
        options.vsync = false;
        window_ = DesktopWindow::Open(options).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "no GL context from SDL's offscreen driver (EGL/Mesa)";
    }

    // Takes in the frame just drawn; GL must have raised no error drawing it.
    void ReadBack() {
        pixels_ = ReadFramebuffer(kViewport);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Pixel at (x, y) with y counted from the bottom, as the screen's coordinates are.
    Rgba At(int x, int y) const {
        const uint8_t* p =
            &pixels_[static_cast<size_t>((kViewport.y - 1 - y) * kViewport.x + x) * 4];
        return {p[0], p[1], p[2], 255};
    }
    // Bounding box {min x, min y, max x, max y} (inclusive, y from the bottom) of pixels that
    // differ from the black background; {-1,...} when there are none.
    glm::ivec4 InkBox() const {
        glm::ivec4 box(kViewport.x, kViewport.y, -1, -1);
        for (int y = 0; y < kViewport.y; ++y)
            for (int x = 0; x < kViewport.x; ++x)
                if (At(x, y) != kBlack)
                    box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x),
                           std::max(box.w, y)};
        return box.z < 0 ? glm::ivec4(-1) : box;
    }

    inline static DesktopWindow* window_ = nullptr;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng::test
