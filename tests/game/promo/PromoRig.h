// The cross-promotion as the start-up step builds it, over a scripted web transport: its canvas and
// manager, an ads manager whose network provider (FakeAds) comes first and the cross-promotion provider
// after it, an audio player, and a data directory that a second rig can share (a later run of the app).
// Helpers make data files and small pictures and read back requests, promo events and files.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/promo/CrossPromotionAdsProvider.h"
#include "game/promo/CrossPromotionManager.h"
#include "game/promo/CrossPromotionView.h"
#include "game/promo/PromoSettings.h"
#include "platform/PngCodec.h"
#include "platform/ScriptedWeb.h"
#include "support/FakeAds.h"
#include "support/PngBytes.h"
#include "support/TestWorld.h"

namespace testing_support {

inline constexpr const char* kPromoData = "https://promo.example/promo/data.json";
inline constexpr const char* kOwnId = "com.snackline.runner";

// A data file: one game per store identifier, pictures at "<id>_p.png" / "<id>_l.png" beside it.
inline nlohmann::json PromoGames(const std::vector<std::string>& ids) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : ids)
        list.push_back({{"storeID", id}, {"portraitImagePath", id + "_p.png"}, {"landscapeImagePath", id + "_l.png"}});
    return list;
}
inline std::string PromoDataFile(const std::vector<std::string>& interstitial, const std::vector<std::string>& banner,
                                 int refresh = 0) {
    nlohmann::json j;
    j["interstitialGamesList"]["interstitialDataList"] = PromoGames(interstitial);
    j["bannerGamesList"]["bannerDataList"] = PromoGames(banner);
    if (refresh > 0) j["bannerGamesList"]["bannerRefreshTime"] = refresh;
    return j.dump();
}
inline std::string PromoPicture(const std::string& id, char orientation = 'p') {
    return std::string("https://promo.example/promo/") + id + "_" + orientation + ".png";
}
// A small picture, different for every store identifier.
inline std::vector<uint8_t> PromoPixels(const std::string& id) {
    std::vector<uint8_t> px = SamplePixels(6, 4);
    px[0] = static_cast<uint8_t>(id.size());
    px[1] = static_cast<uint8_t>(id.back());
    return px;
}

struct PromoRig {
    TestWorld tw;
    platform::ScriptedWeb* web = nullptr;
    snackline::CrossPromotionManager* promo = nullptr;
    snackline::AdsManager* ads = nullptr;
    FakeAds* network = nullptr;
    platform::AudioSource* sound = nullptr;

    explicit PromoRig(const std::filesystem::path& dataDir, bool withAds = true) {
        tw.world.device.SetPersistentDataPath(dataDir);
        auto transport = std::make_unique<platform::ScriptedWeb>();
        web = transport.get();
        tw.world.web.UseTransport(std::move(transport));
        tw.world.BeginBuild();
        snackline::PromoSettings settings;
        settings.plistLink = kPromoData;
        settings.accountName = "Pub";
        promo = snackline::BuildCrossPromotionView(tw.world, settings, kOwnId, false);
        sound = tw.world.CreateObject("Music")->AddComponent<platform::AudioSource>();
        tw.world.CreateObject("Listener")->AddComponent<platform::AudioListener>();
        if (withAds) {
            ads = tw.world.CreateObject("AdsManager")->AddComponent<snackline::AdsManager>();
            ads->accountName = snackline::AdsManager::Account::GooglePlay;
            ads->providerFactories.push_back([this](snackline::AdsManager& m) {
                network = m.gameObject().AddComponent<FakeAds>();
                return network;
            });
            ads->providerFactories.push_back(snackline::AttachCrossPromotionAdsProvider);
        }
        tw.world.EndBuild();
        tw.Step();
    }

    // Serves the data file and every picture it names (portrait and landscape).
    void ServeAll(const std::string& data, const std::vector<std::string>& ids) {
        web->ServeText(kPromoData, data);
        for (const std::string& id : ids)
            for (char o : {'p', 'l'}) web->Serve(PromoPicture(id, o), platform::EncodePng(6, 4, PromoPixels(id)));
    }
    void Load() { promo->LoadCrossPromotionDataFromServer(); }
    std::filesystem::path Folder() const { return promo->AccountFolder(); }
    bool Has(const std::string& file) const { return std::filesystem::exists(Folder() / file); }
    size_t Requests(const std::string& url) const {
        return static_cast<size_t>(std::count(web->requested().begin(), web->requested().end(), url));
    }
    // The `promo` (or other) events of a type, parsed.
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const std::string& line : tw.world.events.lines()) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["type"] == type) out.push_back(std::move(j));
        }
        return out;
    }
    void Click(const std::string& object) { tw.world.FindObject(object)->GetComponent<platform::Button>()->Click(); }
};

}  // namespace testing_support
