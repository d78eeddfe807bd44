/*
 * Hands work from the main thread to one worker and brings the results back at a chosen time. Post
 * queues each job twice, in jobs_ for Deliver and in inbox_ for Work, and both share the same Job.
 * mutex_ guards the inbox, the stop flag and the result passed between the threads. Without
 * threads, Deliver produces the result itself.
 */
#include "engine/services/dispatcher.h"

#include <algorithm>

namespace eng::services {

Dispatcher::Dispatcher() {
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { Work(); });
#endif
}

Dispatcher::~Dispatcher() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
#ifndef __EMSCRIPTEN__
    worker_.join();
#endif
}

std::thread::id Dispatcher::WorkerThread() const {
#ifndef __EMSCRIPTEN__
    return worker_.get_id();
#else
    return std::this_thread::get_id();
#endif
}

void Dispatcher::Post(double due, Producer produce) {
    auto job = std::make_shared<Job>();
    job->due = due;
    job->order = nextOrder_++;
    job->produce = std::move(produce);
    jobs_.push_back(job);
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(job);
    }
    wake_.notify_one();
#endif
}

void Dispatcher::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(inbox_.front());
        inbox_.pop_front();
        // The producer runs unlocked, so Post can queue more work meanwhile.
        lock.unlock();
        Notification result = job->produce ? job->produce() : Notification();
        lock.lock();
        job->result = std::move(result);
        job->done = true;
        done_.notify_all();
    }
}

void Dispatcher::Deliver(double now) {
    std::vector<std::shared_ptr<Job>> due;
    for (const auto& job : jobs_)
        if (job->due <= now) due.push_back(job);
    if (due.empty()) return;
    // Due jobs leave jobs_ before any handler runs, so a job posted by a handler, even one already
    // due, stays for the next call.
    std::erase_if(jobs_, [now](const std::shared_ptr<Job>& job) { return job->due <= now; });
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (const auto& job : due) {
#ifndef __EMSCRIPTEN__
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return job->done; });
        }
#else
        if (job->produce) job->result = job->produce();
#endif
        if (job->result) job->result();
    }
}

void Dispatcher::Clear() {
    jobs_.clear();
    std::lock_guard lock(mutex_);
    inbox_.clear();
}

}  // namespace eng::services
