// Base64, UTF-8 checking and the binary string envelope of the save file.
#include "game/save/SaveCodec.h"

#include <array>
#include <limits>

namespace snackline {
namespace {

// A character's position is its six-bit value. Encoder and decoder both work from this one string,
// so they stay each other's inverse.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDigitTable() {
    std::array<int8_t, 256> table{};
    // Zero is a real digit ('A'), so non-digits need -1. '=' keeps -1 as well, which is how
    // padding in a wrong place gets refused.
    table.fill(-1);
    // Stops at 64 so that the string's terminating NUL does not become a digit.
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDigits = MakeDigitTable();

// Envelope constants: a serialized-object stream whose root (id 1) is a single string record.
constexpr uint8_t kHeaderRecord = 0x00;
constexpr uint8_t kStringRecord = 0x06;
constexpr uint8_t kEndRecord = 0x0B;
// Written twice, in the header as the root and in the string record as its own id; the reader
// insists on both.
constexpr int32_t kRootId = 1;
constexpr int32_t kNoHeaders = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
// Four groups of seven bits reach only 28 bits, so a 31-bit length can need a fifth byte.
constexpr int kMaxLengthBytes = 5;

// Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF FF
// FF FF. ExpectInt32 is the matching reader.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Reads the envelope front to back; every read checks the bytes left first.
class EnvelopeReader {
public:
    // Only borrows the bytes; they must outlive the reader and every view that Take returns.
    explicit EnvelopeReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // `pos_` must never pass the end, or this unsigned subtraction would wrap to a huge count and
    // defeat the checks built on it.
    size_t Remaining() const { return bytes_.size() - pos_; }

    // Moves on only when the byte matches.
    bool Expect(uint8_t value) {
        if (Remaining() < 1 || bytes_[pos_] != value) return false;
        ++pos_;
        return true;
    }

    // Moves past the four bytes even when the value differs, so after a false the reader is no
    // longer at the field; UnwrapEnvelope gives up at the first false.
    bool ExpectInt32(int32_t value) {
        if (Remaining() < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u) == value;
    }

    // Seven bits per byte, low group first; the writer's format caps it at five bytes and int32.
    bool ReadLength(size_t& length) {
        // Five groups can carry 35 bits, so 64 bits are needed to see an oversized value before it
        // is narrowed. The bytes AC 02 give 0x2C + (2 << 7) = 300.
        uint64_t value = 0;
        for (int i = 0; i < kMaxLengthBytes; ++i) {
            if (Remaining() < 1) return false;
            const uint8_t b = bytes_[pos_++];
            value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
                length = static_cast<size_t>(value);
                return true;
            }
        }
        // The fifth byte still announced another one.
        return false;
    }

    // The caller has checked `length` against Remaining().
    std::string_view Take(size_t length) {
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits that are cut into four digits from the top: 7B 22 63 gives 30,
        // 50, 9, 35, which is "eyJj".
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 0x3F]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes remain, and the absent ones count as zero bits. A lone 7B gives the
        // digits 30 and 48, then two '=': "ew==".
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out.push_back(kAlphabet[(n >> 18) & 0x3F]);
        out.push_back(kAlphabet[(n >> 12) & 0x3F]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastQuad = i + 4 == text.size();
        uint32_t n = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding may fill only the last one or two places of the final quad.
            if (c == '=' && lastQuad && k >= 2) {
                ++padding;
                // Padding still shifts, so the real digits end up at the same height as in a full
                // quad and the byte extraction below needs no special case.
                n <<= 6;
                continue;
            }
            const int8_t digit = kDigits[static_cast<uint8_t>(c)];
            // The padding test refuses a digit after '=', as in "ab=c".
            if (digit < 0 || padding > 0) return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(digit);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        // Each '=' stands for one byte less: "ew==" makes n 0x7B0000, of which only 7B is kept.
        if (padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

// Steps through the text one whole sequence at a time; empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The range allowed for the second byte is what rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            low = 0xA0;
        } else if (lead == 0xED) {
            length = 3;
            // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F.
            high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            length = 3;
        } else if (lead == 0xF0) {
            length = 4;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4;
            high = 0x8F;
        } else {
            // Reached by continuation bytes without a lead, by C0 and C1, which could only start
            // overlong forms, and by F5 and above.
            return false;
        }
        // Must come before the reads at i + 1 and beyond, since a sequence may be cut off by the
        // end of the text.
        if (text.size() - i < length) return false;
        const auto second = static_cast<uint8_t>(text[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::vector<uint8_t> WrapEnvelope(std::string_view base64Text) {
    std::vector<uint8_t> out;
    // The 28 is the most the framing can take: 17 bytes of header, 5 for the string record's kind
    // and id, up to 5 of length and 1 end byte.
    out.reserve(base64Text.size() + 28);
    out.push_back(kHeaderRecord);
    PutInt32(out, kRootId);
    PutInt32(out, kNoHeaders);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(kStringRecord);
    PutInt32(out, kRootId);
    uint64_t length = base64Text.size();
    // The high bit marks that more groups follow: 300 is written as AC 02. A length of 0 skips the
    // loop and still gets its one byte.
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), base64Text.begin(), base64Text.end());
    out.push_back(kEndRecord);
    return out;
}

// Accepts just the layout WrapEnvelope writes, field by field in the same order.
std::optional<std::string> UnwrapEnvelope(std::span<const uint8_t> bytes) {
    EnvelopeReader reader(bytes);
    if (!reader.Expect(kHeaderRecord) || !reader.ExpectInt32(kRootId) || !reader.ExpectInt32(kNoHeaders) ||
        !reader.ExpectInt32(kMajorVersion) || !reader.ExpectInt32(kMinorVersion)) {
        return std::nullopt;
    }
    if (!reader.Expect(kStringRecord) || !reader.ExpectInt32(kRootId)) return std::nullopt;
    size_t length = 0;
    // The end record must still follow the text, hence length < remaining rather than <=.
    if (!reader.ReadLength(length) || length >= reader.Remaining()) return std::nullopt;
    // Copied, because Take returns a view into the caller's bytes.
    std::string text(reader.Take(length));
    // Bytes after the end record make the whole envelope invalid.
    if (!reader.Expect(kEndRecord) || reader.Remaining() != 0) return std::nullopt;
    return text;
}

std::vector<uint8_t> EncodeSaveBytes(std::string_view jsonText) {
    const auto* data = reinterpret_cast<const uint8_t*>(jsonText.data());
    return WrapEnvelope(Base64Encode({data, jsonText.size()}));
}

// Undoes the layers of EncodeSaveBytes from the outside in, each needing the one before it to
// succeed. `error` may be null and is written only on failure; it holds the bare reason, to which
// ReadJson adds the file name.
std::optional<std::string> DecodeSaveBytes(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::optional<std::string> base64 = UnwrapEnvelope(bytes);
    if (!base64) return fail("not a save file envelope");
    const std::optional<std::vector<uint8_t>> utf8 = Base64Decode(*base64);
    if (!utf8) return fail("bad Base64 text");
    std::string json(utf8->begin(), utf8->end());
    // Checked here, before the text is handed on to the JSON parser; whether it is well-formed
    // JSON is not decided at this layer.
    if (!IsValidUtf8(json)) return fail("text is not UTF-8");
    return json;
}

}  // namespace snackline
