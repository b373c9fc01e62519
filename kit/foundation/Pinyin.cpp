#include "kit/foundation/Pinyin.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>

namespace kit {
namespace {

// One syllable per character: the transform is not thread-safe, so it and the syllables it has
// given so far sit behind one lock.
class Syllables {
public:
    Syllables()
    {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where;
        latin_.reset(icu::Transliterator::createFromRules("TilloraPinyin",
            u":: Han-Latin; :: NFD; u \\u0308 > v; U \\u0308 > V; :: [:Nonspacing Mark:] Remove; :: Lower; :: NFC;",
            UTRANS_FORWARD, where, status));
        if (U_FAILURE(status))
            latin_.reset();
    }

    std::string of(UChar32 character)
    {
        std::lock_guard lock(mutex_);
        auto found = known_.find(character);
        if (found != known_.end())
            return found->second;
        icu::UnicodeString syllable(character);
        if (latin_)
            latin_->transliterate(syllable);
        std::string text;
        syllable.toUTF8String(text);
        return known_.emplace(character, text).first->second;
    }

private:
    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> latin_;
    std::map<UChar32, std::string> known_;
};

Syllables& syllables()
{
    // Never destroyed: a queue may be spelling names with it while the process exits.
    static Syllables& shared = *new Syllables;
    return shared;
}

} // namespace

std::string pinyinOf(std::string_view text)
{
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        UChar32 character = unicode.char32At(i);
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(character, &status) == USCRIPT_HAN)
            out += syllables().of(character);
        else
            icu::UnicodeString(character).toUTF8String(out);
    }
    return out;
}

} // namespace kit
