#pragma once
// Handing programs, documents and web addresses to the desktop. Everything goes through the
// launcher service with an argument list, so no text can add arguments or commands.

#include "platform/os/Launcher.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <vector>

namespace hv {

// Runs a program (a path, or a name found on PATH) with its arguments in ADir (empty: the
// program's folder). A file that is no program, or an address, is handed to the desktop's
// opener instead (its arguments are then meaningless and not passed on). AShowKind (1 maximised,
// 2 minimised, 3 hidden) and ARunAsAdmin have no counterpart here: programs start as usual.
// With AWait the call returns once the program has ended. True when the request was accepted;
// a failure says why: a path to nothing is a file not found, an empty name or a bare name found
// neither here nor on PATH a program not found.
TLaunchResult ExecuteExternal(const String& AFileName, const std::vector<String>& AParams, const String& ADir,
                              uint8_t AShowKind, bool ARunAsAdmin, bool AWait);

// Opens a local file (a path or a "file://" address) or an http, https, mailto or ftp address
// with its associated program. A local file that nothing opens goes to the text editor when its
// extension is one of the program's text and web formats. Other addresses are refused.
TLaunchResult OpenExternalDocument(const String& AFileName);

// Opens an http, https, mailto or ftp address in the user's browser or mail program; anything
// else is refused.
TLaunchResult OpenExternalURL(const String& AURL);

}  // namespace hv
