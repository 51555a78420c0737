// The ad worker of the browser build, where a thread cannot be started: each posted job arms a
// page timer, and a timer that fires runs every job that has fallen due, in due order, on the
// page's one thread between frames. A timer that outlives its worker finds it gone and does
// nothing.

#include "services/ads/AdWorker.h"

#include <emscripten/eventloop.h>

#include <set>
#include <stdexcept>

namespace Services::Ads {
namespace {

std::set<const AdWorker*>& LiveWorkers() {
    static std::set<const AdWorker*> workers;
    return workers;
}

}  // namespace

AdWorker::AdWorker() { LiveWorkers().insert(this); }

AdWorker::~AdWorker() {
    Stop();
    LiveWorkers().erase(this);
}

bool AdWorker::IsWorkerThread() const { return _inJob; }

bool AdWorker::WaitUntilIdle(std::chrono::milliseconds) {
    if (_inJob) throw std::logic_error("AdWorker: waited on from its own thread");
    return _stopping || _jobs.empty();
}

void AdWorker::Post(std::chrono::milliseconds delay, std::function<void()> work) {
    if (_stopping) return;
    _jobs.push(Job{std::chrono::steady_clock::now() + delay, _sequence++, std::move(work)});
    emscripten_set_timeout(&AdWorker::OnTimer, static_cast<double>(delay.count()), this);
}

void AdWorker::Stop() {
    if (_inJob) throw std::logic_error("AdWorker: stopped from its own thread");
    _stopping = true;
    // The jobs that never ran may hold the ads that hold this worker: let go of them.
    decltype(_jobs) dropped;
    dropped.swap(_jobs);
}

void AdWorker::OnTimer(void* worker) {
    auto* self = static_cast<AdWorker*>(worker);
    if (LiveWorkers().count(self) == 0) return;
    self->RunDue();
}

void AdWorker::RunDue() {
    while (!_stopping && !_jobs.empty() && _jobs.top().Due <= std::chrono::steady_clock::now()) {
        std::function<void()> work = std::move(const_cast<Job&>(_jobs.top()).Work);
        _jobs.pop();
        _inJob = true;
        try {
            work();
        } catch (...) {
            _inJob = false;
            throw;
        }
        _inJob = false;
    }
}

}  // namespace Services::Ads
