// errors.h: the exceptions that pass through the engine's methods to a host.
// Memory exhaustion is std::bad_alloc.
#pragma once

#include <stdexcept>
#include <string>

#include "pshelp/export.h"

namespace pshelp {

// A read of a text-mode stream failed after the file was opened.
class PSHELP_API FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& what) : std::runtime_error(what) {}
};

// An index outside an array (the result getters of the searches).
class PSHELP_API InvalidArgument : public std::invalid_argument {
public:
    explicit InvalidArgument(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace pshelp
