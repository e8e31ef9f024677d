/*
 * Turns property changes made inside a closure into layer animations with one shared completion.
 * While the closure runs, its block sits on a process-wide stack, and View's setters call record,
 * which adds an animation to the layer and to the innermost block. Afterwards each live record is
 * tied to a group that counts the ones still running. A timer set for delay plus duration ends
 * what is left, and the completion runs once, with true only if no record stopped early.
 */
#include "platform/ui/ViewAnimation.h"

#include "platform/foundation/ProcessSingleton.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/View.h"

#include <optional>

namespace platform {

namespace {

struct Group {
    ViewAnimation::Completion completion;
    int open = 0;
    bool unfinished = false;
    bool done = false;

    // Can be reached from the last record and again from the timer, so done is set before the
    // call. Moving the completion out also frees whatever it captured once it has run.
    void finish() {
        if (done)
            return;
        done = true;
        if (auto c = std::move(completion))
            c(!unfinished);
    }
};

struct Block {
    std::shared_ptr<Group> group;
    double duration;
    double delay;
    unsigned options;
    std::optional<double> damping;
    double velocity;
    // Layers are held weakly, so a pending animation does not keep a removed layer alive; the
    // records themselves are held until the timer fires.
    std::vector<std::pair<std::weak_ptr<Layer>, std::shared_ptr<LayerAnimation>>> records;
};

struct Tracked {
    std::weak_ptr<View> view;
    std::weak_ptr<LayerAnimation> record;
    unsigned options;
};

struct State {
    // Points at blocks on the stack of run, valid only while their changes closure is running.
    std::vector<Block*> recording;
    std::vector<Tracked> tracked;
};

State& state() {
    static ProcessSingleton<State> s;
    return *s.get([] { return std::make_shared<State>(); });
}

TimingFunction timingFor(unsigned options) {
    // Only bits 16 and 17 choose the curve; other option bits have no effect here.
    switch (options & (3u << 16)) {
    case AnimationOptionCurveEaseIn:
        return TimingFunction::EaseIn;
    case AnimationOptionCurveEaseOut:
        return TimingFunction::EaseOut;
    case AnimationOptionCurveLinear:
        return TimingFunction::Linear;
    default:
        return TimingFunction::EaseInEaseOut;
    }
}

void run(double duration, double delay, unsigned options, std::optional<double> damping, double velocity,
         const ViewAnimation::Changes& changes, ViewAnimation::Completion completion) {
    Block block{std::make_shared<Group>(), duration, delay, options, damping, velocity, {}};
    block.group->completion = std::move(completion);
    // Nested calls stack up, so a change goes to the innermost block and takes its duration and
    // curve.
    state().recording.push_back(&block);
    if (changes)
        changes();
    state().recording.pop_back();

    auto group = block.group;
    auto records = std::move(block.records);
    for (auto& [layer, record] : records) {
        if (!record->onStop)
            continue; // already stopped inside the block
        ++group->open;
        // Replaces the handler set in record, which only noted failure. With two records open is
        // 2; if one stops early it falls to 1 with unfinished set, and when the other ends the
        // completion gets false.
        record->onStop = [group](bool finished) {
            if (!finished)
                group->unfinished = true;
            if (--group->open == 0)
                group->finish();
        };
    }
    // If the records all stopped inside the closure, nothing is left to wait for and the
    // completion gets false now. A block that recorded nothing waits for the timer and gets true.
    if (group->open == 0 && group->unfinished)
        group->finish();
    Scheduler::main().postAfter(delay + duration, [group, records] {
        for (const auto& [weakLayer, record] : records)
            if (auto layer = weakLayer.lock())
                layer->finishAnimation(record);
        // Records whose layer is gone have stopped already; a block without records ends here.
        if (group->open <= 0)
            group->finish();
    });
}

} // namespace

void ViewAnimation::animate(double duration, const Changes& changes, Completion completion) {
    run(duration, 0, 0, std::nullopt, 0, changes, std::move(completion));
}

void ViewAnimation::animate(double duration, double delay, unsigned options, const Changes& changes,
                            Completion completion) {
    run(duration, delay, options, std::nullopt, 0, changes, std::move(completion));
}

void ViewAnimation::animateWithSpring(double duration, double delay, double damping, double velocity,
                                      unsigned options, const Changes& changes, Completion completion) {
    run(duration, delay, options, damping, velocity, changes, std::move(completion));
}

bool ViewAnimation::isRecording() {
    return !state().recording.empty();
}

void ViewAnimation::record(View& view, const char* keyPath, const AnimationValue& from,
                           const AnimationValue& to) {
    State& s = state();
    if (s.recording.empty())
        return;
    Block& block = *s.recording.back();
    auto record = std::make_shared<LayerAnimation>();
    record->keyPath = keyPath;
    record->from = from;
    record->to = to;
    record->duration = block.duration;
    record->delay = block.delay;
    record->timing = timingFor(block.options);
    record->springDamping = block.damping;
    record->springVelocity = block.velocity;
    // Replaced when the block ends; stopping before that counts as unfinished.
    auto group = block.group;
    record->onStop = [group](bool finished) {
        if (!finished)
            group->unfinished = true;
    };
    view.layer()->addAnimation(record);
    block.records.emplace_back(view.layer(), record);
    // Drops entries that are gone or stopped (an empty onStop marks a stopped record), so the list
    // does not grow with each animation.
    std::erase_if(s.tracked, [](const Tracked& t) {
        auto r = t.record.lock();
        return !r || !r->onStop;
    });
    // A view not owned by a shared pointer gives an empty reference here and is left out by
    // inFlight.
    s.tracked.push_back(
        {std::static_pointer_cast<View>(view.weak_from_this().lock()), record, block.options});
}

std::vector<ViewAnimation::InFlight> ViewAnimation::inFlight() {
    std::vector<InFlight> out;
    for (const Tracked& t : state().tracked) {
        auto record = t.record.lock();
        auto view = t.view.lock();
        // Stopped records can stay in the list until the next call to record, so they are filtered
        // here too. Those still waiting out their delay are included.
        if (record && view && record->onStop)
            out.push_back({view, record, t.options});
    }
    return out;
}

} // namespace platform
