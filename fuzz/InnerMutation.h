// For inputs wrapped in a format that byte mutations almost always break (an envelope, Base64): every
// other time the text inside a valid input is mutated instead and wrapped again, so that the reader
// behind the wrapping sees varied input too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// unwrap: bytes -> std::optional<std::string> (empty when they are not a valid wrapping);
// wrap: std::string -> std::vector<uint8_t>.
template <class Unwrap, class Wrap>
size_t MutateInside(uint8_t* data, size_t size, size_t maxSize, unsigned int seed, Unwrap unwrap, Wrap wrap) {
    if (seed % 2 == 0) {
        if (std::optional<std::string> text = unwrap(data, size)) {
            const size_t used = text->size();
            text->resize(used * 2 + 64);
            text->resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text->data()), used, text->size()));
            const std::vector<uint8_t> bytes = wrap(*text);
            if (bytes.size() <= maxSize) {
                std::memcpy(data, bytes.data(), bytes.size());
                return bytes.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
