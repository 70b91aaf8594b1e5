// Fuzz target for loading a save file: arbitrary bytes through the envelope, Base64, UTF-8 and JSON
// layers into a progress record. Whatever loads (damaged fields reset) must come back unchanged
// and without damaged fields after saving it again.
// Seeds: fuzz/corpus/save_loader/ (valid saves written by the game's encoder).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "InnerMutation.h"
#include "game/save/GameData.h"
#include "game/save/SaveCodec.h"

using namespace snackline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> json = DecodeSaveBytes({data, size});
    if (!json) return 0;
    const std::optional<GameData> record = FromJsonText(*json);
    if (!record) return 0;
    const std::optional<std::string> again = DecodeSaveBytes(EncodeSaveBytes(ToJsonText(*record)));
    if (!again) std::abort();
    std::vector<std::string> fieldErrors;
    const std::optional<GameData> reread = FromJsonText(*again, &fieldErrors);
    if (!reread || !(*reread == *record) || !fieldErrors.empty()) std::abort();
    return 0;
}

// The JSON inside the wrapping is mutated every other time (InnerMutation.h).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return MutateInside(
        data, size, maxSize, seed,
        [](const uint8_t* bytes, size_t n) {
            return DecodeSaveBytes({bytes, n});
        },
        [](const std::string& text) { return EncodeSaveBytes(text); });
}
