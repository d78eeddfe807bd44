#pragma once
// The stress scene's game logic as a hand-written tight loop on plain arrays, the yardstick the
// engine's frame is measured against. Per frame it does the arithmetic the game does:
//   - every enemy walks at the leader;
//   - every enemy's walk animation advances (clip time, wrapped, and the frame it shows), as the
//     game's animators do for each enemy's visual;
//   - every enemy's visual child is composed with its parent (an affine 3 x 4 product: the
//     parent's placement times the child's flat turn and offset), then set to the ground depth
//     of its z and recomposed, as the game's ground-depth component does, and its hit volume's
//     centre is taken from the result;
//   - every survivor's gun looks for the nearest walker within its reach of the leader (one scan
//     of all enemies per gun, as the guns do, passing over the bomb zombies, which are no
//     target) and turns to it;
//   - every bullet flies and dies off the screen;
//   - at each 50 Hz physics step, the contacts of every trigger the game's physics tests, on the
//     same layer rules (enemies ignore enemies, bullets ignore bullets, all else meets all):
//     enemies' hit volumes, bullets, survivors' bodies and detection volumes, and the coins on
//     the ground, through a uniform grid rebuilt each step, with no all-pairs test.
// A bullet that hits an enemy or leaves is fired again at once; a walker that takes its last hit
// (three for a zombie, six for a dog zombie, one for a duck) comes in again at the edge, as the
// scene's upkeep replaces the dead, so the load stays fixed. What it leaves out is what the game
// does outside the numbers: effects, knock-backs, sound, the interface and the draw build (the
// benchmark times the draw build apart).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// The load, as the stress scene's: enemies in all (bombs of them bomb zombies), survivors in a
// 4 x 4 block, bullets in flight and coins on the ground.
struct RawLoad {
    int enemies = 1000;
    int bombs = 25;
    int survivors = 16;
    int bullets = 500;
    int coins = 100;
    float fieldRadius = 30;
};

class RawStress {
  public:
    explicit RawStress(const RawLoad& load);
    void Frame(float dt);
    // Hits, contacts, aims and animation frames found so far; read so that nothing is
    // optimised away.
    uint64_t Checksum() const { return hits_ + contacts_ + aims_ + frames_; }

  private:
    // One trigger in the grid: its centre on the ground, its radius and whether it is an enemy.
    struct Trigger {
        float x, z, r;
        bool enemy;
    };

    void WalkEnemies(float dt);
    void StandBombs(float dt);
    void PlaceBomb(std::size_t i);
    void PlaceWalker(std::size_t i);
    void Animate(float dt);
    void PlaceVisuals();
    void Aim();
    void FlyBullets(float dt);
    void PhysicsStep();
    void BuildGrid();
    void Contacts();
    int CellX(float x) const;
    int CellZ(float z) const;
    template <class Fn>
    void Neighbours(float x, float z, Fn&& fn) const;
    void Refire(std::size_t i);
    float Uniform();

    // Enemies (their roots): the walkers first, then the bomb zombies from walkers_ on.
    std::vector<float> ex_, ez_, speed_;
    std::vector<int> health_;                 // walkers' hits left
    std::vector<float> fuse_;                 // bombs' seconds since arming, or below 0
    std::vector<float> facing_;               // every enemy's scale x: +1 or -1
    std::vector<float> animTime_;             // enemies' walk clips
    std::vector<float> parent_;               // enemies' root matrices, 12 floats each
    std::vector<float> offset_;               // their visuals' local offsets, 3 floats each
    std::vector<float> visual_;               // their visuals' world matrices, 12 floats each
    std::vector<float> hitX_, hitZ_;          // their hit volumes' centres
    std::vector<float> sx_, sz_;              // survivors
    std::vector<float> bx_, bz_, bvx_, bvz_;  // bullets
    std::vector<float> cx_, cz_;              // coins
    std::vector<Trigger> triggers_;           // every trigger but the bullets, this step
    std::vector<int> cellStart_, cellItems_;  // the grid: triggers sorted by cell
    float flat_[9];                           // a visual's turn under its root
    float radius_;
    float fieldRadius_;
    std::size_t walkers_;
    int nextWalker_ = 0;
    int cells_;  // per side
    float halfWidth_ = 5.3f, halfHeight_ = 9.5f;
    float fixedClock_ = 0;
    uint32_t rng_ = 777;
    uint64_t hits_ = 0, contacts_ = 0, aims_ = 0, frames_ = 0;
};

}  // namespace bench
