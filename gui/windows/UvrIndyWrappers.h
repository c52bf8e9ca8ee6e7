#pragma once
// FTP connection with fallbacks, forced folder changes, address parts and Internet dates.

#include "platform/os/FtpClient.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

// True when the client is connected at the end. A first failure that is not a TLS failure is
// retried with the passive mode toggled (the toggle stays when it helps); a client on TLS then
// steps its protocol method SSLv23 -> TLSv1_2 -> TLSv1_1 -> TLSv1 -> SSLv23, up to three times,
// while the failures are TLS failures. When it still fails, the last error is raised again with
// its class and message.
bool IndyFtp_ConnectWithFallbacks(IFtpClient& AFtp);

// True for exactly the five TLS error classes of the FTP client (not for classes derived from them).
bool IndyFtp_IsOpenSSLError(ExceptClass AClass);

// Changes into APath (absolute, or relative to the current folder) one folder at a time, from
// whichever folder the connection is in; with AMakeMissing a folder that cannot be entered is
// created first. A folder that cannot be entered (or made) raises the client's error.
void IndyFtp_ChangeDirForced(IFtpClient& AFtp, const String& APath, bool AMakeMissing);

// The chosen parts of the address in this order: protocol, "://" (with AWithSeparator, when a
// protocol and a host are both chosen and present), host, ":" port, path, document. Query and
// fragment are never part of it. Empty when the address cannot be parsed.
void IndyUri_ComposeParts(const String& AURI, bool AWithProtocol, bool AWithSeparator, String& AResult,
                          bool AWithDocument, bool AWithPath, bool AWithPort, bool AWithHost);

// The address without protocol, host and port ("http://h:8080/a?b" -> "/a?b"); empty when it has
// no protocol or host.
String IndyUri_RemoveRoot(const String& AURI);

// An HTTP date (RFC 1123, RFC 850 or asctime form, in GMT) as local wall-clock time; 0 when the
// text is no such date.
TDateTime IndyGmtToLocal(const String& AText);

// The parts of an address as the routines above see them.
struct TvrUriParts {
  String Protocol;  // "http", without "://"
  String Username;
  String Password;
  String Host;
  String Port;      // as written, "" when none
  String Path;      // "/a/" - up to and including the last "/" before the document
  String Document;  // "b.html"
  String Params;    // after "?", without it
  String Bookmark;  // after "#", without it
  Integer RootLength = 0;  // units of "protocol://userinfo@host:port"
};
// False for a text that cannot be an address (control characters, a bad port).
bool IndyUri_Parse(const String& AURI, TvrUriParts& AParts);

}  // namespace hv
