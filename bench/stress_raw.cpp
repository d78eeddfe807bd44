#include "bench/stress_raw.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr float kCell = 1.0f;
constexpr float kGunRange = 7.5f;
constexpr float kBulletSpeed = 30.0f;
constexpr float kHitRadius = 0.5f;  // an enemy's hit volume and a bullet together
constexpr float kClearance = 4.0f;

}  // namespace

RawStress::RawStress(int enemies, int survivors, int bullets, float fieldRadius)
    : radius_(fieldRadius + 2), cells_(static_cast<int>(std::ceil(2 * (fieldRadius + 2) / kCell))) {
    for (int i = 0; i < enemies; ++i) {
        const float a = Uniform() * 6.2831853f;
        const float r = kClearance + 4 + Uniform() * (fieldRadius - kClearance - 4);
        ex_.push_back(r * std::cos(a));
        ez_.push_back(r * std::sin(a));
        speed_.push_back(1 + 2 * Uniform());
    }
    for (int i = 0; i < survivors; ++i) {
        sx_.push_back((static_cast<float>(i % 4) - 1.5f) * 0.7f);
        sz_.push_back((static_cast<float>(i / 4) - 1.5f) * 0.7f);
    }
    bx_.resize(static_cast<size_t>(bullets));
    bz_.resize(bx_.size());
    bvx_.resize(bx_.size());
    bvz_.resize(bx_.size());
    for (size_t i = 0; i < bx_.size(); ++i)
        Refire(i);
    cellStart_.resize(static_cast<size_t>(cells_ * cells_ + 1));
    cellItems_.resize(ex_.size());
}

float RawStress::Uniform() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void RawStress::Refire(size_t i) {
    bx_[i] = (2 * Uniform() - 1) * halfWidth_ * 0.9f;
    bz_[i] = (2 * Uniform() - 1) * halfHeight_ * 0.9f;
    const float a = Uniform() * 6.2831853f;
    bvx_[i] = std::cos(a) * kBulletSpeed;
    bvz_[i] = std::sin(a) * kBulletSpeed;
}

void RawStress::Frame(float dt) {
    WalkEnemies(dt);
    Aim();
    FlyBullets(dt);
    BuildGrid();
    Contacts();
}

void RawStress::WalkEnemies(float dt) {
    const float lx = sx_.empty() ? 0 : sx_[0], lz = sz_.empty() ? 0 : sz_[0];
    for (size_t i = 0; i < ex_.size(); ++i) {
        const float dx = lx - ex_[i], dz = lz - ez_[i];
        const float d2 = dx * dx + dz * dz;
        if (d2 < kClearance * kClearance) {
            // Back to the edge, as the stress scene's upkeep does.
            ex_[i] = -ex_[i] * (radius_ - 3) / std::max(std::sqrt(d2), 1e-3f);
            ez_[i] = -ez_[i] * (radius_ - 3) / std::max(std::sqrt(d2), 1e-3f);
            continue;
        }
        const float step = speed_[i] * dt / std::sqrt(d2);
        ex_[i] += dx * step;
        ez_[i] += dz * step;
    }
}

void RawStress::Aim() {
    const float lx = sx_.empty() ? 0 : sx_[0], lz = sz_.empty() ? 0 : sz_[0];
    for (size_t s = 0; s < sx_.size(); ++s) {
        float best = kGunRange;
        int target = -1;
        for (size_t i = 0; i < ex_.size(); ++i) {
            const float dx = ex_[i] - lx, dz = ez_[i] - lz;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d < best) {
                best = d;
                target = static_cast<int>(i);
            }
        }
        if (target >= 0) {
            // The gun turns to the target: the angle the game computes for each gun.
            const float angle = std::atan2(ez_[static_cast<size_t>(target)] - sz_[s],
                                           ex_[static_cast<size_t>(target)] - sx_[s]);
            aims_ += angle > 0 ? 1 : 0;
        }
    }
}

void RawStress::FlyBullets(float dt) {
    for (size_t i = 0; i < bx_.size(); ++i) {
        bx_[i] += bvx_[i] * dt;
        bz_[i] += bvz_[i] * dt;
        if (bx_[i] < -halfWidth_ || bx_[i] > halfWidth_ || bz_[i] < -halfHeight_ ||
            bz_[i] > halfHeight_)
            Refire(i);
    }
}

int RawStress::Cell(float x, float z) const {
    const int cx = std::clamp(static_cast<int>((x + radius_) / kCell), 0, cells_ - 1);
    const int cz = std::clamp(static_cast<int>((z + radius_) / kCell), 0, cells_ - 1);
    return cz * cells_ + cx;
}

void RawStress::BuildGrid() {
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    for (size_t i = 0; i < ex_.size(); ++i)
        ++cellStart_[static_cast<size_t>(Cell(ex_[i], ez_[i]) + 1)];
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    std::vector<int>& fill = cellItems_;
    // Counting sort: cellStart_ becomes each cell's end while filling, then is shifted back.
    for (size_t i = 0; i < ex_.size(); ++i)
        fill[static_cast<size_t>(cellStart_[static_cast<size_t>(Cell(ex_[i], ez_[i]))]++)] =
            static_cast<int>(i);
    for (size_t c = cellStart_.size() - 1; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

void RawStress::Contacts() {
    auto touches = [&](float x, float z) {
        const int cx = std::clamp(static_cast<int>((x + radius_) / kCell), 0, cells_ - 1);
        const int cz = std::clamp(static_cast<int>((z + radius_) / kCell), 0, cells_ - 1);
        for (int gz = std::max(cz - 1, 0); gz <= std::min(cz + 1, cells_ - 1); ++gz)
            for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, cells_ - 1); ++gx) {
                const auto c = static_cast<size_t>(gz * cells_ + gx);
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                    const auto e = static_cast<size_t>(cellItems_[static_cast<size_t>(k)]);
                    const float dx = ex_[e] - x, dz = ez_[e] - z;
                    if (dx * dx + dz * dz < kHitRadius * kHitRadius) return true;
                }
            }
        return false;
    };
    for (size_t i = 0; i < bx_.size(); ++i)
        if (touches(bx_[i], bz_[i])) {
            ++hits_;
            Refire(i);
        }
    for (size_t s = 0; s < sx_.size(); ++s)
        hits_ += touches(sx_[s], sz_[s]) ? 1 : 0;
}

}  // namespace bench
