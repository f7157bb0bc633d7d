// sha256.h: the SHA-256 digest of a byte string, for the hashes a Content-Security-Policy
// names the page's own style blocks by.
//
//   std::string hash = Base64(Sha256("body { color: red }"));
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The 32 bytes of the SHA-256 digest of `bytes`.
std::string Sha256(std::string_view bytes);

// `bytes` in standard base64 with '=' padding.
std::string Base64(std::string_view bytes);

}  // namespace cli
