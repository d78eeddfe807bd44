#include "engine/store/store_writer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace eng {

PrefWriter::PrefWriter(PrefDisk& disk, const StoreSettings& timing, Start start, bool trace)
    : disk_(disk), timing_(timing), trace_(trace) {
    making_ = start == Start::New;
    if (start == Start::Refused) {
        refusing_ = true;
        pause_ = timing_.firstPause;
        nextTry_ = Clock::now() + pause_;
    }
    thread_ = std::thread([this] { Run(); });
}

PrefWriter::~PrefWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrefWriter::Hand(std::string_view key, PrefChange change) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (gaveUp_) return;
    const bool idle = pending_.empty();
    // A coin picked up while the last one still waits replaces it without a new key.
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(change);
    else
        pending_.emplace(std::string(key), std::move(change));
    ++handed_;
    const Clock::time_point now = Clock::now();
    if (!pendingSince_) pendingSince_ = now;
    if (!unsyncedSince_) unsyncedSince_ = now;
    // The first change sets the writer's next deadline; later ones fall within it.
    if (idle) wake_.notify_one();
}

bool PrefWriter::MakeDurable() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (durable_ >= handed_) return true;
    if (gaveUp_ || refusing_) return false;
    const uint64_t target = handed_;
    wanted_ = std::max(wanted_, target);
    wake_.notify_one();
    return WaitForDurable(lock, target);
}

bool PrefWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (durable_ >= handed_ && !making_) return pending_.empty();
    if (gaveUp_) return false;
    const uint64_t target = handed_;
    wanted_ = std::max(wanted_, target);
    ++flushesAsked_;
    wake_.notify_one();
    return WaitForDurable(lock, target) && pending_.empty();
}

// Until the target is durable, or a try ends in a refusal (the disk's answer for now).
bool PrefWriter::WaitForDurable(std::unique_lock<std::mutex>& lock, uint64_t target) {
    const uint64_t triesBefore = attempts_;
    const auto reached = [&] { return durable_ >= target && !making_; };
    done_.wait(lock,
               [&] { return reached() || gaveUp_ || (attempts_ > triesBefore && !lastTryOk_); });
    return reached();
}

size_t PrefWriter::Waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t count = pending_.size();
    for (const auto& [key, change] : inFlight_)
        if (!pending_.contains(key)) ++count;
    return count;
}

std::vector<WriterEvent> PrefWriter::TakeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(events_, {});
}

void PrefWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const Plan plan = Next(Clock::now());
        if (plan.step == Step::Exit) break;
        if (plan.step == Step::Wait) {
            if (plan.wake)
                wake_.wait_until(lock, *plan.wake);
            else
                wake_.wait(lock);
            continue;
        }
        Try(lock, plan);
        if (plan.last) break;
    }
    lock.unlock();
    disk_.Close();
}

// What to do now: the whole rule of when the disk is asked.
PrefWriter::Plan PrefWriter::Next(Clock::time_point now) const {
    const auto wait = [](std::optional<Clock::time_point> until) {
        Plan plan;
        plan.wake = until;
        return plan;
    };
    const auto act = [](Step step, bool durable, bool last = false) {
        Plan plan;
        plan.step = step;
        plan.durable = durable;
        plan.last = last;
        return plan;
    };
    const bool hasPending = !pending_.empty();
    const bool unsynced = written_ > durable_;
    if (gaveUp_) return stopping_ ? act(Step::Exit, false) : wait(std::nullopt);
    if (stopping_) {
        // One last try, whatever the pause: what waits is written and synced, or lost.
        if (hasPending || making_) return act(Step::Write, true, true);
        if (unsynced) return act(Step::Resync, true, true);
        return act(Step::Exit, false);
    }
    if (making_) return act(Step::Write, true);
    const bool forced = flushesAsked_ > flushesTaken_;
    if (refusing_ && !forced) {
        if (now < nextTry_) return wait(nextTry_);
        // A store not ready since the start tries with nothing waiting: an empty write
        // connects, so the banner goes as soon as the disk allows.
        return act(hasPending || !unsynced ? Step::Write : Step::Resync, true);
    }
    const bool syncDue = unsyncedSince_ && now >= *unsyncedSince_ + timing_.syncWithin;
    const bool durable = forced || wanted_ > durable_ || syncDue;
    if (hasPending) {
        const Clock::time_point writeAt = *pendingSince_ + timing_.gather;
        if (durable || now >= writeAt) return act(Step::Write, durable);
        return wait(std::min(writeAt, *unsyncedSince_ + timing_.syncWithin));
    }
    if (unsynced) {
        if (durable) return act(Step::Resync, true);
        return wait(*unsyncedSince_ + timing_.syncWithin);
    }
    return wait(std::nullopt);
}

// One try, with the lock let go while the disk works: the game hands changes over meanwhile.
void PrefWriter::Try(std::unique_lock<std::mutex>& lock, const Plan& plan) {
    const uint64_t seq = handed_;
    flushesTaken_ = flushesAsked_;
    std::optional<Clock::time_point> batchSince;
    if (plan.step == Step::Write) {
        inFlight_.swap(pending_);
        batchSince = pendingSince_;
        pendingSince_.reset();
    } else {
        // Nothing waits, but what was written is not synced yet: the newest set, whose values
        // nothing has replaced since, is written once more, synced, and syncs all before it.
        inFlight_ = lastWritten_;
    }
    lock.unlock();
    Trace("writing", "deleting", inFlight_);
    const std::optional<WriteFailure> failure = disk_.Write(inFlight_, plan.durable);
    if (!failure) Trace("written", "deleted", inFlight_);
    std::string note = disk_.TakeNote();
    lock.lock();
    if (!note.empty()) {
        WriterEvent event;
        event.kind = WriterEvent::Kind::Note;
        event.note = std::move(note);
        events_.push_back(std::move(event));
    }
    ++attempts_;
    if (failure)
        Refused(*failure, batchSince);
    else
        Succeeded(plan.step == Step::Write ? seq : written_, plan.durable);
    done_.notify_all();
}

void PrefWriter::Succeeded(uint64_t seq, bool durable) {
    lastTryOk_ = true;
    making_ = false;
    if (!inFlight_.empty()) {
        written_ = seq;
        lastWritten_.swap(inFlight_);
    }
    inFlight_.clear();
    if (durable) {
        durable_ = written_;
        // What was handed over during the try is now the oldest change not synced.
        unsyncedSince_ = pendingSince_;
    }
    if (durable_ >= handed_) unsyncedSince_.reset();
    if (refusing_) {
        refusing_ = false;
        pause_ = {};
        events_.emplace_back();  // Saved
    }
}

void PrefWriter::Refused(const WriteFailure& failure, std::optional<Clock::time_point> batchSince) {
    lastTryOk_ = false;
    making_ = false;
    // A set written again only to sync it is in the file already; anything else goes back to
    // wait, and a change handed over during the try is newer and stays.
    if (batchSince) {
        while (!inFlight_.empty())
            pending_.insert(inFlight_.extract(inFlight_.begin()));
        if (!pendingSince_ || *batchSince < *pendingSince_) pendingSince_ = batchSince;
    }
    inFlight_.clear();
    // The main thread hears of the start of a refusal and of each change in it, not of every try.
    const bool news = !refusing_ || failure.diskFull != lastRefusal_.diskFull ||
                      failure.reason != lastRefusal_.reason;
    lastRefusal_ = failure;
    if (news || failure.otherGame) {
        WriterEvent event;
        event.kind = WriterEvent::Kind::Refused;
        event.failure = failure;
        if (!pending_.empty()) event.firstKey = pending_.begin()->first;
        event.waiting = pending_.size();
        events_.push_back(std::move(event));
    }
    if (failure.otherGame) {
        gaveUp_ = true;
        pending_.clear();
        return;
    }
    Trace("kept", "kept", pending_);
    refusing_ = true;
    pause_ = pause_ == Clock::duration{} ? Clock::duration(timing_.firstPause)
                                         : std::min<Clock::duration>(pause_ * 2, timing_.maxPause);
    nextTry_ = Clock::now() + pause_;
}

// Standard error is unbuffered: each line is with the system when this returns.
void PrefWriter::Trace(const char* set, const char* deleted, const PrefChanges& changes) const {
    if (!trace_) return;
    for (const auto& [key, change] : changes) {
        std::string value;
        if (change) {
            const int* number = std::get_if<int>(&*change);
            value = number ? std::to_string(*number) : std::get<std::string>(*change);
        }
        std::fprintf(stderr, "pref %s %s %s\n", change ? set : deleted, key.c_str(), value.c_str());
    }
}

}  // namespace eng
