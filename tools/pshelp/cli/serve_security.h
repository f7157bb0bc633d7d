// serve_security.h: the checks and headers that keep `pshelp serve` to its own reader: the
// Host a request must name, the token a write must carry, and the Content-Security-Policy.
//
//   if (!HostAllowed(request.Host, {"127.0.0.1:8080", "localhost:8080"})) refuse();
#pragma once

#include <string>
#include <vector>

namespace cli {

// True when a request's Host header names one of `hosts` ("127.0.0.1:8080"), without
// regard to the case of a name.
bool HostAllowed(const std::string& host, const std::vector<std::string>& hosts);
// A new random token: 32 hexadecimal digits.
std::string NewToken();
// True when the two are equal, compared in time that does not depend on where they differ.
bool SameToken(const std::string& a, const std::string& b);
// The Content-Security-Policy of a response that may apply the inline styles of `hashes`.
std::string SecurityPolicy(const std::vector<std::string>& hashes);

}  // namespace cli
