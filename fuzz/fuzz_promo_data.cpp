// Fuzz target for the cross-promotion's device copy: arbitrary bytes through the save file's envelope
// and the data-file reader, as a later run of the app reads CommonLink.save. Whatever reads must read
// the same again, and every storeID is then judged without trouble.
// Seeds: fuzz/corpus/promo_data/ (data files in their envelope).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InnerMutation.h"
#include "game/promo/CrossPromotionData.h"
#include "game/save/SaveCodec.h"

using namespace snackline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> text = UnwrapEnvelope({data, size});
    if (!text) return 0;
    std::string error;
    const std::optional<CrossPromotionData> record = ReadCrossPromotionData(*text, error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string again;
    if (ReadCrossPromotionData(*text, again) != record) std::abort();
    for (const auto& g : record->interstitialGamesList.interstitialDataList) (void)IsPackageIdentifier(g.storeID);
    for (const auto& g : record->bannerGamesList.bannerDataList) (void)IsPackageIdentifier(g.storeID);
    return 0;
}

// The JSON inside the wrapping is mutated every other time (InnerMutation.h).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return MutateInside(
        data, size, maxSize, seed,
        [](const uint8_t* bytes, size_t n) {
            return UnwrapEnvelope({bytes, n});
        },
        [](const std::string& text) { return WrapEnvelope(text); });
}
