#pragma once
// A row built like the answer row (about 20 views, 67 constraints, a multi-line Chinese answer),
// shared by the benchmarks: laid out by constraints inside a content view it is given.
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

#include <memory>
#include <string>

namespace bench {

// A long answer in Chinese, as the service's answers run.
extern const char* const sampleAnswer;

struct AnswerRow {
    // Built into a content view of 375 x 44 points, or into the given one.
    AnswerRow();
    explicit AnswerRow(std::shared_ptr<kit::View> content);

    std::shared_ptr<kit::View> content;
    std::shared_ptr<kit::Label> name, text;
    std::shared_ptr<kit::MadeConstraint> imageTop, locationTop, tagTop;

    // The fitting height at 375 points.
    double height();
};

} // namespace bench
