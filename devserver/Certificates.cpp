#include "devserver/Certificates.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace devserver {
namespace {

constexpr int kCaDays = 3650;
constexpr int kServerDays = 825;
// Files that expire sooner than this are made again rather than reused.
constexpr long kRenewBeforeSeconds = 30L * 24 * 3600;

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using BigNumPtr = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;
using NamesPtr = std::unique_ptr<GENERAL_NAMES, Freer<GENERAL_NAMES, GENERAL_NAMES_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION, X509_EXTENSION_free>>;

std::string OpenSslErrors() {
  std::string out;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!out.empty()) out += "; ";
    out += buf;
  }
  return out.empty() ? "unknown OpenSSL error" : out;
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("test certificates: " + what + ": " + OpenSslErrors());
}

bool IsIpAddress(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

void CheckHost(const std::string& host) {
  if (IsIpAddress(host)) return;
  bool ok = !host.empty() && host.size() <= 253 && host.front() != '.' && host.front() != '-';
  for (char c : host)
    ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '.');
  if (!ok) throw std::invalid_argument("test certificates: not a host name or IP address: \"" + host + "\"");
}

// --- Files.

class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder) {
    const auto path = folder / ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd_);
      throw std::system_error(e, std::generic_category(), "cannot lock " + path.string());
    }
  }
  ~FolderLock() { ::close(fd_); }  // closing releases the lock
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Written beside the target and renamed over it, so a reader never sees half a file.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& data, mode_t mode) {
  std::filesystem::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + tmp.string());
  bool ok = ::fchmod(fd, mode) == 0;  // the umask must not widen or narrow what we asked for
  std::size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int e = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = ok ? errno : e;
    ::unlink(tmp.c_str());
    throw std::system_error(err, std::generic_category(), "cannot write " + path.string());
  }
}

std::string ToPem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) Fail("cannot encode a certificate");
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

std::string ToPem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    Fail("cannot encode a key");
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

CertPtr LoadCert(const std::filesystem::path& path) {
  BioPtr bio(BIO_new_file(path.c_str(), "r"));
  CertPtr cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  ERR_clear_error();  // a missing or broken file only means "make a new one"
  return cert;
}

KeyPtr LoadKey(const std::filesystem::path& path) {
  BioPtr bio(BIO_new_file(path.c_str(), "r"));
  KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  ERR_clear_error();
  return key;
}

// --- Checks for reuse.

bool GoodForAWhile(X509* cert) {
  std::time_t renewAt = std::time(nullptr) + kRenewBeforeSeconds;
  return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 &&
         X509_cmp_time(X509_get0_notAfter(cert), &renewAt) > 0;
}

bool CaUsable(X509* cert, EVP_PKEY* key) {
  return cert && key && X509_check_private_key(cert, key) == 1 && X509_check_ca(cert) == 1 &&
         X509_verify(cert, key) == 1 && GoodForAWhile(cert);
}

bool ServerUsable(X509* cert, EVP_PKEY* key, X509* ca, const std::vector<std::string>& hosts) {
  if (!cert || !key || X509_check_private_key(cert, key) != 1) return false;
  if (X509_check_issued(ca, cert) != X509_V_OK || X509_verify(cert, X509_get0_pubkey(ca)) != 1) return false;
  if (X509_check_purpose(cert, X509_PURPOSE_SSL_SERVER, 0) != 1 || !GoodForAWhile(cert)) return false;
  for (const auto& host : hosts) {
    const int match = IsIpAddress(host) ? X509_check_ip_asc(cert, host.c_str(), 0)
                                        : X509_check_host(cert, host.data(), host.size(), 0, nullptr);
    if (match != 1) return false;
  }
  return true;
}

// --- Making.

KeyPtr NewKey() {
  KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) Fail("cannot make a key");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  ExtensionPtr ext(X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value));
  if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) Fail(std::string("cannot add extension ") + value);
}

void AddSubjectAltNames(X509* cert, const std::vector<std::string>& hosts) {
  NamesPtr names(sk_GENERAL_NAME_new_null());
  if (!names) Fail("out of memory");
  for (const auto& host : hosts) {
    GENERAL_NAME* name = GENERAL_NAME_new();
    if (!name) Fail("out of memory");
    if (IsIpAddress(host)) {
      ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str());
      if (!ip) {
        GENERAL_NAME_free(name);
        Fail("cannot encode address " + host);
      }
      GENERAL_NAME_set0_value(name, GEN_IPADD, ip);
    } else {
      ASN1_IA5STRING* dns = ASN1_IA5STRING_new();
      if (!dns || ASN1_STRING_set(dns, host.data(), static_cast<int>(host.size())) != 1) {
        ASN1_IA5STRING_free(dns);
        GENERAL_NAME_free(name);
        Fail("cannot encode name " + host);
      }
      GENERAL_NAME_set0_value(name, GEN_DNS, dns);
    }
    if (sk_GENERAL_NAME_push(names.get(), name) == 0) {
      GENERAL_NAME_free(name);
      Fail("out of memory");
    }
  }
  if (X509_add1_ext_i2d(cert, NID_subject_alt_name, names.get(), 0, X509V3_ADD_DEFAULT) != 1)
    Fail("cannot add the subject alternative names");
}

// issuer null: self-issued.
CertPtr NewCert(const std::string& commonName, EVP_PKEY* key, X509* issuer, int days) {
  CertPtr cert(X509_new());
  if (!cert || X509_set_version(cert.get(), X509_VERSION_3) != 1) Fail("cannot make a certificate");
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) Fail("no random numbers");
  serial[0] &= 0x7f;  // serial numbers are positive
  BigNumPtr bn(BN_bin2bn(serial, sizeof serial, nullptr));
  if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()))) Fail("cannot set the serial");
  // An hour of slack for clocks a little behind.
  if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) ||
      !X509_time_adj_ex(X509_getm_notAfter(cert.get()), days, 0, nullptr))
    Fail("cannot set the validity");
  if (X509_set_pubkey(cert.get(), key) != 1) Fail("cannot set the key");
  X509_NAME* subject = X509_get_subject_name(cert.get());
  const auto* cn = reinterpret_cast<const unsigned char*>(commonName.c_str());
  const auto* org = reinterpret_cast<const unsigned char*>("Local Development");
  if (X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, org, -1, -1, 0) != 1 ||
      X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, cn, -1, -1, 0) != 1)
    Fail("cannot set the subject");
  if (X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : subject) != 1)
    Fail("cannot set the issuer");
  return cert;
}

void Sign(X509* cert, EVP_PKEY* key) {
  if (X509_sign(cert, key, EVP_sha256()) <= 0) Fail("cannot sign a certificate");
}

CertPtr NewCa(EVP_PKEY* key) {
  CertPtr ca = NewCert("Development Test CA", key, nullptr, kCaDays);
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  AddExtension(ca.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  Sign(ca.get(), key);
  return ca;
}

CertPtr NewServer(EVP_PKEY* key, X509* ca, EVP_PKEY* caKey, const std::vector<std::string>& hosts) {
  CertPtr cert = NewCert(hosts.front(), key, ca, kServerDays);
  AddExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), ca, NID_key_usage, "critical,digitalSignature");
  AddExtension(cert.get(), ca, NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), ca, NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), ca, NID_authority_key_identifier, "keyid:always");
  AddSubjectAltNames(cert.get(), hosts);
  Sign(cert.get(), caKey);
  return cert;
}

void KeepPrivate(const std::filesystem::path& key) {
  struct stat st {};
  if (::stat(key.c_str(), &st) == 0 && (st.st_mode & 0777) != 0600 && ::chmod(key.c_str(), 0600) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot restrict " + key.string());
}

}  // namespace

Certificates::Files Certificates::Ensure(const std::filesystem::path& folder,
                                         const std::vector<std::string>& hosts) {
  if (hosts.empty()) throw std::invalid_argument("test certificates: no host names");
  for (const auto& host : hosts) CheckHost(host);

  std::error_code ec;
  if (std::filesystem::create_directories(folder, ec))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  if (!std::filesystem::is_directory(folder))
    throw std::runtime_error("test certificates: cannot create folder " + folder.string());

  FolderLock lock(folder);
  Files files{folder / "ca.pem", folder / "ca-key.pem", folder / "server.pem", folder / "server-key.pem"};

  CertPtr ca = LoadCert(files.caCert);
  KeyPtr caKey = LoadKey(files.caKey);
  bool newCa = false;
  if (!CaUsable(ca.get(), caKey.get())) {
    caKey = NewKey();
    ca = NewCa(caKey.get());
    WriteFileAtomically(files.caKey, ToPem(caKey.get()), 0600);
    WriteFileAtomically(files.caCert, ToPem(ca.get()), 0644);
    newCa = true;
  }

  CertPtr server = LoadCert(files.serverCert);
  KeyPtr serverKey = LoadKey(files.serverKey);
  if (newCa || !ServerUsable(server.get(), serverKey.get(), ca.get(), hosts)) {
    serverKey = NewKey();
    server = NewServer(serverKey.get(), ca.get(), caKey.get(), hosts);
    WriteFileAtomically(files.serverKey, ToPem(serverKey.get()), 0600);
    WriteFileAtomically(files.serverCert, ToPem(server.get()), 0644);
  }
  KeepPrivate(files.caKey);
  KeepPrivate(files.serverKey);
  return files;
}

}  // namespace devserver
