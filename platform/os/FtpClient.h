#pragma once
// A small synchronous FTP client: one control connection, optional explicit TLS ("AUTH TLS"),
// passive or active data connections for listings, and the folder commands. Every failure
// raises: an FTP error reply EFtpReplyError, a socket failure EFtpSocketError, a time-out
// EFtpTimeoutError, a reply that breaks the protocol (malformed, endless) EFtpError itself, and a
// TLS failure one of the five ETls... classes (each raised as itself, so callers can tell a
// secure-channel failure by its exact class). An error reply keeps the session; any failure that
// leaves the control connection out of step with the commands ends it.
//
// IFtpClient is what the FTP routines of the program need; TFtpClient is the real client, tests
// put a fake in its place.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

HV_DECLARE_EXCEPTION(EFtpError, Exception)
HV_DECLARE_EXCEPTION(EFtpReplyError, EFtpError)  // the server answered with an error code
HV_DECLARE_EXCEPTION(EFtpSocketError, EFtpError)
HV_DECLARE_EXCEPTION(EFtpTimeoutError, EFtpSocketError)
HV_DECLARE_EXCEPTION(ETlsError, Exception)                    // a TLS failure of no finer kind
HV_DECLARE_EXCEPTION(ETlsConnectError, Exception)             // the handshake failed
HV_DECLARE_EXCEPTION(ETlsUnderlyingCryptoError, Exception)    // the crypto library failed below TLS
HV_DECLARE_EXCEPTION(ETlsApiSslError, Exception)              // a TLS call was refused
HV_DECLARE_EXCEPTION(ETlsApiCryptoError, Exception)           // a crypto call was refused (keys, context)

// The secure-channel protocol setting: SSLv23 lets both sides agree on the highest version, the
// others pin one version.
enum class TFtpTlsMethod : uint8_t { SSLv23, TLSv1, TLSv1_1, TLSv1_2 };

class IFtpClient {
 public:
  virtual ~IFtpClient() = default;

  virtual String Host() const = 0;
  virtual void SetHost(const String& AHost) = 0;
  virtual uint16_t Port() const = 0;
  virtual void SetPort(uint16_t APort) = 0;
  virtual bool Passive() const = 0;
  virtual void SetPassive(bool APassive) = 0;
  // Whether the control connection is secured with "AUTH TLS" (the data connections follow).
  virtual bool UsesTls() const = 0;
  virtual TFtpTlsMethod TlsMethod() const = 0;
  virtual void SetTlsMethod(TFtpTlsMethod AMethod) = 0;

  virtual bool Connected() const = 0;
  // Connects and logs in; on failure the client is left disconnected and the error raised.
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;

  virtual String RetrieveCurrentDir() = 0;  // PWD
  virtual void ChangeDir(const String& APath) = 0;
  virtual void ChangeDirUp() = 0;
  virtual void MakeDir(const String& APath) = 0;
  // LIST (details) or NLST of the current folder, or of AMask when it is not empty; one line each.
  virtual std::vector<String> List(const String& AMask, bool ADetails) = 0;
};

struct TFtpClientSettings {
  String Host;
  uint16_t Port = 21;
  String Username = u"anonymous";
  String Password;
  bool Passive = true;
  bool UseTls = false;
  TFtpTlsMethod TlsMethod = TFtpTlsMethod::SSLv23;
  // A PEM file of certificate authorities trusted besides the system's; the server's
  // certificate and host name are always verified when TLS is on.
  String TrustedCAFile;
  Integer ConnectTimeoutMs = 30000;  // 0 or less: 30 s
  Integer ReadTimeoutMs = 30000;     // waiting for any reply or data; 0 or less: 30 s
};

class TFtpClient : public IFtpClient {
 public:
  explicit TFtpClient(TFtpClientSettings ASettings = {});
  ~TFtpClient() override;

  TFtpClientSettings& Settings() { return FSettings; }

  String Host() const override { return FSettings.Host; }
  void SetHost(const String& AHost) override { FSettings.Host = AHost; }
  uint16_t Port() const override { return FSettings.Port; }
  void SetPort(uint16_t APort) override { FSettings.Port = APort; }
  bool Passive() const override { return FSettings.Passive; }
  void SetPassive(bool APassive) override { FSettings.Passive = APassive; }
  bool UsesTls() const override { return FSettings.UseTls; }
  TFtpTlsMethod TlsMethod() const override { return FSettings.TlsMethod; }
  void SetTlsMethod(TFtpTlsMethod AMethod) override { FSettings.TlsMethod = AMethod; }

  bool Connected() const override;
  void Connect() override;
  void Disconnect() override;

  String RetrieveCurrentDir() override;
  void ChangeDir(const String& APath) override;
  void ChangeDirUp() override;
  void MakeDir(const String& APath) override;
  std::vector<String> List(const String& AMask, bool ADetails) override;

  // The last reply's code and text (the last line of a multi-line reply).
  Integer LastReplyCode() const;

 private:
  struct Impl;
  TFtpClientSettings FSettings;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace hv
