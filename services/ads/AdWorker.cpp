#include "services/ads/AdWorker.h"

namespace Services::Ads {

AdWorker::AdWorker() : _thread([this] { Run(); }) {}

AdWorker::~AdWorker() { Stop(); }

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
        if (_stopping && !_thread.joinable()) return;
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable() && !IsWorkerThread()) _thread.join();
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
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace Services::Ads
