#pragma once
// Kills a process in the middle of saving a store and checks what it left behind. Shared by the
// storage tests (a few hundred kills) and bench_storage (ten thousand).
//
// The child opens the store and saves generation after generation: generation g sets every key
// to g (and, every fourth time, deletes everything first). The parent kills it with SIGKILL at a
// random moment once it has begun saving, then checks that the file opens, passes SQLite's integrity check
// and holds one whole generation: every key present and equal to the same g, where g is the last generation
// the child finished saving or the one it had begun. The next child goes on from that file.

#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace StorageTest {

class KillDuringSave {
public:
    struct Outcome {
        bool good = false;
        std::string problem;         // what was wrong, when not good
        int generation = 0;          // the generation found in the store
        bool foundBegun = false;     // the kill came after the commit but before the child knew
        bool midGeneration = false;  // the kill came while a generation was being written or saved
    };

    KillDuringSave(std::filesystem::path file, int intKeys) : _file(std::move(file)), _intKeys(intKeys) {
        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        _shared = memory == MAP_FAILED ? nullptr : new (memory) Shared();
    }
    ~KillDuringSave() {
        if (_shared) munmap(_shared, sizeof(Shared));
    }
    KillDuringSave(const KillDuringSave&) = delete;
    KillDuringSave& operator=(const KillDuringSave&) = delete;

    // One child, killed `delay` after it has begun its first generation. The kill waits for that
    // beginning rather than a time after the start: a loaded machine may not run the child for
    // a while, and a kill before it saves anything tests nothing.
    Outcome RunOnce(std::chrono::microseconds delay) {
        if (!_shared) return Fail("no shared memory");
        int ready[2];
        if (pipe(ready) != 0) return Fail("no pipe");
        const pid_t child = fork();
        if (child < 0) return Fail("fork failed");
        if (child == 0) {
            close(ready[0]);
            RunChild(ready[1]);  // never returns
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        const bool saving = started && WaitForFirstGeneration();
        if (saving) std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!started) return Fail("the child could not open the store");
        if (!saving) return Fail("the child did not begin a generation within a minute");
        return Check();
    }

    // Time spent in Save() by all children, and the number of saves they finished.
    std::int64_t SaveNanoseconds() const { return _shared ? _shared->saveNanoseconds.load() : 0; }
    std::int64_t Saves() const { return _shared ? _shared->saves.load() : 0; }

private:
    struct Shared {
        std::atomic<int> begun{0};
        std::atomic<int> finished{0};
        std::atomic<std::int64_t> saves{0};
        std::atomic<std::int64_t> saveNanoseconds{0};
    };
    static constexpr int kFloatKeys = 4;
    static constexpr int kStringKeys = 4;

    // The child has written `begun` for the store it opened before it said it was ready.
    bool WaitForFirstGeneration() const {
        const int opened = _shared->begun;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (_shared->begun == opened) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return true;
    }

    static std::string Key(char kind, int i) { return std::string(1, kind) + std::to_string(i); }

    [[noreturn]] void RunChild(int readyFd) {
        Engine::Log::SetConsoleEnabled(false);
        try {
            Engine::KeyValueStore store(_file);
            int g = store.GetInt(Key('i', 0), 0);
            _shared->begun = g;
            _shared->finished = g;
            if (write(readyFd, "r", 1) != 1) _exit(3);
            // Bounded, in case the parent dies without killing us.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < stop) {
                ++g;
                _shared->begun = g;
                if (g % 4 == 0) store.DeleteAll();
                for (int i = 0; i < _intKeys; ++i) store.SetInt(Key('i', i), g);
                for (int i = 0; i < kFloatKeys; ++i)
                    store.SetFloat(Key('f', i), static_cast<float>(g) + 0.5f);
                for (int i = 0; i < kStringKeys; ++i)
                    store.SetString(Key('s', i), "generation " + std::to_string(g));
                const auto start = std::chrono::steady_clock::now();
                if (!store.Save()) _exit(4);
                const auto end = std::chrono::steady_clock::now();
                _shared->saveNanoseconds +=
                    std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
                ++_shared->saves;
                _shared->finished = g;
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }

    static Outcome Fail(std::string problem) {
        Outcome outcome;
        outcome.problem = std::move(problem);
        return outcome;
    }

    static std::string IntegrityVerdict(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return "the file does not open";
        }
        std::string verdict = "no answer";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return verdict;
    }

    // SQLite's verdict on a plain connection and the store's view of the entries. Whichever
    // opens first also rolls back the journal the kill left, so the two take turns at that.
    Outcome Check() {
        const bool storeFirst = (++_checks % 2) == 0;
        if (!storeFirst) {
            const std::string verdict = IntegrityVerdict(_file);
            if (verdict != "ok") return Fail("integrity check: " + verdict);
        }
        Outcome outcome = CheckEntries();
        if (outcome.good && storeFirst) {
            const std::string verdict = IntegrityVerdict(_file);
            if (verdict != "ok") return Fail("integrity check after reopening: " + verdict);
        }
        return outcome;
    }

    Outcome CheckEntries() {
        Engine::LogCapture log;
        Engine::KeyValueStore store(_file);
        if (!log.Texts(Engine::LogLevel::Error).empty())
            return Fail("opening: " + log.Texts(Engine::LogLevel::Error)[0]);

        const int begun = _shared->begun;
        const int finished = _shared->finished;
        Outcome outcome;
        const std::size_t expectedCount = static_cast<std::size_t>(_intKeys + kFloatKeys + kStringKeys);
        if (store.Count() == 0) {
            outcome.generation = 0;
        } else {
            const int g = store.GetInt(Key('i', 0), -1);
            outcome.generation = g;
            if (store.Count() != expectedCount)
                return Fail("generation " + std::to_string(g) + " has " + std::to_string(store.Count()) +
                            " keys");
            for (int i = 0; i < _intKeys; ++i) {
                if (store.GetInt(Key('i', i), -1) != g)
                    return Fail("keys of two generations: " + Key('i', i));
            }
            for (int i = 0; i < kFloatKeys; ++i) {
                if (store.GetFloat(Key('f', i), -1) != static_cast<float>(g) + 0.5f)
                    return Fail("keys of two generations: " + Key('f', i));
            }
            for (int i = 0; i < kStringKeys; ++i) {
                if (store.GetString(Key('s', i)) != "generation " + std::to_string(g))
                    return Fail("keys of two generations: " + Key('s', i));
            }
        }
        if (outcome.generation != finished && outcome.generation != begun) {
            return Fail("holds generation " + std::to_string(outcome.generation) +
                        ", the child had finished " + std::to_string(finished) + " and begun " +
                        std::to_string(begun));
        }
        outcome.good = true;
        outcome.foundBegun = outcome.generation == begun && begun != finished;
        outcome.midGeneration = begun != finished;
        return outcome;
    }

    std::filesystem::path _file;
    int _intKeys;
    Shared* _shared = nullptr;
    int _checks = 0;
};

}  // namespace StorageTest
