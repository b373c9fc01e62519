/*
 * Turns the words after the program's name into DemoOptions, stopping at the first word it refuses
 * or at a help flag, and builds the usage text around the default port. Each flag's value is the
 * word after it, so a flag that needs a value but comes last is treated as unknown.
 */
#include "tools/demo-service/Arguments.h"

#include <algorithm>
#include <cctype>

namespace demo {
namespace {

bool allDigits(const std::string& text)
{
    // True only for a non-empty text of ASCII digits; the cast to unsigned char keeps isdigit
    // defined for bytes above 127.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

Arguments parseArguments(const std::vector<std::string>& arguments)
{
    Arguments parsed;
    // The loop ends at the first problem or at help, so later words are never read and cannot
    // replace the problem's text.
    for (std::size_t i = 0; i < arguments.size() && parsed.problem.empty() && !parsed.help; ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--port" && hasValue) {
            const std::string& port = arguments[++i];
            // Allowing at most five digits keeps stoi from throwing on overflow. A port that is
            // not digits becomes -1, so the range check below reports it: "99999" parses but fails
            // the 65535 bound, and "0" fails the lower one.
            parsed.options.port = allDigits(port) && port.size() <= 5 ? std::stoi(port) : -1;
            if (parsed.options.port <= 0 || parsed.options.port > 65535)
                parsed.problem = "the port must be between 1 and 65535";
        } else if (argument == "--signed-in") {
            parsed.options.signedIn = true;
        } else if (argument == "--seed" && hasValue) {
            parsed.options.seedFile = arguments[++i];
        } else if (argument == "--sms-code" && hasValue) {
            parsed.options.smsCode = arguments[++i];
            // An empty value is refused too, since allDigits is false for an empty text.
            if (!allDigits(parsed.options.smsCode))
                parsed.problem = "the SMS code must be digits";
        } else if (argument == "--help" || argument == "-h") {
            parsed.help = true;
        } else {
            // Also reached by --port, --seed or --sms-code given as the last word, because they
            // then lack a value.
            parsed.problem = "unknown argument " + argument;
        }
    }
    return parsed;
}

std::string usageText()
{
    return "usage: tillora-demo-service [--port N] [--signed-in] [--seed FILE] [--sms-code DIGITS]\n"
           "  --port N            listen on 127.0.0.1:N (default " +
        std::to_string(kDefaultPort) +
        ", the app's default address)\n"
        "  --signed-in         the app starts signed in as the seed's sample user\n"
        "  --seed FILE         sample data (default: seed.json beside the sources)\n"
        "  --sms-code DIGITS   every SMS code is DIGITS (still printed and logged), for scripted runs\n";
}

} // namespace demo
