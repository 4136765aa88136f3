#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ketrova {

// A batch's workers: a few threads taking work from a short queue, so that
// the walk over the folders never gets far ahead of them (memory stays
// flat however many files there are). Each piece of work is told the
// number of the worker running it (0 to workers - 1).
class BatchPool {
  public:
    using Work = std::function<void(std::size_t worker)>;

    explicit BatchPool(std::size_t workers);
    ~BatchPool();  // waits for the work taken, drops the rest
    BatchPool(const BatchPool&) = delete;
    BatchPool& operator=(const BatchPool&) = delete;

    // Waits while the queue is full.
    void Push(Work work);
    // Waits until every piece pushed has run, ends the workers, and raises
    // again what a piece of work let escape.
    void Finish();

  private:
    void Serve(std::size_t worker);
    void Stop();

    std::mutex mutex_;
    std::condition_variable workAdded_;  // the workers wait on it
    std::condition_variable roomMade_;   // the walk waits on it
    std::size_t idle_ = 0;               // workers waiting for work
    std::deque<Work> queue_;
    std::size_t capacity_;
    bool stopping_ = false;
    std::exception_ptr escaped_;
    std::vector<std::thread> threads_;
};

}  // namespace ketrova
