// The crop picker searches the whole catalogue at every keystroke, by name and then by pinyin.
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/discovery/Crop/DDCropSearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCategories = 40;
constexpr int kCropsPerCategory = 50; // 2,000 crops

// Names and pinyin of two syllables each, so that many crops share parts of them.
const std::array<std::pair<const char*, const char*>, 20> kSyllables{{
    {"小", "xiao"},
    {"麦", "mai"},
    {"水", "shui"},
    {"稻", "dao"},
    {"玉", "yu"},
    {"米", "mi"},
    {"大", "da"},
    {"豆", "dou"},
    {"番", "fan"},
    {"茄", "qie"},
    {"黄", "huang"},
    {"瓜", "gua"},
    {"苹", "ping"},
    {"果", "guo"},
    {"柑", "gan"},
    {"橘", "ju"},
    {"花", "hua"},
    {"生", "sheng"},
    {"棉", "mian"},
    {"桃", "tao"},
}};

const std::vector<std::shared_ptr<DDCropCategoryModel>>& catalogue()
{
    static const auto made = [] {
        std::vector<std::shared_ptr<DDCropCategoryModel>> categories;
        int n = 0;
        for (int c = 0; c < kCategories; ++c) {
            auto category = std::make_shared<DDCropCategoryModel>();
            category->fenlei = "分类" + std::to_string(c);
            for (int i = 0; i < kCropsPerCategory; ++i, ++n) {
                const auto& [first, firstPy] = kSyllables[n % kSyllables.size()];
                const auto& [second, secondPy] = kSyllables[(n / kSyllables.size() + 3 * c) % kSyllables.size()];
                auto crop = std::make_shared<DDCrop>();
                crop->key = std::to_string(n);
                crop->name = std::string(first) + second + std::to_string(n % 7);
                crop->py = std::string(firstPy) + secondPy;
                category->plants.push_back(crop);
            }
            categories.push_back(category);
        }
        return categories;
    }();
    return made;
}

// Each keystroke of typing a word: the search runs on the text typed so far.
const std::array<const char*, 10> kTyped{{"x", "xi", "xia", "xiao", "xiaom", "xiaoma", "xiaomai", "小", "小麦", "QIE"}};

void BM_cropSearchKeystroke(benchmark::State& state)
{
    const auto& categories = catalogue();
    const char* typed = kTyped[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        auto crops = DDCropSearch::cropsMatching(categories, typed);
        found = crops.size();
        benchmark::DoNotOptimize(crops);
    }
    state.SetLabel(std::string(typed) + ": " + std::to_string(found) + " found");
}
BENCHMARK(BM_cropSearchKeystroke)->DenseRange(0, kTyped.size() - 1)->Unit(benchmark::kMicrosecond);

} // namespace
