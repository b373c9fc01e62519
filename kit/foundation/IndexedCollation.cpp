#include "kit/foundation/IndexedCollation.h"

#include <unicode/alphaindex.h>
#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace kit {
namespace {

// Never destroyed, as the collation: queues may still be sorting with them as the process exits.
const icu::Locale& chinese()
{
    static const icu::Locale& locale = *new icu::Locale("zh_CN");
    return locale;
}

icu::UnicodeString unicodeOf(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

struct IndexedCollation::Icu {
    std::unique_ptr<icu::AlphabeticIndex::ImmutableIndex> alphabet;
    std::unique_ptr<icu::Collator> collator;
};

const IndexedCollation& IndexedCollation::current()
{
    // Never destroyed: a queue may be grouping with it while the main thread runs the exit's clean-up.
    static const IndexedCollation& collation = *new IndexedCollation;
    return collation;
}

IndexedCollation::IndexedCollation() : icu_(std::make_unique<Icu>())
{
    UErrorCode status = U_ZERO_ERROR;
    icu::AlphabeticIndex alphabet(chinese(), status);
    icu_->alphabet.reset(alphabet.buildImmutableIndex(status));
    icu_->collator.reset(icu::Collator::createInstance(chinese(), status));
    // The letters keep their own sections; what falls before, between or after them shares "#".
    std::vector<bool> letter;
    for (int32_t bucket = 0; U_SUCCESS(status) && bucket < icu_->alphabet->getBucketCount(); ++bucket) {
        auto* found = icu_->alphabet->getBucket(bucket);
        letter.push_back(found->getLabelType() == U_ALPHAINDEX_NORMAL);
        if (letter.back()) {
            std::string title;
            titles_.push_back(found->getLabel().toUTF8String(title));
        }
    }
    titles_.push_back("#");
    int section = 0;
    for (bool isLetter : letter)
        sectionOfBucket_.push_back(isLetter ? section++ : static_cast<int>(titles_.size()) - 1);
}

IndexedCollation::~IndexedCollation() = default;

int IndexedCollation::sectionForString(std::string_view text) const
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t bucket = icu_->alphabet->getBucketIndex(unicodeOf(text), status);
    if (U_FAILURE(status) || bucket < 0 || bucket >= static_cast<int32_t>(sectionOfBucket_.size()))
        return static_cast<int>(titles_.size()) - 1;
    return sectionOfBucket_[bucket];
}

std::string IndexedCollation::sortKey(std::string_view text) const
{
    auto unicode = unicodeOf(text);
    std::string key(64, '\0');
    for (;;) {
        int32_t length = icu_->collator->getSortKey(
            unicode, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        if (length <= static_cast<int32_t>(key.size())) {
            key.resize(length > 0 ? length - 1 : 0); // without the closing zero byte
            return key;
        }
        key.resize(length);
    }
}

} // namespace kit
