#include "kit/graphics/TextWarmUp.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/TextMeasure.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>

namespace kit {
namespace {

// The system face at the sizes screens use most, and the bold of bar titles and the status bar.
constexpr Font kFonts[] = {{10}, {11}, {12}, {13}, {14}, {15}, {16}, {17}, {18}, {12, true}, {14, true}, {17, true}};

// Latin letters, digits, punctuation, and the most frequent Chinese characters.
constexpr const char* kSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?()-%/@#，。：！？（）"
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下"
    "自之年过发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部"
    "其些主样理心她本前开但因只从想实日返回确取消搜索加载更";

// A turn of the main loop between two fonts, so input and frames go on in between.
constexpr double kStepSeconds = 0.02;

void warm(const Font& font)
{
    font.lineHeight();
    measureText(kSample, font, std::numeric_limits<double>::infinity());
}

void warmMainThreadFrom(std::size_t next, std::shared_ptr<std::function<void()>> done)
{
    if (next == std::size(kFonts)) {
        if (*done)
            (*done)();
        return;
    }
    warm(kFonts[next]);
    dispatchAfter(kStepSeconds, [next, done] { warmMainThreadFrom(next + 1, done); }).detach();
}

} // namespace

void warmUpText(std::function<void()> done)
{
    auto finished = std::make_shared<std::function<void()>>(std::move(done));
    DispatchQueue::global().async([finished] {
        // Fontconfig's set-up, the faces and cairo's fonts with their glyphs are the process's: cairo
        // hands every thread asking for the same face, size and options the same font. Pango's font
        // map, its font sets and metrics are each thread's own: those only the main thread can warm.
        for (const Font& font : kFonts)
            warm(font);
        dispatchAfter(kStepSeconds, [finished] { warmMainThreadFrom(0, finished); }).detach();
    });
}

} // namespace kit
