// The byte layers of the save file, independent of what record they carry: JSON text as UTF-8,
// Base64 of those bytes, and a binary object-graph envelope holding the Base64 text as its one
// serialized string. Files written by earlier versions of the game must keep loading, so the
// envelope is produced and checked byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace snackline {

// Standard alphabet with '=' padding, one line.
std::string Base64Encode(std::span<const uint8_t> bytes);

// Strict inverse of Base64Encode: the length must be a multiple of 4, padding only at the end, no
// whitespace or other characters. nullopt otherwise.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// Well-formed UTF-8: no overlong forms, surrogates, code points past U+10FFFF or cut sequences.
bool IsValidUtf8(std::string_view text);

// The envelope: stream header, one string object (the root) with a 7-bit encoded length, the text,
// the end record.
std::vector<uint8_t> WrapEnvelope(std::string_view base64Text);

// The text of the envelope's string object; nullopt when any field differs from what WrapEnvelope
// writes, the length runs past the buffer, or anything follows the end record.
std::optional<std::string> UnwrapEnvelope(std::span<const uint8_t> bytes);

// JSON text to the bytes of a save file.
std::vector<uint8_t> EncodeSaveBytes(std::string_view jsonText);

// The bytes of a save file back to its JSON text (not yet parsed). On failure returns nullopt and,
// when `error` is given, says which layer was wrong.
std::optional<std::string> DecodeSaveBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace snackline
