/*
 * Shows the application's screen in a GTK window, with web views as live widgets between layers of
 * drawing. The overlay holds, from the bottom, the base drawing, then for each web view a clipping
 * container and a drawing of what lies above it, and last an input box that takes the pointer.
 * refresh() lets the renderer report the web views and rebuilds slots, places and stacking from
 * that; the draw callbacks paint from the same slots. Scheduler turns, input and moving layers
 * lead to a refresh. A press goes either to the touch router or, as a copied event, to a web
 * widget.
 */
#include "platform/app/shell/DesktopShell.h"

#include "platform/app/AppLauncher.h"
#include "platform/app/shell/KeyboardInput.h"
#include "platform/app/shell/ShellLifeCycle.h"
#include "platform/app/shell/WebWidgets.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/gfx/Layer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"

#include <glib-unix.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <map>
#include <set>
#include <vector>

namespace platform {

namespace {

// Rounds outwards so that partly covered pixels are included: minX 10.4 and maxX 30.6 give x 10
// and width 21.
GdkRectangle pixelRect(const Rect& r) {
    const int x = static_cast<int>(std::floor(r.minX()));
    const int y = static_cast<int>(std::floor(r.minY()));
    return {x, y, std::max(0, static_cast<int>(std::ceil(r.maxX())) - x),
            std::max(0, static_cast<int>(std::ceil(r.maxY())) - y)};
}

// Rectangles that do not meet give a size of zero, not a negative one: 0..10 and 20..30 yield x 20
// and width 0.
Rect intersect(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX());
    const double y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// A hidden layer ends the search for its whole subtree. A running spinner counts even when its
// layer lists no animation, but only at the spinner's own layer, not at other layers it may own.
bool layerMoves(const Layer& layer) {
    if (layer.isHidden())
        return false;
    if (!layer.animations().empty())
        return true;
    if (auto owner = layer.owner())
        if (auto* spinner = dynamic_cast<ActivityIndicator*>(owner.get());
            spinner && spinner->layer().get() == &layer && spinner->isAnimating())
            return true;
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
                       [](const auto& s) { return s && layerMoves(*s); });
}

} // namespace

// One placed web view: its widget inside a clipping container, and the drawing above it.
struct WebSlot {
    std::weak_ptr<View> view;
    const View* key = nullptr;
    std::weak_ptr<WebEngine> engine;
    GtkWidget* web = nullptr;  // referenced while placed
    GtkWidget* home = nullptr; // the engine's off-screen toplevel, where the widget goes back
    GtkWidget* clip = nullptr; // a windowed GtkFixed: clips the widget to its ancestors
    GtkWidget* above = nullptr;
    // The renderer's segment number for this web view; the drawing above it paints the segment
    // that follows.
    int segment = 0;
    bool seen = false;
};

struct DesktopShell::Impl {
    ShellOptions options;
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    GtkWidget* base = nullptr;
    GtkWidget* input = nullptr;
    std::vector<std::unique_ptr<WebSlot>> slots; // in drawing order
    // onChildPosition() answers GTK from this map, so a widget needs its entry here before the
    // overlay lays it out.
    std::map<GtkWidget*, GdkRectangle> places;   // overlay children and where they go
    std::vector<GtkWidget*> stacking;            // overlay children in order, the input box last
    std::uint64_t hook = 0;
    // Non-zero while a refresh is queued, which keeps it to one at a time.
    guint idle = 0;
    guint tick = 0;
    guint snapshotSignal = 0;
    std::shared_ptr<Touch> touch;
    GtkWidget* pointerWeb = nullptr; // the widget that takes the current press
    // Set by the latest left press and kept after the release, so keys go where the user last
    // clicked.
    bool keyboardToWeb = false;
    int snapshots = 0;

    // ---- model reading ----
    WebSlot* slotFor(const View* view) const {
        // The address alone does not identify a view, since a new one may be allocated where a
        // dead one was; the weak pointer tells them apart.
        for (const auto& s : slots)
            if (s->key == view && !s->view.expired())
                return s.get();
        return nullptr;
    }

    // During refresh: web views with a widget (found now if new) are drawn by their widget.
    bool claim(const View& view) {
        if (!WebWidgets::isWebView(view))
            return false;
        if (slotFor(&view))
            return true;
        // Widgets that already sit in a slot are ruled out, so two web views cannot end up with
        // the same one.
        std::set<GtkWidget*> taken;
        for (const auto& s : slots)
            taken.insert(s->web);
        GtkWidget* web = WebWidgets::find(view, taken);
        // Without a parent there is no home to give the widget back to. The view then stays
        // unclaimed, and a later refresh can try again.
        if (!web || !gtk_widget_get_parent(web))
            return false;
        auto slot = std::make_unique<WebSlot>();
        // weak_from_this() on a const view would give a pointer to const, hence the cast.
        slot->view = std::static_pointer_cast<View>(const_cast<View&>(view).weak_from_this().lock());
        slot->key = &view;
        slot->engine = WebWidgets::engineOf(view);
        slot->home = gtk_widget_get_parent(web);
        // The reference is taken before the widget leaves its home: removal drops the container's
        // own reference, and without ours that could destroy the widget.
        slot->web = GTK_WIDGET(g_object_ref(web));
        slot->clip = gtk_fixed_new();
        // A GtkFixed has no GdkWindow by default, and it is that window which cuts the web widget
        // off at the container's edges.
        gtk_widget_set_has_window(slot->clip, TRUE);
        // Sinking makes the floating reference ours, so the container outlives its removal from
        // the overlay in restack().
        g_object_ref_sink(slot->clip);
        gtk_container_remove(GTK_CONTAINER(slot->home), web);
        gtk_fixed_put(GTK_FIXED(slot->clip), web, 0, 0);
        slot->above = gtk_drawing_area_new();
        g_object_ref_sink(slot->above);
        g_signal_connect(slot->above, "draw", G_CALLBACK(onDrawAbove), this);
        slots.push_back(std::move(slot));
        return true;
    }

    Renderer::Options drawingOptions(int segment) {
        Renderer::Options o;
        o.segment = segment;
        // Painting only looks slots up. Claiming is left to refresh(), so a draw does not move
        // widgets between containers.
        o.isExternal = [this](const View& v) { return slotFor(&v) != nullptr; };
        return o;
    }

    // Undoes claim(). The web widget must leave the clip before the clip is destroyed, because
    // destroying a container destroys its children too.
    void release(WebSlot& slot, bool engineAlive) {
        if (slot.web) {
            // A dead engine has destroyed its widget already; a live one gets it back.
            if (gtk_widget_get_parent(slot.web) == slot.clip) {
                g_object_ref(slot.web);
                gtk_container_remove(GTK_CONTAINER(slot.clip), slot.web);
                if (engineAlive && slot.home)
                    gtk_container_add(GTK_CONTAINER(slot.home), slot.web);
                g_object_unref(slot.web);
            }
            g_object_unref(slot.web); // the slot's reference
            slot.web = nullptr;
        }
        // The list holds bare pointers, so both go before the widgets die; otherwise restack()
        // would ask a freed widget for its parent.
        std::erase(stacking, slot.clip);
        std::erase(stacking, slot.above);
        if (slot.clip) {
            gtk_widget_destroy(slot.clip);
            g_object_unref(slot.clip);
        }
        if (slot.above) {
            gtk_widget_destroy(slot.above);
            g_object_unref(slot.above);
        }
        slot.clip = slot.above = nullptr;
    }

    // GtkOverlay draws its children in the order they were added, so a new order means taking them
    // all out and adding them again. For web views A and B that is A's clip, A's drawing, B's
    // clip, B's drawing, then the input box. An unchanged list returns early, which spares the
    // widgets being unmapped at each refresh.
    void restack() {
        std::vector<GtkWidget*> wanted;
        for (const auto& s : slots) {
            wanted.push_back(s->clip);
            wanted.push_back(s->above);
        }
        wanted.push_back(input);
        if (wanted == stacking)
            return;
        for (GtkWidget* w : stacking)
            if (gtk_widget_get_parent(w) == overlay)
                gtk_container_remove(GTK_CONTAINER(overlay), w);
        for (GtkWidget* w : wanted)
            gtk_overlay_add_overlay(GTK_OVERLAY(overlay), w);
        stacking = wanted;
    }

    void refresh() {
        if (!window)
            return;
        std::vector<Renderer::External> externals;
        Renderer::Options o;
        o.segment = INT_MAX; // paints nothing: only finds the web views
        o.isExternal = [this](const View& v) { return claim(v); };
        o.externals = &externals;
        const Rect screen = Screen::main().bounds();
        cairo_rectangle_t extents{0, 0, screen.width(), screen.height()};
        // The renderer needs a cairo context even when it paints nothing; a recording surface
        // provides one without a pixel buffer.
        cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* cr = cairo_create(surface);
        Renderer(o).drawScreen(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);

        // Copied before the loop changes the map, to find out at the end whether anything has
        // moved.
        const auto placedBefore = places;
        for (auto& s : slots)
            s->seen = false;
        // Matches move from the old list to this one in drawing order, so what is left over after
        // the loop was not drawn this time.
        std::vector<std::unique_ptr<WebSlot>> ordered;
        for (const auto& e : externals) {
            auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) {
                return s && s->key == e.view.get() && !s->view.expired();
            });
            if (it == slots.end())
                continue;
            WebSlot& s = **it;
            s.seen = true;
            s.segment = e.segment;
            const Rect clip = intersect(e.clip, {0, 0, screen.width(), screen.height()});
            const GdkRectangle place = pixelRect(clip);
            places[s.clip] = place;
            const GdkRectangle frame = pixelRect(e.frame);
            // Positions inside the clip are relative to its corner. A frame starting at y 100
            // whose visible part starts at 120 is put at -20, which cuts off its top 20 pixels.
            gtk_fixed_move(GTK_FIXED(s.clip), s.web, frame.x - place.x, frame.y - place.y);
            // The widget gets its whole frame, not the visible part, so a page is not laid out
            // anew while it scrolls out of sight. A collapsed frame still asks for one pixel.
            gtk_widget_set_size_request(s.web, std::max(1, frame.width), std::max(1, frame.height));
            gtk_widget_set_opacity(s.clip, e.alpha);
            gtk_widget_show_all(s.clip);
            // As large as the screen, so this drawing shares its coordinates with the base.
            places[s.above] = {0, 0, static_cast<int>(screen.width()), static_cast<int>(screen.height())};
            gtk_widget_show(s.above);
            ordered.push_back(std::move(*it));
            slots.erase(it);
        }
        // Web views not drawn now: hidden while their view lives, given back when it is gone.
        for (auto& s : slots) {
            if (!s)
                continue;
            if (s->view.expired()) {
                release(*s, !s->engine.expired());
                continue;
            }
            // The slot is kept, so a web view that comes back on screen needs no new search for
            // its widget.
            gtk_widget_hide(s->clip);
            gtk_widget_hide(s->above);
            ordered.push_back(std::move(s));
        }
        slots = std::move(ordered);
        // Released widgets still have entries here and lose them now. The input box belongs to no
        // slot and has to be spared by name.
        std::erase_if(places, [this](const auto& entry) {
            return entry.first != input && std::none_of(slots.begin(), slots.end(), [&](const auto& s) {
                       return s->clip == entry.first || s->above == entry.first;
                   });
        });
        restack();
        const auto same = [](const auto& a, const auto& b) {
            return a.first == b.first && a.second.x == b.second.x && a.second.y == b.second.y &&
                   a.second.width == b.second.width && a.second.height == b.second.height;
        };
        // GtkOverlay asks for child positions only while it allocates sizes, so a changed place
        // needs a resize to take effect. With equal places a redraw is enough.
        if (!std::equal(places.begin(), places.end(), placedBefore.begin(), placedBefore.end(), same))
            gtk_widget_queue_resize(overlay);
        gtk_widget_queue_draw(overlay);
    }

    void scheduleRefresh() {
        if (idle != 0 || !window)
            return;
        // This priority comes before GTK's own resizing and redrawing, so the places are up to
        // date when GTK lays out and paints.
        idle = g_idle_add_full(G_PRIORITY_HIGH_IDLE, onIdle, this, nullptr);
    }

    bool somethingMoves() const {
        for (const auto& w : Renderer::visibleWindows())
            if (layerMoves(*w->layer()))
                return true;
        return false;
    }

    // ---- input ----
    WebSlot* webSlotAt(Point p) {
        // The view tree decides, not the widgets, so a view lying over a web view gets the touch
        // itself. The hit may also be a view inside the web view, hence the climb through the
        // superviews.
        auto view = TouchRouter::hitTest(p);
        for (auto v = view; v; v = v->superview())
            if (WebSlot* s = slotFor(v.get()); s && gtk_widget_get_visible(s->clip))
                return s;
        return nullptr;
    }

    // Hands the web widget a copy of an event that arrived at the input box, with its window and
    // coordinates changed to match. A widget not yet realized has no window, and the event is
    // dropped.
    void forward(GdkEvent* event, GtkWidget* web) {
        GdkWindow* target = gtk_widget_get_window(web);
        if (!target)
            return;
        int wx = 0;
        int wy = 0;
        double x = 0;
        double y = 0;
        gdk_event_get_coords(event, &x, &y);
        gtk_widget_translate_coordinates(input, web, static_cast<int>(x), static_cast<int>(y), &wx, &wy);
        // A widget without a window of its own lives in its parent's, and event coordinates count
        // from the window, so its offset there is added.
        if (!gtk_widget_get_has_window(web)) {
            GtkAllocation a;
            gtk_widget_get_allocation(web, &a);
            wx += a.x;
            wy += a.y;
        }
        GdkEvent* copy = gdk_event_copy(event);
        // The copy holds a reference to its window that gdk_event_free() will drop, so the old one
        // is released and the new one referenced to keep the counts even.
        if (copy->any.window)
            g_object_unref(copy->any.window);
        copy->any.window = GDK_WINDOW(g_object_ref(target));
        // GTK translates whole pixels only, so the fraction is added back: x 100.75 over a web
        // view at 30 gives 70, then 70.75.
        const double fx = wx + (x - std::floor(x));
        const double fy = wy + (y - std::floor(y));
        // GdkEvent is a union whose coordinates sit in a different struct for each type. Apart
        // from motion and scroll, the callers pass button events.
        if (copy->type == GDK_MOTION_NOTIFY) {
            copy->motion.x = fx;
            copy->motion.y = fy;
        } else if (copy->type == GDK_SCROLL) {
            copy->scroll.x = fx;
            copy->scroll.y = fy;
        } else {
            copy->button.x = fx;
            copy->button.y = fy;
        }
        gtk_main_do_event(copy);
        gdk_event_free(copy);
    }

    // ---- GTK callbacks ----
    static gboolean onDrawBase(GtkWidget*, cairo_t* cr, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        Renderer(self->drawingOptions(0)).drawScreen(cr);
        return TRUE;
    }

    static gboolean onDrawAbove(GtkWidget* widget, cairo_t* cr, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        for (const auto& s : self->slots)
            if (s->above == widget) {
                Renderer(self->drawingOptions(s->segment + 1)).drawScreen(cr);
                break;
            }
        return TRUE;
    }

    // FALSE leaves the child to GtkOverlay's default placement.
    static gboolean onChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        auto found = self->places.find(widget);
        if (found == self->places.end())
            return FALSE;
        *allocation = found->second;
        return TRUE;
    }

    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // On a double click GDK sends its double-press event in addition to the two plain presses,
        // so ignoring it loses none.
        if (event->button != 1 || event->type != GDK_BUTTON_PRESS)
            return TRUE;
        const Point p{event->x, event->y};
        // The press settles who owns the gesture. Motion and release follow that choice without a
        // new hit test, so a drag that leaves the web view still belongs to it.
        if (WebSlot* web = self->webSlotAt(p)) {
            self->pointerWeb = web->web;
            self->keyboardToWeb = true;
            gtk_widget_grab_focus(web->web);
            self->forward(reinterpret_cast<GdkEvent*>(event), web->web);
            return TRUE;
        }
        self->keyboardToWeb = false;
        // Takes the focus away from a web widget that had it, so that typing no longer reaches the
        // page.
        gtk_widget_grab_focus(self->window);
        self->touch = TouchRouter::begin(p);
        self->scheduleRefresh();
        return TRUE;
    }

    static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (self->pointerWeb) {
            self->forward(reinterpret_cast<GdkEvent*>(event), self->pointerWeb);
        } else if (self->touch) {
            TouchRouter::move(self->touch, {event->x, event->y});
            self->scheduleRefresh();
        }
        return TRUE;
    }

    static gboolean onRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (event->button != 1)
            return TRUE;
        if (GtkWidget* web = self->pointerWeb) {
            // Cleared before the event is passed on, so code that runs in response finds no press
            // in progress.
            self->pointerWeb = nullptr;
            self->forward(reinterpret_cast<GdkEvent*>(event), web);
        } else if (auto touch = std::move(self->touch)) {
            self->touch = nullptr;
            TouchRouter::end(touch, {event->x, event->y});
            self->scheduleRefresh();
        }
        return TRUE;
    }

    // A wheel over a web view is the page's; elsewhere it scrolls the scroll view under the pointer.
    static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const Point p{event->x, event->y};
        if (WebSlot* web = self->webSlotAt(p)) {
            self->forward(reinterpret_cast<GdkEvent*>(event), web->web);
            return TRUE;
        }
        // Notches and smooth scrolling both become a distance in wheel steps: one notch down is a
        // full step, a smooth delta_y of 0.5 half a step.
        Point delta;
        switch (event->direction) {
        case GDK_SCROLL_UP:
            delta.y = -kWheelStep;
            break;
        case GDK_SCROLL_DOWN:
            delta.y = kWheelStep;
            break;
        case GDK_SCROLL_LEFT:
            delta.x = -kWheelStep;
            break;
        case GDK_SCROLL_RIGHT:
            delta.x = kWheelStep;
            break;
        case GDK_SCROLL_SMOOTH:
            delta = {event->delta_x * kWheelStep, event->delta_y * kWheelStep};
            break;
        }
        if (TouchRouter::wheel(p, delta))
            self->scheduleRefresh();
        return TRUE;
    }

    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Tested before the web check, so F12 works while a page has the keyboard. Without a
        // snapshot folder it is an ordinary key.
        if (event->keyval == GDK_KEY_F12 && !self->options.snapshotFolder.empty()) {
            self->writeSnapshot();
            return TRUE;
        }
        if (self->keyboardToWeb)
            return FALSE; // the focused web widget takes it
        // Searched from the last window backwards. The first responder found is the only one
        // asked, even when it does not use the key.
        const auto windows = Renderer::visibleWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (auto responder = (*it)->firstResponder()) {
                const bool used = KeyboardInput::press(*responder, *event);
                self->scheduleRefresh();
                return used ? TRUE : FALSE;
            }
        return FALSE;
    }

    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer) {
        std::raise(SIGTERM); // the application's own way out
        // TRUE keeps GTK from destroying the window, which the shell still points to.
        return TRUE;
    }

    // GLib calls this from the main loop, not from inside the signal handler, so it may render and
    // write files. Staying installed lets the next signal work too.
    static gboolean onSnapshotSignal(gpointer data) {
        static_cast<Impl*>(data)->writeSnapshot();
        return G_SOURCE_CONTINUE;
    }

    static gboolean onIdle(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Cleared first, so a request made during the refresh can queue another, and so the
        // destructor does not remove a source that has already ended.
        self->idle = 0;
        self->refresh();
        return G_SOURCE_REMOVE;
    }

    // Runs with the frame clock. While nothing moves, a frame costs only the walk through the
    // layers.
    static gboolean onTick(GtkWidget*, GdkFrameClock*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (self->somethingMoves())
            self->refresh(); // web widgets follow moving ancestors too
        return G_SOURCE_CONTINUE;
    }

    bool writeSnapshot() {
        if (options.snapshotFolder.empty())
            return false;
        // Counted up before use, so the first file is screen-1.png; a failed write uses up its
        // number as well.
        const std::string path = options.snapshotFolder + "/screen-" + std::to_string(++snapshots) + ".png";
        const bool ok = Snapshot::writeScreen(path, Screen::main().scale());
        if (ok)
            log::write("shell: wrote " + path);
        return ok;
    }
};

// Touches no GTK: the window is made in start(), which can report failure.
DesktopShell::DesktopShell(ShellOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

// What could still call into Impl goes first: the hook, the queued refresh, the signal source and
// the tick. Next the web widgets go home, and the window is destroyed only after the handlers are
// disconnected.
DesktopShell::~DesktopShell() {
    Impl& d = *impl_;
    if (d.hook != 0)
        Scheduler::main().removeEndOfTurnHook(d.hook);
    if (d.idle != 0)
        g_source_remove(d.idle);
    if (d.snapshotSignal != 0)
        g_source_remove(d.snapshotSignal);
    if (!d.window)
        return;
    if (d.tick != 0)
        gtk_widget_remove_tick_callback(d.window, d.tick);
    // Must come before the window is destroyed, or widgets of engines that live on would be
    // destroyed with it.
    for (auto& s : d.slots)
        d.release(*s, !s->engine.expired());
    d.slots.clear();
    ShellLifeCycle::detach(d.window);
    g_signal_handlers_disconnect_by_data(d.window, &d);
    g_signal_handlers_disconnect_by_data(d.overlay, &d);
    g_signal_handlers_disconnect_by_data(d.base, &d);
    g_signal_handlers_disconnect_by_data(d.input, &d);
    gtk_widget_destroy(d.window);
    g_object_unref(d.input);
}

bool DesktopShell::start() {
    Impl& d = *impl_;
    if (d.window)
        return true;
    if (!gtk_init_check(nullptr, nullptr)) {
        log::write("shell: GTK cannot start (no display?)");
        return false;
    }
    // Size and orientation are set before the bounds are read, because the window, the base and
    // the input box all take their size from them.
    Screen::main().setPortraitSize(d.options.portraitSize);
    if (d.options.landscape)
        Screen::main().turnInterface(Orientation::LandscapeRight);
    const Rect screen = Screen::main().bounds();

    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(d.window), "Game Host");
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    gtk_widget_set_size_request(d.window, static_cast<int>(screen.width()),
                                static_cast<int>(screen.height()));
    gtk_widget_set_can_focus(d.window, TRUE);
    d.overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(d.window), d.overlay);
    d.base = gtk_drawing_area_new();
    gtk_widget_set_size_request(d.base, static_cast<int>(screen.width()), static_cast<int>(screen.height()));
    gtk_container_add(GTK_CONTAINER(d.overlay), d.base);
    d.input = gtk_event_box_new();
    // restack() takes the box out of the overlay and adds it again; without a reference of our own
    // the first removal would destroy it.
    g_object_ref_sink(d.input);
    // An invisible window above its children lets the box catch pointer events without covering
    // the picture.
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(d.input), FALSE);
    gtk_event_box_set_above_child(GTK_EVENT_BOX(d.input), TRUE);
    gtk_widget_add_events(d.input, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    gtk_widget_add_events(d.input, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    d.places[d.input] = {0, 0, static_cast<int>(screen.width()), static_cast<int>(screen.height())};

    g_signal_connect(d.base, "draw", G_CALLBACK(Impl::onDrawBase), &d);
    g_signal_connect(d.overlay, "get-child-position", G_CALLBACK(Impl::onChildPosition), &d);
    g_signal_connect(d.input, "button-press-event", G_CALLBACK(Impl::onPress), &d);
    g_signal_connect(d.input, "button-release-event", G_CALLBACK(Impl::onRelease), &d);
    g_signal_connect(d.input, "motion-notify-event", G_CALLBACK(Impl::onMotion), &d);
    g_signal_connect(d.input, "scroll-event", G_CALLBACK(Impl::onScroll), &d);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(Impl::onKey), &d);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(Impl::onDelete), &d);
    ShellLifeCycle::attach(d.window);
    // With no web views yet, this adds just the input box.
    d.restack();
    gtk_widget_show_all(d.window);
    d.tick = gtk_widget_add_tick_callback(d.window, Impl::onTick, &d, nullptr);
    // Model changes made during a turn show up through this one request at its end, without each
    // of them asking for a refresh.
    d.hook = Scheduler::main().addEndOfTurnHook([&d] { d.scheduleRefresh(); });
    if (!d.options.snapshotFolder.empty())
        d.snapshotSignal = g_unix_signal_add(SIGUSR1, Impl::onSnapshotSignal, &d);
    d.refresh();
    return true;
}

void DesktopShell::refresh() {
    impl_->refresh();
}

bool DesktopShell::writeSnapshot() {
    return impl_->writeSnapshot();
}

GtkWidget* DesktopShell::window() const {
    return impl_->window;
}

// Includes hidden web views, and those whose view has died until the next refresh drops them.
std::size_t DesktopShell::placedWebViews() const {
    return impl_->slots.size();
}

int DesktopShell::main(int argc, char** argv, const std::string& delegateClassName) {
    std::vector<std::string> arguments(argv, argv + argc);
    std::string error;
    const auto options = ShellOptions::parse(arguments, &error);
    if (!options) {
        log::write("shell: " + error);
        return 2;
    }
    // These pointers lead into the strings of `arguments`, which must stay unchanged until
    // AppLauncher::main() returns.
    std::vector<char*> rest;
    rest.reserve(arguments.size() + 1);
    for (auto& a : arguments)
        rest.push_back(a.data());
    rest.push_back(nullptr);
    // Opens once the main loop runs; lives until the program ends.
    static std::unique_ptr<DesktopShell> shell;
    // The options are copied because the task runs later. If the shell cannot start it is dropped,
    // and the application runs on without a window.
    Scheduler::main().post([o = *options] {
        shell = std::make_unique<DesktopShell>(o);
        if (!shell->start())
            shell.reset();
    });
    // The closing null is not counted, as is usual for argc.
    const int status = AppLauncher::main(static_cast<int>(rest.size()) - 1, rest.data(), delegateClassName);
    // Closes the window here instead of leaving it to static destruction at exit, when things it
    // uses may already be gone.
    shell.reset();
    return status;
}

} // namespace platform
