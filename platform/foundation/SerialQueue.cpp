#include "platform/foundation/Scheduler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The serial queue whose thread this is; null on every other thread.
thread_local const std::string* currentSerialQueueName = nullptr;

} // namespace

// The worker shares the core, so a queue destroyed from one of its own blocks can let its thread
// finish on its own.
struct SerialQueueCore {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> blocks;
    bool stopping = false;

    void work() {
        currentSerialQueueName = &name;
        for (;;) {
            std::function<void()> block;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !blocks.empty(); });
                if (blocks.empty())
                    break;
                block = std::move(blocks.front());
                blocks.pop_front();
            }
            if (block)
                block();
        }
        currentSerialQueueName = nullptr;
    }
};

struct SerialQueue::Impl {
    std::shared_ptr<SerialQueueCore> core;
    std::thread thread;
};

SerialQueue::SerialQueue(std::string name) : impl_(std::make_unique<Impl>()) {
    impl_->core = std::make_shared<SerialQueueCore>();
    impl_->core->name = std::move(name);
    impl_->thread = std::thread([core = impl_->core] { core->work(); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(impl_->core->mutex);
        impl_->core->stopping = true;
    }
    impl_->core->wake.notify_all();
    // Blocks posted before now still run; from the queue's own thread we cannot wait for them.
    if (impl_->thread.get_id() == std::this_thread::get_id())
        impl_->thread.detach();
    else
        impl_->thread.join();
}

void SerialQueue::post(std::function<void()> block) {
    {
        std::lock_guard lock(impl_->core->mutex);
        impl_->core->blocks.push_back(std::move(block));
    }
    impl_->core->wake.notify_one();
}

bool SerialQueue::isCurrent() const {
    return impl_->thread.get_id() == std::this_thread::get_id();
}

void SerialQueue::drain() {
    if (isCurrent())
        return; // the blocks before this one have run; the rest would wait for us
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    post([&] {
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

const std::string& SerialQueue::name() const {
    return impl_->core->name;
}

std::string currentQueueName() {
    if (currentSerialQueueName)
        return *currentSerialQueueName;
    if (Scheduler::main().isMainThread())
        return "main";
    return {};
}

} // namespace platform
