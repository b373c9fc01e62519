#include "kit/imagecache/PictureWork.h"

#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Asks by name, and which of them ran, in the order they were granted.
struct NamedAsks {
    kit::PictureWork& work;
    std::vector<std::string> ran;
    std::map<std::string, kit::PictureWork::Grant> held;
    std::map<std::string, kit::Cancellable> waiting;

    void ask(const std::string& name, std::int64_t bytes)
    {
        waiting[name] = work.ask(bytes, [this, name](kit::PictureWork::Grant grant) {
            ran.push_back(name);
            held[name] = std::move(grant);
        });
    }
    // The grant goes after its entry: giving bytes back runs the asks it lets in, which add theirs.
    void giveBack(const std::string& name)
    {
        kit::PictureWork::Grant grant = std::move(held[name]);
        held.erase(name);
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(PictureWork, RunsWhatFitsSideBySideTheRestInOrderAndWhatIsLargerThanTheBoundAlone)
{
    kit::PictureWork work(108, 1); // 100 for the work, 8 for pictures' first bytes
    NamedAsks asks{work};

    asks.ask("a", 40);
    asks.ask("b", 50);
    EXPECT_EQ(asks.ran, (Names{"a", "b"}));
    EXPECT_EQ(work.held(), 90);
    asks.ask("c", 30);
    asks.ask("d", 5); // it would fit, but waits its turn behind c
    EXPECT_EQ(asks.ran, (Names{"a", "b"}));
    asks.giveBack("a");
    EXPECT_EQ(asks.ran, (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(work.held(), 85);

    // A cancelled ask gives up its place: the one behind it runs.
    asks.giveBack("b");
    asks.ask("large", 150);
    asks.ask("e", 1);
    asks.waiting["large"].cancel();
    EXPECT_EQ(asks.ran, (Names{"a", "b", "c", "d", "e"}));

    // Larger than the bound: once nothing else holds bytes, and nothing beside it.
    asks.ask("larger", 150);
    asks.ask("f", 1);
    asks.giveBack("c");
    asks.giveBack("d");
    EXPECT_EQ(asks.ran.back(), "e");
    asks.giveBack("e");
    EXPECT_EQ(asks.ran.back(), "larger");
    EXPECT_EQ(work.held(), 150);
    // The first bytes' room is apart: a picture may read its header meanwhile.
    kit::PictureWork::Grant header;
    kit::Cancellable headerAsk = work.askHeader([&](kit::PictureWork::Grant grant) { header = std::move(grant); });
    EXPECT_EQ(header.bytes(), 1);
    header = {};
    EXPECT_EQ(asks.ran.back(), "larger");
    asks.held["larger"].keep(20); // done with most of it
    EXPECT_EQ(asks.ran.back(), "f");
    EXPECT_EQ(work.held(), 21);

    asks.giveBack("larger");
    asks.giveBack("f");
    EXPECT_EQ(work.held(), 0);
    EXPECT_EQ(work.peak(), 151);
}

TEST(PictureWork, FirstBytesWaitOnlyForTheirOwnRoom)
{
    kit::PictureWork work(kit::PictureWork::headerSlots * 10 + 10, 10);
    std::vector<kit::PictureWork::Grant> headers;
    std::vector<kit::Cancellable> asks;
    for (int i = 0; i <= kit::PictureWork::headerSlots; ++i)
        asks.push_back(work.askHeader([&](kit::PictureWork::Grant grant) { headers.push_back(std::move(grant)); }));
    EXPECT_EQ(headers.size(), size_t(kit::PictureWork::headerSlots));

    kit::PictureWork::Grant rest;
    kit::Cancellable restAsk = work.ask(10, [&](kit::PictureWork::Grant grant) { rest = std::move(grant); });
    EXPECT_EQ(rest.bytes(), 10); // the headers' room full does not hold it up

    headers.front() = {};
    EXPECT_EQ(headers.size(), size_t(kit::PictureWork::headerSlots) + 1);
    EXPECT_EQ(headers.back().bytes(), 10);
}

TEST(PictureWork, ADecodeCostsItsDecodersMemoryAndItsPixels)
{
    using Format = kit::Image::Header::Format;
    constexpr std::int64_t budget = 2'000'000;
    struct Case {
        const char* name;
        kit::Image::Header header;
        bool wholeBytes;
        std::int64_t cost;
    };
    const Case cases[] = {
        {"a photo within its budget", {Format::jpeg, 960, 720}, true, 960 * 720 * 4},
        {"a progressive photo keeps its coefficients", {Format::jpeg, 1242, 1104, {}, 8'000'000}, true,
            8'000'000 + 1242 * 1104 * 4},
        {"coefficients past what the decoder takes are refused, not held", {Format::jpeg, 8000, 8000, {}, 200 << 20},
            true, kit::Image::maxDecoderBytes + budget * 4},
        {"a JPEG beyond its budget averages its rows down", {Format::jpeg, 8000, 8000}, true, budget * 4},
        {"a PNG beyond its budget averages its rows down", {Format::png, 8000, 8000}, true, budget * 4},
        {"bytes that are whole and no picture", {}, true, 0},
        {"a header beyond the first bytes is priced at the most", {}, false, kit::Image::maxDecoderBytes + budget * 4},
        // Its sides' product would wrap past 64 bits, to a cost below zero.
        {"a PNG header past PNG's own bound, 2^32 - 1 a side",
            kit::Image::readHeader(tillora::test::withDeclaredPNGSize(
                tillora::test::quartersPNG(8, 8, {kit::Pixel{200, 0, 0, 255}, {}, {}, {}}), 0xFFFFFFFF, 0xFFFFFFFF)),
            true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::decodeCost(c.header, budget, c.wholeBytes), c.cost);
    }
}
