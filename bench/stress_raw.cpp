#include "bench/stress_raw.h"

#include <algorithm>
#include <cmath>

#include "bench/stress_scene.h"

namespace bench {
namespace {

// The grid's cell: two of the largest triggers (detection volumes, 0.6) fit in it side by side,
// so a trigger's partners all lie in the 3 x 3 cells around its own.
constexpr float kCell = 1.25f;
constexpr float kGunRange = 7.5f;
constexpr float kBulletSpeed = 30.0f;
constexpr float kClearance = 4.0f;
// Bomb zombies: they arm within 10 units of the leader, burst a second later and the blast
// reaches about 6.32 units.
constexpr float kSqrArmRange = 100.0f;
constexpr float kFuse = 1.0f;
constexpr float kSqrBlast = 40.0f;
constexpr float kFixedStep = 0.02f;
// The game's trigger sizes.
constexpr float kEnemyRadius = 0.42f;
constexpr float kBulletRadius = 0.15f;
constexpr float kBodyRadius = 0.4f;
constexpr float kDetectionRadius = 0.6f;
constexpr float kCoinRadius = 0.35f;
// An enemy's hit volume sits half a unit up its visual (the visual lies flat: up is world z).
constexpr float kHitUp = 0.5f;
// A walk clip: eight frames at ten a second, looping.
constexpr float kWalkFps = 10.0f;
constexpr float kWalkLength = 0.8f;

// Affine matrices as 12 floats, column by column: the x, y and z axes, then the translation.
void Compose(const float* p, const float* l, float* out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = p[r] * l[c * 3] + p[3 + r] * l[c * 3 + 1] + p[6 + r] * l[c * 3 + 2] +
                             (c == 3 ? p[9 + r] : 0.0f);
}

}  // namespace

RawStress::RawStress(const RawLoad& load)
    : radius_(load.fieldRadius + 2),
      fieldRadius_(load.fieldRadius),
      walkers_(static_cast<size_t>(std::max(load.enemies - load.bombs, 0))),
      cells_(static_cast<int>(std::ceil(2 * (load.fieldRadius + 2) / kCell))) {
    const auto enemies = static_cast<size_t>(std::max(load.enemies, 0));
    ex_.resize(enemies);
    ez_.resize(enemies);
    speed_.resize(enemies);
    health_.resize(enemies);
    fuse_.assign(enemies, -1.0f);
    facing_.assign(enemies, 1.0f);
    for (size_t i = 0; i < enemies; ++i) {
        speed_[i] = 1 + 2 * Uniform();
        animTime_.push_back(Uniform() * kWalkLength);
    }
    for (int i = 0; i < load.survivors; ++i) {
        sx_.push_back((static_cast<float>(i % 4) - 1.5f) * 0.7f);
        sz_.push_back((static_cast<float>(i / 4) - 1.5f) * 0.7f);
    }
    for (size_t i = 0; i < walkers_; ++i)
        PlaceWalker(i);
    for (size_t i = walkers_; i < enemies; ++i)
        PlaceBomb(i);
    // Roots stand upright at their place; a visual lies flat under its root (Euler 90, 0, 0):
    // local y runs up the screen (world z), local z down into the ground.
    parent_.assign(ex_.size() * 12, 0.0f);
    for (size_t i = 0; i < ex_.size(); ++i) {
        float* p = &parent_[i * 12];
        p[0] = p[4] = p[8] = 1;
        p[9] = ex_[i];
        p[11] = ez_[i];
    }
    const float flat[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    std::copy(std::begin(flat), std::end(flat), flat_);
    offset_.assign(ex_.size() * 3, 0.0f);
    visual_.assign(ex_.size() * 12, 0.0f);
    hitX_.resize(ex_.size());
    hitZ_.resize(ex_.size());
    for (int i = 0; i < load.coins; ++i) {
        const float a = Uniform() * 6.2831853f;
        const float r = 2 + Uniform() * 8;
        cx_.push_back(r * std::cos(a));
        cz_.push_back(r * std::sin(a));
    }
    bx_.resize(static_cast<size_t>(std::max(load.bullets, 0)));
    bz_.resize(bx_.size());
    bvx_.resize(bx_.size());
    bvz_.resize(bx_.size());
    for (size_t i = 0; i < bx_.size(); ++i)
        Refire(i);
    cellStart_.resize(static_cast<size_t>(cells_ * cells_ + 1));
    PlaceVisuals();
}

// A walker of the next kind in turn, at a point of the disc around the leader beyond the guns'
// reach.
void RawStress::PlaceWalker(size_t i) {
    static constexpr int kHealth[] = {3, 6, 1};  // zombie, dog zombie, duck
    health_[i] = kHealth[nextWalker_];
    nextWalker_ = (nextWalker_ + 1) % 3;
    const float a = Uniform() * 6.2831853f;
    const float r =
        std::sqrt(kWalkerInner * kWalkerInner +
                  Uniform() * (fieldRadius_ * fieldRadius_ - kWalkerInner * kWalkerInner));
    ex_[i] = (sx_.empty() ? 0 : sx_[0]) + r * std::cos(a);
    ez_[i] = (sz_.empty() ? 0 : sz_[0]) + r * std::sin(a);
}

// A bomb zombie, unarmed, within its arming range of the leader and out of the blast's reach of
// the squad.
void RawStress::PlaceBomb(size_t i) {
    const float blast = std::sqrt(kSqrBlast) + kBlastMargin;
    for (int tries = 0; tries < 16; ++tries) {
        const float a = Uniform() * 6.2831853f;
        const float r =
            std::sqrt(blast * blast + Uniform() * (kBombOuter * kBombOuter - blast * blast));
        const float x = (sx_.empty() ? 0 : sx_[0]) + r * std::cos(a);
        const float z = (sz_.empty() ? 0 : sz_[0]) + r * std::sin(a);
        bool clear = true;
        for (size_t s = 0; s < sx_.size(); ++s) {
            const float dx = sx_[s] - x, dz = sz_[s] - z;
            clear = clear && dx * dx + dz * dz > blast * blast;
        }
        ex_[i] = x;
        ez_[i] = z;
        if (clear) break;
    }
    fuse_[i] = -1;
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

// In the game's order: the physics steps first, then the updates, the animation, and the late
// updates that put the visuals on the ground.
void RawStress::Frame(float dt) {
    fixedClock_ += dt;
    while (fixedClock_ >= kFixedStep) {
        fixedClock_ -= kFixedStep;
        PhysicsStep();
    }
    WalkEnemies(dt);
    StandBombs(dt);
    Aim();
    FlyBullets(dt);
    Animate(dt);
    PlaceVisuals();
}

void RawStress::WalkEnemies(float dt) {
    const float lx = sx_.empty() ? 0 : sx_[0], lz = sz_.empty() ? 0 : sz_[0];
    for (size_t i = 0; i < walkers_; ++i) {
        const float dx = lx - ex_[i], dz = lz - ez_[i];
        const float d2 = dx * dx + dz * dz;
        if (dx != 0) facing_[i] = dx > 0 ? 1.0f : -1.0f;
        if (d2 < kClearance * kClearance) {
            // Back to the edge, as the stress scene's upkeep does.
            ex_[i] = -ex_[i] * (radius_ - 3) / std::max(std::sqrt(d2), 1e-3f);
            ez_[i] = -ez_[i] * (radius_ - 3) / std::max(std::sqrt(d2), 1e-3f);
        } else {
            const float step = speed_[i] * dt / std::sqrt(d2);
            ex_[i] += dx * step;
            ez_[i] += dz * step;
        }
        parent_[i * 12] = facing_[i];
        parent_[i * 12 + 9] = ex_[i];
        parent_[i * 12 + 11] = ez_[i];
    }
}

// Each bomb zombie faces the leader and arms within range; a second later it bursts and the
// upkeep places another.
void RawStress::StandBombs(float dt) {
    const float lx = sx_.empty() ? 0 : sx_[0], lz = sz_.empty() ? 0 : sz_[0];
    for (size_t i = walkers_; i < ex_.size(); ++i) {
        const float dx = lx - ex_[i], dz = lz - ez_[i];
        facing_[i] = dx >= 0 ? 1.0f : -1.0f;
        if (fuse_[i] < 0 && dx * dx + dz * dz <= kSqrArmRange) {
            fuse_[i] = 0;
        } else if (fuse_[i] >= 0 && (fuse_[i] += dt) >= kFuse) {
            ++hits_;
            PlaceBomb(i);
        }
        parent_[i * 12] = facing_[i];
        parent_[i * 12 + 9] = ex_[i];
        parent_[i * 12 + 11] = ez_[i];
    }
}

void RawStress::Animate(float dt) {
    for (float& t : animTime_) {
        t = std::fmod(t + dt, kWalkLength);
        frames_ += static_cast<uint64_t>(t * kWalkFps);
    }
}

void RawStress::PlaceVisuals() {
    float local[12];
    std::copy(std::begin(flat_), std::end(flat_), local);
    for (size_t i = 0; i < ex_.size(); ++i) {
        const float* p = &parent_[i * 12];
        float* offset = &offset_[i * 3];
        float* w = &visual_[i * 12];
        std::copy(offset, offset + 3, local + 9);
        Compose(p, local, w);
        // The ground depth: the visual's world height follows its z. The root only moves, so
        // its inverse is the transposed turn; the new local offset is composed once more.
        const float ox = w[9] - p[9], oy = 2 - 0.1f * w[11] - p[10], oz = w[11] - p[11];
        for (int r = 0; r < 3; ++r)
            offset[r] = local[9 + r] = p[r * 3] * ox + p[r * 3 + 1] * oy + p[r * 3 + 2] * oz;
        Compose(p, local, w);
        hitX_[i] = w[3] * kHitUp + w[9];
        hitZ_[i] = w[5] * kHitUp + w[11];
    }
}

void RawStress::Aim() {
    const float lx = sx_.empty() ? 0 : sx_[0], lz = sz_.empty() ? 0 : sz_[0];
    for (size_t s = 0; s < sx_.size(); ++s) {
        float best = kGunRange;
        int target = -1;
        for (size_t i = 0; i < walkers_; ++i) {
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

int RawStress::CellX(float x) const {
    return std::clamp(static_cast<int>((x + radius_) / kCell), 0, cells_ - 1);
}

int RawStress::CellZ(float z) const {
    return std::clamp(static_cast<int>((z + radius_) / kCell), 0, cells_ - 1);
}

void RawStress::PhysicsStep() {
    BuildGrid();
    Contacts();
}

void RawStress::BuildGrid() {
    triggers_.clear();
    for (size_t i = 0; i < ex_.size(); ++i)
        triggers_.push_back({hitX_[i], hitZ_[i], kEnemyRadius, true});
    for (size_t s = 0; s < sx_.size(); ++s) {
        triggers_.push_back({sx_[s], sz_[s], kBodyRadius, false});
        triggers_.push_back({sx_[s], sz_[s], kDetectionRadius, false});
    }
    for (size_t c = 0; c < cx_.size(); ++c)
        triggers_.push_back({cx_[c], cz_[c], kCoinRadius, false});
    // Counting sort: cellStart_ becomes each cell's end while filling, then is shifted back.
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    for (const Trigger& t : triggers_)
        ++cellStart_[static_cast<size_t>(CellZ(t.z) * cells_ + CellX(t.x) + 1)];
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(triggers_.size());
    for (size_t i = 0; i < triggers_.size(); ++i) {
        const Trigger& t = triggers_[i];
        const auto cell = static_cast<size_t>(CellZ(t.z) * cells_ + CellX(t.x));
        cellItems_[static_cast<size_t>(cellStart_[cell]++)] = static_cast<int>(i);
    }
    for (size_t c = cellStart_.size() - 1; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

// Calls fn(index) for every trigger in the 3 x 3 cells around (x, z); fn returns false to stop.
template <class Fn>
void RawStress::Neighbours(float x, float z, Fn&& fn) const {
    const int cx = CellX(x), cz = CellZ(z);
    for (int gz = std::max(cz - 1, 0); gz <= std::min(cz + 1, cells_ - 1); ++gz)
        for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, cells_ - 1); ++gx) {
            const auto c = static_cast<size_t>(gz * cells_ + gx);
            for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                if (!fn(static_cast<size_t>(cellItems_[static_cast<size_t>(k)]))) return;
        }
}

void RawStress::Contacts() {
    auto touch = [](const Trigger& t, float x, float z, float r) {
        const float dx = t.x - x, dz = t.z - z, reach = t.r + r;
        return dx * dx + dz * dz < reach * reach;
    };
    // Bullets meet every trigger but each other; the first enemy hit takes the bullet.
    for (size_t i = 0; i < bx_.size(); ++i) {
        bool hit = false;
        size_t target = 0;
        Neighbours(bx_[i], bz_[i], [&](size_t j) {
            const Trigger& t = triggers_[j];
            if (!touch(t, bx_[i], bz_[i], kBulletRadius)) return true;
            if (!t.enemy) {
                ++contacts_;
                return true;
            }
            hit = true;
            target = j;  // enemies come first in the triggers
            return false;
        });
        if (hit) {
            ++hits_;
            Refire(i);
        }
        // A walker's last hit: it comes in again at the edge. Bomb zombies take no hits.
        if (hit && target < walkers_ && --health_[target] <= 0) PlaceWalker(target);
    }
    // The rest, each pair once: enemies never meet enemies, so the pairs with an enemy are
    // found from the other side, and the others from the lower index.
    for (size_t i = ex_.size(); i < triggers_.size(); ++i) {
        const Trigger& a = triggers_[i];
        Neighbours(a.x, a.z, [&](size_t j) {
            if ((triggers_[j].enemy || j > i) && touch(triggers_[j], a.x, a.z, a.r)) ++contacts_;
            return true;
        });
    }
}

}  // namespace bench
