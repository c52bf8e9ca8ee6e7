/*
 * Wraps an FTP client, address text and HTTP dates for callers. Connecting runs one attempt helper
 * that records the last exception, then falls back on passive mode and TLS methods. A forced
 * folder change walks from the server's current folder to a target one segment at a time. The
 * address parser fills TvrUriParts, which the composing and root-cutting routines read, and a date
 * is read through libcurl and encoded as local time. No routine here keeps state between calls.
 */
#include "gui/windows/UvrIndyWrappers.h"

#include "base/UvrSysNet.h"
#include "base/UvrSysStr.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"

#include <curl/curl.h>

#include <ctime>

namespace hv {

// ---- FTP ----------------------------------------------------------------------------------------

bool IndyFtp_IsOpenSSLError(ExceptClass AClass) {
  return AClass == ETlsConnectError::StaticClass() || AClass == ETlsUnderlyingCryptoError::StaticClass() ||
         AClass == ETlsError::StaticClass() || AClass == ETlsApiSslError::StaticClass() ||
         AClass == ETlsApiCryptoError::StaticClass();
}

namespace {

struct RecordedError {
  ExceptClass Class = nullptr;
  String Message;
  void Record(const Exception& e) {
    Class = e.ClassType();
    Message = e.Message();
  }
  void Forget() { Class = nullptr; }
};

// Answers true on success. On any Exception it stores the class and message in AError and answers
// false, so one failed attempt never ends the fallbacks.
bool TryConnect(IFtpClient& AFtp, RecordedError& AError) {
  try {
    AFtp.Connect();
    return true;
  } catch (const Exception& e) {
    AError.Record(e);
    return false;
  }
}

// Gives the next method in a cycle, so three steps from SSLv23 try TLSv1_2, then TLSv1_1, then
// TLSv1. A value not listed comes back unchanged.
TFtpTlsMethod NextTlsMethod(TFtpTlsMethod m) {
  switch (m) {
    case TFtpTlsMethod::SSLv23:
      return TFtpTlsMethod::TLSv1_2;
    case TFtpTlsMethod::TLSv1_2:
      return TFtpTlsMethod::TLSv1_1;
    case TFtpTlsMethod::TLSv1_1:
      return TFtpTlsMethod::TLSv1;
    case TFtpTlsMethod::TLSv1:
      return TFtpTlsMethod::SSLv23;
  }
  return m;
}

}  // namespace

bool IndyFtp_ConnectWithFallbacks(IFtpClient& AFtp) {
  if (AFtp.Connected()) return true;
  RecordedError error;
  // Only a non-TLS failure toggles passive mode. If the second attempt also fails that way the
  // mode is toggled back; a TLS failure on it keeps the toggled mode for the TLS attempts below.
  if (!TryConnect(AFtp, error) && !IndyFtp_IsOpenSSLError(error.Class)) {
    AFtp.SetPassive(!AFtp.Passive());
    if (!TryConnect(AFtp, error) && !IndyFtp_IsOpenSSLError(error.Class)) AFtp.SetPassive(!AFtp.Passive());
  }
  // Runs after any failure above, TLS or not. A failure whose class is not a TLS class stops the
  // cycling, and a success ends the loop through Connected().
  if (!AFtp.Connected() && AFtp.UsesTls()) {
    for (int attempt = 0; attempt < 3 && !AFtp.Connected(); ++attempt) {
      AFtp.SetTlsMethod(NextTlsMethod(AFtp.TlsMethod()));
      error.Forget();
      if (!TryConnect(AFtp, error) && !IndyFtp_IsOpenSSLError(error.Class)) break;
    }
  }
  if (AFtp.Connected()) return true;
  // Raises the class of the last recorded failure. With no class recorded the answer is just
  // false.
  if (error.Class) RaiseClass(error.Class, error.Message);
  return false;
}

namespace {

String Slashed(const String& APath) { return APath.empty() || APath.back() != u'/' ? APath + u"/" : APath; }

constexpr Integer kMaxClimbLevels = 100;

}  // namespace

// Example: current folder "/a/b" and APath "c/d" give target "/a/b/c/d/". Base "/a/b/" is a prefix
// of it, so only "/a/b/c" and then "/a/b/c/d" are entered. With APath "/x" the base is no prefix,
// and levels = 3 slashes - 1 = 2 ChangeDirUp calls.
void IndyFtp_ChangeDirForced(IFtpClient& AFtp, const String& APath, bool AMakeMissing) {
  String current = AFtp.RetrieveCurrentDir();
  String target;  // the absolute folder asked for, slashed
  if (!APath.empty() && APath[0] == u'/') {
    target = Slashed(APath);
  } else {
    target = Slashed(Slashed(current) + APath);
  }
  String base = Slashed(current);
  if (!IsStrBeginningWith(base, target)) {
    // Up to the root, one level per folder of the current path. The depth is the server's word:
    // a folder named thousands of levels deep is left by the root at once instead of by as many
    // round trips.
    Integer levels = CountCharInStr(base, u'/') - 1;
    if (levels <= kMaxClimbLevels) {
      for (Integer i = 0; i < levels; ++i) AFtp.ChangeDirUp();
      base = Slashed(AFtp.RetrieveCurrentDir());
    }
    // There is still no prefix when the climb was skipped or the server then reports another
    // folder. The root is entered directly and taken as the base.
    if (!IsStrBeginningWith(base, target)) {
      AFtp.ChangeDir(u"/");
      base = String(1, u'/');
    }
  }
  String rest = target.substr(base.size());
  String built = base;
  while (!rest.empty()) {
    size_t slash = rest.find(u'/');
    String segment = rest.substr(0, slash);
    rest = slash == String::npos ? String() : rest.substr(slash + 1);
    // Empty segments from "//" are skipped, while "." and ".." go to the server as written.
    if (segment.empty()) continue;
    built = Slashed(built) + segment;
    try {
      AFtp.ChangeDir(built);
    } catch (const Exception&) {
      // Without AMakeMissing the client's error propagates. With it, an error from MakeDir or from
      // the second ChangeDir propagates instead.
      if (!AMakeMissing) throw;
      AFtp.MakeDir(built);
      AFtp.ChangeDir(built);
    }
  }
}

// ---- addresses -------------------------------------------------------------------------------------

bool IndyUri_Parse(const String& AURI, TvrUriParts& AParts) {
  AParts = {};
  for (Char c : AURI)
    if (c < 0x20 || c == 0x7F) return false;
  String rest = AURI;
  // The fragment is cut before the query, so a "?" after "#" stays in Bookmark.
  size_t hash = rest.find(u'#');
  if (hash != String::npos) {
    AParts.Bookmark = rest.substr(hash + 1);
    rest.resize(hash);
  }
  size_t query = rest.find(u'?');
  if (query != String::npos) {
    AParts.Params = rest.substr(query + 1);
    rest.resize(query);
  }
  // A "://" at position 0 does not count. Without a scheme the whole rest is path and document
  // ("a/b.html" gives Path "a/" and Document "b.html"), and Host stays empty.
  size_t sep = rest.find(u"://");
  size_t pathStart = 0;
  if (sep != String::npos && sep > 0) {
    AParts.Protocol = rest.substr(0, sep);
    size_t authStart = sep + 3;
    size_t authEnd = rest.find(u'/', authStart);
    if (authEnd == String::npos) authEnd = rest.size();
    String authority = rest.substr(authStart, authEnd - authStart);
    // The last "@" is taken, so an "@" inside the user info stays in it. The password starts after
    // the first ":".
    size_t at = authority.rfind(u'@');
    if (at != String::npos) {
      String user = authority.substr(0, at);
      size_t colon = user.find(u':');
      AParts.Username = user.substr(0, colon);
      if (colon != String::npos) AParts.Password = user.substr(colon + 1);
      authority = authority.substr(at + 1);
    }
    size_t portColon = authority.rfind(u':');
    size_t bracket = authority.rfind(u']');
    // A ":" counts as the port only after the last "]", so "[::1]" keeps its colons in Host. The
    // port may be empty, as in "h:", but has at most five digits.
    if (portColon != String::npos && (bracket == String::npos || portColon > bracket)) {
      AParts.Port = authority.substr(portColon + 1);
      authority.resize(portColon);
      for (Char c : AParts.Port)
        if (!IsCharAsciiDigit(c)) return false;
      if (AParts.Port.size() > 5) return false;
    }
    AParts.Host = authority;
    AParts.RootLength = Integer(authEnd);
    pathStart = authEnd;
  }
  String pathDoc = rest.substr(pathStart);
  size_t lastSlash = pathDoc.rfind(u'/');
  if (lastSlash == String::npos) {
    AParts.Document = pathDoc;
  } else {
    AParts.Path = pathDoc.substr(0, lastSlash + 1);
    AParts.Document = pathDoc.substr(lastSlash + 1);
  }
  return true;
}

void IndyUri_ComposeParts(const String& AURI, bool AWithProtocol, bool AWithSeparator, String& AResult,
                          bool AWithDocument, bool AWithPath, bool AWithPort, bool AWithHost) {
  AResult.clear();
  TvrUriParts p;
  if (!IndyUri_Parse(AURI, p)) return;
  if (AWithProtocol) AResult += p.Protocol;
  // Username and password are never composed in.
  if (AWithSeparator && AWithProtocol && AWithHost && !p.Protocol.empty() && !p.Host.empty()) AResult += u"://";
  if (AWithHost) AResult += p.Host;
  if (AWithPort && !p.Port.empty()) AResult += u":" + p.Port;
  if (AWithPath) AResult += p.Path;
  if (AWithDocument) AResult += p.Document;
}

String IndyUri_RemoveRoot(const String& AURI) {
  TvrUriParts p;
  if (!IndyUri_Parse(AURI, p) || p.Protocol.empty() || p.Host.empty()) return {};
  return AURI.substr(size_t(p.RootLength));
}

// ---- dates ---------------------------------------------------------------------------------------------

TDateTime IndyGmtToLocal(const String& AText) {
  String text = TrimStr(AText);
  if (text.empty()) return 0;
  std::string utf8 = Utf16ToUtf8(text);
  // curl_getdate answers seconds since 1970 in UTC, or -1 for text it cannot read. localtime_r
  // then applies the local zone.
  time_t t = curl_getdate(utf8.c_str(), nullptr);
  if (t == time_t(-1)) return 0;
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  // The reader takes years far beyond 9999; cut to 16 bits they would name another year.
  if (tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 9999) return 0;
  TDateTime value = 0;
  if (!TryEncodeDateTime(Word(tm.tm_year + 1900), Word(tm.tm_mon + 1), Word(tm.tm_mday), Word(tm.tm_hour),
                         Word(tm.tm_min), Word(tm.tm_sec), 0, value))
    return 0;
  return value;
}

}  // namespace hv
