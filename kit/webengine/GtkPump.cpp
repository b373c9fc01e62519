#include "kit/webengine/GtkPump.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kit::gtk {
namespace {

// GTK's sources are dispatched on the main loop; the watcher thread sleeps in poll on the
// descriptors and time-out GTK asked for, then hands the next round back to the main loop.
class Pump {
public:
    explicit Pump(web::PostToMain post) : context_(g_main_context_default()), post_(std::move(post))
    {
        g_main_context_acquire(context_);
        std::thread([this] { watch(); }).detach();
        dispatch();
    }

private:
    // Main thread: runs what is ready, then asks GTK what to wait for next.
    void dispatch()
    {
        for (int round = 0; round < 100 && g_main_context_iteration(context_, FALSE); ++round) {}
        gint priority = 0;
        g_main_context_prepare(context_, &priority);
        gint timeout = -1;
        std::vector<GPollFD> fds(8);
        for (;;) {
            const gint needed = g_main_context_query(context_, priority, &timeout, fds.data(), int(fds.size()));
            if (needed <= int(fds.size())) {
                fds.resize(needed);
                break;
            }
            fds.resize(needed);
        }
        // A source that is always ready must not spin the loop; one that never wakes is looked at
        // again now and then.
        if (timeout == 0)
            timeout = 1;
        if (timeout < 0 || timeout > 200)
            timeout = 200;
        {
            std::lock_guard lock(mutex_);
            fds_ = std::move(fds);
            timeout_ = timeout;
            waiting_ = true;
        }
        wake_.notify_one();
    }

    // Watcher thread: polls only; GTK is never called here.
    void watch()
    {
        for (;;) {
            std::vector<GPollFD> fds;
            gint timeout = 0;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return waiting_; });
                waiting_ = false;
                fds = fds_;
                timeout = timeout_;
            }
            g_poll(fds.data(), fds.size(), timeout);
            post_([this] { dispatch(); });
        }
    }

    GMainContext* context_;
    web::PostToMain post_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<GPollFD> fds_;
    gint timeout_ = 0;
    bool waiting_ = false;
};

} // namespace

bool start(const web::PostToMain& post)
{
    if (!gtk_init_check(nullptr, nullptr))
        return false;
    // Lives for the process, as GTK does once started.
    new Pump(post);
    return true;
}

} // namespace kit::gtk
