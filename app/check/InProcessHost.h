#pragma once
// The game host launched in this process as the product launches it, without its own main loop:
// the main bundle served to the web engine, the WebKit engine, the scheduler on GLib's main loop,
// then the application with "AppDelegate" (GameHostMain::prepare must have run). The caller then
// runs the loop by waiting (SampleGamePlayer). No instance socket: this process is not the one a
// desktop hands URLs to.

namespace InProcessHost {

// False (logged) when the application cannot launch.
bool launch();
// The terminate event, as at the end of a run.
void end();

} // namespace InProcessHost
