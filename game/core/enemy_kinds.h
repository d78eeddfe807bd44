#pragma once
// The enemy kinds, one row each, in the order of the kind draw. Everything that goes kind by
// kind reads this table and nothing else: the kinds' type (`EnemyType`, whose values are the
// rows' places), a difficulty row's weights (`SCR_Difficult`), the sections of the enemies'
// numbers (`SCR_EnemyPropertiesLoader`), the spawner's templates (`SCR_EnemySpawner`), the data
// check and the fuzz targets.
//
//   ROW(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS)
//   TYPE      its name in `EnemyType`
//   SECTION   the section of "Datas/Enemies" that holds its numbers
//   WEIGHT    its weight in the kind draw: the member of `SCR_Difficult` and, spelt the same,
//             its key in every row of "Datas/Difficults"
//   TEMPLATE  the spawner's field for its template, which the scene sets
//   NUMBERS   which keys its section holds (`EnemyNumbers`), for the data check
//
// A new kind is a row here, its variant in game/enemies/, its template and group size in the
// scene (scene/enemy_templates.cpp) and its numbers and weights in resources/Datas/. The
// weights are summed in the rows' order, so a row added at the end leaves every earlier draw
// as it was.
#define DUSK_ENEMY_KINDS(ROW)                                             \
    ROW(ZOMBIE, "Normal", percentZombie, PFB_ZOMBIE, WALK)                \
    ROW(ZOMBIE_BOMB, "Bomb", percentZombieIdle, PFB_ZOMBIE_IDLE, NONE)    \
    ROW(ZOMBIE_DOG, "Dog", percentZombieRun, PFB_ZOMBIE_RUN, WALK_CHARGE) \
    ROW(DUCK, "Duck", percentDuck, PFB_DUCK, WALK)

// The kinds of enemy, ZOMBIE = 0 on, in the table's order.
enum class EnemyType {
#define DUSK_ENEMY_KIND_TYPE(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) TYPE,
    DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_TYPE)
#undef DUSK_ENEMY_KIND_TYPE

    // After the last kind, not one itself: asks the spawner to draw the kind again.
    RANDOMLY,
};

inline constexpr int ENEMY_KIND_COUNT = static_cast<int>(EnemyType::RANDOMLY);

// The keys a kind's section of "Datas/Enemies" holds, as its enemies read them.
enum class EnemyNumbers {
    NONE,         // nothing: the bomb zombie stands until it is armed
    WALK,         // health, the walking speeds, whether it follows the leader
    WALK_CHARGE,  // those and the charge: its distances, its wind-up and its speed
};

// One row of the table as plain values, for code that walks the kinds.
struct EnemyKind {
    EnemyType type;
    const char* section;    // in "Datas/Enemies"
    const char* weightKey;  // in a row of "Datas/Difficults"
    EnemyNumbers numbers;
};

inline constexpr EnemyKind ENEMY_KINDS[] = {
#define DUSK_ENEMY_KIND_ROW(TYPE, SECTION, WEIGHT, TEMPLATE, NUMBERS) \
    {EnemyType::TYPE, SECTION, #WEIGHT, EnemyNumbers::NUMBERS},
    DUSK_ENEMY_KINDS(DUSK_ENEMY_KIND_ROW)
#undef DUSK_ENEMY_KIND_ROW
};

// The row of a kind; RANDOMLY and anything past the last kind have none.
constexpr const EnemyKind* FindEnemyKind(EnemyType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < ENEMY_KIND_COUNT ? &ENEMY_KINDS[i] : nullptr;
}
