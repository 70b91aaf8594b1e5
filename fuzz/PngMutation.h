// A mutator for PNG inputs. A byte flipped anywhere in a PNG almost always breaks its chunk's checksum, and
// the decoder refuses it before reading further; so after every mutation the checksums are made right
// again, and one time in three the pixel data itself is mutated: the IDAT chunks are inflated, their
// bytes (filter types and samples) mutated, deflated again into one IDAT, and the file rebuilt.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace png_mutation {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

inline uint32_t Read32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline void Write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

struct Chunk {
    size_t at;  // offset of its length field
    uint32_t length;
    std::string type;
};

// The chunks that lie whole within the bytes, after a PNG signature.
inline std::vector<Chunk> Chunks(const uint8_t* data, size_t size) {
    std::vector<Chunk> chunks;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return chunks;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = Read32(data + at);
        if (length > size - at - 12) break;
        chunks.push_back({at, length, std::string(reinterpret_cast<const char*>(data + at + 4), 4)});
        at += 12 + size_t{length};
    }
    return chunks;
}

inline void FixCrcs(uint8_t* data, size_t size) {
    for (const Chunk& c : Chunks(data, size)) {
        const uLong crc = crc32(0L, data + c.at + 4, 4 + c.length);
        Write32(data + c.at + 8 + c.length, static_cast<uint32_t>(crc));
    }
}

// Mutates the inflated pixel data; false when the input has no IDAT that inflates or the result is too large.
inline bool MutatePixels(uint8_t* data, size_t& size, size_t maxSize) {
    const std::vector<Chunk> chunks = Chunks(data, size);
    std::vector<uint8_t> deflated;
    size_t firstIdat = 0, afterIdat = 0;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") {
            if (deflated.empty()) firstIdat = c.at;
            deflated.insert(deflated.end(), data + c.at + 8, data + c.at + 8 + c.length);
            afterIdat = c.at + 12 + c.length;
        }
    if (deflated.empty()) return false;
    std::vector<uint8_t> raw(64u << 10);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, deflated.data(), deflated.size()) != Z_OK || rawSize == 0) return false;
    const size_t used = rawSize;
    raw.resize(used * 2 + 16);
    raw.resize(LLVMFuzzerMutate(raw.data(), used, raw.size()));
    std::vector<uint8_t> packed(compressBound(raw.size()));
    uLongf packedSize = packed.size();
    if (compress(packed.data(), &packedSize, raw.data(), raw.size()) != Z_OK) return false;
    packed.resize(packedSize);
    std::vector<uint8_t> out(data, data + firstIdat);
    uint8_t head[8];
    Write32(head, static_cast<uint32_t>(packed.size()));
    std::memcpy(head + 4, "IDAT", 4);
    out.insert(out.end(), head, head + 8);
    out.insert(out.end(), packed.begin(), packed.end());
    out.insert(out.end(), 4, 0);  // the checksum, made right below
    out.insert(out.end(), data + afterIdat, data + size);
    if (out.size() > maxSize) return false;
    std::memcpy(data, out.data(), out.size());
    size = out.size();
    return true;
}

inline size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 3 != 0 || !MutatePixels(data, size, maxSize)) size = LLVMFuzzerMutate(data, size, maxSize);
    FixCrcs(data, size);
    return size;
}

}  // namespace png_mutation
