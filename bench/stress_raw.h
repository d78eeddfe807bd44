#pragma once
// The stress scene's game logic as a hand-written tight loop on plain arrays, the yardstick the
// engine's frame is measured against. Per frame it does the arithmetic the game does: every
// enemy walks at the leader; every survivor's gun looks for the nearest enemy within its reach
// of the leader (one scan of all enemies per gun, as the guns do); every bullet flies and dies
// off the screen; and the contacts (bullets against enemies, survivors against enemies) are
// found through a uniform grid rebuilt each frame, with no all-pairs test. A bullet that hits
// or leaves is fired again at once, so the load stays fixed without any upkeep.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

class RawStress {
  public:
    RawStress(int enemies, int survivors, int bullets, float fieldRadius);
    void Frame(float dt);
    // Hits and aims found so far; read so that nothing is optimised away.
    uint64_t Checksum() const { return hits_ + aims_; }

  private:
    void WalkEnemies(float dt);
    void Aim();
    void FlyBullets(float dt);
    void BuildGrid();
    void Contacts();
    int Cell(float x, float z) const;
    void Refire(std::size_t i);
    float Uniform();

    std::vector<float> ex_, ez_, speed_;      // enemies
    std::vector<float> sx_, sz_;              // survivors
    std::vector<float> bx_, bz_, bvx_, bvz_;  // bullets
    std::vector<int> cellStart_, cellItems_;  // the grid: enemies sorted by cell
    float radius_;
    int cells_;  // per side
    float halfWidth_ = 5.3f, halfHeight_ = 9.5f;
    uint32_t rng_ = 777;
    uint64_t hits_ = 0, aims_ = 0;
};

}  // namespace bench
