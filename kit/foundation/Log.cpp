#include "kit/foundation/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/syslog_sink.h>
#include <spdlog/spdlog.h>

#include <syslog.h>

namespace kit::log {
namespace {

constexpr const char* consolePattern = "%Y-%m-%d %H:%M:%S.%e tillora[%t] %^%l%$: %v";

// Loggers are made on first use; function statics make that thread-safe. They are not
// registered with spdlog so that nothing else can replace or drop them.
struct Loggers {
    std::shared_ptr<spdlog::logger> both;
    std::shared_ptr<spdlog::logger> consoleOnly;

    Loggers()
    {
        auto stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        stderrSink->set_pattern(consolePattern);
        auto syslogSink = std::make_shared<spdlog::sinks::syslog_sink_mt>("tillora", LOG_PID, LOG_USER, false);
        both = std::make_shared<spdlog::logger>("tillora", spdlog::sinks_init_list{syslogSink, stderrSink});
        consoleOnly = std::make_shared<spdlog::logger>("tillora-console", stderrSink);
        for (auto* logger : {both.get(), consoleOnly.get()}) {
            logger->set_level(spdlog::level::info);
            logger->flush_on(spdlog::level::info);
        }
    }
};

// Never destroyed: background queues may still log while the process exits.
Loggers& loggers()
{
    static Loggers* instance = new Loggers;
    return *instance;
}

} // namespace

void info(std::string_view message)
{
    loggers().both->info(message);
}

void warn(std::string_view message)
{
    loggers().both->warn(message);
}

void error(std::string_view message)
{
    loggers().both->error(message);
}

void console(std::string_view message)
{
    loggers().consoleOnly->info(message);
}

} // namespace kit::log
