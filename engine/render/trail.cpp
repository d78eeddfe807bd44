#include "engine/render/trail.h"

#include <glm/geometric.hpp>

#include "engine/render/renderer.h"

namespace eng {

void Trail::Update(glm::vec3 head, float dt) {
    for (Point& p : points_)
        p.age += dt;
    while (!points_.empty() && points_.back().age > style.lifetime)
        points_.pop_back();
    if (points_.empty()) {
        points_.push_front({head, 0.0f});
        return;
    }
    // The newest point rides with the head until the head is far enough for a new one; the
    // ribbon always reaches the head.
    if (points_.size() >= 2 &&
        glm::distance(glm::vec2(points_[1].position.x, points_[1].position.z),
                      glm::vec2(head.x, head.z)) < style.minDistance) {
        points_.front() = {head, 0.0f};
    } else {
        points_.push_front({head, 0.0f});
    }
}

void Trail::Draw(Renderer& renderer) const {
    if (points_.size() < 2 || style.lifetime <= 0.0f) return;
    auto ground = [](const glm::vec3& p) { return glm::vec2(p.x, p.z); };
    // Each point gets a sideways offset across the averaged direction of its two segments,
    // so neighbouring quads share edges and the ribbon bends without gaps.
    size_t n = points_.size();
    std::vector<glm::vec2> left(n), right(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 ahead = ground(points_[i == 0 ? 0 : i - 1].position);
        glm::vec2 behind = ground(points_[i + 1 < n ? i + 1 : i].position);
        glm::vec2 dir = ahead - behind;
        float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : glm::vec2(0.0f, 1.0f);
        float t = std::min(points_[i].age / style.lifetime, 1.0f);
        float half = 0.5f * style.width * (1.0f + (style.tailWidth - 1.0f) * t);
        glm::vec2 side(dir.y * half, -dir.x * half);
        left[i] = ground(points_[i].position) - side;
        right[i] = ground(points_[i].position) + side;
        colors[i] = LerpColor(style.headColor, style.tailColor, t);
    }
    WorldQuad q;
    q.sprite = style.sprite;
    q.sortingLayer = style.sortingLayer;
    q.orderInLayer = style.orderInLayer;
    q.blend = style.blend;
    q.height = points_.front().position.y;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Older point at the bottom of the texture, newer at the top.
        q.corners = {left[i + 1], right[i + 1], right[i], left[i]};
        q.colors = {colors[i + 1], colors[i + 1], colors[i], colors[i]};
        renderer.DrawWorldQuad(q);
    }
}

}  // namespace eng
