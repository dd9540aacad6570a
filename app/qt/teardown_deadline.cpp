#include "app/qt/teardown_deadline.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>

#include <unistd.h>

namespace app {

TTeardownDeadline::TTeardownDeadline(int status, std::chrono::milliseconds limit)
    : watch_([status, limit](const std::stop_token& teardownOver) {
        std::mutex mutex;
        std::condition_variable_any wakeUp; // by the stop request only
        std::unique_lock lock(mutex);
        wakeUp.wait_for(lock, teardownOver, limit, [] { return false; });
        if (!teardownOver.stop_requested()) {
            // Not exit(): it would run static destructors under the stuck thread.
            ::_exit(status);
        }
    }) {}

} // namespace app
