#pragma once
// How the local services talk to the game: each notification is produced on a worker thread
// (as a platform SDK's callbacks arrive on its own threads) and handed back to the main
// thread, which runs it at one fixed point of the frame. Handlers therefore always run on the
// main thread, between the game's Update and the tweens, and never while the game is inside
// one of its own steps.
//
// Delivery is deterministic: notifications come out in order of due time, then of posting,
// and a notification that is due is always delivered at that frame's delivery point (the main
// thread waits for the worker if it has not finished producing it yet). A headless run on
// virtual time thus sees every advertisement load in the same frame every time.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::services {

class Dispatcher {
  public:
    // What the worker makes: the call the main thread runs (empty: nothing to deliver).
    using Notification = std::function<void()>;
    using Producer = std::function<Notification()>;

    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Main thread. `produce` runs on the worker thread; what it returns runs on the main
    // thread at the first Deliver whose clock is at or after `due` (service seconds).
    void Post(double due, Producer produce);
    // Main thread: runs every notification due by `now`. Notifications posted by the handlers
    // themselves wait for the next call, so a handler that posts again cannot loop.
    void Deliver(double now);
    // Forgets everything not yet delivered.
    void Clear();
    size_t Pending() const { return jobs_.size(); }

    // The worker's thread (the current thread on targets without threads).
    std::thread::id WorkerThread() const;

  private:
    struct Job {
        double due = 0;
        uint64_t order = 0;
        Producer produce;
        Notification result;
        bool done = false;
    };

    void Work();

    std::vector<std::shared_ptr<Job>> jobs_;  // main thread only
    uint64_t nextOrder_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker has something to do
    std::condition_variable done_;  // the worker finished a job
    std::deque<std::shared_ptr<Job>> inbox_;
    bool stopping_ = false;
#ifndef __EMSCRIPTEN__
    std::thread worker_;
#endif
};

}  // namespace eng::services
