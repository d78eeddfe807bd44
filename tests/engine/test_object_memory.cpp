// The world's slabs: objects and components made in recycled slots behave exactly as those made
// with new and delete, and a slot is handed out again only once nothing can reach its old
// occupant through a handle.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/slab.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string>* g_log = nullptr;
int g_nextId = 0;

void Note(int id, const char* step) {
    if (g_log) g_log->push_back(std::to_string(id) + "." + step);
}

// Three component types of different sizes; Relay's Component part is not at its start.
struct Walker : eng::Component {
    int id = g_nextId++;
    float pace = 0;
    void Awake() { Note(id, "Awake"); }
    void OnEnable() { Note(id, "OnEnable"); }
    void Start() { Note(id, "Start"); }
    void Update() {
        pace += 1;
        Note(id, "Update");
    }
    void OnDisable() { Note(id, "OnDisable"); }
    void OnDestroy() { Note(id, "OnDestroy"); }
};

struct Fade : eng::Component {
    int id = g_nextId++;
    double weights[13] = {};
    void Awake() { Note(id, "Awake"); }
    void LateUpdate() { Note(id, "LateUpdate"); }
    void OnDestroy() { Note(id, "OnDestroy"); }
};

struct Heard {
    virtual ~Heard() = default;
    std::string what = "a name long enough to live on the heap";
};
struct Relay : Heard, eng::Component {
    int id = g_nextId++;
    void OnEnable() { Note(id, "OnEnable"); }
    void Start() { Note(id, "Start"); }
    void Update() { Note(id, "Update"); }
    void OnDisable() { Note(id, "OnDisable"); }
    ~Relay() override { Note(id, "gone"); }
};

const eng::Prefab kEnemy{"enemy", [](eng::GameObject& root) {
                             root.AddComponent<Walker>();
                             eng::GameObject* visual = root.CreateChild("visual");
                             visual->AddComponent<Fade>();
                             visual->AddComponent<Relay>();
                         }};
const eng::Prefab kSplat{"splat", [](eng::GameObject& root) { root.AddComponent<Fade>(); }};
const eng::Prefab kIdle{"idle with a name past the short-string buffer", [](eng::GameObject& root) {
                            root.SetActive(false);
                            root.AddComponent<Relay>();
                            root.CreateChild("a")->AddComponent<Walker>();
                        }};

// What a seeded run of creates, instantiates, destroys, switches and frames did.
struct Played {
    std::vector<std::string> log;
    size_t reusedSlots = 0;  // components made where a destroyed one had been
};

// Every component reachable from the listed objects, each in memory of its own.
std::vector<eng::Component*> Reachable(const std::vector<eng::Ref<eng::GameObject>>& objects) {
    std::vector<eng::Component*> out;
    std::set<const void*> places;
    for (const auto& ref : objects)
        if (eng::GameObject* o = ref.Get())
            for (const auto& c : o->Components()) {
                out.push_back(c.get());
                EXPECT_TRUE(places.insert(c.get()).second) << "two components in one slot";
            }
    return out;
}

// Plays one seeded sequence in a world of the given memory. After every end of frame, each
// handle taken from a component that has gone reads none, though its slot may hold another.
Played Play(eng::MemoryKind kind, unsigned seed) {
    Played run;
    g_log = &run.log;
    g_nextId = 0;
    std::mt19937 rng(seed);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    {
        eng::World world(kind);
        std::vector<eng::Ref<eng::GameObject>> objects;  // every object made, in making order
        std::vector<std::pair<eng::Ref<eng::Component>, const void*>> watched;
        std::vector<eng::Ref<eng::Component>> gone;
        std::set<const void*> freed;  // where gone components were
        for (int frame = 0; frame < 150; ++frame) {
            const size_t ops = pick(8);
            for (size_t op = 0; op < ops; ++op) {
                eng::GameObject* target =
                    objects.empty() ? nullptr : objects[pick(objects.size())].Get();
                switch (pick(7)) {
                    case 0:
                    case 1: {
                        const eng::Prefab* prefabs[] = {&kEnemy, &kSplat, &kIdle};
                        eng::GameObject* o = world.Instantiate(*prefabs[pick(3)]);
                        objects.emplace_back(o);
                        for (eng::GameObject* child : o->Children())
                            objects.emplace_back(child);
                        break;
                    }
                    case 2:
                        if (target) {
                            target->AddComponent<Walker>();
                        } else {
                            objects.emplace_back(world.CreateObject("made"));
                        }
                        break;
                    case 3:
                    case 4:
                        if (target) world.Destroy(target);
                        break;
                    case 5:
                        if (target) target->SetActive(!target->ActiveSelf());
                        break;
                    default:
                        if (target && !target->Components().empty()) {
                            const auto& list = target->Components();
                            eng::Component* c = list[pick(list.size())].get();
                            c->SetEnabled(!c->Enabled());
                        }
                        break;
                }
            }
            // Objects destroyed this frame still hold their memory: nothing new is made in it.
            Reachable(objects);
            world.Frame(1.0f / 60.0f);

            for (const auto& [ref, at] : watched)
                if (!ref.Get()) {
                    gone.push_back(ref);
                    freed.insert(at);
                }
            watched.clear();
            for (eng::Component* c : Reachable(objects)) {
                if (freed.erase(c) > 0) ++run.reusedSlots;
                watched.emplace_back(c, c);
            }
            for (const auto& ref : gone)
                EXPECT_EQ(ref.Get(), nullptr) << "a handle reaches a recycled slot";
            std::erase_if(objects, [](const auto& ref) { return !ref; });
        }
    }
    g_log = nullptr;
    return run;
}

TEST(ObjectMemory, SlabsPlayAsNewAndDeleteDo) {
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        const Played heap = Play(eng::MemoryKind::Heap, seed);
        const Played slabs = Play(eng::MemoryKind::Slabs, seed);
        ASSERT_EQ(heap.log, slabs.log) << "seed " << seed;
        EXPECT_GT(slabs.reusedSlots, 0u) << "seed " << seed << ": no slot was recycled";
    }
}

}  // namespace
