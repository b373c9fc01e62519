#pragma once
// Views, controllers, observables and notification delivery belong to the main thread.
// KIT_ASSERT_MAIN() checks it in builds that define KIT_CHECK_MAIN_THREAD (the sanitizer build that
// runs the tests) and costs nothing elsewhere.
namespace kit {

bool isMainThread();
// Reports the function that was entered off the main thread, then aborts.
[[noreturn]] void offMainThread(const char* function);

} // namespace kit

#ifdef KIT_CHECK_MAIN_THREAD
#define KIT_ASSERT_MAIN() \
    do { \
        if (!::kit::isMainThread()) \
            ::kit::offMainThread(__func__); \
    } while (false)
#else
#define KIT_ASSERT_MAIN() \
    do { \
    } while (false)
#endif
