// The privacy pages of the publisher accounts a build can go out under. The mediation provider hands
// the one chosen by the manager's account settings to the SDK's privacy dialog. The defaults are the
// shipped addresses (content/ads.json carries the same); the file may replace any of them.
#pragma once

#include <optional>
#include <string>

namespace snackline {

struct PrivacyPolicyLinks {
    std::string orvalle = "https://example.com/privacy/orvalle";    // Google Play account Orvalle
    std::string brisquet = "https://example.com/privacy/brisquet";  // Google Play account Brisquet
    std::string hollimar = "https://example.com/privacy/hollimar";  // Google Play account Hollimar
    std::string account1 = "https://example.com/privacy/account1";  // App Store account Account1
    bool operator==(const PrivacyPolicyLinks&) const = default;
};

// Links read from the settings file, keyed there by account name ("Orvalle", "Brisquet", "Hollimar",
// "Account1"); an absent one leaves the manager's link as is.
struct PrivacyPolicyLinkSettings {
    std::optional<std::string> orvalle, brisquet, hollimar, account1;

    void ApplyTo(PrivacyPolicyLinks& links) const {
        if (orvalle) links.orvalle = *orvalle;
        if (brisquet) links.brisquet = *brisquet;
        if (hollimar) links.hollimar = *hollimar;
        if (account1) links.account1 = *account1;
    }
    bool operator==(const PrivacyPolicyLinkSettings&) const = default;
};

}  // namespace snackline
