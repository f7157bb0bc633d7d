// serve_security.cpp: Host check, token and Content-Security-Policy of `pshelp serve`.
#include "serve_security.h"

#include <cstdint>
#include <random>

#include "ascii.h"

namespace cli {

// Supplies stateless pieces for guarding a local web server: a Host comparison against a given
// list, a random token with its comparison, and a policy string. Nothing is kept between calls, so
// the caller holds the token and the list. An empty list admits no host.
bool HostAllowed(const std::string& host, const std::vector<std::string>& hosts) {
    for (const std::string& allowed : hosts)
        if (EqualsNoCaseAscii(host, allowed)) return true;
    return false;
}

std::string NewToken() {
    std::random_device random;
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = random();
        // Each 32-bit word gives eight digits, lowest four bits first.
        for (int j = 0; j < 8; ++j, word >>= 4) token += kHex[word & 15];
    }
    return token;
}

bool SameToken(const std::string& a, const std::string& b) {
    // Two empty strings do not match, so an unset token is not met by an absent one.
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

std::string SecurityPolicy(const std::vector<std::string>& hashes) {
    std::string styles = "'self'";
    for (const std::string& hash : hashes) styles += " '" + hash + "'";
    return "default-src 'none'; script-src 'self'; style-src " + styles +
           "; img-src 'self'; connect-src 'self'; form-action 'self'; base-uri 'none'; "
           "frame-ancestors 'none'";
}

}  // namespace cli
