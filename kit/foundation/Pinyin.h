#pragma once
// Chinese to pinyin, as the phone's Mandarin-to-Latin transform with its tones stripped: every Han
// character becomes its first reading in lower case, ü written as v, with nothing between the
// syllables; every other character stays as it is. From ICU's Han-Latin; safe from any thread.
#include <string>
#include <string_view>

namespace kit {

std::string pinyinOf(std::string_view text);

} // namespace kit
