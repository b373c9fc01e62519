#include "kit/imagecache/ImageLoader.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/URL.h"
#include "kit/imagecache/PictureDownload.h"
#include "kit/net/HttpClient.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace kit {
namespace {

// The platform's image downloads give up sooner than its service requests.
constexpr double downloadTimeoutSeconds = 15;
// A phone camera's largest photo with room to spare; anything longer is no picture to keep in memory.
constexpr std::int64_t maximumPictureBytes = 20 * 1024 * 1024;

Error invalidAddressError()
{
    return Error{kURLErrorDomain, -1000, "无效的网址"};
}

Error failedBeforeError()
{
    return Error{kImageLoaderErrorDomain, 1, "The address failed before and is not tried again"};
}

Error notAPictureError()
{
    return Error{kImageLoaderErrorDomain, 2, "The downloaded data is not a picture"};
}

// A network failure (time-out, no connection) is not the address's fault, so it may be tried again;
// an answer that was wrong (a bad status, no picture) would be wrong again.
bool blamesTheAddress(const Error& error)
{
    return error.domain != kURLErrorDomain || error.code == -1000;
}

} // namespace

struct ImageLoader::State : std::enable_shared_from_this<State> {
    using Token = std::uint64_t;
    struct Consumer {
        std::string url;
        PictureFit fit; // of the operation it waits on
        Progress progress;
        Completion completion;
    };
    enum class Phase { Following, Querying, Waiting, Downloading, Decoding };
    struct Operation {
        std::string url;
        PictureFit fit;
        std::vector<Token> tokens;
        bool lowPriority = true;
        Phase phase = Phase::Querying;
        Cancellable download;
        // What the download and decode hold in the cache's work account; dropping it gives them back.
        std::shared_ptr<PictureDownload> held;
        InFlight inFlight; // until the last step holding the operation lets it go
        // Viewers' loads of the address waiting for this tile's download, to decode its copy on disk.
        std::vector<std::shared_ptr<Operation>> followers;
    };
    using OperationPtr = std::shared_ptr<Operation>;

    ImageCache& cache;
    int maxConcurrent;
    HttpClient http;
    Token nextToken = 1;
    std::map<Token, Consumer> consumers;
    std::map<std::pair<std::string, PictureFit>, OperationPtr> operations; // by address and place
    std::deque<OperationPtr> waiting;
    int downloading = 0;
    std::set<std::string> failed;

    State(ImageCache& cache, int maxConcurrent) : cache(cache), maxConcurrent(std::max(1, maxConcurrent))
    {
        http.setTimeout(downloadTimeoutSeconds);
        http.setMaximumBodyBytes(maximumPictureBytes);
    }

    ~State()
    {
        for (auto& [url, operation] : operations) {
            if (operation->phase == Phase::Downloading)
                operation->download.cancel();
        }
    }

    bool isCurrent(const OperationPtr& operation) const
    {
        auto it = operations.find({operation->url, operation->fit});
        return it != operations.end() && it->second == operation;
    }

    Token load(const std::string& url, unsigned options, Progress progress, Completion completion)
    {
        Token token = nextToken++;
        const PictureFit fit = options & ImageLoadOptions::Tile ? PictureFit::Tile : PictureFit::Screen;
        Consumer& consumer = consumers[token] = Consumer{url, fit, std::move(progress), std::move(completion)};
        if (url.empty() || !URL::parse(url))
            return answerLater(token, nullptr, invalidAddressError(), ImageCacheType::None);
        if (!(options & ImageLoadOptions::RetryFailed) && failed.contains(url))
            return answerLater(token, nullptr, failedBeforeError(), ImageCacheType::None);
        if (ImagePtr image = cache.imageFromMemoryCache(url, fit))
            return answerLater(token, image, std::nullopt, ImageCacheType::Memory);

        bool lowPriority = options & ImageLoadOptions::LowPriority;
        const auto screen = operations.find({url, PictureFit::Screen});
        const auto tile = operations.find({url, PictureFit::Tile});
        // A tile is as well served by the viewer's picture on its way, unless its own is too.
        const auto joined = fit == PictureFit::Tile && tile != operations.end() ? tile : screen;
        if (joined != operations.end()) {
            consumer.fit = joined->second->fit;
            joined->second->tokens.push_back(token);
            joined->second->lowPriority = joined->second->lowPriority && lowPriority;
            return token;
        }
        auto operation = std::make_shared<Operation>();
        operation->url = url;
        operation->fit = fit;
        operation->tokens.push_back(token);
        operation->lowPriority = lowPriority;
        operations[{url, fit}] = operation;
        if (tile != operations.end()) {
            // The viewer's picture comes from the bytes the tile's download leaves on disk: the
            // address is not downloaded twice at once.
            operation->phase = Phase::Following;
            tile->second->followers.push_back(operation);
            tile->second->lowPriority = tile->second->lowPriority && lowPriority;
            return token;
        }
        query(operation);
        return token;
    }

    void query(const OperationPtr& operation)
    {
        operation->phase = Phase::Querying;
        cache.queryDiskCache(operation->url,
            bindWeak(this,
                [operation](State& self, ImagePtr image, ImageCacheType from) {
                    self.queried(operation, std::move(image), from);
                }),
            operation->fit);
    }

    // A download that failed fails its followers too; else they look in the cache again.
    void startFollowers(const OperationPtr& operation, const std::optional<Error>& error)
    {
        std::vector<OperationPtr> followers = std::move(operation->followers);
        for (const OperationPtr& follower : followers) {
            if (!isCurrent(follower))
                continue;
            if (error)
                finish(follower, nullptr, error, ImageCacheType::None);
            else
                query(follower);
        }
    }

    Token answerLater(Token token, ImagePtr image, std::optional<Error> error, ImageCacheType from)
    {
        RunLoop::main().post(
            bindWeak(this, [token, image, error, from](State& self) { self.answer(token, image, error, from); }));
        return token;
    }

    // Runs the consumer's completion once, unless it was cancelled.
    void answer(Token token, const ImagePtr& image, const std::optional<Error>& error, ImageCacheType from)
    {
        auto it = consumers.find(token);
        if (it == consumers.end())
            return;
        Consumer consumer = std::move(it->second);
        consumers.erase(it);
        if (consumer.completion)
            consumer.completion(image, error, from, consumer.url);
    }

    void finish(
        const OperationPtr& operation, const ImagePtr& image, const std::optional<Error>& error, ImageCacheType from)
    {
        if (!isCurrent(operation))
            return;
        operations.erase({operation->url, operation->fit}); // before the completions, which may load the address anew
        for (Token token : operation->tokens)
            answer(token, image, error, from);
        startFollowers(operation, error);
    }

    void queried(const OperationPtr& operation, ImagePtr image, ImageCacheType from)
    {
        if (!isCurrent(operation))
            return;
        if (image) {
            finish(operation, image, std::nullopt, from);
            return;
        }
        operation->phase = Phase::Waiting;
        waiting.push_back(operation);
        startWaiting();
    }

    void startWaiting()
    {
        while (downloading < maxConcurrent && !waiting.empty()) {
            auto next =
                std::find_if(waiting.begin(), waiting.end(), [](const OperationPtr& op) { return !op->lowPriority; });
            if (next == waiting.end())
                next = waiting.begin();
            OperationPtr operation = *next;
            waiting.erase(next);
            download(operation);
        }
    }

    void download(const OperationPtr& operation)
    {
        ++downloading;
        operation->phase = Phase::Downloading;
        operation->held =
            std::make_shared<PictureDownload>(cache.work(), cache.budget(), operation->fit, maximumPictureBytes);
        operation->download = http.get(operation->url,
            bindWeak(this,
                [operation](State& self, HttpResponse response, const std::optional<Error>& error) {
                    self.downloaded(operation, std::move(response.body), error);
                }),
            bindWeak(this,
                [operation](State& self, std::int64_t received, std::int64_t expected) {
                    self.progressed(operation, received, expected);
                }),
            [held = std::weak_ptr(operation->held)](
                std::string_view body, std::size_t piece, std::int64_t expected, const std::function<void()>& resume) {
                auto download = held.lock();
                return download && download->mayTake(body, piece, expected, resume); // none: it was dropped
            });
    }

    void progressed(const OperationPtr& operation, std::int64_t received, std::int64_t expected)
    {
        std::vector<Token> tokens = operation->tokens; // a report may cancel loads
        for (Token token : tokens) {
            auto it = consumers.find(token);
            if (it != consumers.end() && it->second.progress)
                it->second.progress(received, expected);
        }
    }

    void downloaded(const OperationPtr& operation, std::string body, const std::optional<Error>& error)
    {
        operation->download.detach(); // it has ended
        --downloading;
        startWaiting();
        if (error) {
            operation->held.reset();
            if (blamesTheAddress(*error))
                failed.insert(operation->url);
            finish(operation, nullptr, error, ImageCacheType::None);
            return;
        }
        operation->phase = Phase::Decoding;
        auto deliver =
            bindWeak(this, [operation](State& self, const ImagePtr& image, std::string body, PictureWork::Grant held) {
                self.decoded(operation, image, std::move(body), std::move(held));
            });
        // The header is read off the main thread too; the decode starts once the account holds its cost.
        auto shared = std::make_shared<std::string>(std::move(body));
        DispatchQueue::global().async([deliver, held = operation->held, shared] {
            const std::span<const std::uint8_t> data{
                reinterpret_cast<const std::uint8_t*>(shared->data()), shared->size()};
            const Image::Header header = Image::readHeader(data);
            const std::int64_t pixels = held->pixelsFor(header);
            held->whenWhole(
                std::int64_t(shared->size()), header, [deliver, header, pixels, shared](PictureWork::Grant grant) {
                    auto decode = [deliver, header, pixels, shared, grant]() mutable {
                        ImagePtr image;
                        auto data = reinterpret_cast<const std::uint8_t*>(shared->data());
                        if (std::optional<Image> decoded = Image::decode({data, shared->size()}, header, pixels))
                            image = std::make_shared<const Image>(std::move(*decoded));
                        // The decoder's memory is free; the body is held until the disk has it.
                        grant.keep(std::int64_t(shared->size()));
                        // Moved along, so no copy stays with this task until its thread drops it.
                        RunLoop::main().post([deliver, image, shared, grant = std::move(grant)] {
                            deliver(image, std::move(*shared), grant);
                        });
                    };
                    DispatchQueue::global().async(std::move(decode));
                });
        });
    }

    void decoded(const OperationPtr& operation, const ImagePtr& image, std::string body, PictureWork::Grant held)
    {
        operation->held.reset();
        if (!image) {
            failed.insert(operation->url);
            finish(operation, nullptr, notAPictureError(), ImageCacheType::None);
            return;
        }
        failed.erase(operation->url);
        cache.storeImage(image, std::move(body), operation->url, true, std::move(held), operation->fit);
        finish(operation, image, std::nullopt, ImageCacheType::None);
    }

    void cancel(Token token)
    {
        auto it = consumers.find(token);
        if (it == consumers.end())
            return;
        auto found = operations.find({it->second.url, it->second.fit});
        consumers.erase(it);
        if (found == operations.end())
            return;
        OperationPtr operation = found->second;
        std::erase(operation->tokens, token);
        if (!operation->tokens.empty())
            return;
        operations.erase(found);
        startFollowers(operation, std::nullopt); // they download the address themselves
        operation->held.reset(); // an ask still waiting goes, and what it held
        if (operation->phase == Phase::Waiting) {
            std::erase(waiting, operation);
        } else if (operation->phase == Phase::Downloading) {
            operation->download.cancel();
            --downloading;
            startWaiting();
        }
    }
};

ImageLoader& ImageLoader::shared()
{
    // Never destroyed: at exit it would cancel downloads on a transfer worker already gone.
    static auto* loader = new Remade<ImageLoader>([] { return std::make_unique<ImageLoader>(ImageCache::shared()); });
    return loader->get();
}

ImageLoader::ImageLoader(ImageCache& cache, int maxConcurrentDownloads)
    : state_(std::make_shared<State>(cache, maxConcurrentDownloads))
{
}

ImageLoader::~ImageLoader() = default;

Cancellable ImageLoader::load(const std::string& url, unsigned options, Progress progress, Completion completion)
{
    State::Token token = state_->load(url, options, std::move(progress), std::move(completion));
    // Watches the loader: once it is gone there is nothing left to cancel. Cancelling a load that
    // has answered does nothing.
    return Cancellable(std::weak_ptr<const void>(state_), [state = state_.get(), token] { state->cancel(token); });
}

bool ImageLoader::isLoading(const std::string& url) const
{
    return state_->operations.contains({url, PictureFit::Screen}) ||
        state_->operations.contains({url, PictureFit::Tile});
}

} // namespace kit
