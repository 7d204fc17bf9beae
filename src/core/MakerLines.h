// The lines that say whose program this is: the status bar's maker line, the about box's
// address block and the report footer. A distributor or lab named in the settings file
// stands there; without one the program names itself plainly. Empty parts are left out.
#pragma once

#include "uVRXCommon.h"

#include <string>

// "VRX Link, PC link for portable air samplers, version 1.1.0.3".
std::string ProgramLine();

// The distributor's name, telephone and web address, " - " between them; the program's own
// line when none is given.
std::string MakerStatusLine(const TDistributor& d);

// Name, address and "Tel: ..." on lines of their own; "" when none is given.
std::string MakerAddressBlock(const TDistributor& d);

struct TReportFooter {
    std::string left;  // name and address, or the program's own line
    std::string right; // telephone and web address
};
TReportFooter MakerReportFooter(const TDistributor& d);

// A web address as a link: "https://" put before a bare host name.
std::string WebLink(const std::string& web);
