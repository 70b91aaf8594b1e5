// CrossPromotionManager: the publisher's other games shown as ads of this game's own, a full-screen
// interstitial with one game's picture and a banner strip whose picture changes every bannerRefreshTime
// seconds; tapping either opens that game's store page. The data file comes from _plistLink and is kept
// on the device as "CommonLink.save" (the save file's envelope around the JSON text), each picture as
// "Interstitial{i}.png" or "Banner{i}.png" (i the game's place in its list; nothing else goes into a file
// name); a later run reads only those. Games that are installed, that are this game, or whose storeID is
// not a package identifier are never promoted.
// Downloads never block a frame: they are sequences waiting on web requests, and a failed one is tried
// again after a growing delay (1 s, doubling, at most 5 minutes), without a limit on the count.
// The panel and banner it drives are built by BuildCrossPromotionView; their object survives scene loads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdResultCallbacks.h"
#include "game/core/Singleton.h"
#include "game/promo/CrossPromotionData.h"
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
    // Shows a random interstitial picture; the completed callback comes when the player taps it or closes it.
    void ShowCrossPromotionInterstitialAD(AdResultCallback onCompleteCallBack = {},
                                          AdResultCallback onSkippedCallBack = {},
                                          AdResultCallback onFailedCallBack = {});
    void OnCrossPromotionInterstitialADClicked();
    void OnCrossPromotionInterstitialADClosed();
    // Every game of the list handled and at least one picture to show.
    bool IsCrossPromotionInterstitialIsLoaded() const;
    bool IsCrossPromotionBannerIsLoaded() const;
    // Rotates the banner every bannerRefreshTime seconds (first after 0.1 s), replacing a rotation running.
    void ShowCrossPromotionBannerAD();
    // A random banner picture, unless a network banner has loaded.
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

    // Back while the interstitial shows closes it, as its close button does (the back policy); it is
    // asked before the scene below.
    bool OnBackRequested() override;
    int BackPriority() const override { return 100; }

protected:
    void Awake() override;

private:
    enum class Kind { Interstitial, Banner };
    struct List;
    List ListOf(Kind kind);
    // The skip rule, with an error line for a storeID that is not a package identifier.
    bool Skipped(Kind kind, int index, const PromotedGame& game);
    std::string PicturePath(Kind kind, int index) const;
    void Store(Kind kind, int index, const std::string& storeID, platform::DecodedPicture picture);
    void ListDone(Kind kind, bool fromServer);
    // False when a picture could not be read (the exception line is written).
    bool LoadLocalPictures(Kind kind);
    void LoadLocal();
    void StartDataDownload();
    void StartPictureDownload(Kind kind);
    platform::Sequence DataDownload();
    platform::Sequence PictureDownload(Kind kind);
    void Promo(const char* format, const char* event, const std::string& storeID);
    void Exception(const std::string& message);

    platform::SequenceHandle dataDownload_, interstitialDownload_, bannerDownload_;
};

}  // namespace snackline
