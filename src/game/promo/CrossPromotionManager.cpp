// The cross-promotion: loading the data and pictures (device copy or server), the interstitial and the banner.
#include "game/promo/CrossPromotionManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/ads/AdsManager.h"
#include "game/content/FileRead.h"
#include "game/core/BackPolicy.h"
#include "game/save/SaveCodec.h"
#include "platform/Audio.h"
#include "platform/World.h"

namespace snackline {

namespace {

// Picks games to promote from a JSON list and shows their pictures, one at a time, in an
// interstitial panel or a rotating banner. LoadCrossPromotionDataFromServer chooses between the
// device copy (LocalPictures) and the server (DataDownload, then one PictureDownload per kind).
// Both routes fill the same parallel lists through Keep and finish a list with ListDone. From
// there PrepareNext draws a position, Prepare decodes it over several frames and PutNextOnScreen
// swaps it in. The sequences share one memory budget and one count of decoded pixels per frame,
// and state reached through ListOf can change at each wait.
constexpr const char* kPrefix = "CrossPromotion: ";
// The timer's key: InvokeRepeating, CancelInvoke and IsInvoking must use this same text, or a
// rotation could not be found again to be stopped.
constexpr const char* kRefresh = "RefreshCrossPromotionBannerAD";
constexpr const char* kInterstitialText = "Cross-promotion Interstitial";
// The storeID is appended as it stands, without escaping, which is why Skipped lets only package
// identifiers into the lists.
constexpr const char* kStoreLink = "market://details?id=";
// Seconds before the first retry; RetryDelay doubles it per failure up to kLastRetry.
constexpr double kFirstRetry = 1.0;
constexpr double kLastRetry = 300.0;
// The data file's text and what reading it builds (the JSON tree, every game before the cap), at most.
constexpr size_t kDataMemoryPerByte = 8;

}  // namespace

// The log lines that differ between the two lists (outside the anonymous namespace: the manager's List
// holds them).
struct PromoListTexts {
    const char* file;    // picture file name before the index
    const char* format;  // in `promo` events and error lines
    const char* readingLocal;
    const char* loadedLocal;  // before the index; " Loaded Successfully." follows
    const char* readingServer;
    const char* loadedServer;
    const char* failedServer;
};

namespace {

using Texts = PromoListTexts;

constexpr Texts kInterstitialTexts{"Interstitial",
                                   "interstitial",
                                   "CrossPromotion: Reading Interstitial AD Image from local...",
                                   "CrossPromotion: Interstitial Image ",
                                   "CrossPromotion: Reading Interstitial AD Image from Server...",
                                   "Image ",
                                   "CrossPromotion: Unable to load Interstitial image from server!"};
constexpr Texts kBannerTexts{"Banner",
                             "banner",
                             "CrossPromotion: Reading banner AD Image from local...",
                             "CrossPromotion: Banner Image ",
                             "CrossPromotion: Reading Banner AD Image from Server...",
                             "CrossPromotion: Banner Image ",
                             "CrossPromotion: Unable to load banner image from server!"};

// A text from outside, cut short and kept to printable ASCII for a log line.
std::string Shown(const std::string& text) {
    // A text of 80 bytes passes whole; one of 81 gives its first 80 and "...". Replacement works
    // byte by byte, so a two-byte UTF-8 character becomes two question marks.
    std::string out;
    for (char c : text.substr(0, 80)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > 80 ? out + "..." : out;
}

// A view, not a copy: the string must outlive the span and stay unchanged while it is used.
std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

// One kind's state as references into the manager, so that the same code serves the interstitial
// and the banner. It is cheap to build and meant to be short-lived: games points into
// crossPromotionData, which a new read replaces, so a List must not be carried across a co_await.
struct CrossPromotionManager::List {
    std::vector<PromotedGame>* games;  // null while no data file has been read
    int& counter;
    std::vector<platform::Sprite>& sprites;
    std::vector<std::string>& ids;
    std::vector<Kept>& kept;
    Showing& showing;
    bool& ready;
    const Texts& texts;
    // With no data the size is 0, so the loading loops end at once without touching the null
    // pointer.
    int size() const { return games ? static_cast<int>(games->size()) : 0; }
};

CrossPromotionManager::List CrossPromotionManager::ListOf(Kind kind) {
    // Only the games pointer depends on the data; the other references are to members and are
    // valid before any file is read.
    const bool data = crossPromotionData.has_value();
    if (kind == Kind::Interstitial)
        return {data ? &crossPromotionData->interstitialGamesList.interstitialDataList : nullptr,
                _interstitialADCounter,
                interstitialSprites,
                interstitialStoreID,
                interstitialKept_,
                interstitialShowing_,
                _isCrossPromotionInterstitialReady,
                kInterstitialTexts};
    return {data ? &crossPromotionData->bannerGamesList.bannerDataList : nullptr,
            _bannerADCounter,
            bannerSprites,
            bannerStoreID,
            bannerKept_,
            bannerShowing_,
            _isCrossPromotionBannerReady,
            kBannerTexts};
}

void CrossPromotionManager::Awake() {
    StaticInstance<CrossPromotionManager>::Awake();
}

// Seconds to wait after the given number of earlier failures: 0 gives 1, 3 gives 8, 8 gives 256. 9
// reaches 512 and is cut to 300. The loop stops once the limit is passed, so a large count neither
// overflows nor costs time.
double CrossPromotionManager::RetryDelay(int failures) {
    double delay = kFirstRetry;
    for (int i = 0; i < failures && delay < kLastRetry; ++i) delay *= 2.0;
    return std::min(delay, kLastRetry);
}

// CommonLink.save and the pictures share this folder, so a different _accountName has its own
// separate copy.
std::string CrossPromotionManager::AccountFolder() const {
    return world().device.persistentDataPath().string() + "/CrossPromotionData/" + _accountName;
}

// The index is the game's place in the data file, not its position in the kept lists: banner game
// 2 is Banner2.png even when game 1 was skipped.
std::string CrossPromotionManager::PicturePath(Kind kind, int index) const {
    const Texts& t = kind == Kind::Interstitial ? kInterstitialTexts : kBannerTexts;
    return AccountFolder() + "/" + t.file + std::to_string(index) + ".png";
}

// The key that joins a sprite to its decoded picture. Keep, Prepare and LetGoOfShown must all
// build it from the same index, or the sprite would name a picture that was not added.
std::string CrossPromotionManager::PictureName(Kind kind, int index) const {
    const Texts& t = kind == Kind::Interstitial ? kInterstitialTexts : kBannerTexts;
    return std::string("CrossPromotion/") + t.file + std::to_string(index);
}

// Only logs; nothing is thrown, so the caller goes on and must handle the failure itself.
void CrossPromotionManager::Exception(const std::string& message) {
    world().log.Error(std::string(kPrefix) + "Exception : " + message);
}

void CrossPromotionManager::Promo(const char* format, const char* event, const std::string& storeID) {
    world().events.Emit("promo", {{"format", format}, {"event", event}, {"storeID", storeID}});
}

// Logs the reason for a failure and returns nullopt; the choice between fetching again and
// retrying later is the caller's.
std::optional<CrossPromotionData> CrossPromotionManager::JsonConverter(const std::string& jsonString) {
    std::string error;
    std::optional<CrossPromotionData> data = ReadCrossPromotionData(jsonString, error);
    if (!data) Exception(error);
    return data;
}

bool CrossPromotionManager::IsAppInstalled(const std::string& bundleID) {
    return world().device.IsAppInstalled(bundleID);
}

bool CrossPromotionManager::Skipped(Kind kind, int index, const PromotedGame& game) {
    // A storeID goes into a store link and a query to the package manager: only a package identifier may.
    if (!IsPackageIdentifier(game.storeID)) {
        world().log.Error(std::string(kPrefix) + "the " + ListOf(kind).texts.format + " game " + std::to_string(index) +
                          " is left out: its storeID \"" + Shown(game.storeID) + "\" is not a package identifier");
        return true;
    }
    // Neither a game already on the device nor this game itself is promoted. This is asked while
    // the lists load, so a game installed afterwards stays in its list for the run.
    return IsAppInstalled(game.storeID) || game.storeID == packageIdentifier;
}

void CrossPromotionManager::CapGames() {
    if (!crossPromotionData) return;
    // A negative setting counts as 0. Converted directly to size_t it would become a huge number
    // and lift the cap.
    const size_t cap = static_cast<size_t>(std::max(maxGamesPerList, 0));
    for (Kind kind : {Kind::Interstitial, Kind::Banner}) {
        List list = ListOf(kind);
        if (list.games->size() <= cap) continue;
        world().log.Error(std::string(kPrefix) + "the " + list.texts.format + " list names " +
                          std::to_string(list.games->size()) + " games; only the first " + std::to_string(cap) +
                          " are promoted");
        // Cutting the tail keeps the remaining indexes, and so the picture file names, unchanged:
        // with a cap of 3, a list of 5 keeps games 0 to 2.
        list.games->resize(cap);
    }
}

// Adds one game to the three parallel lists, which must stay equal in length and order. If game 1
// of 0, 1 and 2 is skipped, positions 0 and 1 hold the indexes 0 and 2; the kept index leads back
// to the file and the picture name.
void CrossPromotionManager::Keep(Kind kind, Kept kept, const std::string& storeID) {
    List list = ListOf(kind);
    list.sprites.push_back({PictureName(kind, kept.index)});
    list.ids.push_back(storeID);
    list.kept.push_back(std::move(kept));
}

void CrossPromotionManager::ListDone(Kind kind, bool fromServer) {
    List list = ListOf(kind);
    // Set even when no game was kept; the two IsLoaded methods therefore also test that there are
    // sprites.
    list.ready = true;
    PrepareNext(kind);
    if (kind == Kind::Interstitial) {
        world().log.Info(fromServer ? "CrossPromotion: All Interstitial AD Images Loaded From Server!"
                                    : "CrossPromotion: All Interstitial AD Images Loaded From Local!");
        return;
    }
    // After a local load the rotation starts without asking the ads manager, because each refresh
    // checks for a network banner itself.
    if (!fromServer) {
        ShowCrossPromotionBannerAD();
        return;
    }
    world().log.Info("CrossPromotion: All Banner AD Images Loaded From Server!");
    const AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->checkAdBannerLoaded) ShowCrossPromotionBannerAD();
}

// The count is reset only when Decode runs, so a count left from an earlier frame is reported as
// 0.
size_t CrossPromotionManager::DecodedPixelsThisFrame() const {
    return budgetFrame_ == world().time.frameCount ? decodedThisFrame_ : 0;
}

// Waits frame by frame until the budget has room. It ends with an empty hold only when the request
// could not fit at all, so callers must test the hold before going on.
platform::Sequence CrossPromotionManager::TakeMemory(size_t bytes, std::optional<PromoMemory::Hold>& hold) {
    while (!(hold = memory.Take(bytes)) && memory.CouldFit(bytes)) co_await platform::WaitFrame();
}

// Runs the decoder to its end, success or failure; the caller tells them apart with failed().
// Decodes running side by side share the frame's budget: with 100000 pixels allowed and 60000
// already used by another, this one is offered 40000.
platform::Sequence CrossPromotionManager::Decode(platform::PngSlices& slices) {
    // A row never waits for a frame with room for more than itself: the budget is at least the widest one.
    const size_t budget = std::max<size_t>(decodePixelsPerFrame, decodeLimits.maxWidth);
    for (;;) {
        // The first decode to run in a new frame resets the shared count; later ones in that frame
        // add to it.
        if (budgetFrame_ != world().time.frameCount) {
            budgetFrame_ = world().time.frameCount;
            decodedThisFrame_ = 0;
        }
        if (decodedThisFrame_ < budget) decodedThisFrame_ += slices.Step(budget - decodedThisFrame_);
        if (slices.done()) co_return;
        co_await platform::WaitFrame();
    }
}

// The size in screen pixels at which the picture is drawn, so that it need not be decoded larger.
// With a 1080x1920 reference and a 540x1200 screen the scale is min(0.5, 0.625) = 0.5, and an
// 800x400 rectangle gives 400x200. Without an image or its RectTransform the whole reference area
// is used.
platform::PictureSize CrossPromotionManager::DrawnBox(Kind kind) const {
    const platform::Image* image = kind == Kind::Interstitial ? interstitialADImage : _bannerADPicture;
    const platform::Vector2 reference = world().settings.referenceSize;
    const platform::Screen& screen = world().screen;
    const float scale = std::min(screen.width / reference.x, screen.height / reference.y);
    platform::Rect rect{0.0f, 0.0f, reference.x, reference.y};
    if (image)
        if (const auto* rt = image->gameObject().GetComponent<platform::RectTransform>()) rect = rt->ScreenRect();
    return {static_cast<int>(std::ceil(rect.w * scale)), static_cast<int>(std::ceil(rect.h * scale))};
}

// ---- Loading ----

void CrossPromotionManager::LoadCrossPromotionDataFromServer() {
    // One load at a time: a second call while pictures are still coming would read the lists twice.
    if (dataDownload_.running() || localLoad_.running() || interstitialDownload_.running() || bannerDownload_.running())
        return;
    // Set before either branch, because DataDownload writes to this path without working it out
    // itself.
    _crossPromotionCommonLinkPath = AccountFolder() + "/CommonLink.save";
    // With an error code exists does not throw; if the check fails it returns false and the data
    // comes from the server.
    std::error_code ec;
    if (std::filesystem::exists(_crossPromotionCommonLinkPath, ec)) {
        world().log.Info("CrossPromotion: File Found! Loading from file");
        LoadLocal();
    } else {
        world().log.Info("CrossPromotion: No file found! Loading  from server");
        StartDataDownload();
    }
}

// Reads the saved data file and starts on its pictures. A failure at any stage, whether reading,
// unwrapping or parsing, ends in the same place: a download from the server.
void CrossPromotionManager::LoadLocal() {
    _crossPromotionCommonLinkPath = AccountFolder() + "/CommonLink.save";
    std::string bytes, error;
    // The envelope adds a few bytes around the text.
    const FileReadStatus read =
        platform::ReadDataFile(_crossPromotionCommonLinkPath, dataLimits.maxBytes + 64, bytes, error);
    // A copy that is not a regular file, or too large, is fetched again like a damaged one.
    if (read != FileReadStatus::Ok)
        Exception("CommonLink.save " + (read == FileReadStatus::Missing ? std::string("is missing") : error));
    const std::optional<std::string> text = read == FileReadStatus::Ok ? UnwrapEnvelope(BytesOf(bytes)) : std::nullopt;
    if (text) {
        // A failed parse leaves crossPromotionData empty, which CapGames accepts and the test
        // below turns into a download.
        crossPromotionData = JsonConverter(*text);
        CapGames();
    }
    if (text && crossPromotionData) {
        localLoad_ = StartSequence(LocalPictures());
        return;
    }
    world().log.Error("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
    StartDataDownload();
}

platform::Sequence CrossPromotionManager::LocalPictures() {
    // One picture file a frame: each is read whole (to check its header and learn its size) and let go;
    // it is read again when it is to be shown.
    bool ok = true, readThisFrame = false;
    for (Kind kind : {Kind::Interstitial, Kind::Banner}) {
        bool listOk = true;
        // The counter is a member shared with PictureDownload and marks the next game to look at,
        // so either sequence can take up where the other stopped.
        while (ListOf(kind).counter < ListOf(kind).size()) {
            List list = ListOf(kind);
            const int index = list.counter;
            const PromotedGame game = (*list.games)[index];
            if (Skipped(kind, index, game)) {
                // A skipped game still uses up its index, which keeps the later indexes in step
                // with the file names.
                ++list.counter;
                continue;
            }
            if (readThisFrame) {
                co_await platform::WaitFrame();
                readThisFrame = false;
                continue;  // the lists are looked at again after the wait
            }
            world().log.Info(list.texts.readingLocal);
            const std::string path = PicturePath(kind, index);
            std::string bytes, error;
            const FileReadStatus read = platform::ReadDataFile(path, pictureLimits.maxBytes, bytes, error);
            readThisFrame = true;
            std::optional<platform::PngInfo> info;
            // Only the header is checked here. Damage further in shows when Prepare decodes the
            // picture, which then drops the game.
            if (read == FileReadStatus::Ok) info = platform::ReadPngInfo(BytesOf(bytes), decodeLimits, &error);
            if (!info) {
                // Both lists are read even when the first fails, so that what is there can show.
                std::string why = path;
                if (read == FileReadStatus::Missing)
                    why += " is missing";
                else
                    why += (read == FileReadStatus::Ok ? " is not a usable picture: " : " ") + error;
                Exception(why);
                listOk = false;
                // The counter stays on the failed game, so PictureDownload later begins with it
                // and the pictures already kept are not fetched again.
                break;
            }
            // The file's size is remembered so that Prepare can reserve memory for reading it
            // again.
            Keep(kind, {.index = index, .info = *info, .size = bytes.size()}, game.storeID);
            world().log.Info(list.texts.loadedLocal + std::to_string(index) + " Loaded Successfully.");
            ++list.counter;
        }
        // Only a list read to its end becomes ready; a broken one waits for the server download to
        // finish it.
        if (listOk) ListDone(kind, false);
        ok = ok && listOk;
    }
    if (ok) co_return;
    // A copy that cannot be used (a picture missing or damaged since) is fetched again from the server.
    world().log.Error("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
    StartDataDownload();
}

// The running test makes repeated calls harmless: a download that is retrying carries on with its
// own delays.
void CrossPromotionManager::StartDataDownload() {
    if (!dataDownload_.running()) dataDownload_ = StartSequence(DataDownload());
}

void CrossPromotionManager::LoadCrossPromotionInterstitialADFromServer() {
    StartPictureDownload(Kind::Interstitial);
}

void CrossPromotionManager::LoadCrossPromotionBannerADFromServer() {
    StartPictureDownload(Kind::Banner);
}

// Each kind has its own handle, so both lists can download side by side but neither twice at once,
// which would put games in the list double.
void CrossPromotionManager::StartPictureDownload(Kind kind) {
    platform::SequenceHandle& running = kind == Kind::Interstitial ? interstitialDownload_ : bannerDownload_;
    if (!running.running()) running = StartSequence(PictureDownload(kind));
}

// Repeats until a body parses, with no limit on tries; only a memory budget too small for the
// request ends it early. The waits after failures are 1, 2, 4 seconds and so on, as RetryDelay
// gives them.
platform::Sequence CrossPromotionManager::DataDownload() {
    for (int failures = 0;; ++failures) {
        std::optional<PromoMemory::Hold> hold;
        // Reserved for the largest body allowed, since the real size is not known yet: a limit of
        // 100000 bytes reserves 800000.
        co_await TakeMemory(dataLimits.maxBytes * kDataMemoryPerByte, hold);
        if (!hold) {
            Exception("the data file does not fit the promotion's memory budget");
            co_return;
        }
        world().log.Info("CrossPromotion: Loading Data from server...");
        platform::WebRequest request = world().web.Get(_plistLink, dataLimits);
        co_await platform::WaitTask(request.task());
        const platform::WebResponse& r = request.response();
        const double delay = RetryDelay(failures);
        if (!r.ok()) {
            world().log.Error("CrossPromotion: Unable to Load Cross promotion! Check your URL!");
            world().log.Error(std::string(kPrefix) + "the data request ended " + platform::WebOutcomeName(r.outcome) +
                              " (" + r.error + "); trying again in " + std::to_string(static_cast<int>(delay)) + " s");
            // Given back before the wait, which can last five minutes, so that pictures can use
            // the memory meanwhile.
            hold.reset();
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        const std::string body = r.text();
        std::optional<CrossPromotionData> data = JsonConverter(body);
        if (!data) {
            // Kept, a body that is no data file would stop the promotion on this device for good.
            world().log.Error(std::string(kPrefix) + "the data file is not kept; trying again in " +
                              std::to_string(static_cast<int>(delay)) + " s");
            hold.reset();
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        crossPromotionData = std::move(data);
        CapGames();
        world().log.Info("CrossPromotion: Data loaded in object....");
        std::error_code ec;
        std::filesystem::create_directories(AccountFolder(), ec);
        // The text is saved as received, so LoadLocal parses the same JSON next time and applies
        // the cap again. If the folder cannot be made the write is not tried; either failure is
        // only logged, and the data in memory still serves this run.
        if (ec || !platform::Device::WriteAllBytes(_crossPromotionCommonLinkPath, WrapEnvelope(body)))
            Exception("CommonLink.save cannot be written" + (ec ? ": " + ec.message() : std::string()));
        // For an empty list no download starts, so this path does not call ListDone for it.
        if (!crossPromotionData->interstitialGamesList.interstitialDataList.empty()) {
            world().log.Info("CrossPromotion: Interstitial Data found! Loading started..");
            LoadCrossPromotionInterstitialADFromServer();
        }
        if (!crossPromotionData->bannerGamesList.bannerDataList.empty()) {
            world().log.Info("CrossPromotion: Banner Data found! Loading started..");
            LoadCrossPromotionBannerADFromServer();
        }
        co_return;
    }
}

// Fetches, checks and stores one picture after another from the list's counter onwards. Each game
// ends in one of three ways: skipped, kept, or left out after its tries. All three advance the
// counter, so one bad picture cannot block those behind it.
platform::Sequence CrossPromotionManager::PictureDownload(Kind kind) {
    int failures = 0;
    // The list is looked up afresh after every wait: the record may have been read again meanwhile.
    while (ListOf(kind).counter < ListOf(kind).size()) {
        List list = ListOf(kind);
        const int index = list.counter;
        // A copy, because the list it comes from may be replaced during the waits below.
        const PromotedGame game = (*list.games)[index];
        if (Skipped(kind, index, game)) {
            ++list.counter;
            continue;
        }
        world().log.Info(list.texts.readingServer);
        // The screen's orientation at this moment decides which picture is stored; turning the
        // device later does not fetch the other.
        const std::string& chosen = world().screen.portrait() ? game.portraitImagePath : game.landscapeImagePath;
        // A relative address is the data file's neighbour; a picture may be a file only when the data file is.
        const std::string url = platform::ResolveWebAddress(_plistLink, chosen);
        const std::string scheme = platform::WebScheme(url);
        const bool allowed =
            scheme == "http" || scheme == "https" || (scheme == "file" && platform::WebScheme(_plistLink) == "file");
        // The reason for an address that is not allowed; the later steps overwrite it with their
        // own.
        std::string why = "only http and https addresses are fetched for pictures";
        // The body at its cap and a decoder that checks it, taken before the request so that none waits.
        const platform::PngInfo widest{{static_cast<int>(decodeLimits.maxWidth), 1}, false};
        const size_t need = pictureLimits.maxBytes + platform::PngSlices::WorkingBytes(widest, {});
        std::optional<PromoMemory::Hold> hold;
        // An address that is not allowed reserves nothing. Its empty hold also skips the request
        // and marks the failure below as final.
        if (allowed) co_await TakeMemory(need, hold);
        if (allowed && !hold) why = "a picture does not fit the promotion's memory budget";
        platform::WebRequest request;
        std::optional<platform::PngInfo> info;
        if (hold) {
            request = world().web.Get(url, pictureLimits);
            co_await platform::WaitTask(request.task());
            const platform::WebResponse& r = request.response();
            why = r.error;
            // Checked by decoding it once, in slices: a picture that does not decode within the limits
            // counts as a failed download.
            if (r.ok()) {
                platform::PngSlices check(r.body, decodeLimits);
                co_await Decode(check);
                if (check.failed())
                    why = check.error();
                else
                    info = check.info();
            }
        }
        List now = ListOf(kind);
        // The index names a place in the list as it was; storing under it after the counter has
        // moved could give a game the wrong picture.
        if (now.counter != index) co_return;  // the lists were read again meanwhile
        if (!info) {
            world().log.Error(now.texts.failedServer);
            // An address that may not be fetched, or a picture the budget could never hold, stays so.
            if (++failures >= pictureTries || !hold) {
                world().log.Error(std::string(kPrefix) + "the " + now.texts.format + " game " + std::to_string(index) +
                                  " is left out for this run after " + std::to_string(failures) +
                                  (failures == 1 ? " try: " : " tries: ") + why);
                failures = 0;
                // Moving on without Keep is what leaves the game out.
                ++now.counter;
                continue;
            }
            // One less, since the failure has already been counted. With pictureTries at 3 the
            // waits are 1 and 2 seconds, and the third failure gives the game up.
            const double delay = RetryDelay(failures - 1);
            world().log.Error(std::string(kPrefix) + now.texts.format + " picture " + std::to_string(index) + ": " +
                              why + "; trying again in " + std::to_string(static_cast<int>(delay)) + " s");
            hold.reset();
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        // Tries are counted per picture, so the next one starts again with all of them.
        failures = 0;
        // The device copy holds the bytes exactly as they came.
        const std::vector<uint8_t>& body = request.response().body;
        Kept kept{.index = index, .info = *info, .size = body.size()};
        std::error_code ec;
        std::filesystem::create_directories(AccountFolder(), ec);
        const bool written = platform::Device::WriteAllBytes(PicturePath(kind, index), body);
        if (!written) {
            // Without a device copy the bytes stay in memory for this run, if the budget has room for them.
            if (std::optional<PromoMemory::Hold> held = memory.Take(body.size())) {
                // Take was asked once, without waiting, while the download's own hold was still in
                // force, so the budget needs room for these bytes on top of it.
                held->Pin();
                // Shared, so that a Prepare in progress keeps the bytes alive independently of the
                // entry in the kept list.
                kept.inMemory = std::make_shared<const std::vector<uint8_t>>(body);
                kept.hold = std::move(*held);
            }
            Exception(
                PicturePath(kind, index) + " cannot be written; " +
                (kept.inMemory ? "the picture is kept in memory for this run" : "the game is left out for this run"));
        }
        // With neither a file nor bytes in memory Prepare would have nothing to read, so the game
        // gets no entry.
        if (written || kept.inMemory) {
            Keep(kind, std::move(kept), game.storeID);
            world().log.Info(now.texts.loadedServer + std::to_string(index) + " Loaded Successfully.");
        }
        ++now.counter;
    }
    // Reached also when every game was skipped or left out, or when the local load had already
    // finished this list.
    ListDone(kind, true);
}

// ---- The pictures in use ----

void CrossPromotionManager::PrepareNext(Kind kind) {
    List list = ListOf(kind);
    Showing& s = list.showing;
    // At most one picture per kind is decoded ahead. An empty list, a waiting picture or a running
    // Prepare makes the call do nothing, so callers need not check first.
    if (list.sprites.empty() || s.nextReady || s.preparing) return;
    const int position = world().device.RandomRange(0, static_cast<int>(list.sprites.size()));
    // The same game was drawn again and is still decoded, so it is ready at once; PutNextOnScreen
    // sees equal positions and changes nothing.
    if (position == s.shown) {
        s.next = position;
        s.nextReady = true;
        return;
    }
    // The interstitial's picture is let go once its panel is closed: only one of them is ever decoded.
    const bool onScreen = kind == Kind::Interstitial ? interstitialADPanel && interstitialADPanel->activeSelf()
                                                     : _bannerADPicture && _bannerADPicture->gameObject().activeSelf();
    // A banner stays visible while its successor is decoded, so unlike the interstitial it can
    // need memory for two pictures.
    if (kind == Kind::Interstitial && !onScreen) LetGoOfShown(kind);
    // Set before the start, because Prepare clears it at each of its ends.
    s.preparing = true;
    StartSequence(Prepare(kind, position));
}

// Turns one kept entry into a decoded picture and marks it as next. The position stays valid
// across the waits: Keep only appends, and entries are erased only by Drop, which is called from
// here, while preparing allows one Prepare per kind.
platform::Sequence CrossPromotionManager::Prepare(Kind kind, int position) {
    Showing& s = ListOf(kind).showing;  // a member: it stays where it is across the waits
    // This reference may be used only up to the first wait, as Keep can move the list's storage;
    // what is needed later is copied out here.
    const Kept& kept = ListOf(kind).kept[position];
    const int index = kept.index;
    const platform::PngInfo info = kept.info;
    const std::shared_ptr<const std::vector<uint8_t>> inMemory = kept.inMemory;
    const platform::PictureSize box = DrawnBox(kind);
    // Bytes already in memory have their own hold and are not counted twice. A 200000-byte file
    // with 1500000 bytes of working memory asks for 1700000, the same picture in memory only
    // 1500000.
    const size_t need = (inMemory ? 0 : kept.size) + platform::PngSlices::WorkingBytes(info, box);
    std::optional<PromoMemory::Hold> hold;
    co_await TakeMemory(need, hold);
    if (!hold) {
        // Cleared before Drop on each failing path; otherwise the new draw that Drop schedules
        // would be turned away by PrepareNext.
        s.preparing = false;
        Drop(kind, position, "it does not fit the promotion's memory budget");
        co_return;
    }
    std::string file, error;
    if (!inMemory) {
        const std::string path = PicturePath(kind, index);
        const FileReadStatus read = platform::ReadDataFile(path, pictureLimits.maxBytes, file, error);
        if (read != FileReadStatus::Ok) {
            s.preparing = false;
            Drop(kind, position, path + (read == FileReadStatus::Missing ? " is missing" : " " + error));
            co_return;
        }
    }
    platform::DecodedPicture picture;
    {
        // The decoder reads directly from these bytes, so they must outlive it; the inner block
        // ends the decoder before the file's text is cleared.
        platform::PngSlices slices(inMemory ? std::span<const uint8_t>(*inMemory) : BytesOf(file), decodeLimits, box);
        co_await Decode(slices);
        if (slices.failed()) {
            s.preparing = false;
            Drop(kind, position, PicturePath(kind, index) + " is not a usable picture: " + slices.error());
            co_return;
        }
        picture = slices.Take();
    }
    file = {};
    // From the working amount down to the finished picture alone. This must come before AddImage,
    // which is handed the pixels by move and leaves no size to ask for.
    hold->ShrinkTo(picture.rgba.size());
    hold->Pin();
    world().pictures.AddImage(PictureName(kind, index), picture.width, picture.height, std::move(picture.rgba));
    s.next = position;
    // The hold travels with the picture: nextHold while it waits, shownHold once on screen,
    // released when LetGoOfShown removes it.
    s.nextHold = std::move(*hold);
    s.nextReady = true;
    s.preparing = false;
    // A refresh came while this picture was being decoded, so its turn is made up now. The timer
    // test keeps a banner hidden when its rotation has been cancelled.
    if (kind == Kind::Banner && s.refreshWhenReady && IsInvoking(kRefresh)) RefreshCrossPromotionBannerAD();
}

// Call only when nextReady is set. The old picture is released first, while shown still names it;
// when next equals shown there is no new picture or hold to move.
void CrossPromotionManager::PutNextOnScreen(Kind kind) {
    Showing& s = ListOf(kind).showing;
    if (s.next != s.shown) {
        LetGoOfShown(kind);
        s.shown = s.next;
        s.shownHold = std::move(s.nextHold);
    }
    s.nextReady = false;
}

void CrossPromotionManager::LetGoOfShown(Kind kind) {
    List list = ListOf(kind);
    Showing& s = list.showing;
    // A shown of -1 means no picture is held, so a second call does nothing.
    if (s.shown < 0) return;
    world().pictures.Remove(PictureName(kind, list.kept[s.shown].index));
    s.shownHold.Release();
    s.shown = -1;
}

void CrossPromotionManager::Drop(Kind kind, int position, const std::string& why) {
    List list = ListOf(kind);
    Showing& s = list.showing;
    world().log.Error(std::string(kPrefix) + "the " + list.texts.format + " game " +
                      std::to_string(list.kept[position].index) + " is left out for this run: " + why);
    // All three lists lose the same position, which keeps them parallel.
    list.sprites.erase(list.sprites.begin() + position);
    list.ids.erase(list.ids.begin() + position);
    list.kept.erase(list.kept.begin() + position);
    // Entries behind the gap move up by one: with position 4 shown and 2 dropped, the shown
    // picture is now at 3. The two are not equal here, since PrepareNext does not decode the
    // position already shown.
    if (s.shown > position) --s.shown;
    // The current index follows the shown picture so that taps report the right game; 0 stands in
    // while nothing is shown.
    if (kind == Kind::Interstitial)
        _currentInterstitialADIndex = std::max(s.shown, 0);
    else
        _currentBannerADIndex = std::max(s.shown, 0);
    // Another game is drawn in its place (from the next frame: a failing copy must not loop in this one).
    Invoke(std::string("CrossPromotionPrepare") + list.texts.file, 0.0f, [this, kind] { PrepareNext(kind); });
}

// ---- Interstitial ----

bool CrossPromotionManager::IsCrossPromotionInterstitialIsLoaded() const {
    // The interstitial counts as loaded only once its next picture is decoded, because it must
    // appear the moment it is asked for.
    return _isCrossPromotionInterstitialReady && !interstitialSprites.empty() && interstitialShowing_.nextReady;
}

bool CrossPromotionManager::IsCrossPromotionBannerIsLoaded() const {
    // No decoded picture is required here: a refresh that finds none waits for it through
    // refreshWhenReady.
    return _isCrossPromotionBannerReady && !bannerSprites.empty();
}

void CrossPromotionManager::ShowCrossPromotionInterstitialAD(AdResultCallback onCompleteCallBack,
                                                             AdResultCallback onSkippedCallBack,
                                                             AdResultCallback onFailedCallBack) {
    // Ready with no picture (every game left out) would be an empty panel: that is not ready either.
    if (!IsCrossPromotionInterstitialIsLoaded() || !interstitialADPanel || !interstitialADImage) {
        // The callbacks are neither stored nor called on this path, so an earlier interstitial's
        // callbacks are not replaced.
        world().log.Info("CrossPromotion: CrossPromotion Interstitial is not ready yet!");
        return;
    }
    _onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
    _onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
    _onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
    // Everything is muted while the panel is open; both the tap and the close set the volume back
    // to 1.
    world().audio.SetVolumeOfAll(0.0f);
    // This sets shown, which the next line uses as the index for the sprite and the store link.
    PutNextOnScreen(Kind::Interstitial);
    _currentInterstitialADIndex = interstitialShowing_.shown;
    interstitialADPanel->SetActive(true);
    interstitialADImage->sprite = interstitialSprites[_currentInterstitialADIndex];
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->CheckIsBannerLoaded()) ads->DestroyBanner();
    // Also stops the rotation, so that no banner appears beside the interstitial; the ShowBanner
    // call after it ends asks for one again.
    HideCrossPromotionBanner();
    Promo("interstitial", "shown", interstitialStoreID[_currentInterstitialADIndex]);
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClicked() {
    // Once the panel is hidden a second tap is ignored, so the result is reported once for each
    // showing.
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return;
    world().audio.SetVolumeOfAll(1.0f);
    const std::string& id = interstitialStoreID[_currentInterstitialADIndex];
    Promo("interstitial", "tapped", id);
    world().device.OpenURL(kStoreLink + id);
    CompleteAdResult(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                     _onFailedInterstitialAdCallBack, kInterstitialText);
    // Hidden before PrepareNext, which looks at the panel's state to decide whether the old
    // picture can be released before the next is decoded.
    interstitialADPanel->SetActive(false);
    PrepareNext(Kind::Interstitial);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

// True means the back action was used up here by closing the panel; false leaves it to others.
bool CrossPromotionManager::OnBackRequested() {
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return false;
    // Ties this method to the back policy: if the policy for this screen changes, the build stops
    // here.
    static_assert(BackActionFor(BackScreen::PromoInterstitial) == BackAction::ClosePromo);
    OnCrossPromotionInterstitialADClosed();
    return true;
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClosed() {
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return;
    Promo("interstitial", "closed", interstitialStoreID[_currentInterstitialADIndex]);
    // Closing goes through the same CompleteAdResult call as a tap; only the promo event tells the
    // two apart.
    CompleteAdResult(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                     _onFailedInterstitialAdCallBack, kInterstitialText);
    world().audio.SetVolumeOfAll(1.0f);
    // As with a tap, the panel must be hidden before PrepareNext so that the old picture can be
    // released.
    interstitialADPanel->SetActive(false);
    PrepareNext(Kind::Interstitial);
    world().log.Info("CrossPromotion: Closing interstitial AD CP");
    if (auto* listener = world().FindComponent<platform::AudioListener>()) listener->SetEnabled(true);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

// ---- Banner ----

void CrossPromotionManager::ShowCrossPromotionBannerAD() {
    if (!_isCrossPromotionBannerReady || !crossPromotionData) return;
    // One rotation at a time: every ShowBanner after an interstitial would otherwise add another and the
    // pictures would change ever faster.
    CancelInvoke(kRefresh);
    // A time of 0 or less in the data file counts as 1 second, so the timer always gets a positive
    // period.
    const float period = static_cast<float>(std::max(1, crossPromotionData->bannerGamesList.bannerRefreshTime));
    // The first turn comes after 0.1 seconds, then one each period: with the default of 10, at
    // about 0.1, 10.1 and 20.1 seconds.
    InvokeRepeating(kRefresh, 0.1f, period, [this] { RefreshCrossPromotionBannerAD(); });
}

void CrossPromotionManager::RefreshCrossPromotionBannerAD() {
    const AdsManager* ads = AdsManager::Instance();
    // Only this turn is passed over; the timer runs on, so the promotion can appear on a later
    // turn once the network's banner is gone.
    if ((ads && ads->checkAdBannerLoaded) || !IsCrossPromotionBannerIsLoaded() || !_bannerADPicture) return;
    // The picture of this turn is still being decoded: it goes on screen as soon as it is.
    bannerShowing_.refreshWhenReady = !bannerShowing_.nextReady;
    if (!bannerShowing_.nextReady) return;
    // Hidden during the change, because PutNextOnScreen may remove the picture that the old sprite
    // still names.
    _bannerADPicture->gameObject().SetActive(false);
    PutNextOnScreen(Kind::Banner);
    _currentBannerADIndex = bannerShowing_.shown;
    _bannerADPicture->sprite = bannerSprites[_currentBannerADIndex];
    _bannerADPicture->gameObject().SetActive(true);
    Promo("banner", "shown", bannerStoreID[_currentBannerADIndex]);
    // Started right after the change, so that decoding has the whole period until the next turn.
    PrepareNext(Kind::Banner);
}

void CrossPromotionManager::OnCrossPromotionBannerClicked() {
    // An empty list is refused before the current index, which is 0 even with no game left, is
    // used on it.
    if (bannerStoreID.empty() || !_bannerADPicture || !_bannerADPicture->gameObject().activeSelf()) return;
    const std::string& id = bannerStoreID[_currentBannerADIndex];
    world().log.Info(id);
    Promo("banner", "tapped", id);
    world().device.OpenURL(kStoreLink + id);
}

void CrossPromotionManager::HideCrossPromotionBanner() {
    CancelInvoke(kRefresh);
    // Without this a Prepare still running could treat the missed turn as due once a new rotation
    // starts. A picture already decoded is kept for that rotation.
    bannerShowing_.refreshWhenReady = false;
    if (_bannerADPicture) _bannerADPicture->gameObject().SetActive(false);
}

}  // namespace snackline
