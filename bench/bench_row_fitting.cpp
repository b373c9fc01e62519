// The fitting height of a row built like the answer row (about 20 views, 67 constraints, a
// multi-line Chinese answer) at 375 points: cold (a new row's first measure, its text measured and
// its solver built) and warm (the same row measured again after one kept gap changed).
#include "kit/ui/ConstraintLayout.h"
#include "kit/ui/ConstraintMaker.h"
#include "kit/ui/Label.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace kit;

const char* answer = "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，老叶先黄多半缺氮，"
                     "可以追施尿素每亩10公斤左右，浇水后注意排涝；新叶发黄就要检查土壤是否过湿，过几天再观察。";

std::shared_ptr<Label> label(View& parent, const std::string& text, double size, int lines)
{
    auto view = std::make_shared<Label>();
    view->setFont(Font::systemFont(size));
    view->setNumberOfLines(lines);
    view->setText(text);
    parent.addSubview(view);
    return view;
}

std::shared_ptr<View> plain(View& parent)
{
    auto view = std::make_shared<View>();
    parent.addSubview(view);
    return view;
}

struct AnswerRow {
    std::shared_ptr<View> content = std::make_shared<View>(Rect{0, 0, 375, 44});
    std::shared_ptr<MadeConstraint> imageTop, locationTop, tagTop;

    AnswerRow()
    {
        auto card = plain(*content);
        makeConstraints(*card, [&](ConstraintMaker& make) {
            make.left().right().top().equalTo(content);
            make.bottom().equalTo(content).offset(-8).priorityMedium();
        });
        auto avatar = plain(*card);
        makeConstraints(*avatar, [&](ConstraintMaker& make) {
            make.left().equalTo(card).offset(17);
            make.top().equalTo(card).offset(10);
            make.size().equalTo(Size{28, 28});
        });
        auto name = label(*card, "老李种玉米", 15, 1);
        makeConstraints(*name, [&](ConstraintMaker& make) {
            make.left().equalTo(avatar->rightAnchor()).offset(10);
            make.centerY().equalTo(avatar);
        });
        auto time = label(*card, "3分钟前", 15, 1);
        makeConstraints(*time, [&](ConstraintMaker& make) {
            make.right().equalTo(card).offset(-17);
            make.centerY().equalTo(avatar);
        });
        auto topLine = plain(*card);
        makeConstraints(*topLine, [&](ConstraintMaker& make) {
            make.left().right().equalTo(card);
            make.top().equalTo(avatar->bottomAnchor()).offset(10);
            make.height().equalTo(0.5);
        });
        auto text = label(*card, answer, 15, 0);
        makeConstraints(*text, [&](ConstraintMaker& make) {
            make.left().equalTo(card).offset(17);
            make.right().equalTo(card).offset(-17);
            make.top().equalTo(topLine->bottomAnchor()).offset(10);
        });
        auto picture = plain(*card);
        makeConstraints(*picture, [&](ConstraintMaker& make) {
            make.left().equalTo(text);
            imageTop = make.top().equalTo(text->bottomAnchor()).offset(10);
            make.width().lessThanOrEqualTo(80);
            make.width().equalTo(80).priorityLow();
            make.height().equalTo(picture->widthAnchor());
        });
        auto icon = plain(*card);
        auto area = label(*card, "山东省 潍坊市", 14, 0);
        makeConstraints(*area, [&](ConstraintMaker& make) {
            make.left().equalTo(icon->rightAnchor()).offset(5);
            make.right().lessThanOrEqualTo(card).offset(-17);
            locationTop = make.top().equalTo(picture->bottomAnchor()).offset(10);
        });
        makeConstraints(*icon, [&](ConstraintMaker& make) {
            make.left().equalTo(text);
            make.centerY().equalTo(area);
            make.size().equalTo(Size{12, 14});
        });
        auto tagA = plain(*card);
        makeConstraints(*tagA, [&](ConstraintMaker& make) {
            make.left().equalTo(text);
            tagTop = make.top().equalTo(area->bottomAnchor()).offset(10);
            make.size().equalTo(Size{30, 16});
        });
        auto tagB = plain(*card);
        makeConstraints(*tagB, [&](ConstraintMaker& make) {
            make.left().equalTo(tagA->rightAnchor()).offset(17);
            make.centerY().equalTo(tagA);
            make.size().equalTo(Size{30, 16});
        });
        auto bottomLine = plain(*card);
        makeConstraints(*bottomLine, [&](ConstraintMaker& make) {
            make.left().right().equalTo(card);
            make.top().equalTo(tagA->bottomAnchor()).offset(10);
            make.height().equalTo(0.5);
        });
        auto strip = plain(*card);
        makeConstraints(*strip, [&](ConstraintMaker& make) {
            make.left().right().equalTo(card);
            make.top().equalTo(bottomLine->bottomAnchor());
            make.height().equalTo(40);
            make.bottom().equalTo(card);
        });
        std::shared_ptr<View> buttons[3];
        const double centres[] = {1.0 / 3, 1, 5.0 / 3};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = plain(*strip);
            makeConstraints(*buttons[i], [&](ConstraintMaker& make) {
                make.width().equalTo(strip).multipliedBy(0.333);
                make.height().equalTo(30);
                make.centerX().equalTo(strip).multipliedBy(centres[i]);
                make.centerY().equalTo(strip);
            });
        }
        for (int i = 0; i < 2; ++i) {
            auto separator = plain(*strip);
            makeConstraints(*separator, [&](ConstraintMaker& make) {
                make.height().equalTo(strip).multipliedBy(0.5);
                make.width().equalTo(0.5);
                make.centerY().equalTo(strip);
                make.right().equalTo(buttons[i]);
            });
        }
    }

    double height() { return systemLayoutSizeFittingSize(*content, 375).height; }
};

void coldFit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto row = std::make_unique<AnswerRow>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(row->height());
        state.PauseTiming();
        row.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(coldFit)->Unit(benchmark::kMicrosecond);

void warmFit(benchmark::State& state)
{
    AnswerRow row;
    const double withPicture = row.height();
    row.imageTop->offset(0);
    const double withoutGap = row.height();
    if (std::abs(withoutGap - (withPicture - 10)) > 1e-6)
        state.SkipWithError(("the gap did not reach the height: " + std::to_string(withPicture) + " then "
            + std::to_string(withoutGap)).c_str());
    bool gap = false;
    for (auto _ : state) {
        row.imageTop->offset(gap ? 10 : 0);
        gap = !gap;
        benchmark::DoNotOptimize(row.height());
    }
    state.counters["height"] = withPicture;
}
BENCHMARK(warmFit)->Unit(benchmark::kMicrosecond);

} // namespace
