#pragma once
// Sample answers of the service, shared by the benchmarks.
#include <cstdint>
#include <string>

namespace SamplePages {

// The body of a "/question/latest2" answer as the service sends it: the envelope ("errNo", "errmsg") around
// a feed page of `questions` questions (Chinese content, asker records, picture lists) with an activity
// after every tenth question.
std::string latestQuestionPage(int questions = 20);

// When the question of questionDetail() was asked (Unix seconds); its answers came within the next day.
inline constexpr std::int64_t detailAskedAt = 1797040800;

// The body of a "/question/detail2" answer: the envelope around a question with four pictures and
// `replies` answers, newest first (replier records with area and portrait, Chinese texts of one to six
// lines, a picture on every third answer, some recommended, hot or agreed to).
std::string questionDetail(int replies);

// The i-th message of a conversation: one to seven short phrases, so that lengths differ from one to
// the next.
std::string chatText(int i);

} // namespace SamplePages
