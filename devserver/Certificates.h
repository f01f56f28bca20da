#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace devserver {

// A local test certificate authority and a server certificate it signed, as PEM files, for
// serving HTTPS on this machine with verification on: clients trust caCert.
class Certificates {
 public:
  struct Files {
    std::filesystem::path caCert;      // ca.pem
    std::filesystem::path caKey;       // ca-key.pem (0600)
    std::filesystem::path serverCert;  // server.pem
    std::filesystem::path serverKey;   // server-key.pem (0600)
  };

  // Makes the CA and the server certificate in folder, or reuses those already there while they
  // are valid for a while yet, belong together and cover every host (DNS names and IP
  // addresses). A CA that is still good is kept when only the server certificate is redone.
  // Several processes may call it on one folder at once. Throws std::invalid_argument for a bad
  // host name and std::runtime_error when the files cannot be made.
  static Files Ensure(const std::filesystem::path& folder,
                      const std::vector<std::string>& hosts = {"localhost", "127.0.0.1"});
};

}  // namespace devserver
