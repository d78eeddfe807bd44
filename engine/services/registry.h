#pragma once
// The engine's services (advertising, analytics, and whatever a platform adds), one slot per
// interface: the front end's services file makes each service and sets it, game code gets it
// by its interface and does nothing when none is set.
//
//     eng::services::Set<eng::ads::AdService>(adService.get());
//     if (eng::ads::AdService* ads = eng::services::Get<eng::ads::AdService>()) ads->...;
//
// The registry does not own the services: whoever sets one keeps it alive until it is set to
// none or the registry is reset. A service that has work to do at the frame's fixed point
// (deliver its notifications, run its overlay) also implements Stepped; the world's
// ServicesSystem steps every such service once a frame, in the order the services were first
// set.
#include <cstddef>
#include <type_traits>

namespace eng {
class World;
}

namespace eng::services {

class Stepped {
  public:
    virtual ~Stepped() = default;
    // Main thread, once a frame, after every Update: `now` and `dt` in unscaled seconds.
    virtual void Step(World& world, double now, float dt) = 0;
};

namespace detail {
// One address per interface type, the same in every file.
template <class T>
inline constexpr char kKey = 0;

void Put(const void* key, void* service, Stepped* stepped);
void* Find(const void* key);
}  // namespace detail

// Sets the service of interface T (none: takes it away). Setting it again keeps its place in
// the step order.
template <class T>
void Set(T* service) {
    Stepped* stepped = nullptr;
    if constexpr (std::is_polymorphic_v<T>) stepped = dynamic_cast<Stepped*>(service);
    detail::Put(&detail::kKey<T>, service, stepped);
}

// The service of interface T, or none.
template <class T>
T* Get() {
    return static_cast<T*>(detail::Find(&detail::kKey<T>));
}

// Steps every service that has a frame step.
void StepAll(World& world, double now, float dt);
// Takes every service away, as at the start of the process.
void ResetAll();
// How many services are set.
size_t Count();

}  // namespace eng::services
