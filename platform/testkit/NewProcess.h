#pragma once
// Starts "a new process" inside a test: every singleton and cache registered with ProcessScope is
// dropped (the main scheduler comes back empty, virtual, at time 0); files on disk stay.

namespace platform::testkit {

void startNewProcess();

} // namespace platform::testkit
