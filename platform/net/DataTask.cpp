/*
 * Runs one transfer from resume() to a single completion call. resume() gives the backend handlers
 * that gather the response and body into result_, and deliver moves each event onto the session's
 * queue, so result_ and delivered_ need no lock. Normal ends, failures and cancel() all meet in
 * complete(), where the first to arrive wins.
 */
#include "platform/net/DataTask.h"

#include "platform/foundation/Scheduler.h"

namespace platform::net {

DataTask::DataTask(Token, Request request, const std::shared_ptr<SerialQueue>& queue,
                   std::shared_ptr<Backend> backend, Completion completion)
    : request_(std::move(request)), queue_(queue), backend_(backend),
      backendUntilResumed_(std::move(backend)), completion_(std::move(completion)) {}

void DataTask::resume() {
    State expected = State::Suspended;
    // The atomic swap lets one caller through, even when two threads resume at once.
    if (!state_.compare_exchange_strong(expected, State::Running))
        return;
    // The strong reference keeps the backend alive while the task is suspended. It is given up
    // here because the handlers hold the task, and a lasting reference back would form a cycle.
    auto backend = std::move(backendUntilResumed_);
    if (!backend)
        return;
    auto self = std::static_pointer_cast<DataTask>(shared_from_this());
    // Events hop onto the session's queue. Only the session owns the queue, so a block that
    // drops the last task never destroys the queue from its own thread.
    std::weak_ptr<SerialQueue> queue = queue_;
    TransferHandlers handlers;
    handlers.deliver = [queue](std::function<void()> event) {
        if (auto q = queue.lock())
            q->post(std::move(event));
    };
    handlers.response = [self](const Response& r) { self->result_.response = r; };
    handlers.data = [self](const Bytes& piece) {
        self->result_.data.insert(self->result_.data.end(), piece.begin(), piece.end());
    };
    handlers.finished = [self] { self->complete(std::nullopt); };
    handlers.failed = [self](const Error& e) { self->complete(e); };
    transfer_ = backend->start(request_, std::move(handlers));
}

void DataTask::cancel() {
    if (state_.load() == State::Completed)
        return;
    if (state_.load() == State::Running) {
        if (auto backend = backend_.lock())
            backend->cancel(transfer_);
    }
    // The cancellation is posted rather than completed here, since complete() may run only on the
    // queue. An end event queued earlier still wins.
    auto queue = queue_.lock();
    if (!queue)
        return;
    auto self = std::static_pointer_cast<DataTask>(shared_from_this());
    queue->post(
        [self] { self->complete(transferError(urlLoading::cancelled, "cancelled", self->request_.url())); });
}

void DataTask::complete(std::optional<Error> error) {
    if (delivered_)
        return;
    delivered_ = true;
    state_ = State::Completed;
    result_.error = std::move(error);
    // Moving the callback out releases whatever it captured once this call returns.
    auto completion = std::move(completion_);
    if (completion)
        completion(result_);
}

} // namespace platform::net
