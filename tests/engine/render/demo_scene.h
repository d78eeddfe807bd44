#pragma once
// The renderer's test scene, drawn by the desktop demo and the web smoke build alike: sprites
// in every sorting case, rotated and flipped sprites, text, a filling bar, a trail and bursts.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"
#include "tests/engine/render/test_images.h"

namespace eng::test {

class DemoScene {
  public:
    // fontPath: a .ttf file; without it the scene draws no text (and says so in the log).
    explicit DemoScene(Renderer& renderer, const std::string& fontPath);

    void Update(float dt);
    // Draws one frame for a viewport in pixels, ending with the renderer's EndFrame().
    void Draw(Renderer& renderer, glm::ivec2 viewport);

  private:
    Image squareImage_, arrowImage_, discImage_, barImage_, sparkImage_;
    Sprite square_, arrow_, disc_, bar_, spark_;
    std::shared_ptr<Font> font_;
    Trail trail_;
    ParticleSystem burst_;
    float time_ = 0.0f;
    float nextBurst_ = 0.0f;
};

}  // namespace eng::test
