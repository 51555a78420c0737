#include "services/ads/AdWorker.h"

#include <stdexcept>

namespace Services::Ads {

AdWorker::AdWorker() : _thread([this] { Run(); }) {}

AdWorker::~AdWorker() { Stop(); }

bool AdWorker::IsWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }

void AdWorker::Post(std::chrono::milliseconds delay, std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.push(Job{std::chrono::steady_clock::now() + delay, _sequence++, std::move(work)});
    }
    _wake.notify_one();
}

void AdWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _idle.notify_all();
    if (!_thread.joinable()) return;
    // The SDK stops its worker from the main thread before it lets go of it, so a job never
    // ends up stopping its own thread.
    if (IsWorkerThread()) throw std::logic_error("AdWorker: stopped from its own thread");
    _thread.join();
    // The jobs that never ran may hold the ads that hold this worker: let go of them.
    decltype(_jobs) dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_jobs);
    }
}

bool AdWorker::WaitUntilIdle(std::chrono::milliseconds limit) {
    if (IsWorkerThread()) throw std::logic_error("AdWorker: waited on from its own thread");
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, limit, [this] { return _stopping || (_jobs.empty() && !_running); });
}

void AdWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty()) {
            _wake.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < _jobs.top().Due) {
            _wake.wait_until(lock, _jobs.top().Due);
            continue;
        }
        std::function<void()> work = std::move(const_cast<Job&>(_jobs.top()).Work);
        _jobs.pop();
        _running = true;
        lock.unlock();
        work();
        work = nullptr;  // what the job held goes before it counts as done
        lock.lock();
        _running = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

}  // namespace Services::Ads
