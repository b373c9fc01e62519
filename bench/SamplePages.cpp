/*
 * Builds JSON bodies shaped like the service's feed and detail answers from small tables of crops,
 * problems, places and advice. Each record takes its entries from an index modulo the table's
 * size, so records vary but repeat predictably. asker, question, reply and activity each build one
 * record as a kit::Value. latestQuestionPage and questionDetail wrap them in the errNo/errmsg
 * envelope and dump the result to a string. Nothing is random, so every run gives the same bodies.
 */
#include "SamplePages.h"

#include "kit/foundation/Value.h"

#include <iterator>

namespace SamplePages {

namespace {

const char* const crops[] = {"小麦", "玉米", "水稻", "苹果", "葡萄", "番茄", "黄瓜", "棉花"};
const char* const problems[] = {"叶子发黄，边缘干枯，是缺什么肥？", "果实上有黑色斑点，越来越多，怎么防治？",
    "根部腐烂，植株萎蔫，浇水也不见好", "新叶卷曲，背面有很多小虫子", "开花后大量落花落果，产量很低"};
// The empty fifth place gives every fifth index a record with no area.
const char* const places[] = {"河南省周口市", "山东省寿光市", "四川省成都市", "陕西省洛川县", ""};

kit::Value asker(int i)
{
    // Most fields follow i through a modulo: i = 12 gives id 100012, level 5, area places[2], the
    // crop crops[4] in the name, hasExpert true and an empty express.
    return {{"experttype", i % 3}, {"id", std::to_string(100000 + i)}, {"level", i % 7}, {"utype", 1},
        {"area", places[i % 5]}, {"name", std::string("种植户") + crops[i % 8] + std::to_string(i)}, {"phone", ""},
        {"portrait", "5d41402abc4b2a76b9719d911017c592"},
        {"portraitThumb", "http://img.tillora.example/portrait/t_" + std::to_string(i) + ".jpg"},
        {"portraitUrl", "http://img.tillora.example/portrait/" + std::to_string(i) + ".jpg"},
        {"etInfo", kit::Value::object()}, {"hasExpert", i % 4 == 0}, {"isAdmin", false}, {"followed", 0}, {"auth", ""},
        {"did", ""}, {"exp", "0"}, {"expinfo", ""}, {"mycode", "K" + std::to_string(7000 + i)}, {"score", "35"},
        {"vcode", ""}, {"loginDays", std::to_string(i % 30)}, {"character", "种植户"},
        {"express", i % 2 ? "靠天吃饭，也靠科学" : ""}, {"haunt", places[(i + 1) % 5]}, {"intro", ""},
        {"sex", std::to_string(i % 3)}, {"block", kit::Value::object()}, {"urole", kit::Value::object()},
        {"adopted", "2"}, {"approval", "14"}, {"fanscount", "8"}, {"followcount", "21"}, {"hotrcount", "0"},
        {"inviteucount", "0"}, {"newmsg", "0"}, {"newquanmsg", "0"}, {"qcount", "5"}, {"qviewtime", ""},
        {"rcount", "3"}, {"gzzuowu", kit::Value::array({{{"key", "1"}, {"name", crops[i % 8]}, {"py", "zuowu"}}})},
        {"isFans", 0}};
}

kit::Value question(int i, std::int64_t createtime, int pictures)
{
    kit::Value thumbs = kit::Value::array();
    kit::Value urls = kit::Value::array();
    // `pictures` sets how many thumbnail and full-size addresses there are, keyed by question and
    // picture number, e.g. 3_1 for the second picture of question 3.
    for (int p = 0; p < pictures; ++p) {
        std::string key = std::to_string(i) + "_" + std::to_string(p);
        thumbs.push_back("http://img.tillora.example/q/t_" + key + ".jpg");
        urls.push_back("http://img.tillora.example/q/" + key + ".jpg");
    }
    const char* crop = crops[i % 8];
    // Question 13 pairs crops[5] with problems[3]; the latitude grows by 0.01 per index.
    return {{"item_type", 1}, {"id", std::to_string(500000 + i)}, {"area", ""},
        {"content", std::string(crop) + problems[i % 5]},
        {"extra", "去年种的，今年春天开始出现这种情况，打过一次药，效果不明显，附近几家也有类似的问题。"},
        {"createtime", std::to_string(createtime)}, {"district", places[i % 5]}, {"good", i % 5 == 0},
        {"hascn", i % 3 == 0 ? 1 : 0}, {"hastj", 0}, {"is_fav", false}, {"picThumbs", thumbs}, {"picUrls", urls},
        {"recommended", "0"}, {"replycount", std::to_string(i % 9)}, {"isfb", 0}, {"lat", 33.62 + i * 0.01},
        {"lon", 114.65}, {"a_plants", crop}, {"category", "0"}, {"crop", crop}, {"deed", ""}, {"delete", "0"},
        {"filltime", ""}, {"needinfo", "0"}, {"plantmode", "露地"}, {"scope", "10亩"}, {"state", "1"},
        {"viewcount", std::to_string(40 + i)}, {"weather", "多雨"}, {"asker", asker(i)}};
}

const char* const advice[] = {"老叶先黄多半是缺氮，", "新叶发黄要看看土壤是不是太湿，", "可以追施尿素，",
    "浇水后注意排涝；", "叶面喷施磷酸二氢钾，", "连喷两到三次，每次间隔七天，", "发病初期用多菌灵防治，",
    "注意通风透光，", "过几天再观察一下，有变化再拍照片上来。"};

// Answer i: from one to nine pieces of advice and a dose of its own, so that no two texts are alike;
// a picture on every third, the recommended tag on every fifth, the hot tag on every seventh.
kit::Value reply(int i, const std::string& qid, std::int64_t replytime)
{
    std::string content;
    // Each answer has 1 to 9 pieces (1 + i % 9), starting at advice[i % 9] and wrapping: i = 10
    // takes advice[1] and advice[2].
    for (int j = 0; j < 1 + i % 9; ++j)
        content += advice[(i + j) % int(std::size(advice))];
    // The dose of 10 + i grams makes every text unique even when the pieces repeat.
    content += "每亩用量" + std::to_string(10 + i) + "克。";
    kit::Value thumbs = kit::Value::array();
    kit::Value urls = kit::Value::array();
    // Only answers where i % 3 == 0 get pictures: one when i is even and two when it is odd, so i
    // = 0 has one and i = 3 has two.
    for (int p = 0; p < (i % 3 == 0 ? 1 + i % 2 : 0); ++p) {
        std::string key = std::to_string(i) + "_" + std::to_string(p);
        thumbs.push_back("http://img.tillora.example/r/t_" + key + ".jpg");
        urls.push_back("http://img.tillora.example/r/" + key + ".jpg");
    }
    // istuijian is set on every seventh answer, recommended on every fifth and haszan on every
    // eleventh; the replier is asker(1000 + i), so replier ids start at 101000.
    return {{"isofficial", false}, {"hasdisapproval", 0}, {"haszan", i % 11 == 0 ? 1 : 0},
        {"istuijian", i % 7 == 0 ? 1 : 0}, {"talkcount", i % 6}, {"content", content},
        {"disapproval", std::to_string(i % 4)}, {"evalue", ""}, {"fangan", ""}, {"hdexpert", ""}, {"is_good", "0"},
        {"tjtime", ""}, {"yiju", ""}, {"zhengzhuang", ""}, {"id", std::to_string(700000 + i)}, {"qid", qid},
        {"recommended", i % 5 == 0 ? "1" : "0"}, {"replytime", std::to_string(replytime)},
        {"zancount", std::to_string(i * 3 % 40)}, {"links", kit::Value::array()}, {"linkWords", kit::Value::array()},
        {"replier", asker(1000 + i)}, {"picThumbs", thumbs}, {"picUrls", urls}, {"talks", kit::Value::object()}};
}

kit::Value activity(int i)
{
    // Activities share fixed text and times and differ only by the id and picture addresses
    // derived from i.
    return {{"item_type", 2}, {"id", std::to_string(900 + i)}, {"title", "春耕季·免费领取良种"},
        {"description", "关注作物并提问，即可参与抽奖，每天限量一百份"}, {"created_time", "1797000000"},
        {"start_time", "1797000000"}, {"end_time", "1799600000"}, {"status", "1"},
        {"url", "http://www.tillora.example/h5/activity?id=" + std::to_string(900 + i)},
        {"picThumbs", {"http://img.tillora.example/a/t_" + std::to_string(i) + ".jpg"}},
        {"picUrls", {"http://img.tillora.example/a/" + std::to_string(i) + ".jpg"}}, {"pics", kit::Value::array()},
        {"publisher", {{"name", "Tillora"}}}};
}

} // namespace

std::string latestQuestionPage(int questions)
{
    kit::Value list = kit::Value::array();
    // Each question is 611 seconds older than the one before, and the picture count cycles from 0
    // to 3 with i % 4.
    std::int64_t createtime = 1797040800;
    for (int i = 0; i < questions; ++i) {
        list.push_back(question(i, createtime - i * 611, i % 4));
        // An activity follows questions 9, 19, 29 and so on.
        if (i % 10 == 9)
            list.push_back(activity(i));
    }
    kit::Value page = {{"errNo", 0}, {"errmsg", ""}, {"list", list}, {"has_crops", 1}};
    return page.dump();
}

std::string questionDetail(int replies)
{
    // The detail's question is index 0 with four pictures; replycount is then overwritten to match
    // the number of answers listed.
    kit::Value asked = question(0, detailAskedAt, 4);
    asked["replycount"] = std::to_string(replies);
    const std::string qid = asked.at("id").get<std::string>();
    kit::Value list = kit::Value::array();
    // Each answer is dated one day after the question, less 377 s per index, so the newest comes
    // first: i = 10 is 82,630 s after the question.
    for (int i = 0; i < replies; ++i)
        list.push_back(reply(i, qid, detailAskedAt + 86400 - i * 377));
    kit::Value detail = {{"errNo", 0}, {"errmsg", ""}, {"question", asked}, {"replies", list}};
    return detail.dump();
}

std::string chatText(int i)
{
    static const char* const phrases[] = {
        "玉米叶子发黄可能是缺氮。",
        "建议先看看新叶还是老叶发黄，",
        "老叶先黄多半缺氮，",
        "可以追施尿素每亩10公斤左右，",
        "浇水后注意排涝；",
        "新叶发黄就要检查土壤是否过湿，",
        "过几天再观察。",
        "谢谢专家！",
        "好的",
    };
    std::string text;
    // Each message takes one to seven phrases (1 + i % 7), starting at phrases[i % 9] and
    // wrapping: message 8 takes phrases[8] and then phrases[0].
    for (int j = 0; j < 1 + i % 7; ++j)
        text += phrases[(i + j) % std::size(phrases)];
    return text;
}

} // namespace SamplePages
