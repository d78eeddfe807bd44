#pragma once
// A trail: a ribbon through the recent positions of a moving thing (a bullet's streak), lying
// on the ground plane, its colour fading from head to tail as the points age.
#include <deque>

#include <glm/vec3.hpp>

#include "engine/render/render_types.h"
#include "engine/resources/sprite.h"

namespace eng {

class Renderer;

struct TrailStyle {
    float width = 0.2f;         // world units, at the head
    float tailWidth = 1.0f;     // the tail's width as a share of the head's
    float lifetime = 0.25f;     // seconds a point stays in the ribbon
    float minDistance = 0.05f;  // a new point once the head moved this far
    Color headColor;
    Color tailColor{1.0f, 1.0f, 1.0f, 0.0f};
    const Sprite* sprite = nullptr;  // nullptr: plain colour
    int sortingLayer = 0;
    int orderInLayer = 0;
    BlendMode blend = BlendMode::Alpha;
};

class Trail {
  public:
    TrailStyle style;

    // Ages the points by dt, drops the expired ones and follows the head to `head`.
    void Update(glm::vec3 head, float dt);
    // Forgets every point, so a pooled object reappearing elsewhere draws no streak across.
    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }
    void Draw(Renderer& renderer) const;

  private:
    struct Point {
        glm::vec3 position;
        float age;
    };
    std::deque<Point> points_;  // newest first
};

}  // namespace eng
