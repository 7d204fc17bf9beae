// SHA-256 (FIPS 180-4) of a byte string, for the checksum a job file carries of its own
// lines. Written here rather than taken from Qt because the job record code below the
// windows is plain C++, shared with the command line and the fuzzers.
#pragma once

#include <string>
#include <string_view>

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
