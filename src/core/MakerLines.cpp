/*
 * Builds the maker texts from a TDistributor, joining only its non-empty parts, so no separator
 * stands next to a missing part. The status line and the footer fall back to ProgramLine; the
 * address block is then simply empty.
 */
#include "MakerLines.h"

#include <initializer_list>

namespace {
std::string joined(std::initializer_list<std::string> parts, const std::string& separator) {
    std::string line;
    for (const std::string& part : parts) {
        // Empty parts add neither text nor separator: joined({"", "B", ""}, " - ") gives "B".
        if (part.empty())
            continue;
        if (!line.empty())
            line += separator;
        line += part;
    }
    return line;
}

std::string telephone(const TDistributor& d) {
    return d.Telephone.empty() ? "" : "Tel: " + d.Telephone;
}
} // namespace

std::string ProgramLine() {
    return std::string("VRX Link, PC link for portable air samplers, version ") +
           kProgramVersion;
}

std::string MakerStatusLine(const TDistributor& d) {
    const std::string line = joined({d.Name, d.Telephone, d.Web}, " - ");
    return line.empty() ? ProgramLine() : line;
}

std::string MakerAddressBlock(const TDistributor& d) {
    return joined({d.Name, d.Address, telephone(d)}, "\n");
}

TReportFooter MakerReportFooter(const TDistributor& d) {
    const std::string left = joined({d.Name, d.Address}, ", ");
    // The footer falls back only when name, address, telephone and web are all empty; with just a
    // telephone, left is "" and right is "Tel: ..." .
    return {left.empty() && d.Telephone.empty() && d.Web.empty() ? ProgramLine() : left,
            joined({telephone(d), d.Web}, "  ")};
}

std::string WebLink(const std::string& web) {
    if (web.empty() || web.find("://") != std::string::npos)
        return web;
    return "https://" + web;
}
