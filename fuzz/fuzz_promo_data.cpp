// Fuzz target for the cross-promotion's device copy: arbitrary bytes through the save file's envelope
// and the data-file reader, as a later run of the app reads CommonLink.save. Whatever reads must read
// the same again, and every storeID is then judged without trouble.
// Seeds: fuzz/corpus/promo_data/ (data files in their envelope).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/data/SaveCodec.h"
#include "game/promo/CrossPromotionData.h"

using namespace snackline;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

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

// Byte mutations mostly break the envelope; every other time the JSON inside is mutated and wrapped again.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0) {
        if (std::optional<std::string> text = UnwrapEnvelope({data, size})) {
            const size_t used = text->size();
            text->resize(used * 2 + 64);
            text->resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text->data()), used, text->size()));
            const std::vector<uint8_t> bytes = WrapEnvelope(*text);
            if (bytes.size() <= maxSize) {
                std::memcpy(data, bytes.data(), bytes.size());
                return bytes.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
