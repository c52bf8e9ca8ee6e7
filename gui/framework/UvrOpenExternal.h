#pragma once
// Opening an address or a document for the user. What could not be opened is told in an error
// box through the message service, with the reason in the current language: a silent failure
// leaves the user waiting for a browser or an editor that never comes.

#include "platform/os/Launcher.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

class TvrlgLanguageController;

// "Could not open ..." with ATarget and the reason AWhy, in the current language (English when
// no language is set up).
String OpenFailure_Text(const String& ATarget, TLaunchFailure AWhy);
// Tells the user in an error box that ATarget (as the user knows it: a path, not the address
// made of it) could not be opened, unless AResult is a success; answers AResult.
TLaunchResult OpenFailure_Tell(const String& ATarget, TLaunchResult AResult);

// "Could not start the browser ..." with the browser's program ABrowser, the address ATarget it
// was to show and the reason AWhy, in the current language.
String StartBrowserFailure_Text(const String& ABrowser, const String& ATarget, TLaunchFailure AWhy);
// Tells the user in an error box that the browser ABrowser did not start to show ATarget, unless
// AResult is a success; answers AResult.
TLaunchResult StartBrowserFailure_Tell(const String& ABrowser, const String& ATarget, TLaunchResult AResult);

// OpenExternalURL and OpenExternalDocument that tell the user when they fail.
TLaunchResult OpenExternalURL_Told(const String& AURL);
TLaunchResult OpenExternalDocument_Told(const String& AFileName);

// The message and the reasons as native texts of "UTF8_shared.ini".
void SetNativeTexts_OpenFailure(TvrlgLanguageController* AController);

}  // namespace hv
