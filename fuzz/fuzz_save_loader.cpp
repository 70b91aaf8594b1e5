// Fuzz target for loading a save file: arbitrary bytes through the envelope, Base64, UTF-8 and JSON
// layers into a progress record. Whatever loads (damaged fields reset) must come back unchanged
// and without damaged fields after saving it again.
// Seeds: fuzz/corpus/save_loader/ (valid saves written by the game's encoder).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SaveCodec.h"

using namespace snackline;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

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

// Byte mutations almost always break the envelope or the Base64 before the JSON reader sees
// anything, so every other time the JSON inside a valid save is mutated instead and wrapped again.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0) {
        if (std::optional<std::string> json = DecodeSaveBytes({data, size})) {
            const size_t used = json->size();
            json->resize(used * 2 + 64);
            auto* text = reinterpret_cast<uint8_t*>(json->data());
            json->resize(LLVMFuzzerMutate(text, used, json->size()));
            const std::vector<uint8_t> bytes = EncodeSaveBytes(*json);
            if (bytes.size() <= maxSize) {
                std::memcpy(data, bytes.data(), bytes.size());
                return bytes.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
