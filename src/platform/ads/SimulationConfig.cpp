// The simulated SDK's settings and their JSON reader (the only file of the SDK that parses JSON).
#include "platform/ads/SimulationConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace platform::ads {

using nlohmann::ordered_json;

// Casting const away is sound here because this overload runs only on a non-const object. The
// lookup stays in one switch, and the reference points into this config, so ReadFormat can write
// through it.
FormatSimulation& SimulationConfig::of(AdFormat format) {
    return const_cast<FormatSimulation&>(static_cast<const SimulationConfig&>(*this).of(format));
}

const FormatSimulation& SimulationConfig::of(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return banner;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::RewardedVideo:
            return rewardedVideo;
        case AdFormat::RewardedInterstitial:
            return rewardedInterstitial;
        case AdFormat::AppOpen:
            return appOpen;
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of a function that must return a reference.
    return banner;
}

namespace {

// Picks both the upper limit and the wording of the message in ReadNumber; the lower limit is 0
// either way.
enum class Range { Chance, Seconds };

// Every time of the simulation is at most this long: a longer one is a slip of the pen (1e9 for 1e1),
// and an ad that never ends would hold a headless run, which waits for it to close itself, for good.
constexpr double kMaxSeconds = 120.0;

// Ties a JSON key to a member of Owner, so one ReadNumber serves the SDK's settings and the
// per-format ones alike.
template <class Owner>
struct NumberField {
    const char* key;
    double Owner::*field;
    Range range;
};

// A row here is all a new numeric setting needs to be read. autoClose is a boolean, so
// ReadSimulationConfig handles it by name instead.
constexpr NumberField<SimulationConfig> kSdkFields[] = {
    {"startLatency", &SimulationConfig::startLatency, Range::Seconds},
    {"startFailureRate", &SimulationConfig::startFailureRate, Range::Chance},
    {"rewardedVideoRetryDelay", &SimulationConfig::rewardedVideoRetryDelay, Range::Seconds},
};

constexpr NumberField<FormatSimulation> kFormatFields[] = {
    {"fillRate", &FormatSimulation::fillRate, Range::Chance},
    {"loadLatency", &FormatSimulation::loadLatency, Range::Seconds},
    {"showFailureRate", &FormatSimulation::showFailureRate, Range::Chance},
    {"earlyCloseRate", &FormatSimulation::earlyCloseRate, Range::Chance},
    {"adLength", &FormatSimulation::adLength, Range::Seconds},
    {"closeButtonDelay", &FormatSimulation::closeButtonDelay, Range::Seconds},
};

// These spellings belong to the settings text and differ from AdFormatName's: "rewardedVideo"
// here, "rewarded_video" there.
constexpr std::pair<const char*, AdFormat> kFormatKeys[] = {
    {"banner", AdFormat::Banner},
    {"interstitial", AdFormat::Interstitial},
    {"rewardedVideo", AdFormat::RewardedVideo},
    {"rewardedInterstitial", AdFormat::RewardedInterstitial},
    {"appOpen", AdFormat::AppOpen},
};

// Reads one number into its field, or leaves the field and adds a problem when it does not fit.
template <class Owner>
void ReadNumber(const ordered_json& value, const NumberField<Owner>& f, Owner& owner, const std::string& path,
                std::vector<SimulationConfigProblem>& problems) {
    double& target = owner.*(f.field);
    const bool number = value.is_number();
    // get<double> throws on a value that is not a number, so 0.0 stands in, and the `number` test
    // below still refuses it.
    const double v = number ? value.get<double>() : 0.0;
    // Both ends are included: an adLength of 120 is taken, 120.5 is not.
    const bool fits = number && v >= 0.0 && v <= (f.range == Range::Seconds ? kMaxSeconds : 1.0);
    if (!fits) {
        // The target is still unwritten here, so the message names the value that stays: a
        // loadLatency of 200 for the interstitial gives "must be a number of seconds from 0 to
        // 120, not 200; keeping 1.5".
        problems.push_back(
            {path, std::string("must be ") +
                       (f.range == Range::Chance ? "a number from 0 to 1" : "a number of seconds from 0 to 120") +
                       ", not " + value.dump() + "; keeping " + ordered_json(target).dump()});
        return;
    }
    target = v;
}

// The result points into the table passed in, or is null for an unknown key. The comparison is by
// content, since key is a std::string.
template <class Owner, size_t N>
const NumberField<Owner>* FindField(const NumberField<Owner> (&fields)[N], const std::string& key) {
    const auto it = std::find_if(std::begin(fields), std::end(fields), [&](const auto& f) { return key == f.key; });
    return it == std::end(fields) ? nullptr : it;
}

void ReadFormat(const ordered_json& node, const std::string& name, FormatSimulation& format,
                std::vector<SimulationConfigProblem>& problems) {
    // items() also walks arrays, with indexes as keys, so without this check [1] would be reported
    // as an unknown key "0" of the format.
    if (!node.is_object()) {
        problems.push_back({name, "must be an object, not " + node.dump() + "; keeping its defaults"});
        return;
    }
    for (const auto& item : node.items()) {
        const std::string path = name + "." + item.key();
        if (const auto* f = FindField(kFormatFields, item.key()))
            ReadNumber(item.value(), *f, format, path, problems);
        else
            problems.push_back({path, "unknown key"});
    }
}

}  // namespace

std::string SimulationConfigProblem::ToString() const {
    return "Ad simulation settings: " + (place.empty() ? what : place + ": " + what);
}

SimulationConfig ReadSimulationConfig(std::string_view jsonText, std::string_view key,
                                      std::vector<SimulationConfigProblem>& problems) {
    SimulationConfig config;
    // The last argument turns exceptions off: malformed text yields a discarded value, tested
    // next.
    const ordered_json root = ordered_json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) {
        problems.push_back({"", "the text is not JSON; using the defaults"});
        return config;
    }
    const ordered_json* node = &root;
    // On a root that is not an object, find would return end() and the defaults would be returned
    // without a word. Skipping the search leaves node at the root, and the check below reports it.
    if (!key.empty() && root.is_object()) {
        const auto it = root.find(std::string(key));
        if (it == root.end()) return config;
        node = &*it;
    }
    if (!node->is_object()) {
        problems.push_back({std::string(key), "expected an object, not " + node->dump() + "; using the defaults"});
        return config;
    }
    // Places are paths from the root of the text.
    const std::string under = node == &root ? "" : std::string(key) + ".";
    // Members are applied one by one over the defaults, so a bad one costs only its own setting.
    // With key "ads", a bad fill rate is reported at "ads.interstitial.fillRate".
    for (const auto& item : node->items()) {
        const std::string& name = item.key();
        const std::string path = under + name;
        const ordered_json& value = item.value();
        const auto format = std::find_if(std::begin(kFormatKeys), std::end(kFormatKeys),
                                         [&](const auto& k) { return name == k.first; });
        if (format != std::end(kFormatKeys)) {
            ReadFormat(value, path, config.of(format->second), problems);
        } else if (name == "autoClose") {
            if (value.is_boolean())
                config.autoClose = value.get<bool>();
            else
                problems.push_back({path, "must be true or false, not " + value.dump() + "; keeping " +
                                              (config.autoClose ? "true" : "false")});
        } else if (const auto* f = FindField(kSdkFields, name)) {
            ReadNumber(value, *f, config, path, problems);
        } else {
            problems.push_back({path, "unknown key"});
        }
    }
    // Returned even when problems were found. They are appended to the caller's list, which is
    // never cleared here, so several reads can share one.
    return config;
}

}  // namespace platform::ads
