// CrossPromotionManager: the publisher's other games shown as ads of this game's own, a full-screen
// interstitial with one game's picture and a banner strip whose picture changes every bannerRefreshTime
// seconds; tapping either opens that game's store page. The data file comes from _plistLink and is kept
// on the device as "CommonLink.save" (the save file's envelope around the JSON text), each picture as
// "Interstitial{i}.png" or "Banner{i}.png" (i the game's place in its list; nothing else goes into a file
// name), byte for byte as it was downloaded; a later run reads only those. Games that are installed,
// that are this game, or whose storeID is not a package identifier are never promoted.
// Downloads never block a frame: they are sequences waiting on web requests, and a failed one is tried
// again after a growing delay (1 s, doubling, at most 5 minutes); the data file without a limit on the
// count, a picture pictureTries times before its game is left out for this run (the others still load).
// Bounded whatever the data file says: at most maxGamesPerList games a list; a picture is decoded only
// to be shown, at the size it is drawn at (the interstitial's picture box, the banner strip, in screen
// pixels), and only the pictures in use stay decoded (the one on screen and the one drawn for the next
// show); every buffer is held under one memory budget (PromoMemory). Decoding runs in slices of whole
// rows, at most decodePixelsPerFrame source pixels a frame for the whole promotion, so that the same run
// decodes the same rows in the same frames every time. The picture of the next show is drawn (at
// random) when the previous one is put on screen, so that it is ready when asked for.
// The panel and banner it drives are built by BuildCrossPromotionView; their object survives scene loads.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/ads/AdResultCallbacks.h"
#include "game/core/Singleton.h"
#include "game/promo/CrossPromotionData.h"
#include "game/promo/PromoMemory.h"
#include "platform/PngCodec.h"
#include "platform/UI.h"
#include "platform/Web.h"

namespace snackline {

class CrossPromotionManager : public StaticInstance<CrossPromotionManager> {
public:
    // Authored.
    platform::GameObject* interstitialADPanel = nullptr;
    platform::Image* interstitialADImage = nullptr;
    platform::Image* _bannerADPicture = nullptr;
    std::string _plistLink;
    std::string _accountName = "Snackline";
    std::string packageIdentifier = "com.snackline.runner";  // this game's own store identifier
    platform::WebLimits dataLimits{.connectSeconds = 10.0, .totalSeconds = 20.0, .maxBytes = 256u << 10};
    platform::WebLimits pictureLimits{.connectSeconds = 10.0, .totalSeconds = 60.0, .maxBytes = 4u << 20};
    platform::PictureLimits decodeLimits{.maxWidth = 2048, .maxHeight = 2048, .maxDecodedBytes = 16u << 20};
    int maxGamesPerList = 20;
    int pictureTries = 4;
    // About 4 ms of decoding on a desktop for the worst pictures (16-bit RGBA); never less than a row.
    static constexpr size_t kDecodePixelsPerFrame = 1u << 17;
    size_t decodePixelsPerFrame = kDecodePixelsPerFrame;
    PromoMemory memory{32u << 20};

    std::string _crossPromotionCommonLinkPath;
    std::optional<CrossPromotionData> crossPromotionData;  // the data file as last read
    std::vector<platform::Sprite> interstitialSprites, bannerSprites;
    std::vector<std::string> interstitialStoreID, bannerStoreID;  // parallel to the sprites
    int _interstitialADCounter = 0, _bannerADCounter = 0;         // next game of the data file's list
    int _currentInterstitialADIndex = 0, _currentBannerADIndex = 0;
    bool _isCrossPromotionInterstitialReady = false, _isCrossPromotionBannerReady = false;
    AdResultCallback _onCompleteInterstitialAdCallBack, _onSkippedInterstitialAdCallBack,
        _onFailedInterstitialAdCallBack;

    // Loads from the device copy when there is one, else from the server.
    void LoadCrossPromotionDataFromServer();
    // Starts the server picture download of the list (unless it is already running).
    void LoadCrossPromotionInterstitialADFromServer();
    void LoadCrossPromotionBannerADFromServer();
    // Shows the interstitial picture drawn for this show; the completed callback comes when the player
    // taps it or closes it.
    void ShowCrossPromotionInterstitialAD(AdResultCallback onCompleteCallBack = {},
                                          AdResultCallback onSkippedCallBack = {},
                                          AdResultCallback onFailedCallBack = {});
    void OnCrossPromotionInterstitialADClicked();
    void OnCrossPromotionInterstitialADClosed();
    // Every game of the list handled and a picture decoded for the next show.
    bool IsCrossPromotionInterstitialIsLoaded() const;
    // Every game of the list handled and at least one picture to show.
    bool IsCrossPromotionBannerIsLoaded() const;
    // Rotates the banner every bannerRefreshTime seconds (first after 0.1 s), replacing a rotation running.
    void ShowCrossPromotionBannerAD();
    // The banner picture drawn for this turn (at once, or as soon as it is decoded), unless a network
    // banner has loaded.
    void RefreshCrossPromotionBannerAD();
    void OnCrossPromotionBannerClicked();
    void HideCrossPromotionBanner();
    // The data file's text as a record; null (and an exception line) when it cannot be read.
    std::optional<CrossPromotionData> JsonConverter(const std::string& jsonString);
    bool IsAppInstalled(const std::string& bundleID);
    void Initialize() {}

    // Seconds before the next try after `failures` failed tries in a row: 1, 2, 4 ... at most 300.
    static double RetryDelay(int failures);
    // The account folder: data directory + "/CrossPromotionData/" + _accountName.
    std::string AccountFolder() const;
    // Source pixels decoded in the current frame, by every decode of the promotion together.
    size_t DecodedPixelsThisFrame() const;

    // Back while the interstitial shows closes it, as its close button does (the back policy); it is
    // asked before the scene below.
    bool OnBackRequested() override;
    int BackPriority() const override { return 100; }

protected:
    void Awake() override;

private:
    enum class Kind { Interstitial, Banner };
    // A promoted game's picture, kept as it was downloaded: on the device (read again to be shown) or,
    // when the device copy could not be written, in memory.
    struct Kept {
        int index = 0;  // the game's place in its list: the picture file's number
        platform::PngInfo info;
        size_t size = 0;  // bytes of the PNG
        std::shared_ptr<const std::vector<uint8_t>> inMemory;
        PromoMemory::Hold hold;  // of inMemory
    };
    // The decoded pictures of a list in use: the one on screen and the one drawn for the next show
    // (positions in the lists; the same one when the draw picked it again).
    struct Showing {
        int shown = -1, next = -1;
        bool nextReady = false;
        bool preparing = false;         // the next picture is being decoded
        bool refreshWhenReady = false;  // a banner turn found the next picture still decoding
        PromoMemory::Hold shownHold, nextHold;
    };
    struct List;
    List ListOf(Kind kind);
    // The skip rule, with an error line for a storeID that is not a package identifier.
    bool Skipped(Kind kind, int index, const PromotedGame& game);
    std::string PicturePath(Kind kind, int index) const;
    std::string PictureName(Kind kind, int index) const;
    // Leaves out the games past maxGamesPerList, with one error line a list.
    void CapGames();
    void Keep(Kind kind, Kept kept, const std::string& storeID);
    void ListDone(Kind kind, bool fromServer);
    void LoadLocal();
    void StartDataDownload();
    void StartPictureDownload(Kind kind);
    platform::Sequence DataDownload();
    platform::Sequence PictureDownload(Kind kind);
    platform::Sequence LocalPictures();
    // Waits until `bytes` can be had; nullopt at once when they never could.
    platform::Sequence TakeMemory(size_t bytes, std::optional<PromoMemory::Hold>& hold);
    // Decodes in the frames' budgets until done.
    platform::Sequence Decode(platform::PngSlices& slices);
    // Draws the picture of the next show and decodes it (unless it is the one already decoded).
    void PrepareNext(Kind kind);
    platform::Sequence Prepare(Kind kind, int position);
    // The drawn picture goes on screen; the one before it is let go.
    void PutNextOnScreen(Kind kind);
    void LetGoOfShown(Kind kind);
    // A kept picture that cannot be shown: its game is left out for this run.
    void Drop(Kind kind, int position, const std::string& why);
    // The size the list's picture element is drawn at, in screen pixels.
    platform::PictureSize DrawnBox(Kind kind) const;
    void Promo(const char* format, const char* event, const std::string& storeID);
    void Exception(const std::string& message);

    std::vector<Kept> interstitialKept_, bannerKept_;  // parallel to the sprites
    Showing interstitialShowing_, bannerShowing_;
    uint64_t budgetFrame_ = 0;
    size_t decodedThisFrame_ = 0;
    platform::SequenceHandle dataDownload_, localLoad_, interstitialDownload_, bannerDownload_;
};

}  // namespace snackline
