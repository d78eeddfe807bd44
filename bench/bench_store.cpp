// What the preference store costs the main thread: a coin picked up stores the new balance
// (SetInt), in a burst and a few frames apart, and a purchase waits until it is on the disk for
// good (MakeDurable). Each on the SQLite store in a fresh folder under the system's temporary
// folder, timed call by call: the mean, the median, the 99th percentile and the longest, in
// microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TempStore {
    fs::path dir;
    std::unique_ptr<eng::PrefStore> store;
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "dusk_bench_store_XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        eng::SetLogEcho(false);
        store = eng::OpenSqlitePrefs(dir / eng::kPrefsFileName);
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void Report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// One coin: the new balance handed to the store, as SCR_Inventory::ChangeCoin does.
void BM_StoreCoinPickup(benchmark::State& state) {
    TempStore temp;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int coins = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        temp.store->SetInt("SAVE_COINS", ++coins);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, micros);
}
BENCHMARK(BM_StoreCoinPickup)->Iterations(20000);

// Coins a few frames apart, as a run drops them: each hand-over may wake the writer, and some
// fall while it writes.
void BM_StoreCoinPickupSpaced(benchmark::State& state) {
    TempStore temp;
    std::vector<double> micros;
    int coins = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        temp.store->SetInt("SAVE_COINS", ++coins);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Report(state, micros);
}
BENCHMARK(BM_StoreCoinPickupSpaced)->Iterations(300);

// A purchase: the skins and the balance handed over, then the wait until both are synced, as
// the shop waits before the skin shows as bought.
void BM_StorePurchaseMadeDurable(benchmark::State& state) {
    TempStore temp;
    std::vector<double> micros;
    int bought = 0;
    for (auto _ : state) {
        ++bought;
        const auto start = Clock::now();
        temp.store->SetString("SAVE_SKINS", ",Skin" + std::to_string(bought));
        temp.store->SetInt("SAVE_COINS", 100000 - bought);
        temp.store->MakeDurable();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, micros);
}
BENCHMARK(BM_StorePurchaseMadeDurable)->Iterations(300);

}  // namespace
