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
    roomMade_.wait(lock, [this] { return queue_.size() < capacity_ || escaped_; });
    if (escaped_) {
        return;  // Finish raises it
    }
    queue_.push_back(std::move(work));
    // One worker is enough for one piece; a wake-up costs a system call,
    // so none is made when no worker waits.
    if (idle_ > 0) {
        lock.unlock();
        workAdded_.notify_one();
    }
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
    workAdded_.notify_all();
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
            ++idle_;
            workAdded_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            --idle_;
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
            // The walk waits only on a full queue: it is woken once half
            // of it is free, not for every piece taken.
            if (queue_.size() + 1 == capacity_ / 2 || capacity_ < 2) {
                lock.unlock();
                roomMade_.notify_one();
            }
        }
        try {
            work(worker);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!escaped_) {
                escaped_ = std::current_exception();
            }
            queue_.clear();
            roomMade_.notify_all();
        }
    }
}

}  // namespace ketrova
