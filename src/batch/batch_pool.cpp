#include "batch/batch_pool.hpp"

namespace ketrova {

BatchPool::BatchPool(std::size_t workers) : capacity_(4 * workers) {
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        threads_.emplace_back([this, i] { Serve(i); });
    }
}

BatchPool::~BatchPool() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
    Stop();
}

void BatchPool::Push(Work work) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < capacity_ || escaped_; });
    if (escaped_) {
        return;  // Finish raises it
    }
    queue_.push_back(std::move(work));
    changed_.notify_all();
}

void BatchPool::Finish() {
    Stop();
    if (escaped_) {
        std::rethrow_exception(escaped_);
    }
}

void BatchPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void BatchPool::Serve(std::size_t worker) {
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        try {
            work(worker);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!escaped_) {
                escaped_ = std::current_exception();
            }
            queue_.clear();
            changed_.notify_all();
        }
    }
}

}  // namespace ketrova
