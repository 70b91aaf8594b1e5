// The cross-promotion: loading the data and pictures (device copy or server), the interstitial and the banner.
#include "game/promo/CrossPromotionManager.h"

#include <algorithm>
#include <filesystem>

#include "game/ads/AdsManager.h"
#include "game/core/BackPolicy.h"
#include "game/data/SaveCodec.h"
#include "platform/Audio.h"
#include "platform/DataFile.h"
#include "platform/World.h"

namespace snackline {

namespace {

constexpr const char* kPrefix = "CrossPromotion: ";
constexpr const char* kRefresh = "RefreshCrossPromotionBannerAD";
constexpr const char* kInterstitialText = "Cross-promotion Interstitial";
constexpr const char* kStoreLink = "market://details?id=";
constexpr double kFirstRetry = 1.0;
constexpr double kLastRetry = 300.0;

// The log lines that differ between the two lists.
struct Texts {
    const char* file;    // picture file name before the index
    const char* format;  // in `promo` events and error lines
    const char* readingLocal;
    const char* loadedLocal;  // before the index; " Loaded Successfully." follows
    const char* readingServer;
    const char* loadedServer;
    const char* failedServer;
};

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
    std::string out;
    for (char c : text.substr(0, 80)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > 80 ? out + "..." : out;
}

}  // namespace

struct CrossPromotionManager::List {
    const std::vector<PromotedGame>* games;  // null while no data file has been read
    int& counter;
    std::vector<platform::Sprite>& sprites;
    std::vector<std::string>& ids;
    bool& ready;
    const Texts& texts;
    int size() const { return games ? static_cast<int>(games->size()) : 0; }
};

CrossPromotionManager::List CrossPromotionManager::ListOf(Kind kind) {
    const bool data = crossPromotionData.has_value();
    if (kind == Kind::Interstitial)
        return {data ? &crossPromotionData->interstitialGamesList.interstitialDataList : nullptr,
                _interstitialADCounter,
                interstitialSprites,
                interstitialStoreID,
                _isCrossPromotionInterstitialReady,
                kInterstitialTexts};
    return {data ? &crossPromotionData->bannerGamesList.bannerDataList : nullptr,
            _bannerADCounter,
            bannerSprites,
            bannerStoreID,
            _isCrossPromotionBannerReady,
            kBannerTexts};
}

void CrossPromotionManager::Awake() {
    StaticInstance<CrossPromotionManager>::Awake();
}

double CrossPromotionManager::RetryDelay(int failures) {
    double delay = kFirstRetry;
    for (int i = 0; i < failures && delay < kLastRetry; ++i) delay *= 2.0;
    return std::min(delay, kLastRetry);
}

std::string CrossPromotionManager::AccountFolder() const {
    return world().device.persistentDataPath().string() + "/CrossPromotionData/" + _accountName;
}

std::string CrossPromotionManager::PicturePath(Kind kind, int index) const {
    const Texts& t = kind == Kind::Interstitial ? kInterstitialTexts : kBannerTexts;
    return AccountFolder() + "/" + t.file + std::to_string(index) + ".png";
}

void CrossPromotionManager::Exception(const std::string& message) {
    world().log.Error(std::string(kPrefix) + "Exception : " + message);
}

void CrossPromotionManager::Promo(const char* format, const char* event, const std::string& storeID) {
    world().events.Emit("promo", {{"format", format}, {"event", event}, {"storeID", storeID}});
}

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
    return IsAppInstalled(game.storeID) || game.storeID == packageIdentifier;
}

void CrossPromotionManager::Store(Kind kind, int index, const std::string& storeID, platform::DecodedPicture picture) {
    List list = ListOf(kind);
    const std::string name = std::string("CrossPromotion/") + list.texts.file + std::to_string(index);
    world().pictures.AddImage(name, picture.width, picture.height, std::move(picture.rgba));
    list.ids.push_back(storeID);
    list.sprites.push_back({name});
}

void CrossPromotionManager::ListDone(Kind kind, bool fromServer) {
    List list = ListOf(kind);
    list.ready = true;
    if (kind == Kind::Interstitial) {
        world().log.Info(fromServer ? "CrossPromotion: All Interstitial AD Images Loaded From Server!"
                                    : "CrossPromotion: All Interstitial AD Images Loaded From Local!");
        return;
    }
    if (!fromServer) {
        ShowCrossPromotionBannerAD();
        return;
    }
    world().log.Info("CrossPromotion: All Banner AD Images Loaded From Server!");
    const AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->checkAdBannerLoaded) ShowCrossPromotionBannerAD();
}

// ---- Loading ----

void CrossPromotionManager::LoadCrossPromotionDataFromServer() {
    // One load at a time: a second call while pictures are still coming would read the lists twice.
    if (dataDownload_.running() || interstitialDownload_.running() || bannerDownload_.running()) return;
    _crossPromotionCommonLinkPath = AccountFolder() + "/CommonLink.save";
    // Anything at the name counts as found, a link too: the reader then says why it cannot be used.
    std::error_code ec;
    if (std::filesystem::symlink_status(_crossPromotionCommonLinkPath, ec).type() !=
        std::filesystem::file_type::not_found) {
        world().log.Info("CrossPromotion: File Found! Loading from file");
        LoadLocal();
    } else {
        world().log.Info("CrossPromotion: No file found! Loading  from server");
        StartDataDownload();
    }
}

void CrossPromotionManager::LoadLocal() {
    _crossPromotionCommonLinkPath = AccountFolder() + "/CommonLink.save";
    std::string bytes, error;
    // The envelope adds a few bytes around the text.
    const platform::FileReadStatus read =
        platform::ReadDataFile(_crossPromotionCommonLinkPath, dataLimits.maxBytes + 64, bytes, error);
    // A copy that is not a regular file, or too large, is fetched again like a damaged one.
    if (read != platform::FileReadStatus::Ok)
        Exception("CommonLink.save " + (read == platform::FileReadStatus::Missing ? std::string("is missing") : error));
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::optional<std::string> text =
        read == platform::FileReadStatus::Ok ? UnwrapEnvelope({raw, bytes.size()}) : std::nullopt;
    bool ok = text.has_value();
    if (ok) {
        crossPromotionData = JsonConverter(*text);
        ok = crossPromotionData.has_value();
    }
    // Both lists are read even when the first fails, so that what is there can show.
    if (ok) {
        const bool interstitial = LoadLocalPictures(Kind::Interstitial);
        const bool banner = LoadLocalPictures(Kind::Banner);
        ok = interstitial && banner;
    }
    if (ok) return;
    // A copy that cannot be used (damaged, or a picture missing since) is fetched again from the server.
    world().log.Error("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
    StartDataDownload();
}

bool CrossPromotionManager::LoadLocalPictures(Kind kind) {
    List list = ListOf(kind);
    while (list.counter < list.size()) {
        const int index = list.counter;
        const PromotedGame game = (*list.games)[index];
        if (Skipped(kind, index, game)) {
            ++list.counter;
            continue;
        }
        world().log.Info(list.texts.readingLocal);
        const std::string path = PicturePath(kind, index);
        std::string bytes, error;
        const platform::FileReadStatus read = platform::ReadDataFile(path, pictureLimits.maxBytes, bytes, error);
        if (read != platform::FileReadStatus::Ok) {
            std::string message = path;
            message += read == platform::FileReadStatus::Missing ? " is missing" : " ";
            if (read != platform::FileReadStatus::Missing) message += error;
            Exception(message);
            return false;
        }
        const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
        std::optional<platform::DecodedPicture> picture =
            platform::DecodePng({raw, bytes.size()}, decodeLimits, &error);
        if (!picture) {
            std::string message = path;
            message += " is not a usable picture: ";
            message += error;
            Exception(message);
            return false;
        }
        Store(kind, index, game.storeID, std::move(*picture));
        world().log.Info(list.texts.loadedLocal + std::to_string(index) + " Loaded Successfully.");
        ++list.counter;
    }
    ListDone(kind, false);
    return true;
}

void CrossPromotionManager::StartDataDownload() {
    if (!dataDownload_.running()) dataDownload_ = StartSequence(DataDownload());
}

void CrossPromotionManager::LoadCrossPromotionInterstitialADFromServer() {
    StartPictureDownload(Kind::Interstitial);
}

void CrossPromotionManager::LoadCrossPromotionBannerADFromServer() {
    StartPictureDownload(Kind::Banner);
}

void CrossPromotionManager::StartPictureDownload(Kind kind) {
    platform::SequenceHandle& running = kind == Kind::Interstitial ? interstitialDownload_ : bannerDownload_;
    if (!running.running()) running = StartSequence(PictureDownload(kind));
}

platform::Sequence CrossPromotionManager::DataDownload() {
    for (int failures = 0;; ++failures) {
        world().log.Info("CrossPromotion: Loading Data from server...");
        platform::WebRequest request = world().web.Get(_plistLink, dataLimits);
        co_await platform::WaitTask(request.task());
        const platform::WebResponse& r = request.response();
        const double delay = RetryDelay(failures);
        if (!r.ok()) {
            world().log.Error("CrossPromotion: Unable to Load Cross promotion! Check your URL!");
            world().log.Error(std::string(kPrefix) + "the data request ended " + platform::WebOutcomeName(r.outcome) +
                              " (" + r.error + "); trying again in " + std::to_string(static_cast<int>(delay)) + " s");
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        const std::string body = r.text();
        std::optional<CrossPromotionData> data = JsonConverter(body);
        if (!data) {
            // Kept, a body that is no data file would stop the promotion on this device for good.
            world().log.Error(std::string(kPrefix) + "the data file is not kept; trying again in " +
                              std::to_string(static_cast<int>(delay)) + " s");
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        crossPromotionData = std::move(data);
        world().log.Info("CrossPromotion: Data loaded in object....");
        std::error_code ec;
        std::filesystem::create_directories(AccountFolder(), ec);
        const platform::FileWriteResult written =
            ec ? platform::FileWriteResult{false, ec.message()}
               : platform::WriteDataFile(_crossPromotionCommonLinkPath, WrapEnvelope(body));
        if (!written.ok) Exception("CommonLink.save cannot be written: " + written.error);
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

platform::Sequence CrossPromotionManager::PictureDownload(Kind kind) {
    int failures = 0;
    // The list is looked up afresh after every wait: the record may have been read again meanwhile.
    while (ListOf(kind).counter < ListOf(kind).size()) {
        List list = ListOf(kind);
        const int index = list.counter;
        const PromotedGame game = (*list.games)[index];
        if (Skipped(kind, index, game)) {
            ++list.counter;
            continue;
        }
        world().log.Info(list.texts.readingServer);
        const std::string& chosen = world().screen.portrait() ? game.portraitImagePath : game.landscapeImagePath;
        // A relative address is the data file's neighbour; a picture may be a file only when the data file is.
        const std::string url = platform::ResolveWebAddress(_plistLink, chosen);
        const std::string scheme = platform::WebScheme(url);
        const bool allowed =
            scheme == "http" || scheme == "https" || (scheme == "file" && platform::WebScheme(_plistLink) == "file");
        std::string why = "only http and https addresses are fetched for pictures";
        std::optional<platform::DecodedPicture> picture;
        if (allowed) {
            platform::WebRequest request = world().web.Get(url, pictureLimits);
            co_await platform::WaitTask(request.task());
            const platform::WebResponse& r = request.response();
            why = r.error;
            // A picture that does not decode within the limits counts as a failed download.
            if (r.ok()) picture = platform::DecodePng(r.body, decodeLimits, &why);
        }
        List now = ListOf(kind);
        if (now.counter != index) co_return;  // the lists were read again meanwhile
        if (!picture) {
            const double delay = RetryDelay(failures++);
            world().log.Error(now.texts.failedServer);
            world().log.Error(std::string(kPrefix) + now.texts.format + " picture " + std::to_string(index) + ": " +
                              why + "; trying again in " + std::to_string(static_cast<int>(delay)) + " s");
            co_await platform::WaitRealSeconds(static_cast<float>(delay));
            continue;
        }
        failures = 0;
        // The device copy holds exactly the pixels decoded, never the bytes as they came.
        const std::vector<uint8_t> png = platform::EncodePng(picture->width, picture->height, picture->rgba);
        std::error_code ec;
        std::filesystem::create_directories(AccountFolder(), ec);
        const platform::FileWriteResult written = png.empty() ? platform::FileWriteResult{false, "it does not encode"}
                                                              : platform::WriteDataFile(PicturePath(kind, index), png);
        if (!written.ok) Exception(PicturePath(kind, index) + " cannot be written: " + written.error);
        Store(kind, index, game.storeID, std::move(*picture));
        world().log.Info(now.texts.loadedServer + std::to_string(index) + " Loaded Successfully.");
        ++now.counter;
    }
    ListDone(kind, true);
}

// ---- Interstitial ----

bool CrossPromotionManager::IsCrossPromotionInterstitialIsLoaded() const {
    return _isCrossPromotionInterstitialReady && !interstitialSprites.empty();
}

bool CrossPromotionManager::IsCrossPromotionBannerIsLoaded() const {
    return _isCrossPromotionBannerReady && !bannerSprites.empty();
}

void CrossPromotionManager::ShowCrossPromotionInterstitialAD(AdResultCallback onCompleteCallBack,
                                                             AdResultCallback onSkippedCallBack,
                                                             AdResultCallback onFailedCallBack) {
    // Ready with no picture (every game left out) would be an empty panel: that is not ready either.
    if (!IsCrossPromotionInterstitialIsLoaded() || !interstitialADPanel || !interstitialADImage) {
        world().log.Info("CrossPromotion: CrossPromotion Interstitial is not ready yet!");
        return;
    }
    _onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
    _onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
    _onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
    world().audio.SetVolumeOfAll(0.0f);
    _currentInterstitialADIndex = world().device.RandomRange(0, static_cast<int>(interstitialSprites.size()));
    interstitialADPanel->SetActive(true);
    interstitialADImage->sprite = interstitialSprites[_currentInterstitialADIndex];
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->CheckIsBannerLoaded()) ads->DestroyBanner();
    HideCrossPromotionBanner();
    Promo("interstitial", "shown", interstitialStoreID[_currentInterstitialADIndex]);
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClicked() {
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return;
    world().audio.SetVolumeOfAll(1.0f);
    const std::string& id = interstitialStoreID[_currentInterstitialADIndex];
    Promo("interstitial", "tapped", id);
    world().device.OpenURL(kStoreLink + id);
    CompleteAdResult(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                     _onFailedInterstitialAdCallBack, kInterstitialText);
    interstitialADPanel->SetActive(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

bool CrossPromotionManager::OnBackRequested() {
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return false;
    static_assert(BackActionFor(BackScreen::PromoInterstitial) == BackAction::ClosePromo);
    OnCrossPromotionInterstitialADClosed();
    return true;
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClosed() {
    if (!interstitialADPanel || !interstitialADPanel->activeSelf()) return;
    Promo("interstitial", "closed", interstitialStoreID[_currentInterstitialADIndex]);
    CompleteAdResult(_onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
                     _onFailedInterstitialAdCallBack, kInterstitialText);
    world().audio.SetVolumeOfAll(1.0f);
    interstitialADPanel->SetActive(false);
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
    const float period = static_cast<float>(std::max(1, crossPromotionData->bannerGamesList.bannerRefreshTime));
    InvokeRepeating(kRefresh, 0.1f, period, [this] { RefreshCrossPromotionBannerAD(); });
}

void CrossPromotionManager::RefreshCrossPromotionBannerAD() {
    const AdsManager* ads = AdsManager::Instance();
    if ((ads && ads->checkAdBannerLoaded) || !IsCrossPromotionBannerIsLoaded() || !_bannerADPicture) return;
    _bannerADPicture->gameObject().SetActive(false);
    _currentBannerADIndex = world().device.RandomRange(0, static_cast<int>(bannerSprites.size()));
    _bannerADPicture->sprite = bannerSprites[_currentBannerADIndex];
    _bannerADPicture->gameObject().SetActive(true);
    Promo("banner", "shown", bannerStoreID[_currentBannerADIndex]);
}

void CrossPromotionManager::OnCrossPromotionBannerClicked() {
    if (bannerStoreID.empty() || !_bannerADPicture || !_bannerADPicture->gameObject().activeSelf()) return;
    const std::string& id = bannerStoreID[_currentBannerADIndex];
    world().log.Info(id);
    Promo("banner", "tapped", id);
    world().device.OpenURL(kStoreLink + id);
}

void CrossPromotionManager::HideCrossPromotionBanner() {
    CancelInvoke(kRefresh);
    if (_bannerADPicture) _bannerADPicture->gameObject().SetActive(false);
}

}  // namespace snackline
