#pragma once
// Sample answers of the service, shared by the benchmarks.
#include <string>

namespace SamplePages {

// The body of a "/question/latest2" answer as the service sends it: the envelope ("errNo", "errmsg") around
// a feed page of `questions` questions (Chinese content, asker records, picture lists) with an activity
// after every tenth question.
std::string latestQuestionPage(int questions = 20);

} // namespace SamplePages
